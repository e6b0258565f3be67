// The Heron clock: Orvo::Heron::Clock::Watch, the unit's clock, second time,
// watch mode, 12/24-hour system, first day of the week, date format and its
// one alarm, and the alarm commands. Most settings are settings bytes of the
// unit, read with their change stamps and written one byte at a time.
#pragma once

#include "liborvo/clock/watch.h"
#include "liborvo/finch/message.h"
#include "liborvo/gannet/monitor.h"

#include <cstdint>

namespace Orvo {
namespace Heron {

namespace Alarm {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// 13 bytes: 0 the alarm mode (0 off, 1 once, 2 on workdays, 3 daily), 6
// the minute and 7 the hour in BCD; the others are the unit's own.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::uint8_t mode() const { return payload_[0]; }
    std::uint8_t minute() const { return payload_[6]; }
    std::uint8_t hour() const { return payload_[7]; }
};
} // namespace Read
namespace Write {
// The mode byte, then minute and hour in BCD; no read-back.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Clock::Alarm const& alarm);
    ~Command() override;
};
using Reply = ::Orvo::Finch::Acknowledgement;
} // namespace Write
} // namespace Alarm

namespace Clock {

class ORVO_EXPORT Watch : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Clock::Watch {
public:
    Watch();
    ~Watch() override;

    // Every write stores its value first, so that a value the Heron cannot
    // take is refused before anything is sent, and puts the previous value
    // back when an exchange fails.
    void mode(Mode mode) override;
    Enum<Mode> const& mode() override;
    // A moment outside the clock's limit is refused before it is sent; the
    // member keeps what was last read.
    void datetime(DateTime const& datetime) override;
    // Moved on by half the exchange, the age of the answer when it arrives.
    Limited<DateTime> const& datetime() override;
    // Whole half hours from -24 h up to +23:30.
    void dualtime(long long offset) override;
    Limited<long long> const& dualtime() override;
    void system(::Orvo::Clock::System system) override;
    Enum<::Orvo::Clock::System> const& system() override;
    // Monday, Saturday or Sunday; written only when the unit holds another.
    void firstday(DayOfWeek day) override;
    Enum<DayOfWeek> const& firstday() override;
    // Only the parts the unit holds otherwise are written.
    void format(::Orvo::Clock::Format const& format) override;
    ::Orvo::Clock::Format const& format() override;
    unsigned int alarms() override;
    // The alarm to the minute, repeating once, daily or on workdays.
    void alarm(unsigned int index, ::Orvo::Clock::Alarm const& alarm) override;
    ::Orvo::Clock::Alarm const& alarm(unsigned int index) override;

private:
    Enum<Mode> mode_;
    Limited<DateTime> datetime_;
    Limited<long long> dualtime_;
    Enum<::Orvo::Clock::System> system_;
    Enum<DayOfWeek> firstday_;
    ::Orvo::Clock::Format format_;
    ::Orvo::Clock::Alarm alarm_;
};

} // namespace Clock
} // namespace Heron
} // namespace Orvo
