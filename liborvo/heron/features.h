// The feature classes of the Heron monitor, one per capability interface,
// each joined to the link's monitor part by virtual inheritance; the
// exercise part is shared by the user recorder and the equipment. Features
// not built yet throw Exception::Unsupported<void> from every operation, so
// that the casts an application makes already hold.
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/connection/exception.h"
#include "liborvo/clock/watch.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/cycling/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/memory/memory.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/pace/counter.h"
#include "liborvo/petrel/message.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/powersave/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/racepace/recorder.h"
#include "liborvo/running/monitor.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <memory>

namespace Orvo {
namespace Heron {

using Exercised = ::Orvo::Exercise::Abstract;

// Runs one transaction of `monitor` and waits for it. A reply the message
// layer refuses and a system failure leave as an Orvo::Connection::Exception
// over them; a cancelled transaction as the connection exception of its
// status.
ORVO_EXPORT void Run(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Transaction& transaction);
// One command and its reply as a transaction of its own.
ORVO_EXPORT void Run(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
                     ::Orvo::Gannet::Response& response);

// The full guard: besides what Run maps, a value the unit sent that a
// setter refuses becomes a connection exception over that refusal.
template <typename Operation>
void Guarded(Operation const& operation) {
    try {
        operation();
    } catch (::Orvo::Connection::Exception const&) {
        throw;
    } catch (::Orvo::Exception::Abstract const& failed) {
        throw ::Orvo::Connection::Exception(failed);
    }
}

// A command and its reply owned by the item that carries them.
template <typename C, typename R, typename... A>
::Orvo::Gannet::Transaction::Item Owned(A const&... arguments) {
    auto command = std::make_unique<C>(arguments...);
    auto reply = std::make_unique<R>(*command);
    return ::Orvo::Gannet::Transaction::Item(std::move(command), std::move(reply));
}

namespace Pending {
class ORVO_EXPORT Multisport : public ::Orvo::Multisport::Monitor {
public:
    std::vector<Exercised*> const& exercises() override;
    std::vector<Exercised*> const& sports(Exercised const& exercise) override;
};
class ORVO_EXPORT Heartrate : public ::Orvo::Heartrate::Monitor {
public:
    Range<Optional<::Orvo::Heartrate::Sample>> const& heartrate(Exercised const& exercise) override;
    ::Orvo::Heartrate::Collection const& samples(Exercised const& exercise) override;
    ::Orvo::Heartrate::Series const& series(Exercised const& exercise) override;
};
class ORVO_EXPORT Location : public ::Orvo::Location::Recorder {
public:
    ::Orvo::Location::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Speed : public ::Orvo::Speed::Velocimeter {
public:
    Optional<::Orvo::Speed::Sensor> const& sensor(Exercised const& exercise) override;
    Range<Optional<::Orvo::Speed::Sample>> const& speed(Exercised const& exercise) override;
    ::Orvo::Speed::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Pace : public ::Orvo::Pace::Counter {
public:
    Optional<::Orvo::Pace::Sensor> const& sensor(Exercised const& exercise) override;
    Range<Optional<::Orvo::Pace::Sample>> const& pace(Exercised const& exercise) override;
    ::Orvo::Pace::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Distance : public ::Orvo::Distance::Odometer {
public:
    Optional<::Orvo::Distance::Sample> const& distance(Exercised const& exercise) override;
    ::Orvo::Distance::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Cadence : public ::Orvo::Cadence::Monitor {
public:
    Range<Optional<unsigned char>> const& cadence(Exercised const& exercise) override;
    ::Orvo::Cadence::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Sport : public ::Orvo::Sport::Monitor {
public:
    ::Orvo::Sport::Result const& sport(Exercised const& exercise) override;
};
class ORVO_EXPORT Zone : public ::Orvo::Zone::Monitor {
public:
    std::vector<::Orvo::Zone::Base*> const& zones(Exercised const& exercise) override;
};
class ORVO_EXPORT Consumption : public ::Orvo::Consumption::Monitor {
public:
    ::Orvo::Consumption::Sample const& consumption(Exercised const& exercise) override;
    Optional<float> const& fat(Exercised const& exercise) override;
};
class ORVO_EXPORT Circuit : public ::Orvo::Circuit::Timer {
public:
    ::Orvo::Circuit::Collection const& laps(Exercised const& exercise) override;
    ::Orvo::Circuit::Collection const& autolaps(Exercised const& exercise) override;
};
class ORVO_EXPORT Running : public ::Orvo::Running::Monitor {
public:
    Optional<unsigned int> const& index(Exercised const& exercise) override;
    Optional<::Orvo::Length::Sample> const& stride(Exercised const& exercise) override;
};
class ORVO_EXPORT Cycling : public ::Orvo::Cycling::Monitor {
public:
    Optional<Duration> const& riding(Exercised const& exercise) override;
};
class ORVO_EXPORT Phase : public ::Orvo::Phase::Recorder {
public:
    std::vector<::Orvo::Phase::Result*> const& phases(Exercised const& exercise) override;
};
class ORVO_EXPORT RacePace : public ::Orvo::RacePace::Recorder {
public:
    Optional<::Orvo::RacePace::Result> const& racepace(Exercised const& exercise) override;
};
} // namespace Pending

namespace Exercise {
// The exercise part: the list sized by the identification record, and the
// sample interfaces (not built yet).
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor,
                            public Pending::Multisport,
                            public Pending::Heartrate,
                            public Pending::Location,
                            public Pending::Speed,
                            public Pending::Pace,
                            public Pending::Distance,
                            public Pending::Cadence,
                            public Pending::Sport,
                            public Pending::Zone,
                            public Pending::Consumption,
                            public Pending::Circuit,
                            public Pending::Running,
                            public Pending::Cycling,
                            public Pending::Phase,
                            public Pending::RacePace {
public:
    explicit Monitor(::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;
    // How many exercises the unit said it holds.
    unsigned int count() const noexcept { return count_; }

private:
    unsigned int count_;
};
} // namespace Exercise

namespace User {
// The owner's settings within the Heron's limits, with their change times.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::User::Monitor {
public:
    Monitor();
    ~Monitor() override;
    // Sends the settings that differ from the cache, and always the activity
    // level and then, in a second exchange, the VO2max; the cache is put
    // back when either exchange fails.
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

    // The Heron's prototype: its limits, default values, no change times.
    static ::Orvo::User::Settings const& Prototype();

private:
    ::Orvo::User::Settings settings_;
};

class ORVO_EXPORT Recorder : public virtual Exercise::Monitor, public ::Orvo::User::Recorder {
public:
    // Inside the composite the exercise part is built by the composite.
    Recorder();
    ~Recorder() override;
    Optional<Date> const& birthday(Exercised const& exercise) override;
    Optional<Gender> const& gender(Exercised const& exercise) override;
    Optional<::Orvo::Weight::Sample> const& weight(Exercised const& exercise) override;
    Optional<::Orvo::Height::Sample> const& height(Exercised const& exercise) override;
    Optional<unsigned int> const& hrmax(Exercised const& exercise) override;
    Optional<unsigned int> const& hrsit(Exercised const& exercise) override;
    Optional<unsigned int> const& vo2max(Exercised const& exercise) override;
};
} // namespace User

namespace Sound {
// One beep: a byte write of the sound to address 22.
class ORVO_EXPORT Beeper : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Sound::Beeper {
public:
    ~Beeper() override;
    void beep(unsigned char sound) override;
};
} // namespace Sound

namespace Logo {
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Logo::Monitor {
public:
    ~Monitor() override;
    void logo(Bitmap const& logo) override;
    Bitmap const& logo() override;
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;
};
} // namespace Logo

namespace Clock {
class ORVO_EXPORT Watch : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Clock::Watch {
public:
    ~Watch() override;
    void mode(Mode mode) override;
    Enum<Mode> const& mode() override;
    void datetime(DateTime const& datetime) override;
    Limited<DateTime> const& datetime() override;
    void dualtime(Duration offset) override;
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
};
} // namespace Clock

namespace Product {
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Product::Monitor {
public:
    ~Monitor() override;
    void settings(::Orvo::Product::Settings const& settings) override;
    ::Orvo::Product::Settings const& settings() override;
    Sensors const& sensors() override;
};
} // namespace Product

namespace Calendar {
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Calendar::Monitor {
public:
    ~Monitor() override;
    unsigned int events() override;
    void event(unsigned int index, ::Orvo::Calendar::Event const& event) override;
    ::Orvo::Calendar::Event const& event(unsigned int index) override;
};
} // namespace Calendar

namespace Aptrix {
class ORVO_EXPORT Tester : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Aptrix::Tester {
public:
    ~Tester() override;
    std::vector<::Orvo::Aptrix::Test> const& tests() override;
};
} // namespace Aptrix

namespace PowerSave {
// The nightly display switch. Writing it also sets the unit's clock again,
// advanced by the time the exchange took.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::PowerSave::Monitor {
public:
    Monitor();
    ~Monitor() override;
    void settings(::Orvo::PowerSave::Settings const& settings) override;
    ::Orvo::PowerSave::Settings const& settings() override;

private:
    ::Orvo::PowerSave::Settings settings_;
};
} // namespace PowerSave

} // namespace Heron
} // namespace Orvo
