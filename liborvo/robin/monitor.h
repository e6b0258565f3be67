// Orvo::Robin::Monitor: the mounted Robin running computer. The link builds
// it through the creator registered under (link type 0, monitor type 4) and
// the application reaches its features by casting to their capability
// interfaces. Constructing it sends nothing; every operation runs its
// exchanges in the calling thread, and callers hold the monitor's Lock
// around them (it takes none itself).
//
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/clock/watch.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/exercise/files.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/memory/memory.h"
#include "liborvo/pace/counter.h"
#include "liborvo/petrel/message.h"
#include "liborvo/robin/exercise.h"
#include "liborvo/robin/memory.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/user/held.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/varnel/varnel.h"
#include "liborvo/zone/monitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {
namespace Robin {

// The interfaces whose operations share names with others' (`samples`,
// `sensor`), each answered in a class of its own. They take only an
// exercise of the monitor's own list (`listed`, which lists first), except
// where an operation says it checks nothing.
namespace Feature {
using Exercised = ::Orvo::Exercise::Abstract;

class ORVO_EXPORT Heartrate : public ::Orvo::Heartrate::Monitor {
public:
    Range<Optional<::Orvo::Heartrate::Sample>> const& heartrate(Exercised const& exercise) override;
    // Empty: the Robin records no samples.
    ::Orvo::Heartrate::Collection const& samples(Exercised const& exercise) override;
    // Checks nothing: the Robin records no heart-rate states.
    ::Orvo::Heartrate::Series const& series(Exercised const& exercise) override;

protected:
    virtual ::Orvo::Robin::Exercise& listed(Exercised const& exercise) = 0;
};

class ORVO_EXPORT Speed : public ::Orvo::Speed::Velocimeter {
public:
    Optional<::Orvo::Speed::Sensor> const& sensor(Exercised const& exercise) override;
    Range<Optional<::Orvo::Speed::Sample>> const& speed(Exercised const& exercise) override;
    ::Orvo::Speed::Collection const& samples(Exercised const& exercise) override;

protected:
    virtual ::Orvo::Robin::Exercise& listed(Exercised const& exercise) = 0;
};

class ORVO_EXPORT Pace : public ::Orvo::Pace::Counter {
public:
    Optional<::Orvo::Pace::Sensor> const& sensor(Exercised const& exercise) override;
    Range<Optional<::Orvo::Pace::Sample>> const& pace(Exercised const& exercise) override;
    ::Orvo::Pace::Collection const& samples(Exercised const& exercise) override;

protected:
    virtual ::Orvo::Robin::Exercise& listed(Exercised const& exercise) = 0;
};

class ORVO_EXPORT Distance : public ::Orvo::Distance::Odometer {
public:
    Optional<::Orvo::Distance::Sample> const& distance(Exercised const& exercise) override;
    // Checks nothing: the Robin records no distance samples.
    ::Orvo::Distance::Collection const& samples(Exercised const& exercise) override;

protected:
    virtual ::Orvo::Robin::Exercise& listed(Exercised const& exercise) = 0;
};
} // namespace Feature

class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor,
                            public ::Orvo::Clock::Watch,
                            public ::Orvo::Exercise::Monitor,
                            public Feature::Heartrate,
                            public ::Orvo::User::Monitor,
                            public ::Orvo::User::Recorder,
                            public ::Orvo::Logo::Monitor,
                            public ::Orvo::Aptrix::Tester,
                            public Feature::Speed,
                            public Feature::Pace,
                            public Feature::Distance,
                            public ::Orvo::Zone::Monitor,
                            public ::Orvo::Focus::Monitor,
                            public ::Orvo::Circuit::Timer,
                            public ::Orvo::Varnel::Trainer,
                            public ::Orvo::Sound::Beeper,
                            public ::Orvo::Calendar::Monitor,
                            public ::Orvo::Consumption::Monitor,
                            public Memory::Ram,
                            public Memory::Eeprom {
public:
    static constexpr std::uint32_t LinkType = 0;
    static constexpr std::uint32_t MonitorType = 4;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

    // Takes any unit: the Robin has no address, and the description is not
    // used.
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
    // Made from the unit's production record on first use, then kept; a
    // failed read throws the connection exception and keeps nothing.
    Optional<std::u16string> const& identifier() const override;

    // Orvo::Gannet::Monitor
    ::Orvo::Gannet::Identity const& identity() const override;

    // Orvo::Exercise::Monitor: one entry per file the unit reported when it
    // was attached; the files of entries still null are read first. A failed
    // read leaves its entry null, keeps the exercises already built (callers
    // may hold them) and throws.
    std::vector<::Orvo::Exercise::Abstract*> const& exercises() override;

    // The per-exercise operations list first, then refuse an exercise that
    // is not one of this monitor's own with
    // Exception::Argument<Exercise::Abstract &>, position 0.
    std::vector<::Orvo::Zone::Base*> const& zones(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Focus::Collection const& focuses(::Orvo::Exercise::Abstract const& exercise) override;
    // The unit marks no target as the main one: a shared empty focus.
    ::Orvo::Focus::Base const& focus(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Circuit::Collection const& laps(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Circuit::Collection const& autolaps(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Consumption::Sample const& consumption(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<float> const& fat(::Orvo::Exercise::Abstract const& exercise) override;
    // Of the user's values an exercise records the maximum heart rate alone.
    Optional<Date> const& birthday(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<Gender> const& gender(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Weight::Sample> const& weight(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Height::Sample> const& height(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrmax(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& hrsit(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<unsigned int> const& vo2max(::Orvo::Exercise::Abstract const& exercise) override;

    // Orvo::User::Monitor: within the Robin's limits, without change times.
    // A read sets the fields one after the other, so a value the limits
    // refuse leaves the fields before it changed, and throws the connection
    // exception over the refusal. A write refused by the limits sends
    // nothing; a failed write puts the settings back.
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

    // Orvo::Logo::Monitor: exactly 64 x 24. Only a Logo::Monochrome is taken
    // (else Exception::Argument<Bitmap &> over it, position 0, with the
    // refusal of its size as cause where there is one); nothing is sent on
    // refusal. A read always asks the unit.
    void logo(Bitmap const& logo) override;
    Bitmap const& logo() override;
    // The Robin has no lock: every value is refused.
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;

    // Orvo::Aptrix::Tester: asks the unit on every call and replaces the
    // tests kept; a failed read, or a test that forms no date, throws the
    // connection exception and keeps none.
    std::vector<::Orvo::Aptrix::Test> const& tests() override;

    // Orvo::Sound::Beeper: the unit has one sound; the byte is not sent.
    void beep(unsigned char sound) override;

    // Orvo::Clock::Watch, on the unit's one clock record. Every write reads
    // the record and writes it back whole with one group replaced and the
    // clock moved on by the read's age, under the monitor's Lock; its value
    // is checked before anything is sent and the stored value is left as it
    // is (except the date-time, stored as written plus half the write's
    // age). Reads ask the unit and replace the stored value. The first day
    // of the week and the date format stay in the monitor. One alarm.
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

    // Orvo::Calendar::Monitor: one event, on the clock record. A name of
    // more than 8 characters, or one outside the unit's set, and a date
    // before the unit's day or more than 364 days after it, are refused
    // after the read and before the write (the unit would take a wrapped
    // day count); a write drops the stored event. A read takes an event
    // outside that window as off, dated the unit's day, unnamed.
    unsigned int events() override;
    void event(unsigned int index, ::Orvo::Calendar::Event const& event) override;
    ::Orvo::Calendar::Event const& event(unsigned int index) override;

    // Orvo::Varnel::Trainer: a write sends the target twice (modes 2, then
    // 1) and drops the stored program between them; a target with fewer
    // than five zones is refused before anything is sent. A read holds the
    // Lock over its two exchanges and keeps the stored program when one
    // fails.
    void program(::Orvo::Varnel::Program const& program) override;
    ::Orvo::Varnel::Program const& program() override;

private:
    ::Orvo::Robin::Exercise& listed(::Orvo::Exercise::Abstract const& exercise) override;

    ::Orvo::Gannet::Connection* connection_;
    ::Orvo::Gannet::Identity identity_;
    ::Orvo::Monitor::Info info_;
    mutable Optional<std::u16string> identifier_;
    Enum<Mode> mode_;
    Limited<DateTime> datetime_;
    Limited<long long> dualtime_;
    Enum<::Orvo::Clock::System> system_;
    Enum<DayOfWeek> firstday_;
    ::Orvo::Clock::Format format_;
    ::Orvo::Clock::Alarm alarm_;
    std::unique_ptr<::Orvo::Calendar::Event> event_;
    // The last event refused for its date, which the refusal refers to.
    std::unique_ptr<::Orvo::Calendar::Event> refusedEvent_;
    std::unique_ptr<::Orvo::Varnel::Program> program_;
    ::Orvo::User::Settings settings_;
    ::Orvo::User::ReadSettings read_;
    std::unique_ptr<::Orvo::Logo::Monochrome> logo_;
    ::Orvo::Exercise::Files exercises_;
    std::vector<::Orvo::Aptrix::Test> tests_;
    Enum<Lock> lock_;
    // The last lock value refused, which the refusal refers to.
    Lock refused_;
};

} // namespace Robin
} // namespace Orvo
