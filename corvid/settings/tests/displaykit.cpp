// The bike display page's mounted units and their creator.
#include "corvid/settings/tests/displaykit.h"

#include "corvid/presence/hrmlocal.h"
#include "liborvo/gannet/factory.h"

#include <set>

namespace DisplayKit {

namespace {

// Builds bikes in memory from plain type lists and mounts units that serve them. This static
// object registers the creator under the kit's link type and kEquipmentUnit before any test runs,
// and mountUnit asks for the same pair. A test then fills bikes_ with kitBike results, and the
// page's reads and writes arrive through the two profile methods, which log them.
const O::Gannet::Factory::Registration displayKitRegistration(
    {SyncKit::KitLinkType, kEquipmentUnit}, &SyncKit::mountKitUnit<SyncKit::KitUnit<EquipmentFeature>>);

// Positions are stacked in one column: three elements sit at (0, 0), (0, 1) and (0, 2), each one
// by one. The set drops duplicates among the allowed types.
O::Display::View displayKitView(const KitView& elements) {
    std::vector<O::Display::Element> made;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        std::set<O::Display::Element::Type> allowed;
        for (unsigned int t : elements[e].allowed)
            allowed.insert(static_cast<O::Display::Element::Type>(t));
        made.emplace_back(O::Point2D<unsigned int>(0, unsigned(e)), O::Size2D<unsigned int>(1, 1),
                          O::Enum<O::Display::Element::Type>(
                              static_cast<O::Display::Element::Type>(elements[e].type), allowed));
    }
    return O::Display::View(O::Enum<bool>(true, {false, true}), made);
}

} // namespace

std::vector<unsigned int> everyType() {
    std::vector<unsigned int> all;
    // The bound is inclusive, which gives 31 types.
    for (unsigned int t = 0; t <= 30; ++t)
        all.push_back(t);
    return all;
}

O::Equipment::Profile kitBike(const std::vector<KitView>& views, unsigned int lower, unsigned int upper,
                              unsigned int taught) {
    using O::Equipment::Sensor;
    O::Equipment::Profile::Sensors sensors;
    for (unsigned int kind : {kSpeed, kCadence, kPower}) {
        // Every slot is created whatever the mask, so a test can tell an empty slot from a paired
        // one. With `taught` 10 (speed and power), cadence gives 10 & 4 = 0 and stays Untaught.
        const Sensor::State state = (taught & kind) ? Sensor::Enabled : Sensor::Untaught;
        sensors.emplace(static_cast<Sensor::Type>(kind),
                        Sensor(O::Limited<Sensor::Address>(),
                               O::Enum<Sensor::State>(state, {Sensor::Untaught, Sensor::Disabled, Sensor::Enabled}),
                               O::Optional<O::DateTime>()));
    }
    // The first view doubles as the pattern; a bike without views takes a default one.
    const O::Display::View pattern = views.empty() ? O::Display::View() : displayKitView(views.front());
    O::Display::Settings display(O::Size2D<unsigned int>(2, 3), O::Limit<unsigned int>(lower, upper), pattern);
    // The count is set before the views are filled in by index.
    display.views(unsigned(views.size()));
    for (std::size_t v = 0; v < views.size(); ++v)
        display.view(unsigned(v), displayKitView(views[v]));
    return O::Equipment::Profile(O::Optional<O::DateTime>(), u"Bike", O::Limited<std::u16string>(),
                                 O::Enum<bool>(false, {false, true}), sensors, display, O::Equipment::Bike());
}

void EquipmentFeature::profile(unsigned int index, const O::Equipment::Profile& profile) {
    // Noting comes before anything else, so an access with a bad index is logged too, and a write
    // the log is set to refuse leaves the stored bike unchanged.
    equipmentLog.note("write " + std::to_string(index));
    if (index >= bikes_.size())
        throw O::Exception::Unsupported<>();
    bikes_[index] = profile;
}

const O::Equipment::Profile& EquipmentFeature::profile(unsigned int index) {
    equipmentLog.note("read " + std::to_string(index));
    if (index >= bikes_.size())
        throw O::Exception::Unsupported<>();
    // The reference points into bikes_ and ends when a test replaces that vector.
    return bikes_[index];
}

unsigned int kitType(EquipmentFeature& unit, unsigned int bike, unsigned int view, unsigned int element) {
    // Looks at bikes_ directly, so checking a result adds no entry to the log a test compares.
    return unit.bikes_.at(bike).display().view(view).element(element).type().value();
}

EquipmentFeature* mountUnit(SyncKit::Service& service, std::uint64_t session, const std::string& model) {
    // The session is cut to one byte in two places, so 257 would give the same byte as 1.
    orvodsim::Mount mount = SyncKit::kitMount(session, static_cast<std::uint8_t>(session),
                                              static_cast<SyncKit::KitMonitorType>(kEquipmentUnit), model,
                                              {0x0b, static_cast<std::uint8_t>(session)});
    HRMLocal* handle = service.mount(mount);
    if (!handle)
        return nullptr;
    // The cast also gives null when the mounted monitor is not the kit's unit. The caller does not
    // own the result.
    return dynamic_cast<EquipmentFeature*>(handle->monitor());
}

} // namespace DisplayKit
