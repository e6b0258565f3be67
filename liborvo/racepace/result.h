// Orvo::RacePace::Result: the race-pace outcome of one recorded exercise,
// the target time and distance and, when the device reports it, how far the
// exercise lay from the target, in milliseconds.
#pragma once

#include "liborvo/distance/distance.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace RacePace {

class ORVO_EXPORT Result {
public:
    Result();
    Result(Duration const& duration, Distance::Sample const& distance);
    Result(Duration const& duration, Distance::Sample const& distance, long long offset);
    Result(Duration const& duration, Distance::Sample const& distance,
           Optional<long long> const& offset);
    Result(Result const& other);
    ~Result();

    Duration const& duration() const noexcept { return duration_; }
    Distance::Sample const& distance() const noexcept { return distance_; }
    // Empty when the device reports no offset.
    Optional<long long> const& offset() const noexcept { return offset_; }

    // The offset first, by the rules of Optional: a refusal throws
    // Exception::Argument<Result &> over the other before anything changes.
    Result& operator=(Result const& other);

private:
    Duration duration_;
    Distance::Sample distance_;
    Optional<long long> offset_;
};

} // namespace RacePace

#define ORVO_RACEPACE_INSTANCES(Extern)                                                            \
    Extern template class Optional<RacePace::Result>;                                              \
    Extern template class Exception::Argument<RacePace::Result&>;

ORVO_RACEPACE_INSTANCES(extern)

} // namespace Orvo
