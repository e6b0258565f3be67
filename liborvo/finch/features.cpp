// The clock, calendar, power-save, beep and memory features that the models
// after the Finch share.
#include "liborvo/finch/features.h"

#include "liborvo/constants/constants.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/finch/records.h"
#include "liborvo/memory/memory.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/restore.h"
#include "liborvo/text/con7.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Orvo {
namespace Finch {
namespace Common {

namespace {

using WatchStamped = ::Orvo::Finch::TimestampedByte::Read::Command;
using WatchStampedReply = ::Orvo::Finch::TimestampedByte::Read::Reply;
using WatchByte = ::Orvo::Finch::Byte::Write::Command;
using WatchByteReply = ::Orvo::Finch::Byte::Write::Reply;
using WatchItem = ::Orvo::Gannet::Transaction::Item;

// In each pair the read address comes first. Apart from the second time, a write also names its
// read address, so that a stamped read of the same byte follows it.
constexpr std::uint16_t WatchModeRead = 151, WatchModeWrite = 152;
constexpr std::uint16_t WatchDualRead = 30, WatchDualWrite = 29;
constexpr std::uint16_t WatchSystemRead = 77, WatchSystemWrite = 78;
constexpr std::uint16_t WatchFirstdayRead = 21, WatchFirstdayWrite = 62;
constexpr std::uint16_t WatchOrderRead = 79, WatchOrderWrite = 194;
constexpr std::uint16_t WatchDelimiterRead = 195, WatchDelimiterWrite = 196;
// Thirty minutes in milliseconds (30 x 60 x 1000), the step of the second time. One step changes
// the unit's byte by one.
constexpr long long WatchHalfHour = 1800000;

// What the unit's bytes 0, 1 and 2 stand for.
std::array<DayOfWeek, 3> const WatchFirstdays{Monday, Saturday, Sunday};
// The index is the byte the unit stores, so the order of the entries must not change: u"yymmdd"
// travels as 2. The array is built on first use and therefore does not depend on the order in
// which static objects are initialized.
std::array<std::u16string, 3> const& WatchOrders() {
    static std::array<std::u16string, 3> const orders{u"ddmmyy", u"mmddyy", u"yymmdd"};
    return orders;
}
std::array<unsigned short, 3> const WatchDelimiters{u'.', u'/', u'-'};

// The position of `value` among the unit's choices, 0 when it is none.
template <typename T, std::size_t N>
std::uint8_t WatchPosition(std::array<T, N> const& choices, T const& value) {
    // For u"yymmdd" this gives 2. A value that is not among the choices would quietly become byte
    // 0, so the setters store it in their limited member first and let that refuse it.
    auto const found = std::find(choices.begin(), choices.end(), value);
    return found == choices.end() ? 0 : static_cast<std::uint8_t>(found - choices.begin());
}
// Whether the unit's `byte` means something else than `value`.
template <typename T, std::size_t N>
bool WatchDiffers(std::array<T, N> const& choices, std::uint8_t byte, T const& value) {
    // The range test has to come first, as it keeps choices[byte] inside the array. A byte beyond
    // the choices counts as different: a unit holding 7 as its first day is rewritten even for
    // Monday, although firstday() reports Monday for it.
    return byte >= N || choices[byte] != value;
}

// The set only says which days are allowed. It sorts its entries, so the byte for a day must be
// looked up in WatchFirstdays and not taken from a position in here.
std::set<DayOfWeek> const& WatchFirstdayChoices() {
    static std::set<DayOfWeek> const choices(WatchFirstdays.begin(), WatchFirstdays.end());
    return choices;
}

// One stamped byte read as its own exchange: a reply the unit marks
// failed leaves as a connection exception.
std::uint8_t WatchReadByte(::Orvo::Gannet::Monitor& monitor, std::uint16_t address,
                           std::uint8_t flag) {
    WatchStamped command(address, flag);
    WatchStampedReply reply(command);
    // The value is taken only after Answered has let the reply pass, so the payload of a failed
    // reply does not end up as a setting.
    Exchange(monitor, command, reply);
    Answered(reply);
    return reply.value();
}

// One byte write as its own exchange, not taken as done when the unit
// marks it failed.
template <typename... Arguments>
void WatchWriteByte(::Orvo::Gannet::Monitor& monitor, Arguments... arguments) {
    // The number of arguments picks the constructor. Address and value alone make a plain write,
    // while a third argument, the read address, adds a read of the byte that follows the write.
    WatchByte command(arguments...);
    WatchByteReply reply(command);
    Answer(monitor, command, reply);
}

// The unit's date-order and delimiter bytes, read in one exchange.
struct WatchFormatBytes {
    // The replies are initialized from the commands, and members are built in the order of their
    // declaration, so the commands must stay declared above the replies.
    WatchStamped order{WatchOrderRead, 1}, delimiter{WatchDelimiterRead, 1};
    WatchStampedReply orderReply{order}, delimiterReply{delimiter};

    void read(::Orvo::Gannet::Monitor& monitor) {
        ::Orvo::Gannet::Transaction transaction(
            &monitor, {WatchItem(order, orderReply), WatchItem(delimiter, delimiterReply)});
        // Both replies are checked together, after the single run and before either value is used,
        // so callers do not work with an order byte whose delimiter is missing.
        Run(monitor, transaction);
        Answered(orderReply, delimiterReply);
    }
};

// Stores `value` into `member` and runs `exchanges` under the full guard,
// putting the previous value back when they fail. A by-value setting is
// handed in as a kept copy, so that its refusal outlives the call.
template <typename Member, typename Value, typename Exchanges>
void WatchStore(Member& member, Value const& value, Exchanges const& exchanges) {
    // The copy is taken before the member changes, and the assignment stands outside the try. When
    // the member refuses the value, nothing has been sent and there is nothing to put back.
    Member const previous(member);
    member = value;
    try {
        Guarded(exchanges);
    } catch (...) {
        // The cached member shows its earlier value again before the exception goes on, so a
        // caller that catches the failure does not find a setting the unit may never have taken.
        Detail::Restore(member, previous);
        throw;
    }
}

// The index comes by reference and the callers pass a kept copy, so that the exception can still
// refer to it after they have returned. With a count of 1 only index 0 passes.
void WatchCheckIndex(unsigned int const& index, unsigned int count) {
    if (index >= count)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, count));
}

} // namespace

// datetime_ is built with this limit and the setter checks through a copy of that member, so a
// change here applies to reading and to setting the clock.
Limit<DateTime> const& Watch::Years() {
    static Limit<DateTime> const limit(DateTime(2000, 1, 1, 0, 0, 0),
                                       DateTime(2099, 1, 1, 23, 59, 59));
    return limit;
}

::Orvo::Clock::Format const& Watch::Formats() {
    static ::Orvo::Clock::Format const formats = [] {
        // The choices are taken from the same arrays that give the byte positions, so what a
        // format may hold and what can be encoded stay in step.
        std::set<std::u16string> const orders(WatchOrders().begin(), WatchOrders().end());
        std::set<unsigned short> const delimiters(WatchDelimiters.begin(), WatchDelimiters.end());
        return ::Orvo::Clock::Format(Enum<std::u16string>(orders), Enum<unsigned short>(delimiters));
    }();
    return formats;
}

// The limits given here are what the setters rely on to refuse a value: half-hour steps within the
// profile's bounds for the second time, whole minutes (60000 ms) for the alarm. Until the first
// read the getters' members hold these starting values, the clock 2000-01-01 00:00:00.
Watch::Watch(Profile const& profile)
    : profile_(profile), mode_(std::set<Mode>{Time1, Time2}),
      datetime_(Years().minimum(), Years()), dualtime_(WatchHalfHour, profile.dualtime),
      system_(std::set<::Orvo::Clock::System>{::Orvo::Clock::H12, ::Orvo::Clock::H24}),
      firstday_(Monday, WatchFirstdayChoices()), format_(Formats()),
      alarm_(Duration(60000u), std::set<::Orvo::Clock::Alarm::Repeat>{
                                   ::Orvo::Clock::Alarm::Once, ::Orvo::Clock::Alarm::Daily,
                                   ::Orvo::Clock::Alarm::Workdays}) {}

Watch::~Watch() {}

// The caller copies `previous` and stores the new value before calling, so `member` already holds
// what is to be written. The operation may return without writing, and the new value then stays.
template <typename Member, typename Operation>
void Watch::readThenWrite(Member& member, Member const& previous, Operation const& operation) {
    bool wrote = false;
    try {
        // One lock covers the whole operation, so the read and the write that is decided by it run
        // under the same hold.
        Guarded([&] {
            ::Orvo::Monitor::Lock const lock(*this);
            operation(wrote);
        });
    } catch (...) {
        // A failed write puts the previous value back under either profile. A failure before the
        // write does so only when keepAfterFailedRead is false; otherwise the new value stays
        // cached although the unit never received it.
        if (wrote || !profile_.keepAfterFailedRead)
            Detail::Restore(member, previous);
        throw;
    }
}

void Watch::mode(Mode mode) {
    WatchStore(mode_, Detail::Keep(mode),
               [&] { WatchWriteByte(*this, WatchModeWrite, std::uint8_t(mode != Time1 ? 1 : 0),
                                    WatchModeRead); });
}

Enum<::Orvo::Clock::Watch::Mode> const& Watch::mode() {
    // Any byte other than 0 reads as Time2, the counterpart of the setter, which sends 0 for Time1
    // and 1 otherwise.
    Guarded([&] { mode_ = WatchReadByte(*this, WatchModeRead, 1) != 0 ? Time2 : Time1; });
    return mode_;
}

void Watch::datetime(DateTime const& datetime) {
    // The unit would wrap a year it cannot hold: refuse it here instead,
    // over a kept copy that outlives the caller's value.
    Limited<DateTime> probe = datetime_;
    // Assigning to the copy applies the limits of datetime_ without changing what was last read.
    // The copy has no other use, so the assignment must not be dropped as dead code.
    probe = Detail::Keep(datetime);
    ::Orvo::Finch::TimeOfDay::Write::Command command(datetime);
    ::Orvo::Finch::TimeOfDay::Write::Reply reply(command);
    Answer(*this, command, reply);
}

Limited<DateTime> const& Watch::datetime() {
    ::Orvo::Finch::TimeOfDay::Read::Command command;
    ::Orvo::Finch::TimeOfDay::Read::Reply reply(command);
    ::Orvo::Gannet::Transaction transaction(this, command, reply);
    // The transaction is built by hand because its elapsed time is needed afterwards, and that is
    // known only once it has run.
    Run(*this, transaction);
    Answered(reply);
    // If the exchange took 240 ms, the answer is taken to be 120 ms old and the clock is moved on
    // by that much. Near the last allowed second this can push the moment over the limit.
    long long const late = static_cast<long long>(transaction.elapsed()) / 2;
    // A kept copy: a moment outside the years is refused after this call.
    datetime_ = Detail::Keep(DateTime(reply.time() + late));
    return datetime_;
}

void Watch::dualtime(long long offset) {
    WatchStore(dualtime_, Detail::Keep(offset), [&] {
        // The division is exact, because dualtime_ has already refused anything but whole half
        // hours. An offset of 19800000 (5.5 hours) gives 11 and travels as 59; -28800000 (8 hours
        // back) gives -16 and travels as 32.
        long long const halves = offset / WatchHalfHour;
        WatchWriteByte(*this, WatchDualWrite, static_cast<std::uint8_t>((48 + halves) & 0xFF));
    });
}

Limited<long long> const& Watch::dualtime() {
    Guarded([&] {
        // This read uses flag 0 where the other settings use 1, and it keeps the reply at hand
        // because offset() has to undo the bias of 48. Storing inside the guard turns a refused
        // offset into a connection exception.
        WatchStamped command(WatchDualRead, 0);
        WatchStampedReply reply(command);
        Exchange(*this, command, reply);
        Answered(reply);
        dualtime_ = Detail::Keep(reply.offset());
    });
    return dualtime_;
}

void Watch::system(::Orvo::Clock::System system) {
    WatchStore(system_, Detail::Keep(system), [&] {
        // The 24-hour system is the 0 here, and the getter takes any other byte for the 12-hour
        // system.
        WatchWriteByte(*this, WatchSystemWrite, std::uint8_t(system == ::Orvo::Clock::H24 ? 0 : 1),
                       WatchSystemRead);
    });
}

Enum<::Orvo::Clock::System> const& Watch::system() {
    Guarded([&] {
        system_ = WatchReadByte(*this, WatchSystemRead, 1) != 0 ? ::Orvo::Clock::H12
                                                                : ::Orvo::Clock::H24;
    });
    return system_;
}

void Watch::firstday(DayOfWeek day) {
    // Copied before the assignment, since readThenWrite needs the value to go back to. A day that
    // is not among the choices throws at the assignment, before any exchange.
    Enum<DayOfWeek> const previous(firstday_);
    firstday_ = Detail::Keep(day);
    readThenWrite(firstday_, previous, [&](bool& wrote) {
        std::uint8_t const held = WatchReadByte(*this, WatchFirstdayRead, 1);
        // The return leaves only the operation. The unit already holds the day, so the member
        // keeps it and no write is sent.
        if (!WatchDiffers(WatchFirstdays, held, day))
            return;
        // Set before the write rather than after it, because a write that throws must find the
        // flag raised for the previous day to be restored.
        wrote = true;
        WatchWriteByte(*this, WatchFirstdayWrite, WatchPosition(WatchFirstdays, day),
                       WatchFirstdayRead);
    });
}

Enum<DayOfWeek> const& Watch::firstday() {
    Guarded([&] {
        std::uint8_t const byte = WatchReadByte(*this, WatchFirstdayRead, 1);
        // A byte without a day, 3 or above, reads as Monday instead of failing.
        firstday_ = byte < WatchFirstdays.size() ? WatchFirstdays[byte] : Monday;
    });
    return firstday_;
}

void Watch::format(::Orvo::Clock::Format const& format) {
    ::Orvo::Clock::Format const previous(format_);
    // Kept copies here and below: a refusal must not refer to a temporary
    // of the caller's.
    format_ = Detail::Keep(format);
    readThenWrite(format_, previous, [&](bool& wrote) {
        WatchFormatBytes held;
        held.read(*this);
        // Both parts are taken from the member, which already holds the accepted format. The
        // reference stays valid because format_ is not changed again while the operation runs.
        std::u16string const& wanted = format_.date().value();
        unsigned short const between = format_.delimiter().value();
        // Each part is compared on its own. If the unit holds 0 and 2 (ddmmyy with '-') and ddmmyy
        // with '/' is wanted, the list gets one write, the value 1 to address 196.
        Items writes;
        if (WatchDiffers(WatchOrders(), held.orderReply.value(), wanted))
            Add<WatchByte, WatchByteReply>(writes, WatchOrderWrite,
                                           WatchPosition(WatchOrders(), wanted), WatchOrderRead);
        if (WatchDiffers(WatchDelimiters, held.delimiterReply.value(), between))
            Add<WatchByte, WatchByteReply>(writes, WatchDelimiterWrite,
                                           WatchPosition(WatchDelimiters, between),
                                           WatchDelimiterRead);
        if (writes.empty())
            return;
        // Raised before the run for the same reason as in firstday(). A failure of either write
        // takes the whole cached format back, both order and delimiter.
        wrote = true;
        Run(*this, writes);
        Answered(writes);
    });
}

::Orvo::Clock::Format const& Watch::format() {
    Guarded([&] {
        WatchFormatBytes held;
        held.read(*this);
        std::uint8_t const a = held.orderReply.value();
        std::uint8_t const b = held.delimiterReply.value();
        // Bytes of 3 and above fall back to the first choice, ddmmyy or '.', so an unexpected byte
        // does not make the read fail.
        format_.date(a < WatchOrders().size() ? WatchOrders()[a] : WatchOrders()[0]);
        format_.delimiter(b < WatchDelimiters.size() ? WatchDelimiters[b] : WatchDelimiters[0]);
    });
    return format_;
}

unsigned int Watch::alarms() {
    return 1;
}

void Watch::alarm(unsigned int index, ::Orvo::Clock::Alarm const& alarm) {
    WatchCheckIndex(Detail::Keep(index), alarms());
    ::Orvo::Clock::Alarm const previous(alarm_);
    // The assignment applies the alarm's own limits before the try, so a refused alarm leaves
    // alarm_ unchanged and sends nothing.
    alarm_ = Detail::Keep(alarm);
    try {
        ::Orvo::Monitor::Lock const lock(*this);
        // The alarm is read before it is written, as the unit expects.
        ::Orvo::Finch::Alarm::Read::Command read;
        ::Orvo::Finch::Alarm::Read::Reply held(read);
        // The answer is checked but not compared, so the write follows even when the unit already
        // holds this alarm. A failure here keeps the write from being sent and restores the cached
        // alarm.
        Answer(*this, read, held);
        ::Orvo::Finch::Alarm::Write::Command write(alarm_);
        ::Orvo::Finch::Alarm::Write::Reply written(write);
        Answer(*this, write, written);
    } catch (...) {
        Detail::Restore(alarm_, previous);
        throw;
    }
}

::Orvo::Clock::Alarm const& Watch::alarm(unsigned int index) {
    WatchCheckIndex(Detail::Keep(index), alarms());
    ::Orvo::Finch::Alarm::Read::Command command;
    ::Orvo::Finch::Alarm::Read::Reply reply(command);
    Exchange(*this, command, reply);
    Answered(reply);
    // The alarm counts as on unless the code says otherwise. Code 0 switches it off without
    // touching the repetition, which keeps its cached value; so does a code above 3, with the
    // alarm left on.
    alarm_.moment(reply.time());
    alarm_.active(true);
    switch (reply.code()) {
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

// ---- calendar

::Orvo::Calendar::Event const& Events::Prototype() {
    // The limits live in this one object, and event_ starts as a copy of it, so a name that is too
    // long or has a character outside the set is refused when an event is stored.
    static ::Orvo::Calendar::Event const prototype(
        false, Limited<Date>(Date(), ::Orvo::Constants::Finch::EventDates()),
        Limited<std::u16string>(Limited<std::u16string>::Length(0, ::Orvo::Finch::Calendar::NameSize),
                                Text::Con7().characters()));
    return prototype;
}

Events::Events(std::size_t presence) : presence_(presence), event_(Prototype()) {}
Events::~Events() {}

unsigned int Events::events() {
    return 1;
}

void Events::event(unsigned int index, ::Orvo::Calendar::Event const& event) {
    WatchCheckIndex(Detail::Keep(index), events());
    ::Orvo::Calendar::Event const previous(event_);
    event_ = Detail::Keep(event);
    try {
        // The command is built from event_ inside the guarded part, so a failure while encoding
        // the event is handled like a failed exchange and the previous event returns.
        Guarded([&] {
            ::Orvo::Finch::Calendar::Write::Command command(event_);
            ::Orvo::Finch::Calendar::Write::Reply reply(command);
            Answer(*this, command, reply);
        });
    } catch (...) {
        Detail::Restore(event_, previous);
        throw;
    }
}

::Orvo::Calendar::Event const& Events::event(unsigned int index) {
    WatchCheckIndex(Detail::Keep(index), events());
    Guarded([&] {
        ::Orvo::Finch::Calendar::Read::Command command;
        ::Orvo::Finch::Calendar::Read::Reply reply(command, presence_);
        // The reply is checked before event_ is touched, so a failed exchange leaves the cached
        // event whole.
        Exchange(*this, command, reply);
        Answered(reply);
        event_.active(reply.enabled());
        // Kept copies: a refusal of what the unit holds is the cause of the
        // connection exception and must still refer to it.
        event_.date(Detail::Keep(reply.date()));
        event_.name(Detail::Keep(reply.name()));
    });
    return event_;
}

// ---- power save, beep, memory

void ReadPowerSave(::Orvo::Gannet::Monitor& monitor, ::Orvo::PowerSave::Settings& cache) {
    Guarded([&] {
        ::Orvo::Finch::PowerSave::Read::Command command;
        ::Orvo::Finch::PowerSave::Read::Reply reply(command);
        Exchange(monitor, command, reply);
        Answered(reply);
        // Built whole: set one by one, each time would be checked against
        // the other one still cached, and a unit holding them the other way
        // round than the cache could never be read. Only switching on with
        // equal times is refused.
        cache = ::Orvo::PowerSave::Settings(reply.enabled(), reply.lcd_off_time(),
                                            reply.lcd_on_time());
    });
}

void Beep(::Orvo::Gannet::Monitor& monitor, unsigned char sound) {
    // The casts matter because the arguments are forwarded with their exact types. With only two
    // of them, no read follows the write.
    WatchWriteByte(monitor, std::uint16_t(22), std::uint8_t(sound));
}

void ReadMemory(::Orvo::Gannet::Monitor& monitor, unsigned int address,
                std::vector<unsigned char>& bytes, unsigned int chunk) {
    ::Orvo::Memory::Detail::Check(address, bytes.size(), MemorySize);
    // The items own the commands and replies, while `replies` only points into them, in order of
    // address. `items` must therefore live until the copying below is done. `chunk` must not
    // exceed 255, since each count travels in one byte.
    Items items;
    std::vector<::Orvo::Finch::Memory::Read::Reply const*> replies;
    ::Orvo::Memory::Detail::Split(
        address, bytes.size(), chunk, [&](unsigned int at, std::size_t, unsigned int count) {
            auto command = std::make_unique<::Orvo::Finch::Memory::Read::Command>(
                static_cast<std::uint16_t>(at), static_cast<std::uint8_t>(count));
            auto reply = std::make_unique<::Orvo::Finch::Memory::Read::Reply>(*command);
            // The pointer is taken before the reply is moved into the items. The move hands over
            // ownership but leaves the object where it is, so the pointer stays good.
            replies.push_back(reply.get());
            items.emplace_back(std::move(command), std::move(reply));
        });
    Run(monitor, items);
    // Only a whole answer reaches the caller's buffer.
    Answered(items);
    // The chunks were queued in address order, so appending them rebuilds the range: replies of
    // 40, 40 and 20 bytes fill a buffer of 100. The buffer already has its full size and is
    // overwritten, not extended.
    auto to = bytes.begin();
    for (::Orvo::Finch::Memory::Read::Reply const* reply : replies)
        to = std::copy(reply->data().begin(), reply->data().end(), to);
}

void WriteMemory(::Orvo::Gannet::Monitor& monitor, unsigned int address,
                 std::vector<unsigned char> const& bytes, unsigned int chunk) {
    ::Orvo::Memory::Detail::Check(address, bytes.size(), MemorySize);
    Items items;
    ::Orvo::Memory::Detail::Split(
        address, bytes.size(), chunk, [&](unsigned int at, std::size_t offset, unsigned int count) {
            // The piece may end with the callback, because the write command copies the bytes into
            // its own payload. `offset` counts from the start of the buffer, `at` is the address
            // in the unit.
            std::vector<unsigned char> const piece(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                                   bytes.begin() +
                                                       static_cast<std::ptrdiff_t>(offset + count));
            Add<::Orvo::Finch::Memory::Write::Command, ::Orvo::Finch::Memory::Write::Reply>(
                items, static_cast<std::uint16_t>(at), static_cast<std::uint8_t>(count), piece);
        });
    Run(monitor, items);
    // A chunk the unit marks failed is not taken as written.
    Answered(items);
}

} // namespace Common
} // namespace Finch
} // namespace Orvo
