// Training computers for the bike display page tests: bikes whose views,
// limits and sensors a test sets, kept in memory, each read and write
// noted, mounted on the device-service simulator through the sync kit's
// service under a model name of the test's choice (the page treats the
// Finch's bikes apart).
#pragma once

// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/watchlogokit.h"

#include "liborvo/equipment/monitor.h"

#include <string>
#include <vector>

namespace DisplayKit {

namespace O = Orvo;
using WatchLogoKit::WriteLog;

// The monitor type under the sync kit's link type that builds a unit with
// the equipment below.
constexpr std::uint32_t kEquipmentUnit = 0x7B01;

// The sensor bits of a bike.
constexpr unsigned int kSpeed = 2;
constexpr unsigned int kCadence = 4;
constexpr unsigned int kPower = 8;

// One position: its type and the types allowed there.
struct KitElement {
    unsigned int type;
    std::vector<unsigned int> allowed;
};
using KitView = std::vector<KitElement>;

// A bike with the views given (each switchable on and off, shown), between
// `lower` and `upper` views, with a slot for each of speed, cadence and
// power, of which those in `taught` have a sensor paired.
O::Equipment::Profile kitBike(const std::vector<KitView>& views, unsigned int lower, unsigned int upper,
                              unsigned int taught);

// Types 0 to 30, every one allowed.
std::vector<unsigned int> everyType();

class EquipmentFeature : public O::Equipment::Monitor {
public:
    unsigned int capacity() override { return unsigned(bikes_.size()); }
    unsigned int limit() override { return unsigned(bikes_.size()); }
    unsigned int profiles() override { return unsigned(bikes_.size()); }
    void profile(unsigned int index, const O::Equipment::Profile& profile) override;
    const O::Equipment::Profile& profile(unsigned int index) override;
    bool selectable() override { return false; }
    unsigned int current() override { throw O::Exception::Unsupported<>(); }
    void current(unsigned int) override { throw O::Exception::Unsupported<>(); }
    const O::Optional<std::u16string>& equipment(const O::Exercise::Abstract&) override {
        throw O::Exception::Unsupported<>();
    }

    // Replaced whole by tests (the library's profiles take only values of
    // their own layout by assignment).
    std::vector<O::Equipment::Profile> bikes_;
    // "read N" and "write N" per profile access, in order.
    WriteLog equipmentLog;
};

// The type at view v, position e of bike i as the unit holds it.
unsigned int kitType(EquipmentFeature& unit, unsigned int bike, unsigned int view, unsigned int element);

// Mounts a unit named `model`; null after the service's deadline.
EquipmentFeature* mountUnit(SyncKit::Service& service, std::uint64_t session, const std::string& model);

} // namespace DisplayKit
