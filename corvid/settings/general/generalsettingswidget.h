// GeneralSettingsWidget: the general page's form: the button sound, the key
// lock, the unit system and the device language, and the power-save period
// with a dial that shades it. The recording-rate row exists but stays
// hidden: no device value stands behind it.
#pragma once

#include "corvid/settings/framework/view.h"
#include "corvid/settings/general/generalsettingsdata.h"

class AnalogWatchWidget;
class DateTimeEdit;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QLabel;

class GeneralSettingsWidget : public View {
    Q_OBJECT
public:
    explicit GeneralSettingsWidget(QWidget* parent = nullptr);

    const QString& modelName() const { return m_modelName; }
    // What the form shows, with the user's edits since.
    const GeneralSettingsData& shown() const { return m_data; }

public slots:
    void data(const Data* data) override;
    // The training computer's model name, put into the power-save label.
    void modelName(QString modelName);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onViewUpdated();

private:
    void setupUi();
    void retranslateUi();

    GeneralSettingsData m_data;
    QString m_modelName;

    QLabel* m_labelSounds = nullptr;
    QComboBox* m_comboBoxSounds = nullptr;
    QLabel* m_labelKeylock = nullptr;
    QComboBox* m_comboBoxKeylock = nullptr;
    QLabel* m_labelMeasurementUnits = nullptr;
    QComboBox* m_comboBoxMeasurementUnits = nullptr;
    QLabel* m_labelRecordingRate = nullptr;
    QComboBox* m_comboBoxRecordingRate = nullptr;
    QLabel* m_labelLanguage = nullptr;
    QComboBox* m_comboBoxLanguage = nullptr;
    QLabel* m_powerSaveLabel = nullptr;
    QCheckBox* m_powerSaveCheckBox = nullptr;
    QFrame* m_line = nullptr;
    QLabel* m_labelSleepFrom = nullptr;
    DateTimeEdit* m_fromTimeEdit = nullptr;
    QLabel* m_labelSleepTo = nullptr;
    DateTimeEdit* m_toTimeEdit = nullptr;
    AnalogWatchWidget* m_analogWatch = nullptr;
};
