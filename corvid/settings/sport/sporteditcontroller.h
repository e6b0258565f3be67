// SportEditController: the edit sub-page of the sports page. Every user
// edit becomes a change of the one-profile sport model (or, for the bike of
// a cycling sport, of the equipment model); the whole view is then filled
// again from the models, after the type rules and the sensors the unit has
// decide what the page offers. Save checks the profile (one message per
// failed rule, the first failure wins) and writes bikes and profile in a
// commit thread.
#pragma once

#include "corvid/settings/equipment/equipmentdata.h"
#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"
#include "corvid/settings/sport/sportvalues.h"
#include "corvid/settings/sport/trainingview.h"

#include <QMutex>
#include <QPointer>
#include <QString>

#include <functional>

class EquipmentModel;
class MonitorDataCommitThread;
class SportData;
class SportEditWidget;
class SportListModel;
class SportModel;

class SportEditController : public Controller {
    Q_OBJECT
public:
    SportEditController(SportModel* sportModel, EquipmentModel* equipmentModel, SportListModel* sportListModel,
                        QObject* parent = nullptr);
    ~SportEditController() override;

    void setView(SportEditWidget* view);
    SportEditWidget* view() const { return m_view; }
    void setCurrentSportIndex(int index) { m_currentSportIndex = index; }
    int currentSportIndex() const { return m_currentSportIndex; }
    bool isHideSportSelectionEnabled() const { return m_hideSportSelectionEnabled; }
    bool isModified() const override;
    // A commit thread is running.
    bool isCommitting() const override;

    // The speed form of a training-view item for its pace form and back;
    // every other item unchanged.
    static int swapSpeedPace(int param);
    // The row rule (rows after the first are shown unless the first row
    // fills the view) and, with pace units, the speed/pace swap, on one view
    // of the profile.
    static void validateDisplayData(SportData& sport, int viewId);
    // The type rules: what the page offers for the profile's type.
    static void applyTypeRules(SportData& sport);

signals:
    // True once the profile is on the unit, false when the edit was
    // abandoned.
    void changed(bool saved);
    void displaySettingsClicked();

public slots:
    void hideSportSelectionEnabled(bool enabled);
    void viewActivated() override;
    void retranslate() override {}
    bool closeApplication() override;
    bool validate() override;

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;

private slots:
    void onSportIconClicked();
    void sportNameChanged(QString name);
    void sportTypeChanged(int type);
    void sportBikeChanged(int bike);
    void sensorHeartRateChanged(SensorState state);
    void sensorGPSChanged(SensorState state);
    void sensorStrideChanged(SensorState state);
    void sensorStrideCalibrationChanged(double value);
    void sensorSpeedChanged(bool on);
    void equipmentNameChanged(QString name);
    void wheelSizeChanged(double value);
    void autoStartTrainingChanged(bool on);
    void sensorPowerChanged(bool on);
    void sensorCadenceChanged(bool on);
    void hideSportSelectionChanged(bool hide);
    void updateShowNumbersData(bool show);
    void updateDisplayData(int viewId, DisplaySettings settings);
    void speedUnitsChanged(int value);
    void trainingSoundsChanged(int value);
    void pulseTapChanged(int value);
    void paceLockChanged(bool on);
    void paceLockLimitsChanged(double value);
    void autoLapChanged(bool on);
    void autoLapDistanceChanged(double value);
    void reminderChanged(bool on);
    void reminderNameChanged(QString name);
    void reminderValueChanged(double value);
    void reminderUnitsChanged(int value);
    void buttonClickedSave();
    void buttonClickedCancel();
    void setupProgressValueCommitFinished();
    void onCommitFinished();

private:
    const SportData* currentSport() const;
    // Hands a changed copy of the current profile back to the sport model.
    void changeSport(const std::function<void(SportData&)>& change);
    // Changes the selected bike in a copy of the equipment data; nothing
    // when the profile selects no bike of them.
    void changeBike(const std::function<void(EquipmentItem&)>& change);
    void showSport(const SportData& sport);
    void showButtonState();
    void showMessage(const QString& title, const QString& text);

    bool m_hideSportSelectionEnabled = false;
    QPointer<SportEditWidget> m_view;
    SportModel* m_sportModel;
    EquipmentModel* m_equipmentModel;
    SportListModel* m_sportListModel;
    EquipmentData m_equipment;
    int m_currentSportIndex = -1;
    MonitorDataCommitThread* m_commitThread = nullptr;
    mutable QMutex m_commitLock;
};
