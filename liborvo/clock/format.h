// Orvo::Clock::Format: how a training computer writes dates, as the order of
// the date's parts and the character between them, each held with the
// choices the device offers.
#pragma once

#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

#include <string>

namespace Orvo {
namespace Clock {

class ORVO_EXPORT Format {
public:
    // Both choices empty: a format the device does not have.
    Format();
    Format(Enum<std::u16string> const& date, Enum<unsigned short> const& delimiter);
    Format(Format const& other);
    ~Format();

    Enum<std::u16string> const& date() const noexcept { return date_; }
    Enum<unsigned short> const& delimiter() const noexcept { return delimiter_; }

    // A pattern or character outside the device's choices is refused with
    // Exception::Argument over it, caused by Exception::NotFound. The
    // exception refers to the caller's value, hence the references.
    void date(std::u16string const& pattern);
    void delimiter(unsigned short const& character);

    // All or nothing: the values are checked against this format's own
    // choices; a refusal leaves this format as it was and is thrown as
    // Exception::Argument<Format &> over `other`.
    Format& operator=(Format const& other);

private:
    Enum<std::u16string> date_;
    Enum<unsigned short> delimiter_;
};

} // namespace Clock

extern template class Exception::Argument<Clock::Format&>;

} // namespace Orvo
