// The settings window's widget: the navigation list on the left, the
// stacked pages and the bottom bar with the progress, the state picture and
// message and the Save and Cancel buttons. It shows what its controller
// tells it and reports clicks; it decides nothing itself.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class CorvidMovie;
class ConfigWidgetController;
class DeviceSettingsWidget;
class EquipmentsWidget;
class QEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class SportZonesWidgetTable;
class SportsWidget;
class SystemSettingsWidget;
class TrainingDataWidget;
class UserSettingsWidget;

// The navigation rows.
enum ConfigTab : int {
    // These values are row numbers of the navigation list: the controller passes
    // ConfigTabApplicationSettings straight to setNavigationItemVisible(). Changing a value moves
    // the row it addresses.
    ConfigTabSports = 0,
    ConfigTabUserSettings = 1,
    ConfigTabDeviceSettings = 2,
    ConfigTabEquipment = 3,
    ConfigTabSportZones = 4,
    ConfigTabTrainingData = 5,
    ConfigTabApplicationSettings = 6
};

// The stacked pages.
enum ConfigPage : int {
    // Indexes of the stack, not of the navigation list. Only Sports (0) and UserSettings (1) have
    // the same number in both enums; Equipment, for example, is row 3 but page 6. Never cast a
    // ConfigTab to a ConfigPage: the controller pairs them by hand in changeTabsController().
    ConfigPageSports = 0,
    ConfigPageUserSettings = 1,
    ConfigPageAddSport = 2,
    ConfigPageSportSelectIcon = 3,
    ConfigPageSportSelectSettings = 4,
    ConfigPageSportZones = 5,
    ConfigPageEquipment = 6,
    ConfigPageDeviceSettings = 7,
    ConfigPageSystemSettings = 8,
    ConfigPageTrainingData = 9
};

// Lets the enums be stored in a QVariant. The macro specialises a template, so it has to stand
// outside the class and after the enum.
Q_DECLARE_METATYPE(ConfigTab)
Q_DECLARE_METATYPE(ConfigPage)

class ConfigWidget : public QWidget {
    Q_OBJECT
public:
    explicit ConfigWidget(QWidget* parent = nullptr);
    ~ConfigWidget() override;

    // Stores the controller and hands this widget to it.
    void setController(ConfigWidgetController* controller);
    ConfigWidgetController* controller() const { return m_controller; }

    // The identifier is shown nowhere.
    void setDeviceInfo(const QString& modelName, const QString& identifier, bool connected);
    // The two flags are independent. The controller passes false for both while no device has been
    // seen, and false with true once a device is identified or its loading has failed.
    void setNavigationVisible(bool entriesVisible, bool pagesVisible);
    void setNavigationItemVisible(int row, bool visible);

    // Plain reads of members that start as null. Nothing is created on demand, and the widgets
    // remain part of this window.
    QListWidget* navigationPanel() const { return m_navigation; }
    QStackedWidget* contentPageWidget() const { return m_pages; }
    QWidget* widgetBottom() const { return m_bottom; }
    QLabel* stateImage() const { return m_stateImage; }
    QLabel* stateMessage() const { return m_stateMessage; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* buttonsHolder() const { return m_buttonsHolder; }
    CorvidMovie* loadingMovie() const { return m_movie; }

    SportsWidget* sportsPage() const { return m_sportsPage; }
    UserSettingsWidget* userSettingsPage() const { return m_userPage; }
    SportZonesWidgetTable* sportZonesPage() const { return m_sportZonesPage; }
    EquipmentsWidget* equipmentPage() const { return m_equipmentPage; }
    DeviceSettingsWidget* deviceSettingsPage() const { return m_devicePage; }
    SystemSettingsWidget* systemSettingsPage() const { return m_systemPage; }
    TrainingDataWidget* trainingDataPage() const { return m_trainingDataPage; }

signals:
    void buttonClickedSave();
    void buttonClickedCancel();
    void tabClicked(ConfigTab tab);
    void widgetChanged(ConfigPage page);

public slots:
    void switchToFirstTab();
    // The controller calls this group once for each feature when a device has been identified. A
    // device without a model name gets true for all of them.
    void isSupportedSports(bool supported);
    void isSupportedUserSettings(bool supported);
    void isSupportedDeviceSettings(bool supported);
    void isSupportedEquipment(bool supported);
    void isSupportedSportZones(bool supported);
    void isSupportedTrainingData(bool supported);
    void isSupportedSportReminders(bool supported);
    void isSupportedSportDisplaySettings(bool supported);
    void isSupportedEquipmentDisplaySettings(bool supported);
    void isSupportedDeviceGeneralSettings(bool supported);
    void isSupportedDeviceTrainingSettings(bool supported);
    void isSupportedPaceLock(bool supported);
    void changeTab(ConfigTab tab);
    void changeWidget(ConfigPage page);
    // Visible and enabled are separate sets, so a button can be shown and still be greyed out.
    void setupButtonState(Controller::Buttons visible, Controller::Buttons enabled);
    // The default of -1.0 is the value the controller sends when nothing is running. It treats 0.0
    // to 1.0 from a page as work in progress.
    void setupProgressValue(double value = -1.0);
    void setupProgressMessage(QString message = QString());

private slots:
    void setupProgressVisible(bool progressVisible, bool widgetsAccessable);
    // Named in the on_object_signal form that QMetaObject::connectSlotsByName() looks for. Check
    // how setupUi() connects it before renaming the slot or the child widget.
    void on_navigationPanel_clicked(const QModelIndex& index);
    void on_contentPageWidget_currentChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();

    // A QPointer turns null by itself when the controller is destroyed, so controller() then
    // returns null and not a dangling pointer. Test it before use.
    QPointer<ConfigWidgetController> m_controller;
    // The raw pointers from here on start as null, so code that runs before they are assigned can
    // test them.
    CorvidMovie* m_movie = nullptr;
    QListWidget* m_navigation = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_bottom = nullptr;
    QWidget* m_progressWidget = nullptr;
    QLabel* m_labelProgress = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_stateImage = nullptr;
    QLabel* m_stateMessage = nullptr;
    QWidget* m_buttonsHolder = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_modelLabel = nullptr;
    QLabel* m_idLabel = nullptr;
    SportsWidget* m_sportsPage = nullptr;
    UserSettingsWidget* m_userPage = nullptr;
    SportZonesWidgetTable* m_sportZonesPage = nullptr;
    EquipmentsWidget* m_equipmentPage = nullptr;
    DeviceSettingsWidget* m_devicePage = nullptr;
    SystemSettingsWidget* m_systemPage = nullptr;
    TrainingDataWidget* m_trainingDataPage = nullptr;
};
