/*
 * Runs the equipment page in two modes: a list where the bike in use is chosen, and an editor for
 * one opened bike. A widget's signal reaches a slot here, which copies the model's data, changes
 * the copy and hands it to setData. The models' dataChanged signals lead to onModelDataChanged,
 * which refills the widgets and sets the buttons. Save validates an open bike, then a commit
 * thread works on the models of the current mode, and onCommitFinished returns to the list if
 * nothing failed. m_mode and m_currentIndex are the state that these steps share.
 */
#include "corvid/settings/equipment/equipmentcontroller.h"

#include "corvid/ground/appsettings.h"
#include "corvid/settings/display/displaycontroller.h"
#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/display/displaywidget.h"
#include "corvid/settings/equipment/equipmentdata.h"
#include "corvid/settings/equipment/equipmenteditwidget.h"
#include "corvid/settings/equipment/equipmentlistwidget.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/equipment/equipmentswidget.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/ui/corvidadopteddialog.h"

#include <QtMath>

namespace {

// Out of the bounds after rounding each of the three to a whole number:
// the spin boxes show no decimals, so 59.9 accepts a shown 60.
bool equipmentOutOfRounded(double value, double lower, double upper) {
    // With limits 30 and 59.9 the whole numbers 30 to 60 pass: 60.4 counts as 60 and is accepted,
    // 61 is refused, and 29.6 rounds up to 30 and passes.
    const int shown = qRound(value);
    return shown < qRound(lower) || shown > qRound(upper);
}

} // namespace

EquipmentController::EquipmentController(EquipmentModel* equipmentModel, EquipmentIndexModel* indexModel,
                                         SportListModel* sportListModel, DisplayModel* displayModel,
                                         QObject* parent)
    : Controller(parent), m_equipmentModel(equipmentModel), m_indexModel(indexModel),
      m_sportListModel(sportListModel), m_displayModel(displayModel) {
    setTitle(tr("Equipment"));
    // All four models report to one slot, which tells them apart by the type of the data it
    // receives. The casts give the braced list a single element type; without them the loop would
    // not compile.
    for (Model* model : {static_cast<Model*>(m_equipmentModel), static_cast<Model*>(m_indexModel),
                         static_cast<Model*>(m_sportListModel), static_cast<Model*>(m_displayModel)})
        connect(model, &Model::dataChanged, this, &EquipmentController::onModelDataChanged);
    m_displayController = new DisplayController(m_displayModel, this);
    updateDataFromModel(m_equipmentModel);
}

EquipmentController::~EquipmentController() {
    // A commit still running would save into models that may go next.
    abandonCommit(m_mutex, m_commitThread);
}

// These are the same models that commit() saves in each mode. Keep the two in step, or Save would
// be offered for changes it does not write.
bool EquipmentController::isModified() const {
    if (m_mode == 0)
        return m_indexModel->isModified();
    if (m_mode == 1)
        return m_equipmentModel->isModified() || m_displayModel->isModified();
    return false;
}

bool EquipmentController::isCommitting() const {
    return isCommitRunning(m_mutex, m_commitThread);
}

void EquipmentController::view(EquipmentsWidget* view) {
    // The old view's connections are cut first, since attaching the same view twice would
    // otherwise run each slot twice per signal. The list takes two calls because it is connected
    // to two receivers, this controller and the display model. If the view was destroyed, the
    // QPointer is null and Qt has already dropped its connections.
    if (m_view) {
        disconnect(m_view->editWidget()->generalPage(), nullptr, this, nullptr);
        disconnect(m_view->listWidget(), nullptr, this, nullptr);
        disconnect(m_view->listWidget(), nullptr, m_displayModel, nullptr);
        m_displayController->view(nullptr);
    }
    m_view = view;
    // A null view only detaches. The models stay connected, and onModelDataChanged then skips the
    // widgets.
    if (!view)
        return;
    EquipmentListWidget* list = view->listWidget();
    // The display model first: the Display tab shows the clicked bike's
    // views when the editor opens.
    connect(list, &EquipmentListWidget::equipmentClicked, m_displayModel, &DisplayModel::setCurrentIndex);
    connect(list, &EquipmentListWidget::equipmentClicked, this, &EquipmentController::equipmentClicked);
    connect(list, &EquipmentListWidget::equipmentSelected, this, &EquipmentController::equipmentSelected);
    EquipmentTabPageWidget* page = view->editWidget()->generalPage();
    connect(page, &EquipmentTabPageWidget::nameChanged, this, &EquipmentController::nameChanged);
    connect(page, &EquipmentTabPageWidget::cadenceSensorChanged, this, &EquipmentController::cadenceSensorChanged);
    connect(page, &EquipmentTabPageWidget::powerSensorChanged, this, &EquipmentController::powerSensorChanged);
    connect(page, &EquipmentTabPageWidget::speedSensorChanged, this, &EquipmentController::speedSensorChanged);
    connect(page, &EquipmentTabPageWidget::autoStartTrainingChanged, this,
            &EquipmentController::autoStartTrainingChanged);
    connect(page, &EquipmentTabPageWidget::wheelSizeChanged, this, &EquipmentController::wheelSizeChanged);
    connect(page, &EquipmentTabPageWidget::chainLengthChanged, this, &EquipmentController::chainLengthChanged);
    connect(page, &EquipmentTabPageWidget::chainWeightChanged, this, &EquipmentController::chainWeightChanged);
    connect(page, &EquipmentTabPageWidget::chainSpanChanged, this, &EquipmentController::chainSpanChanged);
    m_displayController->view(view->editWidget()->displayPage());
    // Comes last, because it turns to the list page and needs m_view and the connections in place.
    viewActivated();
}

void EquipmentController::setCurrentPage(int page) {
    if (m_view)
        m_view->setCurrentPage(page);
}

// Accepts the data of any model, since onModelDataChanged passes on whatever arrived. For another
// type the cast gives null and the widgets stay as they are.
void EquipmentController::showData(const Data* data) {
    const auto* equipment = qobject_cast<const EquipmentData*>(data);
    if (!equipment || !m_view)
        return;
    if (m_mode == 0) {
        QList<QString> names;
        for (const EquipmentItem& item : equipment->items)
            names.append(item.name);
        m_view->listWidget()->update(names);
    } else if (m_mode == 1 && m_currentIndex >= 0) {
        // The open index may lie past the end of the items. With two items, index 1 shows the
        // second bike, while index 2 shows a default EquipmentItem with an empty name instead of
        // reading out of range.
        const EquipmentItem item =
            m_currentIndex < equipment->items.size() ? equipment->items.at(m_currentIndex) : EquipmentItem();
        m_view->editWidget()->generalPage()->setData(item);
        m_view->editWidget()->displayPage()->bikeName(item.name);
    }
}

void EquipmentController::updateSports(const Data* data) {
    const auto* sports = qobject_cast<const SportListData*>(data);
    if (!sports || !m_view || m_mode != 1 || m_currentIndex < 0)
        return;
    QList<QString> names;
    QList<QImage> icons;
    for (const SportData& sport : sports->profiles) {
        // Sports count bikes from 1 and m_currentIndex from 0, so the bike at index 0 collects the
        // sports whose equipment is 1.
        if (sport.equipment == m_currentIndex + 1) {
            names.append(sport.name);
            icons.append(sport.icon);
        }
    }
    m_view->editWidget()->generalPage()->setSports(names, icons);
}

void EquipmentController::onModelDataChanged(const Data* data, bool) {
    if (m_view) {
        // Each of these two takes only its own type of data. The display page and the list's index
        // of the bike in use are refreshed whichever model changed.
        showData(data);
        updateSports(data);
        m_view->editWidget()->displayPage()->data(m_displayModel->data());
        if (const auto* inUse = qobject_cast<const EquipmentDataIndex*>(m_indexModel->data()))
            m_view->listWidget()->equipmentIndex(inUse->index);
    }
    // The flag handed to the slot goes unread: the buttons depend on all models of the current
    // mode, not just on the one that sent the signal.
    const bool modified = isModified();
    // In the editor Cancel is in both sets even without changes, because it is also the way back
    // to the list; Save joins the second set once something is modified. On the list both sets
    // stay empty until the bike in use changes.
    if (m_mode == 1)
        emit setupButtonState(Buttons(Save | Cancel), modified ? Buttons(Save | Cancel) : Buttons(Cancel));
    else if (m_mode == 0)
        emit setupButtonState(modified ? Buttons(Save | Cancel) : Buttons(None),
                              modified ? Buttons(Save | Cancel) : Buttons(None));
}

void EquipmentController::equipmentClicked(int index) {
    // Index and mode are set before anything is filled, because showData and updateSports read
    // both. Still in mode 0, showData would refill the list and updateSports would do nothing.
    m_currentIndex = index;
    m_mode = 1;
    setCurrentPage(1);
    updateDataFromModel(m_equipmentModel);
    showData(m_equipmentModel->data());
    updateSports(m_sportListModel->data());
    emit setupProgressValue(-1.0);
    emit setupProgressMessage(QString());
}

void EquipmentController::equipmentSelected(int index) {
    const auto* present = qobject_cast<const EquipmentDataIndex*>(m_indexModel->data());
    if (!present)
        return;
    // The whole object is copied so that supported keeps its value while index changes. The choice
    // stays in the model until Save commits it.
    EquipmentDataIndex changed(*present);
    changed.index = index;
    m_indexModel->setData(&changed);
}

// The common path of the edits from the General tab: it finds the open bike, lets the given change
// work on a copy, and hands the copy to the model. With no bike open, or an index past the end,
// the edit is dropped.
template <typename Change>
void EquipmentController::changeOpenBike(Change change) {
    const auto* present = qobject_cast<const EquipmentData*>(m_equipmentModel->data());
    if (!present || m_currentIndex < 0 || m_currentIndex >= present->items.size())
        return;
    // The copied item list shares its storage with the model's until the non-const operator[]
    // below detaches it, so the model's own items stay untouched until setData.
    EquipmentData changed(*present);
    change(changed.items[m_currentIndex]);
    m_equipmentModel->setData(&changed);
}

// A longer name is cut, not refused: of 16 characters the first 14 are kept.
void EquipmentController::nameChanged(QString name) {
    changeOpenBike([&name](EquipmentItem& item) { item.name = name.left(kNameMaxLength); });
}

void EquipmentController::cadenceSensorChanged(bool on) {
    changeOpenBike([on](EquipmentItem& item) { item.cadenceSensorOn = on; });
}

void EquipmentController::powerSensorChanged(bool on) {
    changeOpenBike([on](EquipmentItem& item) { item.powerSensorOn = on; });
}

void EquipmentController::speedSensorChanged(bool on) {
    changeOpenBike([on](EquipmentItem& item) {
        item.speedSensorOn = on;
        // Auto start needs the speed sensor.
        if (item.autoStart && !item.speedSensorOn)
            item.autoStart = false;
    });
}

// Switching auto start on while the speed sensor is off ends as false: the flag is set first, then
// taken back by the check. speedSensorChanged keeps the same rule from the other side, so neither
// edit leaves auto start on without the sensor.
void EquipmentController::autoStartTrainingChanged(bool on) {
    changeOpenBike([on](EquipmentItem& item) {
        item.autoStart = on;
        if (item.autoStart && !item.speedSensorOn)
            item.autoStart = false;
    });
}

// Stored without a bounds check, like the three chain values below; validate() compares them with
// the limits at Save.
void EquipmentController::wheelSizeChanged(double value) {
    changeOpenBike([value](EquipmentItem& item) { item.wheelSize = value; });
}

void EquipmentController::chainWeightChanged(double value) {
    changeOpenBike([value](EquipmentItem& item) { item.chainWeight = value; });
}

void EquipmentController::chainLengthChanged(double value) {
    changeOpenBike([value](EquipmentItem& item) { item.chainLength = value; });
}

void EquipmentController::chainSpanChanged(double value) {
    changeOpenBike([value](EquipmentItem& item) { item.chainSpan = value; });
}

void EquipmentController::showMessage(const QString& title, const QString& text) {
    // The dialog's parent is taken two levels above the view, or is null when the view or its
    // parent is missing. exec() runs its own event loop, so other events can be handled before it
    // returns.
    QWidget* parent = m_view && m_view->parentWidget() ? m_view->parentWidget()->parentWidget() : nullptr;
    CorvidAdoptedDialog dialog(title, text, parent, AppSettings::serviceMode(), AppSettings::modePrefix());
    dialog.exec();
}

// Checks the name first, then the wheel and chain values, and stops at the first failure with one
// message. The values come from the page, the usable flags and bounds from the model's item.
// Without data, an open bike or a view there is nothing to check and the result is true.
bool EquipmentController::validate() {
    const auto* present = qobject_cast<const EquipmentData*>(m_equipmentModel->data());
    if (!present || m_currentIndex < 0 || m_currentIndex >= present->items.size() || !m_view)
        return true;
    const EquipmentItem& item = present->items.at(m_currentIndex);
    const EquipmentTabPageWidget* page = m_view->editWidget()->generalPage();
    const QString name = page->name();

    if (item.nameUsable) {
        // Three spaces would pass the length check below, so a blank name is caught here first.
        if (name.trimmed().isEmpty()) {
            showMessage(tr("Invalid equipment name"), tr("Equipment name must have a value"));
            return false;
        }
        if (name.size() < kNameMinLength || name.size() > kNameMaxLength) {
            showMessage(tr("Invalid equipment name"),
                        tr("Equipment name must be between %1 and %2 characters in length")
                            .arg(kNameMinLength)
                            .arg(kNameMaxLength));
            return false;
        }
        // Stops at the first character that is not in the list; an empty list refuses every
        // character.
        for (const QChar character : name) {
            if (!item.allowedCharacters.contains(character)) {
                showMessage(tr("Invalid character"),
                            tr("Equipment name cannot contain the following character: %1").arg(character));
                return false;
            }
        }
    }

    struct Bounded {
        bool usable;
        double value;
        double lower;
        double upper;
        QString title;
        QString text;
    };
    // One row per number field. The usable flag lets the loop skip a field, so its limits are not
    // applied.
    const Bounded checks[] = {
        {item.wheelUsable, page->wheelSize(), item.wheelSizeMin, item.wheelSizeMax, tr("Invalid wheel size"),
         tr("Wheel size value must be between %1 and %2")},
        {item.chainWeightUsable, page->chainWeight(), item.chainWeightMin, item.chainWeightMax,
         tr("Invalid chain weight"), tr("Chain weight value must be between %1 and %2")},
        {item.chainLengthUsable, page->chainLength(), item.chainLengthMin, item.chainLengthMax,
         tr("Invalid chain length"), tr("Chain length value must be between %1 and %2")},
        {item.chainSpanUsable, page->chainSpan(), item.chainSpanMin, item.chainSpanMax, tr("Invalid span length"),
         tr("Span length value must be between %1 and %2")},
    };
    for (const Bounded& check : checks) {
        if (check.usable && equipmentOutOfRounded(check.value, check.lower, check.upper)) {
            // The limits are printed as stored, for example 59.9, and not as the rounded 60 used
            // in the comparison.
            showMessage(check.title,
                        check.text.arg(QString::number(check.lower, 'g')).arg(QString::number(check.upper, 'g')));
            return false;
        }
    }
    return true;
}

void EquipmentController::buttonClickedSaveSlot() {
    // A second Save while a commit runs would replace the stored thread.
    if (isCommitting())
        return;
    // The list page has no input to validate. When validation refuses the editor's values,
    // saveEnded(false) reports that no commit was started.
    if (m_mode == 0)
        commit();
    else if (m_mode == 1 && validate())
        commit();
    else
        emit saveEnded(false);
}

void EquipmentController::commit() {
    QList<Model*> models;
    QList<QString> texts;
    if (m_mode == 0) {
        models << m_indexModel;
        texts << tr("Saving equipment in use...");
    } else {
        // One text per model, in the same order; a model added here needs its text at the same
        // position.
        models << m_equipmentModel << m_displayModel;
        texts << tr("Saving equipment data...") << tr("Saving display settings...");
    }
    startCommit(m_mutex, m_commitThread, models, texts, m_view, [this] { onCommitFinished(); });
}

void EquipmentController::onCommitFinished() {
    finishCommit(m_mutex, m_commitThread, [this](MonitorDataCommitThread* thread) {
        // A true in the results marks a failure, so a single one is enough: false for the
        // equipment and true for the display settings counts as not saved, and the editor stays
        // open on the same bike.
        const bool saved = !thread->results().contains(true);
        setupProgressValueCommitFinished();
        updateDataFromModel(m_equipmentModel);
        // The view may have been destroyed while the commit ran; the QPointer is null then.
        if (m_view)
            m_view->setEnabled(true);
        if (saved) {
            // Only a successful save closes the editor. The models are read again afterwards
            // because the update above still ran under the old mode.
            m_currentIndex = -1;
            m_mode = 0;
            setCurrentPage(0);
            updateDataFromModel(m_equipmentModel);
        }
    });
}

void EquipmentController::setupProgressValueCommitFinished() {
    const std::optional<QList<bool>> results = commitResults(m_mutex, m_commitThread);
    if (!results)
        return;
    showCommitResult(results->contains(true), tr("Failed to save equipment"),
                     tr("Equipment saved"));
}

// On the list only the choice of the bike in use is dropped. In the editor both models that Save
// would write are reverted.
void EquipmentController::buttonClickedCancelSlot() {
    if (m_mode == 0) {
        m_indexModel->revert();
    } else if (m_mode == 1) {
        // The mode returns to 0 before the reverts, so that a dataChanged they cause fills the
        // list and not the editor being left.
        m_currentIndex = -1;
        m_mode = 0;
        setCurrentPage(0);
        updateDataFromModel(m_equipmentModel);
        m_equipmentModel->revert();
        showData(m_equipmentModel->data());
        m_displayModel->revert();
    }
}

void EquipmentController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_equipmentModel);
    // A bike that was open is left here, and the update that follows already runs under mode 0.
    m_mode = 0;
    setCurrentPage(0);
    updateDataFromModel(m_equipmentModel);
}

void EquipmentController::retranslate() {
    // tr() looks its text up when called, so the title has to be set again after a language
    // change.
    setTitle(tr("Equipment"));
    updateDataFromModel(m_equipmentModel);
}

bool EquipmentController::closeApplication() {
    return requestCommitStop(m_mutex, m_commitThread);
}
