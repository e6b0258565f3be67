// The web duration: construction, text form and signed arithmetic.
#include "corvid/web/objects/duration.h"

#include "corvid/ground/constants.h"
#include "liborvo/system/duration.h"

namespace Corvid {
namespace Object {

namespace {

// Years is bit 1, months 2, days 4, hours 8, minutes 16, seconds 32 and milliseconds 64.
constexpr std::uint32_t flag(Duration::Unit unit) {
    return 1u << unit;
}

// A year is 360 days and a month 30, as the web service counts them.
constexpr std::uint64_t unitMilliseconds(int unit) {
    return std::uint64_t(CorvidConstants::durationLength(flag(Duration::Unit(unit))));
}

// Hours to milliseconds, 8 + 16 + 32 + 64: the units that are written after the "T".
constexpr std::uint32_t kClockUnits = 0x78;
// Seconds and milliseconds, 32 + 64: they share one number and so one closing "S".
constexpr std::uint32_t kSecondUnits = 0x60;

} // namespace

Duration::Duration() : QObject() {}

Duration::Duration(int years, int months, int days, int hours, int minutes, int seconds,
                   int milliseconds)
    : QObject() {
    // The order has to follow the Unit enum, because the loops use the position as the unit.
    const int counts[UnitCount] = {years, months, days, hours, minutes, seconds, milliseconds};
    for (int i = 0; i < UnitCount; ++i)
        m_counts[i] = std::uint32_t(counts[i]);
    // The carry comes before the flags are set, so seconds that exist only through it are present
    // too: 0 s and 1500 ms become 1 s and 500 ms, while 2000 ms become 2 s with milliseconds
    // absent.
    m_counts[Seconds] += m_counts[Milliseconds] / 1000;
    m_counts[Milliseconds] %= 1000;
    for (int i = 0; i < UnitCount; ++i) {
        if (m_counts[i])
            m_flags |= flag(Unit(i));
    }
    if (!m_flags)
        m_flags = flag(Seconds);
}

Duration::Duration(int milliseconds) : QObject() {
    // The caller passes the difference of two date-times, which may come out
    // negative; its magnitude is kept and the sign says which way it went.
    const std::int64_t count = milliseconds;
    // The count was widened to 64 bits first, so even the smallest int can be negated. For -1500
    // the magnitude gives 1 s and 500 ms, written "-PT1.500S".
    const std::uint64_t magnitude = std::uint64_t(count < 0 ? -count : count);
    m_positive = count >= 0;
    m_counts[Seconds] = std::uint32_t(magnitude / 1000);
    m_counts[Milliseconds] = std::uint32_t(magnitude % 1000);
    m_flags = flag(Seconds) | flag(Milliseconds);
}

Duration::Duration(const Orvo::Duration& duration) : QObject() {
    *this = duration;
}

// A QObject cannot be copied, so the base is built afresh and only sign, flags and counts are
// taken over.
Duration::Duration(const Duration& other) : QObject() {
    copyValue(other);
}

Duration& Duration::operator=(const Duration& other) {
    if (this != &other)
        copyValue(other);
    return *this;
}

Duration& Duration::operator=(const Orvo::Duration& duration) {
    // Sign, years and months are reset as well, so nothing of the earlier value survives the
    // assignment.
    m_positive = true;
    m_flags = flag(Days) | flag(Hours) | flag(Minutes) | flag(Seconds) | flag(Milliseconds);
    m_counts[Years] = 0;
    m_counts[Months] = 0;
    m_counts[Days] = duration.days();
    m_counts[Hours] = duration.hours();
    m_counts[Minutes] = duration.minutes();
    m_counts[Seconds] = duration.seconds();
    m_counts[Milliseconds] = duration.milliseconds();
    return *this;
}

void Duration::copyValue(const Duration& other) {
    m_positive = other.m_positive;
    m_flags = other.m_flags;
    for (int i = 0; i < UnitCount; ++i)
        m_counts[i] = other.m_counts[i];
}

// Zero takes the sign too: negating PT0S gives a duration that is written "-PT0S".
Duration Duration::operator-() const {
    Duration result(*this);
    result.m_positive = !m_positive;
    return result;
}

void Duration::carryMilliseconds() {
    // The text writes milliseconds as a fraction of three digits.
    if (m_counts[Milliseconds] < 1000)
        return;
    m_counts[Seconds] += m_counts[Milliseconds] / 1000;
    m_counts[Milliseconds] %= 1000;
    m_flags |= flag(Seconds);
}

// Adds unit by unit and leaves the sign alone; only milliseconds carry, so PT50M and PT20M make
// PT70M, not PT1H10M.
void Duration::addMagnitude(const Duration& other) {
    m_flags |= other.m_flags;
    for (int i = 0; i < UnitCount; ++i)
        m_counts[i] += other.has(Unit(i)) ? other.m_counts[i] : 0;
    carryMilliseconds();
}

// Expects both operands to be positive. PT1H less PT20M leaves 2400000 ms: no whole hour, then 40
// minutes, so PT40M. PT1H less PT90M turns negative with 30 minutes.
void Duration::subtractPositive(const Duration& other) {
    const std::uint64_t mine = toMilliseconds();
    const std::uint64_t theirs = other.toMilliseconds();
    std::uint64_t rest = mine >= theirs ? mine - theirs : theirs - mine;
    m_positive = mine >= theirs;
    // The difference is told in the units of both operands, largest first;
    // every unit divides the next larger one, so nothing is left over. A
    // fraction of a second needs whole seconds beside it. Units that come
    // out zero are left out.
    std::uint32_t units = m_flags | other.m_flags;
    if (units & flag(Milliseconds))
        units |= flag(Seconds);
    m_flags = 0;
    for (int i = 0; i < UnitCount; ++i) {
        m_counts[i] = 0;
        if (!(units & flag(Unit(i))))
            continue;
        const std::uint64_t count = rest / unitMilliseconds(i);
        m_counts[i] = std::uint32_t(count);
        rest -= count * unitMilliseconds(i);
        if (count)
            m_flags |= flag(Unit(i));
    }
    if (!m_flags)
        m_flags = flag(Seconds);
}

// Equal signs add magnitudes; unequal signs become a subtraction of two positive values, which is
// the case subtractPositive can handle.
Duration& Duration::operator+=(const Duration& other) {
    if (m_positive == other.m_positive) {
        addMagnitude(other);
    } else if (m_positive) {
        *this -= -other;
    } else {
        // The magnitude has to be saved before copyValue overwrites this object. For -PT10S plus
        // PT30S, 10 s is saved, 30 s is copied in, and the subtraction leaves PT20S.
        const Duration magnitude = -*this;
        copyValue(other);
        *this -= magnitude;
    }
    return *this;
}

Duration& Duration::operator-=(const Duration& other) {
    if (!other.m_positive) {
        *this += -other;
    } else if (!m_positive) {
        // Taking a positive value from a negative one moves further from zero: -PT10S less PT5S is
        // -PT15S.
        m_positive = true;
        addMagnitude(other);
        m_positive = false;
    } else {
        subtractPositive(other);
    }
    return *this;
}

Duration Duration::operator-(const Duration& other) const {
    Duration result(*this);
    result -= other;
    return result;
}

bool Duration::operator<(const Duration& other) const {
    return toMilliseconds() < other.toMilliseconds();
}

// Since only magnitudes count, -PT10S is greater than PT5S.
bool Duration::operator>(const Duration& other) const {
    return toMilliseconds() > other.toMilliseconds();
}

bool Duration::operator>=(const Duration& other) const {
    return toMilliseconds() >= other.toMilliseconds();
}

// The sum is 64 bits wide because 50 days are already 4320000000 ms, more than 32 bits hold.
std::uint64_t Duration::toMilliseconds() const {
    std::uint64_t total = 0;
    for (int i = 0; i < UnitCount; ++i) {
        if (has(Unit(i)))
            total += std::uint64_t(m_counts[i]) * unitMilliseconds(i);
    }
    return total;
}

QString Duration::toString() const {
    if (!m_flags)
        return QString();
    QString text = m_positive ? QStringLiteral("P") : QStringLiteral("-P");
    bool zero = true;
    for (int i = 0; i < UnitCount; ++i) {
        if (has(Unit(i)) && m_counts[i])
            zero = false;
    }
    // With every present count at zero the units are not listed; the text is "PT0S" whichever of
    // them are present.
    if (zero)
        return text + QStringLiteral("T0S");
    // From here a present unit is written even when its count is zero: an Orvo duration of two
    // hours gives "P0DT2H0M0.000S".
    if (has(Years))
        text += QStringLiteral("%1Y").arg(m_counts[Years]);
    if (has(Months))
        text += QStringLiteral("%1M").arg(m_counts[Months]);
    if (has(Days))
        text += QStringLiteral("%1D").arg(m_counts[Days]);
    // The "T" also tells the two uses of "M" apart: P1M is a month, PT1M a minute.
    if (m_flags & kClockUnits) {
        text += QLatin1Char('T');
        if (has(Hours))
            text += QStringLiteral("%1H").arg(m_counts[Hours]);
        if (has(Minutes))
            text += QStringLiteral("%1M").arg(m_counts[Minutes]);
        // A fraction needs a digit before its point, so 250 ms without seconds are written
        // "PT0.250S".
        if (has(Seconds))
            text += QString::number(m_counts[Seconds]);
        else if (has(Milliseconds))
            text += QLatin1Char('0');
        // The padding to three digits keeps the value right: 5 ms are ".005", where ".5" would
        // mean 500 ms.
        if (has(Milliseconds))
            text += QStringLiteral(".%1").arg(m_counts[Milliseconds], 3, 10, QLatin1Char('0'));
        if (m_flags & kSecondUnits)
            text += QLatin1Char('S');
    }
    return text;
}

} // namespace Object
} // namespace Corvid
