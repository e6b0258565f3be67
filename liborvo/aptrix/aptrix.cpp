// The fitness test result.
#include "liborvo/aptrix/aptrix.h"

namespace Orvo {
namespace Aptrix {

// Keeps one test result, with time of day and predicted heart rate as optionals that the chosen
// constructor fills or leaves empty.
Test::Test() : date_(), time_(), index_(0), hrmaxp_() {}

Test::Test(Date const& date, unsigned char index)
    : date_(date), time_(), index_(index), hrmaxp_() {}

// Midnight counts as a time here: 00:00:00 is stored as present, unlike the date-only form.
Test::Test(DateTime const& when, unsigned char index)
    : date_(when.date()), time_(when.time()), index_(index), hrmaxp_() {}

Test::Test(Date const& date, unsigned char index, unsigned char hrmaxp)
    : date_(date), time_(), index_(index), hrmaxp_(hrmaxp) {}

Test::Test(DateTime const& when, unsigned char index, unsigned char hrmaxp)
    : date_(when.date()), time_(when.time()), index_(index), hrmaxp_(hrmaxp) {}

Test::Test(Test const& other) = default;
Test& Test::operator=(Test const& other) = default;
Test::~Test() {}

// Goes through the optional's assignment, so it replaces a value given at construction but cannot
// add one to a result built without it.
void Test::hrmaxp(Optional<unsigned char> const& hrmaxp) {
    hrmaxp_ = hrmaxp;
}

void Test::time(Optional<Time> const& time) {
    time_ = time;
}

} // namespace Aptrix
} // namespace Orvo
