// Orvo::Period: a start date-time with the period's own length and the
// running total to its end. Every lap of the device data model derives from
// it and is deleted through it.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/cumulative.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"

namespace Orvo {

class ORVO_EXPORT Period {
public:
    Period();
    Period(DateTime const& start, Cumulative<Duration> const& duration);
    Period(Period const& other);
    Period& operator=(Period const& other) = default;
    virtual ~Period();

    DateTime const& start() const noexcept { return start_; }
    Cumulative<Duration> const& duration() const noexcept { return duration_; }
    void start(DateTime const& start) { start_ = start; }
    void duration(Cumulative<Duration> const& duration) { duration_ = duration; }

private:
    DateTime start_;
    Cumulative<Duration> duration_;
};

} // namespace Orvo
