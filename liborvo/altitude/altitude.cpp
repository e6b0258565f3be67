// The altitude lap and the family's instances.
#include "liborvo/altitude/altitude.h"

namespace Orvo {
namespace Altitude {

// Stores the altitude part of a lap beside the index, start and duration kept by Circuit::Lap. The
// forms without those three leave that base at its defaults.
Lap::Lap() : altitude_(), ascent_(), descent_() {}
Lap::Lap(Essential<Sample> const& altitude) : altitude_(altitude), ascent_(), descent_() {}
Lap::Lap(Essential<Sample> const& altitude, Optional<Sample> const& ascent,
         Optional<Sample> const& descent)
    : altitude_(altitude), ascent_(ascent), descent_(descent) {}
// Circuit::Lap is a virtual base, so its initialiser takes effect only when this class is the
// complete object; a class derived from this one must pass index, start and duration to it itself.
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Essential<Sample> const& altitude)
    : Circuit::Lap(index, start, duration), altitude_(altitude), ascent_(), descent_() {}
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Essential<Sample> const& altitude, Optional<Sample> const& ascent,
         Optional<Sample> const& descent)
    : Circuit::Lap(index, start, duration), altitude_(altitude), ascent_(ascent),
      descent_(descent) {}
Lap::Lap(Lap const& other) = default;
Lap& Lap::operator=(Lap const& other) = default;
Lap::~Lap() {}

} // namespace Altitude

// The empty argument drops `extern`, turning the header's declarations into the single set of
// definitions.
ORVO_ALTITUDE_INSTANCES()

} // namespace Orvo
