// DeviceTrainingSettingsModel: reads the training page's values from a
// training computer's product settings (the volume and the automatic lap,
// Orvo::Product::Monitor) and its first reminder target
// (Orvo::Reminder::Monitor), and writes them back.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/training/devicetrainingsettingsdata.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/product/settings.h"
#include "liborvo/reminder/target.h"
#include "liborvo/system/duration.h"

#include <optional>
#include <string>

class DeviceTrainingSettingsModel : public PageModel<DeviceTrainingSettingsData> {
    Q_OBJECT
public:
    explicit DeviceTrainingSettingsModel(QObject* parent = nullptr);

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, DeviceTrainingSettingsData& data) override;
    void writeDevice(Orvo::Monitor::Abstract& monitor, const DeviceTrainingSettingsData& working,
                     const DeviceTrainingSettingsData& device) override;

private:
    // What a write hands the library: its refusals refer to the values
    // given, so they live here until the next save.
    std::optional<Orvo::Product::Settings> m_settings;
    std::optional<Orvo::Product::Autolap> m_autolap;
    Orvo::Distance::Sample m_autolapDistance;
    Orvo::Product::Autolap::State m_autolapState = Orvo::Product::Autolap::Off;
    unsigned int m_volume = 0;
    std::optional<Orvo::Reminder::Target> m_target;
    std::u16string m_name;
    Orvo::Duration m_duration;
    Orvo::Consumption::Sample m_consumption;
    Orvo::Distance::Sample m_distance;
};
