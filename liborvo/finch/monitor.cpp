// The Finch monitor: its creator and registration, the unit identifier,
// the two guards its operations run their exchanges under, and the clock.
#include "liborvo/finch/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/commands.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/net/order.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/restore.h"
#include "liborvo/text/ascii85.h"

#include <cstring>

namespace Orvo {
namespace Finch {

namespace {

::Orvo::Gannet::Factory::Registration const registration(
    {Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

// The model code in the unit identifier record.
constexpr std::uint16_t ModelCode = 8;

// Built on the first call, so it is ready whenever a constructor asks for it, whatever the order
// of static initialisation.
DateTime const& ClockFloor() {
    static DateTime const floor(2000, 1, 1, 0, 0, 0);
    return floor;
}

// The upper end is the last second of 1 January 2099, so 2 January 2099 already lies outside.
Limit<DateTime> const& ClockLimit() {
    static Limit<DateTime> const limit(ClockFloor(), DateTime(2099, 1, 1, 23, 59, 59));
    return limit;
}

} // namespace

// mode_ and firstday_ start with an empty set of choices and dualtime_ with the range 0 to 0.
// Their setters simply assign, so it is these limits that refuse a value. exercises_ gets one null
// entry for each file counted in the identification.
Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 Optional<std::vector<unsigned char>> const& address,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(u"Finch", u"Orvo Finch", u"", identification.release()),
      identifier_(), connection_(&connection), address_(address), mode_(std::set<Mode>()),
      datetime_(ClockFloor(), ClockLimit()), dualtime_(1, Limit<long long>(0, 0)),
      system_(std::set<::Orvo::Clock::System>{::Orvo::Clock::H12, ::Orvo::Clock::H24}),
      firstday_(std::set<DayOfWeek>()), format_(),
      exercises_(identification.count(), nullptr) {}

// Entries whose header was never read are still null, and deleting null does nothing.
Monitor::~Monitor() {
    for (::Orvo::Exercise::Abstract* exercise : exercises_)
        delete exercise;
}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>> address,
                                         ::Orvo::Gannet::Bytes const& identification) {
    if (!address.valid())
        return nullptr;
    return new Monitor(connection, identity, address,
                       ::Orvo::Petrel::Identification(identification));
}

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

long long Monitor::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
    unsigned long long raw;
    // The first eight bytes of the identity are copied out, because its data need not be aligned
    // for a 64-bit read; ToHost then puts them in the order of this machine.
    std::memcpy(&raw, identity_.data(), sizeof raw);
    return ::Orvo::Net::ToHost(raw);
}

::Orvo::Monitor::Info const& Monitor::info() const {
    return info_;
}

Optional<std::vector<unsigned char>> const& Monitor::address() const {
    return address_;
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

void Monitor::exchange(::Orvo::Gannet::Request& request,
                       ::Orvo::Gannet::Response& response) const {
    Exchange(*this, request, response);
}

void Monitor::run(::Orvo::Gannet::Transaction& transaction) const {
    Run(*this, transaction);
}

// The template is defined in this source file, so other source files cannot instantiate it from
// the header.
template <typename Operation>
auto Monitor::guarded(Operation const& operation) const -> decltype(operation()) {
    return Guarded(operation);
}

Optional<std::u16string> const& Monitor::identifier() const {
    // Once read, the identifier is answered from memory and the unit is not asked again.
    if (identifier_.valid())
        return identifier_;
    std::u16string const text = guarded([this] {
        Production::Read::Command command;
        Production::Read::Reply reply(command);
        exchange(command, reply);
        Answered(reply);
        // The record is a 1, the model code with its low byte first and seven bytes for the
        // serial, so it starts 01 08 00. The serial may therefore have at most seven bytes; with
        // fewer, the rest stay zero.
        unsigned char record[10] = {1, ModelCode & 0xFF, ModelCode >> 8};
        std::vector<unsigned char> const serial = reply.serial();
        std::copy(serial.begin(), serial.end(), record + 3);
        return Text::Ascii85().decode(record, sizeof record);
    });
    // Reached only when the guarded read has succeeded. After a failure identifier_ is still not
    // valid, so the next call tries again.
    Detail::Restore(identifier_, Optional<std::u16string>(text));
    return identifier_;
}

void Monitor::mode(Mode mode) {
    // Refused over a kept copy: the parameter is gone once the refusal is
    // caught. The same holds for the setters below.
    mode_ = Detail::Keep(mode);
}

Enum<::Orvo::Clock::Watch::Mode> const& Monitor::mode() {
    return mode_;
}

void Monitor::datetime(DateTime const& datetime) {
    // The unit would wrap a year it cannot hold: refuse it here instead.
    Limited<DateTime> probe = datetime_;
    // The assignment to a copy applies the limit of datetime_ without touching the last reading.
    // It has to come before the command, so that a refused moment sends nothing.
    probe = datetime;
    TimeOfDay::Write::Command command(datetime);
    TimeOfDay::Write::Reply reply(command);
    // datetime_ is not updated here; the getter fetches the clock from the unit each time.
    exchange(command, reply);
}

Limited<DateTime> const& Monitor::datetime() {
    // The transaction is built here instead of through exchange(), because its elapsed time is
    // needed once the answer is in.
    TimeOfDay::Read::Command command;
    TimeOfDay::Read::Reply reply(command);
    ::Orvo::Gannet::Transaction transaction(this, command, reply);
    run(transaction);
    // Checked before reply.time() is used, since a reply without an answer still holds the zeros
    // it was built with.
    Answered(reply);
    // Half the round trip: the answer is that old when it arrives.
    long long const late = static_cast<long long>(transaction.elapsed()) / 2;
    // Fields that form no moment fail the read as the link; a moment
    // outside the clock's years is refused by the limit.
    DateTime const read = ::Orvo::Gannet::Decoded([&] { return DateTime(reply.time() + late); });
    // Stored last, so a failed exchange or decoding leaves the previous reading in place.
    datetime_ = Detail::Keep(read);
    return datetime_;
}

void Monitor::dualtime(long long offset) {
    // With the range 0 to 0 set in the constructor, an offset of 0 is the one value that fits.
    // Nothing is sent.
    dualtime_ = Detail::Keep(offset);
}

Limited<long long> const& Monitor::dualtime() {
    return dualtime_;
}

void Monitor::system(::Orvo::Clock::System system) {
    // Copied before the assignment below, so that a failed write can put back the value together
    // with its choices.
    Enum<::Orvo::Clock::System> const saved = system_;
    // Assigned before the exchange, so a value outside the two choices is refused before anything
    // goes to the unit.
    system_ = Detail::Keep(system);
    guarded([&] {
        // The try block sits inside the guard: the old value is back before the rethrown exception
        // reaches guarded() and is turned into a connection exception.
        try {
            // The flag means twelve-hour: H12 sends true and H24 sends false, matching twelve() in
            // the getter.
            TimeDateFormat::Write::Command command(system != ::Orvo::Clock::H24);
            TimeDateFormat::Write::Reply reply(command);
            exchange(command, reply);
        } catch (...) {
            Detail::Restore(system_, saved);
            throw;
        }
    });
}

Enum<::Orvo::Clock::System> const& Monitor::system() {
    guarded([this] {
        TimeDateFormat::Read::Command command;
        TimeDateFormat::Read::Reply reply(command);
        exchange(command, reply);
        Answered(reply);
        // Set only after the reply has been checked, so a failed read keeps the last known system.
        system_ = reply.twelve() ? ::Orvo::Clock::H12 : ::Orvo::Clock::H24;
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
    return 0;
}

void Monitor::alarm(unsigned int index, ::Orvo::Clock::Alarm const&) {
    // Index 0 is refused like any other, in line with alarms() returning 0. The limit of 0 to 0 is
    // only what the exception reports.
    throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
}

::Orvo::Clock::Alarm const& Monitor::alarm(unsigned int index) {
    throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
}

::Orvo::Usage::Counters const& Monitor::counters() {
    throw Exception::Unsupported<>();
}

::Orvo::Product::Monitor::Sensors const& Monitor::sensors() {
    // Static, so the returned reference outlives the call.
    static Sensors const none;
    return none;
}

} // namespace Finch
} // namespace Orvo
