// Equipment values: sensor slots and their mask, the name-or-label
// identifier, the bike and shoes setters with and without a change time,
// and every way an all-or-nothing assignment (sensor, chain, bike, profile)
// can fail, each leaving the target as it was.
#include "liborvo/equipment/bike.h"
#include "liborvo/equipment/profile.h"
#include "liborvo/equipment/sensor.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::DateTime;
using Orvo::Enum;
using Orvo::Limit;
using Orvo::Limited;
using Orvo::Optional;
using Orvo::Equipment::Bike;
using Orvo::Equipment::Chain;
using Orvo::Equipment::Profile;
using Orvo::Equipment::Sensor;
using Orvo::Equipment::Shoes;
using Orvo::Equipment::Wheel;
namespace Length = Orvo::Length;
namespace Weight = Orvo::Weight;

using Bytes = std::vector<unsigned char>;

// The fixtures are stamped with Changed and the setters under test write Later, so reading Later
// back shows that the stamp was really replaced.
DateTime const Changed(2013, 5, 17, 18, 30, 0);
DateTime const Later(2014, 1, 2, 3, 4, 5);

// Slot types are given as plain numbers with one bit set, because a profile reports its slots as
// the sum of those bits: types 2 and 8 give the mask 10.
Sensor::Type Bit(unsigned int n) {
    return static_cast<Sensor::Type>(n);
}

// A paired, switchable sensor with an address of at most 4 bytes.
Sensor Paired(unsigned char first, bool stamped = true) {
    // Only the first address byte differs between two of these sensors, so value()[0] tells which
    // one a slot holds. Without a stamp the sensor has no time to overwrite, and a setter that is
    // given a change time is refused.
    return Sensor(Limited<Bytes>(Limit<unsigned int>(0, 4), Bytes{first, 2, 3, 4}),
                  Enum<Sensor::State>(Sensor::Enabled, {Sensor::Disabled, Sensor::Enabled}),
                  stamped ? Optional<DateTime>(Changed) : Optional<DateTime>());
}

// The limit travels with the value, so two parts can hold the same quantity under different
// ranges. Assignment checks the new value against the target's range, which the failure tests
// below rely on.
Limited<Length::Sample> Centimeters(double value, double minimum, double maximum) {
    return Limited<Length::Sample>(
        Length::Sample(value),
        Limit<Length::Sample>(Length::Sample(minimum), Length::Sample(maximum)));
}

// Works as Centimeters does, for weights: the failing chain assignment needs a weight that is
// legal in its source and too heavy for its target.
Limited<Weight::Sample> Pounds(double value, double minimum, double maximum) {
    return Limited<Weight::Sample>(
        Weight::Sample(value),
        Limit<Weight::Sample>(Weight::Sample(minimum), Weight::Sample(maximum)));
}

// The ranges are fixed at 30 to 60, 100 to 200 and 0.1 to 2, whatever values are passed. Callers
// must stay inside them; a value that has to be refused comes from a part built with wider ranges.
Chain RoadChain(double span = 41, double length = 140, double weight = 0.6) {
    return Chain(Centimeters(span, 30, 60), Centimeters(length, 100, 200), Pounds(weight, 0.1, 2));
}

// The wheel accepts 1000 to 3000, so 2050, 2200 and 2300 can be assigned to it while 500 and 9000
// cannot.
Bike RoadBike(double perimeter = 2100, double span = 41) {
    return Bike(RoadChain(span), Wheel(Centimeters(perimeter, 1000, 3000)));
}

// The cast matches one exact instantiation, so the argument must have the very type that the
// exception carries. ASSERT_NE leaves this helper alone when the cast fails: the null pointer is
// not read, and the calling test goes on.
template <typename T>
void ExpectNotFound(Abstract const* e, T const& value) {
    auto const* missing = dynamic_cast<NotFound<T> const*>(e);
    ASSERT_NE(missing, nullptr) << NameOf(e);
    EXPECT_EQ(missing->value(), value);
}

// T is deduced from the argument here too, which is why a sensor mask is expected as 17u: a plain
// 17 would look for Unsupported<int>.
template <typename T>
void ExpectUnsupported(Abstract const* e, T const& value) {
    auto const* unsupported = dynamic_cast<Unsupported<T> const*>(e);
    ASSERT_NE(unsupported, nullptr) << NameOf(e);
    EXPECT_EQ(unsupported->value(), value);
}

// No value is compared, just the type: the value that was refused is checked by ExpectRefusalOf,
// whose result callers pass in here.
void ExpectAccess(Abstract const* e) {
    EXPECT_NE(dynamic_cast<Access const*>(e), nullptr) << NameOf(e);
}

// Just the state with all 32 bits set counts as not taught; its neighbour 0xFFFFFFFE still does,
// so the test must be for equality and not for a high range.
TEST(EquipmentSensor, TaughtAndEnabled) {
    struct Case {
        std::uint32_t state;
        bool taught;
    } const cases[] = {{0, true}, {1, true}, {2, true}, {0xFFFFFFFEu, true}, {0xFFFFFFFFu, false}};
    for (Case const& c : cases) {
        Sensor::State const state = static_cast<Sensor::State>(c.state);
        // Each state is its own sole allowed value, so numbers can be tried that the usual enabled
        // and disabled pair would not contain.
        Sensor sensor(Limited<Bytes>(), Enum<Sensor::State>(state, {state}), Optional<DateTime>());
        EXPECT_EQ(sensor.taught(), c.taught) << c.state;
    }

    Sensor defaults;
    EXPECT_EQ(defaults.state().value(), Sensor::Disabled);
    EXPECT_TRUE(defaults.taught());
    // A default sensor reads as disabled but has no allowed states, so switching it on fails: the
    // outer exception names the argument, its cause the state that was not found.
    Thrown e = Throws([&] { defaults.enabled(true); });
    // The setter takes a bool, yet the exception holds a reference to a State. That State must not
    // be a local of the setter, or the value read below would be gone.
    auto const* argument = dynamic_cast<Argument<Sensor::State&> const*>(e.get());
    ASSERT_NE(argument, nullptr) << NameOf(e.get());
    EXPECT_EQ(argument->value(), Sensor::Enabled) << "refers to a value that outlives the call";
    ExpectNotFound(argument->cause(), Sensor::Enabled);

    // With both states in the allowed set, the call that the default sensor refused goes through.
    Sensor sensor = Paired(1);
    sensor.enabled(false);
    EXPECT_EQ(sensor.state().value(), Sensor::Disabled);
    sensor.enabled(true);
    EXPECT_EQ(sensor.state().value(), Sensor::Enabled);
}

TEST(EquipmentSensor, AddressWithAndWithoutChangeTime) {
    Sensor sensor = Paired(1);
    // Five bytes against a limit of four.
    Bytes const tooLong{9, 9, 9, 9, 9};
    Thrown e = Throws([&] { sensor.address(tooLong); });
    EXPECT_NE(ExpectRefusalOf(e.get(), tooLong), nullptr);
    sensor.address(Bytes{7, 7, 7, 7}, Later);
    EXPECT_EQ(sensor.address().value(), (Bytes{7, 7, 7, 7}));
    EXPECT_TRUE(*sensor.timestamp() == Later);

    Sensor unstamped = Paired(1, false);
    DateTime const when = Later;
    // The address itself fits; the missing time stamp is what fails. The refusal is therefore over
    // the time and not the address, and the address has to be restored.
    Thrown stamp = Throws([&] { unstamped.address(Bytes{5, 5, 5, 5}, when); });
    ExpectAccess(ExpectRefusalOf(stamp.get(), when));
    EXPECT_EQ(unstamped.address().value(), (Bytes{1, 2, 3, 4})) << "the old address is back";
}

TEST(EquipmentSensor, FailedAssignmentPutsEveryFieldBack) {
    // The source allows up to 8 bytes, so its six are legal there and break just the target's
    // limit of 4.
    Sensor const offStamped(Limited<Bytes>(Limit<unsigned int>(0, 8), Bytes{1, 2, 3, 4, 5, 6}),
                            Enum<Sensor::State>(Sensor::Disabled, {Sensor::Disabled}),
                            Optional<DateTime>(Later));
    // The state is taken, the address is too long.
    Sensor target = Paired(1);
    Thrown e = Throws([&] { target = offStamped; });
    EXPECT_NE(ExpectRefusalOf(e.get(), offStamped), nullptr);
    EXPECT_EQ(target.state().value(), Sensor::Enabled);
    EXPECT_EQ(target.address().value(), (Bytes{1, 2, 3, 4}));

    // State and address are taken, the time stamp cannot be.
    Sensor unstamped = Paired(1, false);
    Sensor const source = Paired(9);
    // Switching the target off makes its state differ from the enabled source; otherwise a state
    // left behind by the failed assignment could not be told from a restored one.
    unstamped.enabled(false);
    Thrown stamp = Throws([&] { unstamped = source; });
    EXPECT_NE(ExpectRefusalOf(stamp.get(), source), nullptr);
    EXPECT_EQ(unstamped.state().value(), Sensor::Disabled);
    EXPECT_EQ(unstamped.address().value(), (Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(unstamped.timestamp().valid());

    // The same source goes into a sensor that has a stamp, which shows that the missing stamp
    // alone caused the refusal above.
    Sensor stamped = Paired(1);
    stamped = source;
    EXPECT_EQ(stamped.address().value(), (Bytes{9, 2, 3, 4}));
}

TEST(EquipmentParts, ChainAndBikeAssignmentsAreAllOrNothing) {
    Chain chain = RoadChain(41, 140, 0.6);
    // Span 45 and length 150 fit the target's ranges, but weight 5 is above its maximum of 2. The
    // span and length checks below would catch a chain left half assigned.
    Chain const heavy(Centimeters(45, 0, 100), Centimeters(150, 0, 300), Pounds(5, 0, 10));
    Thrown e = Throws([&] { chain = heavy; });
    auto const* cause = ExpectRefusalOf(e.get(), heavy);
    EXPECT_NE(dynamic_cast<Argument<Limited<Weight::Sample>&> const*>(cause), nullptr)
        << NameOf(cause);
    EXPECT_DOUBLE_EQ(chain.span().value().centimeters(), 41);
    EXPECT_DOUBLE_EQ(chain.length().value().centimeters(), 140);
    EXPECT_DOUBLE_EQ(chain.weight().value().pounds(), 0.6);

    // The limit binds the single setter as well: 70 is above the maximum span of 60.
    Length::Sample const long_span(70);
    EXPECT_NE(ExpectRefusalOf(Throws([&] { chain.span(long_span); }).get(), long_span), nullptr);

    // The chain is taken, the wheel is refused: the chain comes back.
    Bike bike = RoadBike(2100, 41);
    // Span 50 is within 30 to 60, while perimeter 500 lies inside the source's own 100 to 600 and
    // below the target's minimum of 1000.
    Bike const tiny(RoadChain(50), Wheel(Centimeters(500, 100, 600)));
    Thrown wheel = Throws([&] { bike = tiny; });
    EXPECT_NE(dynamic_cast<Argument<Wheel&> const*>(ExpectRefusalOf(wheel.get(), tiny)), nullptr);
    EXPECT_DOUBLE_EQ(bike.chain().span().value().centimeters(), 41);
    EXPECT_DOUBLE_EQ(bike.wheel().perimeter().value().centimeters(), 2100);

    // Both parts fit now, so the earlier failure has not left the bike unable to take a new value.
    bike = RoadBike(2200, 50);
    EXPECT_DOUBLE_EQ(bike.chain().span().value().centimeters(), 50);
    EXPECT_DOUBLE_EQ(bike.wheel().perimeter().value().centimeters(), 2200);
}

// Source and target profiles get equal display settings, so none of the refusals below turns on
// them.
Orvo::Display::Settings Views() {
    return Orvo::Display::Settings(Orvo::Size2D<unsigned int>(128, 64), Limit<unsigned int>(1, 3),
                                   Orvo::Display::View(std::vector<Orvo::Display::Element>{}));
}

// Names have 1 to 10 characters, lowercase letters or spaces; "road", "gravel" and "changed" all
// pass, so a name never causes a refusal here.
Limited<std::u16string> Name(std::u16string const& text) {
    return Limited<std::u16string>(text, 1, 10, u"abcdefghijklmnopqrstuvwxyz ");
}

// The slot's bit is also the first address byte: slot 8 starts out with the address 8, 2, 3, 4,
// and a test that puts another sensor there can see the change.
Profile::Sensors Slots(std::vector<unsigned int> const& bits) {
    Profile::Sensors sensors;
    for (unsigned int bit : bits)
        sensors.emplace(Bit(bit), Paired(static_cast<unsigned char>(bit)));
    return sensors;
}

// The profile is built with a bike but its type stays Unset until the bike setter is called. Tests
// that need a typed profile must make that call first.
Profile BikeSlot(std::vector<unsigned int> const& bits = {2, 8}, bool stamped = true,
                 std::u16string const& label = u"Bike 1", Bike const& bike = RoadBike()) {
    return Profile(stamped ? Optional<DateTime>(Changed) : Optional<DateTime>(), label,
                   Name(u"road"), Enum<bool>(false, {false, true}), Slots(bits), Views(), bike);
}

// Built with shoes and no bike, so the bike setter has nothing to write to and is refused.
Profile ShoeSlot() {
    return Profile(Optional<DateTime>(Changed), u"Shoes", Name(u"trail"),
                   Enum<bool>(false, {false}), Profile::Sensors(), Views(), Shoes());
}

TEST(EquipmentProfile, SensorSlotsAndTheirMask) {
    Profile profile = BikeSlot({2, 8});
    // 2 | 8 = 10.
    EXPECT_EQ(profile.sensors(), 10u);
    EXPECT_EQ(profile.type(), Profile::Unset);
    Sensor::Type const cadence = Bit(4);
    // Reading and writing a slot that the profile lacks fail alike, so the setter cannot add a
    // slot. The temporary exception lives to the end of the statement, long enough for the helper
    // to look at it.
    ExpectUnsupported(Throws([&] { profile.sensor(cadence); }).get(), cadence);
    ExpectUnsupported(Throws([&] { profile.sensor(cadence, Paired(4)); }).get(), cadence);
    profile.sensor(Bit(8), Paired(77));
    EXPECT_EQ(profile.sensor(Bit(8)).address().value()[0], 77);
    EXPECT_EQ(Profile().sensors(), 0u);
}

TEST(EquipmentProfile, IdentifierIsTheNameWhereTheDeviceHasOne) {
    Profile named = BikeSlot();
    EXPECT_EQ(named.identifier(), u"road");
    Profile unnamed(Optional<DateTime>(), u"Bike 2", Limited<std::u16string>(), Enum<bool>(),
                    Profile::Sensors(), Views(), RoadBike());
    // A default-constructed name has no usable limit, which counts as a device without names, so
    // the label takes its place.
    EXPECT_EQ(unnamed.identifier(), u"Bike 2");
    // A usable limit decides, even with no characters allowed.
    Profile noCharacters(
        Optional<DateTime>(), u"Bike 3",
        Limited<std::u16string>(Limit<unsigned int const>(0, 8), std::set<char16_t>{}),
        Enum<bool>(), Profile::Sensors(), Views(), RoadBike());
    // The limit of 0 to 8 is usable, so the empty name is returned and does not fall back to "Bike
    // 3".
    EXPECT_EQ(noCharacters.identifier(), u"");
}

TEST(EquipmentProfile, PartSetters) {
    Profile shoesOnly = ShoeSlot();
    Bike const bike = RoadBike();
    Thrown e = Throws([&] { shoesOnly.bike(bike); });
    ExpectAccess(ExpectRefusalOf(e.get(), bike));
    EXPECT_EQ(shoesOnly.type(), Profile::Unset);
    // The setter does three things at once: it stores the shoes, turns the type from Unset to
    // ShoesProfile and writes the change time.
    shoesOnly.shoes(Shoes(), Later);
    EXPECT_EQ(shoesOnly.type(), Profile::ShoesProfile);
    EXPECT_TRUE(*shoesOnly.timestamp() == Later);

    Profile unstamped = BikeSlot({2}, false);
    Bike const other = RoadBike(2300, 55);
    DateTime const when = Later;
    // Perimeter 2300 is within the target's range, so the missing stamp is the reason for the
    // refusal. Bike and type must both return to what they were, which the next checks read.
    Thrown stamp = Throws([&] { unstamped.bike(other, when); });
    ExpectAccess(ExpectRefusalOf(stamp.get(), when));
    EXPECT_DOUBLE_EQ(unstamped.bike().value().wheel().perimeter().value().centimeters(), 2100);
    EXPECT_EQ(unstamped.type(), Profile::Unset);
    // Without a change time the same bike is accepted, and the type follows it.
    unstamped.bike(other);
    EXPECT_DOUBLE_EQ(unstamped.bike().value().wheel().perimeter().value().centimeters(), 2300);
    EXPECT_EQ(unstamped.type(), Profile::BikeProfile);
}

TEST(EquipmentProfile, AssignmentTakesValuesLabelAndType) {
    Profile target = BikeSlot({2, 8}, true, u"Bike 1");
    // The slots are listed in the other order, but the mask is 10 on both sides, so assignment
    // does not depend on the order.
    Profile source = BikeSlot({8, 2}, true, u"Bike 2");
    source.name(u"gravel");
    source.sensor(Bit(2), Paired(42));
    // This sets the source's type and stamp along with the bike. An Unset source would be refused
    // by a typed target, as the next test shows.
    source.bike(RoadBike(2050, 44), Later);
    target = source;
    EXPECT_EQ(target.label(), u"Bike 2");
    EXPECT_EQ(target.type(), Profile::BikeProfile);
    EXPECT_EQ(target.name().value(), u"gravel");
    EXPECT_TRUE(*target.timestamp() == Later);
    EXPECT_EQ(target.sensor(Bit(2)).address().value()[0], 42);
    EXPECT_DOUBLE_EQ(target.bike().value().wheel().perimeter().value().centimeters(), 2050);
    EXPECT_EQ(target.sensors(), 10u);
}

TEST(EquipmentProfile, FailedAssignmentChangesNothing) {
    Profile typed = BikeSlot();
    typed.bike(RoadBike(2100, 41));
    // The bike setter is not called here, so the type stays Unset. The name "changed" would fit
    // the target, so a partly finished assignment shows up in the name check; the other sources
    // are renamed for the same reason.
    Profile unsetSource = BikeSlot();
    unsetSource.name(u"changed");

    Profile missingSlot = BikeSlot({2});
    missingSlot.name(u"changed");
    missingSlot.bike(RoadBike());
    // The source's mask is 1 + 2 + 8 + 16 = 27; without the target's 10 that leaves 17, the value
    // the exception must carry.
    Profile extraSlots = BikeSlot({1, 2, 8, 16});
    extraSlots.name(u"changed");
    extraSlots.bike(RoadBike());
    // Its own wheel limit is wider than the target's.
    Bike const wide(RoadChain(), Wheel(Centimeters(2000, 0, 10000)));
    // The profile must be built with the wide wheel, since its own setter checks 9000 against that
    // range two lines below. The target then refuses 9000, being above its 3000.
    Profile badBike = BikeSlot({2, 8}, true, u"Bike 1", wide);
    badBike.name(u"changed");
    badBike.bike(Bike(RoadChain(), Wheel(Centimeters(9000, 0, 10000))));

    struct Case {
        char const* what;
        Profile const* source;
        // Each case expects another exception type, so the check is a function that gets the cause
        // and not a value to compare.
        std::function<void(Abstract const*)> cause;
    } const cases[] = {
        {"an unset profile onto a typed one", &unsetSource,
         [](Abstract const* c) { ExpectUnsupported(c, Profile::Unset); }},
        {"a sensor slot the source lacks", &missingSlot,
         [](Abstract const* c) { ExpectNotFound(c, Bit(8)); }},
        {"sensor slots only the source has", &extraSlots,
         [](Abstract const* c) { ExpectUnsupported(c, 17u); }},
        {"a bike the target refuses", &badBike,
         [](Abstract const* c) {
             // Just the failing part is identified here: the optional bike as a whole, not the
             // wheel inside it.
             EXPECT_NE(dynamic_cast<Argument<Optional<Bike>&> const*>(c), nullptr) << NameOf(c);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh target, so one that was wrongly changed cannot affect the next.
        Profile target = BikeSlot({2, 8}, true, u"Bike 1");
        target.bike(RoadBike(2100, 41));
        // Slot 2 starts with address byte 2 in every source, so 11 in the target reveals a sensor
        // that was overwritten and not put back.
        target.sensor(Bit(2), Paired(11));
        Thrown e = Throws([&] { target = *c.source; });
        c.cause(ExpectRefusalOf(e.get(), *c.source));
        EXPECT_EQ(target.name().value(), u"road");
        EXPECT_EQ(target.label(), u"Bike 1");
        EXPECT_EQ(target.type(), Profile::BikeProfile);
        EXPECT_EQ(target.sensor(Bit(2)).address().value()[0], 11);
        EXPECT_EQ(target.sensors(), 10u);
        EXPECT_DOUBLE_EQ(target.bike().value().wheel().perimeter().value().centimeters(), 2100);
    }
}

// The names are compared as exact text, including the words "class" and "enum" and the space
// before the "&" of a reference argument.
TEST(EquipmentNames, InstancesOverTheEquipmentTypes) {
    EXPECT_STREQ(Unsupported<Profile::Type>(Profile::Unset).name(),
                 "class Orvo::Exception::Unsupported<enum Orvo::Equipment::Profile::Type>");
    EXPECT_STREQ(NotFound<Sensor::Type>(Bit(2)).name(),
                 "class Orvo::Exception::NotFound<enum Orvo::Equipment::Sensor::Type>");
    // Argument holds a reference, so it needs a named object. The braces matter too: with
    // parentheses this line would declare a function.
    Optional<Bike> bike{Bike()};
    EXPECT_STREQ(
        Argument<Optional<Bike>&>(bike).name(),
        "class Orvo::Exception::Argument<class Orvo::Optional<class Orvo::Equipment::Bike> &>");
}

} // namespace
