// The calendar event's setters and its all-or-nothing assignment.
#include "liborvo/calendar/event.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Calendar {

// Keeps a date and a name inside their limits by letting the Limited members check each new value,
// and copies whole events with rollback.
Event::Event() : active_(false), date_(), name_() {}

Event::Event(bool active, Limited<Date> const& date, Limited<std::u16string> const& name)
    : active_(active), date_(date), name_(name) {}

Event::Event(Event const& other) = default;

Event::~Event() {}

void Event::date(Date const& date) {
    date_ = date;
}

void Event::name(std::u16string const& name) {
    name_ = name;
}

Event& Event::operator=(Event const& other) {
    if (this == &other)
        return *this;
    // Taken before the first change, so the rollback has the old values even when the date was
    // accepted and the name refused.
    Event const saved(*this);
    Detail::AssignOrRestore(
        other,
        [&] {
            date_ = other.date_;
            name_ = other.name_;
            // Set last because it cannot fail, so the rollback needs no step for it.
            active_ = other.active_;
        },
        [&] {
            Detail::Restore(date_, saved.date_);
            Detail::Restore(name_, saved.name_);
        });
    return *this;
}

} // namespace Calendar

template class Exception::Argument<Calendar::Event&>;

} // namespace Orvo
