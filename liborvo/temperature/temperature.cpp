// The temperature lap and the family's instances.
#include "liborvo/temperature/temperature.h"

namespace Orvo {
namespace Temperature {

Lap::Lap() {}
Lap::Lap(Essential<Sample> const& temperature) : Part(temperature) {}
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Essential<Sample> const& temperature)
    : Circuit::Lap(index, start, duration), Part(temperature) {}
Lap::Lap(Lap const& other) = default;
Lap& Lap::operator=(Lap const& other) = default;
Lap::~Lap() {}

} // namespace Temperature

ORVO_TEMPERATURE_INSTANCES()

} // namespace Orvo
