// Orvo::Duration: a non-negative span of time with millisecond resolution,
// kept broken down into days, hours, minutes, seconds and milliseconds the
// way training computers store it. Every comparison and all arithmetic use
// the total in milliseconds.
#pragma once

#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace Orvo {

template <typename T>
class Limited;

class ORVO_EXPORT Duration {
public:
    Duration() noexcept;
    // Any 32-bit count of milliseconds. Inline, as decoders key every
    // sample by one: each step divides the quotient of the one before by a
    // constant in 32 bits.
    Duration(unsigned int milliseconds) noexcept {
        std::uint32_t const seconds = milliseconds / 1000;
        std::uint32_t const minutes = seconds / 60;
        std::uint32_t const hours = minutes / 60;
        days_ = hours / 24;
        hours_ = static_cast<unsigned char>(hours - days_ * 24);
        minutes_ = static_cast<unsigned char>(minutes - hours * 60);
        seconds_ = static_cast<unsigned char>(seconds - minutes * 60);
        milliseconds_ = static_cast<unsigned short>(milliseconds - seconds * 1000);
    }
    // Throws Exception::OutOfRange<long long> unless 0 <= n < the total of
    // the maximum duration (371085174374399999). Counts that fit 32 bits
    // (up to 49 days) take the inline split above.
    Duration(long long milliseconds)
        : Duration(milliseconds >= 0 && milliseconds <= 0xFFFFFFFFLL
                       ? Duration(static_cast<unsigned int>(milliseconds))
                       : Checked(milliseconds)) {}
    // The leading component carries every larger unit and is not checked;
    // each later one must stay below its clock limit. The first one that
    // does not is reported as Exception::Argument<void> at its position in
    // the argument list, over an OutOfRange of the value and the limit.
    Duration(unsigned int seconds, unsigned short milliseconds);
    Duration(unsigned int minutes, unsigned char seconds, unsigned short milliseconds);
    Duration(unsigned int hours, unsigned char minutes, unsigned char seconds,
             unsigned short milliseconds);
    Duration(unsigned int days, unsigned char hours, unsigned char minutes, unsigned char seconds,
             unsigned short milliseconds);

    // The stored components, not totals in that unit.
    unsigned int days() const noexcept { return days_; }
    unsigned char hours() const noexcept { return hours_; }
    unsigned char minutes() const noexcept { return minutes_; }
    unsigned char seconds() const noexcept { return seconds_; }
    unsigned short milliseconds() const noexcept { return milliseconds_; }

    // The total in milliseconds. Inline with the comparisons: collections
    // keyed by durations compare on every insert and lookup.
    operator long long() const noexcept {
        return static_cast<long long>(days_) * 86400000LL + hours_ * 3600000LL +
               minutes_ * 60000LL + seconds_ * 1000LL + milliseconds_;
    }

    bool operator==(Duration const& other) const noexcept {
        return static_cast<long long>(*this) == static_cast<long long>(other);
    }
    bool operator!=(Duration const& other) const noexcept { return !(*this == other); }
    bool operator<(Duration const& other) const noexcept {
        return static_cast<long long>(*this) < static_cast<long long>(other);
    }
    bool operator<=(Duration const& other) const noexcept { return !(other < *this); }
    bool operator>(Duration const& other) const noexcept { return other < *this; }
    bool operator>=(Duration const& other) const noexcept { return !(*this < other); }

    // The total moved by n milliseconds, unchecked and possibly negative.
    long long operator+(long long n) const noexcept;
    long long operator-(long long n) const noexcept;
    // The duration of the moved total. A result outside the durations throws
    // Exception::Argument<long long> carrying n over the OutOfRange<long long>
    // of the result; the duration keeps its value.
    Duration& operator+=(long long n);
    Duration& operator-=(long long n);

    // "1d 02:03:04.005"; the day part only when there are days.
    operator std::u16string() const;
    operator std::string() const;
    std::u16string string() const;

    // Zero up to 4294967295 days 23:59:59.999.
    static Limit<Duration const&> const& Span();

private:
    static Duration FromTotal(long long milliseconds) noexcept;
    // The duration of a count beyond 32 bits, or the refusal of one outside
    // the durations.
    static Duration Checked(long long milliseconds);

    unsigned int days_;
    unsigned char hours_;
    unsigned char minutes_;
    unsigned char seconds_;
    unsigned short milliseconds_;
};

ORVO_EXPORT std::ostream& operator<<(std::ostream& out, Duration const& duration);
ORVO_EXPORT std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& out,
                                                     Duration const& duration);

#define ORVO_DURATION_INSTANCES(Extern)                                                            \
    Extern template class Optional<Duration>;                                                      \
    Extern template class Exception::OutOfRange<Duration>;                                         \
    Extern template class Exception::Conflict<Duration>;                                           \
    Extern template class Exception::Argument<Duration&>;                                          \
    Extern template class Exception::Argument<Optional<Duration>&>;                                \
    Extern template class Exception::Argument<Limited<Duration>&>;

ORVO_DURATION_INSTANCES(extern)

} // namespace Orvo
