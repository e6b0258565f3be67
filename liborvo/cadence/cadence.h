// The cadence family: cadence values as the device records them (one byte,
// in the device's unit), the time-keyed samples of an exercise and the
// cadence part of laps and phase results.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/exercise/part.h"
#include "liborvo/phase/result.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/export.h"

#include <map>

namespace Orvo {
namespace Cadence {

// Values by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, unsigned char>;

class ORVO_EXPORT Lap : public Detail::Part<Lap, ::Orvo::Circuit::Lap, Essential<unsigned char>> {
public:
    Lap();
    explicit Lap(Essential<unsigned char> const& cadence);
    // The value built in its place by `made`.
    template <typename Make>
    explicit Lap(Detail::Made<Make> const& made) : Part(made) {}
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Essential<unsigned char> const& cadence);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;

    Essential<unsigned char> const& cadence() const noexcept { return part_; }
};

class ORVO_EXPORT Phase
    : public Detail::Part<Phase, ::Orvo::Phase::Result, Essential<unsigned char>> {
public:
    Phase();
    explicit Phase(Essential<unsigned char> const& cadence);
    Phase(Phase const& other);
    Phase& operator=(Phase const& other);
    ~Phase() override;

    Essential<unsigned char> const& cadence() const noexcept { return part_; }
};

} // namespace Cadence
} // namespace Orvo
