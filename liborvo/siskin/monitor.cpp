// The Siskin monitors: the creator and registration, the unit, the exercise
// list and the per-exercise values, tests, weeks, cardio program, logo, user
// settings, usage and production, and the second generation's zone target
// and clock.
#include "liborvo/siskin/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/curlew/features.h"
#include "liborvo/finch/guard.h"
#include "liborvo/net/order.h"
#include "liborvo/siskin/messages.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/restore.h"

#include <cstring>

namespace Orvo {
namespace Siskin {

namespace {

namespace C = ::Orvo::Curlew;

::Orvo::Gannet::Factory::Registration const
    siskinRegistration({Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

// The empty values the Siskin answers with for what it does not record,
// built when the library loads.
bool const SiskinEmpties = [] {
    ::Orvo::Exercise::Empty<::Orvo::Heartrate::Collection>();
    ::Orvo::Exercise::Empty<::Orvo::Heartrate::Series>();
    ::Orvo::Exercise::Empty<::Orvo::Distance::Collection>();
    ::Orvo::Exercise::Empty<::Orvo::Speed::Collection>();
    ::Orvo::Exercise::Empty<std::vector<::Orvo::Summary::Day>>();
    ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
    ::Orvo::Exercise::Empty<Optional<Date>>();
    ::Orvo::Exercise::Empty<Optional<Gender>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Weight::Sample>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Height::Sample>>();
    ::Orvo::Exercise::Empty<Optional<unsigned int>>();
    // The value itself means nothing; the constant exists so that its initialiser runs the lambda
    // once while the library loads.
    return true;
}();

} // namespace

namespace Feature {
Range<Optional<::Orvo::Heartrate::Sample>> const&
Heartrate::heartrate(::Orvo::Exercise::Abstract const& exercise) {
    // listed() is pure virtual here and answered by Monitor::own, so this line may first fetch the
    // exercise list from the unit, and it throws for an exercise that is not in that list.
    return listed(exercise).heartrate().range();
}
::Orvo::Heartrate::Collection const&
Heartrate::samples(::Orvo::Exercise::Abstract const& exercise) {
    // Called for its check alone: another monitor's exercise has to throw here, and without this
    // line it would quietly get an empty collection.
    listed(exercise);
    return ::Orvo::Exercise::Empty<::Orvo::Heartrate::Collection>();
}
::Orvo::Heartrate::Series const& Heartrate::series(::Orvo::Exercise::Abstract const&) {
    return ::Orvo::Exercise::Empty<::Orvo::Heartrate::Series>();
}
Optional<::Orvo::Speed::Sensor> const& Speed::sensor(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).sensor();
}
Range<Optional<::Orvo::Speed::Sample>> const&
Speed::speed(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).speed().range();
}
::Orvo::Speed::Collection const& Speed::samples(::Orvo::Exercise::Abstract const& exercise) {
    // As with the heart-rate samples, the result is dropped and only the refusal of a foreign
    // exercise matters.
    listed(exercise);
    return ::Orvo::Exercise::Empty<::Orvo::Speed::Collection>();
}
Optional<::Orvo::Distance::Sample> const&
Distance::distance(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).distance();
}
::Orvo::Distance::Collection const& Distance::samples(::Orvo::Exercise::Abstract const&) {
    // No listed() call, so a foreign exercise gets the empty collection instead of an exception,
    // and nothing is sent to the unit.
    return ::Orvo::Exercise::Empty<::Orvo::Distance::Collection>();
}
} // namespace Feature

// The connection is kept as a plain pointer that this class never deletes, so it must outlive the
// monitor. The exercise count comes from the identification record, and the settings start from
// the Siskin constants until a read or write replaces them.
Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(u"Siskin", u"Orvo Siskin", u"", identification.release()),
      connection_(&connection), exercises_(identification.count()),
      production_(C::Production::Model::Siskin), tests_(), weeks_(), program_(), logo_(), lock_(),
      refused_(), settings_(C::HeldSettings(Constants::Siskin::User())), read_(), counters_() {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    ::Orvo::Petrel::Identification const record(identification);
    // The comparison is strict, so release 20682 gives a Monitor and 20683 already gives a
    // Monitor2. Callers tell the two apart by casting to Zone::Trainer or Clock::Watch. Either way
    // the object comes from a bare new, and the caller takes it over.
    if (record.release() < SecondRelease)
        return new Monitor(connection, identity, record);
    return new Monitor2(connection, identity, record);
}

// ---- the unit

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

long long Monitor::state() const {
    // The qualified name matters: a plain state() would call this override again and recurse
    // without end.
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
    unsigned long long raw;
    // Copied with memcpy because the identity is a run of bytes with no promised alignment for a
    // 64-bit read. The identity must hold at least as many bytes as raw, and ToHost then puts them
    // in the host's order.
    std::memcpy(&raw, identity_.data(), sizeof raw);
    return ::Orvo::Net::ToHost(raw);
}

::Orvo::Monitor::Info const& Monitor::info() const {
    return info_;
}

Optional<std::vector<unsigned char>> const& Monitor::address() const {
    return ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
}

Optional<std::u16string> const& Monitor::identifier() const {
    // The Keeper is shared with data() and declared mutable, since this const method has to call
    // it.
    return production_.identifier(*this);
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

// ---- exercises

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    // The template arguments supply the Siskin's own file reply and exercise type; the listing
    // itself is the shared code in Curlew::Exercises.
    return exercises_.list<File::Reply, ::Orvo::Siskin::Exercise>(*this);
}

::Orvo::Siskin::Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise) {
    // The list has to be filled before the search, or an exercise would be looked up in a list
    // that was never read. A failed listing therefore throws its own exception before any refusal
    // of the argument.
    exercises();
    return exercises_.find<::Orvo::Siskin::Exercise>(exercise);
}

::Orvo::Siskin::Exercise& Monitor::listed(::Orvo::Exercise::Abstract const& exercise) {
    // Each of the three Feature classes declares its own pure virtual listed(); this one override
    // answers them all, so their checks and those of the operations below go through the same
    // own().
    return own(exercise);
}

::Orvo::Consumption::Sample const&
Monitor::consumption(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).consumption();
}

// A fraction, not a percentage: a recorded 35 comes back as 0.35.
Optional<float> const& Monitor::fat(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).fat();
}

std::vector<::Orvo::Zone::Base*> const& Monitor::zones(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).zones();
}

Optional<Date> const& Monitor::birthday(::Orvo::Exercise::Abstract const& exercise) {
    // Only the check is wanted here and in the other operations that return an Empty value: the
    // exercise must be this monitor's own even though there is nothing to report for it.
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<Date>>();
}

Optional<Gender> const& Monitor::gender(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<Gender>>();
}

Optional<::Orvo::Weight::Sample> const&
Monitor::weight(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<::Orvo::Weight::Sample>>();
}

Optional<::Orvo::Height::Sample> const&
Monitor::height(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<::Orvo::Height::Sample>>();
}

// Taken from the exercise's own record, not from the user settings, so it stays the maximum that
// was in force when the exercise was recorded. The resting rate below has no such field and is
// always empty.
Optional<unsigned int> const& Monitor::hrmax(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).hrmax();
}

Optional<unsigned int> const& Monitor::hrsit(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<unsigned int>>();
}

Optional<unsigned int> const& Monitor::vo2max(::Orvo::Exercise::Abstract const& exercise) {
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<unsigned int>>();
}

// ---- tests and weeks

std::vector<::Orvo::Aptrix::Test> const& Monitor::tests() {
    // Held tests are returned without asking again, but an empty answer is not remembered: while
    // the unit has no tests, each call sends the command once more.
    return C::ReadTests<C::Aptrix::Reply>(*this, tests_);
}

std::vector<::Orvo::Summary::Week> const& Monitor::weeks() {
    // Emptiness doubles as the "not read yet" mark, so a unit without weeks is asked again on each
    // call.
    if (!weeks_.empty())
        return weeks_;
    // The weeks are appended one by one, so a throw at the third would leave two behind, and the
    // next call would take those two for the full answer.
    try {
        ::Orvo::Finch::Guarded([this] {
            C::Summary::Command command;
            C::Summary::Reply reply(command);
            C::Exchange(*this, command, reply);
            weeks_.reserve(reply.count());
            // Monday is passed as the first day of the week, so a running week recorded on
            // Thursday 2011-03-10 starts on 2011-03-07.
            for (unsigned int k = 0; k < reply.count(); ++k)
                weeks_.push_back(C::WeekOf(reply, k, Monday));
        });
    } catch (...) {
        // Clearing restores the "not read yet" state, so the next call starts over; the original
        // exception then goes on to the caller.
        weeks_.clear();
        throw;
    }
    return weeks_;
}

std::vector<::Orvo::Summary::Day> const& Monitor::days() {
    return ::Orvo::Exercise::Empty<std::vector<::Orvo::Summary::Day>>();
}

// ---- cardio program

void Monitor::program(bool active, bool flag, ::Orvo::Cardio::Goal goal) {
    // A goal that cannot be started is refused while the command is built, before the exchange. A
    // stop accepts it: stopping with the third goal sends the bytes 0, 0, 2.
    Cardio::Write::Command command(active ? 1 : 0, flag ? 1 : 0, goal);
    Cardio::Write::Reply reply(command);
    C::Exchange(*this, command, reply);
    // Reached only when the exchange succeeded. The held program is destroyed, so a reference from
    // an earlier program() must not be used after a write.
    program_.reset();
}

::Orvo::Cardio::Program const& Monitor::program() {
    return C::ReadCardio<Cardio::Read::Reply>(*this, program_);
}

// ---- logo

void Monitor::logo(Bitmap const& logo) {
    C::WriteLogo(*this, logo, logo_);
}

Bitmap const& Monitor::logo() {
    return C::ReadLogo(*this, logo_);
}

void Monitor::lock(Lock lock) {
    // The exception takes a reference, and the parameter is gone once the call unwinds. The member
    // lives as long as the monitor, so the refused value can still be looked at in a handler.
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    // Still the value it was constructed with, since the setter throws without touching lock_.
    return lock_;
}

// ---- user settings

::Orvo::User::Settings const& Monitor::settings() {
    ::Orvo::Finch::Guarded([this] {
        C::User::Read::Command command;
        // The question is the family's, but the reply is the Siskin's own, because its weight
        // arrives in tenths of a pound.
        User::Read::Reply reply(command);
        C::Exchange(*this, command, reply);
        // Writes into the same settings_ object on every call, so a reference returned earlier
        // shows the new values too.
        C::Assign(reply, read_, settings_);
    });
    return settings_;
}

void Monitor::settings(::Orvo::User::Settings const& settings) {
    ::Orvo::Finch::Replace(settings_, settings, [this](::Orvo::User::Settings const&) {
        // Built from settings_, not from the argument: Replace has already put the new settings
        // there when it runs this lambda, and it puts the old ones back if the exchange throws.
        User::Write::Command command(settings_);
        User::Write::Reply reply(command);
        C::Exchange(*this, command, reply);
    });
}

// ---- usage and production

::Orvo::Usage::Counters const& Monitor::counters() {
    Usage::Command command;
    Usage::Reply reply(command);
    C::Exchange(*this, command, reply);
    // Replaced only after a successful exchange, so a failure leaves the earlier object alive. A
    // success destroys it, and with it any reference from an earlier call.
    counters_ = std::make_unique<::Orvo::Usage::Counters>();
    return *counters_;
}

::Orvo::Production::Data const& Monitor::data() {
    return production_.data(*this);
}

// ---- the second generation

Monitor2::Monitor2(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                   ::Orvo::Petrel::Identification const& identification)
    : Monitor(connection, identity, identification), target_(),
      clock_(Constants::Siskin::Clock(), Constants::Siskin::TimeOffset()) {}

Monitor2::~Monitor2() {}

void Monitor2::target(::Orvo::Zone::ZoneTarget const& target) {
    C::Zones::Write::Command command(target);
    C::Zones::Write::Reply reply(command);
    C::Exchange(*this, command, reply);
    // As with the cardio program, the held target is dropped only after a successful write, which
    // ends the life of references from an earlier target().
    target_.reset();
}

::Orvo::Zone::ZoneTarget const& Monitor2::target() {
    return C::ReadTarget(*this, target_);
}

void Monitor2::mode(Mode mode) {
    // The Timekeeper is not given the monitor here, so it cannot send anything; only the date and
    // the dual time pass *this and reach the unit.
    clock_.mode(mode);
}

Enum<::Orvo::Clock::Watch::Mode> const& Monitor2::mode() {
    return clock_.mode();
}

void Monitor2::datetime(DateTime const& datetime) {
    clock_.datetime(*this, datetime);
}

Limited<DateTime> const& Monitor2::datetime() {
    return clock_.datetime(*this);
}

void Monitor2::dualtime(long long offset) {
    // The offset is in milliseconds and travels as a count of half hours: 90 minutes is 5400000,
    // which becomes 3, while 45 minutes is refused.
    clock_.dualtime(*this, offset);
}

Limited<long long> const& Monitor2::dualtime() {
    // An answer beyond a day either way throws as it is assigned and leaves the held value
    // unchanged; 50 half hours, for instance, is 25 hours.
    return clock_.dualtime(*this);
}

void Monitor2::system(::Orvo::Clock::System system) {
    clock_.system(system);
}

Enum<::Orvo::Clock::System> const& Monitor2::system() {
    return clock_.system();
}

void Monitor2::firstday(DayOfWeek day) {
    clock_.firstday(day);
}

Enum<DayOfWeek> const& Monitor2::firstday() {
    return clock_.firstday();
}

void Monitor2::format(::Orvo::Clock::Format const& format) {
    clock_.format(format);
}

::Orvo::Clock::Format const& Monitor2::format() {
    return clock_.format();
}

unsigned int Monitor2::alarms() {
    return 0;
}

// With no alarms every index is out of range, so the Timekeeper call throws and the Alarm is never
// looked at. The getter that follows has no return statement for the same reason: its call does
// not come back.
void Monitor2::alarm(unsigned int index, ::Orvo::Clock::Alarm const&) {
    ::Orvo::Curlew::Timekeeper::alarm(index);
}

::Orvo::Clock::Alarm const& Monitor2::alarm(unsigned int index) {
    ::Orvo::Curlew::Timekeeper::alarm(index);
}

} // namespace Siskin
} // namespace Orvo
