// Orvo::Siskin::Monitor: the mounted Siskin heart-rate monitor of the Curlew
// family, and Orvo::Siskin::Monitor2, the later firmware that adds the zone
// target and the clock. The link builds one of them through the creator
// registered under (link type 0, monitor type 2). Constructing it sends
// nothing; every operation runs its exchanges in the calling thread, and
// callers hold the monitor's Lock around them (it takes none itself).
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/cardio/program.h"
#include "liborvo/clock/watch.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/curlew/production.h"
#include "liborvo/curlew/settings.h"
#include "liborvo/curlew/timekeeper.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/petrel/message.h"
#include "liborvo/production/monitor.h"
#include "liborvo/siskin/exercise.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/summary/summary.h"
#include "liborvo/usage/monitor.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"
#include "liborvo/zone/zone.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {
namespace Siskin {

// The heart-rate, speed and distance answers, each in a class of its own so that their
// sample operations stay apart. Both take only an
// exercise of the monitor's own list (`listed`), except the distance
// samples, which the Siskin never records.
namespace Feature {
class ORVO_EXPORT Heartrate : public ::Orvo::Heartrate::Monitor {
public:
    Range<Optional<::Orvo::Heartrate::Sample>> const&
    heartrate(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Heartrate::Collection const&
    samples(::Orvo::Exercise::Abstract const& exercise) override;
    // Checks nothing: the Siskin records no heart-rate states.
    ::Orvo::Heartrate::Series const& series(::Orvo::Exercise::Abstract const& exercise) override;

protected:
    virtual ::Orvo::Siskin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) = 0;
};
class ORVO_EXPORT Speed : public ::Orvo::Speed::Velocimeter {
public:
    Optional<::Orvo::Speed::Sensor> const&
    sensor(::Orvo::Exercise::Abstract const& exercise) override;
    Range<Optional<::Orvo::Speed::Sample>> const&
    speed(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Speed::Collection const& samples(::Orvo::Exercise::Abstract const& exercise) override;

protected:
    virtual ::Orvo::Siskin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) = 0;
};
class ORVO_EXPORT Distance : public ::Orvo::Distance::Odometer {
public:
    Optional<::Orvo::Distance::Sample> const&
    distance(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Distance::Collection const&
    samples(::Orvo::Exercise::Abstract const& exercise) override;

protected:
    virtual ::Orvo::Siskin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) = 0;
};
} // namespace Feature

class ORVO_EXPORT Monitor : public ::Orvo::Gannet::Monitor,
                            public ::Orvo::Exercise::Monitor,
                            public Feature::Heartrate,
                            public ::Orvo::Consumption::Monitor,
                            public Feature::Speed,
                            public Feature::Distance,
                            public ::Orvo::Zone::Monitor,
                            public ::Orvo::Aptrix::Tester,
                            public ::Orvo::Summary::Logger,
                            public ::Orvo::Cardio::Trainer,
                            public ::Orvo::Logo::Monitor,
                            public ::Orvo::User::Monitor,
                            public ::Orvo::User::Recorder,
                            public ::Orvo::Usage::Monitor,
                            public ::Orvo::Production::Monitor {
public:
    static constexpr std::uint32_t LinkType = 0;
    static constexpr std::uint32_t MonitorType = 2;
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

    // Orvo::Exercise::Monitor: one entry per file the unit reported.
    std::vector<::Orvo::Exercise::Abstract*> const& exercises() override;

    // The per-exercise operations list first, then refuse an exercise that
    // is not one of this monitor's own with
    // Exception::Argument<Exercise::Abstract &>, position 0.
    ::Orvo::Consumption::Sample const&
    consumption(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<float> const& fat(::Orvo::Exercise::Abstract const& exercise) override;
    std::vector<::Orvo::Zone::Base*> const&
    zones(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<Date> const& birthday(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<Gender> const& gender(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Weight::Sample> const&
    weight(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Height::Sample> const&
    height(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrmax(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrsit(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& vo2max(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::Aptrix::Tester: read once while the unit reports any.
    std::vector<::Orvo::Aptrix::Test> const& tests() override;

    // Orvo::Summary::Logger: the weeks read once while the unit reports
    // any; a failure keeps none. No days.
    std::vector<::Orvo::Summary::Week> const& weeks() override;
    std::vector<::Orvo::Summary::Day> const& days() override;

    // Orvo::Cardio::Trainer: a start takes only the first two goals.
    void program(bool active, bool flag, ::Orvo::Cardio::Goal goal) override;
    ::Orvo::Cardio::Program const& program() override;

    // Orvo::Logo::Monitor: 47 x 16 at most, a Logo::Monochrome only.
    void logo(Bitmap const& logo) override;
    Bitmap const& logo() override;
    // The Siskin has no lock: every value is refused.
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;

    // Orvo::User::Monitor: as the Linnet's, the weight in tenths of a pound.
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

    // Orvo::Usage::Monitor: asks the unit on every call.
    ::Orvo::Usage::Counters const& counters() override;

    // Orvo::Production::Monitor: read once, then kept.
    ::Orvo::Production::Data const& data() override;

protected:
    ::Orvo::Siskin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) override;

private:
    ::Orvo::Siskin::Exercise& own(::Orvo::Exercise::Abstract const& exercise);

    ::Orvo::Gannet::Identity identity_;
    ::Orvo::Monitor::Info info_;
    ::Orvo::Gannet::Connection* connection_;
    ::Orvo::Curlew::Exercises exercises_;
    mutable ::Orvo::Curlew::Production::Keeper production_;
    std::vector<::Orvo::Aptrix::Test> tests_;
    std::vector<::Orvo::Summary::Week> weeks_;
    std::unique_ptr<::Orvo::Cardio::Program> program_;
    std::unique_ptr<::Orvo::Logo::Monochrome> logo_;
    Enum<Lock> lock_;
    Lock refused_;
    ::Orvo::User::Settings settings_;
    ::Orvo::Curlew::ReadSettings read_;
    std::unique_ptr<::Orvo::Usage::Counters> counters_;
};

class ORVO_EXPORT Monitor2 : public Monitor,
                             public ::Orvo::Zone::Trainer,
                             public ::Orvo::Clock::Watch {
public:
    Monitor2(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
             ::Orvo::Petrel::Identification const& identification);
    ~Monitor2() override;

    // Orvo::Zone::Trainer: three zones; the read asks the unit every call.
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

} // namespace Siskin
} // namespace Orvo
