// The Robin monitor: its creator and registration, the unit, the exercise
// list and the per-exercise values, the user settings, the logo, the
// fitness tests and the beep.
#include "liborvo/robin/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/finch/guard.h"
#include "liborvo/logo/transfer.h"
#include "liborvo/net/order.h"
#include "liborvo/robin/clock.h"
#include "liborvo/robin/commands.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/restore.h"

#include <cstring>
#include <set>

namespace Orvo {
namespace Robin {

namespace {

::Orvo::Gannet::Factory::Registration const RobinRegistration(
    {Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

// The empty values the Robin answers with for what it does not record,
// built when the library loads.
bool const RobinMonitorEmpties = [] {
    ::Orvo::Exercise::Empty<::Orvo::Heartrate::Collection>();
    ::Orvo::Exercise::Empty<::Orvo::Heartrate::Series>();
    ::Orvo::Exercise::Empty<::Orvo::Speed::Collection>();
    ::Orvo::Exercise::Empty<::Orvo::Pace::Collection>();
    ::Orvo::Exercise::Empty<::Orvo::Distance::Collection>();
    ::Orvo::Exercise::Empty<::Orvo::Focus::Base>();
    ::Orvo::Exercise::Empty<Optional<float>>();
    ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
    ::Orvo::Exercise::Empty<Optional<Date>>();
    ::Orvo::Exercise::Empty<Optional<Gender>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Weight::Sample>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Height::Sample>>();
    ::Orvo::Exercise::Empty<Optional<unsigned int>>();
    // The value itself carries nothing. Giving the constant an initialiser is what makes the calls
    // above run during static initialisation.
    return true;
}();

// The allowed values of one of the Robin's choices (Constants::Robin::Sets:
// watch modes, clock systems, alarm repeats).
template <typename T>
std::set<T> RobinChoices(std::size_t which) {
    std::set<T> choices;
    // The table holds plain numbers, so each is cast to T without a check. Index and type must
    // therefore stay paired as the constructor pairs them: 0 with Mode, 1 with Clock::System, 2
    // with Alarm::Repeat. A wrong pair would still compile and give the wrong limits.
    for (unsigned int value : Constants::Robin::Sets()[which])
        choices.insert(static_cast<T>(value));
    return choices;
}

} // namespace

// ---- per-exercise features

namespace Feature {

// Here listed is a pure virtual, and the call lands in Monitor::listed. That reads any outstanding
// files and then exchanges the abstract exercise for the Robin one that holds the value, so even
// this plain getter can run exchanges and throw.
Range<Optional<::Orvo::Heartrate::Sample>> const& Heartrate::heartrate(Exercised const& exercise) {
    return listed(exercise).heartrate();
}
::Orvo::Heartrate::Collection const& Heartrate::samples(Exercised const& exercise) {
    // The result is dropped on purpose: the call is made for its refusal of an exercise from
    // elsewhere, which must come before the shared empty value is handed out.
    listed(exercise);
    return ::Orvo::Exercise::Empty<::Orvo::Heartrate::Collection>();
}
::Orvo::Heartrate::Series const& Heartrate::series(Exercised const&) {
    return ::Orvo::Exercise::Empty<::Orvo::Heartrate::Series>();
}

Optional<::Orvo::Speed::Sensor> const& Speed::sensor(Exercised const& exercise) {
    return listed(exercise).speedSensor();
}
Range<Optional<::Orvo::Speed::Sample>> const& Speed::speed(Exercised const& exercise) {
    return listed(exercise).speed();
}
::Orvo::Speed::Collection const& Speed::samples(Exercised const& exercise) {
    listed(exercise);
    return ::Orvo::Exercise::Empty<::Orvo::Speed::Collection>();
}

Optional<::Orvo::Pace::Sensor> const& Pace::sensor(Exercised const& exercise) {
    return listed(exercise).paceSensor();
}
Range<Optional<::Orvo::Pace::Sample>> const& Pace::pace(Exercised const& exercise) {
    return listed(exercise).pace();
}
::Orvo::Pace::Collection const& Pace::samples(Exercised const& exercise) {
    listed(exercise);
    return ::Orvo::Exercise::Empty<::Orvo::Pace::Collection>();
}

Optional<::Orvo::Distance::Sample> const& Distance::distance(Exercised const& exercise) {
    return listed(exercise).distance();
}
::Orvo::Distance::Collection const& Distance::samples(Exercised const&) {
    return ::Orvo::Exercise::Empty<::Orvo::Distance::Collection>();
}

} // namespace Feature

// ---- the unit

Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : connection_(&connection), identity_(identity),
      info_(u"Robin", u"Orvo Robin", u"serial", identification.release()), identifier_(),
      mode_(RobinChoices<Mode>(0)), datetime_(Clock::Span().minimum(), Clock::Span()),
      dualtime_(1800000LL, Limit<long long>(-86400000LL, 86400000LL)),
      system_(::Orvo::Clock::H24, RobinChoices<::Orvo::Clock::System>(1)), firstday_(), format_(),
      alarm_(Duration(60000u), RobinChoices<::Orvo::Clock::Alarm::Repeat>(2)), event_(),
      refusedEvent_(), program_(),
      settings_(::Orvo::User::HeldSettings(Constants::Robin::User())), read_(), logo_(),
      exercises_(identification.count()), tests_(), lock_(), refused_() {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    // The parsed identification is a temporary that ends with this statement, so the constructor
    // may read it but must not keep a reference to it. It takes the release for info_ and the file
    // count for exercises_. The unnamed address parameter plays no part.
    return new Monitor(connection, identity, ::Orvo::Petrel::Identification(identification));
}

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

long long Monitor::state() const {
    // The qualified name calls the base's own version directly; an unqualified call would come
    // back to this override and recurse without end.
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
    unsigned long long raw;
    // The session is the first eight bytes of the identity, which must hold at least that many.
    // Copying them with memcpy avoids reading an integer through a pointer that may not be aligned
    // for one. ToHost then puts the number in host byte order.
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
    if (identifier_.valid())
        return identifier_;
    Production::Read::Command command;
    Production::Read::Reply reply(command);
    ::Orvo::Finch::Answer(*this, command, reply);
    // Reached only when neither the exchange nor the making of the identifier has thrown, so after
    // a failure the next call sends the command again. The method is const but writes a mutable
    // member here, so callers need the Lock as they do for a non-const operation.
    Detail::Restore(identifier_, Optional<std::u16string>(reply.identifier()));
    return identifier_;
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

// ---- exercises

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    return exercises_.list<File::Command, File::Reply, ::Orvo::Robin::Exercise>(*this);
}

::Orvo::Robin::Exercise& Monitor::listed(::Orvo::Exercise::Abstract const& exercise) {
    // Called for its effect: entries whose files are not yet read are filled before the search
    // looks through them. If a read fails, the exception leaves from here and no search is made.
    exercises();
    return exercises_.find<::Orvo::Robin::Exercise>(exercise);
}

std::vector<::Orvo::Zone::Base*> const& Monitor::zones(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).zones();
}

::Orvo::Focus::Collection const& Monitor::focuses(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).focuses();
}

::Orvo::Focus::Base const& Monitor::focus(::Orvo::Exercise::Abstract const& exercise) {
    listed(exercise);
    return ::Orvo::Exercise::Empty<::Orvo::Focus::Base>();
}

::Orvo::Circuit::Collection const& Monitor::laps(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).laps();
}

::Orvo::Circuit::Collection const& Monitor::autolaps(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).autolaps();
}

::Orvo::Consumption::Sample const&
Monitor::consumption(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).consumption();
}

Optional<float> const& Monitor::fat(::Orvo::Exercise::Abstract const& exercise) {
    // No value is taken from the exercise, but it still has to be one of this monitor's own, as
    // for the operations that do return something from it.
    listed(exercise);
    return ::Orvo::Exercise::Empty<Optional<float>>();
}

namespace {
// This helper takes no exercise and so can check none. Each caller runs listed first, and a new
// caller has to do the same to refuse exercises from elsewhere.
template <typename T>
T const& RobinUnrecorded() {
    return ::Orvo::Exercise::Empty<T>();
}
} // namespace

Optional<Date> const& Monitor::birthday(::Orvo::Exercise::Abstract const& exercise) {
    listed(exercise);
    return RobinUnrecorded<Optional<Date>>();
}

Optional<Gender> const& Monitor::gender(::Orvo::Exercise::Abstract const& exercise) {
    listed(exercise);
    return RobinUnrecorded<Optional<Gender>>();
}

Optional<::Orvo::Weight::Sample> const&
Monitor::weight(::Orvo::Exercise::Abstract const& exercise) {
    listed(exercise);
    return RobinUnrecorded<Optional<::Orvo::Weight::Sample>>();
}

Optional<::Orvo::Height::Sample> const&
Monitor::height(::Orvo::Exercise::Abstract const& exercise) {
    listed(exercise);
    return RobinUnrecorded<Optional<::Orvo::Height::Sample>>();
}

Optional<unsigned int> const& Monitor::hrmax(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).hrmax();
}

Optional<unsigned int> const& Monitor::hrsit(::Orvo::Exercise::Abstract const& exercise) {
    listed(exercise);
    return RobinUnrecorded<Optional<unsigned int>>();
}

Optional<unsigned int> const& Monitor::vo2max(::Orvo::Exercise::Abstract const& exercise) {
    listed(exercise);
    return RobinUnrecorded<Optional<unsigned int>>();
}

// ---- user settings

::Orvo::User::Settings const& Monitor::settings() {
    ::Orvo::Finch::Guarded([this] {
        // The exchange finishes before Assign touches settings_, so a failed exchange changes no
        // setting. Only a value refused during Assign can leave the settings partly updated.
        User::Read::Command command;
        User::Read::Reply reply(command);
        ::Orvo::Finch::Answer(*this, command, reply);
        ::Orvo::User::Assign(reply, read_, settings_);
    });
    return settings_;
}

void Monitor::settings(::Orvo::User::Settings const& settings) {
    ::Orvo::Finch::Replace(settings_, settings, [this](::Orvo::User::Settings const&) {
        // The command is packed from settings_, not from the caller's object, so this step relies
        // on Replace having put the new values there before calling it. When Answer throws, the
        // exception must pass out of the lambda, since that is how Replace learns that the earlier
        // values have to come back.
        User::Write::Command command(settings_);
        User::Write::Reply reply(command);
        ::Orvo::Finch::Answer(*this, command, reply);
    });
}

// ---- logo

void Monitor::logo(Bitmap const& logo) {
    ::Orvo::Logo::Write<Logo::Write::Command, Logo::Write::Reply>(*this, logo, logo_);
}

Bitmap const& Monitor::logo() {
    Logo::Read::Command command;
    Logo::Read::Reply reply(command);
    ::Orvo::Finch::Answer(*this, command, reply);
    // The new picture is complete before it replaces the one held, so a failure up to this point
    // keeps the old one. Once replaced, the old picture is destroyed, and a reference returned by
    // an earlier call must no longer be used.
    logo_ = std::make_unique<::Orvo::Logo::Monochrome>(reply.width(), reply.pixels());
    return *logo_;
}

void Monitor::lock(Lock lock) {
    // The exception carries a reference, and the parameter ends as the throw leaves this function,
    // so the value is copied to a member first. The next refusal overwrites it, also for an
    // exception still held from before.
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    return lock_;
}

// ---- fitness tests and beep

std::vector<::Orvo::Aptrix::Test> const& Monitor::tests() {
    // Emptied before anything is sent, which also ends the references callers hold to tests from
    // an earlier call.
    tests_.clear();
    try {
        ::Orvo::Finch::Guarded([this] {
            Aptrix::Command command;
            Aptrix::Reply reply(command);
            ::Orvo::Finch::Answer(*this, command, reply);
            // Reserving first means the vector does not reallocate while the loop appends.
            tests_.reserve(reply.count());
            for (unsigned int k = 0; k < reply.count(); ++k)
                tests_.emplace_back(reply.date(k), reply.index(k));
        });
    } catch (...) {
        // A date can fail partway: with three tests and a bad second date, the first is already in
        // the list and has to go. The handler stands outside Guarded, so what it rethrows is the
        // exception as Guarded has converted it.
        tests_.clear();
        throw;
    }
    return tests_;
}

void Monitor::beep(unsigned char) {
    Beep::Command command;
    Beep::Reply reply(command);
    ::Orvo::Finch::Answer(*this, command, reply);
}

} // namespace Robin
} // namespace Orvo
