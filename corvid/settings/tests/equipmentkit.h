// Training computers for the equipment page tests: bike profiles that a
// test builds with the limits and sensor slots it wants, kept in memory,
// each call noted in order and any of them made to fail, with or without
// a bike in use, mounted on the device-service simulator through the sync
// kit's service (a model's Lock refuses an unmounted monitor).
#pragma once

// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"

#include "liborvo/equipment/monitor.h"

#include <functional>
#include <string>
#include <vector>

namespace EquipmentKit {

namespace O = Orvo;

// The monitor type under the sync kit's link type that builds a unit with
// the bikes below.
constexpr std::uint32_t kBikeUnit = 0x7C91;

// The sensor slots of a bike.
constexpr unsigned int kSpeedSlot = 2;
constexpr unsigned int kCadenceSlot = 4;
constexpr unsigned int kPowerSlot = 8;

// Sensor states as the library holds them.
constexpr std::uint32_t kUntaught = 0xFFFFFFFF;

// How a bike profile is built. By default: the name "Road" of 1 to 15
// letters (upper bound excluded) over "BRadeo", auto start on and
// offered, all three slots taught and on, a wheel of 210 cm within
// 100 to 400 cm, a chain of 0.3 kg (0.2 to 0.4 kg), 12 cm long (10 to
// 20 cm) with a span of 4 cm (3 to 6 cm).
struct BikeSpec {
    std::u16string name = u"Road";
    unsigned int nameLower = 1;
    unsigned int nameUpper = 15;
    std::u16string characters = u"eBdRao";
    bool autostartOffered = true;
    bool autostart = true;
    // The slots the profile has, by bit, and their states.
    unsigned int sensorSlots = kSpeedSlot | kCadenceSlot | kPowerSlot;
    std::uint32_t speedState = 1;
    std::uint32_t cadenceState = 1;
    std::uint32_t powerState = 1;
    bool hasBike = true;
    double wheel = 210.0, wheelLower = 100.0, wheelUpper = 400.0;
    double weight = 0.3, weightLower = 0.2, weightUpper = 0.4;
    double length = 12.0, lengthLower = 10.0, lengthUpper = 20.0;
    double span = 4.0, spanLower = 3.0, spanUpper = 6.0;

    O::Equipment::Profile build() const;
};

class BikeUnitFeature : public O::Equipment::Monitor {
public:
    unsigned int capacity() override { return 4; }
    unsigned int limit() override { return 4; }
    unsigned int profiles() override;
    void profile(unsigned int index, const O::Equipment::Profile& profile) override;
    const O::Equipment::Profile& profile(unsigned int index) override;
    bool selectable() override;
    unsigned int current() override;
    void current(unsigned int index) override;
    const O::Optional<std::u16string>& equipment(const O::Exercise::Abstract&) override {
        throw O::Exception::Unsupported<>();
    }

    // The bikes are replaced by these; the calls forgotten.
    void hold(const std::vector<BikeSpec>& specs);

    // Replaced whole (the library's profiles take only values of their own
    // layout by assignment).
    std::vector<O::Equipment::Profile> bikes;
    bool selectable_ = false;
    unsigned int current_ = 0;
    // "profiles", "read 1", "write 1", "selectable", "current",
    // "current 2", in order.
    std::vector<std::string> calls;
    // Runs with the call's name before the call acts; may throw.
    std::function<void(const std::string&)> fault;

private:
    void note(const std::string& call);
};

// Mounts a unit with the bikes, or a bare one without any capability
// interface; null (or, bare, false) after the service's deadline.
BikeUnitFeature* mountBikes(SyncKit::Service& service, std::uint64_t session);
O::Monitor::Abstract* mountBare(SyncKit::Service& service, std::uint64_t session);

} // namespace EquipmentKit
