// The date format's setters and its all-or-nothing assignment.
#include "liborvo/clock/format.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Clock {

// Passes new values to two checked fields, and on assignment undoes the first if the second
// refuses.
Format::Format() : date_(), delimiter_() {}

Format::Format(Enum<std::u16string> const& date, Enum<unsigned short> const& delimiter)
    : date_(date), delimiter_(delimiter) {}

Format::Format(Format const& other) = default;

Format::~Format() {}

void Format::date(std::u16string const& pattern) {
    // The field does the checking against its own choices; a refused pattern leaves the old one in
    // place.
    date_ = pattern;
}

void Format::delimiter(unsigned short const& character) {
    delimiter_ = character;
}

Format& Format::operator=(Format const& other) {
    if (this == &other)
        return *this;
    // Needed because the pattern is overwritten before the delimiter is checked.
    Format const saved(*this);
    Detail::AssignOrRestore(
        other,
        [&] {
            date_ = other.date_;
            delimiter_ = other.delimiter_;
        },
        [&] {
            // Both fields are put back, whichever of them refused.
            Detail::Restore(date_, saved.date_);
            Detail::Restore(delimiter_, saved.delimiter_);
        });
    return *this;
}

} // namespace Clock

template class Exception::Argument<Clock::Format&>;

} // namespace Orvo
