// The Robin monitor's clock, calendar event and own-zone test programme: the
// clock record read and written back whole, the target and results.
#include "liborvo/robin/clock.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/finch/guard.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/robin/commands.h"
#include "liborvo/robin/monitor.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/kept.h"
#include "liborvo/text/morvane.h"

#include <memory>

namespace Orvo {
namespace Robin {

namespace Clock {
// Serves the unit's clock settings from one record that carries them together. Getters of what the
// unit holds read the record and store their part in a member; setters go through RobinRewrite,
// which reads the record, replaces one group and writes it back. The first weekday and the format
// stay in this object and never reach the unit. Clock values are corrected by the time the
// exchanges take. The calendar event shares the record, while the test programme has exchanges of
// its own.
Limit<DateTime> const& Span() {
    static Limit<DateTime> const limit(DateTime(2000, 1, 1, 0, 0, 0),
                                       DateTime(2099, 1, 1, 23, 59, 59));
    return limit;
}
} // namespace Clock

namespace {

constexpr long long RobinDay = 86400000LL;
constexpr long long RobinHalfHourMs = 1800000LL;
// The last day count a read takes as the event's: the day before the end
// of the year-long window.
constexpr long long RobinEventDays = 364;
constexpr unsigned int RobinEventName = 8;
constexpr char16_t RobinEventCharacters[] =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-%/*()+.:? ";

// One exchange under the link guard; answers its age in milliseconds.
long long RobinTimed(::Orvo::Gannet::Monitor& monitor, ::Orvo::Gannet::Request& request,
                     ::Orvo::Gannet::Response& response) {
    ::Orvo::Gannet::Transaction transaction(&monitor, request, response);
    ::Orvo::Finch::Run(monitor, transaction);
    ::Orvo::Gannet::Answered(response);
    return static_cast<long long>(transaction.elapsed());
}

// The clock record as the unit answers it, with the age of the answer.
struct RobinClockRecord {
    Clock::Read::Command command;
    // Declared after command because it is built from it, and members are initialised in order of
    // declaration.
    Clock::Read::Reply reply{command};
    long long elapsed = 0;

    explicit RobinClockRecord(::Orvo::Gannet::Monitor& monitor) {
        elapsed = RobinTimed(monitor, command, reply);
    }
};

// Read-modify-write of the clock record under the monitor's lock: `fill`
// replaces its group in the write built from the read (and may refuse
// before the write). Answers the write's age.
template <typename Fill>
long long RobinRewrite(::Orvo::Gannet::Monitor& monitor, Fill const& fill) {
    ::Orvo::Monitor::Lock const lock(monitor);
    // Read under the lock, so no other holder can change the record between this answer and the
    // write that replaces it.
    RobinClockRecord const read(monitor);
    auto write = ::Orvo::Finch::Guarded(
        [&] { return std::make_unique<Clock::Write::Command>(read.reply, read.elapsed); });
    // Outside Guarded, so a refusal by the callback reaches the caller as it was thrown, with
    // nothing written.
    fill(*write, read);
    Clock::Write::Reply written(*write);
    return RobinTimed(monitor, *write, written);
}

void RobinCheckIndex(unsigned int index) {
    // One slot only, matching the 1 that alarms() and events() return; a change to either needs
    // this bound changed too.
    if (index >= 1)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 1));
}

} // namespace

// ---- clock

void Monitor::mode(Mode mode) {
    // The copy takes the value first, so a refusal comes before any exchange. The member keeps its
    // old value until mode() reads the unit again.
    Enum<Mode> probe = mode_;
    probe = Detail::Keep(mode);
    RobinRewrite(*this, [&](Clock::Write::Command& write, RobinClockRecord const&) {
        write.second(mode == Time2);
    });
}

Enum<::Orvo::Clock::Watch::Mode> const& Monitor::mode() {
    ::Orvo::Finch::Guarded([this] {
        RobinClockRecord const read(*this);
        mode_ = read.reply.second() ? Time2 : Time1;
    });
    return mode_;
}

void Monitor::datetime(DateTime const& datetime) {
    // One byte carries the year: the unit would wrap one it cannot hold.
    Limited<DateTime> probe = datetime_;
    probe = Detail::Keep(datetime);
    long long written = 0;
    long long const late =
        RobinRewrite(*this, [&](Clock::Write::Command& write, RobinClockRecord const& read) {
            // The asked time has aged by the length of the read, so that is added before sending.
            // With a read of 40 ms and a write of 60, the unit is sent the asked time plus 40, and
            // datetime_ gets plus 70, half the write counted as its way there.
            written = static_cast<long long>(datetime) + read.elapsed;
            write.datetime(DateTime(written));
        });
    datetime_ = Detail::Keep(DateTime(written + late / 2));
}

Limited<DateTime> const& Monitor::datetime() {
    long long const instant = ::Orvo::Finch::Guarded([this] {
        RobinClockRecord const read(*this);
        // The answer is taken to date from the middle of the exchange: one that took 80 ms gets 40
        // added.
        return read.reply.first() + read.elapsed / 2;
    });
    datetime_ = Detail::Keep(DateTime(instant));
    return datetime_;
}

void Monitor::dualtime(long long offset) {
    Limited<long long> probe = dualtime_;
    probe = Detail::Keep(offset);
    RobinRewrite(*this, [&](Clock::Write::Command& write, RobinClockRecord const&) {
        write.offset(offset);
    });
}

Limited<long long> const& Monitor::dualtime() {
    long long const offset = ::Orvo::Finch::Guarded([this] {
        RobinClockRecord const read(*this);
        // The reply counts the offset in half hours: 3 gives 5400000 ms.
        return read.reply.offset() * RobinHalfHourMs;
    });
    dualtime_ = Detail::Keep(offset);
    return dualtime_;
}

void Monitor::system(::Orvo::Clock::System system) {
    Enum<::Orvo::Clock::System> probe = system_;
    probe = Detail::Keep(system);
    RobinRewrite(*this, [&](Clock::Write::Command& write, RobinClockRecord const&) {
        write.twelve(system == ::Orvo::Clock::H12);
    });
}

Enum<::Orvo::Clock::System> const& Monitor::system() {
    ::Orvo::Finch::Guarded([this] {
        RobinClockRecord const read(*this);
        system_ = read.reply.twelve() ? ::Orvo::Clock::H12 : ::Orvo::Clock::H24;
    });
    return system_;
}

void Monitor::firstday(DayOfWeek day) {
    firstday_ = Detail::Keep(day);
}

Enum<DayOfWeek> const& Monitor::firstday() {
    return firstday_;
}

void Monitor::format(::Orvo::Clock::Format const& format) {
    format_ = format;
}

::Orvo::Clock::Format const& Monitor::format() {
    return format_;
}

unsigned int Monitor::alarms() {
    return 1;
}

void Monitor::alarm(unsigned int index, ::Orvo::Clock::Alarm const& alarm) {
    RobinCheckIndex(index);
    ::Orvo::Clock::Alarm probe = alarm_;
    // The probe is sent rather than the argument, so the unit gets what alarm_'s own assignment
    // let through. alarm_ itself changes at the next read.
    probe = Detail::Keep(alarm);
    RobinRewrite(
        *this, [&](Clock::Write::Command& write, RobinClockRecord const&) { write.alarm(probe); });
}

::Orvo::Clock::Alarm const& Monitor::alarm(unsigned int index) {
    RobinCheckIndex(index);
    ::Orvo::Finch::Guarded([this] {
        RobinClockRecord const read(*this);
        Clock::Read::Reply const& reply = read.reply;
        ::Orvo::Clock::Alarm next = alarm_;
        // The unit keeps hour and minute as packed decimal digits: 0x30 is minute 30, not 48.
        next.moment(Time(static_cast<unsigned char>(FromBcd(reply.alarmHour())),
                         static_cast<unsigned char>(FromBcd(reply.alarmMinute())), 0));
        // On unless the mode is 0, which leaves the earlier repeat in place; an unknown mode
        // counts as on too.
        next.active(true);
        switch (reply.alarmMode()) {
        case 0:
            next.active(false);
            break;
        case 1:
            next.repeat(::Orvo::Clock::Alarm::Once);
            break;
        case 2:
            next.repeat(::Orvo::Clock::Alarm::Workdays);
            break;
        case 3:
            next.repeat(::Orvo::Clock::Alarm::Daily);
            break;
        default:
            // A mode the unit should not hold: the repeat stays as it was.
            break;
        }
        alarm_ = next;
    });
    return alarm_;
}

// ---- calendar

unsigned int Monitor::events() {
    return 1;
}

void Monitor::event(unsigned int index, ::Orvo::Calendar::Event const& event) {
    RobinCheckIndex(index);
    RobinRewrite(*this, [&](Clock::Write::Command& write, RobinClockRecord const& read) {
        if (!event.active()) {
            // Switching off skips the checks, so the name and date of an inactive event do not
            // matter.
            write.event(false, 0, std::u16string());
            return;
        }
        std::u16string const& name = event.name().value();
        if (name.size() > RobinEventName)
            throw Exception::OutOfRange<unsigned int>(static_cast<unsigned int>(name.size()),
                                                      Limit<unsigned int>(0, RobinEventName));
        // Compared by UTF-16 unit, so both halves of a surrogate pair are refused, as is an
        // accented letter.
        std::u16string const allowed(RobinEventCharacters);
        for (char16_t const c : name)
            if (allowed.find(c) == std::u16string::npos)
                throw Exception::Unsupported<unsigned short>(static_cast<unsigned short>(c));
        Date const today = ::Orvo::Finch::Guarded([&] { return Date(read.reply.first()); });
        long long const days = (event.date().value() - today) / RobinDay;
        // Day 0 is the unit's own today, 364 passes and 365 is refused. The past needs its own
        // test, as a negative count would slip under the upper bound and turn huge in the unsigned
        // cast.
        if (event.date().value() < today || days > RobinEventDays) {
            // The exception wants a non-const reference, so it gets a copy that outlives this
            // call; the next refused date replaces it.
            refusedEvent_ = std::make_unique<::Orvo::Calendar::Event>(event);
            throw Exception::Argument<::Orvo::Calendar::Event&>(*refusedEvent_, 1);
        }
        write.event(true, static_cast<unsigned int>(days), name);
    });
    // Reached only after a successful write. References handed out by event(index) end here, and
    // the next read builds a new event.
    event_.reset();
}

::Orvo::Calendar::Event const& Monitor::event(unsigned int index) {
    RobinCheckIndex(index);
    ::Orvo::Finch::Guarded([this] {
        RobinClockRecord const read(*this);
        Clock::Read::Reply const& reply = read.reply;
        Date const today(read.reply.first() + read.elapsed / 2);
        Date const latest(today + 365 * RobinDay);
        bool on = reply.event();
        Date date = on ? Date(today + static_cast<long long>(reply.days()) * RobinDay) : today;
        // A count of 365 lands past the last day and is shown as switched off, dated today, with
        // no name; 364 still counts.
        if (date < today || date > Date(latest - RobinDay)) {
            date = today;
            on = false;
        }
        std::u16string const name =
            on ? Text::Morvane().decode(reply.name(), RobinEventName) : std::u16string();
        event_ = std::make_unique<::Orvo::Calendar::Event>(
            on, Limited<Date>(date, Limit<Date>(today, latest)),
            Limited<std::u16string>(name, Limited<std::u16string>::Length(0, RobinEventName),
                                    std::u16string(RobinEventCharacters)));
    });
    return *event_;
}

// ---- own-zone test programme

void Monitor::program(::Orvo::Varnel::Program const& program) {
    Varnel::Write::Command first(program, 0);
    Varnel::Write::Reply acknowledged(first);
    ::Orvo::Finch::Answer(*this, first, acknowledged);
    // The first write has already changed what the unit holds, so the old copy goes even if the
    // second write then fails.
    program_.reset();
    Varnel::Write::Command second(program, 1);
    Varnel::Write::Reply again(second);
    ::Orvo::Finch::Answer(*this, second, again);
}

::Orvo::Varnel::Program const& Monitor::program() {
    ::Orvo::Monitor::Lock const lock(*this);
    ::Orvo::Finch::Guarded([this] {
        // Both exchanges run under one lock, so the target and the results belong to the same
        // programme.
        Varnel::Read::Command read;
        Varnel::Read::Reply held(read);
        ::Orvo::Finch::Answer(*this, read, held);
        if (!held.held()) {
            program_ = std::make_unique<::Orvo::Varnel::Program>();
            return;
        }
        ::Orvo::Varnel::Target const target = held.target();
        Varnel::Result::Command results;
        Varnel::Result::Reply answered(results);
        ::Orvo::Finch::Answer(*this, results, answered);
        std::vector<::Orvo::Varnel::Result> log;
        for (unsigned int k = 0; k < answered.count(); ++k)
            log.push_back(answered.logged(k));
        // Built only once both answers are in, so a failure leaves the previous programme in
        // place.
        program_ = std::make_unique<::Orvo::Varnel::Program>(target, answered.ongoing(), log);
    });
    return *program_;
}

} // namespace Robin
} // namespace Orvo
