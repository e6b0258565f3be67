// Orvo::Calendar::Event: one calendar event of a training computer, a named
// date (a race day, say) that the device counts down to, switched on or off.
// The date range and the name's length and characters are the model's.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/limited_text.h"

#include <string>

namespace Orvo {
namespace Calendar {

class ORVO_EXPORT Event {
public:
    // Off, with a date and a name that accept nothing.
    Event();
    // How the models build their events: the date and name with their limits.
    Event(bool active, Limited<Date> const& date, Limited<std::u16string> const& name);
    Event(Event const& other);
    ~Event();

    bool active() const noexcept { return active_; }
    Limited<Date> const& date() const noexcept { return date_; }
    Limited<std::u16string> const& name() const noexcept { return name_; }

    void active(bool on) noexcept { active_ = on; }
    // A date outside the range is refused with Exception::Argument<Date &>
    // over Exception::OutOfRange<Date>.
    void date(Date const& date);
    // A text too long or with a character outside the set is refused with
    // Exception::Argument<std::u16string &> over the limited text's refusal.
    void name(std::u16string const& name);

    // All or nothing: the date, then the name, each within this event's own
    // limits, and only then the flag. A refusal puts both back and is thrown
    // as Exception::Argument<Event &> over `other`.
    Event& operator=(Event const& other);

private:
    bool active_;
    Limited<Date> date_;
    Limited<std::u16string> name_;
};

} // namespace Calendar

extern template class Exception::Argument<Calendar::Event&>;

} // namespace Orvo
