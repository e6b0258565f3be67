// The features the models after the Finch run alike on the records of
// finch/records.h and the generic settings bytes: the clock with its alarm,
// the calendar event, the power-save read, the beep and the raw memory.
// Each model's feature class derives from the shared class or calls the
// shared function, and gives it what the model does its own way.
#pragma once

#include "liborvo/calendar/monitor.h"
#include "liborvo/clock/watch.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/powersave/settings.h"
#include "liborvo/system/limit.h"

#include <cstddef>
#include <vector>

namespace Orvo {
namespace Finch {
namespace Common {

// The unit's clock settings: mode (151/152), second time (30/29), 12/24-hour
// system (77/78), first day of the week (21/62), date order (79/194) and
// delimiter (195/196) as stamped settings bytes, the unit clock, and the one
// alarm. Every write stores its value first, so that a value the unit
// cannot take is refused before anything is sent, and puts the previous
// value back when an exchange fails. Value refusals of the clock and alarm
// reads pass as they are; the other reads leave as a connection exception
// over them.
class ORVO_EXPORT Watch : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Clock::Watch {
public:
    struct Profile {
        // The second time's offsets, both bounds included.
        Limit<long long> dualtime;
        // Whether the first-day and format writes keep the new value when
        // the read before their write fails (only a failed write puts the
        // previous one back).
        bool keepAfterFailedRead;
    };

    explicit Watch(Profile const& profile);
    ~Watch() override;

    void mode(Mode mode) override;
    Enum<Mode> const& mode() override;
    // A moment outside the clock's years is refused with
    // Exception::Argument<DateTime &> before it is sent: the unit would wrap
    // the year. The member keeps what was last read.
    void datetime(DateTime const& datetime) override;
    // Moved on by half the exchange, the age of the answer when it arrives.
    Limited<DateTime> const& datetime() override;
    // Whole half hours within the profile's bounds.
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
    // Always 1.
    unsigned int alarms() override;
    // The alarm to the minute, repeating once, daily or on workdays; the
    // unit's alarm is read before it is written.
    void alarm(unsigned int index, ::Orvo::Clock::Alarm const& alarm) override;
    ::Orvo::Clock::Alarm const& alarm(unsigned int index) override;

    // The unit's years: 2000-01-01 up to 2099-01-01 23:59:59.
    static Limit<DateTime> const& Years();
    // The three date orders and delimiters the unit offers, in the order of
    // its bytes; built once and kept for the life of the process.
    static ::Orvo::Clock::Format const& Formats();

private:
    // Runs the read-then-write `operation`, which sets `wrote` once its
    // read is done, putting `previous` back into `member` when it fails.
    template <typename Member, typename Operation>
    void readThenWrite(Member& member, Member const& previous, Operation const& operation);

    Profile profile_;
    Enum<Mode> mode_;
    Limited<DateTime> datetime_;
    Limited<long long> dualtime_;
    Enum<::Orvo::Clock::System> system_;
    Enum<DayOfWeek> firstday_;
    ::Orvo::Clock::Format format_;
    ::Orvo::Clock::Alarm alarm_;
};

// The one calendar event: a name of up to 10 characters of the unit's set,
// a date from 1920 up to 2100, on or off.
class ORVO_EXPORT Events : public virtual ::Orvo::Gannet::Monitor,
                           public ::Orvo::Calendar::Monitor {
public:
    // `presence`: how many leading bytes of the event record the model
    // looks at to tell whether it holds an event.
    explicit Events(std::size_t presence);
    ~Events() override;
    // Always 1.
    unsigned int events() override;
    // A failed write puts the previous event back.
    void event(unsigned int index, ::Orvo::Calendar::Event const& event) override;
    // Sets the flag, the date and the name in this order; a value the event
    // refuses leaves as a connection exception over the refusal, the fields
    // before it already set.
    ::Orvo::Calendar::Event const& event(unsigned int index) override;

    // The limits and the starting event: off, 1970-01-01, no name.
    static ::Orvo::Calendar::Event const& Prototype();

private:
    std::size_t presence_;
    ::Orvo::Calendar::Event event_;
};

// Reads the power-save schedule and replaces `cache` with it. It is decoded
// into a fresh value, so that the times are not checked against the cached
// ones: a schedule the unit holds the other way round than the cache reads
// as well. A time that is none, or switching on with equal times, leaves as
// a connection exception over the refusal, and the cache as it was.
ORVO_EXPORT void ReadPowerSave(::Orvo::Gannet::Monitor& monitor,
                               ::Orvo::PowerSave::Settings& cache);

// One beep of `sound` (a byte write to 22).
ORVO_EXPORT void Beep(::Orvo::Gannet::Monitor& monitor, unsigned char sound);

// Raw memory behind the 16-bit addresses of the memory commands (70, 71):
// a transfer that does not fit in the 64 KiB they reach is refused before
// anything is sent (Memory::Detail::Check); the rest is cut into chunks of
// at most `chunk` bytes that travel in one exchange. A failed read leaves
// `bytes` as it was; a failed write may have written some chunks.
constexpr unsigned int MemorySize = 0x10000;
ORVO_EXPORT void ReadMemory(::Orvo::Gannet::Monitor& monitor, unsigned int address,
                            std::vector<unsigned char>& bytes, unsigned int chunk);
ORVO_EXPORT void WriteMemory(::Orvo::Gannet::Monitor& monitor, unsigned int address,
                             std::vector<unsigned char> const& bytes, unsigned int chunk);

} // namespace Common
} // namespace Finch
} // namespace Orvo
