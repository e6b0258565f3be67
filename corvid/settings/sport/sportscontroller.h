// SportsController: the Sport Profiles page of the settings window. It owns
// the four sub-page controllers (list, edit, add, training views) and the
// two one-sport models, shows one sub-page at a time, passes the window's
// Save and Cancel to the sub-page in front and relays its buttons and
// progress back, and deletes a sport profile itself: after the user's
// confirmation the window's Save handling ends in a delete commit here.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QString>

class DisplaySettingsController;
class DisplaySettingsModel;
class EquipmentModel;
class MonitorDataCommitThread;
class SportAddController;
class SportEditController;
class SportListController;
class SportListModel;
class SportModel;
class SportsWidget;

namespace Orvo {
namespace Monitor {
class Abstract;
}
} // namespace Orvo

class SportsController : public Controller {
    Q_OBJECT
public:
    // Takes the display-settings model over; the other two stay the
    // caller's.
    SportsController(SportListModel* sportListModel, EquipmentModel* equipmentModel,
                     DisplaySettingsModel* displaySettingsModel, QObject* parent = nullptr);
    ~SportsController() override;

    void setView(SportsWidget* view);
    SportsWidget* view() const { return m_view; }
    // 0 list, 1 edit, 2 add, 3 training views.
    int currentPage() const { return m_currentPage; }
    int currentSportIndex() const { return m_currentSportIndex; }
    bool isModified() const override;
    bool isCommitting() const override;

    SportModel* addSportModel() const { return m_addSportModel; }
    SportModel* editSportModel() const { return m_editSportModel; }
    SportListController* listController() const { return m_listController; }
    SportEditController* editController() const { return m_editController; }
    SportAddController* addController() const { return m_addController; }
    DisplaySettingsController* displaySettingsController() const { return m_displaySettingsController; }

signals:
    void saveSportListRequest();

public slots:
    void monitor(Orvo::Monitor::Abstract* monitor);
    void viewActivated() override;
    void retranslate() override;
    bool validate() override;
    bool closeApplication() override;
    void sportAdd();
    void sportChange(int sportIndex);
    void sportDelete(int sportId);
    void sportAdded(bool saved);
    void sportChanged(bool saved);
    void displaySettingsShow();
    void displaySettingsChanged(bool saved);
    void updateView();
    void onUnitSystemChanged(QLocale::MeasurementSystem units);
    void buttonClickedSaveSlot() override;
    void buttonClickedCancelSlot() override;

protected slots:
    void onModelDataChanged(const Data*, bool) override {}

private slots:
    void onCommitFinished();
    void setupProgressValueCommitFinished();

private:
    void showPage(int page);
    void disconnectSubPages();
    // Relays the sub-page's buttons, progress and closing, and passes Save
    // and Cancel to it.
    void connectSubPage(Controller* sub);
    void startDeleteCommit();

    int m_currentSportIndex = -1;
    int m_currentPage = -1;
    QPointer<SportsWidget> m_view;
    EquipmentModel* m_equipmentModel;
    DisplaySettingsModel* m_displaySettingsModel;
    SportModel* m_addSportModel = nullptr;
    SportModel* m_editSportModel = nullptr;
    SportListModel* m_sportListModel;
    MonitorDataCommitThread* m_commitThread = nullptr;
    DisplaySettingsController* m_displaySettingsController = nullptr;
    SportAddController* m_addController = nullptr;
    SportEditController* m_editController = nullptr;
    SportListController* m_listController = nullptr;
    QString m_deletedSportName;
    mutable QMutex m_commitLock;
};
