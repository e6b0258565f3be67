// The race-pace result and its assignment.
#include "liborvo/racepace/result.h"

namespace Orvo {
namespace RacePace {

// Builds and assigns race-pace values, whose offset starts empty unless the caller gives a number
// or an Optional, which may be empty too.
Result::Result() : duration_(), distance_(), offset_() {}

Result::Result(Duration const& duration, Distance::Sample const& distance)
    : duration_(duration), distance_(distance), offset_() {}

Result::Result(Duration const& duration, Distance::Sample const& distance, long long offset)
    : duration_(duration), distance_(distance), offset_(offset) {}

Result::Result(Duration const& duration, Distance::Sample const& distance,
               Optional<long long> const& offset)
    : duration_(duration), distance_(distance), offset_(offset) {}

Result::Result(Result const& other) = default;

Result::~Result() = default;

Result& Result::operator=(Result const& other) {
    if (this == &other)
        return *this;
    try {
        offset_ = other.offset_;
    } catch (Exception::Abstract const& caught) {
        // The refusal travels on as the cause; the const_cast is there because the exception is
        // declared over a non-const reference.
        throw Exception::Argument<Result&>(const_cast<Result&>(other), 0, caught);
    }
    duration_ = other.duration_;
    distance_ = other.distance_;
    return *this;
}

} // namespace RacePace

// The empty argument drops extern, so the templates the header declares are instantiated here.
ORVO_RACEPACE_INSTANCES()

} // namespace Orvo
