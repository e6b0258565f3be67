// Orvo::Aptrix::Test: the result of one fitness test (a resting test that
// estimates maximal oxygen uptake), and Orvo::Aptrix::Tester, the capability
// of a training computer that stores these results. The values check
// nothing.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <vector>

namespace Orvo {
namespace Aptrix {

class ORVO_EXPORT Test {
public:
    Test();
    // A result built from a date has no time of day; one built from a date
    // and time keeps both. Without a predicted maximum heart rate that is
    // empty (not 0).
    Test(Date const& date, unsigned char index);
    Test(DateTime const& when, unsigned char index);
    Test(Date const& date, unsigned char index, unsigned char hrmaxp);
    Test(DateTime const& when, unsigned char index, unsigned char hrmaxp);
    Test(Test const& other);
    // Member by member; an optional that is empty here cannot take a value
    // (Exception::Argument<Optional<T> &>).
    Test& operator=(Test const& other);
    ~Test();

    Date const& date() const noexcept { return date_; }
    Optional<Time> const& time() const noexcept { return time_; }
    // The fitness index, in ml/kg/min.
    unsigned char index() const noexcept { return index_; }
    // The predicted maximum heart rate, in beats per minute.
    Optional<unsigned char> const& hrmaxp() const noexcept { return hrmaxp_; }

    void date(Date const& date) { date_ = date; }
    void index(unsigned char index) noexcept { index_ = index; }
    // By the optional's assignment.
    void hrmaxp(Optional<unsigned char> const& hrmaxp);
    void time(Optional<Time> const& time);

private:
    Date date_;
    Optional<Time> time_;
    unsigned char index_;
    Optional<unsigned char> hrmaxp_;
};

class ORVO_EXPORT Tester : public virtual ::Orvo::Monitor::Abstract {
public:
    // In the device's order; empty when the device holds none. Valid while
    // the monitor lives.
    virtual std::vector<Test> const& tests() = 0;
};

} // namespace Aptrix
} // namespace Orvo
