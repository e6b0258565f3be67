// The shared lap part.
#include "liborvo/circuit/lap.h"

namespace Orvo {
namespace Circuit {

// Adds a lap number to the timing kept by Period.
Lap::Lap() : Period(), index_(0) {}

Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration)
    : Period(start, duration), index_(index) {}

// The base is named because omitting it would default-construct Period and lose the copied timing.
Lap::Lap(Lap const& other) : Period(other), index_(other.index_) {}

Lap& Lap::operator=(Lap const& other) {
    Period::operator=(other);
    index_ = other.index_;
    return *this;
}

Lap::~Lap() {}

} // namespace Circuit
} // namespace Orvo
