// The library's fixed values: the device-service protocol version and
// address, and the limits and allowed-value sets of each training-computer
// model. The models read their settings' rules from here. Every value is
// built once, on its first use, and lives until the process ends, so no
// caller (not even another static object) can see one before it is built.
//
// Limits read as everywhere in the library: minimum inclusive, maximum
// exclusive, unless the owning model says otherwise. Values of the device
// data model are its samples: a distance built from kilometres, a length
// from centimetres, an energy from joules, a weight from pounds, a height
// from a metric measure in centimetres and an imperial one in inches. A set
// holds the allowed numbers of one enumerated setting.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/distance/length.h"
#include "liborvo/height/height.h"
#include "liborvo/net/address.h"
// --- sport profiles' default autolap ---
#include "liborvo/product/autolap.h"
#include "liborvo/system/enum.h"
// --- end of the sport profiles' default autolap ---
#include "liborvo/system/calendar.h"
#include "liborvo/system/color.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"
#include "liborvo/weight/weight.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Orvo {

namespace Gannet {

// The protocol version that the link sends in its version handshake: 22.
ORVO_EXPORT std::uint32_t CurrentVersion() noexcept;

// Where the device service listens: 127.0.0.1.
ORVO_EXPORT Net::IP::V4::Address const& Loopback();

} // namespace Gannet

namespace Constants {

using Set = std::set<unsigned int>;

// What a model's user profile accepts. A setting the model does not have
// is absent.
struct UserLimits {
    Limit<Date> birthday;
    Limit<Weight::Sample> weight;
    Limit<Height::Sample> height;
    std::optional<Limit<unsigned char>> maximumHeartrate;
    std::optional<Limit<unsigned char>> sittingHeartrate;
    std::optional<Limit<unsigned char>> vo2max;
    std::optional<Set> activityLevels;
};

// The sport-profile rules of the multisport and GPS models.
struct SportLimits {
    // In the model's order; the last one is made from the model's six-entry
    // table.
    std::vector<Set> sets;
    Limited<unsigned int> volume;
    // --- sport profiles' default autolap ---
    // The autolap state 0 within the states {0, 1}, the autolap distance
    // limit, the distance 1.0 km within it, the default autolap made of the
    // two, and the optional autolap holding it.
    Enum<Product::Autolap::State> autolapState;
    Limit<Distance::Sample> autolapDistance;
    Limited<Distance::Sample> autolapDefault;
    Product::Autolap autolap;
    Optional<Product::Autolap> optionalAutolap;
    // --- end of the sport profiles' default autolap ---
};

namespace Siskin {
ORVO_EXPORT UserLimits const& User();
ORVO_EXPORT Limit<DateTime> const& Clock();
// Milliseconds, one day either way.
ORVO_EXPORT Limit<long long> const& TimeOffset();
} // namespace Siskin

namespace Pipit {
ORVO_EXPORT UserLimits const& User();
} // namespace Pipit

namespace Linnet {
ORVO_EXPORT UserLimits const& User();
} // namespace Linnet

namespace Dunlin {
ORVO_EXPORT UserLimits const& User();
ORVO_EXPORT Limit<DateTime> const& Clock();
ORVO_EXPORT Limit<long long> const& TimeOffset();
} // namespace Dunlin

namespace Robin {
ORVO_EXPORT UserLimits const& User();
// {0, 1}, {12, 24}, {0, 1, 2}.
ORVO_EXPORT std::vector<Set> const& Sets();
// Two byte limits, 1 to 55.
ORVO_EXPORT std::vector<Limit<unsigned char>> const& Bytes();
} // namespace Robin

namespace Wren {
ORVO_EXPORT UserLimits const& User();
ORVO_EXPORT std::vector<Color> const& Colors();
} // namespace Wren

namespace Finch {
ORVO_EXPORT UserLimits const& User();
ORVO_EXPORT Limit<unsigned int> const& Count();
ORVO_EXPORT Limit<::Orvo::Distance::Sample> const& Distance();
// 10000 to 60000000 calories, as joules.
ORVO_EXPORT Limit<Consumption::Sample> const& Energy();
ORVO_EXPORT Limit<Orvo::Duration> const& Duration();
ORVO_EXPORT std::vector<Limit<unsigned char>> const& Bytes();
ORVO_EXPORT std::vector<Limit<Length::Sample>> const& Lengths();
// Built from 0.2 and 0.4 kg, as pounds.
ORVO_EXPORT Limit<Weight::Sample> const& Weight();
// The calendar event dates of the models after the Finch: 1920-01-01 up to,
// not including, 2100-01-01.
ORVO_EXPORT Limit<Date> const& EventDates();
} // namespace Finch

namespace Ibis {
ORVO_EXPORT UserLimits const& User();
// 15 to 17, 0 to 10, 1 to 3.
ORVO_EXPORT std::vector<Limit<unsigned int>> const& Limits();
// {0, 4, 5}, {0}, {0, 1} three times, {1, 2, 4}, {12, 24}.
ORVO_EXPORT std::vector<Set> const& Sets();
ORVO_EXPORT std::set<std::u16string> const& Languages();
ORVO_EXPORT Limit<DateTime> const& Clock();
// The zero energy of an exercise file, which records none.
ORVO_EXPORT Consumption::Sample const& Energy();
} // namespace Ibis

namespace Heron {
ORVO_EXPORT UserLimits const& User();
ORVO_EXPORT SportLimits const& Sport();
// 1 to 63 and 1 to 110.
ORVO_EXPORT std::vector<Limit<unsigned char>> const& Bytes();
// Holds DateTime().
ORVO_EXPORT Optional<DateTime> const& Start();
// The exercise scheduler's {0, 1}, then {0, 1, 2}.
ORVO_EXPORT std::vector<Set> const& Sets();
// The exercise decoder's set.
ORVO_EXPORT Set const& Exercise();
} // namespace Heron

namespace Egret {
ORVO_EXPORT UserLimits const& User();
ORVO_EXPORT SportLimits const& Sport();
ORVO_EXPORT std::vector<Limit<unsigned char>> const& Bytes();
ORVO_EXPORT Optional<DateTime> const& Start();
// {0, 1}, the logo's {0, 1}, then {0, 1, 2}.
ORVO_EXPORT std::vector<Set> const& Sets();
ORVO_EXPORT Set const& Exercise();
} // namespace Egret

namespace Plover {
ORVO_EXPORT SportLimits const& Sport();
ORVO_EXPORT Optional<DateTime> const& Start();
// The zone feature's set.
ORVO_EXPORT Set const& Zones();
} // namespace Plover

namespace Avocet {
ORVO_EXPORT SportLimits const& Sport();
ORVO_EXPORT Optional<DateTime> const& Start();
ORVO_EXPORT Set const& Exercise();
} // namespace Avocet

} // namespace Constants
} // namespace Orvo
