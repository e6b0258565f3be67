// Training computers for the general and training page tests: product
// settings, a power-save period and one reminder target kept in memory,
// each write noted in order, mounted on the device-service simulator
// through the sync kit's service (a model's Lock refuses an unmounted
// monitor). The unit's model name comes from its mount.
#pragma once

// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/watchlogokit.h"

#include "liborvo/powersave/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/reminder/monitor.h"

#include <string>

namespace DevicePageKit {

namespace O = Orvo;
using WatchLogoKit::replace;
using WatchLogoKit::WriteLog;

// The monitor types under the sync kit's link type: the three features
// below, or the product settings alone.
constexpr std::uint32_t kProductPowerReminderUnit = 0x7A01;
constexpr std::uint32_t kProductOnlyUnit = 0x7A02;

// Settings as a multisport unit keeps them, with a volume and an automatic
// lap besides: button sound on, manual key lock, metric units of metric
// and imperial, English of "de", "en", "fi" and "nl", volume 2 of 0 to 3,
// the automatic lap on at 1 km within 0.1 to 99.99 km.
O::Product::Settings kitProductSettings();

// The nine fields of product settings, to build settings that differ from
// given ones in a field or two.
struct ProductFields {
    explicit ProductFields(const O::Product::Settings& s)
        : state(s.state()), label(s.label()), units(s.units()), language(s.language()), volume(s.volume()),
          face(s.face()), keylock(s.keylock()), buttons(s.buttons()), autolap(s.autolap()) {}
    O::Product::Settings make() const {
        return O::Product::Settings(state, label, units, language, volume, face, keylock, buttons, autolap);
    }

    O::Timestamped<O::Enum<O::Product::Settings::State>> state;
    O::Timestamped<O::Limited<std::u16string>> label;
    O::Timestamped<O::Enum<O::Product::Settings::Units>> units;
    O::Timestamped<O::Enum<std::u16string>> language;
    O::Timestamped<O::Limited<unsigned int>> volume;
    O::Timestamped<O::Optional<O::Product::Face>> face;
    O::Timestamped<O::Optional<O::Product::Keylock>> keylock;
    O::Timestamped<O::Optional<O::Product::Buttons>> buttons;
    O::Timestamped<O::Optional<O::Product::Autolap>> autolap;
};

class ProductFeature : public O::Product::Monitor {
public:
    ProductFeature() : settings_(kitProductSettings()) {}
    void settings(const O::Product::Settings& settings) override;
    const O::Product::Settings& settings() override { return settings_; }
    const Sensors& sensors() override { return sensors_; }

    O::Product::Settings settings_;
    Sensors sensors_;
    WriteLog productLog;
};

class PowerSaveFeature : public O::PowerSave::Monitor {
public:
    void settings(const O::PowerSave::Settings& settings) override;
    const O::PowerSave::Settings& settings() override { return settings_; }

    // On from 22:30 to 06:15.
    O::PowerSave::Settings settings_{true, O::Time(22, 30, 0), O::Time(6, 15, 0)};
    WriteLog powerLog;
};

// A name of 1 to 10 characters of the letters, digits and space; a
// duration of 1 s to 24 h, a distance of 0.1 to 999.9 km and an energy of
// 10000 to 239000 calories. Set: 150 kcal, on, named "Drink".
O::Reminder::Target kitReminderTarget();

class ReminderFeature : public O::Reminder::Monitor {
public:
    ReminderFeature() : target_(kitReminderTarget()) {}
    const O::Reminder::Collection& results(const O::Exercise::Abstract&) override {
        throw O::Exception::Unsupported<>();
    }
    unsigned int reminders() override { return 1; }
    void reminder(unsigned int index, const O::Reminder::Target& target) override;
    O::Reminder::Target reminder(unsigned int index) override;

    O::Reminder::Target target_;
    WriteLog reminderLog;
};

struct Unit {
    O::Monitor::Abstract* monitor = nullptr;
    ProductFeature* product = nullptr;
    PowerSaveFeature* powerSave = nullptr;
    ReminderFeature* reminder = nullptr;
};

// Mounts a unit of `type` (or the sync kit's bare unit) named `model`; an
// empty Unit after the service's deadline.
Unit mountUnit(SyncKit::Service& service, std::uint64_t session, std::uint32_t type,
               const std::string& model = "Kit");

} // namespace DevicePageKit
