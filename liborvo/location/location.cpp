// The location values.
#include "liborvo/location/location.h"

#include "liborvo/system/kept.h"
#include "liborvo/system/limited.h"

namespace Orvo {
namespace Location {

// A value-initialised Optional is absent. Presence is fixed at construction, so a sample built
// here or from two coordinates refuses the detail setters for its whole life.
Sample::Sample() : longitude_(0.0), latitude_(0.0), satellites_(), fix_(), utc_() {}

Sample::Sample(double longitude, double latitude)
    : longitude_(longitude), latitude_(latitude), satellites_(), fix_(), utc_() {}

Sample::Sample(double longitude, double latitude, unsigned int satellites, unsigned int fix)
    : longitude_(longitude), latitude_(latitude), satellites_(satellites), fix_(fix), utc_() {}

Sample::Sample(double longitude, double latitude, unsigned int satellites, unsigned int fix,
               DateTime const& utc)
    : longitude_(longitude), latitude_(latitude), satellites_(satellites), fix_(fix), utc_(utc) {}

Sample::Sample(double longitude, double latitude, Optional<unsigned int> const& satellites,
               Optional<unsigned int> const& fix, Optional<DateTime> const& utc)
    : longitude_(longitude), latitude_(latitude), satellites_(satellites), fix_(fix), utc_(utc) {}

// Copy construction keeps an absent detail absent. Assignment instead keeps the target's own
// presence, so the two can give different results from one source.
Sample::Sample(Sample const& other) = default;
Sample::~Sample() {}

Sample& Sample::operator=(Sample const& other) {
    if (this == &other)
        return *this;
    // Trial copies take the refusals; this sample changes only once every
    // optional is known to go through.
    Optional<unsigned int> satellites(satellites_);
    Optional<unsigned int> fix(fix_);
    Optional<DateTime> utc(utc_);
    // The lambda writes only to the locals. With 5, 1 and no time as target and 8, 2 and noon as
    // source, the locals reach 8 and 2 before the time refuses, and the members still hold 5 and
    // 1.
    Detail::AssignOrRefuse(other, [&] {
        satellites = other.satellites_;
        fix = other.fix_;
        utc = other.utc_;
    });
    // Each local was copied from its member and so has the same presence, which means the presence
    // rule cannot refuse here.
    satellites_ = satellites;
    fix_ = fix;
    utc_ = utc;
    longitude_ = other.longitude_;
    latitude_ = other.latitude_;
    return *this;
}

// The by-value setters refuse over a kept copy: their parameter is gone by
// the time the refusal is caught.
void Sample::satellites(unsigned int value) {
    satellites_ = Detail::Keep(value);
}

void Sample::fix(unsigned int value) {
    fix_ = Detail::Keep(value);
}

void Sample::utc(DateTime const& value) {
    // The parameter refers to the caller's object, which outlives this call, so no kept copy is
    // needed.
    utc_ = value;
}

Lap::Lap() {}
Lap::Lap(Sample const& location) : Part(location) {}
// Circuit::Lap can be initialised here because it is a virtual base, built by the most derived
// class. The constructor from a location alone leaves it default-built.
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Sample const& location)
    : Circuit::Lap(index, start, duration), Part(location) {}
Lap::Lap(Lap const& other) = default;
Lap& Lap::operator=(Lap const& other) = default;
Lap::~Lap() {}

} // namespace Location

template class Exception::Argument<Location::Sample&>;

} // namespace Orvo
