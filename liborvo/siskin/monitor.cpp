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
    return true;
}();

::Orvo::Consumption::Sample SiskinKilocalories(unsigned int kilocalories) {
    ::Orvo::Consumption::Sample energy;
    energy.calories(kilocalories);
    return energy;
}

std::vector<Duration> SiskinZoneTimes(C::Summary::Reply const& reply, unsigned int week,
                                      bool target) {
    std::vector<Duration> times;
    for (unsigned int i = 0; i < 3; ++i)
        times.push_back(target ? reply.targetZone(week, i) : reply.zone(week, i));
    return times;
}

::Orvo::Summary::Week SiskinWeek(C::Summary::Reply const& reply, unsigned int k) {
    ::Orvo::Summary::Data const results(
        reply.exercises(k), reply.duration(k), SiskinKilocalories(reply.calories(k)),
        ::Orvo::Distance::Sample(reply.kilometers(k)), SiskinZoneTimes(reply, k, false));
    Date const date = reply.date(k);
    Optional<Date> const end = reply.end(k);
    bool const incomplete = !end.valid();
    Date const first = incomplete ? ::Orvo::Summary::Monday(date) : ::Orvo::Summary::FirstDay(*end);
    Date const last = incomplete ? ::Orvo::Summary::LastDay(first) : *end;
    if (!reply.targeted(k))
        return ::Orvo::Summary::Week(first, last, results, incomplete);
    ::Orvo::Summary::Data const targets(reply.targetExercises(k), reply.target(k),
                                        SiskinKilocalories(reply.targetCalories(k)),
                                        SiskinZoneTimes(reply, k, true));
    return ::Orvo::Summary::Week(
        first, last, targets, results,
        Optional<::Orvo::Summary::Feedback>(
            static_cast<::Orvo::Summary::Feedback>(reply.feedback(k))),
        Optional<::Orvo::Summary::Advice>(static_cast<::Orvo::Summary::Advice>(reply.advice(k))),
        incomplete);
}

} // namespace

namespace Feature {
Range<Optional<::Orvo::Heartrate::Sample>> const&
Heartrate::heartrate(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).heartrate().range();
}
::Orvo::Heartrate::Collection const&
Heartrate::samples(::Orvo::Exercise::Abstract const& exercise) {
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
    listed(exercise);
    return ::Orvo::Exercise::Empty<::Orvo::Speed::Collection>();
}
Optional<::Orvo::Distance::Sample> const&
Distance::distance(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).distance();
}
::Orvo::Distance::Collection const& Distance::samples(::Orvo::Exercise::Abstract const&) {
    return ::Orvo::Exercise::Empty<::Orvo::Distance::Collection>();
}
} // namespace Feature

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
    if (record.release() < SecondRelease)
        return new Monitor(connection, identity, record);
    return new Monitor2(connection, identity, record);
}

// ---- the unit

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

long long Monitor::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
    unsigned long long raw;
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
    return production_.identifier(*this);
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

// ---- exercises

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    return exercises_.list<File::Reply, ::Orvo::Siskin::Exercise>(*this);
}

::Orvo::Siskin::Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise) {
    exercises();
    return exercises_.find<::Orvo::Siskin::Exercise>(exercise);
}

::Orvo::Siskin::Exercise& Monitor::listed(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise);
}

::Orvo::Consumption::Sample const&
Monitor::consumption(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).consumption();
}

Optional<float> const& Monitor::fat(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).fat();
}

std::vector<::Orvo::Zone::Base*> const& Monitor::zones(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).zones();
}

Optional<Date> const& Monitor::birthday(::Orvo::Exercise::Abstract const& exercise) {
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
    return C::ReadTests<C::Aptrix::Reply>(*this, tests_);
}

std::vector<::Orvo::Summary::Week> const& Monitor::weeks() {
    if (!weeks_.empty())
        return weeks_;
    try {
        ::Orvo::Finch::Guarded([this] {
            C::Summary::Command command;
            C::Summary::Reply reply(command);
            C::Exchange(*this, command, reply);
            weeks_.reserve(reply.count());
            for (unsigned int k = 0; k < reply.count(); ++k)
                weeks_.push_back(SiskinWeek(reply, k));
        });
    } catch (...) {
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
    Cardio::Write::Command command(active ? 1 : 0, flag ? 1 : 0, goal);
    Cardio::Write::Reply reply(command);
    C::Exchange(*this, command, reply);
    program_.reset();
}

::Orvo::Cardio::Program const& Monitor::program() {
    C::Cardio::Read::Command command;
    Cardio::Read::Reply reply(command);
    C::Exchange(*this, command, reply);
    ::Orvo::Finch::Guarded([&] {
        if (!reply.active()) {
            program_ = std::make_unique<::Orvo::Cardio::Program>();
            return;
        }
        std::vector<::Orvo::Cardio::Zone> zones;
        for (unsigned int i = 0; i < reply.count(); ++i) {
            Limit<unsigned char> const bounds = reply.limit(i);
            zones.emplace_back(
                reply.time(i),
                Limit<::Orvo::Heartrate::Sample>(::Orvo::Heartrate::Sample(bounds.minimum()),
                                                 ::Orvo::Heartrate::Sample(bounds.maximum())),
                SiskinKilocalories(reply.energy(i)));
        }
        program_ = std::make_unique<::Orvo::Cardio::Program>(zones, reply.duration(), reply.goal(),
                                                             reply.exercises(),
                                                             SiskinKilocalories(reply.target()));
    });
    return *program_;
}

// ---- logo

void Monitor::logo(Bitmap const& logo) {
    C::WriteLogo(*this, logo, logo_);
}

Bitmap const& Monitor::logo() {
    return C::ReadLogo(*this, logo_);
}

void Monitor::lock(Lock lock) {
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    return lock_;
}

// ---- user settings

::Orvo::User::Settings const& Monitor::settings() {
    ::Orvo::Finch::Guarded([this] {
        C::User::Read::Command command;
        User::Read::Reply reply(command);
        C::Exchange(*this, command, reply);
        C::Assign(reply, read_, settings_);
    });
    return settings_;
}

void Monitor::settings(::Orvo::User::Settings const& settings) {
    ::Orvo::Finch::Replace(settings_, settings, [this](::Orvo::User::Settings const&) {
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
    counters_ = std::make_unique<::Orvo::Usage::Counters>();
    return *counters_;
}

::Orvo::Production::Data const& Monitor::data() {
    return production_.data(*this);
}

// ---- the second generation

Monitor2::Monitor2(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                   ::Orvo::Petrel::Identification const& identification)
    : Monitor(connection, identity, identification), target_(), mode_(),
      datetime_(Constants::Siskin::Clock().minimum(), Constants::Siskin::Clock()),
      dualtime_(1800000LL, Constants::Siskin::TimeOffset()), system_(), firstday_(), format_(),
      given_() {}

Monitor2::~Monitor2() {}

void Monitor2::target(::Orvo::Zone::ZoneTarget const& target) {
    C::Zones::Write::Command command(target);
    C::Zones::Write::Reply reply(command);
    C::Exchange(*this, command, reply);
    target_.reset();
}

::Orvo::Zone::ZoneTarget const& Monitor2::target() {
    C::Zones::Read::Command command;
    C::Zones::Read::Reply reply(command);
    C::Exchange(*this, command, reply);
    std::vector<::Orvo::Zone::Zone> zones;
    for (unsigned int i = 0; i < reply.count(); ++i) {
        Limit<unsigned char> const limit = reply.limit(i);
        zones.emplace_back(Duration(), Limit<::Orvo::Heartrate::Sample>(
                                           ::Orvo::Heartrate::Sample(limit.minimum()),
                                           ::Orvo::Heartrate::Sample(limit.maximum())));
    }
    target_ = std::make_unique<::Orvo::Zone::ZoneTarget>(zones);
    return *target_;
}

// The refusals of the kept clock settings refer to the monitor's copy of the
// value, which outlives them.
void Monitor2::mode(Mode mode) {
    given_.mode = mode;
    mode_ = given_.mode;
}

Enum<::Orvo::Clock::Watch::Mode> const& Monitor2::mode() {
    return mode_;
}

void Monitor2::datetime(DateTime const& datetime) {
    // The unit would wrap a year outside its clock: refuse it before sending.
    Limit<DateTime> const& clock = Constants::Siskin::Clock();
    if (datetime < clock.minimum() || clock.maximum() < datetime) {
        given_.time = datetime;
        throw Exception::Argument<DateTime&>(given_.time, 0);
    }
    C::TimeOfDay::Write::Command command(datetime);
    C::TimeOfDay::Write::Reply reply(command);
    C::Exchange(*this, command, reply);
}

Limited<DateTime> const& Monitor2::datetime() {
    C::TimeOfDay::Read::Command command;
    C::TimeOfDay::Read::Reply reply(command);
    C::Exchange(*this, command, reply);
    given_.unitTime = reply.time();
    datetime_ = given_.unitTime;
    return datetime_;
}

void Monitor2::dualtime(long long offset) {
    Limited<long long> const kept = dualtime_;
    given_.offset = offset;
    dualtime_ = given_.offset;
    try {
        C::DualTime::Write::Command command(offset);
        C::DualTime::Write::Reply reply(command);
        C::Exchange(*this, command, reply);
    } catch (...) {
        ::Orvo::Detail::Restore(dualtime_, kept);
        throw;
    }
}

Limited<long long> const& Monitor2::dualtime() {
    C::DualTime::Read::Command command;
    C::DualTime::Read::Reply reply(command);
    C::Exchange(*this, command, reply);
    given_.unitOffset = reply.offset();
    dualtime_ = given_.unitOffset;
    return dualtime_;
}

void Monitor2::system(::Orvo::Clock::System system) {
    given_.system = system;
    system_ = given_.system;
}

Enum<::Orvo::Clock::System> const& Monitor2::system() {
    return system_;
}

void Monitor2::firstday(DayOfWeek day) {
    given_.day = day;
    firstday_ = given_.day;
}

Enum<DayOfWeek> const& Monitor2::firstday() {
    return firstday_;
}

void Monitor2::format(::Orvo::Clock::Format const& format) {
    format_ = format;
}

::Orvo::Clock::Format const& Monitor2::format() {
    return format_;
}

unsigned int Monitor2::alarms() {
    return 0;
}

void Monitor2::alarm(unsigned int index, ::Orvo::Clock::Alarm const&) {
    throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
}

::Orvo::Clock::Alarm const& Monitor2::alarm(unsigned int index) {
    throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
}

} // namespace Siskin
} // namespace Orvo
