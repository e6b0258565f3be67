// The Heron clock and its alarm.
#include "liborvo/heron/clock.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/finch/generic.h"
#include "liborvo/heron/exchange.h"
#include "liborvo/heron/features.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/restore.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Orvo {
namespace Heron {

namespace Alarm {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(68, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 13) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
namespace {
std::uint8_t ModeByte(::Orvo::Clock::Alarm const& alarm) {
    if (!alarm.active())
        return 0;
    switch (alarm.repeat().value()) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 0;
    }
}
} // namespace

Command::Command(::Orvo::Clock::Alarm const& alarm) : ::Orvo::Finch::Command(69, 3) {
    Time const& at = alarm.moment().value();
    payload_[0] = ModeByte(alarm);
    payload_[1] = ToBcd(at.minute());
    payload_[2] = ToBcd(at.hour());
}
Command::~Command() {}
} // namespace Write
} // namespace Alarm

namespace Clock {

namespace {

using Stamped = ::Orvo::Finch::TimestampedByte::Read::Command;
using StampedReply = ::Orvo::Finch::TimestampedByte::Read::Reply;
using Byte = ::Orvo::Finch::Byte::Write::Command;
using ByteReply = ::Orvo::Finch::Byte::Write::Reply;
using Item = ::Orvo::Gannet::Transaction::Item;
using ::Orvo::Clock::Format;

constexpr std::uint16_t ModeRead = 151, ModeWrite = 152;
constexpr std::uint16_t DualRead = 30, DualWrite = 29;
constexpr std::uint16_t SystemRead = 77, SystemWrite = 78;
constexpr std::uint16_t FirstdayRead = 21, FirstdayWrite = 62;
constexpr std::uint16_t OrderRead = 79, OrderWrite = 194;
constexpr std::uint16_t DelimiterRead = 195, DelimiterWrite = 196;
constexpr long long HalfHour = 1800000;
constexpr long long Day = 86400000;

// What the unit's bytes 0, 1 and 2 stand for.
std::array<DayOfWeek, 3> const Firstdays{Monday, Saturday, Sunday};
std::array<std::u16string, 3> const& Orders() {
    static std::array<std::u16string, 3> const orders{u"ddmmyy", u"mmddyy", u"yymmdd"};
    return orders;
}
std::array<unsigned short, 3> const Delimiters{u'.', u'/', u'-'};

// The position of `value` among the unit's choices, 0 when it is none.
template <typename T, std::size_t N>
std::uint8_t Position(std::array<T, N> const& choices, T const& value) {
    auto const found = std::find(choices.begin(), choices.end(), value);
    return found == choices.end() ? 0 : static_cast<std::uint8_t>(found - choices.begin());
}
// Whether the unit's `byte` means something else than `value`.
template <typename T, std::size_t N>
bool Differs(std::array<T, N> const& choices, std::uint8_t byte, T const& value) {
    return byte >= N || choices[byte] != value;
}

// The unit's years: 2000 to 2099.
Limit<DateTime> const& DateTimes() {
    static Limit<DateTime> const limit(DateTime(2000, 1, 1, 0, 0, 0),
                                       DateTime(2099, 1, 1, 23, 59, 59));
    return limit;
}

std::set<DayOfWeek> const& FirstdayChoices() {
    static std::set<DayOfWeek> const choices(Firstdays.begin(), Firstdays.end());
    return choices;
}

Format Choices() {
    static std::set<std::u16string> const orders(Orders().begin(), Orders().end());
    static std::set<unsigned short> const delimiters(Delimiters.begin(), Delimiters.end());
    return Format(Enum<std::u16string>(orders), Enum<unsigned short>(delimiters));
}

// The unit's date-order and delimiter bytes, read in one exchange.
struct FormatBytes {
    Stamped order{OrderRead, 1}, delimiter{DelimiterRead, 1};
    StampedReply orderReply{order}, delimiterReply{delimiter};

    void read(::Orvo::Gannet::Monitor& monitor) {
        ::Orvo::Gannet::Transaction transaction(
            &monitor, {Item(order, orderReply), Item(delimiter, delimiterReply)});
        Run(monitor, transaction);
        ::Orvo::Gannet::Answered(orderReply, delimiterReply);
    }
};

// Stores `value` into `member` and runs `exchanges` under the full guard,
// putting the previous value back when they fail. A by-value setting is
// handed in as a kept copy, so that its refusal outlives the call.
template <typename Member, typename Value, typename Exchanges>
void Write(Member& member, Value const& value, Exchanges const& exchanges) {
    Member const previous(member);
    member = value;
    try {
        Guarded(exchanges);
    } catch (...) {
        Detail::Restore(member, previous);
        throw;
    }
}

} // namespace

Watch::Watch()
    : mode_(std::set<Mode>{Time1, Time2}), datetime_(DateTimes().minimum(), DateTimes()),
      // Inclusive bounds: the last offset below +24 h is +23:30.
      dualtime_(HalfHour, Limit<long long>(-Day, Day - HalfHour)),
      system_(std::set<::Orvo::Clock::System>{::Orvo::Clock::H12, ::Orvo::Clock::H24}),
      firstday_(Monday, FirstdayChoices()), format_(Choices()),
      alarm_(Duration(60000u), std::set<::Orvo::Clock::Alarm::Repeat>{
                                   ::Orvo::Clock::Alarm::Once, ::Orvo::Clock::Alarm::Daily,
                                   ::Orvo::Clock::Alarm::Workdays}) {}

Watch::~Watch() {}

void Watch::mode(Mode mode) {
    Write(mode_, Detail::Keep(mode), [&] {
        Byte command(ModeWrite, mode != Time1 ? 1 : 0, ModeRead);
        ByteReply reply(command);
        Run(*this, command, reply);
    });
}

Enum<::Orvo::Clock::Watch::Mode> const& Watch::mode() {
    Guarded([&] {
        Stamped command(ModeRead, 1);
        StampedReply reply(command);
        Run(*this, command, reply);
        ::Orvo::Gannet::Answered(reply);
        mode_ = reply.value() != 0 ? Time2 : Time1;
    });
    return mode_;
}

void Watch::datetime(DateTime const& datetime) {
    // The unit would wrap a year it cannot hold: refuse it here instead.
    Limited<DateTime> probe = datetime_;
    probe = datetime;
    ::Orvo::Finch::TimeOfDay::Write::Command command(datetime);
    ::Orvo::Finch::TimeOfDay::Write::Reply reply(command);
    Run(*this, command, reply);
}

Limited<DateTime> const& Watch::datetime() {
    ::Orvo::Finch::TimeOfDay::Read::Command command;
    ::Orvo::Finch::TimeOfDay::Read::Reply reply(command);
    ::Orvo::Gannet::Transaction transaction(this, command, reply);
    Run(*this, transaction);
    ::Orvo::Gannet::Answered(reply);
    long long const late = static_cast<long long>(transaction.elapsed()) / 2;
    // A kept copy: a date the unit cannot hold is refused after this call.
    datetime_ = Detail::Keep(DateTime(reply.time() + late));
    return datetime_;
}

void Watch::dualtime(long long offset) {
    Write(dualtime_, Detail::Keep(offset), [&] {
        long long const halves = offset / HalfHour;
        Byte command(DualWrite, static_cast<std::uint8_t>((48 + halves) & 0xFF));
        ByteReply reply(command);
        Run(*this, command, reply);
    });
}

Limited<long long> const& Watch::dualtime() {
    Guarded([&] {
        Stamped command(DualRead, 0);
        StampedReply reply(command);
        Run(*this, command, reply);
        ::Orvo::Gannet::Answered(reply);
        dualtime_ = Detail::Keep(reply.offset());
    });
    return dualtime_;
}

void Watch::system(::Orvo::Clock::System system) {
    Write(system_, Detail::Keep(system), [&] {
        Byte command(SystemWrite, system == ::Orvo::Clock::H24 ? 0 : 1, SystemRead);
        ByteReply reply(command);
        Run(*this, command, reply);
    });
}

Enum<::Orvo::Clock::System> const& Watch::system() {
    Guarded([&] {
        Stamped command(SystemRead, 1);
        StampedReply reply(command);
        Run(*this, command, reply);
        ::Orvo::Gannet::Answered(reply);
        system_ = reply.value() != 0 ? ::Orvo::Clock::H12 : ::Orvo::Clock::H24;
    });
    return system_;
}

void Watch::firstday(DayOfWeek day) {
    Write(firstday_, Detail::Keep(day), [&] {
        ::Orvo::Monitor::Lock const lock(*this);
        Stamped read(FirstdayRead, 1);
        StampedReply held(read);
        Run(*this, read, held);
        ::Orvo::Gannet::Answered(held);
        if (!Differs(Firstdays, held.value(), day))
            return;
        Byte write(FirstdayWrite, Position(Firstdays, day), FirstdayRead);
        ByteReply written(write);
        Run(*this, write, written);
    });
}

Enum<DayOfWeek> const& Watch::firstday() {
    Guarded([&] {
        Stamped command(FirstdayRead, 1);
        StampedReply reply(command);
        Run(*this, command, reply);
        ::Orvo::Gannet::Answered(reply);
        std::uint8_t const byte = reply.value();
        firstday_ = byte < Firstdays.size() ? Firstdays[byte] : Monday;
    });
    return firstday_;
}

void Watch::format(Format const& format) {
    Write(format_, format, [&] {
        ::Orvo::Monitor::Lock const lock(*this);
        FormatBytes held;
        held.read(*this);
        std::u16string const& wanted = format_.date().value();
        unsigned short const between = format_.delimiter().value();
        std::vector<Item> writes;
        if (Differs(Orders(), held.orderReply.value(), wanted))
            writes.push_back(Owned<Byte, ByteReply>(OrderWrite, Position(Orders(), wanted), OrderRead));
        if (Differs(Delimiters, held.delimiterReply.value(), between))
            writes.push_back(Owned<Byte, ByteReply>(DelimiterWrite, Position(Delimiters, between),
                                                    DelimiterRead));
        if (writes.empty())
            return;
        ::Orvo::Gannet::Transaction transaction(this, writes);
        Run(*this, transaction);
    });
}

Format const& Watch::format() {
    Guarded([&] {
        FormatBytes held;
        held.read(*this);
        std::uint8_t const a = held.orderReply.value();
        std::uint8_t const b = held.delimiterReply.value();
        format_.date(a < Orders().size() ? Orders()[a] : Orders()[0]);
        format_.delimiter(b < Delimiters.size() ? Delimiters[b] : Delimiters[0]);
    });
    return format_;
}

unsigned int Watch::alarms() {
    return 1;
}

void Watch::alarm(unsigned int index, ::Orvo::Clock::Alarm const& alarm) {
    if (index >= alarms())
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, alarms()));
    ::Orvo::Clock::Alarm const previous(alarm_);
    alarm_ = alarm;
    try {
        ::Orvo::Monitor::Lock const lock(*this);
        // The alarm is read before it is written, as the unit expects.
        Alarm::Read::Command read;
        Alarm::Read::Reply held(read);
        Run(*this, read, held);
        Alarm::Write::Command write(alarm_);
        Alarm::Write::Reply written(write);
        Run(*this, write, written);
    } catch (...) {
        Detail::Restore(alarm_, previous);
        throw;
    }
}

::Orvo::Clock::Alarm const& Watch::alarm(unsigned int index) {
    if (index >= alarms())
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, alarms()));
    Alarm::Read::Command command;
    Alarm::Read::Reply reply(command);
    Run(*this, command, reply);
    ::Orvo::Gannet::Answered(reply);
    alarm_.moment(Time(static_cast<unsigned char>(FromBcd(reply.hour())),
                       static_cast<unsigned char>(FromBcd(reply.minute())), 0));
    alarm_.active(true);
    switch (reply.mode()) {
    case 0:
        alarm_.active(false);
        break;
    case 1:
        alarm_.repeat(::Orvo::Clock::Alarm::Once);
        break;
    case 2:
        alarm_.repeat(::Orvo::Clock::Alarm::Workdays);
        break;
    case 3:
        alarm_.repeat(::Orvo::Clock::Alarm::Daily);
        break;
    default:
        break;
    }
    return alarm_;
}

} // namespace Clock
} // namespace Heron
} // namespace Orvo
