/*
 * Runs the settings window: it owns the models and the page controllers, binds them to the
 * connected device and decides when a page or the window may be left. One page controller at a
 * time is current, and makeCurrent() routes Save, Cancel, buttons and progress between it and the
 * view. A connected device goes through bindDevice(), which starts a loader thread for the models;
 * its end arrives in onLoadFinished(). Leaving a changed page goes through leaveCurrentPage():
 * after Yes the move is only recorded, and it goes on from the event loop once the save has ended.
 * mayClose() answers whether closing may start, while closeApplication() stops what runs and emits
 * readyForClosing() when nothing is left to wait for.
 */
#include "corvid/settings/window/configwidgetcontroller.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/settings/device/devicesettingscontroller.h"
#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/equipment/equipmentcontroller.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/equipment/equipmentswidget.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/framework/monitordataloaderthread.h"
#include "corvid/settings/general/generalsettingscontroller.h"
#include "corvid/settings/general/generalsettingsmodel.h"
#include "corvid/settings/logo/logomodel.h"
#include "corvid/settings/framework/modelfeaturetable.h"
#include "corvid/settings/sport/displaysettingsmodel.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportscontroller.h"
#include "corvid/settings/sport/sportswidget.h"
#include "corvid/settings/sportzones/sportzonescontroller.h"
#include "corvid/settings/sportzones/sportzonesmodel.h"
#include "corvid/settings/sportzones/sportzoneswidgettable.h"
#include "corvid/settings/system/systemsettingscontroller.h"
#include "corvid/settings/system/systemsettingsmodel.h"
#include "corvid/settings/training/devicetrainingsettingsmodel.h"
#include "corvid/settings/training/trainingdatacontroller.h"
#include "corvid/settings/training/trainingdatasettingsmodel.h"
#include "corvid/settings/training/trainingexercisesmodel.h"
#include "corvid/settings/user/usersettingscontroller.h"
#include "corvid/settings/user/usersettingsmodel.h"
#include "corvid/settings/user/usersettingswidget.h"
#include "corvid/settings/device/devicesettingswidget.h"
#include "corvid/settings/watch/watchmodel.h"
#include "corvid/settings/window/configwidgetmodel.h"
#include "corvid/ui/corvidadopteddialog.h"
#include "corvid/ui/messagebox.h"

#include <QDialogButtonBox>
#include <QMetaObject>
#include <QMutexLocker>

namespace {

// Blocks in a nested event loop until the question is answered. The result is the standard button,
// which leaveCurrentPage() compares with QDialogButtonBox::Yes and No; any other value counts as
// Cancel.
int configWindowAskWithMessageBox(QWidget* parent, const QString& title, const QString& text) {
    MessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    return box.exec();
}

// Climbs the parents until a widget has none. A null widget gives null back.
QWidget* configWindowTopLevel(QWidget* widget) {
    while (widget && widget->parentWidget())
        widget = widget->parentWidget();
    return widget;
}

} // namespace

ConfigWidgetController::ConfigWidgetController() : Controller(nullptr) {
    // The question is called through this member, so it can be exchanged without touching
    // leaveCurrentPage().
    m_leaveQuestion = configWindowAskWithMessageBox;
    m_configModel = new ConfigWidgetModel(this);
    connect(m_configModel, SIGNAL(dataChanged(const Data*, bool)), this,
            SLOT(onModelDataChanged(const Data*, bool)));
    // The signals also lead back into this object's own slots. An emit from here or from the
    // loader therefore reaches the view with this object as sender(), which
    // setupProgressValueSlot() tells apart from the current page.
    connect(this, SIGNAL(setupProgressValue(double)), this, SLOT(setupProgressValueSlot(double)));
    connect(this, SIGNAL(setupProgressMessage(QString)), this, SLOT(setupProgressMessageSlot(QString)));

    m_displayModel = new DisplayModel(this);
    // The sports controller takes this one over and deletes it itself.
    m_sportDisplayModel = new DisplaySettingsModel();
    // The models are created before the controllers that take them as arguments, so a new
    // controller has to come after each model it uses.
    m_sportListModel = new SportListModel(this);
    m_equipmentModel = new EquipmentModel(this);
    m_equipmentIndexModel = new EquipmentIndexModel(this);
    m_sportsController = new SportsController(m_sportListModel, m_equipmentModel, m_sportDisplayModel, this);
    m_userModel = new UserSettingsModel(this);
    m_userController = new UserSettingsController(m_userModel, m_configModel, this);
    m_sportZonesModel = new SportZonesModel(this);
    m_sportZonesController = new SportZonesController(m_sportZonesModel, this);
    m_equipmentController = new EquipmentController(m_equipmentModel, m_equipmentIndexModel, m_sportListModel,
                                                    m_displayModel, this);
    m_deviceController = new DeviceSettingsController(this);
    m_systemModel = new SystemSettingsModel(this);
    m_systemController = new SystemSettingsController(m_systemModel, this);
    m_exercisesModel = new TrainingExercisesModel(this);
    m_trainingSettingsModel = new TrainingDataSettingsModel(this);
    m_trainingDataController = new TrainingDataController(m_exercisesModel, m_trainingSettingsModel, this);

    connect(m_sportsController, SIGNAL(readyForClosing()), this, SLOT(tryToCloseApplication()));
    connect(m_trainingDataController, SIGNAL(readyForClosing()), this, SLOT(tryToCloseApplication()));
    connect(m_equipmentController, SIGNAL(readyForClosing()), this, SLOT(tryToCloseApplication()));
    // These pages' saves are waited for as well: a write is never cut off
    // by the window going.
    connect(m_userController, SIGNAL(readyForClosing()), this, SLOT(tryToCloseApplication()));
    connect(m_deviceController, SIGNAL(readyForClosing()), this, SLOT(tryToCloseApplication()));
    connect(m_sportZonesController, SIGNAL(readyForClosing()), this, SLOT(tryToCloseApplication()));
    // A change of the unit system on the device page is passed on to the user and sports pages,
    // which would otherwise not hear of it.
    connect(m_deviceController->generalController(), SIGNAL(unitSystemChanged(QLocale::MeasurementSystem)),
            m_userController, SLOT(onMeasurementSystemChanged(QLocale::MeasurementSystem)));
    connect(m_deviceController->generalController(), SIGNAL(unitSystemChanged(QLocale::MeasurementSystem)),
            m_sportsController, SLOT(onUnitSystemChanged(QLocale::MeasurementSystem)));
}

ConfigWidgetController::~ConfigWidgetController() {
    // A load still under way reads the models deleted with this object.
    MonitorDataLoaderThread* loader = nullptr;
    {
        // The pointer is taken and cleared under the lock, but the lock is released before
        // safeQuit(), so that nothing that needs the mutex is held up meanwhile.
        QMutexLocker lock(&m_mutex);
        loader = m_loader;
        m_loader = nullptr;
    }
    if (loader) {
        // Disconnected first, so that the thread's end does not call onLoadFinished() on an object
        // that is being destroyed.
        loader->disconnect(this);
        loader->safeQuit();
        delete loader;
    }
}

Controller* ConfigWidgetController::tabController(ConfigTab tab) const {
    switch (tab) {
    case ConfigTabSports:
        return m_sportsController;
    case ConfigTabUserSettings:
        return m_userController;
    case ConfigTabDeviceSettings:
        return m_deviceController;
    case ConfigTabEquipment:
        return m_equipmentController;
    case ConfigTabSportZones:
        return m_sportZonesController;
    case ConfigTabTrainingData:
        return m_trainingDataController;
    case ConfigTabApplicationSettings:
        return m_systemController;
    }
    return nullptr;
}

ConfigTab ConfigWidgetController::currentTab() const {
    // Searches from row 1 to row 6 for the controller that is current. Sports is row 0 and serves
    // as the fallback, so the result is also ConfigTabSports while there is no current controller.
    for (int tab = ConfigTabUserSettings; tab <= ConfigTabApplicationSettings; ++tab) {
        Controller* controller = tabController(static_cast<ConfigTab>(tab));
        if (controller && controller == m_current)
            return static_cast<ConfigTab>(tab);
    }
    return ConfigTabSports;
}

bool ConfigWidgetController::isModified() const { return m_configModel->isModified(); }

bool ConfigWidgetController::isLoading() {
    // m_loader is guarded by m_mutex wherever a load is started, ended or stopped. Do not call
    // this with the mutex already held.
    QMutexLocker lock(&m_mutex);
    return m_loader != nullptr;
}

void ConfigWidgetController::setView(ConfigWidget* view) {
    // Null is accepted and leaves the controller without a view, which is why later uses of m_view
    // are tested first.
    m_view = view;
    if (!view)
        return;
    connect(view, SIGNAL(tabClicked(ConfigTab)), this, SLOT(onViewTabClicked(ConfigTab)));
    connect(view, SIGNAL(buttonClickedSave()), this, SLOT(onViewSaveClicked()));
    connect(view, SIGNAL(buttonClickedCancel()), this, SLOT(buttonClickedCancelSlot()));

    m_sportsController->setView(view->sportsPage());
    connect(view->sportsPage(), SIGNAL(backToSportListClicked()), this, SLOT(backToSportList()));
    m_userController->view(view->userSettingsPage());
    m_systemController->setView(view->systemSettingsPage());
    m_equipmentController->view(view->equipmentPage());
    connect(view->equipmentPage(), SIGNAL(backClicked()), this, SLOT(backToEquipmentsList()));
    m_sportZonesController->setView(view->sportZonesPage());
    m_deviceController->view(view->deviceSettingsPage());
    m_trainingDataController->setView(view->trainingDataPage());

    updateDataFromModel(m_configModel);

    view->changeTab(ConfigTabSports);
    // Called directly and not through changeTabsController(): with no current controller yet,
    // currentTab() already answers Sports, and the change would return without showing anything.
    sportListToBeShown();

    view->setDeviceInfo(QString(), QString(), false);
    view->setNavigationVisible(false, false);
}

// Moves the signal wiring from the former page to the new one, then shows the page and activates
// its controller. It asks nothing and saves nothing, so unsaved changes must have been dealt with
// before the call.
void ConfigWidgetController::makeCurrent(Controller* controller, ConfigPage page) {
    // Without a receiver argument this drops all receivers of the signal. Save and Cancel then
    // reach just the controller connected below, and showing the same controller twice does not
    // make one click act twice.
    disconnect(SIGNAL(buttonClickedSave()));
    disconnect(SIGNAL(buttonClickedCancel()));
    if (m_current) {
        disconnect(m_current, nullptr, this, nullptr);
        m_current->disconnect(this);
    }
    m_current = controller;
    // A save requested from the sport list takes the same way as a click on Save, including the
    // dropping of a pending leave.
    if (controller && controller == m_sportsController)
        connect(m_sportsController, SIGNAL(saveSportListRequest()), this, SLOT(onViewSaveClicked()));
    if (controller) {
        connect(this, SIGNAL(buttonClickedSave()), controller, SLOT(buttonClickedSaveSlot()));
        connect(this, SIGNAL(buttonClickedCancel()), controller, SLOT(buttonClickedCancelSlot()));
        connect(controller, SIGNAL(setupButtonState(Controller::Buttons, Controller::Buttons)), this,
                SLOT(setupButtonStateSlot(Controller::Buttons, Controller::Buttons)));
        connect(controller, SIGNAL(setupProgressMessage(QString)), this, SLOT(setupProgressMessageSlot(QString)));
        connect(controller, SIGNAL(setupProgressValue(double)), this, SLOT(setupProgressValueSlot(double)));
        // This report carries a recorded tab change or close further. A page that did not emit
        // saveEnded() would leave the move waiting.
        connect(controller, SIGNAL(saveEnded(bool)), this, SLOT(onPageSaveEnded(bool)));
        connect(controller, SIGNAL(setupIcon(QPixmap)), this, SIGNAL(changePageIcon(QPixmap)));
        connect(controller, SIGNAL(setupTitle(QString)), this, SIGNAL(changePageTitle(QString)));
    }
    if (m_view)
        m_view->changeWidget(page);
    if (controller) {
        // Activated after the connections are made, so that buttons, progress or messages the page
        // reports in this call already reach the window.
        controller->viewActivated();
        // The icon and title are read here as well, since the connected signals only tell of later
        // changes.
        emit changePageIcon(controller->icon());
        emit changePageTitle(controller->title());
    }
}

void ConfigWidgetController::sportListToBeShown() { makeCurrent(m_sportsController, ConfigPageSports); }

// Keeps the current controller and changes just the page shown. The wiring is renewed and
// viewActivated() runs again.
void ConfigWidgetController::addSportPageToBeShown() { makeCurrent(m_current, ConfigPageAddSport); }

// Forced, because the sport pages all belong to the Sports tab: without it changeTabsController()
// would see no change of tab and return.
void ConfigWidgetController::backToSportList() { changeTabsController(ConfigTabSports, true); }

void ConfigWidgetController::backToEquipmentsList() { changeTabsController(ConfigTabEquipment, true); }

// Only builds the text and returns the button chosen; the caller acts on it. The lines differ by
// what Yes and No lead to, so a new kind of leaving needs its own case, or the question would be
// empty.
int ConfigWidgetController::askSaveOnLeave(Leaving leaving) {
    QString text;
    switch (leaving) {
    case Leaving::ToPage:
        // The two-argument arg() fills the lowest place marker first: %0 becomes the word for Yes
        // and %1 the word for No.
        text = tr("Do you want to save settings while leaving this tab?") + QLatin1Char('\n') +
               tr("Click %0 to save or %1 to discard changes.").arg(tr("Yes"), tr("No")) + QLatin1Char('\n') +
               tr("Click %0 to continue editing this tab.").arg(tr("Cancel"));
        break;
    case Leaving::ClosingWindow:
        text = tr("Do you want to save settings before closing this window?") + QLatin1Char('\n') +
               tr("Click %0 to save or %1 to discard changes.").arg(tr("Yes"), tr("No")) + QLatin1Char('\n') +
               tr("Click %0 to keep this window open and continue editing.").arg(tr("Cancel"));
        break;
    case Leaving::ExitingProgram:
        // Each answer but Cancel ends the program: the question says so.
        text = tr("Do you want to save settings before Corvid exits?") + QLatin1Char('\n') +
               tr("Click %0 to save them and then exit Corvid, or %1 to exit Corvid without saving them.")
                   .arg(tr("Yes"), tr("No")) +
               QLatin1Char('\n') +
               tr("Click %0 to keep Corvid and this window open and continue editing.").arg(tr("Cancel"));
        break;
    }
    return m_leaveQuestion(m_view, tr("Save changes"), text);
}

bool ConfigWidgetController::pageWorking() const {
    // Two signs are needed. m_pageBusy follows the progress the page has reported, while
    // isCommitting() covers a commit that has not reported any yet.
    return m_pageBusy || (m_current && m_current->isCommitting());
}

// Returns true if the caller may go on at once. False means either that the person stays or, after
// Yes, that the move is recorded and follows the save. The tab matters only for Leaving::ToPage.
bool ConfigWidgetController::leaveCurrentPage(Leaving leaving, ConfigTab tab) {
    if (!m_current || !m_current->isModified())
        return true;
    // Invalid input keeps the person on the page before any question is asked, so discarding is
    // not offered here either.
    if (!m_current->validate())
        return false;
    const int answer = askSaveOnLeave(leaving);
    if (answer == QDialogButtonBox::Yes) {
        // Recorded before the save starts: a page that saves at once
        // reports its end inside the call. Only that save's end carries
        // the move out (onPageSaveEnded()).
        if (leaving != Leaving::ToPage) {
            m_closePending = true;
        } else {
            m_tabChangePending = true;
            m_pendingTab = tab;
            m_pendingTabForced = false;
        }
        buttonClickedSaveSlot();
        return false;
    }
    if (answer == QDialogButtonBox::No) {
        // The page reverts its changes through the signal, which is a direct call within one
        // thread, before the caller leaves the page.
        buttonClickedCancelSlot();
        return true;
    }
    return false;
}

// True lets the caller close now. False after a Yes does not mean refused: m_closePending is then
// set, and closeAfterSave() closes once the save has succeeded.
bool ConfigWidgetController::mayClose(bool exiting) {
    bool may = false;
    // While a load or an operation of the page runs, its models are being
    // read or written: no question, whose No would revert them meanwhile.
    // A save for closing closes once it succeeded; anything else is stopped
    // or waited for by closeApplication(). A commit counts from its start,
    // before its first progress has reached this thread.
    if (pageWorking()) {
        // False if the running work is the save made for closing, since that close comes by
        // itself; true for other work, which closeApplication() stops or waits for.
        may = !m_closePending;
    } else if (isLoading()) {
        may = true;
    } else {
        // A close whose save still waits for the device (nothing is
        // written yet) may be answered again.
        dropPendingLeave();
        may = leaveCurrentPage(exiting ? Leaving::ExitingProgram : Leaving::ClosingWindow, ConfigTabSports);
    }
    // The exit follows the close, now or once what it waits for ended; a
    // close already on its way serves the exit as well.
    if (exiting && (may || m_closePending)) {
        // After Yes, leaveCurrentPage() returned false but left m_closePending set, so the exit is
        // still noted. If the save failed inside that call, dropPendingLeave() has cleared the
        // flag and the program stays.
        m_exiting = true;
        showStateMessage();
    }
    return may;
}

void ConfigWidgetController::dropPendingLeave() {
    // A waiting tab change is dropped without notice. Only an abandoned close is announced,
    // because others may be waiting for it, and the plans to exit go with it.
    m_tabChangePending = false;
    if (!m_closePending)
        return;
    m_closePending = false;
    m_exiting = false;
    // Called after m_exiting is cleared, so the page's own message comes back in place of the one
    // about exiting.
    showStateMessage();
    emit closeAbandoned();
}

void ConfigWidgetController::onPageSaveEnded(bool saved) {
    // An ordinary save, with no move recorded, ends here and the person stays on the page.
    if (!m_closePending && !m_tabChangePending)
        return;
    if (!saved) {
        // The page shows why; the person stays with the changes.
        dropPendingLeave();
        return;
    }
    // The page is still on the stack with its save's end: the move goes
    // on from the event loop.
    QMetaObject::invokeMethod(this, "runPendingTabChange", Qt::QueuedConnection);
}

void ConfigWidgetController::closeAfterSave() {
    // Tested again because the close can be dropped between the queuing of this call and its run.
    if (!m_closePending)
        return;
    m_closePending = false;
    closeApplication();
}

void ConfigWidgetController::onViewTabClicked(ConfigTab tab) {
    // The list takes clicks until the first progress of a commit that has
    // started: a close waiting for that commit stays, and another page is
    // left for changeTabsController() to wait for.
    if (!(m_closePending && pageWorking()))
        dropPendingLeave();
    // Still set only if the save for closing is running. The click is then ignored, so the close
    // keeps its way.
    if (m_closePending)
        return;
    changeTabsController(tab);
}

void ConfigWidgetController::onViewSaveClicked() {
    // A click on Save means save and stay, so a move left over from an earlier question must not
    // follow this save.
    dropPendingLeave();
    buttonClickedSaveSlot();
}

void ConfigWidgetController::changeTabsController(ConfigTab tab, bool force) {
    // A click on the tab already shown does nothing here. During a commit it still has an effect:
    // onViewTabClicked() has just dropped the recorded change, so the person stays.
    if (!force && tab == currentTab())
        return;
    // While the page's commit writes its models, no question (whose No
    // would revert them under it) and no other page: the change follows
    // the commit's success, as the move after Yes does.
    if (m_current && m_current->isCommitting()) {
        // One change is kept, the latest. If Equipment and then User settings are clicked during a
        // commit, the window goes to User settings.
        m_tabChangePending = true;
        m_pendingTab = tab;
        m_pendingTabForced = force;
        return;
    }
    if (!leaveCurrentPage(Leaving::ToPage, tab))
        return;
    // Clears the bar and the message of the page being left before the next one is activated and
    // may set its own.
    emit setupProgressValue(-1.0);
    setupProgressMessageSlot(QString());
    switch (tab) {
    case ConfigTabSports:
        sportListToBeShown();
        break;
    case ConfigTabUserSettings:
        makeCurrent(m_userController, ConfigPageUserSettings);
        break;
    case ConfigTabDeviceSettings:
        makeCurrent(m_deviceController, ConfigPageDeviceSettings);
        break;
    case ConfigTabEquipment:
        makeCurrent(m_equipmentController, ConfigPageEquipment);
        break;
    case ConfigTabSportZones:
        makeCurrent(m_sportZonesController, ConfigPageSportZones);
        break;
    case ConfigTabTrainingData:
        makeCurrent(m_trainingDataController, ConfigPageTrainingData);
        break;
    case ConfigTabApplicationSettings:
        makeCurrent(m_systemController, ConfigPageSystemSettings);
        break;
    }
    // The navigation row is set last, once the page has really changed. This also covers changes
    // that did not come from a click in the list.
    if (m_view)
        m_view->changeTab(tab);
}

// Carries out the recorded move, either after a successful save or after the person chose to
// discard the changes. It is invoked by name, so it must stay a slot or otherwise invokable.
void ConfigWidgetController::runPendingTabChange() {
    if (m_closePending) {
        // The close wins over a tab change: with the window going, there is no page to change to.
        m_tabChangePending = false;
        // The page that reported its end may still be on the stack, and
        // its save thread is reaped after the report: closing goes on from
        // the event loop, where closeApplication() finds no save running.
        // Pending until then, so that whoever waits for the close sees it
        // coming.
        QMetaObject::invokeMethod(this, "closeAfterSave", Qt::QueuedConnection);
        return;
    }
    if (!m_tabChangePending)
        return;
    // Cleared before the call, as changeTabsController() may record a new change itself if another
    // commit has begun.
    m_tabChangePending = false;
    changeTabsController(m_pendingTab, m_pendingTabForced);
}

void ConfigWidgetController::channelConnected(CorvidGlobals::LinkType::Type type) { m_configModel->addChannel(type); }

void ConfigWidgetController::channelDisconnected(CorvidGlobals::LinkType::Type type) {
    m_configModel->removeChannel(type);
}

void ConfigWidgetController::deviceConnected(Orvo::Monitor::Abstract* monitor, CorvidGlobals::LinkType::Type type,
                                             QString identifier) {
    m_offline = false;
    // Kept beside the binding, so that deviceOnline() can bind the same device again after
    // deviceOffline() has taken it away from the models.
    m_storedMonitor = monitor;
    m_storedLinkType = type;
    m_storedIdentifier = identifier;
    bindDevice(monitor, identifier, type);
}

void ConfigWidgetController::deviceConnected(Orvo::Monitor::Abstract* monitor, CorvidGlobals::LinkType::Type type) {
    deviceConnected(monitor, type, QString());
}

void ConfigWidgetController::deviceDisconnected(Orvo::Monitor::Abstract* monitor) {
    m_offline = false;
    if (monitor != m_configModel->monitor())
        return;
    m_storedMonitor = nullptr;
    m_storedLinkType = m_configModel->linkType();
    m_storedIdentifier = QString();
    bindDevice(nullptr, QString(), m_configModel->linkType());
}

void ConfigWidgetController::deviceOnline() {
    m_offline = false;
    // Coming online while the stored device is still bound changes nothing, so the models are
    // neither rebound nor loaded again.
    if (m_configModel->monitor() && m_configModel->monitor() == m_storedMonitor)
        return;
    bindDevice(m_storedMonitor, m_storedIdentifier, m_storedLinkType);
}

void ConfigWidgetController::deviceOffline() {
    // Only selects the advice given in reEstablishingConnnectionFailed(): set the device to watch
    // mode, or connect it again.
    m_offline = true;
    const CorvidGlobals::LinkType::Type type =
        m_configModel->monitor() ? m_configModel->linkType() : CorvidGlobals::LinkType::Undefined;
    bindDevice(nullptr, QString(), type);
}

// Gives the monitor, or null, to the models and controllers. A null monitor stops there, and the
// loaded values stay so that a save can follow later. A known unit that returns continues with
// them; any other unit is loaded from the start.
void ConfigWidgetController::bindDevice(Orvo::Monitor::Abstract* monitor, const QString& identifier,
                                        CorvidGlobals::LinkType::Type type) {
    // Makes repeated reports of the same device harmless. A failed load sets this model's monitor
    // to null, so the same device can be bound again afterwards.
    if (monitor == m_configModel->monitor())
        return;
    m_configModel->setBoundMonitor(monitor);
    m_configModel->setLinkType(type);
    if (m_view) {
        if (const auto* identity = qobject_cast<const ConfigWidgetData*>(m_configModel->data())) {
            const bool named = !identity->model.isEmpty();
            m_view->setDeviceInfo(named ? identity->model : QString(), named ? identity->identifier : QString(),
                                  monitor != nullptr);
        }
    }
    // Set before a waiting save is resumed below: buttonClickedSaveSlot() reads it and would
    // otherwise ask for the connection again.
    m_noDevice = monitor == nullptr;
    m_configModel->setMonitor(monitor);
    m_deviceController->monitor(monitor);
    m_sportsController->monitor(monitor);
    m_deviceController->generalModel()->setMonitor(monitor);
    m_deviceController->watchModel()->setMonitor(monitor);
    m_deviceController->logoModel()->setMonitor(monitor);
    m_deviceController->trainingModel()->setMonitor(monitor);
    m_userModel->setMonitor(monitor);
    m_sportZonesModel->setMonitor(monitor);
    m_equipmentModel->setMonitor(monitor);
    m_equipmentIndexModel->setMonitor(monitor);
    m_sportDisplayModel->setMonitor(monitor);
    m_sportListModel->setMonitor(monitor);
    m_trainingSettingsModel->setMonitor(monitor);
    m_exercisesModel->setMonitor(monitor);
    m_displayModel->setMonitor(monitor);
    if (!monitor)
        return;

    // The same unit is back, so its models still hold the person's changes and loading would
    // overwrite them. For example, Save without a connection sets m_savePending; when the unit
    // returns with the same identifier, the save runs here without another click.
    if (m_loaded && identifier == m_identifier) {
        if (m_savePending) {
            m_savePending = false;
            buttonClickedSaveSlot();
        }
        return;
    }
    // A save asked for with the former unit must not be written to this one.
    m_savePending = false;
    // Another unit's settings replace the page's: nothing is saved, so
    // nothing closes the window or leaves the page for it.
    dropPendingLeave();
    m_identifier = identifier;
    m_configModel->setIdentifier(identifier);

    {
        // Held until the thread has been started, so isLoading() and closeApplication() see either
        // no loader or one that is complete.
        QMutexLocker lock(&m_mutex);
        // Runs parallel to the texts below: 13 models and 13 messages, matched by position. Add or
        // move an entry in both lists together. m_sportDisplayModel received the monitor above but
        // is not loaded here.
        const QList<Model*> models{m_configModel,
                                   m_deviceController->generalModel(),
                                   m_deviceController->watchModel(),
                                   m_deviceController->logoModel(),
                                   m_deviceController->trainingModel(),
                                   m_userModel,
                                   m_sportZonesModel,
                                   m_equipmentModel,
                                   m_equipmentIndexModel,
                                   m_sportListModel,
                                   m_trainingSettingsModel,
                                   m_exercisesModel,
                                   m_displayModel};
        const QList<QString> texts{tr("Loading monitor info..."),
                                   tr("Loading monitor general settings..."),
                                   tr("Loading watch data..."),
                                   tr("Loading logo data..."),
                                   tr("Loading training settings..."),
                                   tr("Loading user settings..."),
                                   tr("Loading sport zones data..."),
                                   tr("Loading equipment data..."),
                                   tr("Loading equipment data..."),
                                   tr("Loading sports data..."),
                                   tr("Loading training data..."),
                                   tr("Loading training data..."),
                                   tr("Loading display settings...")};
        m_loader = new MonitorDataLoaderThread(models, texts, this);
        // Passed on through this object's own signals and not straight to the slots. sender() is
        // then this object, so a load does not mark the current page as busy.
        connect(m_loader->operation(), SIGNAL(progressChanged(double)), this, SIGNAL(setupProgressValue(double)));
        connect(m_loader->operation(), SIGNAL(descriptionChanged(QString)), this,
                SIGNAL(setupProgressMessage(QString)));
        connect(m_loader, SIGNAL(finished()), this, SLOT(onLoadFinished()));
        m_loader->start(QThread::InheritPriority);
    }
    if (m_view)
        m_view->setNavigationItemVisible(ConfigTabApplicationSettings, false);
}

void ConfigWidgetController::onModelDataChanged(const Data* data, bool) {
    const auto* identity = qobject_cast<const ConfigWidgetData*>(data);
    // Data of another type makes the cast null and is ignored; the device's identity is carried by
    // ConfigWidgetData alone.
    if (!m_view || !identity)
        return;
    const QString model = identity->model;
    const bool named = !model.isEmpty();
    m_view->setDeviceInfo(named ? model : QString(), named ? identity->identifier : QString(), true);
    m_view->setNavigationVisible(false, true);
    // Asks the feature table only if the model name is known. With an empty name each feature
    // counts as supported, so an unknown device does not lose its pages.
    const auto has = [&model, named](uchar (*flag)(QString)) { return !named || flag(model) != 0; };
    m_view->isSupportedEquipment(has(ModelFeatureTable::hasEquipment));
    m_view->isSupportedSports(has(ModelFeatureTable::hasSports));
    m_view->isSupportedSportReminders(has(ModelFeatureTable::hasSportReminders));
    m_view->isSupportedSportZones(has(ModelFeatureTable::hasSportZones));
    m_view->isSupportedTrainingData(has(ModelFeatureTable::hasTrainingData));
    m_view->isSupportedUserSettings(has(ModelFeatureTable::hasUserSettings));
    m_view->isSupportedDeviceSettings(has(ModelFeatureTable::hasDeviceSettings));
    m_view->isSupportedSportDisplaySettings(has(ModelFeatureTable::hasSportDisplaySettings));
    m_view->isSupportedEquipmentDisplaySettings(has(ModelFeatureTable::hasEquipmentDisplaySettings));
    m_view->isSupportedDeviceGeneralSettings(has(ModelFeatureTable::hasDeviceGeneralSettings));
    m_view->isSupportedDeviceTrainingSettings(has(ModelFeatureTable::hasDeviceTrainingSettings));
    m_view->isSupportedPaceLock(has(ModelFeatureTable::hasPaceLock));
    // Comes after the support calls, since which tab is the first one can depend on them.
    m_view->switchToFirstTab();
}

void ConfigWidgetController::onLoadFinished() {
    // Assumed failed until the results prove otherwise, so a stopped load takes the same resetting
    // path below.
    m_loaded = false;
    MonitorDataLoaderThread* loader = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        loader = m_loader;
    }
    if (!loader)
        return;
    // Taken before the loader is deleted, because the models are still needed for the reset.
    const QList<Model*> models = loader->models();
    const bool stopped = loader->operation()->state() == AsyncOperation::StopRequested;
    if (!stopped) {
        // A true among the results stands for a model that failed. One is enough for the whole
        // load to count as failed.
        m_loaded = !loader->results().contains(true);
        emit setupProgressValue(-1.0);
    }
    {
        QMutexLocker lock(&m_mutex);
        // Deleted and cleared before closeApplication() is called: that function would find a
        // loader still set and refuse to close, and it takes the same mutex.
        delete m_loader;
        m_loader = nullptr;
    }
    if (stopped)
        closeApplication();
    if (m_loaded)
        return;
    // With the identifier cleared and m_loaded false, the next binding loads again and does not
    // take the reset models for valid ones.
    m_identifier.clear();
    AppLog::writeTrainingComputer(1, QStringLiteral("Loading failed. Resetting all models."));
    for (Model* model : models) {
        // Null on m_configModel, which is in this list, also lets bindDevice() accept the same
        // monitor again.
        model->setMonitor(nullptr);
        model->reset();
    }
    if (m_view)
        m_view->setNavigationVisible(false, true);
    // Asks again after each Retry that brought no device. It ends when one is bound or when Close
    // has made closeApplication() set m_closing. If the device is still connected, a failed load
    // asks nothing.
    while (!m_closing && m_noDevice)
        reEstablishingConnnectionFailed();
}

void ConfigWidgetController::setupButtonStateSlot(Controller::Buttons visible, Controller::Buttons enabled) {
    // Only what the current page reports is passed on to outside listeners; the view is updated in
    // either case.
    if (sender() && sender() == m_current)
        emit setupButtonState(visible, enabled);
    if (m_view)
        m_view->setupButtonState(visible, enabled);
}

void ConfigWidgetController::setupProgressValueSlot(double value) {
    // Only the current page changes this flag, not the loader or this object. From the page, 0.5
    // means busy and -1.0 means finished; the ends 0.0 and 1.0 still count as busy.
    if (sender() && sender() == m_current)
        m_pageBusy = value >= 0.0 && value <= 1.0;
    if (m_view)
        m_view->setupProgressValue(value);
}

void ConfigWidgetController::setupProgressMessageSlot(QString message) {
    // Kept even if it is not shown now, so that showStateMessage() can bring it back when an exit
    // is dropped.
    m_stateMessage = message;
    showStateMessage();
}

void ConfigWidgetController::showStateMessage() {
    if (!m_view)
        return;
    // While an exit waits for the page's save, the window says that the
    // program ends after it, in place of the page's own message: beside it
    // the two would not fit between the state picture and the buttons.
    if (m_exiting && m_current && m_current->isCommitting())
        m_view->setupProgressMessage(tr("Saving, then Corvid exits..."));
    else
        m_view->setupProgressMessage(m_stateMessage);
}

// Saves at once if a device is bound. Otherwise it either asks for the connection and leaves the
// save to bindDevice(), or asks the person to plug in the transfer unit. The loop starts over
// after Retry, as the device or channel may have arrived while the dialog was open.
void ConfigWidgetController::buttonClickedSaveSlot() {
    for (;;) {
        if (!m_noDevice) {
            emit buttonClickedSave();
            return;
        }
        // The transfer unit is present and just the device is missing, so the person need not plug
        // anything in.
        if (m_configModel->channels().contains(m_configModel->linkType())) {
            setupProgressMessageSlot(tr("Re-establishing connection..."));
            emit setupProgressValue(0.0);
            // Set before the request is emitted, because a directly connected receiver can bind
            // the device inside the emit, and bindDevice() then looks for this flag.
            m_savePending = true;
            emit tryToReestablishConnection();
            return;
        }
        CorvidDialog::ButtonMap buttons;
        buttons.insert(QDialogButtonBox::Retry, tr("Retry"));
        buttons.insert(QDialogButtonBox::Cancel, tr("Discard"));
        const QString text =
            tr("To start synchronization, connect the data transfer unit to the USB port of your computer.") +
            QLatin1Char('\n') + tr("Click %0 to discard changes.").arg(tr("Discard"));
        CorvidAdoptedDialog dialog(tr("Connect data transfer unit"), text, buttons, m_view,
                                   AppSettings::serviceMode(), AppSettings::modePrefix());
        // Here 1 stands for Retry. Any other result, such as closing the dialog, discards the
        // changes.
        if (dialog.exec() == 1)
            continue;
        emit buttonClickedCancel();
        // With the changes discarded there is no save whose end could carry a recorded move out,
        // so it is continued here.
        runPendingTabChange();
        return;
    }
}

void ConfigWidgetController::buttonClickedCancelSlot() { emit buttonClickedCancel(); }

// Tells the person that the device is gone and offers another attempt. m_loaded decides the rest:
// with loaded settings the other button discards the changes and the window stays, without them it
// closes the window.
void ConfigWidgetController::reEstablishingConnnectionFailed() {
    QString text;
    if (m_loaded)
        text += tr("Changed settings cannot be saved because connection to training computer was lost.") +
                QLatin1Char('\n');
    if (m_offline)
        text += tr("Set your training computer to watch mode to continue saving.");
    else
        text += tr("Select 'Connect > Start' from your training computer to re-establish connection and click %0.")
                    .arg(tr("Retry"));
    if (m_loaded)
        text += QLatin1Char('\n') + tr("Click %0 to discard changes.").arg(tr("Discard"));
    CorvidDialog::ButtonMap buttons;
    buttons.insert(QDialogButtonBox::Cancel, m_loaded ? tr("Discard") : tr("Close"));
    buttons.insert(QDialogButtonBox::Retry, tr("Retry"));
    CorvidAdoptedDialog dialog(tr("Connection to the wrist unit lost"), text, buttons, configWindowTopLevel(m_view),
                               AppSettings::serviceMode(), AppSettings::modePrefix());
    if (dialog.exec() != 1) {
        if (m_loaded) {
            setupProgressMessageSlot(QString());
            emit setupProgressValue(-1.0);
            emit buttonClickedCancel();
            // The discarded changes no longer hold up a recorded tab change or close.
            runPendingTabChange();
        } else {
            closeApplication();
        }
        return;
    }
    setupProgressMessageSlot(tr("Re-establishing connection..."));
    emit setupProgressValue(0.0);
    emit tryToReestablishConnection();
    // A receiver may have bound the device within the emit. If it has not and nothing is loaded,
    // the loss is shown at once, and the loop in onLoadFinished() asks again.
    if (!m_loaded && m_noDevice) {
        setupProgressMessageSlot(tr("Connection to the training computer was lost."));
        emit setupProgressValue(-5.0);
    }
}

void ConfigWidgetController::retranslate() {
    m_sportZonesController->retranslate();
    m_sportsController->retranslate();
    m_sportsController->retranslate();
    m_deviceController->retranslate();
    m_userController->retranslate();
    m_equipmentController->retranslate();
    m_systemController->retranslate();
    if (m_current) {
        m_current->retranslate();
        // The title was sent in the former language, so it is sent again after the page has been
        // retranslated.
        emit changePageIcon(m_current->icon());
        emit changePageTitle(m_current->title());
    }
}

// Returns true and emits readyForClosing() if nothing is running. On false, what still runs has
// been told to stop or is waited for, and this function is called again later, so it must bear
// being repeated.
bool ConfigWidgetController::closeApplication() {
    // Ends the loop in onLoadFinished(), which would otherwise go on asking for a device while the
    // window closes.
    m_closing = true;
    bool result = true;
    {
        QMutexLocker lock(&m_mutex);
        if (m_loader) {
            // Only a request: the thread ends on its own, and onLoadFinished() then sees
            // StopRequested and calls this function again.
            m_loader->operation()->state(AsyncOperation::StopRequested);
            result = false;
        }
    }
    // Every page is asked, so that each stops what it runs; each that
    // refused emits readyForClosing() once it ended.
    for (Controller* page : {static_cast<Controller*>(m_sportsController),
                             static_cast<Controller*>(m_trainingDataController),
                             static_cast<Controller*>(m_equipmentController),
                             static_cast<Controller*>(m_userController),
                             static_cast<Controller*>(m_deviceController),
                             static_cast<Controller*>(m_sportZonesController)}) {
        // The result is collected without leaving the loop, so one page that refuses does not keep
        // the following ones from being told to stop.
        if (!page->closeApplication())
            result = false;
    }
    if (result)
        emit readyForClosing();
    return result;
}

// Runs the whole check again and does not count the pages that ended, so the first one to finish
// cannot close the window while another still refuses.
void ConfigWidgetController::tryToCloseApplication() { closeApplication(); }
