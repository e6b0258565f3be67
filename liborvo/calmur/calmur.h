// Orvo::Calmur::Test: the result of one relaxation test (a result time and
// the heart rate measured), and Orvo::Calmur::Tester, the capability of a
// training computer that stores these results. The values check nothing.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <vector>

namespace Orvo {
namespace Calmur {

class ORVO_EXPORT Test {
public:
    // No time of day, heart rate 0.
    Test();
    Test(Date const& date, Time const& time, Duration const& result, unsigned char heartrate);
    Test(Test const& other);
    // Member by member; an empty time here cannot take a value
    // (Exception::Argument<Optional<Time> &>).
    Test& operator=(Test const& other);
    ~Test();

    Date const& date() const noexcept { return date_; }
    Optional<Time> const& time() const noexcept { return time_; }
    Duration const& result() const noexcept { return result_; }
    // Beats per minute.
    unsigned char heartrate() const noexcept { return heartrate_; }

    void date(Date const& date) { date_ = date; }
    void result(Duration const& result) { result_ = result; }
    void heartrate(unsigned char heartrate) noexcept { heartrate_ = heartrate; }
    // By the optional's assignment.
    void time(Optional<Time> const& time);

private:
    Date date_;
    Optional<Time> time_;
    Duration result_;
    unsigned char heartrate_;
};

class ORVO_EXPORT Tester : public virtual ::Orvo::Monitor::Abstract {
public:
    // In the device's order; empty when the device holds none. Valid while
    // the monitor lives.
    virtual std::vector<Test> const& tests() = 0;
};

} // namespace Calmur
} // namespace Orvo
