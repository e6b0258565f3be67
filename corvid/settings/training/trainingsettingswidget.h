// TrainingSettingsWidget: the form of a training computer's training
// settings: the training sound level, the automatic lap and its distance,
// one reminder (on or off, a name, and a value in one of several units),
// and rows for speed units, PulseTap and pace lock. The training tab and
// the sport pages both embed it and drive it through the same slots,
// signals and accessors, so their names and arguments are fixed. Every
// slot fills its controls without emitting a change signal.
#pragma once

#include "corvid/ground/timespan.h"
#include "corvid/settings/training/trainingvalues.h"

#include <QList>
#include <QLocale>
#include <QMap>
#include <QPair>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class TimeSpanEdit;

class TrainingSettingsWidget : public QWidget {
    Q_OBJECT
public:
    // The reminder's value pages.
    enum ValuePage { ConsumptionPage = 0, DistancePage = 1, DurationPage = 2 };

    explicit TrainingSettingsWidget(QWidget* parent = nullptr);

    QString reminderNameText() const;
    int reminderValuePage() const;

    // The value page a reminder unit is entered on; -1 for a value that
    // names none.
    static int valuePageOf(int unit);

signals:
    void speedUnitsChanged(int value);
    void trainingSoundsChanged(int value);
    void pulseTapChanged(int value);
    void paceLockChanged(bool value);
    void paceLockLimitsChanged(double value);
    void autoLapChanged(bool value);
    void autoLapDistanceChanged(double value);
    void reminderChanged(bool value);
    void reminderNameChanged(QString value);
    void reminderValueChanged(double value);
    void reminderUnitsChanged(int value);

public slots:
    // Virtual, so that a page or a test can follow what it is told.
    virtual void retranslate();
    virtual void unitSystem(QLocale::MeasurementSystem unitSystem);
    virtual void speedUnitsSupported(bool supported);
    virtual void speedUnitsItems(QList<SpeedUnit> items);
    virtual void speedUnits(int value);
    virtual void trainingSoundsItems(int min, int max);
    virtual void trainingSounds(int value);
    virtual void pulseTapSupported(bool value);
    virtual void pulseTapItems(QList<PulseTap> items);
    virtual void pulseTap(int value);
    virtual void paceLockTitle(QString title);
    virtual void paceLock(bool isSupported, bool isEnabled, double min, double max, double value);
    virtual void paceLockSupported(bool supported);
    virtual void autoLapSupported(bool supported);
    virtual void autoLap(bool value);
    virtual void autoLapDistance(double value, double min, double max);
    virtual void remindersSupported(bool supported);
    virtual void reminder(bool value);
    virtual void reminderName(QString value, int maxLength);
    virtual void reminderUnitsItems(QList<ReminderUnitType> items);
    virtual void reminderUnits(int value);
    virtual void reminderConsumptionValue(double value);
    virtual void reminderDistanceValue(double value);
    virtual void reminderDurationValue(double value);
    virtual void reminderConsumptionLimits(double minimum, double maximum);
    virtual void reminderDistanceLimits(double minimum, double maximum);
    virtual void reminderDurationLimits(double minimum, double maximum);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_comboBoxSpeedUnitsX_activated(int index);
    void on_comboBoxTrainingSoundsX_activated(int index);
    void on_comboBoxPulseTapX_activated(int index);
    void on_comboBoxReminderUnitsX_activated(int index);
    void reminderTimeSpanChanged(TimeSpan value);

private:
    void setupUi();
    void retranslateUi();
    void buildTables();
    QString speedText(int unit) const;
    void showValuePage(int unit);
    void enableAutoLapDistance(bool on);
    void enableReminder(bool on);

    QMap<int, QString> m_reminderUnitTexts;
    QMap<int, QString> m_pulseTapTexts;
    // Metric first, imperial second.
    QMap<int, QPair<QString, QString>> m_speedTexts;
    QMap<int, QString> m_soundTexts;
    QLocale::MeasurementSystem m_unitSystem = QLocale::MetricSystem;

    QGroupBox* m_groupBoxTraining = nullptr;
    QLabel* m_labelSpeedUnits = nullptr;
    QComboBox* m_comboBoxSpeedUnits = nullptr;
    QLabel* m_labelTrainingSounds = nullptr;
    QComboBox* m_comboBoxTrainingSounds = nullptr;
    QLabel* m_labelPulseTap = nullptr;
    QComboBox* m_comboBoxPulseTap = nullptr;
    QCheckBox* m_checkBoxPaceLock = nullptr;
    QLabel* m_labelPlusMinus = nullptr;
    QDoubleSpinBox* m_doubleSpinBoxPaceLockLimits = nullptr;
    QLabel* m_labelPaceLockLimitsUnit = nullptr;
    QCheckBox* m_checkBoxAutoLap = nullptr;
    QDoubleSpinBox* m_doubleSpinBoxAutoLapDistance = nullptr;
    QLabel* m_labelAutoLapUnit = nullptr;
    QGroupBox* m_groupBoxReminder = nullptr;
    QRadioButton* m_radioButtonReminderOn = nullptr;
    QRadioButton* m_radioButtonReminderOff = nullptr;
    QLabel* m_labelReminderName = nullptr;
    QLineEdit* m_lineEditReminderName = nullptr;
    QLabel* m_labelReminderValue = nullptr;
    QStackedWidget* m_stackedWidgetReminder = nullptr;
    QDoubleSpinBox* m_doubleSpinBoxReminderConsumption = nullptr;
    QDoubleSpinBox* m_doubleSpinBoxReminderDistance = nullptr;
    TimeSpanEdit* m_timeEditReminderDuration = nullptr;
    QComboBox* m_comboBoxReminderUnits = nullptr;
};
