// The cadence lap and phase part.
#include "liborvo/cadence/cadence.h"

namespace Orvo {
namespace Cadence {

// Adds one cadence value to laps and phase results, with storage left to the shared Part base.
Lap::Lap() {}
Lap::Lap(Essential<unsigned char> const& cadence) : Part(cadence) {}
// Circuit::Lap is a virtual base, so a class derived from this one must initialise it itself;
// these arguments would then be ignored.
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Essential<unsigned char> const& cadence)
    : Circuit::Lap(index, start, duration), Part(cadence) {}
Lap::Lap(Lap const& other) = default;
Lap& Lap::operator=(Lap const& other) = default;
Lap::~Lap() {}

Phase::Phase() {}
Phase::Phase(Essential<unsigned char> const& cadence) : Part(cadence) {}
Phase::Phase(Phase const& other) = default;
Phase& Phase::operator=(Phase const& other) = default;
Phase::~Phase() {}

} // namespace Cadence
} // namespace Orvo
