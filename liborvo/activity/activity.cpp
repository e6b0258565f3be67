// The activity record, program and zone.
#include "liborvo/activity/activity.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Activity {

namespace {

// The zones of a shared set, as the record shows them.
Optional<Record::Zones> Pointers(Record::Shared const& shared) {
    // A null shared pointer becomes a null entry, so positions match the shared set; an empty set
    // gives an empty list.
    Record::Zones zones;
    zones.reserve(shared.size());
    for (auto const& zone : shared)
        zones.push_back(zone.get());
    return zones;
}

} // namespace

Record::Record()
    : index_(), date_(), time_(), duration_(), active_(), consumption_(), steps_(), zones_(),
      mets_(), states_(), owned_() {}

Record::Record(Date const& date, Duration const& duration, Consumption::Sample const& consumption)
    : index_(), date_(date), time_(), duration_(duration), active_(), consumption_(consumption),
      steps_(), zones_(), mets_(), states_(), owned_() {}

Record::Record(Optional<unsigned int> const& index, Date const& date, Optional<Time> const& time,
               Duration const& duration, Optional<Duration> const& active,
               Consumption::Sample const& consumption, Optional<unsigned int> const& steps,
               Optional<Zones> const& zones, Optional<std::vector<Met::Sample>> const& mets,
               Optional<States> const& states)
    : index_(index), date_(date), time_(time), duration_(duration), active_(active),
      consumption_(consumption), steps_(steps), zones_(zones), mets_(mets), states_(states),
      owned_() {}

// The zones are held twice: zones_ has the plain pointers that zones() hands out, owned_ the
// shares that keep them alive. Both must change together.
Record::Record(Optional<unsigned int> const& index, Date const& date, Optional<Time> const& time,
               Duration const& duration, Optional<Duration> const& active,
               Consumption::Sample const& consumption, Optional<unsigned int> const& steps,
               Shared const& zones, Optional<std::vector<Met::Sample>> const& mets,
               Optional<States> const& states)
    : Record(index, date, time, duration, active, consumption, steps, Pointers(zones), mets,
             states) {
    owned_ = zones;
}

// Copies the pointers, not the zones, so a change to a zone through one record shows in the other.
// If the caller owns the zones, owned_ is empty and the copy keeps nothing alive.
Record::Record(Record const& other) = default;
Record::~Record() {}

Record& Record::operator=(Record const& other) {
    if (this == &other)
        return *this;
    // Besides the old values, this copy holds shares of the old zones, so the pointers put back
    // after a refusal still point to live objects.
    Record const saved(*this);
    ::Orvo::Detail::AssignOrRestore(
        other,
        [&] {
            // A refusal can come midway: with steps_ empty here and 5000 steps in other, the
            // members from index_ to consumption_ have already changed.
            index_ = other.index_;
            date_ = other.date_;
            time_ = other.time_;
            duration_ = other.duration_;
            active_ = other.active_;
            consumption_ = other.consumption_;
            steps_ = other.steps_;
            zones_ = other.zones_;
            mets_ = other.mets_;
            states_ = other.states_;
            // The pointers just taken may be the other record's own zones.
            owned_ = other.owned_;
        },
        [&] {
            using ::Orvo::Detail::Restore;
            // Optionals go back through Restore, because their plain assignment can itself refuse
            // a value.
            Restore(index_, saved.index_);
            date_ = saved.date_;
            Restore(time_, saved.time_);
            duration_ = saved.duration_;
            Restore(active_, saved.active_);
            Restore(consumption_, saved.consumption_);
            Restore(steps_, saved.steps_);
            Restore(zones_, saved.zones_);
            Restore(mets_, saved.mets_);
            Restore(states_, saved.states_);
            Restore(owned_, saved.owned_);
        });
    return *this;
}

Program::Program() : start_(), active_(false), goal_(None) {}

// The start's bounds are both the default date-time, so start(DateTime) refuses any other moment
// until start(Limited) brings wider bounds.
Program::Program(bool active) : start_(), active_(active), goal_(None) {}

Program::Program(Limited<DateTime> const& start, Goal goal)
    : start_(start), active_(true), goal_(goal) {}

Program::Program(bool active, Limited<DateTime> const& start, Goal goal)
    : start_(start), active_(active), goal_(goal) {}

Program::Program(Program const& other) = default;
Program::~Program() {}

Program& Program::operator=(Program const& other) {
    if (this == &other)
        return *this;
    Program const saved(*this);
    ::Orvo::Detail::AssignOrRestore(
        other,
        [&] {
            active_ = other.active_;
            // Keeps this program's bounds, unlike the copy constructor, so a default-built program
            // refuses a real start. By then active_ has changed but goal_ has not.
            start_ = other.start_;
            goal_ = other.goal_;
        },
        [&] {
            active_ = saved.active_;
            ::Orvo::Detail::Restore(start_, saved.start_);
            goal_ = saved.goal_;
        });
    return *this;
}

void Program::start(Limited<DateTime> const& start) {
    ::Orvo::Detail::Restore(start_, start);
}

void Program::start(DateTime const& start) {
    start_.value(start);
}

Zone::Zone() : effect_(Fitness) {}
Zone::Zone(Effect effect) : effect_(effect) {}
// The base is virtual: a class derived from this one must copy it in its own initializer list, or
// it is default-built.
Zone::Zone(Zone const& other) = default;

Zone& Zone::operator=(Zone const& other) {
    ::Orvo::Zone::Base::operator=(other);
    // Comes after the base part, so effect_ is unchanged if that throws.
    effect_ = other.effect_;
    return *this;
}

Zone::~Zone() {}

} // namespace Activity

// The empty argument turns the header's extern declarations into the instantiations themselves. It
// stands outside Activity because the macro's names start from Orvo.
ORVO_ACTIVITY_INSTANCES()

} // namespace Orvo
