/*
 * Runs a settings page of four sub-pages, one in front at a time. Switching goes through showPage,
 * which cuts the connections to the four sub-controllers and makes only those the new page needs,
 * so Save and Cancel reach the page in front. The edit and add pages work on their own one-sport
 * models; when they report a saved change, the profile is copied into the shared list model and
 * the list returns. Deleting goes another way: the profile is marked in the list model, a save is
 * requested, and a commit thread guarded by m_commitLock does the work before the result is shown.
 */
#include "corvid/settings/sport/sportscontroller.h"

#include "corvid/ground/appsettings.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/sport/displaysettingscontroller.h"
#include "corvid/settings/sport/displaysettingsmodel.h"
#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/sportaddcontroller.h"
#include "corvid/settings/sport/sportaddwidget.h"
#include "corvid/settings/sport/sporteditcontroller.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportlistcontroller.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportlistwidget.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/sport/sportswidget.h"
#include "corvid/ui/corvidadopteddialog.h"

#include <memory>

SportsController::SportsController(SportListModel* sportListModel, EquipmentModel* equipmentModel,
                                   DisplaySettingsModel* displaySettingsModel, QObject* parent)
    : Controller(parent), m_equipmentModel(equipmentModel), m_displaySettingsModel(displaySettingsModel),
      m_sportListModel(sportListModel) {
    // Each one-sport model is created just before the controller that receives it.
    m_listController = new SportListController(m_sportListModel, this);
    m_editSportModel = new SportModel(this);
    m_editController = new SportEditController(m_editSportModel, m_equipmentModel, m_sportListModel, this);
    m_addSportModel = new SportModel(this);
    m_addController = new SportAddController(m_addSportModel, m_sportListModel, this);
    m_displaySettingsController = new DisplaySettingsController(m_displaySettingsModel, this);
    for (Controller* sub : QList<Controller*>{m_addController, m_editController, m_displaySettingsController,
                                              m_listController})
        connect(sub, &Controller::readyForClosing, this, &Controller::readyForClosing);
    // The current page starts at -1, so this counts as a real switch and makes the list page's
    // connections. There is no view yet; setView brings it up to date later.
    showPage(0);
}

SportsController::~SportsController() {
    // A delete commit still running would save into the caller's list
    // model after this page has gone.
    abandonCommit(m_commitLock, m_commitThread);
    // The controllers go before the models they were given. Deleting a child also takes it off its
    // parent's list, so QObject's own cleanup does not delete it again. The list and equipment
    // models are the caller's and are left alone.
    delete m_listController;
    delete m_editController;
    delete m_editSportModel;
    delete m_addController;
    delete m_addSportModel;
    delete m_displaySettingsController;
    delete m_displaySettingsModel;
}

void SportsController::setView(SportsWidget* view) {
    // The old pages are unlinked in both directions before the sub-controllers let go of them.
    // m_view is a QPointer, so a view that has already been destroyed reads as null here and is
    // not touched.
    if (m_view && m_view != view) {
        for (QWidget* page : m_view->pages()) {
            disconnect(page, nullptr, this, nullptr);
            disconnect(this, nullptr, page, nullptr);
        }
        m_addController->setView(nullptr);
        m_listController->setView(nullptr);
        m_editController->setView(nullptr);
        m_displaySettingsController->view(nullptr);
    }
    m_view = view;
    // A null view only detaches the old one; the current page number is kept for the next view.
    if (!m_view)
        return;
    m_addController->setView(m_view->sportAddWidget());
    m_listController->setView(m_view->sportListWidget());
    m_editController->setView(m_view->sportEditWidget());
    m_displaySettingsController->view(m_view->displaySettingsWidget());
    updateView();
}

// Answers for the delete commit started here.
bool SportsController::isCommitting() const {
    return isCommitRunning(m_commitLock, m_commitThread);
}

// Only the two models created by this class are given the monitor here.
void SportsController::monitor(Orvo::Monitor::Abstract* monitor) {
    m_addSportModel->setMonitor(monitor);
    m_editSportModel->setMonitor(monitor);
}

void SportsController::viewActivated() {
    showPage(0);
    // Needed because showPage returns at once when the list is already in front. After a switch
    // with a view set, the list is activated a second time.
    m_listController->viewActivated();
}

void SportsController::retranslate() {
    m_addController->retranslate();
    m_editController->retranslate();
    m_listController->retranslate();
    m_displaySettingsController->retranslate();
}

bool SportsController::validate() {
    switch (m_currentPage) {
    case 1:
        return m_editController->validate();
    case 2:
        return m_addController->validate();
    case 3:
        return m_displaySettingsController->validate();
    default:
        return m_listController->validate();
    }
}

bool SportsController::isModified() const {
    switch (m_currentPage) {
    case 1:
        // The edit page also answers for the equipment and the training views, which are held in
        // models of their own, so a change in either counts as an edit of the sport.
        return m_editSportModel->isModified() || m_equipmentModel->isModified() ||
               m_displaySettingsModel->isModified();
    case 2:
        return m_addSportModel->isModified();
    case 3:
        return m_displaySettingsModel->isModified();
    default:
        return false;
    }
}

// On the list page Save means carrying out the deletion. On the others the signal travels through
// the connection made in connectSubPage to the sub-page in front.
void SportsController::buttonClickedSaveSlot() {
    if (m_currentPage == 0)
        startDeleteCommit();
    else
        emit buttonClickedSave();
}

// On the list page Cancel takes back a deletion that is marked but not yet committed.
void SportsController::buttonClickedCancelSlot() {
    if (m_currentPage == 0)
        m_sportListModel->revert();
    else
        emit buttonClickedCancel();
}

bool SportsController::closeApplication() {
    const bool ready = requestCommitStop(m_commitLock, m_commitThread);
    // Every sub-page is asked, so each stops what it runs.
    const bool display = m_displaySettingsController->closeApplication();
    const bool add = m_addController->closeApplication();
    const bool edit = m_editController->closeApplication();
    const bool list = m_listController->closeApplication();
    return ready && display && add && edit && list;
}

// Switching sub-pages.

void SportsController::disconnectSubPages() {
    // A null signal and a null slot match every connection between the two objects. Left in place,
    // the links would be made again on the next visit and each slot would run twice, so one
    // deletion would ask its question twice.
    for (QObject* sub : QList<QObject*>{m_listController, m_editController, m_addController,
                                        m_displaySettingsController}) {
        disconnect(sub, nullptr, this, nullptr);
        disconnect(this, nullptr, sub, nullptr);
    }
}

// Call it only after disconnectSubPages, since connecting the same pair again adds a second
// connection and does not replace the first.
void SportsController::connectSubPage(Controller* sub) {
    connect(sub, &Controller::setupButtonState, this, &Controller::setupButtonState);
    connect(sub, &Controller::setupProgressValue, this, &Controller::setupProgressValue);
    connect(sub, &Controller::setupProgressMessage, this, &Controller::setupProgressMessage);
    // The sub-page's inherited slots turn these into its own Save and Cancel.
    connect(this, &Controller::buttonClickedSave, sub, [sub] {
        // The slot is found by its name at run time, so renaming it breaks Save without a compile
        // error. Giving sub as the context object of the connection lets disconnectSubPages remove
        // it; without that, a page no longer in front would go on receiving Save.
        QMetaObject::invokeMethod(sub, "buttonClickedSaveSlot", Qt::DirectConnection);
    });
    connect(this, &Controller::buttonClickedCancel, sub, [sub] {
        QMetaObject::invokeMethod(sub, "buttonClickedCancelSlot", Qt::DirectConnection);
    });
    connect(sub, &Controller::readyForClosing, this, &Controller::readyForClosing);
    connect(sub, &Controller::saveEnded, this, &Controller::saveEnded);
}

// The order matters: old links are cut first, then the model is filled and the new links are made,
// and the view is switched last, when the page has its data.
void SportsController::showPage(int page) {
    // Asking for the page already in front changes nothing, so an edit in progress is not loaded
    // again.
    if (page == m_currentPage)
        return;
    disconnectSubPages();
    const int previous = m_currentPage;
    m_currentPage = page;
    switch (page) {
    case 0:
        // The list is not linked through connectSubPage, because this class handles Save and
        // Cancel itself while the list is in front.
        connect(m_listController, &Controller::setupButtonState, this, &Controller::setupButtonState);
        connect(m_listController, &SportListController::addSportClicked, this, &SportsController::sportAdd);
        connect(m_listController, &SportListController::deleteSport, this, &SportsController::sportDelete);
        connect(m_listController, &SportListController::sportClicked, this, &SportsController::sportChange);
        connect(m_listController, &Controller::readyForClosing, this, &Controller::readyForClosing);
        break;
    case 1: {
        // Coming back from the training views keeps the edit in progress; loading the profile from
        // the list again would throw away what the user has changed. From elsewhere the profile is
        // loaded by m_currentSportIndex, and an index outside the list gives an empty one.
        if (previous != 3) {
            const auto* list = qobject_cast<const SportListData*>(m_sportListModel->data());
            if (list && m_currentSportIndex >= 0 && m_currentSportIndex < list->profiles.size())
                m_editSportModel->setSport(list->profiles.at(m_currentSportIndex));
            else
                m_editSportModel->setSport(SportData());
        }
        // Read after setSport, so the flag belongs to the profile now shown. One that is already
        // hidden keeps the choice enabled so that it can be shown again, even when visibleCount is
        // 1.
        const auto* edited = qobject_cast<const SportData*>(m_editSportModel->data());
        // The last profile the unit offers cannot be hidden.
        m_editController->hideSportSelectionEnabled((edited && edited->hideSportSelection) ||
                                                    m_sportListModel->visibleCount() > 1);
        connect(m_editController, &SportEditController::displaySettingsClicked, this,
                &SportsController::displaySettingsShow);
        connect(m_editController, &SportEditController::changed, this, &SportsController::sportChanged);
        connectSubPage(m_editController);
        break;
    }
    case 2: {
        // The new profile belongs to this block; setSport copies its contents, so it can be freed
        // at the end.
        std::unique_ptr<SportData> fresh(m_sportListModel->newSport());
        m_addSportModel->setSport(*fresh);
        connect(m_addController, &SportAddController::changed, this, &SportsController::sportAdded);
        connectSubPage(m_addController);
        break;
    }
    case 3:
        connect(m_displaySettingsController, &DisplaySettingsController::changed, this,
                &SportsController::displaySettingsChanged);
        connectSubPage(m_displaySettingsController);
        break;
    default:
        break;
    }
    if (m_view)
        updateView();
}

// The page is brought to the front before its controller is activated. The numbers are those of
// m_currentPage, so the view's pages must keep the same order.
void SportsController::updateView() {
    if (!m_view)
        return;
    switch (m_currentPage) {
    case 0:
        m_view->setCurrentPage(0);
        m_listController->viewActivated();
        break;
    case 1:
        m_view->setCurrentPage(1);
        m_editController->viewActivated();
        break;
    case 2:
        m_view->setCurrentPage(2);
        m_addController->viewActivated();
        break;
    case 3:
        m_view->setCurrentPage(3);
        m_displaySettingsController->viewActivated();
        break;
    default:
        break;
    }
}

void SportsController::sportAdd() {
    emit setupProgressValue(-1.0);
    emit setupProgressMessage(QString());
    showPage(2);
}

void SportsController::sportChange(int sportIndex) {
    emit setupProgressValue(-1.0);
    emit setupProgressMessage(QString());
    // Must be set before showPage, which uses it to choose the profile to load.
    m_currentSportIndex = sportIndex;
    m_editController->setCurrentSportIndex(sportIndex);
    showPage(1);
}

void SportsController::displaySettingsShow() {
    showPage(3);
}

// The edit page returns whether or not the views were saved. Because the page left is 3, showPage
// keeps the sport being edited.
void SportsController::displaySettingsChanged(bool) {
    showPage(1);
}

// The model gives out its data as const, so the list is copied, extended and handed back with
// setData. When nothing was saved, only the page changes.
void SportsController::sportAdded(bool saved) {
    const auto* list = qobject_cast<const SportListData*>(m_sportListModel->data());
    const auto* added = qobject_cast<const SportData*>(m_addSportModel->data());
    if (saved && list && added) {
        SportListData copy(*list);
        copy.profiles.append(*added);
        m_sportListModel->setData(&copy);
        // The unit's own reading of the new profile replaces the page's.
        m_sportListModel->save();
        m_sportListModel->load();
    }
    showPage(0);
}

void SportsController::sportChanged(bool saved) {
    const auto* list = qobject_cast<const SportListData*>(m_sportListModel->data());
    const auto* edited = qobject_cast<const SportData*>(m_editSportModel->data());
    // The index is tested again because the list may have changed while the edit page was open. On
    // a mismatch the list stays as it is, and the list page still returns.
    if (saved && list && edited && m_currentSportIndex >= 0 && m_currentSportIndex < list->profiles.size()) {
        SportListData copy(*list);
        copy.profiles[m_currentSportIndex] = *edited;
        m_sportListModel->setData(&copy);
        m_sportListModel->save();
    }
    showPage(0);
}

// Every profile gets the unit system, as SportModel's automatic lap conversion reads it from the
// profile to choose between miles and kilometres.
void SportsController::onUnitSystemChanged(QLocale::MeasurementSystem units) {
    const auto* list = qobject_cast<const SportListData*>(m_sportListModel->data());
    if (!list)
        return;
    SportListData copy(*list);
    for (SportData& profile : copy.profiles)
        profile.unitSystem = units;
    m_sportListModel->setData(&copy);
}

// Deleting a sport.

void SportsController::sportDelete(int sportId) {
    // Presets come first in the list. With 5 presets and 8 profiles, the test below lets only 5, 6
    // and 7 through.
    const auto* list = qobject_cast<const SportListData*>(m_sportListModel->data());
    // Only user profiles can go: the Delete key with nothing chosen gives
    // -1, and a preset stays on the unit whatever the list says.
    if (!list || sportId < list->presetCount || sportId >= list->profiles.size())
        return;
    SportListData copy(*list);
    const QString name = copy.profiles.at(sportId).name;
    QWidget* parent = m_view ? m_view->window() : nullptr;
    CorvidAdoptedDialog question(QString(), tr("Are you sure you want to delete %1?").arg(name),
                                 {{16384, tr("Yes")}, {65536, tr("No")}}, parent, AppSettings::serviceMode(),
                                 AppSettings::modePrefix());
    // Any result other than 1 leaves the list model unchanged, since only the copy exists so far.
    if (question.exec() != 1)
        return;
    // The entry is marked and stays in the list, so the positions of the others do not shift and a
    // revert can bring it back.
    copy.profiles[sportId].deleted = true;
    m_sportListModel->setData(&copy);
    m_deletedSportName = name;
    // Emitted last: a directly connected receiver runs before this returns, and a commit it starts
    // needs both the marked list and the name for its messages.
    emit saveSportListRequest();
}

void SportsController::startDeleteCommit() {
    startCommit(m_commitLock, m_commitThread, {m_sportListModel}, {tr("Deleting sport...")},
                m_view ? m_view->sportListWidget() : nullptr, [this] { onCommitFinished(); });
}

void SportsController::onCommitFinished() {
    finishCommit(m_commitLock, m_commitThread, [this](MonitorDataCommitThread* thread) {
        const QList<Model*> models = thread->models();
        const QList<bool> results = thread->results();
        // Results match the models by position, and true means failure. A model with no result
        // counts as failed too: two models with the single result false leave the first alone and
        // revert the second.
        for (int i = 0; i < models.size(); ++i) {
            if (i >= results.size() || results.at(i))
                models.at(i)->revert();
        }
        setupProgressValueCommitFinished();
        // Comes after the revert, so a sport that could not be deleted appears in the list again.
        m_listController->updateDataFromModel(m_sportListModel);
        if (m_view)
            m_view->sportListWidget()->setEnabled(true);
    });
}

void SportsController::setupProgressValueCommitFinished() {
    const std::optional<QList<bool>> results = commitResults(m_commitLock, m_commitThread);
    // Success needs at least one result and no true among them: a single false is a success, while
    // no results at all, or an empty list, is shown as a failure.
    showCommitResult(!results || results->contains(true) || results->isEmpty(),
                     tr("Failed to delete %1").arg(m_deletedSportName),
                     tr("%1 deleted").arg(m_deletedSportName));
}
