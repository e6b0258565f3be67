// The sport settings tests' mounted units and their creator.
#include "corvid/settings/tests/sportkit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/ui/resources.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/logo/monochrome.h"

namespace SportKit {

namespace {

// Provides a unit that lives in memory, for testing the sport settings without a device. A
// registration ties its link type and unit kind to a mount function, so mountUnit() gets one
// through the service like any other unit, and then reaches the trainer, product and bike features
// by casting the monitor. The trainer keeps its sports in a vector, records the calls made on it
// and can be made to fail by a fault the test sets. ProfileSpec and the helpers beside it build
// the sports to fill it with.
class SportKitUnit : public O::Gannet::Monitor, public TrainerFeature, public ProductFeature, public BikeFeature {
public:
    // The connection is kept by reference and has to outlive the unit, while identity and address
    // are copied. Each unit has the same identifier; only the model text tells them apart, so
    // "Kit" gives the info name "Kit Kit".
    SportKitUnit(O::Gannet::Connection& connection, const O::Gannet::Identity& identity,
                 const O::Optional<std::vector<unsigned char>>& address, const std::u16string& model)
        : connection_(connection),
          identity_(identity),
          address_(address),
          identifier_(u"KIT-SPORT"),
          info_(model, u"Kit " + model, u"", 1) {}

    O::Gannet::Connection& connection() const override { return connection_; }
    const O::Gannet::Identity& identity() const override { return identity_; }
    std::uint64_t session() const override { return O::Gannet::Session(identity_); }
    const O::Monitor::Info& info() const override { return info_; }
    const O::Optional<std::vector<unsigned char>>& address() const override { return address_; }
    const O::Optional<std::u16string>& identifier() const override { return identifier_; }

private:
    O::Gannet::Connection& connection_;
    const O::Gannet::Identity identity_;
    const O::Optional<std::vector<unsigned char>> address_;
    const O::Optional<std::u16string> identifier_;
    const O::Monitor::Info info_;
};

// Widens each identification byte to one UTF-16 unit, so the model text has to be ASCII to come
// through unchanged. Nothing here keeps or deletes the new unit: it is the caller's.
O::Gannet::Monitor* sportKitMount(O::Gannet::Connection& connection, const O::Gannet::Identity& identity,
                                  O::Optional<std::vector<unsigned char>> address,
                                  const O::Gannet::Bytes& identification) {
    const std::u16string model(identification.begin(), identification.end());
    return new SportKitUnit(connection, identity, address, model);
}

// Registers during static initialization, so a test needs no call for it. The pair has to match
// the link type and the unit kind that mountUnit() mounts with, or the factory would not come to
// sportKitMount.
const O::Gannet::Factory::Registration sportKitRegistration({SyncKit::KitLinkType, kSportUnit}, &sportKitMount);

// Both ends are included: 0 and 3 give four values, and a first above last gives an empty set.
template <typename T>
std::set<T> sportKitRange(unsigned int first, unsigned int last) {
    std::set<T> values;
    for (unsigned int v = first; v <= last; ++v)
        values.insert(static_cast<T>(v));
    return values;
}

// The sample takes calories, so 100 kcal are stored as 100000.
O::Consumption::Sample sportKitKcal(unsigned int kcal) {
    O::Consumption::Sample sample;
    sample.calories(kcal * 1000);
    return sample;
}

// Builds one view on a grid one column wide and four rows high, with a 1 by 1 element in each row.
// Each element starts as type 0 and may take any of the 31 types from 0 to 30.
O::Display::Settings sportKitViews() {
    std::vector<O::Display::Element> elements;
    for (unsigned int row = 0; row < 4; ++row)
        elements.emplace_back(O::Point2D<unsigned int>(0, row), O::Size2D<unsigned int>(1, 1),
                              O::Enum<O::Display::Element::Type>(O::Display::Element::Type(0),
                                                                 sportKitRange<O::Display::Element::Type>(0, 30)));
    const O::Display::View view(O::Enum<bool>(false, {false, true}), elements);
    return O::Display::Settings(O::Size2D<unsigned int>(1, 4), O::Limit<unsigned int>(2, 2), view);
}

} // namespace

// Starts as a complete running sport, so a test changes only the members it cares about before
// build(). Each value carries what it may become: an Enum its allowed set, a Limited its bounds or
// its length and letters. The upper bounds 99.91 and 1.5001 lie just above 99.9 and 1.5, which are
// therefore within range whether or not the bound itself counts.
ProfileSpec::ProfileSpec()
    : name(u"Running", O::Limited<std::u16string>::Length(0, 14), std::u16string(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ")),
      type(O::Sport::Running, sportKitRange<O::Sport::Type>(0, 3)),
      speedUnit(O::Sport::Speed::AsSpeed, sportKitRange<O::Sport::Speed::Unit>(0, 1)),
      icon(O::Logo::Monochrome(61, 43)),
      reminders{reminder(O::Reminder::Target::ByConsumption, u"Drink", true)},
      equipment(O::Sport::NoEquipment, sportKitRange<O::Sport::Equipment>(0, 3)),
      show(O::Sport::Shown, sportKitRange<O::Sport::Show>(0, 1)),
      gps(O::Sport::Sensor::Other, sportKitRange<O::Sport::Sensor::State>(0, 2)),
      hr(O::Sport::Sensor::Other, sportKitRange<O::Sport::Sensor::State>(0, 2)),
      stride(O::Sport::Sensor::Other, sportKitRange<O::Sport::Sensor::State>(0, 2)),
      pulsetap(O::Sport::PulseTap(0), sportKitRange<O::Sport::PulseTap>(0, 5)),
      autolap(O::Enum<O::Product::Autolap::State>(O::Product::Autolap::Off,
                                                  {O::Product::Autolap::Off, O::Product::Autolap::On}),
              O::Limited<O::Distance::Sample>(O::Distance::Sample(1.0),
                                              O::Limit<O::Distance::Sample>(O::Distance::Sample(0.1),
                                                                            O::Distance::Sample(99.91)))),
      volume(2, O::Limit<unsigned int>(0, 4)),
      calibration(1.0f, O::Limit<float>(0.5f, 1.5001f)),
      display(sportKitViews()) {}

// Makes a new profile from the members as they are now, so one spec can be changed and built
// repeatedly. The speed lock is left empty in each of them.
O::Sport::Profile ProfileSpec::build() const {
    return O::Sport::Profile(preset, name, type, speedUnit, icon, reminders, equipment, show, gps, hr, stride,
                             pulsetap, O::Optional<O::Sport::SpeedLock>(), autolap, volume, calibration, display);
}

// Fills in all three targets whatever the type: one hour, distance 5.0 and 100 kcal, each with its
// own range. The name may have up to 10 characters, without spaces and with 0 as the only digit,
// which is narrower than a sport's name.
O::Reminder::Target reminder(O::Reminder::Target::Type type, const std::u16string& name, bool active) {
    const O::Limited<std::u16string> text(name, O::Limited<std::u16string>::Length(0, 10),
                                          std::u16string(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0"));
    const O::Limited<O::Duration> duration(O::Duration(0, 1, 0, 0, 0),
                                           O::Limit<O::Duration>(O::Duration(0, 0, 0, 1, 0), O::Duration(99, 23, 59, 59, 0)));
    const O::Limited<O::Distance::Sample> distance(
        O::Distance::Sample(5.0), O::Limit<O::Distance::Sample>(O::Distance::Sample(0.1), O::Distance::Sample(999.91)));
    const O::Limited<O::Consumption::Sample> energy(sportKitKcal(100),
                                                    O::Limit<O::Consumption::Sample>(sportKitKcal(1), sportKitKcal(1000)));
    // Without a target there is nothing to switch on, so the active argument is ignored.
    if (type == O::Reminder::Target::NoTarget)
        return O::Reminder::Target(text, O::Optional<O::DateTime>(), duration, distance, energy);
    return O::Reminder::Target(type, active, false, text, O::Optional<O::DateTime>(), duration, distance, energy);
}

// The fault runs first and gets the call's text, so it can pick the call to fail. If it throws,
// the call is not recorded and the method that called note() stops before it changes or returns
// anything; calls therefore lists only those that got past the fault.
void TrainerFeature::note(const std::string& call) {
    if (fault)
        fault(call);
    calls.push_back(call);
}

// The bounds check for reading, replacing and erasing a sport; an index equal to the count already
// throws.
O::Sport::Profile& TrainerFeature::at(unsigned int index) {
    if (index >= held.size())
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, unsigned(held.size())));
    return *held[index];
}

unsigned int TrainerFeature::capacity() {
    note("capacity");
    return capacity_;
}

unsigned int TrainerFeature::profiles() {
    note("profiles");
    return static_cast<unsigned int>(held.size());
}

unsigned int TrainerFeature::presets() {
    note("presets");
    return presets_;
}

// Appends when the index is the next free one and there is room, and otherwise replaces. With 5
// sports held and a capacity of 15, index 5 appends, 4 replaces and 6 throws; with all 15 held,
// index 15 throws too.
void TrainerFeature::profile(unsigned int index, const O::Sport::Profile& profile) {
    note("write " + std::to_string(index));
    // Kept as given, so that a test sees exactly what was written.
    if (index == held.size() && index < capacity_)
        held.push_back(std::make_unique<O::Sport::Profile>(profile));
    else {
        // Called only for its exception, before the entry is overwritten.
        at(index);
        held[index] = std::make_unique<O::Sport::Profile>(profile);
    }
}

// The reference stays good while other sports are appended, since the vector holds pointers, but
// ends when this sport is replaced or erased.
const O::Sport::Profile& TrainerFeature::profile(unsigned int index) {
    note("read " + std::to_string(index));
    return at(index);
}

// Later sports move down by one, so erasing several by index has to go from the highest down. The
// preset count plays no part here: an index below it is erased as well.
void TrainerFeature::erase(unsigned int index) {
    note("erase " + std::to_string(index));
    at(index);
    held.erase(held.begin() + index);
}

// The presets are the first entries, so cutting the list to their number removes the user's
// sports. At least that many must be held, as a longer resize would add null entries.
void TrainerFeature::clear() {
    note("clear");
    held.resize(presets_);
}

// Unlike the profile calls this does not throw past the end: an index without a sport gets the
// separate icon_.
const O::Sport::Icon& TrainerFeature::icon(unsigned int index) {
    note("icon " + std::to_string(index));
    return index < held.size() ? held[index]->icon() : icon_;
}

// Sets the starting state without going through note(), and empties the call list so that it
// begins with what the test does next. It also drops the fault, so a test has to set its fault
// after this call.
void TrainerFeature::hold(const std::vector<O::Sport::Profile>& profiles, unsigned int presets, unsigned int capacity) {
    held.clear();
    for (const O::Sport::Profile& profile : profiles)
        held.push_back(std::make_unique<O::Sport::Profile>(profile));
    presets_ = presets;
    capacity_ = capacity;
    calls.clear();
    fault = nullptr;
}

ProductFeature::ProductFeature() : settings_() {}

// Builds the whole settings object anew with only the units filled in; the other three values are
// left empty.
void ProductFeature::units(const O::Enum<O::Product::Settings::Units>& units) {
    replace(settings_, O::Product::Settings(O::Timestamped<O::Enum<O::Product::Settings::Units>>(units),
                                            O::Timestamped<O::Limited<unsigned int>>(),
                                            O::Timestamped<O::Optional<O::Product::Face>>(),
                                            O::Timestamped<O::Optional<O::Product::Autolap>>()));
}

// Replaces the sensor of this type, with no address and no date. The state may later change to any
// of the three listed.
void ProductFeature::pair(unsigned int type, O::Equipment::Sensor::State state) {
    replace(sensors_[static_cast<O::Equipment::Sensor::Type>(type)],
            O::Equipment::Sensor(O::Limited<O::Equipment::Sensor::Address>(),
                                 O::Enum<O::Equipment::Sensor::State>(
                                     state, {O::Equipment::Sensor::Disabled, O::Equipment::Sensor::Enabled,
                                             O::Equipment::Sensor::Untaught}),
                                 O::Optional<O::DateTime>()));
}

// Replaces an existing bike only, as new ones come from addBike(). The fault is not asked here, so
// it fails reads and not writes.
void BikeFeature::profile(unsigned int index, const O::Equipment::Profile& profile) {
    if (index >= bikes.size())
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, unsigned(bikes.size())));
    bikes[index] = std::make_unique<O::Equipment::Profile>(profile);
}

const O::Equipment::Profile& BikeFeature::profile(unsigned int index) {
    // Runs before the index check, so a fault that throws hides a bad index.
    if (fault)
        fault();
    if (index >= bikes.size())
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, unsigned(bikes.size())));
    return *bikes[index];
}

// A slot says that the bike has an entry for the sensor, taught that the entry is enabled. With
// speedSlot true and speedTaught false the bike gets one sensor of type 2, untaught; without the
// slot, the taught flag has no effect.
void BikeFeature::addBike(bool speedSlot, bool speedTaught, bool cadenceSlot, bool cadenceTaught) {
    O::Equipment::Profile::Sensors sensors;
    // Adds to sensors by reference, so the calls have to come before the bike is built from it.
    auto slot = [&](unsigned int type, bool taught) {
        sensors.emplace(static_cast<O::Equipment::Sensor::Type>(type),
                        O::Equipment::Sensor(O::Limited<O::Equipment::Sensor::Address>(),
                                             O::Enum<O::Equipment::Sensor::State>(
                                                 taught ? O::Equipment::Sensor::Enabled : O::Equipment::Sensor::Untaught,
                                                 {O::Equipment::Sensor::Disabled, O::Equipment::Sensor::Enabled,
                                                  O::Equipment::Sensor::Untaught}),
                                             O::Optional<O::DateTime>()));
    };
    if (speedSlot)
        slot(2, speedTaught);
    if (cadenceSlot)
        slot(4, cadenceTaught);
    bikes.push_back(std::make_unique<O::Equipment::Profile>(
        O::Optional<O::DateTime>(), u"Bike", O::Limited<std::u16string>(), O::Enum<bool>(), sensors,
        O::Display::Settings(), O::Equipment::Bike()));
}

// Mounts a unit of the kind registered above. The session is also cut to one byte for two of the
// arguments, where 1 and 257 would look the same, so units mounted together should differ in the
// low byte.
Unit mountUnit(SyncKit::Service& service, std::uint64_t session, const std::string& model) {
    orvodsim::Mount mount =
        SyncKit::kitMount(session, static_cast<std::uint8_t>(session), static_cast<SyncKit::KitMonitorType>(kSportUnit),
                          model, {0x5a, static_cast<std::uint8_t>(session)});
    HRMLocal* handle = service.mount(mount);
    Unit unit;
    // On a failed mount the unit goes back as constructed, which is why KitTest checks the trainer
    // before a test runs.
    if (!handle)
        return unit;
    unit.monitor = handle->monitor();
    // The features are no bases of the monitor's class but sit beside it in the mounted object,
    // which takes a dynamic_cast; it gives null where a feature is missing. All four pointers lead
    // to the same object, and the Unit does not own it.
    unit.trainer = dynamic_cast<TrainerFeature*>(unit.monitor);
    unit.product = dynamic_cast<ProductFeature*>(unit.monitor);
    unit.bikes = dynamic_cast<BikeFeature*>(unit.monitor);
    return unit;
}

void KitTest::SetUp() {
    initCorvidResources();
    // The service has to run before a unit is mounted; if it does not start, the test ends here.
    ASSERT_TRUE(service.start());
    unit = mountUnit(service, 1, "Kit");
    ASSERT_NE(unit.trainer, nullptr);
}

// The 63 characters a ProfileSpec name may hold: 52 letters, 10 digits and the space. The order is
// the same too, so a change to one string has to be made in the other.
QList<QChar> nameLetters() {
    QList<QChar> letters;
    for (QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 "))
        letters.append(c);
    return letters;
}

} // namespace SportKit
