// The clocks on Linux: the wall clock read as local or universal calendar
// fields and put on the zone-free time line, and the boot-time clock for the
// uptime, which keeps counting while the machine sleeps.
#include "liborvo/system/chronology/chronology.h"
#include "liborvo/system/chronology/civil.h"
#include "liborvo/system/uptime.h"

#include <time.h>

namespace Orvo {
namespace {

// The fields of the wall clock as `broken` (localtime_r or gmtime_r) gives
// them, with their milliseconds, as a count on the time line. The local
// fields keep their origin: no zone is taken off.
long long WallClock(struct tm* (*broken)(time_t const*, struct tm*)) {
    using namespace Chronology::Detail;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm fields {};
    broken(&now.tv_sec, &fields);
    long long const days =
        DaysFromCivil(fields.tm_year + 1900LL, static_cast<unsigned>(fields.tm_mon + 1),
                      static_cast<unsigned>(fields.tm_mday));
    return days * MillisecondsPerDay + fields.tm_hour * MillisecondsPerHour +
           fields.tm_min * MillisecondsPerMinute + fields.tm_sec * MillisecondsPerSecond +
           now.tv_nsec / 1000000;
}

} // namespace

namespace Chronology {

long long Now() {
    // Re-reads the zone, so a change of the machine's zone shows at once.
    tzset();
    return WallClock(localtime_r);
}

long long UtcNow() {
    return WallClock(gmtime_r);
}

} // namespace Chronology

namespace System {

long long Uptime() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace System
} // namespace Orvo
