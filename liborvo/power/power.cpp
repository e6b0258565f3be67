// The power lap part.
#include "liborvo/power/power.h"

namespace Orvo {
namespace Power {

// Hands the lap's power to the Part base and leaves copying to the defaults.
Lap::Lap() {}
Lap::Lap(Essential<unsigned int> const& power) : Part(power) {}
// Circuit::Lap is initialised here by name, which C++ allows only for a direct or virtual base.
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Essential<unsigned int> const& power)
    : Circuit::Lap(index, start, duration), Part(power) {}
Lap::Lap(Lap const& other) = default;
Lap& Lap::operator=(Lap const& other) = default;
Lap::~Lap() {}

} // namespace Power
} // namespace Orvo
