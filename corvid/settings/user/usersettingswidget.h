// The form of the user settings page. Shows only what the device keeps,
// with the device's bounds; weight and height in the unit system the data
// carries. In metric the weight entry may show fewer decimals than the
// value has: the hidden part is kept aside and added back to what is
// typed, so editing another field never changes the weight.
#pragma once

#include "corvid/settings/framework/view.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class UserSettingsData;

class UserSettingsWidget : public View {
    Q_OBJECT
public:
    explicit UserSettingsWidget(QWidget* parent = nullptr);
    ~UserSettingsWidget() override;

    // What was shown last (with the user's edits since); null before the
    // first data().
    const UserSettingsData* shown() const { return m_shown.get(); }
    double weightOffset() const { return m_weightOffset; }

public slots:
    void data(const Data* data) override;
    // One decimal in the weight entry when true, none when false.
    void doubleWeightSupported(bool supported);

private slots:
    void onViewUpdated();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateForm();
    // The weight entry's step at its present decimals: 1 or 0.1.
    double weightStep() const;

    std::unique_ptr<UserSettingsData> m_shown;
    double m_weightOffset = 0.0;
    // The weight entry's value as last shown.
    double m_weightEntry = 0.0;
    // The weight the entry was last given, in its unit.
    double m_weightHeld = 0.0;

    QGroupBox* m_group = nullptr;
    QLabel* m_pageName = nullptr;
    QLabel* m_lblName = nullptr;
    QLineEdit* m_txtName = nullptr;
    QLabel* m_lblIdentifier = nullptr;
    QLineEdit* m_txtIdentifier = nullptr;
    QLabel* m_lblWeight = nullptr;
    QDoubleSpinBox* m_spWeight = nullptr;
    QLabel* m_lblWeightUnit = nullptr;
    QLabel* m_lblHeight = nullptr;
    QSpinBox* m_spHeightLarge = nullptr;
    QLabel* m_lblHeightLargeUnit = nullptr;
    QSpinBox* m_spHeightSmall = nullptr;
    QLabel* m_lblHeightSmallUnit = nullptr;
    QLabel* m_lblGender = nullptr;
    QRadioButton* m_rbMale = nullptr;
    QRadioButton* m_rbFemale = nullptr;
    QLabel* m_lblDOB = nullptr;
    QDateEdit* m_dtDOB = nullptr;
    QLabel* m_lblVo2Max = nullptr;
    QSpinBox* m_spVo2Max = nullptr;
    QLabel* m_lblHrMax = nullptr;
    QSpinBox* m_spHrMax = nullptr;
    QLabel* m_lblHeartRateUnit = nullptr;
    QLabel* m_lblHrSit = nullptr;
    QSpinBox* m_spHrSit = nullptr;
    QLabel* m_lblHeartRateSitUnit = nullptr;
    QLabel* m_lblActivityLevel = nullptr;
    QComboBox* m_cbActivityLevel = nullptr;
};
