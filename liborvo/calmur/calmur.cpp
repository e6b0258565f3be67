// The relaxation test result.
#include "liborvo/calmur/calmur.h"

namespace Orvo {
namespace Calmur {

// Plain storage for one test result, where only the time of day may be absent.
Test::Test() : date_(), time_(), result_(), heartrate_(0) {}

Test::Test(Date const& date, Time const& time, Duration const& result, unsigned char heartrate)
    : date_(date), time_(time), result_(result), heartrate_(heartrate) {}

Test::Test(Test const& other) = default;
Test& Test::operator=(Test const& other) = default;
Test::~Test() {}

void Test::time(Optional<Time> const& time) {
    // The optional's own rule applies: a default-made Test, whose time is empty, refuses a value.
    time_ = time;
}

} // namespace Calmur
} // namespace Orvo
