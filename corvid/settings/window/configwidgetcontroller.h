// ConfigWidgetController: the settings window's controller. It creates and
// owns every page model and page controller, binds them all to the one
// training computer it is given (never owning it), loads them in a loader
// thread, shows only the pages the model has, routes Save and Cancel to
// the page now current, asks before leaving a modified page, and handles
// a lost connection.
#pragma once

#include "corvid/ground/corvidglobals.h"
#include "corvid/settings/framework/controller.h"
#include "corvid/settings/window/configwidget.h"

#include <QMutex>
#include <QPointer>
#include <QString>

#include <functional>

class DeviceSettingsController;
class DisplayModel;
class DisplaySettingsModel;
class EquipmentController;
class EquipmentIndexModel;
class EquipmentModel;
class Model;
class MonitorDataLoaderThread;
class SportListModel;
class SportsController;
class SportZonesController;
class SportZonesModel;
class SystemSettingsController;
class SystemSettingsModel;
class TrainingDataController;
class TrainingDataSettingsModel;
class TrainingExercisesModel;
class UserSettingsController;
class UserSettingsModel;
class ConfigWidgetModel;

namespace Orvo {
namespace Monitor {
class Abstract;
}
} // namespace Orvo

class ConfigWidgetController : public Controller {
    Q_OBJECT
public:
    // Asks the tab question and answers the pressed standard button
    // (QDialogButtonBox::Yes, No or Cancel); tests put their own in place
    // of the modal message box.
    using LeaveQuestion = std::function<int(QWidget* parent, const QString& title, const QString& text)>;

    ConfigWidgetController();
    ~ConfigWidgetController() override;

    void setView(ConfigWidget* view);
    ConfigWidget* view() const { return m_view; }
    bool isModified() const override;

    ConfigWidgetModel* configModel() const { return m_configModel; }
    UserSettingsModel* userSettingsModel() const { return m_userModel; }
    UserSettingsController* userSettingsController() const { return m_userController; }
    DeviceSettingsController* deviceSettingsController() const { return m_deviceController; }
    EquipmentController* equipmentController() const { return m_equipmentController; }
    EquipmentModel* equipmentModel() const { return m_equipmentModel; }
    EquipmentIndexModel* equipmentIndexModel() const { return m_equipmentIndexModel; }
    SportZonesController* sportZonesController() const { return m_sportZonesController; }
    SportZonesModel* sportZonesModel() const { return m_sportZonesModel; }
    SystemSettingsController* systemSettingsController() const { return m_systemController; }
    TrainingDataController* trainingDataController() const { return m_trainingDataController; }
    TrainingExercisesModel* trainingExercisesModel() const { return m_exercisesModel; }
    TrainingDataSettingsModel* trainingDataSettingsModel() const { return m_trainingSettingsModel; }
    SportListModel* sportListModel() const { return m_sportListModel; }
    SportsController* sportsController() const { return m_sportsController; }
    DisplayModel* displayModel() const { return m_displayModel; }
    // The page controller now connected to the window, or none.
    Controller* currentController() const { return m_current; }
    // The page controller of a navigation row, or none.
    Controller* tabController(ConfigTab tab) const;

    bool isLoading();
    bool isLoaded() const { return m_loaded; }
    bool isSavePending() const { return m_savePending; }
    bool isTabChangePending() const { return m_tabChangePending; }
    bool isClosePending() const { return m_closePending; }
    bool isClosing() const { return m_closing; }
    bool hasNoDevice() const { return m_noDevice; }

    void setLeaveQuestion(LeaveQuestion question) { m_leaveQuestion = std::move(question); }

    // A person's request to close the window, or to end the program with
    // it (exiting). Unsaved changes on the page in view get the question of
    // leaving the page, which for exiting says that the program ends: No
    // discards them, Yes saves them and closes once that save succeeded (a
    // failed save keeps the window open, with closeAbandoned()), Cancel
    // stays. True when closing may go on now (closeApplication() next),
    // false while the window stays or its closing waits for the save
    // (isClosePending()). While an exit waits for a save of the page, the
    // window's state message says that the program ends after it.
    bool mayClose(bool exiting = false);
    // An exit request waits for the window to close.
    bool isExiting() const { return m_exiting; }

signals:
    void changePageTitle(QString title);
    void changePageIcon(QPixmap icon);
    void closeButtonClicked();
    void tryToReestablishConnection();
    // A close that waited for the save of Yes will not come: the save
    // failed, or another unit took the window's place.
    void closeAbandoned();

public slots:
    void channelConnected(CorvidGlobals::LinkType::Type type);
    void channelDisconnected(CorvidGlobals::LinkType::Type type);
    void deviceConnected(Orvo::Monitor::Abstract* monitor, CorvidGlobals::LinkType::Type type,
                         QString identifier);
    void deviceConnected(Orvo::Monitor::Abstract* monitor, CorvidGlobals::LinkType::Type type);
    void deviceDisconnected(Orvo::Monitor::Abstract* monitor);
    void deviceOnline();
    void deviceOffline();
    void reEstablishingConnnectionFailed();
    void setupButtonStateSlot(Controller::Buttons visible, Controller::Buttons enabled);
    void setupProgressValueSlot(double value);
    void setupProgressMessageSlot(QString message);
    void buttonClickedSaveSlot() override;
    void buttonClickedCancelSlot() override;
    void retranslate() override;
    bool closeApplication() override;
    void changeTabsController(ConfigTab tab, bool force);
    void changeTabsController(ConfigTab tab) { changeTabsController(tab, false); }
    void addSportPageToBeShown();
    void sportListToBeShown();
    void backToSportList();
    void backToEquipmentsList();
    void onLoadFinished();
    void tryToCloseApplication();

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;

private slots:
    // The page in view reports the end of one of its saves.
    void onPageSaveEnded(bool saved);
    void runPendingTabChange();
    void closeAfterSave();
    // What a person starts on the window itself: a close or page change
    // still waiting from an earlier answer is given up first.
    void onViewTabClicked(ConfigTab tab);
    void onViewSaveClicked();

private:
    void bindDevice(Orvo::Monitor::Abstract* monitor, const QString& identifier,
                    CorvidGlobals::LinkType::Type type);
    void makeCurrent(Controller* controller, ConfigPage page);
    // Where a person goes from the page in view.
    enum class Leaving { ToPage, ClosingWindow, ExitingProgram };
    // The question before unsaved changes are left: for another page it
    // speaks of leaving the page, for closing of the window, for exiting
    // of the program ending.
    int askSaveOnLeave(Leaving leaving);
    // Asks before the page in view is left with unsaved changes, for
    // closing or for `tab`; true when it may be left now. Yes records where
    // the person goes and saves: the move follows the save's success.
    bool leaveCurrentPage(Leaving leaving, ConfigTab tab);
    // Forgets a close or page change waiting for a save.
    void dropPendingLeave();
    // A commit of the page in view has started, or an operation of it
    // reports its progress: its models are being read or written.
    bool pageWorking() const;
    // The page's state message, or what an exit waiting for its save says.
    void showStateMessage();
    ConfigTab currentTab() const;

    QPointer<ConfigWidget> m_view;
    QPointer<Controller> m_current;

    DisplayModel* m_displayModel = nullptr;
    DisplaySettingsModel* m_sportDisplayModel = nullptr;
    SportListModel* m_sportListModel = nullptr;
    EquipmentModel* m_equipmentModel = nullptr;
    EquipmentIndexModel* m_equipmentIndexModel = nullptr;
    SportsController* m_sportsController = nullptr;
    UserSettingsModel* m_userModel = nullptr;
    UserSettingsController* m_userController = nullptr;
    SportZonesModel* m_sportZonesModel = nullptr;
    SportZonesController* m_sportZonesController = nullptr;
    EquipmentController* m_equipmentController = nullptr;
    DeviceSettingsController* m_deviceController = nullptr;
    SystemSettingsModel* m_systemModel = nullptr;
    SystemSettingsController* m_systemController = nullptr;
    ConfigWidgetModel* m_configModel = nullptr;
    TrainingExercisesModel* m_exercisesModel = nullptr;
    TrainingDataSettingsModel* m_trainingSettingsModel = nullptr;
    TrainingDataController* m_trainingDataController = nullptr;

    QString m_identifier;
    bool m_noDevice = true;
    bool m_savePending = false;
    // A page change or closing that waits for the end of the save that a
    // Yes started; the page's saveEnded() carries it out or drops it.
    bool m_tabChangePending = false;
    bool m_closePending = false;
    // The window closes for the program's exit.
    bool m_exiting = false;
    // The last state message the page in view or the window gave.
    QString m_stateMessage;
    // The page in view reports an operation under way (progress 0 to 1).
    bool m_pageBusy = false;
    ConfigTab m_pendingTab = ConfigTabSports;
    // The pending change shows the page again even when it is the current
    // one (a way back to a page's list).
    bool m_pendingTabForced = false;
    MonitorDataLoaderThread* m_loader = nullptr;
    QMutex m_mutex;
    bool m_loaded = false;
    bool m_closing = false;
    Orvo::Monitor::Abstract* m_storedMonitor = nullptr;
    CorvidGlobals::LinkType::Type m_storedLinkType = CorvidGlobals::LinkType::Undefined;
    QString m_storedIdentifier;
    bool m_offline = false;
    LeaveQuestion m_leaveQuestion;
};
