// The model of the user settings page: reads the user's physical data and
// the device's unit setting from the training computer, and writes back
// only the fields the device keeps, each inside the device's bounds.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/user/usersettingsdata.h"

#include <QLocale>

class UserSettingsModel : public PageModel<UserSettingsData> {
    Q_OBJECT
public:
    explicit UserSettingsModel(QObject* parent = nullptr);

public slots:
    // Fills the display texts of both choices of `data` in the current
    // language.
    virtual void retranslate(UserSettingsData* data);
    // Refreshes both copies' texts and announces the working copy.
    virtual void retranslate();
    // The general page's unit system, taken by both copies at once.
    void measurementSystem(QLocale::MeasurementSystem system);

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, UserSettingsData& data) override;
    void writeDevice(Orvo::Monitor::Abstract& monitor, const UserSettingsData& working,
                     const UserSettingsData& device) override;
    void fillTexts(UserSettingsData& data) override { retranslate(&data); }
};
