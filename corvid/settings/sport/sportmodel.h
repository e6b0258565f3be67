// SportModel: one sport profile as the sport edit and add pages change it.
// Its save reads the unit's profile at the sport's position, changes it
// with the per-setting conversions (in SportListModel's order, so a
// "parameter index" names the same setting in both) and writes it back. A
// setting the unit refuses is logged and the others are still written, but
// the save then fails and keeps the edit, so the page shows the failure.
// Reading profiles is SportListModel's: this model's load has nothing to do.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/sport/sportdata.h"

#include "liborvo/consumption/consumption.h"
#include "liborvo/display/settings.h"
#include "liborvo/distance/distance.h"
#include "liborvo/product/autolap.h"
#include "liborvo/reminder/target.h"
#include "liborvo/sport/icon.h"
#include "liborvo/sport/profile.h"
#include "liborvo/system/duration.h"

#include <QMap>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SportModel : public Model {
    Q_OBJECT
public:
    explicit SportModel(QObject* parent = nullptr);
    ~SportModel() override;

    // Hands over the profile to edit or add: both copies become it.
    void setSport(const SportData& sport);

    int load() override;
    int save() override;
    int revert() override;
    void setData(const Data* data) override;
    const Data* data() const override { return m_working.get(); }
    void reset() override;

private:
    using Conversion = std::function<void(SportData& w, Orvo::Sport::Profile& p)>;

    void writeIcon(const SportData& w, Orvo::Sport::Profile& p);
    void writeReminder(SportData& w, Orvo::Sport::Profile& p);
    void writeViews(const SportData& w, Orvo::Sport::Profile& p);

    std::vector<Conversion> m_conversions;
    std::unique_ptr<SportData> m_working;
    std::unique_ptr<SportData> m_device;
    // Row i of the sport icon table: sensor type to the mark's place.
    QList<QMap<int, QPoint>> m_iconMarks;

    // What a save hands the library. Its refusals refer to the values
    // given, so they live here until the next save.
    std::optional<Orvo::Sport::Profile> m_profile;
    std::u16string m_name;
    Orvo::Sport::Type m_type = Orvo::Sport::Running;
    Orvo::Sport::Sensor::State m_gps = Orvo::Sport::Sensor::Other;
    Orvo::Sport::Sensor::State m_hr = Orvo::Sport::Sensor::Other;
    Orvo::Sport::Sensor::State m_stride = Orvo::Sport::Sensor::Other;
    float m_calibration = 0.0f;
    std::optional<Orvo::Product::Autolap> m_autolap;
    Orvo::Distance::Sample m_autolapDistance;
    Orvo::Product::Autolap::State m_autolapState = Orvo::Product::Autolap::Off;
    Orvo::Sport::PulseTap m_pulseTap{};
    Orvo::Sport::Show m_show = Orvo::Sport::Shown;
    Orvo::Sport::Equipment m_equipment = Orvo::Sport::NoEquipment;
    std::optional<Orvo::Sport::Icon> m_icon;
    std::optional<Orvo::Reminder::Target> m_target;
    std::u16string m_reminderName;
    Orvo::Duration m_duration;
    Orvo::Consumption::Sample m_consumption;
    Orvo::Distance::Sample m_distance;
    Orvo::Sport::Speed::Unit m_speedUnit = Orvo::Sport::Speed::AsSpeed;
    unsigned int m_volume = 0;
    std::optional<Orvo::Display::Settings> m_display;
    std::optional<Orvo::Display::View> m_view;
    bool m_viewEnabled = false;
    std::optional<Orvo::Display::Element> m_element;
    Orvo::Display::Element::Type m_elementType{};
};
