// Splitting counts into the components of a duration, checking the
// components that are given, the total that orders durations, and the text.
#include "liborvo/system/duration.h"
#include "liborvo/system/chronology/chronology.h"
#include "liborvo/system/chronology/civil.h"
#include "liborvo/system/value_forms.h"

#include <cstdint>
#include <cstdio>

namespace Orvo {

using namespace Chronology::Detail;

namespace {

// The greatest duration: the largest 32-bit day count and every clock
// component at its limit minus one; its total, 371085174374399999, is the
// first count the 64-bit constructor refuses.
Duration const& Maximum() {
    // Built from components rather than from a count on purpose: the count constructor checks
    // against Totals(), which is itself computed from this value, so a count here would re-enter a
    // static still being initialised.
    static Duration const maximum(4294967295u, 23, 59, 59, 999);
    return maximum;
}

Limit<long long> const& Totals() {
    static Limit<long long> const totals(0, static_cast<long long>(Maximum()));
    return totals;
}

// Each component after the leading one must lie below its clock limit; a
// component that does not is reported at its position in the argument list.
void CheckComponent(unsigned char value, Limit<unsigned char const> const& limit,
                    unsigned int position) {
    // The limit's maximum is exclusive: with a limit of 60, 59 passes and 60 is refused. Nothing
    // is compared with the minimum, since an unsigned value cannot fall below zero.
    if (value >= limit.maximum())
        throw Exception::Argument<void>(position,
                                        Exception::OutOfRange<unsigned char>(value, limit));
}

void CheckMilliseconds(unsigned short value, unsigned int position) {
    Limit<unsigned short const> const& limit = Chronology::MillisecondsOfSecond();
    if (value >= limit.maximum())
        throw Exception::Argument<void>(position,
                                        Exception::OutOfRange<unsigned short>(value, limit));
}

std::string Narrow(Duration const& d) {
    // The longest text, "4294967295d 23:59:59.999", takes 24 characters and the terminator, so 40
    // leaves room to spare.
    char text[40];
    if (d.days() != 0)
        std::snprintf(text, sizeof text, "%ud %02u:%02u:%02u.%03u", d.days(), d.hours(),
                      d.minutes(), d.seconds(), d.milliseconds());
    else
        std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", d.hours(), d.minutes(), d.seconds(),
                      d.milliseconds());
    return text;
}

} // namespace

Duration::Duration() noexcept : days_(0), hours_(0), minutes_(0), seconds_(0), milliseconds_(0) {}

Duration Duration::Checked(long long milliseconds) {
    Limit<long long> const& totals = Totals();
    // Half-open like the clock limits: 371085174374399998 is the greatest count accepted, and -1
    // is refused. FromTotal does no checking, so this test has to come first.
    if (milliseconds < totals.minimum() || milliseconds >= totals.maximum())
        throw Exception::OutOfRange<long long>(milliseconds, totals);
    return FromTotal(milliseconds);
}

// Seconds carry into every larger unit: 90061 gives 1 day, then 25 % 24 = 1 hour, 1501 % 60 = 1
// minute and 1 second. Milliseconds never carry; 1000 is refused.
Duration::Duration(unsigned int seconds, unsigned short milliseconds)
    : days_(seconds / 86400), hours_(seconds / 3600 % 24), minutes_(seconds / 60 % 60),
      seconds_(seconds % 60), milliseconds_(milliseconds) {
    // Positions count from zero, so the leading component is 0 and the milliseconds here are 1. A
    // throw from the body means no object comes into being, though the fields were already filled.
    CheckMilliseconds(milliseconds, 1);
}

Duration::Duration(unsigned int minutes, unsigned char seconds, unsigned short milliseconds)
    : days_(minutes / 1440), hours_(minutes / 60 % 24), minutes_(minutes % 60), seconds_(seconds),
      milliseconds_(milliseconds) {
    CheckComponent(seconds, Chronology::SecondsOfMinute(), 1);
    CheckMilliseconds(milliseconds, 2);
}

Duration::Duration(unsigned int hours, unsigned char minutes, unsigned char seconds,
                   unsigned short milliseconds)
    : days_(hours / 24), hours_(hours % 24), minutes_(minutes), seconds_(seconds),
      milliseconds_(milliseconds) {
    // Checked in argument order, so when several components are out of range the leftmost is the
    // one reported.
    CheckComponent(minutes, Chronology::MinutesOfHour(), 1);
    CheckComponent(seconds, Chronology::SecondsOfMinute(), 2);
    CheckMilliseconds(milliseconds, 3);
}

Duration::Duration(unsigned int days, unsigned char hours, unsigned char minutes,
                   unsigned char seconds, unsigned short milliseconds)
    : days_(days), hours_(hours), minutes_(minutes), seconds_(seconds),
      milliseconds_(milliseconds) {
    CheckComponent(hours, Chronology::HoursOfDay(), 1);
    CheckComponent(minutes, Chronology::MinutesOfHour(), 2);
    CheckComponent(seconds, Chronology::SecondsOfMinute(), 3);
    CheckMilliseconds(milliseconds, 4);
}

// Expects a count that is not negative and whose days fit 32 bits. Being noexcept it cannot refuse
// others; the casts would store meaningless components.
Duration Duration::FromTotal(long long n) noexcept {
    Duration d;
    // Up to 49 days, each step divides the quotient of the one before in 32
    // bits: decoders make one of these for every sample.
    if (n >= 0 && n <= 0xFFFFFFFFLL) {
        // For 90061001 the quotients are 90061 seconds, 1501 minutes, 25 hours and 1 day.
        // Subtracting each larger unit back out leaves 1d 01:01:01.001.
        std::uint32_t const milliseconds = static_cast<std::uint32_t>(n);
        std::uint32_t const seconds = milliseconds / 1000;
        std::uint32_t const minutes = seconds / 60;
        std::uint32_t const hours = minutes / 60;
        d.days_ = hours / 24;
        d.hours_ = static_cast<unsigned char>(hours - d.days_ * 24);
        d.minutes_ = static_cast<unsigned char>(minutes - hours * 60);
        d.seconds_ = static_cast<unsigned char>(seconds - minutes * 60);
        d.milliseconds_ = static_cast<unsigned short>(milliseconds - seconds * 1000);
        return d;
    }
    // Larger counts divide the whole 64-bit n at each step and keep the remainder: 4294967296, the
    // first to come here, gives 49d 17:02:47.296.
    d.days_ = static_cast<unsigned int>(n / MillisecondsPerDay);
    d.hours_ = static_cast<unsigned char>(n / MillisecondsPerHour % 24);
    d.minutes_ = static_cast<unsigned char>(n / MillisecondsPerMinute % 60);
    d.seconds_ = static_cast<unsigned char>(n / MillisecondsPerSecond % 60);
    d.milliseconds_ = static_cast<unsigned short>(n % MillisecondsPerSecond);
    return d;
}

// The result is a plain count, not a Duration, so leaving the valid range is noticed only if a
// Duration is then built from it.
long long Duration::operator+(long long n) const noexcept {
    return WrappedAdd(*this, n);
}

long long Duration::operator-(long long n) const noexcept {
    return WrappedSubtract(*this, n);
}

Duration& Duration::operator+=(long long n) {
    // Move receives n beside the moved total because a refusal reports both.
    Move(*this, n, SaturatedAdd(*this, n));
    return *this;
}

Duration& Duration::operator-=(long long n) {
    Move(*this, n, SaturatedSubtract(*this, n));
    return *this;
}

Limit<Duration const&> const& Duration::Span() {
    // The limit is declared over references, so both ends are statics that outlive every caller.
    static Duration const minimum;
    static Limit<Duration const&> const span(minimum, Maximum());
    return span;
}

ORVO_DEFINE_TEXT_FORMS(Duration)

ORVO_DURATION_INSTANCES()

} // namespace Orvo
