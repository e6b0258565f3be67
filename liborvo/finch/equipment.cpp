// The Finch bikes over the sensor address, sensor state, wheel and chain
// and training-view commands. One read transaction of ten pairs gives a
// bike; a write compares the profile with a fresh read and sends the
// differences in a second transaction.
#include "liborvo/finch/equipment.h"

#include "liborvo/constants/constants.h"
#include "liborvo/finch/commands.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/monitor/lock.h"

#include <array>
#include <cmath>
#include <set>

namespace Orvo {
namespace Finch {
namespace Equipment {

namespace {

using ::Orvo::Display::Element;
using ::Orvo::Display::View;
using ::Orvo::Equipment::Bike;
using ::Orvo::Equipment::Chain;
using ::Orvo::Equipment::Profile;
using ::Orvo::Equipment::Sensor;
using ::Orvo::Equipment::Wheel;

// Sensor kinds as the unit flags them.
constexpr unsigned int HeartrateKind = 1, SpeedKind = 2, CadenceKind = 4, PowerKind = 8;
// Each kind is its own bit, so kinds combine into masks, as speed with cadence is 2 + 4 = 6. The
// same number serves as the Sensor::Type key of a profile.
constexpr std::array<unsigned int, 4> Kinds{HeartrateKind, SpeedKind, CadenceKind, PowerKind};

// Reads of the per-bike values; each write is its read plus one.
constexpr std::uint16_t WheelRead = 131, LengthRead = 163, WeightRead = 165, SpanRead = 167;
constexpr std::uint16_t SpeedRead = 133, PowerRead = 135, CadenceRead = 137, AutostartRead = 139;
constexpr std::uint16_t InUseRead = 171, InUseWrite = 172;

// The defaults that replace a unit value outside its bounds.
constexpr double WheelDefault = 200.0, SpanDefault = 42.0, LengthDefault = 147.3;
constexpr double WeightDefault = 0.304; // kg

// Lengths() tells its limits apart by position alone: 0 is the wheel, 1 the chain's span, 2 its
// length. These three accessors keep the positions out of the code below, so a change of that
// order has to be followed here.
Limit<::Orvo::Length::Sample> const& WheelLimit() {
    return ::Orvo::Constants::Finch::Lengths()[0];
}
Limit<::Orvo::Length::Sample> const& SpanLimit() {
    return ::Orvo::Constants::Finch::Lengths()[1];
}
Limit<::Orvo::Length::Sample> const& LengthLimit() {
    return ::Orvo::Constants::Finch::Lengths()[2];
}

// The element types each view position takes; 0 is empty.
std::set<Element::Type> Types(std::initializer_list<unsigned int> types) {
    std::set<Element::Type> set;
    for (unsigned int type : types)
        set.insert(static_cast<Element::Type>(type));
    return set;
}

// Built once, on the first call, for the display settings in Default. The object is never deleted,
// so the reference stays valid even while other statics are destroyed at exit. Each element starts
// as type 0, which the four accepted sets all contain.
View const& Template() {
    static View const* const view = [] {
        std::set<Element::Type> const accepted[4] = {
            Types({0, 1, 4, 6, 7, 9, 11, 14, 15, 18, 19, 20, 23, 24, 25, 26, 27, 28}),
            Types({0, 1, 4, 10, 11, 12, 14, 15, 16, 17, 25, 27, 28, 29, 30}),
            Types({0, 6, 7, 8, 14, 15, 16, 24}),
            Types({0, 20}),
        };
        // Two elements two cells wide lie above two single ones: 2 + 2 + 1 + 1 = 6 cells, which
        // fill the 2 by 3 grid given in Default. The three arrays are matched by index, so a
        // position's place, size and accepted types must stay in step.
        Point2D<unsigned int> const places[4] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}};
        Size2D<unsigned int> const sizes[4] = {{2, 1}, {2, 1}, {1, 1}, {1, 1}};
        std::vector<Element> elements;
        for (int e = 0; e < 4; ++e)
            elements.emplace_back(places[e], sizes[e],
                                  Enum<Element::Type>(static_cast<Element::Type>(0), accepted[e]));
        return new View(elements);
    }();
    return *view;
}

// The profile a bike has before the unit is read. Sensors, display and frame are built once and
// used for each bike; the label alone differs. `bike` counts from 1 and must be a single digit,
// since it is added to the character 0: 3 gives "Bike 3".
Profile Default(unsigned int bike) {
    static Profile::Sensors const* const sensors = [] {
        Limit<unsigned int> const bytes(2, 3);
        std::vector<unsigned char> const none(3, 0);
        auto* const made = new Profile::Sensors();
        // Unlike the other three kinds, heart rate has no Disabled state and no time of change.
        // The read in Monitor::profile keeps to this: it enables the sensor by presence alone and
        // passes no timestamp with the address.
        made->emplace(static_cast<Sensor::Type>(HeartrateKind),
                      Sensor(Limited<Sensor::Address>(bytes, none),
                             Enum<Sensor::State>(Sensor::Untaught, {Sensor::Untaught, Sensor::Enabled}),
                             Optional<DateTime>()));
        for (unsigned int kind : {SpeedKind, CadenceKind, PowerKind})
            made->emplace(static_cast<Sensor::Type>(kind),
                          Sensor(Limited<Sensor::Address>(bytes, none),
                                 Enum<Sensor::State>(Sensor::Untaught, {Sensor::Untaught,
                                                                        Sensor::Disabled,
                                                                        Sensor::Enabled}),
                                 Optional<DateTime>(DateTime())));
        return made;
    }();
    static ::Orvo::Display::Settings const* const display = new ::Orvo::Display::Settings(
        Size2D<unsigned int>(2, 3), Limit<unsigned int>(1, 8), Template());
    static Bike const* const frame = new Bike(
        Chain(Limited<::Orvo::Length::Sample>(SpanLimit()),
              Limited<::Orvo::Length::Sample>(LengthLimit()),
              Limited<::Orvo::Weight::Sample>(::Orvo::Constants::Finch::Weight())),
        Wheel(Limited<::Orvo::Length::Sample>(WheelLimit())));
    std::u16string label = u"Bike ";
    label += static_cast<char16_t>(u'0' + bike);
    return Profile(Optional<DateTime>(DateTime()), label, Limited<std::u16string>(),
                   Enum<bool>(false, {false, true}), *sensors, *display, *frame);
}

// The upper bound is exclusive: 2 passes, 3 throws with the limit 0 to 3. Both profile methods and
// the setter of the bike in use call this before they index cache_ or send a command.
void Check(unsigned int index) {
    if (index >= Monitor::Bikes)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, Monitor::Bikes));
}

// A length in centimetres from millimetres, or `fallback` outside `limit`.
double Within(std::uint16_t millimeters, Limit<::Orvo::Length::Sample> const& limit,
              double fallback) {
    // The minimum is accepted, the maximum is not. 1473 mm gives 147.3. The write divides by the
    // same 10.0 before it compares, so an accepted value matches exactly, while a fallback differs
    // from what the unit holds and is sent when the profile is written back.
    double const centimeters = millimeters / 10.0;
    if (centimeters < limit.minimum().centimeters() || centimeters >= limit.maximum().centimeters())
        return fallback;
    return centimeters;
}

// The views the unit shows by itself for the sensor kinds it was given.
void OwnLayout(::Orvo::Display::Settings& display, unsigned int kinds) {
    // Each row is a view, its columns the types of the first three elements. The types listed are
    // ones Template accepts at that position, and a new entry has to keep to that.
    static unsigned int const withoutSpeed[6][3] = {
        {7, 1, 6}, {24, 4, 6}, {9, 10, 6}, {11, 12, 6}, {25, 1, 24}, {7, 28, 6}};
    static unsigned int const withSpeed[8][3] = {
        {19, 14, 6}, {15, 14, 7}, {14, 1, 6},  {14, 4, 6},
        {9, 10, 6},  {11, 12, 6}, {25, 27, 24}, {18, 14, 6}};
    bool const speed = (kinds & SpeedKind) != 0;
    bool const power = (kinds & PowerKind) != 0;
    // Without speed, the sixth row {7, 28, 6} is used only if there is a power sensor. With speed
    // the eight rows are used in any case, and power changes just the last one.
    unsigned int const count = speed ? 8 : (power ? 6 : 5);
    display.views(count);
    for (unsigned int v = 0; v < count; ++v) {
        unsigned int types[4] = {speed ? withSpeed[v][0] : withoutSpeed[v][0],
                                 speed ? withSpeed[v][1] : withoutSpeed[v][1],
                                 speed ? withSpeed[v][2] : withoutSpeed[v][2],
                                 (kinds & CadenceKind) != 0 ? 20u : 0u};
        // Speed and power together turn the last row from {18, 14, 6} into {18, 28, 6}.
        if (speed && power && v == 7)
            types[1] = 28;
        // View and element are copies, so a new type takes effect only once the element is put
        // back into the view and the view into the display.
        View view = display.view(v);
        for (unsigned int e = 0; e < view.elements() && e < 4; ++e) {
            Element element = view.element(e);
            element.type(static_cast<Element::Type>(types[e]));
            view.element(e, element);
        }
        display.view(v, view);
    }
}

// The ten reads that give one bike, in the order they travel.
struct Reading {
    // Slots count from 0 and the unit's bikes from 1, so slot 2 asks for bike 3. The address and
    // display commands take no bike: their replies cover the bikes together and are indexed by
    // slot where they are used.
    explicit Reading(unsigned int slot)
        : bike(static_cast<std::uint8_t>(slot + 1)), addressesReply(addresses),
          span(SpanRead, bike), spanReply(span), length(LengthRead, bike), lengthReply(length),
          weight(WeightRead, bike), weightReply(weight), wheel(WheelRead, bike),
          wheelReply(wheel), speed(bike, SpeedRead), speedReply(speed),
          cadence(bike, CadenceRead), cadenceReply(cadence), power(bike, PowerRead),
          powerReply(power), autostart(bike, AutostartRead), autostartReply(autostart),
          displayReply(display) {}

    // The items refer to the members, as the replies are read from this object after the run. A
    // Reading therefore has to outlive the Items made from it.
    Items items() {
        return Items{{addresses, addressesReply}, {span, spanReply},   {length, lengthReply},
                     {weight, weightReply},       {wheel, wheelReply}, {speed, speedReply},
                     {cadence, cadenceReply},     {power, powerReply}, {autostart, autostartReply},
                     {display, displayReply}};
    }

    // Members are initialised in the order declared here, whatever the constructor's list says.
    // `bike` has to precede the commands that take it, and each command the reply built on it.
    std::uint8_t bike;
    SensorAddresses::Read::Command addresses;
    SensorAddresses::Read::Reply addressesReply;
    Bikechain::Read::Command span;
    Bikechain::Read::Reply spanReply;
    Bikechain::Read::Command length;
    Bikechain::Read::Reply lengthReply;
    Bikechain::Read::Command weight;
    Bikechain::Read::Reply weightReply;
    Bikechain::Read::Command wheel;
    Bikechain::Read::Reply wheelReply;
    ::Orvo::Finch::Sensor::Read::Command speed;
    ::Orvo::Finch::Sensor::Read::Reply speedReply;
    ::Orvo::Finch::Sensor::Read::Command cadence;
    ::Orvo::Finch::Sensor::Read::Reply cadenceReply;
    ::Orvo::Finch::Sensor::Read::Command power;
    ::Orvo::Finch::Sensor::Read::Reply powerReply;
    ::Orvo::Finch::Sensor::Read::Command autostart;
    ::Orvo::Finch::Sensor::Read::Reply autostartReply;
    Display::Read::Command display;
    Display::Read::Reply displayReply;
};

::Orvo::Finch::Sensor::Read::Reply const& StateOf(Reading const& r, unsigned int kind) {
    // Heart rate has no state among the ten reads, and a kind other than speed or cadence falls
    // through to power, so callers must not pass HeartrateKind.
    return kind == SpeedKind ? r.speedReply : kind == CadenceKind ? r.cadenceReply : r.powerReply;
}

// Untaught and Disabled both count as off.
bool On(Profile const& profile, unsigned int kind) {
    return profile.sensor(static_cast<Sensor::Type>(kind)).state().value() == Sensor::Enabled;
}

} // namespace

// Filled in bike order, so cache_[index] belongs to bike index + 1. The size is settled here and
// not changed later, which is why capacity, limit and profiles agree.
Monitor::Monitor() {
    for (unsigned int bike = 1; bike <= Bikes; ++bike)
        cache_.push_back(Default(bike));
}

Monitor::~Monitor() {}

unsigned int Monitor::capacity() {
    return profiles();
}

unsigned int Monitor::limit() {
    return profiles();
}

unsigned int Monitor::profiles() {
    return static_cast<unsigned int>(cache_.size());
}

bool Monitor::selectable() {
    return true;
}

// Reads the unit on each call and works on a copy of the cached profile, so what the unit does not
// send, such as the label, carries over. The copy is stored as the last step, so an exception on
// the way leaves the cache as it was.
Profile const& Monitor::profile(unsigned int index) {
    Check(index);
    Reading r(index);
    Guarded([&] {
        Items const read = r.items();
        Run(*this, read);
        Answered(read);
        Profile profile = cache_[index];
        // The set is ordered, so its last entry is the newest change of any part read. The
        // autostart stamp goes in unconditionally, so there is a last entry when the bike is
        // stored with it.
        std::set<DateTime> times;

        profile.autostart(r.autostartReply.enabled());
        times.insert(r.autostartReply.timestamp());

        unsigned int taken = 0;
        for (unsigned int kind : Kinds) {
            if ((profile.sensors() & kind) == 0)
                continue;
            // A kind without an address is skipped, except cadence, which is also taken when its
            // state is enabled. The write has a related rule: there the power flag is enough for
            // the cadence state to be switched.
            if (!r.addressesReply.present(index, kind) &&
                !(kind == CadenceKind && r.cadenceReply.enabled()))
                continue;
            auto const type = static_cast<Sensor::Type>(kind);
            Sensor sensor = profile.sensor(type);
            if (kind == HeartrateKind) {
                // With no state to read for heart rate, an address being present is what makes the
                // sensor enabled.
                sensor.enabled(true);
                sensor.address(r.addressesReply.address(index, kind));
            } else {
                auto const& state = StateOf(r, kind);
                sensor.enabled(state.enabled());
                sensor.address(r.addressesReply.address(index, kind), state.timestamp());
                times.insert(state.timestamp());
                // Set for a sensor that is present, enabled or not, since OwnLayout goes by the
                // sensors given. Heart rate is left out because OwnLayout does not look at it.
                taken |= kind;
            }
            profile.sensor(type, sensor);
        }

        ::Orvo::Display::Settings display = profile.display();
        display.views(r.displayReply.views(index));
        // The payload has a byte for each bike at its index. When it is zero the types come from
        // OwnLayout, which also replaces the number of views just set.
        if (r.displayReply.payload()[index] != 0) {
            for (unsigned int v = 0; v < display.views(); ++v) {
                View view = display.view(v);
                for (unsigned int e = 0; e < view.elements() && e < 4; ++e) {
                    Element element = view.element(e);
                    element.type(static_cast<Element::Type>(r.displayReply.type(index, v, e)));
                    view.element(e, element);
                }
                display.view(v, view);
            }
        } else {
            OwnLayout(display, taken);
        }
        profile.display(display);
        times.insert(r.displayReply.timestamp());

        Bike bike = profile.bike().value();
        Wheel wheel = bike.wheel();
        wheel.perimeter(::Orvo::Length::Sample(Within(r.wheelReply.value(), WheelLimit(), WheelDefault)));
        bike.wheel(wheel);
        times.insert(r.wheelReply.timestamp());
        Chain chain = bike.chain();
        chain.span(::Orvo::Length::Sample(Within(r.spanReply.value(), SpanLimit(), SpanDefault)));
        times.insert(r.spanReply.timestamp());
        chain.length(
            ::Orvo::Length::Sample(Within(r.lengthReply.value(), LengthLimit(), LengthDefault)));
        times.insert(r.lengthReply.timestamp());
        Limit<::Orvo::Weight::Sample> const& heavy = ::Orvo::Constants::Finch::Weight();
        // Kept in the kilograms the unit counts, so that writing the
        // profile back compares equal and sends nothing.
        ::Orvo::Weight::Sample weight;
        weight.kilograms(r.weightReply.value() / 1000.0);
        // The same bounds as in Within, minimum included and maximum excluded. A reply of 304
        // gives 0.304 kg.
        if (weight < heavy.minimum() || !(weight < heavy.maximum()))
            weight.kilograms(WeightDefault);
        chain.weight(weight);
        times.insert(r.weightReply.timestamp());
        bike.chain(chain);
        // A stamp never set reads as 1970, so any real change wins.
        profile.bike(bike, *times.rbegin());

        cache_[index] = profile;
    });
    // cache_ is not resized after construction, so the reference lasts as long as the monitor, but
    // the next read or write of this bike changes the profile behind it.
    return cache_[index];
}

// Compares the given profile with what the unit holds now, not with the cache, which may be out of
// date. The differences are collected in one list, in the order autostart, addresses, sensor
// states, views, wheel and chain values, and travel in one transaction.
void Monitor::profile(unsigned int index, Profile const& given) {
    Check(index);
    Profile working = cache_[index];
    working = given;
    ::Orvo::Monitor::Lock const lock(*this);
    // Read after the lock is taken, so that the comparison and the writes that follow from it
    // happen under the same lock.
    Reading r(index);
    Guarded([&] {
        Items const read = r.items();
        Run(*this, read);
        Answered(read);
    });

    std::uint8_t const bike = r.bike;
    // The bikes' flag bytes follow the first payload byte: index 2 is found at payload()[3].
    unsigned int const flags = r.addressesReply.payload()[1 + index];
    Items items;
    if (working.autostart().value() != r.autostartReply.enabled())
        Add<::Orvo::Finch::Sensor::Write::Command>(items, AutostartRead + 1, bike,
                                                   working.autostart().value() ? 1 : 0,
                                                   AutostartRead, 0);
    auto addresses = std::make_unique<SensorAddresses::Write::Command>(
        index, r.addressesReply, working.sensor(static_cast<Sensor::Type>(HeartrateKind)),
        working.sensor(static_cast<Sensor::Type>(SpeedKind)),
        working.sensor(static_cast<Sensor::Type>(CadenceKind)),
        working.sensor(static_cast<Sensor::Type>(PowerKind)));
    if (addresses->changed()) {
        // The reply is built from the command, so it has to be made before the command is moved
        // into the list and the pointer is left null.
        auto reply = std::make_unique<SensorAddresses::Write::Reply>(*addresses);
        items.emplace_back(std::move(addresses), std::move(reply));
    }
    bool switched = false;
    // A state is written only for a sensor the unit had flagged when it was read. Cadence also
    // passes under the power flag: flags of 8 allow the cadence and power states to be switched,
    // but not speed.
    struct State {
        unsigned int kind;
        bool flagged;
        std::uint16_t read;
    } const states[] = {
        {SpeedKind, (flags & SpeedKind) != 0, SpeedRead},
        {CadenceKind, (flags & (CadenceKind | PowerKind)) != 0, CadenceRead},
        {PowerKind, (flags & PowerKind) != 0, PowerRead},
    };
    for (State const& s : states) {
        bool const on = On(working, s.kind);
        if (s.flagged && on != StateOf(r, s.kind).enabled()) {
            Add<::Orvo::Finch::Sensor::Write::Command>(
                items, static_cast<std::uint16_t>(s.read + 1), bike, on ? 1 : 0, s.read, 1);
            switched = true;
        }
    }
    auto views = std::make_unique<Display::Write::Command>(index, r.displayReply, working.display());
    // Switching a sensor sends the views as well, even if they compare equal. `switched` must
    // therefore be settled by the loop above before this test.
    if (switched || views->changed()) {
        auto reply = std::make_unique<Display::Write::Reply>(*views);
        items.emplace_back(std::move(views), std::move(reply));
    }
    Bike const& frame = working.bike().value();
    // `unit` is the raw number from the reply, and dividing it by `scale` gives the centimetres or
    // kilograms that `value` is in.
    struct Value {
        std::uint16_t read;
        std::uint16_t unit;
        double scale;
        double value;
    } const values[] = {
        {WheelRead, r.wheelReply.value(), 10.0, frame.wheel().perimeter().value().centimeters()},
        {SpanRead, r.spanReply.value(), 10.0, frame.chain().span().value().centimeters()},
        {LengthRead, r.lengthReply.value(), 10.0, frame.chain().length().value().centimeters()},
        {WeightRead, r.weightReply.value(), 1000.0, frame.chain().weight().value().kilograms()},
    };
    for (Value const& v : values) {
        // An exact comparison of doubles works because the read gets its values by the same
        // division. What is sent is rounded to the nearest step: 41.26 cm is 412.6, plus 0.5 is
        // 413.1, sent as 413. Without the half, a product just under a whole number would lose a
        // step.
        if (v.unit / v.scale != v.value)
            Add<Bikechain::Write::Command>(
                items, static_cast<std::uint16_t>(v.read + 1), bike,
                static_cast<std::uint16_t>(static_cast<long long>(v.value * v.scale + 0.5)),
                v.read);
    }
    // The list is empty when nothing differs; Run is called all the same.
    Guarded([&] {
        Run(*this, items);
        // As for the rider: a write the unit marks failed is not done.
        Answered(items);
    });
    // Stored only after the unit has answered, so a failed write leaves the cached profile
    // unchanged.
    cache_[index] = working;
}

unsigned int Monitor::current() {
    return Guarded([this] {
        TimestampedByte::Read::Command read(InUseRead, 0);
        TimestampedByte::Read::Reply reply(read);
        Exchange(*this, read, reply);
        Answered(reply);
        unsigned int const number = reply.value();
        // Tested before the subtraction below, where a 0 would wrap to a huge index. The limit's
        // upper bound is exclusive, so 1 to 4 stands for bikes 1 to 3, returned as 0 to 2.
        if (number < 1 || number > Bikes)
            throw ::Orvo::Connection::Exception(
                Exception::OutOfRange<unsigned int>(number, Limit<unsigned int>(1, Bikes + 1)));
        return number - 1;
    });
}

void Monitor::current(unsigned int index) {
    Check(index);
    Guarded([&] {
        // The unit counts bikes from 1, so index 0 is sent as 1. Check has already bounded the
        // index, so the cast to a byte loses nothing.
        Byte::Write::Command write(InUseWrite, static_cast<std::uint8_t>(index + 1), InUseRead);
        Byte::Write::Reply reply(write);
        Exchange(*this, write, reply);
    });
}

} // namespace Equipment
} // namespace Finch
} // namespace Orvo
