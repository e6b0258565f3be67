/*
 * Every edit follows one loop: a view signal reaches a slot, the slot copies the profile from the
 * model, changes the copy and sets it back, and the model's dataChanged refills the view and the
 * button state. Saving validates first and then hands the model to a commit thread; the outcome
 * arrives later in onCommitFinished. The lock and the thread pointer are shared by all commit
 * helpers and go to them together.
 */
#include "corvid/settings/sport/sportaddcontroller.h"

#include "corvid/ground/appsettings.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/sport/selectsporticonwidget.h"
#include "corvid/settings/sport/sportaddwidget.h"
#include "corvid/settings/sport/sportdata.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/sport/sportvalues.h"
#include "corvid/ui/corvidadopteddialog.h"

#include <QPixmap>

SportAddController::SportAddController(SportModel* model, SportListModel* sportListModel, QObject* parent)
    : Controller(parent), m_model(model), m_sportListModel(sportListModel) {
    connect(m_model, &Model::dataChanged, this, &SportAddController::onModelDataChanged);
    connect(this, &Controller::buttonClickedSave, this, &SportAddController::buttonClickedSave);
    connect(this, &Controller::buttonClickedCancel, this, &SportAddController::buttonClickedCancel);
    // There is no view yet, so this updates the button state only; setView fills the page later
    // through viewActivated.
    updateDataFromModel(m_model);
}

SportAddController::~SportAddController() {
    // A commit still running would save into a model its owner deletes next.
    abandonCommit(m_commitLock, m_commitThread);
}

void SportAddController::setView(SportAddWidget* view) {
    // Removes every connection from the old view to this controller, so a replaced view can no
    // longer edit the model and setting the same view twice does not double its signals.
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view) {
        connect(m_view, &SportAddWidget::sportNameChanged, this, &SportAddController::sportNameChanged);
        connect(m_view, &SportAddWidget::sportTypeChanged, this, &SportAddController::sportTypeChanged);
        connect(m_view, &SportAddWidget::sportIconButtonClicked, this, &SportAddController::onSportIconClicked);
    }
    viewActivated();
}

bool SportAddController::isModified() const {
    return m_model->isModified();
}

bool SportAddController::isCommitting() const {
    return isCommitRunning(m_commitLock, m_commitThread);
}

void SportAddController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_model);
}

bool SportAddController::closeApplication() {
    return requestCommitStop(m_commitLock, m_commitThread);
}

void SportAddController::onModelDataChanged(const Data* data, bool isModified) {
    // Data of another type gives null here: the view is left alone, while the button state is
    // still updated.
    const auto* sport = qobject_cast<const SportData*>(data);
    if (m_view && sport) {
        m_view->sportIcon(QPixmap::fromImage(sport->icon));
        m_view->sportName(sport->name, sport->nameMaxLength);
        m_view->sportType(sport->type);
    }
    if (isModified) {
        // A modified profile without an icon leaves Save out of the second set, matching the last
        // rule in validate(). The progress mark is cleared in this branch only, so the refill
        // after a successful save keeps the result visible.
        const auto* current = qobject_cast<const SportData*>(m_model->data());
        const bool iconChosen = current && !current->icon.isNull();
        emit setupProgressValue(-1.0);
        emit setupButtonState(Buttons(Save | Cancel), iconChosen ? Buttons(Save | Cancel) : Buttons(Cancel));
    } else {
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Cancel));
    }
}

// Every known type writes all six preset fields, so nothing of the previous choice survives: going
// from running to cycling has to switch stride and calibration off again. A new case must do the
// same.
void SportAddController::applyTypePresets(SportData& sport, int type) {
    sport.type = type;
    switch (type) {
    case SportTypeOther:
        sport.hrSupported = true;
        sport.gpsSupported = true;
        sport.strideSupported = false;
        sport.calibrationSupported = false;
        sport.speedUnit = 1;
        sport.equipment = 0;
        break;
    case SportTypeRunning:
        sport.hrSupported = true;
        sport.gpsSupported = true;
        sport.strideSupported = true;
        sport.calibrationSupported = true;
        sport.speedUnit = 1;
        sport.equipment = 0;
        break;
    case SportTypeCycling:
        sport.hrSupported = true;
        sport.gpsSupported = true;
        sport.strideSupported = false;
        sport.calibrationSupported = false;
        sport.speedUnit = 0;
        sport.equipment = 1;
        break;
    case SportTypeSwimming:
        sport.hrSupported = true;
        sport.gpsSupported = false;
        sport.strideSupported = false;
        sport.calibrationSupported = false;
        sport.speedUnit = 1;
        sport.equipment = 0;
        break;
    default:
        break;
    }
}

void SportAddController::sportNameChanged(QString name) {
    const auto* current = qobject_cast<const SportData*>(m_model->data());
    if (!current)
        return;
    SportData copy(*current);
    // Only the outer blanks go: "  Trail run " is stored as "Trail run".
    copy.name = name.trimmed();
    m_model->setData(&copy);
}

void SportAddController::sportTypeChanged(int type) {
    const auto* current = qobject_cast<const SportData*>(m_model->data());
    if (!current)
        return;
    SportData copy(*current);
    // Type and presets go into one setData, so listeners do not see the new type with the old
    // sensor flags.
    applyTypePresets(copy, type);
    m_model->setData(&copy);
}

void SportAddController::onSportIconClicked() {
    QList<QImage> icons;
    // A resource that does not load still adds a null image, which keeps each position equal to
    // its row in iconTable(); iconIndex depends on that.
    for (const SportIconRow& row : SportData::iconTable())
        icons.append(QImage(QString::fromLatin1(row.resource)));
    SelectSportIconWidget chooser(icons, m_view, -1);
    const int result = chooser.exec();
    const int chosen = chooser.chosenIndex();
    // Read after exec(), because the model may get other data while the chooser's modal loop runs.
    // The index is tested as well as the result, since a set answer can return non-zero without
    // any picture having been clicked.
    const auto* current = qobject_cast<const SportData*>(m_model->data());
    if (result && current && chosen >= 0 && chosen < icons.size()) {
        // The add page shows the picture as chosen; the edit page shows the
        // unit's monochrome form.
        SportData copy(*current);
        copy.icon = icons.at(chosen);
        copy.iconIndex = chosen;
        m_model->setData(&copy);
    }
    updateDataFromModel(m_model);
}

void SportAddController::showMessage(const QString& title, const QString& text) {
    // The dialog belongs to the widget two levels above the view; without a view or a parent it
    // has none.
    QWidget* parent = m_view && m_view->parentWidget() ? m_view->parentWidget()->parentWidget() : nullptr;
    CorvidAdoptedDialog message(title, text, parent, AppSettings::serviceMode(), AppSettings::modePrefix());
    message.exec();
}

bool SportAddController::validate() {
    const auto* current = qobject_cast<const SportData*>(m_model->data());
    if (!current)
        return false;
    const SportData& sport = *current;
    // The field's own text is checked when there is a view, because the model holds the name
    // already trimmed. The length and character rules therefore count outer blanks: " Run" has
    // four characters.
    const QString name = m_view ? m_view->sportNameText() : sport.name;

    // Comes before the length rule so that a name of blanks only is reported as missing, even if
    // its length is within the limits.
    if (name.trimmed().isEmpty()) {
        showMessage(tr("Invalid sport name"), tr("Sport name must have a value"));
        return false;
    }
    if (name.size() < sport.nameMinLength || name.size() > sport.nameMaxLength) {
        showMessage(tr("Invalid sport name"), tr("Sport name must be between %1 and %2 characters in length")
                                                  .arg(sport.nameMinLength)
                                                  .arg(sport.nameMaxLength));
        return false;
    }
    // The loop goes by UTF-16 units, so a character outside the basic plane is tested as two
    // halves.
    for (const QChar character : name) {
        if (!sport.allowedCharacters.contains(character)) {
            showMessage(tr("Invalid character"),
                        tr("Sport name cannot contain the following character: %1").arg(character));
            return false;
        }
    }
    // The name is stored trimmed, so " Run" would land beside "Run": the
    // trimmed names are compared (case matters on the unit).
    const QString stored = name.trimmed();
    if (const auto* list = qobject_cast<const SportListData*>(m_sportListModel->data())) {
        for (const SportData& profile : list->profiles) {
            if (profile.name.trimmed() == stored) {
                showMessage(tr("Invalid sport name"),
                            tr("A sport with the following name already exists: %1").arg(stored));
                return false;
            }
        }
    }
    if (sport.icon.isNull()) {
        showMessage(tr("Invalid sport icon"), tr("Sport icon must be chosen"));
        return false;
    }
    return true;
}

void SportAddController::buttonClickedSave() {
    if (!validate()) {
        updateDataFromModel(m_model);
        emit saveEnded(false);
        return;
    }
    // Returns without waiting for the outcome; the saveEnded above covers only a profile that
    // failed validation.
    startCommit(m_commitLock, m_commitThread, {m_model}, {tr("Saving sports data...")}, m_view,
                [this] { onCommitFinished(); });
}

void SportAddController::buttonClickedCancel() {
    // Reverted before the signal, so whoever handles changed(false) finds the edits already
    // dropped.
    m_model->revert();
    emit changed(false);
}

void SportAddController::setupProgressValueCommitFinished() {
    const std::optional<QList<bool>> results = commitResults(m_commitLock, m_commitThread);
    // The first argument is the failure flag. An absent or empty result list counts as failure,
    // and the absent case is tested first because the other tests dereference it.
    showCommitResult(!results || results->contains(true) || results->isEmpty(),
                     tr("Failed to save sports"), tr("Sports saved"));
}

void SportAddController::onCommitFinished() {
    bool saved = false;
    const bool ended =
        finishCommit(m_commitLock, m_commitThread, [this, &saved](MonitorDataCommitThread* thread) {
            // True marks a failed entry: {false} is saved, while {true} and an empty list are not.
            saved = !thread->results().isEmpty() && !thread->results().contains(true);
            // Refilled first: a still modified profile clears the progress
            // mark, and the result must stay in view.
            updateDataFromModel(m_model);
            setupProgressValueCommitFinished();
            if (m_view)
                m_view->setEnabled(true);
        });
    // Emitted after finishCommit has returned, so a listener to changed(true) does not run inside
    // its callback.
    if (ended && saved)
        emit changed(true);
}
