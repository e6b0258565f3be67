// The values of the library's fixed limits and sets. Each accessor builds
// its value on first use and never destroys it (threads may still read one
// while the process exits); the load-time pass at the end builds them all,
// model by model, when the library is loaded.
#include "liborvo/constants/constants.h"

#include "liborvo/system/measure.h"
// --- device character tables (built by the load pass below) ---
#include "liborvo/text/tables.h"
// --- end of device character tables ---

#include <cmath>

namespace Orvo {

namespace {

// A value built once and kept for the life of the process.
template <typename T, typename Make>
T const& Kept(Make make) {
    return *new T(make());
}

#define ORVO_CONSTANT(Type, Name, ...)                                                             \
    Type const& Name() {                                                                           \
        static Type const& value = Kept<Type>([] { return Type(__VA_ARGS__); });                   \
        return value;                                                                              \
    }

using Constants::Set;
using Constants::SportLimits;
using Constants::UserLimits;

template <typename T>
Limit<T> Bounds(T const& minimum, T const& maximum) {
    return Limit<T>(minimum, maximum);
}

Limit<unsigned char> Bytes(unsigned char minimum, unsigned char maximum) {
    return Limit<unsigned char>(minimum, maximum);
}

// --- Quantities of the device data model, built as its samples ---

Limit<Weight::Sample> Pounds(double minimum, double maximum) {
    return Limit<Weight::Sample>(Weight::Sample(minimum), Weight::Sample(maximum));
}

// From the centimetres and inches of each bound.
Limit<Height::Sample> Heights(unsigned int fromCentimeters, unsigned int toCentimeters,
                              unsigned int fromInches, unsigned int toInches) {
    return Limit<Height::Sample>(
        Height::Sample(Height::Metric(fromCentimeters), Height::Imperial(fromInches)),
        Height::Sample(Height::Metric(toCentimeters), Height::Imperial(toInches)));
}

Limit<Distance::Sample> Kilometers(double minimum, double maximum) {
    return Limit<Distance::Sample>(Distance::Sample(minimum), Distance::Sample(maximum));
}

Limit<Length::Sample> Centimeters(double minimum, double maximum) {
    return Limit<Length::Sample>(Length::Sample(minimum), Length::Sample(maximum));
}

// Energies are given in calories and kept as the samples of their joules.
Limit<Consumption::Sample> Calories(unsigned int minimum, unsigned int maximum) {
    return Limit<Consumption::Sample>(Consumption::Sample(Consumption::Calories2Joules(minimum)),
                                      Consumption::Sample(Consumption::Calories2Joules(maximum)));
}

// --- End of the data model's quantities ---

// The user limits that most models share: weight 44.0 to 439.1 pounds,
// height 90 to 212 cm.
UserLimits UserBounds(Date const& from, Date const& to, unsigned int inches,
                      std::optional<Limit<unsigned char>> maximumHeartrate,
                      std::optional<Limit<unsigned char>> sittingHeartrate,
                      std::optional<Limit<unsigned char>> vo2max, std::optional<Set> activityLevels) {
    return UserLimits{
        Bounds(from, to), Pounds(44.0, 439.1), Heights(90, 212, 36, inches),
        maximumHeartrate, sittingHeartrate,    vo2max,
        activityLevels,
    };
}

UserLimits Full(Date const& from, Date const& to) {
    return UserBounds(from, to, 84, Bytes(0, 255), Bytes(0, 255), Bytes(0, 255), Set{0, 1, 2, 3});
}

UserLimits Multisport() {
    return UserBounds(Date(1920, 1, 1), Date(2100, 1, 1), 84, Bytes(100, 241), Bytes(15, 91),
                Bytes(10, 96), Set{0, 1, 2, 3});
}

// The sport-profile rules; `extra` is the GPS models' additional set, and
// the last set comes from the model's six-entry table.
SportLimits Sport(std::vector<Set> extra, std::vector<unsigned int> const& table,
                  double autolapMaximum) {
    std::vector<Set> sets = {{0, 1, 2, 3}, {0, 1}, {0, 1, 2, 3}, {0, 1}, {0, 1, 2}};
    sets.insert(sets.end(), extra.begin(), extra.end());
    sets.push_back(Set(table.begin(), table.end()));
    // --- sport profiles' default autolap ---
    Enum<Product::Autolap::State> const state(Product::Autolap::Off,
                                              {Product::Autolap::Off, Product::Autolap::On});
    Limit<Distance::Sample> const distance = Kilometers(0.1, autolapMaximum);
    Limited<Distance::Sample> const kilometer(Distance::Sample(1.0), distance);
    Product::Autolap const autolap(state, kilometer);
    return SportLimits{sets,
                       Limited<unsigned int>(2u, Limit<unsigned int>(0, 4)),
                       state,
                       distance,
                       kilometer,
                       autolap,
                       Optional<Product::Autolap>(autolap)};
    // --- end of the sport profiles' default autolap ---
}

std::vector<unsigned int> const SixZeros = {0, 0, 0, 0, 0, 0};

// The clock limit of the Siskin and the Dunlin.
Limit<DateTime> Clock2000() {
    return Bounds(DateTime(2000, 1, 1, 0, 0, 0), DateTime(2099, 1, 1, 23, 59, 59));
}

} // namespace

namespace Gannet {

std::uint32_t CurrentVersion() noexcept {
    return 22;
}

ORVO_CONSTANT(Net::IP::V4::Address, Loopback, 127, 0, 0, 1)

} // namespace Gannet

namespace Constants {

namespace Siskin {
ORVO_CONSTANT(UserLimits, User, Full(Date(1920, 1, 1), Date(2020, 1, 1)))
ORVO_CONSTANT(Limit<DateTime>, Clock, Clock2000())
ORVO_CONSTANT(Limit<long long>, TimeOffset, -86400000LL, 86400000LL)
} // namespace Siskin

namespace Pipit {
ORVO_CONSTANT(UserLimits, User,
              UserBounds(Date(1920, 1, 1), Date(2100, 1, 1), 84, std::nullopt, std::nullopt,
                           std::nullopt, std::nullopt))
} // namespace Pipit

namespace Linnet {
ORVO_CONSTANT(UserLimits, User, Full(Date(1920, 1, 1), Date(2020, 1, 1)))
} // namespace Linnet

namespace Dunlin {
ORVO_CONSTANT(UserLimits, User, Full(Date(1920, 1, 1), Date(2020, 1, 1)))
ORVO_CONSTANT(Limit<DateTime>, Clock, Clock2000())
ORVO_CONSTANT(Limit<long long>, TimeOffset, -86400000LL, 86400000LL)
} // namespace Dunlin

namespace Robin {
ORVO_CONSTANT(UserLimits, User, Full(Date(1920, 1, 1), Date(2020, 1, 1)))
ORVO_CONSTANT(std::vector<Set>, Sets, {{0, 1}, {12, 24}, {0, 1, 2}})
ORVO_CONSTANT(std::vector<Limit<unsigned char>>, Bytes,
              {::Orvo::Bytes(1, 55), ::Orvo::Bytes(1, 55)})
} // namespace Robin

namespace Wren {
ORVO_CONSTANT(UserLimits, User,
              UserBounds(Date(1920, 1, 1), Date(2175, 12, 31), 84, ::Orvo::Bytes(100, 241),
                           ::Orvo::Bytes(15, 91), ::Orvo::Bytes(10, 96), std::nullopt))
ORVO_CONSTANT(std::vector<Color>, Colors,
              {Color(0, 0, 0, 255), Color(255, 255, 255, 255), Color(0, 0, 0, 0),
               Color(255, 0, 0, 255), Color(168, 168, 168, 255), Color(230, 232, 250, 255),
               Color(140, 120, 83, 255), Color(205, 127, 50, 255)})
} // namespace Wren

namespace Finch {
ORVO_CONSTANT(UserLimits, User,
              UserBounds(Date(1930, 1, 1), Date(2029, 12, 31), 83, ::Orvo::Bytes(100, 241),
                           ::Orvo::Bytes(15, 91), std::nullopt, std::nullopt))
ORVO_CONSTANT(Limit<unsigned int>, Count, 0u, 8u)
ORVO_CONSTANT(Limit<::Orvo::Distance::Sample>, Distance, Kilometers(0.1, 999.91))
ORVO_CONSTANT(Limit<Consumption::Sample>, Energy, Calories(10000u, 60000000u))
ORVO_CONSTANT(Limit<Orvo::Duration>, Duration, Orvo::Duration(1u, 0),
              Orvo::Duration(99u, 59, 59, 1))
ORVO_CONSTANT(std::vector<Limit<unsigned char>>, Bytes,
              {::Orvo::Bytes(1, 55), ::Orvo::Bytes(1, 55)})
ORVO_CONSTANT(std::vector<Limit<Length::Sample>>, Lengths,
              {Centimeters(100.0, 400.0), Centimeters(30.0, 60.0), Centimeters(100.0, 200.0)})
ORVO_CONSTANT(Limit<::Orvo::Weight::Sample>, Weight,
              Pounds(::Orvo::Weight::Kilograms2Pounds(0.2), ::Orvo::Weight::Kilograms2Pounds(0.4)))
ORVO_CONSTANT(Limit<Date>, EventDates, Date(1920, 1, 1), Date(2100, 1, 1))
} // namespace Finch

// The Ibis's imperial height bounds are its metric ones in inches, cut to
// whole inches: 90 cm and 212 cm give 35 and 83.
namespace Ibis {
ORVO_CONSTANT(UserLimits, User,
              UserLimits{Bounds(Date(1900, 1, 1), Date(2099, 12, 31)), Pounds(33.0, 441.0),
                         Heights(90, 212, static_cast<unsigned int>(Height::Centimeters2Inches(90)),
                                 static_cast<unsigned int>(Height::Centimeters2Inches(212))),
                         std::nullopt, std::nullopt, std::nullopt, std::nullopt})
ORVO_CONSTANT(std::vector<Limit<unsigned int>>, Limits,
              {Bounds(15u, 17u), Bounds(0u, 10u), Bounds(1u, 3u)})
ORVO_CONSTANT(std::vector<Set>, Sets, {{0, 4, 5}, {0}, {0, 1}, {0, 1}, {0, 1}, {1, 2, 4}, {12, 24}})
ORVO_CONSTANT(std::set<std::u16string>, Languages,
              {u"de", u"en", u"es", u"fr", u"it", u"pt", u"fi", u"sv"})
ORVO_CONSTANT(Limit<DateTime>, Clock,
              Bounds(DateTime(1970, 1, 1, 0, 0, 0), DateTime(2100, 1, 1, 0, 0, 0)))
ORVO_CONSTANT(Consumption::Sample, Energy, Consumption::Sample())
} // namespace Ibis

// The Heron's autolap limit ends one step of double precision above 99.91,
// so 99.91 itself is inside it.
namespace Heron {
ORVO_CONSTANT(UserLimits, User, Multisport())
ORVO_CONSTANT(SportLimits, Sport, ::Orvo::Sport({}, {0, 1, 2, 3, 4, 5}, 99.91000000000001))
ORVO_CONSTANT(std::vector<Limit<unsigned char>>, Bytes,
              {::Orvo::Bytes(1, 63), ::Orvo::Bytes(1, 110)})
ORVO_CONSTANT(Optional<DateTime>, Start, DateTime())
ORVO_CONSTANT(std::vector<Set>, Sets, {{0, 1}, {0, 1, 2}})
ORVO_CONSTANT(Set, Exercise, {0, 1})
} // namespace Heron

namespace Egret {
ORVO_CONSTANT(UserLimits, User, Multisport())
ORVO_CONSTANT(SportLimits, Sport, ::Orvo::Sport({}, SixZeros, 99.941))
ORVO_CONSTANT(std::vector<Limit<unsigned char>>, Bytes,
              {::Orvo::Bytes(1, 63), ::Orvo::Bytes(1, 110)})
ORVO_CONSTANT(Optional<DateTime>, Start, DateTime())
ORVO_CONSTANT(std::vector<Set>, Sets, {{0, 1}, {0, 1}, {0, 1, 2}})
ORVO_CONSTANT(Set, Exercise, {0, 1})
} // namespace Egret

namespace Plover {
ORVO_CONSTANT(SportLimits, Sport, ::Orvo::Sport({{0, 1}}, SixZeros, 99.941))
ORVO_CONSTANT(Optional<DateTime>, Start, DateTime())
ORVO_CONSTANT(Set, Zones, {0, 1})
} // namespace Plover

namespace Avocet {
ORVO_CONSTANT(SportLimits, Sport, ::Orvo::Sport({{0, 1}}, SixZeros, 99.941))
ORVO_CONSTANT(Optional<DateTime>, Start, DateTime())
ORVO_CONSTANT(Set, Exercise, {0, 1})
} // namespace Avocet

} // namespace Constants

namespace {

// Builds every value when the library is loaded, in the order the models
// are registered; anything that asks earlier builds its value itself.
bool const Built = [] {
    namespace C = Constants;
    Gannet::Loopback();
    C::Siskin::User(), C::Siskin::Clock(), C::Siskin::TimeOffset();
    C::Pipit::User();
    C::Linnet::User();
    // --- device character tables: between the Linnet and the Dunlin ---
    Text::Tables::Con7(), Text::Tables::Con5Plus(), Text::Tables::Morvane();
    // --- end of device character tables ---
    C::Dunlin::User(), C::Dunlin::Clock(), C::Dunlin::TimeOffset();
    C::Robin::User(), C::Robin::Sets(), C::Robin::Bytes();
    C::Wren::User(), C::Wren::Colors();
    C::Finch::User(), C::Finch::Count(), C::Finch::Distance(), C::Finch::Energy();
    C::Finch::Duration(), C::Finch::Bytes(), C::Finch::Lengths(), C::Finch::Weight();
    C::Finch::EventDates();
    C::Ibis::User(), C::Ibis::Limits(), C::Ibis::Sets(), C::Ibis::Languages(), C::Ibis::Clock();
    C::Ibis::Energy();
    C::Heron::User(), C::Heron::Sport(), C::Heron::Bytes(), C::Heron::Start();
    C::Heron::Sets(), C::Heron::Exercise();
    C::Egret::User(), C::Egret::Sport(), C::Egret::Bytes(), C::Egret::Start();
    C::Egret::Sets(), C::Egret::Exercise();
    C::Plover::Sport(), C::Plover::Start(), C::Plover::Zones();
    C::Avocet::Sport(), C::Avocet::Start(), C::Avocet::Exercise();
    return true;
}();

} // namespace

} // namespace Orvo

#undef ORVO_CONSTANT
