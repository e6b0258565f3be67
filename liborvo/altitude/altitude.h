// The altitude family: an altitude in metres and in feet, two values that
// whoever builds a sample supplies (nothing converts or orders them), the
// time-keyed samples of an exercise, and the altitude part of laps with the
// height climbed and descended.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <map>

namespace Orvo {
namespace Altitude {

class ORVO_EXPORT Sample {
public:
    Sample() : meter_(0.0), feet_(0.0) {}
    Sample(double meter, double feet) : meter_(meter), feet_(feet) {}

    double meter() const noexcept { return meter_; }
    double feet() const noexcept { return feet_; }
    void meter(double value) noexcept { meter_ = value; }
    void feet(double value) noexcept { feet_ = value; }

private:
    double meter_;
    double feet_;
};

// Samples by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, Sample>;

class ORVO_EXPORT Lap : public virtual ::Orvo::Circuit::Lap {
public:
    // No ascent, no descent.
    Lap();
    explicit Lap(Essential<Sample> const& altitude);
    Lap(Essential<Sample> const& altitude, Optional<Sample> const& ascent,
        Optional<Sample> const& descent);
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Essential<Sample> const& altitude);
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Essential<Sample> const& altitude, Optional<Sample> const& ascent,
        Optional<Sample> const& descent);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;

    Essential<Sample> const& altitude() const noexcept { return altitude_; }
    Optional<Sample> const& ascent() const noexcept { return ascent_; }
    Optional<Sample> const& descent() const noexcept { return descent_; }

private:
    Essential<Sample> altitude_;
    Optional<Sample> ascent_;
    Optional<Sample> descent_;
};

} // namespace Altitude

#define ORVO_ALTITUDE_INSTANCES(Extern)                                                            \
    Extern template class Optional<Altitude::Sample>;                                              \
    Extern template class Exception::Argument<Optional<Altitude::Sample>&>;

ORVO_ALTITUDE_INSTANCES(extern)

} // namespace Orvo
