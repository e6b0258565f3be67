// The pace family's values.
#include "liborvo/pace/pace.h"

namespace Orvo {
namespace Pace {

Sample::Sample() : perkm_(), permile_() {}

Lap::Lap() {}
Lap::Lap(Essential<Sample> const& pace) : Part(pace) {}
// Circuit::Lap is a virtual base, so this constructor, not Part, initialises it when a Lap is the
// complete object.
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Essential<Sample> const& pace)
    : Circuit::Lap(index, start, duration), Part(pace) {}
Lap::Lap(Lap const& other) = default;
Lap& Lap::operator=(Lap const& other) = default;
Lap::~Lap() {}

Focus::Focus() {}
Focus::Focus(Limit<Sample> const& limit) : Part(limit) {}
Focus::Focus(Focus const& other) = default;
Focus& Focus::operator=(Focus const& other) = default;
Focus::~Focus() {}

} // namespace Pace

// The empty argument drops the extern with which the header only declares these instantiations, so
// they are defined here.
ORVO_PACE_INSTANCES()

} // namespace Orvo
