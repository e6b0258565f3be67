// Training computers for the sport settings tests: a sport list, general
// settings with the paired sensors and bikes, each kept in memory, every
// sport call noted in order and any of them made to fail, mounted on the
// device-service simulator through the sync kit's service (a model's Lock
// refuses an unmounted monitor). The model name is the mount's.
#pragma once

// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"

#include "liborvo/equipment/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/sport/trainer.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QList>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace SportKit {

namespace O = Orvo;

// The monitor type under the sync kit's link type that builds a unit with
// the three features below.
constexpr std::uint32_t kSportUnit = 0x5A89;

// The arguments of a sport profile, set as a two-view unit with four rows
// a view offers them: a running sport that is no preset, every sensor in
// state 2 of 0 to 2, one energy reminder, autolap 1 km of 0.1 to 99.91 km,
// volume 2 of 0 to 4 (upper bound excluded), calibration 1.0 of 0.5 to
// 1.5001, rows showing 0 of 0 to 30.
struct ProfileSpec {
    ProfileSpec();
    O::Sport::Profile build() const;

    bool preset = false;
    O::Limited<std::u16string> name;
    O::Enum<O::Sport::Type> type;
    O::Enum<O::Sport::Speed::Unit> speedUnit;
    O::Sport::Icon icon;
    O::Sport::Profile::Reminders reminders;
    O::Enum<O::Sport::Equipment> equipment;
    O::Enum<O::Sport::Show> show;
    O::Enum<O::Sport::Sensor::State> gps;
    O::Enum<O::Sport::Sensor::State> hr;
    O::Enum<O::Sport::Sensor::State> stride;
    O::Enum<O::Sport::PulseTap> pulsetap;
    O::Product::Autolap autolap;
    O::Limited<unsigned int> volume;
    O::Limited<float> calibration;
    O::Display::Settings display;
};

// A reminder with the unit's limits: names of 0 to 10 letters, 1 s to
// 99 d 23:59:59, 0.1 to 999.91 km, 1 to 1000 kcal; of the given type (none
// for NoTarget) with the name and switch given.
O::Reminder::Target reminder(O::Reminder::Target::Type type, const std::u16string& name, bool active);

class TrainerFeature : public O::Sport::Trainer {
public:
    unsigned int capacity() override;
    unsigned int profiles() override;
    unsigned int presets() override;
    void profile(unsigned int index, const O::Sport::Profile& profile) override;
    const O::Sport::Profile& profile(unsigned int index) override;
    void erase(unsigned int index) override;
    void clear() override;
    const O::Sport::Icon& icon(unsigned int index) override;

    // The held profiles are replaced by these, the calls forgotten.
    void hold(const std::vector<O::Sport::Profile>& profiles, unsigned int presets, unsigned int capacity);

    // Each call as "capacity", "profiles", "presets", "read 3", "write 3",
    // "erase 3", "clear", "icon 3".
    std::vector<std::string> calls;
    // Runs with the call's name before the call acts; may throw.
    std::function<void(const std::string&)> fault;
    std::vector<std::unique_ptr<O::Sport::Profile>> held;
    unsigned int presets_ = 0;
    unsigned int capacity_ = 8;

private:
    void note(const std::string& call);
    O::Sport::Profile& at(unsigned int index);
    O::Sport::Icon icon_;
};

class ProductFeature : public O::Product::Monitor {
public:
    ProductFeature();
    void settings(const O::Product::Settings& settings) override { settings_ = settings; }
    const O::Product::Settings& settings() override { return settings_; }
    const Sensors& sensors() override { return sensors_; }

    // No units setting until a test gives one.
    void units(const O::Enum<O::Product::Settings::Units>& units);
    // A paired sensor of the type in the given state.
    void pair(unsigned int type, O::Equipment::Sensor::State state);

    O::Product::Settings settings_;
    Sensors sensors_;
};

class BikeFeature : public O::Equipment::Monitor {
public:
    unsigned int capacity() override { return 3; }
    unsigned int limit() override { return 3; }
    unsigned int profiles() override { return static_cast<unsigned int>(bikes.size()); }
    void profile(unsigned int index, const O::Equipment::Profile& profile) override;
    const O::Equipment::Profile& profile(unsigned int index) override;
    bool selectable() override { return false; }
    unsigned int current() override { throw O::Exception::Unsupported<>(); }
    void current(unsigned int) override { throw O::Exception::Unsupported<>(); }
    const O::Optional<std::u16string>& equipment(const O::Exercise::Abstract&) override { return none_; }

    // A bike whose speed (2) and cadence (4) slots are there when asked for,
    // each taught (state 1) or not.
    void addBike(bool speedSlot, bool speedTaught, bool cadenceSlot, bool cadenceTaught);

    std::vector<std::unique_ptr<O::Equipment::Profile>> bikes;
    // Runs before a bike is read; may throw.
    std::function<void()> fault;

private:
    O::Optional<std::u16string> none_;
};

struct Unit {
    O::Monitor::Abstract* monitor = nullptr;
    TrainerFeature* trainer = nullptr;
    ProductFeature* product = nullptr;
    BikeFeature* bikes = nullptr;
};

// Mounts a unit of the model with the three features on the service; an
// empty Unit after the service's deadline.
Unit mountUnit(SyncKit::Service& service, std::uint64_t session, const std::string& model);

// A test over a unit of the model "Kit" (session 1), mounted on a service
// of the test's own. A derived SetUp calls this one first and stops on its
// fatal failure; the service and the unit outlive the derived members.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override;

    SyncKit::Service service;
    Unit unit;
};

// The letters a made-up sport's name may hold: A to Z, a to z, 0 to 9 and
// the space.
QList<QChar> nameLetters();

// Puts another value with other choices or limits in place: the library's
// holders check an assignment against their own choices.
template <typename T>
void replace(T& slot, const T& value) {
    T copy(value);
    slot.~T();
    new (&slot) T(copy);
}

} // namespace SportKit
