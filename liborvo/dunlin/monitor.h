// Orvo::Dunlin::Monitor: the mounted Dunlin heart-rate monitor of the Curlew
// family, built by the creator registered under (link type 0, monitor type
// 3). Constructing it sends nothing; every operation runs its exchanges in
// the calling thread, and callers hold the monitor's Lock around them; the
// exercise listing takes one itself.
//
// The exercises are listed from their summary records; an exercise's file
// is read whole the first time its heart-rate samples or pauses are asked
// for. The three strength workouts are read anew on each call and written
// one at a time; the strength results are read with the first listing and
// given to each exercise that holds them.
//
// Orvo::Dunlin::Monitor2, the later firmware, adds the zone target and the
// clock; the creator builds it from release 20683 on.
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/cardio/program.h"
#include "liborvo/clock/watch.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/curlew/production.h"
#include "liborvo/curlew/settings.h"
#include "liborvo/curlew/timekeeper.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/dunlin/exercise.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/pause/recorder.h"
#include "liborvo/petrel/message.h"
#include "liborvo/production/monitor.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/strength/strength.h"
#include "liborvo/summary/summary.h"
#include "liborvo/usage/monitor.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"
#include "liborvo/zone/zone.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {
namespace Dunlin {

// The capabilities whose operations share a name with another's, each in a
// class of its own. The per-exercise ones take only an exercise of the
// monitor's own list (`listed`), except the heart-rate series and the
// distance samples, which the Dunlin never records.
namespace Feature {
class ORVO_EXPORT Heartrate : public ::Orvo::Heartrate::Monitor {
public:
    Range<Optional<::Orvo::Heartrate::Sample>> const&
    heartrate(::Orvo::Exercise::Abstract const& exercise) override;
    // Read from the exercise's file the first time; a file without samples
    // is read again at the next call.
    ::Orvo::Heartrate::Collection const&
    samples(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Heartrate::Series const& series(::Orvo::Exercise::Abstract const& exercise) override;

protected:
    virtual ::Orvo::Dunlin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) = 0;
    virtual ::Orvo::Heartrate::Collection const&
    heartrates(::Orvo::Exercise::Abstract const& exercise) = 0;
};
class ORVO_EXPORT Speed : public ::Orvo::Speed::Velocimeter {
public:
    Optional<::Orvo::Speed::Sensor> const&
    sensor(::Orvo::Exercise::Abstract const& exercise) override;
    Range<Optional<::Orvo::Speed::Sample>> const&
    speed(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Speed::Collection const& samples(::Orvo::Exercise::Abstract const& exercise) override;

protected:
    virtual ::Orvo::Dunlin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) = 0;
};
class ORVO_EXPORT Distance : public ::Orvo::Distance::Odometer {
public:
    Optional<::Orvo::Distance::Sample> const&
    distance(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Distance::Collection const&
    samples(::Orvo::Exercise::Abstract const& exercise) override;

protected:
    virtual ::Orvo::Dunlin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) = 0;
};
// The fitness and the relaxation tests: each read once while the unit
// reports any; a failure keeps none.
class ORVO_EXPORT Aptrix : public ::Orvo::Aptrix::Tester {
public:
    std::vector<::Orvo::Aptrix::Test> const& tests() override;

protected:
    virtual std::vector<::Orvo::Aptrix::Test> const& fitness() = 0;
};
class ORVO_EXPORT Calmur : public ::Orvo::Calmur::Tester {
public:
    std::vector<::Orvo::Calmur::Test> const& tests() override;

protected:
    virtual std::vector<::Orvo::Calmur::Test> const& relaxations() = 0;
};
} // namespace Feature

class ORVO_EXPORT Monitor : public ::Orvo::Gannet::Monitor,
                            public ::Orvo::Exercise::Monitor,
                            public Feature::Heartrate,
                            public ::Orvo::Consumption::Monitor,
                            public Feature::Speed,
                            public Feature::Distance,
                            public ::Orvo::Zone::Monitor,
                            public ::Orvo::Pause::Recorder,
                            public Feature::Aptrix,
                            public Feature::Calmur,
                            public ::Orvo::Cardio::Trainer,
                            public ::Orvo::Logo::Monitor,
                            public ::Orvo::User::Monitor,
                            public ::Orvo::User::Recorder,
                            public ::Orvo::Strength::Trainer,
                            public ::Orvo::Summary::Logger,
                            public ::Orvo::Sound::Beeper,
                            public ::Orvo::Usage::Monitor,
                            public ::Orvo::Production::Monitor {
public:
    static constexpr std::uint32_t LinkType = 0;
    static constexpr std::uint32_t MonitorType = 3;
    // The first firmware release with the zone target and the clock.
    static constexpr std::uint16_t SecondRelease = 20683;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

    // A Monitor2 from SecondRelease on, else a Monitor.
    static ::Orvo::Gannet::Monitor* create(::Orvo::Gannet::Connection& connection,
                                           ::Orvo::Gannet::Identity const& identity,
                                           Optional<std::vector<unsigned char>> address,
                                           ::Orvo::Gannet::Bytes const& identification);

    // Orvo::Monitor::Abstract
    ::Orvo::Gannet::Connection& connection() const override;
    long long state() const override;
    std::uint64_t session() const override;
    ::Orvo::Monitor::Info const& info() const override;
    Optional<std::vector<unsigned char>> const& address() const override;
    Optional<std::u16string> const& identifier() const override;

    // Orvo::Gannet::Monitor
    ::Orvo::Gannet::Identity const& identity() const override;

    // Orvo::Exercise::Monitor: one entry per file the unit reported, each
    // read from its summary record once, under a Lock of its own; then the
    // strength results while none are held. A failure keeps the exercises
    // built before it (the failing entry stays null), drops the results and
    // leaves as an Orvo::Connection::Exception (over the failure, unless it
    // was one).
    std::vector<::Orvo::Exercise::Abstract*> const& exercises() override;

    // The per-exercise operations list first, then refuse an exercise that
    // is not one of this monitor's own with
    // Exception::Argument<Exercise::Abstract &>, position 0.
    ::Orvo::Consumption::Sample const&
    consumption(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<float> const& fat(::Orvo::Exercise::Abstract const& exercise) override;
    std::vector<::Orvo::Zone::Base*> const&
    zones(::Orvo::Exercise::Abstract const& exercise) override;
    // Read from the exercise's file the first time; a file without pauses
    // is read again at the next call.
    ::Orvo::Pause::Collection const& pauses(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<Date> const& birthday(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<Gender> const& gender(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Weight::Sample> const&
    weight(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Height::Sample> const&
    height(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrmax(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrsit(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& vo2max(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::Strength::Trainer. The workouts are read anew, all three before
    // the kept ones are replaced, empty places left out; a failure keeps
    // the previous ones. A place other than 0 to 2 is refused with
    // Exception::OutOfRange<int>, a workout of more than 20 exercises with
    // Exception::Argument<Strength::Workout &>, both before anything is
    // sent. An exercise's results are those of the listing that start and
    // end within it (both bounds included), kept once there are any; its
    // date and time are those of its end.
    std::map<unsigned int, ::Orvo::Strength::Workout> const& workouts() override;
    void workout(int place, ::Orvo::Strength::Workout const& workout) override;
    std::vector<::Orvo::Strength::Result> const&
    results(::Orvo::Exercise::Abstract const& exercise) override;
    Date const& date(::Orvo::Exercise::Abstract const& exercise) override;
    Time const& time(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::Cardio::Trainer: a start takes only the first three goals; the
    // read asks the unit on every call.
    void program(bool active, bool flag, ::Orvo::Cardio::Goal goal) override;
    ::Orvo::Cardio::Program const& program() override;

    // Orvo::Logo::Monitor: 62 x 22 at most, a Logo::Monochrome only; the
    // read asks the unit on every call. The Dunlin has no lock: every
    // value is refused.
    void logo(Bitmap const& logo) override;
    Bitmap const& logo() override;
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;

    // Orvo::User::Monitor. A read that the held limits refuse leaves with
    // that refusal, the fields before it changed; a write that fails puts
    // the previous settings back.
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

    // Orvo::Summary::Logger: the weeks read once while the unit reports
    // any, current weeks starting on the unit's first day of the week; a
    // failure keeps none. No days.
    std::vector<::Orvo::Summary::Week> const& weeks() override;
    std::vector<::Orvo::Summary::Day> const& days() override;

    // Orvo::Sound::Beeper: the two low bits of `sound`.
    void beep(unsigned char sound) override;

    // Orvo::Usage::Monitor: asks the unit on every call.
    ::Orvo::Usage::Counters const& counters() override;

    // Orvo::Production::Monitor: read once, then kept.
    ::Orvo::Production::Data const& data() override;

protected:
    ::Orvo::Dunlin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Heartrate::Collection const&
    heartrates(::Orvo::Exercise::Abstract const& exercise) override;
    std::vector<::Orvo::Aptrix::Test> const& fitness() override;
    std::vector<::Orvo::Calmur::Test> const& relaxations() override;

private:
    // `exercise` as one of the listed ones, and its file number.
    ::Orvo::Dunlin::Exercise& own(::Orvo::Exercise::Abstract const& exercise,
                                  unsigned char* file = nullptr);
    // The sample block of file `file`, read whole.
    std::vector<unsigned char> block(unsigned char file);
    void loadResults();

    ::Orvo::Gannet::Identity identity_;
    ::Orvo::Monitor::Info info_;
    ::Orvo::Gannet::Connection* connection_;
    ::Orvo::Curlew::Exercises exercises_;
    std::map<unsigned int, ::Orvo::Strength::Workout> workouts_;
    std::vector<::Orvo::Strength::Result> results_;
    mutable ::Orvo::Curlew::Production::Keeper production_;
    std::vector<::Orvo::Aptrix::Test> fitness_;
    std::vector<::Orvo::Calmur::Test> relaxations_;
    std::vector<::Orvo::Summary::Week> weeks_;
    std::unique_ptr<::Orvo::Cardio::Program> program_;
    std::unique_ptr<::Orvo::Logo::Monochrome> logo_;
    std::unique_ptr<::Orvo::Usage::Counters> counters_;
    Enum<Lock> lock_;
    Lock refused_;
    ::Orvo::User::Settings settings_;
    ::Orvo::Curlew::ReadSettings read_;
};

class ORVO_EXPORT Monitor2 : public Monitor,
                             public ::Orvo::Zone::Trainer,
                             public ::Orvo::Clock::Watch {
public:
    Monitor2(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
             ::Orvo::Petrel::Identification const& identification);
    ~Monitor2() override;

    // Orvo::Zone::Trainer: three zones; the read asks the unit every call,
    // the write leaves the last read target as it is.
    void target(::Orvo::Zone::ZoneTarget const& target) override;
    ::Orvo::Zone::ZoneTarget const& target() override;

    // Orvo::Clock::Watch. The unit clock holds 2000-01-01 00:00:00 to
    // 2099-01-01 23:59:59: another time is refused with
    // Exception::Argument<DateTime &> before anything is sent. The dual time
    // is whole half hours within a day either way, refused before sending
    // otherwise. Mode, system and first day take no value at all; the
    // format is kept here only; there are no alarms.
    void mode(Mode mode) override;
    Enum<Mode> const& mode() override;
    void datetime(DateTime const& datetime) override;
    Limited<DateTime> const& datetime() override;
    void dualtime(long long offset) override;
    Limited<long long> const& dualtime() override;
    void system(::Orvo::Clock::System system) override;
    Enum<::Orvo::Clock::System> const& system() override;
    void firstday(DayOfWeek day) override;
    Enum<DayOfWeek> const& firstday() override;
    void format(::Orvo::Clock::Format const& format) override;
    ::Orvo::Clock::Format const& format() override;
    unsigned int alarms() override;
    void alarm(unsigned int index, ::Orvo::Clock::Alarm const& alarm) override;
    ::Orvo::Clock::Alarm const& alarm(unsigned int index) override;

private:
    std::unique_ptr<::Orvo::Zone::ZoneTarget> target_;
    ::Orvo::Curlew::Timekeeper clock_;
};

} // namespace Dunlin
} // namespace Orvo
