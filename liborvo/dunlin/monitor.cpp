// The Dunlin monitors: the creator and registration, the unit, the exercise
// list with the strength results, the per-exercise values, the samples and
// pauses of an exercise's file, the strength workouts, the tests, weeks,
// cardio program, logo, user settings, sounds, usage and production, and
// the second generation's zone target and clock.
#include "liborvo/dunlin/monitor.h"

#include "liborvo/logo/transfer.h"

#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/curlew/features.h"
#include "liborvo/dunlin/messages.h"
#include "liborvo/finch/guard.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/net/order.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"

#include <cstring>

namespace Orvo {
namespace Dunlin {

namespace {

::Orvo::Gannet::Factory::Registration const
    dunlinRegistration({Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

// The empty values the Dunlin answers with for what it does not record,
// built when the library loads.
bool const DunlinEmpties = [] {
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
    // The value itself is not used: a namespace-scope constant needs an initialiser, and running
    // this lambda as one makes the calls above happen during static initialisation.
    return true;
}();

// What the listing reads of each file: its summary record alone.
class DunlinSummaryCommand : public File::Command {
public:
    // The listing creates its commands from a file number alone, so this type fixes the second
    // argument. With `whole` false, File::Reply accepts exactly the 48-byte record and its samples
    // stay empty.
    explicit DunlinSummaryCommand(unsigned char file) : File::Command(file, false) {}
};

} // namespace

namespace Feature {
// Goes through listed(), which Monitor implements with own(): the exercise list is brought up to
// date first, and an exercise that is not in it ends in Exercise::Foreign. The reference points
// into the listed exercise, not into a copy.
Range<Optional<::Orvo::Heartrate::Sample>> const&
Heartrate::heartrate(::Orvo::Exercise::Abstract const& exercise) {
    return listed(exercise).heartrate().range();
}
::Orvo::Heartrate::Collection const&
Heartrate::samples(::Orvo::Exercise::Abstract const& exercise) {
    return heartrates(exercise);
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
    // Called for its check alone: an exercise that is not in this monitor's list is refused before
    // the empty collection is returned.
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
// Both test features name their accessor tests() and differ only in the return type, which a
// single class could not override twice. The reading is therefore done under two distinct names,
// fitness() and relaxations().
std::vector<::Orvo::Aptrix::Test> const& Aptrix::tests() {
    return fitness();
}
std::vector<::Orvo::Calmur::Test> const& Calmur::tests() {
    return relaxations();
}
} // namespace Feature

// Keeps only the address of `connection`, so the connection must outlive the monitor. The exercise
// list starts from the file count in the identification record, and the settings start from the
// Dunlin's constants until settings() reads the unit.
Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(u"Dunlin", u"Orvo Dunlin", u"", identification.release()),
      connection_(&connection), exercises_(identification.count()), workouts_(), results_(),
      production_(::Orvo::Curlew::Production::Model::Dunlin), fitness_(), relaxations_(), weeks_(),
      program_(), logo_(), counters_(), lock_(), refused_(),
      settings_(::Orvo::Curlew::HeldSettings(Constants::Dunlin::User())), read_() {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    ::Orvo::Petrel::Identification const record(identification);
    // The release alone decides the type: anything below SecondRelease gets the plain monitor,
    // while SecondRelease itself and later ones get Monitor2 with zone target and clock. The
    // caller receives a bare pointer from new and has to delete it. The unnamed address argument
    // is dropped, which is why address() answers with the empty value.
    if (record.release() < SecondRelease)
        return new Monitor(connection, identity, record);
    return new Monitor2(connection, identity, record);
}

// ---- the unit

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

// The qualified name calls the base implementation directly; an unqualified state() would call
// this function again without end.
long long Monitor::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
    unsigned long long raw;
    // Copies the leading bytes of the identity instead of casting the pointer, because the
    // identity's storage need not be aligned for a 64-bit integer. The identity must hold at least
    // eight bytes.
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
    ::Orvo::Monitor::Lock const lock(*this);
    // The listing and the strength results succeed or fail together, under the lock taken above.
    // Every per-exercise accessor that uses own() passes through here, so this has to work when
    // called again and again.
    try {
        ::Orvo::Finch::Guarded([this] {
            exercises_.list<File::Reply, ::Orvo::Dunlin::Exercise, DunlinSummaryCommand>(*this);
            // An empty vector also stands for "not read yet": once results are held they are not
            // read again, while a unit that has none is asked at each call.
            if (results_.empty())
                loadResults();
        });
    } catch (...) {
        // Drops results left from an earlier call as well, so that the next successful listing
        // reads them afresh together with the workouts they refer to.
        results_.clear();
        throw;
    }
    return exercises_.entries();
}

::Orvo::Dunlin::Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise,
                                       unsigned char* file) {
    std::vector<::Orvo::Exercise::Abstract*> const& list = exercises();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Compares addresses, not contents: only a reference obtained from exercises() is
        // recognised, and an equal copy of a listed exercise is not.
        if (list[i] != &exercise)
            continue;
        if (auto* const mine = dynamic_cast<::Orvo::Dunlin::Exercise*>(list[i])) {
            // The file number is the position in the list, so the list must stay in file order:
            // the sixth entry, i = 5, is file 5. The caller's variable is written only when the
            // exercise is found.
            if (file)
                *file = static_cast<unsigned char>(i & 0xFF);
            return *mine;
        }
        // The address matched but the object is not a Dunlin exercise. No later entry needs a
        // look, and it is treated like an unknown one.
        break;
    }
    ::Orvo::Exercise::Foreign(exercise);
}

::Orvo::Dunlin::Exercise& Monitor::listed(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise);
}

std::vector<unsigned char> Monitor::block(unsigned char file) {
    // The reply takes its length bounds from the command, so the command must be built first and
    // with `whole` true; otherwise only the summary record would be accepted and there would be no
    // samples to return.
    File::Command command(file, true);
    File::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
    return reply.samples();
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

::Orvo::Heartrate::Collection const&
Monitor::heartrates(::Orvo::Exercise::Abstract const& exercise) {
    unsigned char file = 0;
    ::Orvo::Dunlin::Exercise& mine = own(exercise, &file);
    // Decoded once and then kept in the exercise itself. The assignment comes last, so a failed
    // transfer or decoding leaves the exercise as it was and the next call tries again. A file
    // that yields no heart rates is transferred at each call.
    if (mine.samples().empty())
        mine.samples() = Heartrates(block(file));
    return mine.samples();
}

::Orvo::Pause::Collection const& Monitor::pauses(::Orvo::Exercise::Abstract const& exercise) {
    unsigned char file = 0;
    ::Orvo::Dunlin::Exercise& mine = own(exercise, &file);
    // Works like heartrates() but keeps nothing of the raw block: asking one exercise for both
    // heart rates and pauses transfers its file twice.
    if (mine.pauses().empty())
        mine.pauses() = Pauses(block(file));
    return mine.pauses();
}

Optional<Date> const& Monitor::birthday(::Orvo::Exercise::Abstract const& exercise) {
    // The result is ignored on purpose; the call refuses an exercise from elsewhere. The same
    // holds for gender, weight, height, hrsit and vo2max below, whereas hrmax returns what the
    // exercise holds.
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

// ---- strength workouts and results

std::map<unsigned int, ::Orvo::Strength::Workout> const& Monitor::workouts() {
    // Collects into a local map, so that a failure at the second or third place leaves workouts_
    // untouched. Nothing is cached: each call reads all three places.
    std::map<unsigned int, ::Orvo::Strength::Workout> fresh;
    for (unsigned int index = 0; index < Strength::Places; ++index) {
        Strength::Read::Command command(index);
        Strength::Read::Reply reply(command);
        ::Orvo::Curlew::Exchange(*this, command, reply);
        // An unused place gets no entry, so the keys can have gaps: with places 0 and 2 filled the
        // map holds 0 and 2. Look a place up by key, not by position.
        if (reply.count() == 0)
            continue;
        ::Orvo::Finch::Guarded([&] {
            std::vector<::Orvo::Strength::Exercise> exercises;
            exercises.reserve(reply.count());
            for (unsigned int i = 0; i < reply.count(); ++i)
                exercises.emplace_back(reply.name(i), reply.repetitions(i), reply.sets(i),
                                       ::Orvo::Weight::Sample(reply.weight(i)));
            fresh.emplace(index, ::Orvo::Strength::Workout(reply.name(), exercises));
        });
    }
    // The old entries die with `fresh` on return, so references to single workouts from an earlier
    // call must not be used after this one.
    workouts_.swap(fresh);
    return workouts_;
}

void Monitor::workout(int place, ::Orvo::Strength::Workout const& workout) {
    unsigned char const index = ::Orvo::Strength::Detail::Place(place, Strength::Places);
    // Building the command also checks the workout, so one with too many exercises is refused
    // before the exchange. workouts_ is not changed here; the next workouts() reads the stored
    // state back.
    Strength::Write::Command command(index, workout);
    Strength::Write::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
}

void Monitor::loadResults() {
    // Must come first: a result names its workout and exercise only by index, and both are looked
    // up in workouts_ below.
    workouts();
    File::Strength::Command command;
    File::Strength::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
    std::vector<::Orvo::Strength::Result> results;
    results.reserve(reply.count());
    for (unsigned int j = 0; j < reply.count(); ++j) {
        unsigned int const wid = reply.workout(j);
        auto const found = workouts_.find(wid);
        // A result can name a place that is now empty, such as workout 1 when only 0 and 2 are
        // filled. The throw abandons the whole load, and results_ has not been touched yet.
        if (found == workouts_.end())
            throw Exception::OutOfRange<unsigned int>(wid, Limit<unsigned int>(0, 0));
        std::vector<::Orvo::Strength::Exercise> const& exercises = found->second.exercises();
        unsigned int const index = reply.exercise(j);
        // Guards the vector access below: in a workout of five exercises, index 4 is the last one
        // accepted.
        if (index >= exercises.size())
            throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
        results.emplace_back(exercises[index], wid, index, reply.start(j), reply.end(j));
    }
    results_.swap(results);
}

std::vector<::Orvo::Strength::Result> const&
Monitor::results(::Orvo::Exercise::Abstract const& exercise) {
    ::Orvo::Dunlin::Exercise& mine = own(exercise);
    if (mine.results().empty()) {
        // Takes the results lying wholly within the exercise, both ends included. For an exercise
        // from 10:00 to 11:00, a result from 10:00 to 10:05 belongs to it, one from 10:58 to 11:01
        // does not. results_ is filled by then, because own() above went through exercises().
        for (::Orvo::Strength::Result const& result : results_)
            if (!(result.start() < mine.start()) && !(mine.end() < result.end()))
                mine.results().push_back(result);
    }
    return mine.results();
}

// The date of the end, not of the start: an exercise from 23:30 to 00:30 carries the later day.
// time() uses the same moment, so the two form a pair.
Date const& Monitor::date(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).end().date();
}

Time const& Monitor::time(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).end().time();
}

// ---- tests and weeks

std::vector<::Orvo::Aptrix::Test> const& Monitor::fitness() {
    return ::Orvo::Curlew::ReadTests<::Orvo::Curlew::Aptrix::Reply>(*this, fitness_);
}

std::vector<::Orvo::Calmur::Test> const& Monitor::relaxations() {
    // Read once and then kept; only an empty list leads to another exchange.
    if (!relaxations_.empty())
        return relaxations_;
    try {
        ::Orvo::Finch::Guarded([this] {
            ::Orvo::Dunlin::Calmur::Command command;
            ::Orvo::Dunlin::Calmur::Reply reply(command);
            ::Orvo::Curlew::Exchange(*this, command, reply);
            relaxations_.reserve(reply.count());
            for (unsigned int i = 0; i < reply.count(); ++i)
                relaxations_.emplace_back(reply.date(i), reply.time(i), reply.result(i),
                                          reply.heartrate(i));
        });
    } catch (...) {
        // The tests are appended straight to the member, so a failure midway leaves some of them
        // there. Without this, the next call would take that partial list for the complete one.
        relaxations_.clear();
        throw;
    }
    return relaxations_;
}

std::vector<::Orvo::Summary::Week> const& Monitor::weeks() {
    // Weeks already held are returned as they are, still divided by the first day of the week that
    // was read along with them.
    if (!weeks_.empty())
        return weeks_;
    try {
        ::Orvo::Curlew::Fdow::Command asked;
        ::Orvo::Curlew::Fdow::Reply first(asked);
        ::Orvo::Curlew::Exchange(*this, asked, first);
        ::Orvo::Curlew::Summary::Command command;
        ::Orvo::Curlew::Summary::Reply reply(command);
        ::Orvo::Curlew::Exchange(*this, command, reply);
        // Only the decoding is inside this inner block; failures of the two exchanges above skip
        // its handlers and reach the caller unchanged, after the outer handler has cleared the
        // list.
        try {
            // Decoded here rather than right after its exchange, so that a day that cannot be
            // decoded is also reported as a connection failure.
            DayOfWeek const day = first.day();
            weeks_.reserve(reply.count());
            for (unsigned int k = 0; k < reply.count(); ++k)
                weeks_.push_back(::Orvo::Curlew::WeekOf(reply, k, day));
        } catch (Exception::Argument<void> const&) {
            // A record whose dates form no week: the reply is not what the
            // unit keeps.
            throw ::Orvo::Connection::Exception(::Orvo::Petrel::Corrupted(reply.code()));
        } catch (::Orvo::Connection::Exception const&) {
            // Has to stand before the general handler, which would otherwise wrap a connection
            // failure in a second one.
            throw;
        } catch (Exception::Abstract const& failed) {
            throw ::Orvo::Connection::Exception(failed);
        }
    } catch (...) {
        // weeks_ is filled in place, and a partial list would pass for a complete one at the next
        // call.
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
    Cardio::Write::Command command(active, flag, goal);
    Cardio::Write::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
    // Reached only when the unit has accepted the write: the held program is then out of date and
    // is dropped. After a refusal or a failed exchange it stays.
    program_.reset();
}

::Orvo::Cardio::Program const& Monitor::program() {
    return ::Orvo::Curlew::ReadCardio<Cardio::Read::Reply>(*this, program_);
}

// ---- logo

void Monitor::logo(Bitmap const& logo) {
    ::Orvo::Logo::Write<Logo::Write::Command, Logo::Write::Reply>(*this, logo, logo_);
}

Bitmap const& Monitor::logo() {
    Logo::Read::Command command;
    Logo::Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
    // Built aside and moved in at the end, so a failed read keeps the previous logo. Once it
    // succeeds, that object is destroyed and references from earlier calls are no longer valid.
    auto fresh = std::make_unique<::Orvo::Logo::Monochrome>(Logo::Columns, Logo::Rows);
    std::vector<bool> const pixels = reply.pixels();
    // The pixels come row by row, so (x, y) is at 62y + x: (3, 2) is element 127 and the last,
    // (61, 21), is element 1363. Only set pixels are written, which relies on a new Monochrome
    // starting out clear.
    for (unsigned int y = 0; y < Logo::Rows; ++y)
        for (unsigned int x = 0; x < Logo::Columns; ++x)
            if (pixels[static_cast<std::size_t>(y) * Logo::Columns + x])
                fresh->pixel(x, y, true);
    logo_ = std::move(fresh);
    return *logo_;
}

void Monitor::lock(Lock lock) {
    // The exception refers to its argument by reference, and the parameter is gone once this
    // function is left; the member keeps the refused value alive for whoever catches it. lock_
    // does not change.
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    return lock_;
}

// ---- user settings

::Orvo::User::Settings const& Monitor::settings() {
    ::Orvo::Curlew::User::Read::Command command;
    ::Orvo::Curlew::User::Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
    // A birthday that forms no date fails the read as the link; a value
    // the settings' limits refuse passes as the assignment throws it.
    ::Orvo::Gannet::Decoded([&] { return reply.birthday(); });
    ::Orvo::Curlew::Assign(reply, read_, settings_);
    // The same object at every call: a caller who keeps the reference sees the values of later
    // reads and writes.
    return settings_;
}

// The command is built from settings_, not from the lambda's ignored parameter, so Replace must
// have put the new settings in place before it calls the lambda.
void Monitor::settings(::Orvo::User::Settings const& settings) {
    ::Orvo::Finch::Replace(settings_, settings, [this](::Orvo::User::Settings const&) {
        ::Orvo::Curlew::User::Write::Command command(settings_);
        ::Orvo::Curlew::User::Write::Reply reply(command);
        ::Orvo::Curlew::Exchange(*this, command, reply);
    });
}

// ---- sounds, usage and production

void Monitor::beep(unsigned char sound) {
    ::Orvo::Curlew::Sound::Command command(sound);
    ::Orvo::Curlew::Sound::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
}

::Orvo::Usage::Counters const& Monitor::counters() {
    Usage::Command command;
    Usage::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
    // The exchange only establishes that the unit answers; the new counters take nothing from the
    // reply. The previous object is destroyed here, so earlier references end with it.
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
      clock_(Constants::Dunlin::Clock(), Constants::Dunlin::TimeOffset()) {}

Monitor2::~Monitor2() {}

void Monitor2::target(::Orvo::Zone::ZoneTarget const& target) {
    ::Orvo::Curlew::Zones::Write::Command command(target);
    ::Orvo::Curlew::Zones::Write::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
}

::Orvo::Zone::ZoneTarget const& Monitor2::target() {
    return ::Orvo::Curlew::ReadTarget(*this, target_);
}

void Monitor2::mode(Mode mode) {
    // clock_ is built from constants alone and gets no monitor here, so it cannot reach the unit:
    // mode, system, firstday and format are settled within clock_.
    clock_.mode(mode);
}

Enum<::Orvo::Clock::Watch::Mode> const& Monitor2::mode() {
    return clock_.mode();
}

void Monitor2::datetime(DateTime const& datetime) {
    // The monitor is passed along because clock_ holds no connection of its own; the date and time
    // and the dual-time offset are the clock calls that receive it.
    clock_.datetime(*this, datetime);
}

Limited<DateTime> const& Monitor2::datetime() {
    return clock_.datetime(*this);
}

void Monitor2::dualtime(long long offset) {
    clock_.dualtime(*this, offset);
}

Limited<long long> const& Monitor2::dualtime() {
    return clock_.dualtime(*this);
}

void Monitor2::system(::Orvo::Clock::System system) {
    clock_.system(system);
}

Enum<::Orvo::Clock::System> const& Monitor2::system() {
    return clock_.system();
}

void Monitor2::firstday(DayOfWeek day) {
    // Stays within clock_. weeks() does not look here but asks the unit for its first day.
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
    // With no alarms, no index is valid, and both alarm() overloads below hand theirs to the same
    // helper.
    return 0;
}

// The helper must not return: the reading overload below ends with the same call and has no
// reference to give back. The alarm passed in is therefore not looked at.
void Monitor2::alarm(unsigned int index, ::Orvo::Clock::Alarm const&) {
    ::Orvo::Curlew::Timekeeper::alarm(index);
}

::Orvo::Clock::Alarm const& Monitor2::alarm(unsigned int index) {
    ::Orvo::Curlew::Timekeeper::alarm(index);
}

} // namespace Dunlin
} // namespace Orvo
