// The pace family: the time per kilometre and per mile, two independent
// durations (the decoders derive both from a speed), the time-keyed samples
// of an exercise, and the pace part of laps and focuses. A pace sample has
// no ordering.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/exercise/part.h"
#include "liborvo/focus/base.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <map>

namespace Orvo {
namespace Pace {

class ORVO_EXPORT Sample {
public:
    Sample();
    Sample(Duration const& perkm, Duration const& permile) noexcept
        : perkm_(perkm), permile_(permile) {}

    Duration const& perkm() const noexcept { return perkm_; }
    Duration const& permile() const noexcept { return permile_; }
    // Each replaces its own field only.
    void perkm(Duration const& value) { perkm_ = value; }
    void permile(Duration const& value) { permile_ = value; }

private:
    Duration perkm_;
    Duration permile_;
};

// Samples by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, Sample>;

// The source of a recorded pace, in the device's own numbering.
enum Sensor : std::int32_t { First = 0, Second = 1, Third = 2, Fourth = 3 };

class ORVO_EXPORT Lap : public Detail::Part<Lap, ::Orvo::Circuit::Lap, Essential<Sample>> {
public:
    Lap();
    explicit Lap(Essential<Sample> const& pace);
    // The value built in its place by `made`.
    template <typename Make>
    explicit Lap(Detail::Made<Make> const& made) : Part(made) {}
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Essential<Sample> const& pace);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;

    Essential<Sample> const& pace() const noexcept { return part_; }
};

class ORVO_EXPORT Focus : public Detail::Part<Focus, ::Orvo::Focus::Base, Limit<Sample>> {
public:
    Focus();
    explicit Focus(Limit<Sample> const& limit);
    Focus(Focus const& other);
    Focus& operator=(Focus const& other);
    ~Focus() override;

    Limit<Sample> const& limit() const noexcept { return part_; }
    void limit(Limit<Sample> const& value) { part_ = value; }
};

} // namespace Pace

#define ORVO_PACE_INSTANCES(Extern)                                                                \
    Extern template class Optional<Pace::Sample>;                                                  \
    Extern template class Optional<Pace::Sensor>;                                                  \
    Extern template class Exception::Argument<Pace::Sensor&>;                                      \
    Extern template class Exception::Argument<Optional<Pace::Sample>&>;

ORVO_PACE_INSTANCES(extern)

} // namespace Orvo
