// The power family: power values as the device records them (samples in 16
// bits, lap and exercise statistics in 32), the time-keyed samples of an
// exercise and the power part of laps.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/exercise/part.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/export.h"

#include <map>

namespace Orvo {
namespace Power {

// Values by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, unsigned short>;

class ORVO_EXPORT Lap : public Detail::Part<Lap, ::Orvo::Circuit::Lap, Essential<unsigned int>> {
public:
    Lap();
    explicit Lap(Essential<unsigned int> const& power);
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Essential<unsigned int> const& power);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;

    Essential<unsigned int> const& power() const noexcept { return part_; }
};

} // namespace Power
} // namespace Orvo
