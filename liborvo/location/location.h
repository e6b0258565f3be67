// The location family: a satellite position (longitude first, then
// latitude, in degrees and unchecked) with its optional fix information,
// the time-keyed route of an exercise and the position at a lap.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/exercise/part.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <map>

namespace Orvo {
namespace Location {

// Which of the fix details a sample has is fixed when it is built.
class ORVO_EXPORT Sample {
public:
    Sample();
    Sample(double longitude, double latitude);
    Sample(double longitude, double latitude, unsigned int satellites, unsigned int fix);
    Sample(double longitude, double latitude, unsigned int satellites, unsigned int fix,
           DateTime const& utc);
    Sample(double longitude, double latitude, Optional<unsigned int> const& satellites,
           Optional<unsigned int> const& fix, Optional<DateTime> const& utc);
    Sample(Sample const& other);
    // All or nothing: the fix details are assigned first by the rules of
    // Optional (a present one cannot fill an absent one); a refusal throws
    // Exception::Argument<Sample &> over the source with the refusal as cause
    // and changes nothing. The coordinates are copied last.
    Sample& operator=(Sample const& other);
    ~Sample();

    double longitude() const noexcept { return longitude_; }
    double latitude() const noexcept { return latitude_; }
    void longitude(double value) noexcept { longitude_ = value; }
    void latitude(double value) noexcept { latitude_ = value; }
    Optional<unsigned int> const& satellites() const noexcept { return satellites_; }
    Optional<unsigned int> const& fix() const noexcept { return fix_; }
    Optional<DateTime> const& utc() const noexcept { return utc_; }
    // Replace a present value; on an absent one they throw
    // Exception::Argument<unsigned int &> or <DateTime &> over
    // Exception::Access.
    void satellites(unsigned int value);
    void fix(unsigned int value);
    void utc(DateTime const& value);

private:
    double longitude_;
    double latitude_;
    Optional<unsigned int> satellites_;
    Optional<unsigned int> fix_;
    Optional<DateTime> utc_;
};

// Positions by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, Sample>;

class ORVO_EXPORT Lap : public Detail::Part<Lap, ::Orvo::Circuit::Lap, Sample> {
public:
    Lap();
    explicit Lap(Sample const& location);
    // The value built in its place by `made`.
    template <typename Make>
    explicit Lap(Detail::Made<Make> const& made) : Part(made) {}
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Sample const& location);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;

    Sample const& location() const noexcept { return part_; }
};

} // namespace Location

extern template class Exception::Argument<Location::Sample&>;

} // namespace Orvo
