// The pauses of a recorded exercise: each one's number within the exercise
// (from 0) and when the recording was paused and resumed.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/export.h"

#include <map>

namespace Orvo {
namespace Pause {

class ORVO_EXPORT Sample {
public:
    Sample() : position_(0), start_(), end_() {}
    Sample(unsigned int position, DateTime const& start, DateTime const& end)
        : position_(position), start_(start), end_(end) {}

    unsigned int position() const noexcept { return position_; }
    DateTime const& start() const noexcept { return start_; }
    DateTime const& end() const noexcept { return end_; }

private:
    unsigned int position_;
    DateTime start_;
    DateTime end_;
};

// Pauses by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, Sample>;

} // namespace Pause
} // namespace Orvo
