// Daily activity: Orvo::Activity::Record, one day's activity as an activity
// monitor stores it; Orvo::Activity::Program, the daily activity program
// with its goal; Orvo::Activity::Zone, time in the fitness or the health
// zone during an exercise; and the capabilities Orvo::Activity::Recorder
// (the records) and Orvo::Activity::Trainer (the program).
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/met/met.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"
#include "liborvo/zone/base.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Orvo {
namespace Activity {

// The wearer's state from a moment on.
enum State : std::int32_t {
    Awake = 0,
    Asleep = 1,
};

// The daily goal; there is no value 3.
enum Goal : std::int32_t {
    None = 0,
    Goal60 = 1,
    Goal90 = 2,
    Goal120 = 4,
};

class ORVO_EXPORT Record {
public:
    using Zones = std::vector<::Orvo::Zone::Base*>;
    // Zones the record keeps alive itself, with every copy of it.
    using Shared = std::vector<std::shared_ptr<::Orvo::Zone::Base>>;
    using States = std::map<DateTime, State>;

    // Every optional empty.
    Record();
    Record(Date const& date, Duration const& duration, Consumption::Sample const& consumption);
    // The zones belong to the caller, who keeps them alive as long as the
    // record and its copies.
    Record(Optional<unsigned int> const& index, Date const& date, Optional<Time> const& time,
           Duration const& duration, Optional<Duration> const& active,
           Consumption::Sample const& consumption, Optional<unsigned int> const& steps,
           Optional<Zones> const& zones, Optional<std::vector<Met::Sample>> const& mets = {},
           Optional<States> const& states = {});
    // The record and its copies share the zones, so they outlive the
    // monitor that built them.
    Record(Optional<unsigned int> const& index, Date const& date, Optional<Time> const& time,
           Duration const& duration, Optional<Duration> const& active,
           Consumption::Sample const& consumption, Optional<unsigned int> const& steps,
           Shared const& zones, Optional<std::vector<Met::Sample>> const& mets = {},
           Optional<States> const& states = {});
    Record(Record const& other);
    // All or nothing, member by member; an optional empty here cannot take a
    // value. A refusal puts every member back and is thrown as
    // Exception::Argument<Record &> over `other`.
    Record& operator=(Record const& other);
    ~Record();

    // The position in the device's store, when the device numbers records.
    Optional<unsigned int> index() const { return index_; }
    Date const& date() const noexcept { return date_; }
    // When recording began.
    Optional<Time> const& time() const noexcept { return time_; }
    Duration const& duration() const noexcept { return duration_; }
    Optional<Duration> const& active() const noexcept { return active_; }
    Consumption::Sample const& consumption() const noexcept { return consumption_; }
    Optional<unsigned int> steps() const { return steps_; }
    // Told apart by dynamic cast; the activity monitor's are MET zones.
    Optional<Zones> const& zones() const noexcept { return zones_; }
    // In recording order.
    Optional<std::vector<Met::Sample>> const& mets() const noexcept { return mets_; }
    // Each moment the state changes, with the state that begins there.
    Optional<States> const& states() const noexcept { return states_; }

private:
    Optional<unsigned int> index_;
    Date date_;
    Optional<Time> time_;
    Duration duration_;
    Optional<Duration> active_;
    Consumption::Sample consumption_;
    Optional<unsigned int> steps_;
    Optional<Zones> zones_;
    Optional<std::vector<Met::Sample>> mets_;
    Optional<States> states_;
    Shared owned_;
};

class ORVO_EXPORT Program {
public:
    // Not running, goal None, the start the default date-time within bounds
    // that are both the default date-time.
    Program();
    explicit Program(bool active);
    // A running program.
    Program(Limited<DateTime> const& start, Goal goal);
    Program(bool active, Limited<DateTime> const& start, Goal goal);
    Program(Program const& other);
    // All or nothing: the flag, the start (within this program's bounds),
    // the goal. A refusal puts every member back and is thrown as
    // Exception::Argument<Program &> over `other`.
    Program& operator=(Program const& other);
    ~Program();

    Limited<DateTime> const& start() const noexcept { return start_; }
    bool active() const noexcept { return active_; }
    Goal goal() const noexcept { return goal_; }

    // Value and bounds.
    void start(Limited<DateTime> const& start);
    // Within the held bounds, else Exception::OutOfRange<DateTime> and the
    // start is kept.
    void start(DateTime const& start);
    void active(bool active) noexcept { active_ = active; }
    void goal(Goal goal) noexcept { goal_ = goal; }

private:
    Limited<DateTime> start_;
    bool active_;
    Goal goal_;
};

class ORVO_EXPORT Zone : public virtual ::Orvo::Zone::Base {
public:
    // No other value is defined; a client that meets one ignores the zone.
    enum Effect : std::int32_t {
        Fitness = 0,
        Health = 1,
    };

    // Fitness.
    Zone();
    explicit Zone(Effect effect);
    Zone(Zone const& other);
    Zone& operator=(Zone const& other);
    ~Zone() override;

    Effect effect() const noexcept { return effect_; }
    void effect(Effect effect) noexcept { effect_ = effect; }

private:
    Effect effect_;
};

class ORVO_EXPORT Recorder : public virtual ::Orvo::Monitor::Abstract {
public:
    // One per recorded day; valid while the monitor lives.
    virtual std::vector<Record> const& records() = 0;
    // The steps recorded with a downloaded exercise of this monitor.
    virtual unsigned int steps(Exercise::Abstract const& exercise) = 0;
    // Sends the byte to the device's activity store and forgets what was
    // read of it, so the next records() reads anew.
    virtual void reset(unsigned char value) = 0;
};

class ORVO_EXPORT Trainer : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual void program(Program const& program) = 0;
    // As last read or written.
    virtual Program const& program() = 0;
    // Ends the program: writes the held program with `active` false.
    virtual void stop() = 0;
};

} // namespace Activity

#define ORVO_ACTIVITY_INSTANCES(Extern)                                                            \
    Extern template class Optional<Activity::Record::States>;                                      \
    Extern template class Exception::Argument<Activity::Record::States&>;                          \
    Extern template class Exception::Argument<Optional<Activity::Record::States>&>;                \
    Extern template class Exception::Argument<Activity::Record&>;                                  \
    Extern template class Exception::Argument<Activity::Program&>;

ORVO_ACTIVITY_INSTANCES(extern)

} // namespace Orvo
