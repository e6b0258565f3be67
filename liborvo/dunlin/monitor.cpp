// The Dunlin monitor: the creator and registration, the unit, the exercise
// list with the strength results, the per-exercise values, the samples and
// pauses of an exercise's file, and the strength workouts.
#include "liborvo/dunlin/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/dunlin/messages.h"
#include "liborvo/finch/guard.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/net/order.h"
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
    ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
    ::Orvo::Exercise::Empty<Optional<Date>>();
    ::Orvo::Exercise::Empty<Optional<Gender>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Weight::Sample>>();
    ::Orvo::Exercise::Empty<Optional<::Orvo::Height::Sample>>();
    ::Orvo::Exercise::Empty<Optional<unsigned int>>();
    return true;
}();

// What the listing reads of each file: its summary record alone.
class DunlinSummaryCommand : public File::Command {
public:
    explicit DunlinSummaryCommand(unsigned char file) : File::Command(file, false) {}
};

[[noreturn]] void DunlinPending() {
    throw Exception::Unsupported<>();
}

} // namespace

namespace Feature {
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
std::vector<::Orvo::Aptrix::Test> const& Aptrix::tests() {
    DunlinPending();
}
std::vector<::Orvo::Calmur::Test> const& Calmur::tests() {
    DunlinPending();
}
} // namespace Feature

Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(u"Dunlin", u"Orvo Dunlin", u"", identification.release()),
      connection_(&connection), exercises_(identification.count()), workouts_(), results_() {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    return new Monitor(connection, identity, ::Orvo::Petrel::Identification(identification));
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
    DunlinPending();
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

// ---- exercises

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    ::Orvo::Monitor::Lock const lock(*this);
    try {
        ::Orvo::Finch::Guarded([this] {
            exercises_.list<File::Reply, ::Orvo::Dunlin::Exercise, DunlinSummaryCommand>(*this);
            if (results_.empty())
                loadResults();
        });
    } catch (...) {
        results_.clear();
        throw;
    }
    return exercises_.entries();
}

::Orvo::Dunlin::Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise,
                                       unsigned char* file) {
    std::vector<::Orvo::Exercise::Abstract*> const& list = exercises();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] != &exercise)
            continue;
        if (auto* const mine = dynamic_cast<::Orvo::Dunlin::Exercise*>(list[i])) {
            if (file)
                *file = static_cast<unsigned char>(i & 0xFF);
            return *mine;
        }
        break;
    }
    ::Orvo::Exercise::Foreign(exercise);
}

::Orvo::Dunlin::Exercise& Monitor::listed(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise);
}

std::vector<unsigned char> Monitor::block(unsigned char file) {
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
    if (mine.samples().empty())
        mine.samples() = Heartrates(block(file));
    return mine.samples();
}

::Orvo::Pause::Collection const& Monitor::pauses(::Orvo::Exercise::Abstract const& exercise) {
    unsigned char file = 0;
    ::Orvo::Dunlin::Exercise& mine = own(exercise, &file);
    if (mine.pauses().empty())
        mine.pauses() = Pauses(block(file));
    return mine.pauses();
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

// ---- strength workouts and results

std::map<unsigned int, ::Orvo::Strength::Workout> const& Monitor::workouts() {
    std::map<unsigned int, ::Orvo::Strength::Workout> fresh;
    for (unsigned int index = 0; index < Strength::Places; ++index) {
        Strength::Read::Command command(index);
        Strength::Read::Reply reply(command);
        ::Orvo::Curlew::Exchange(*this, command, reply);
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
    workouts_.swap(fresh);
    return workouts_;
}

void Monitor::workout(int place, ::Orvo::Strength::Workout const& workout) {
    unsigned char const index = ::Orvo::Strength::Detail::Place(place, Strength::Places);
    Strength::Write::Command command(index, workout);
    Strength::Write::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
}

void Monitor::loadResults() {
    workouts();
    File::Strength::Command command;
    File::Strength::Reply reply(command);
    ::Orvo::Curlew::Exchange(*this, command, reply);
    std::vector<::Orvo::Strength::Result> results;
    results.reserve(reply.count());
    for (unsigned int j = 0; j < reply.count(); ++j) {
        unsigned int const wid = reply.workout(j);
        auto const found = workouts_.find(wid);
        if (found == workouts_.end())
            throw Exception::OutOfRange<unsigned int>(wid, Limit<unsigned int>(0, 0));
        std::vector<::Orvo::Strength::Exercise> const& exercises = found->second.exercises();
        unsigned int const index = reply.exercise(j);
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
        for (::Orvo::Strength::Result const& result : results_)
            if (!(result.start() < mine.start()) && !(mine.end() < result.end()))
                mine.results().push_back(result);
    }
    return mine.results();
}

Date const& Monitor::date(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).end().date();
}

Time const& Monitor::time(::Orvo::Exercise::Abstract const& exercise) {
    return own(exercise).end().time();
}

// ---- not built yet

void Monitor::program(bool, bool, ::Orvo::Cardio::Goal) {
    DunlinPending();
}

::Orvo::Cardio::Program const& Monitor::program() {
    DunlinPending();
}

void Monitor::logo(Bitmap const&) {
    DunlinPending();
}

Bitmap const& Monitor::logo() {
    DunlinPending();
}

void Monitor::lock(Lock) {
    DunlinPending();
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    DunlinPending();
}

void Monitor::settings(::Orvo::User::Settings const&) {
    DunlinPending();
}

::Orvo::User::Settings const& Monitor::settings() {
    DunlinPending();
}

std::vector<::Orvo::Summary::Week> const& Monitor::weeks() {
    DunlinPending();
}

std::vector<::Orvo::Summary::Day> const& Monitor::days() {
    DunlinPending();
}

void Monitor::beep(unsigned char) {
    DunlinPending();
}

::Orvo::Usage::Counters const& Monitor::counters() {
    DunlinPending();
}

::Orvo::Production::Data const& Monitor::data() {
    DunlinPending();
}

} // namespace Dunlin
} // namespace Orvo
