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
// The unit's other capabilities (tests, weeks, cardio program, logo, user
// settings, sounds, usage, production record and identifier) refuse with
// Exception::Unsupported<void> for now.
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/cardio/program.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/dunlin/exercise.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/logo/monitor.h"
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

#include <cstdint>
#include <map>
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
class ORVO_EXPORT Aptrix : public ::Orvo::Aptrix::Tester {
public:
    std::vector<::Orvo::Aptrix::Test> const& tests() override;
};
class ORVO_EXPORT Calmur : public ::Orvo::Calmur::Tester {
public:
    std::vector<::Orvo::Calmur::Test> const& tests() override;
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

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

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

    // Not built yet: each refuses with Exception::Unsupported<void>.
    void program(bool active, bool flag, ::Orvo::Cardio::Goal goal) override;
    ::Orvo::Cardio::Program const& program() override;
    void logo(Bitmap const& logo) override;
    Bitmap const& logo() override;
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;
    std::vector<::Orvo::Summary::Week> const& weeks() override;
    std::vector<::Orvo::Summary::Day> const& days() override;
    void beep(unsigned char sound) override;
    ::Orvo::Usage::Counters const& counters() override;
    ::Orvo::Production::Data const& data() override;

protected:
    ::Orvo::Dunlin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Heartrate::Collection const&
    heartrates(::Orvo::Exercise::Abstract const& exercise) override;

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
};

} // namespace Dunlin
} // namespace Orvo
