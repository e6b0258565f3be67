// The equipment page tests' mounted units and their creator.
#include "corvid/settings/tests/equipmentkit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/tests/displaykit.h"
#include "liborvo/gannet/factory.h"

namespace EquipmentKit {

namespace {

// The object is never read. Its constructor, run at static initialization, ties the pair of link
// type and kBikeUnit to the function that builds a unit with BikeUnitFeature. mountBikes has to
// mount with the same number to reach it.
const O::Gannet::Factory::Registration equipmentKitRegistration(
    {SyncKit::KitLinkType, kBikeUnit}, &SyncKit::mountKitUnit<SyncKit::KitUnit<BikeUnitFeature>>);

// The address and the date stay empty, so only the state tells sensors apart. The number is cast
// straight to the library's enum: 1 is switched on, 0 is taught but switched off, kUntaught is a
// slot with no sensor.
O::Equipment::Sensor equipmentKitSensor(std::uint32_t state) {
    using O::Equipment::Sensor;
    return Sensor(O::Limited<Sensor::Address>(),
                  O::Enum<Sensor::State>(static_cast<Sensor::State>(state),
                                         {Sensor::Untaught, Sensor::Disabled, Sensor::Enabled}),
                  O::Optional<O::DateTime>());
}

// Values are in centimetres. Call it only with lower < upper; build() takes another constructor
// for limits that accept nothing.
O::Limited<O::Length::Sample> equipmentKitLength(double value, double lower, double upper) {
    return O::Limited<O::Length::Sample>(
        O::Length::Sample(value), O::Limit<O::Length::Sample>(O::Length::Sample(lower), O::Length::Sample(upper)));
}

O::Weight::Sample equipmentKitKilograms(double kilograms) {
    O::Weight::Sample sample;
    sample.kilograms(kilograms);
    return sample;
}

// Two views of two positions, between one and four views.
O::Display::Settings equipmentKitViews() {
    // kitBike makes a whole profile, from which only the display settings are taken.
    const DisplayKit::KitView view{{1, DisplayKit::everyType()}, {6, DisplayKit::everyType()}};
    return DisplayKit::kitBike({view, view}, 1, 4, 0).display();
}

} // namespace

// Turns the plain numbers into the library's limited values. Limits that accept nothing are built
// without a value, so a spec can describe an unusable field without the build failing.
O::Equipment::Profile BikeSpec::build() const {
    O::Equipment::Profile::Sensors sensors;
    const std::pair<unsigned int, std::uint32_t> states[] = {
        {kSpeedSlot, speedState}, {kCadenceSlot, cadenceState}, {kPowerSlot, powerState}};
    for (const auto& slot : states) {
        // The slot's bit doubles as the library's sensor type, hence the cast. A clear bit leaves
        // the slot out of the map altogether: with slots 2 | 8 = 10, cadence gives 10 & 4 = 0 and
        // has no entry, which differs from an untaught one.
        if (sensorSlots & slot.first)
            sensors.emplace(static_cast<O::Equipment::Sensor::Type>(slot.first), equipmentKitSensor(slot.second));
    }
    // The limits come first and the name is set only if they accept some length. With (1, 15)
    // "Road" fits; with (1, 1) the name stays empty.
    O::Limited<std::u16string> limitedName(
        O::Limited<std::u16string>::Length(nameLower, nameUpper), characters);
    if (limitedName.usable())
        limitedName.value(name);
    // An enum without permitted values stands for a unit that offers no auto start; the spec's
    // autostart is then ignored.
    const O::Enum<bool> start = autostartOffered ? O::Enum<bool>(autostart, {false, true}) : O::Enum<bool>();
    // An unusable limit holds no value.
    auto lengthOf = [](double value, double lower, double upper) {
        return lower < upper ? equipmentKitLength(value, lower, upper)
                             : O::Limited<O::Length::Sample>(O::Limit<O::Length::Sample>(
                                   O::Length::Sample(lower), O::Length::Sample(upper)));
    };
    const O::Limit<O::Weight::Sample> weightLimit(equipmentKitKilograms(weightLower),
                                                  equipmentKitKilograms(weightUpper));
    const O::Limited<O::Weight::Sample> limitedWeight =
        weightLower < weightUpper ? O::Limited<O::Weight::Sample>(equipmentKitKilograms(weight), weightLimit)
                                  : O::Limited<O::Weight::Sample>(weightLimit);
    // The order is span, length, weight, the reverse of the fields in BikeSpec. Span and length
    // share a type, so swapping them would still compile.
    O::Equipment::Chain chain(lengthOf(span, spanLower, spanUpper), lengthOf(length, lengthLower, lengthUpper),
                              limitedWeight);
    // Without a bike the wheel and chain values of the spec go unused.
    if (!hasBike)
        return O::Equipment::Profile(O::Optional<O::DateTime>(), u"Shoes", limitedName, start, sensors,
                                     equipmentKitViews(), O::Equipment::Shoes());
    return O::Equipment::Profile(O::Optional<O::DateTime>(), u"Bike", limitedName, start, sensors,
                                 equipmentKitViews(),
                                 O::Equipment::Bike(chain, O::Equipment::Wheel(lengthOf(wheel, wheelLower, wheelUpper))));
}

// The call is recorded before the fault runs, so a call that is made to fail still appears in the
// list.
void BikeUnitFeature::note(const std::string& call) {
    calls.push_back(call);
    if (fault)
        fault(call);
}

unsigned int BikeUnitFeature::profiles() {
    note("profiles");
    return static_cast<unsigned int>(bikes.size());
}

void BikeUnitFeature::profile(unsigned int index, const O::Equipment::Profile& profile) {
    note("write " + std::to_string(index));
    // The upper bound is excluded: two bikes accept index 0 and 1.
    if (index >= bikes.size())
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, unsigned(bikes.size())));
    bikes[index] = profile;
}

// The reference points into bikes, so it is valid only until hold() replaces them.
const O::Equipment::Profile& BikeUnitFeature::profile(unsigned int index) {
    note("read " + std::to_string(index));
    if (index >= bikes.size())
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, unsigned(bikes.size())));
    return bikes[index];
}

bool BikeUnitFeature::selectable() {
    note("selectable");
    return selectable_;
}

unsigned int BikeUnitFeature::current() {
    note("current");
    // Callers have to ask selectable() first; a unit without a bike in use throws here, after the
    // call was noted.
    if (!selectable_)
        throw O::Exception::Unsupported<>();
    return current_;
}

void BikeUnitFeature::current(unsigned int index) {
    note("current " + std::to_string(index));
    if (!selectable_)
        throw O::Exception::Unsupported<>();
    current_ = index;
}

// The fault, selectable_ and current_ keep what the test set. Building the bikes notes no calls,
// so a test's list starts empty after this.
void BikeUnitFeature::hold(const std::vector<BikeSpec>& specs) {
    bikes.clear();
    for (const BikeSpec& spec : specs)
        bikes.push_back(spec.build());
    calls.clear();
}

// Null has two causes: the service gave no handle, or the mounted monitor is not built on
// BikeUnitFeature. The session number, cut to eight bits, also fills the other identifying
// arguments, so tests give small numbers.
BikeUnitFeature* mountBikes(SyncKit::Service& service, std::uint64_t session) {
    orvodsim::Mount mount = SyncKit::kitMount(session, static_cast<std::uint8_t>(session),
                                              static_cast<SyncKit::KitMonitorType>(kBikeUnit), "Bikes",
                                              {0x0e, static_cast<std::uint8_t>(session)});
    HRMLocal* handle = service.mount(mount);
    if (!handle)
        return nullptr;
    return dynamic_cast<BikeUnitFeature*>(handle->monitor());
}

// No cast is needed, as the caller wants just the abstract monitor, to see what the models do when
// the equipment interface is absent.
O::Monitor::Abstract* mountBare(SyncKit::Service& service, std::uint64_t session) {
    orvodsim::Mount mount = SyncKit::kitMount(session, static_cast<std::uint8_t>(session), SyncKit::KitBare,
                                              "Bare", {0x0e, static_cast<std::uint8_t>(session)});
    HRMLocal* handle = service.mount(mount);
    return handle ? handle->monitor() : nullptr;
}

} // namespace EquipmentKit
