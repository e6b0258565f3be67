// Training computers for the watch and logo page tests: a clock, a logo and
// product settings kept in memory, each write noted in order, mounted on
// the device-service simulator through the sync kit's service (a model's
// Lock refuses an unmounted monitor).
#pragma once

// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"

#include "liborvo/clock/watch.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/product/monitor.h"

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace WatchLogoKit {

namespace O = Orvo;

// The monitor type under the sync kit's link type that builds a unit with
// the three features below.
constexpr std::uint32_t kClockFaceLogoUnit = 0x7801;

// What a unit was asked to write, in order; a write named in `failing`
// is refused before it changes anything. `hook`, when set, runs first with
// the write's name (in the writing thread).
struct WriteLog {
    std::vector<std::string> writes;
    std::string failing;
    std::function<void(const std::string&)> hook;
    void note(const std::string& name);
};

// Puts another value with other choices or limits in place: the library's
// holders check an assignment against their own choices, which a test that
// changes the choices cannot use.
template <typename T>
void replace(T& slot, const T& value) {
    T copy(value);
    slot.~T();
    new (&slot) T(copy);
}

class ClockFeature : public O::Clock::Watch {
public:
    ClockFeature();
    // Back to the choices below, set to 2010-03-01 12:00:00, the second
    // time at +1 h, the alarm on at 07:30 daily; the write log kept.
    void reset();

    void mode(Mode mode) override;
    const O::Enum<Mode>& mode() override { return mode_; }
    void datetime(const O::DateTime& datetime) override;
    const O::Limited<O::DateTime>& datetime() override;
    void dualtime(long long offset) override;
    const O::Limited<long long>& dualtime() override { return dualtime_; }
    void system(O::Clock::System system) override;
    const O::Enum<O::Clock::System>& system() override { return system_; }
    void firstday(O::DayOfWeek day) override;
    const O::Enum<O::DayOfWeek>& firstday() override { return firstday_; }
    void format(const O::Clock::Format& format) override;
    const O::Clock::Format& format() override { return format_; }
    unsigned int alarms() override { return alarms_; }
    void alarm(unsigned int index, const O::Clock::Alarm& alarm) override;
    const O::Clock::Alarm& alarm(unsigned int index) override;

    // As the Heron offers them: both modes, offsets of half an hour from
    // -24 h to +23:30, 12 and 24 hours, weeks from Monday, Saturday or
    // Sunday, three date orders and separators, one alarm.
    O::Enum<Mode> mode_;
    O::Limited<O::DateTime> datetime_;
    O::Limited<long long> dualtime_{1, O::Limit<long long>(0, 0)};
    O::Enum<O::Clock::System> system_;
    O::Enum<O::DayOfWeek> firstday_;
    O::Clock::Format format_;
    unsigned int alarms_ = 1;
    O::Clock::Alarm alarm_;
    unsigned int dateTimeReads = 0;
    WriteLog clockLog;
};

class LogoFeature : public O::Logo::Monitor {
public:
    void logo(const O::Bitmap& logo) override;
    const O::Bitmap& logo() override { return logo_; }
    void lock(Lock) override { throw O::Exception::Unsupported<>(); }
    const O::Enum<Lock>& lock() override { return lock_; }

    O::Logo::Monochrome logo_{64, 30};
    O::Enum<Lock> lock_;
    WriteLog logoLog;
};

class ProductFeature : public O::Product::Monitor {
public:
    ProductFeature();
    void settings(const O::Product::Settings& settings) override;
    const O::Product::Settings& settings() override { return settings_; }
    const Sensors& sensors() override { return sensors_; }

    // A face showing the date, offering the date, the logo, the event and
    // the unnamed mode 9.
    O::Product::Settings settings_;
    Sensors sensors_;
    WriteLog productLog;
};

// The mounted unit's features, reached through its monitor.
struct Unit {
    O::Monitor::Abstract* monitor = nullptr;
    ClockFeature* clock = nullptr;
    LogoFeature* logo = nullptr;
    ProductFeature* product = nullptr;
};

// Mounts a unit with the three features (or, with `bare`, none) on the
// service; an empty Unit after the service's deadline.
Unit mountUnit(SyncKit::Service& service, std::uint64_t session, bool bare = false);

} // namespace WatchLogoKit
