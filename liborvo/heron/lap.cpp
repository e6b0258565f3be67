// The combined Heron lap.
#include "liborvo/heron/lap.h"

namespace Orvo {
namespace Heron {

Lap::Lap() = default;

Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Essential<Heartrate::Sample> const& heartrate, Essential<Speed::Sample> const& speed,
         Essential<Pace::Sample> const& pace, Cumulative<Distance::Sample> const& distance,
         Essential<unsigned char> const& cadence, Location::Sample const& location,
         Optional<Length::Sample> const& stride)
    : Circuit::Lap(index, start, duration), Heartrate::Lap(heartrate), Speed::Lap(speed),
      Pace::Lap(pace), Distance::Lap(distance, stride), Cadence::Lap(cadence),
      Location::Lap(location) {}

Lap::Lap(Lap const& other) = default;

// Part by part in base order; each part assigns the shared Circuit::Lap as
// well, which only repeats the same values.
Lap& Lap::operator=(Lap const& other) {
    if (this != &other) {
        Heartrate::Lap::operator=(other);
        Speed::Lap::operator=(other);
        Pace::Lap::operator=(other);
        Distance::Lap::operator=(other);
        Cadence::Lap::operator=(other);
        Location::Lap::operator=(other);
    }
    return *this;
}

Lap::~Lap() = default;

} // namespace Heron
} // namespace Orvo
