// SportEditWidget: the edit sub-page of the sports page, three tabs showing
// one sport profile (general, training settings, training views). It holds
// no profile: its controller fills it through the quiet slots below, and
// every user edit leaves it as a signal.
#pragma once

#include "corvid/settings/framework/tools.h"
#include "corvid/settings/sport/sportvalues.h"
#include "corvid/settings/sport/trainingview.h"

#include <QList>
#include <QLocale>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickableLabel;
class DisplaySettingsWidget;
class DoubleLineEdit;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TrainingSettingsWidget;
class Validator;

// QWidget has to stay the first base: moc requires the QObject-derived class at the head of the
// list, and the two Tools interfaces follow it.
class SportEditWidget : public QWidget, public Tools::View, public Tools::Translated {
    Q_OBJECT
public:
    explicit SportEditWidget(QWidget* parent = nullptr);

    QString sportNameText() const;
    double strideCalibrationValue() const;
    TrainingSettingsWidget* trainingSettingsWidget() const { return m_trainingSettings; }
    DisplaySettingsWidget* displaySettingsWidget() const { return m_displaySettings; }
    QTabWidget* tabWidget() const { return m_tabs; }
    // Reads metric until unitSystem() stores something else, because the member starts at the
    // enum's zero value.
    QLocale::MeasurementSystem currentUnitSystem() const { return m_unitSystem; }
    void showFirstTab();
    // Inserts the Display tab at position 2, or takes it out.
    void setDisplayTabVisible(bool visible);

signals:
    void backToSportListClicked();
    void buttonSportIconClicked();
    void buttonDisplaySettingsClicked();
    void sportNameChanged(QString name);
    void sportTypeChanged(int type);
    void sportBikeChanged(int bike);
    void sportBikeNameChanged(QString name);
    // Heart rate, GPS and stride travel as a SensorState, while speed, power and cadence below are
    // plain bools; the slots that fill them make the same split.
    void sensorHeartRateChanged(SensorState state);
    void sensorGPSChanged(SensorState state);
    void sensorStrideChanged(SensorState state);
    void sensorStrideCalibrationChanged(double value);
    void sensorSpeedChanged(bool on);
    void wheelSizeChanged(double value);
    void autoStartTrainingChanged(bool on);
    void sensorPowerChanged(bool on);
    void sensorCadenceChanged(bool on);
    void hideSportSelectionChanged(bool hide);
    void trainingViewDataChanged(int id, DisplaySettings ds);
    void trainingViewShowNumbersChanged(bool show);

public slots:
    // Name and limit come in one call because QLineEdit cuts text that exceeds its maximum length,
    // so a limit left from another profile could shorten this name.
    void sportName(QString value, int maxLength);
    void sportType(int type);
    void sportTypeItems(QList<SportType> types);
    void sportBike(int bike);
    // Two parallel lists: names[i] belongs to ids[i], so the caller must keep both in the same
    // order and of the same length.
    void sportBikeItems(QList<EquipmentType> ids, QList<QString> names);
    void sensorHeartRate(SensorState state);
    void sensorGPS(SensorState state);
    void sensorStride(SensorState state);
    // The value comes first here and in bikeName(), but last in wheelSize(). All three are
    // doubles, so a mixed-up order still compiles: a call with (100, 50, 150) means value 100
    // between 50 and 150 here, but would mean minimum 100, maximum 50 and value 150 there.
    void sensorStrideCalibration(double value, double min, double max);
    void sensorsSupported(bool hr, bool gps, bool stride, bool strideCalibration);
    void sensorsPaired(bool hr, bool gps, bool stride, bool strideCalibration);
    // The order is power, cadence, speed, here and in bikeSensorsPaired(), unlike the check box
    // members, which run power, speed, cadence. Swapped bools compile without a warning.
    void bikeSensorsSupported(bool power, bool cadence, bool speed);
    void bikeSensorsPaired(bool power, bool cadence, bool speed);
    void sensorSpeed(bool on);
    void sensorPower(bool on);
    void sensorCadence(bool on);
    void wheelSize(double min, double max, double value);
    void autoStartTraining(bool on);
    void bikeName(QString value, int min, int max);
    void sportPixmap(QPixmap pixmap);
    void hideSportSelection(bool hide);
    void hideSportSelectionEnabled(bool enabled);
    void sportNameEnabled(bool enabled);
    void sportTypeEnabled(bool enabled);
    void sportIconEnabled(bool enabled);
    void sportEquipmentEnabled(bool enabled);
    void sportEquipmentSupported(bool supported);
    void unitSystem(QLocale::MeasurementSystem system);
    void displaySettings(DisplaySettingsData data);
    void retranslate() override;

private slots:
    // clicked, activated and textEdited are emitted for user actions only, not when code calls
    // setChecked, setCurrentIndex or setText, so filling the form does not run these handlers.
    // Their names follow the pattern that QMetaObject::connectSlotsByName matches against object
    // names; where that makes the connection, a rename breaks it at run time, not at compile time.
    void on_checkBoxSensorHeartRate_clicked(bool checked);
    void on_checkBoxSensorGPS_clicked(bool checked);
    void on_checkBoxSensorStride_clicked(bool checked);
    void on_checkBoxSensorSpeed_clicked(bool checked);
    void on_comboBoxSportType_activated(int index);
    void on_comboBoxSportBike_activated(int index);
    void on_lineEditBikeName_textEdited(QString text);

protected:
    void changeEvent(QEvent* event) override;
    void onBeginUpdate() override;
    void onEndUpdate() override;

private:
    void buildForm();
    void retranslateUi();
    // Returns the row and hands its three labels back through the double pointers, so that a call
    // can write straight into one element of each label array, such as &m_listLabels[0].
    QWidget* titleRow(QWidget* page, const QString& listName, const QString& sportName,
                      ClickableLabel** list, QLabel** separator, QLabel** sport);
    void enableSpeedDependents(bool enabled);
    void updateCalibrationEnabled();
    QList<QObject*> quietInputs() const;

    // QMap iterates by ascending key, so a walk over it follows the type numbers and not the order
    // of insertion.
    QMap<int, QString> m_typeNames;
    Validator* m_bikeNameValidator;
    QLocale::MeasurementSystem m_unitSystem = QLocale::MeasurementSystem(0);
    // The flags carry no object with them, so an entry can be matched to its object only by
    // position.
    QList<bool> m_blockedBefore;

    // None of the pointers from here on has an initializer, so each must be assigned before
    // anything reads it; the inline accessors return theirs unchecked.
    QTabWidget* m_tabs;
    QWidget* m_pageGeneral;
    QWidget* m_pageTraining;
    // Kept apart from the tab widget because QTabWidget::removeTab does not delete the page: while
    // the tab is out, this pointer is the way to put the same page back.
    QWidget* m_pageDisplay;
    ClickableLabel* m_listLabels[3];
    QLabel* m_separators[3];
    QLabel* m_sportNameLabels[3];
    QLabel* m_labelSportName;
    QLineEdit* m_lineEditSportName;
    QLabel* m_labelSportType;
    QComboBox* m_comboBoxSportType;
    QLabel* m_labelHideSport;
    QCheckBox* m_checkBoxHideSportSelection;
    QPushButton* m_buttonSportIcon;
    QGroupBox* m_groupBoxSensors;
    QCheckBox* m_checkBoxSensorHeartRate;
    QCheckBox* m_checkBoxSensorGPS;
    QCheckBox* m_checkBoxSensorStride;
    QLabel* m_labelSensorStrideCalibration;
    DoubleLineEdit* m_lineEditSensorStrideCalibration;
    QGroupBox* m_groupBoxEquipmentSensors;
    QLabel* m_labelSportBike;
    QComboBox* m_comboBoxSportBike;
    QLabel* m_labelBikeName;
    QLineEdit* m_lineEditBikeName;
    QCheckBox* m_checkBoxSensorPower;
    QCheckBox* m_checkBoxSensorSpeed;
    QCheckBox* m_checkBoxSensorCadence;
    QLabel* m_wheelSizeLabel;
    QDoubleSpinBox* m_wheelSizeSpinBox;
    QLabel* m_labelAutoStart;
    QCheckBox* m_autoStartTrainingCheckBox;
    TrainingSettingsWidget* m_trainingSettings;
    DisplaySettingsWidget* m_displaySettings;
};
