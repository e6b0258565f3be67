// The recorded reminder.
#include "liborvo/reminder/result.h"

namespace Orvo {
namespace Reminder {

// Builds and assigns recorded reminders, whose name stays an empty Optional unless the caller
// gives one.
Result::Result() : name_(), duration_() {}
Result::Result(Duration const& duration) : name_(), duration_(duration) {}
Result::Result(std::u16string const& name, Duration const& duration)
    : name_(name), duration_(duration) {}
Result::Result(Result const& other) = default;

Result& Result::operator=(Result const& other) {
    // Name first: if Optional refuses it, the time is still the old one.
    name_ = other.name_;
    duration_ = other.duration_;
    return *this;
}

Result::~Result() {}

} // namespace Reminder
} // namespace Orvo
