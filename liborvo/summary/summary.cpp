// The summary values, their all-or-nothing assignments and the dating of a
// week.
#include "liborvo/summary/summary.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Summary {

namespace {

// Builds and assigns the totals of a period and the weeks and days that contain them, and works
// out the dates that bound a week. Each assignment first copies the old value, then assigns member
// by member, and puts the old members back if one refuses. Week and Day assign their results
// through Data's own assignment, so a refusal there also undoes the outer object. The date
// functions count in milliseconds, of which this constant is one day: 24 * 60 * 60 * 1000.
long long const DayLength = 86400000LL;

} // namespace

Data::Data()
    : exercises_(0), consumption_(), duration_(), active_(), distance_(), steps_(), zones_() {}

// Leaves active_, distance_ and steps_ empty, which also limits later assignments: an object made
// this way refuses a source that holds any of the three.
Data::Data(unsigned int exercises, Duration const& duration,
           Consumption::Sample const& consumption, std::vector<Duration> const& zones)
    : exercises_(exercises), consumption_(consumption), duration_(duration), active_(),
      distance_(), steps_(), zones_(zones) {}

Data::Data(unsigned int exercises, Duration const& duration,
           Consumption::Sample const& consumption, Distance::Sample const& distance,
           std::vector<Duration> const& zones)
    : exercises_(exercises), consumption_(consumption), duration_(duration), active_(),
      distance_(distance), steps_(), zones_(zones) {}

Data::Data(unsigned int exercises, Duration const& duration, Duration const& active,
           Consumption::Sample const& consumption, unsigned int steps,
           std::vector<Duration> const& zones)
    : exercises_(exercises), consumption_(consumption), duration_(duration), active_(active),
      distance_(), steps_(steps), zones_(zones) {}

Data::Data(Data const& other) = default;
Data::~Data() {}

Data& Data::operator=(Data const& other) {
    if (this == &other)
        return *this;
    // Taken before the first write, so if this copy itself throws, for instance while allocating
    // the zones, the object is still unchanged.
    Data const saved(*this);
    ::Orvo::Detail::AssignOrRestore(
        other,
        [&] {
            // The plain members change before the optionals are tried: going from 3 exercises to 5
            // with a step count this object cannot take, exercises_ is already 5 at the refusal
            // and has to go back to 3.
            exercises_ = other.exercises_;
            consumption_ = other.consumption_;
            duration_ = other.duration_;
            active_ = other.active_;
            distance_ = other.distance_;
            steps_ = other.steps_;
            zones_ = other.zones_;
        },
        [&] { restore(saved); });
    return *this;
}

// Uses Restore instead of assignment for the optionals, because assignment cannot put a value into
// one that is empty at that moment. Being noexcept, it would end the program if anything in it
// threw.
void Data::restore(Data const& saved) noexcept {
    using ::Orvo::Detail::Restore;
    exercises_ = saved.exercises_;
    Restore(consumption_, saved.consumption_);
    duration_ = saved.duration_;
    Restore(active_, saved.active_);
    Restore(distance_, saved.distance_);
    Restore(steps_, saved.steps_);
    Restore(zones_, saved.zones_);
}

Week::Week()
    : start_(), end_(), results_(), targets_(), feedback_(), advice_(), incomplete_(false) {}

Week::Week(Date const& start, Date const& end, Data const& results, bool incomplete)
    : start_(start), end_(end), results_(results), targets_(), feedback_(), advice_(),
      incomplete_(incomplete) {}

// Targets and results have the same type, so swapping them at a call compiles without complaint.
Week::Week(Date const& start, Date const& end, Data const& targets, Data const& results,
           Optional<Feedback> const& feedback, Optional<Advice> const& advice, bool incomplete)
    : start_(start), end_(end), results_(results), targets_(targets), feedback_(feedback),
      advice_(advice), incomplete_(incomplete) {}

Week::Week(Week const& other) = default;
Week::~Week() {}

Week& Week::operator=(Week const& other) {
    if (this == &other)
        return *this;
    Week const saved(*this);
    try {
        start_ = other.start_;
        end_ = other.end_;
        // A refusal inside results_ has already put results_ back by the time it arrives here as
        // an exception over Data; the handler below then restores the dates assigned before it.
        results_ = other.results_;
        targets_ = other.targets_;
        feedback_ = other.feedback_;
        advice_ = other.advice_;
        incomplete_ = other.incomplete_;
    } catch (...) {
        // A week left half-assigned would mix two weeks' dates and totals.
        using ::Orvo::Detail::Restore;
        start_ = saved.start_;
        end_ = saved.end_;
        Restore(results_, saved.results_);
        Restore(targets_, saved.targets_);
        Restore(feedback_, saved.feedback_);
        Restore(advice_, saved.advice_);
        incomplete_ = saved.incomplete_;
        // Rethrows the same exception object, so the caller learns which member refused. Day
        // differs: its refusal is reported over the whole day.
        throw;
    }
    return *this;
}

Day::Day()
    : index_(), date_(), results_(), targets_(), feedback_(), advice_(), incomplete_(false) {}

Day::Day(Optional<unsigned int> const& index, Date const& date, Data const& results,
         bool incomplete)
    : index_(index), date_(date), results_(results), targets_(), feedback_(), advice_(),
      incomplete_(incomplete) {}

Day::Day(Date const& date, Data const& targets, Data const& results,
         Optional<Feedback> const& feedback, Optional<Advice> const& advice, bool incomplete)
    : index_(), date_(date), results_(results), targets_(targets), feedback_(feedback),
      advice_(advice), incomplete_(incomplete) {}

Day::Day(Day const& other) = default;
Day::~Day() {}

Day& Day::operator=(Day const& other) {
    if (this == &other)
        return *this;
    Day const saved(*this);
    ::Orvo::Detail::AssignOrRestore(
        other,
        [&] {
            // A day made with targets has no index, so assigning a numbered day to it is refused
            // at this first step.
            index_ = other.index_;
            date_ = other.date_;
            results_ = other.results_;
            targets_ = other.targets_;
            feedback_ = other.feedback_;
            advice_ = other.advice_;
            incomplete_ = other.incomplete_;
        },
        [&] {
            using ::Orvo::Detail::Restore;
            Restore(index_, saved.index_);
            date_ = saved.date_;
            Restore(results_, saved.results_);
            Restore(targets_, saved.targets_);
            Restore(feedback_, saved.feedback_);
            Restore(advice_, saved.advice_);
            incomplete_ = saved.incomplete_;
        });
    return *this;
}

// Six days back, not seven, because both ends belong to the week: an end of 10 March gives 4
// March.
Date FirstDay(Date const& end) {
    return Date(end - 6 * DayLength);
}

Date LastDay(Date const& start) {
    return Date(start + 6 * DayLength);
}

// Goes back as many days as dow() says: 2 means two days back, 0 keeps the day itself. The result
// is a Monday only as long as dow() numbers Monday 0.
Date Monday(Date const& day) {
    return Date(day - static_cast<long long>(day.dow()) * DayLength);
}

} // namespace Summary

// The empty argument drops the word extern, which turns the header's list of declarations into the
// instantiations themselves. A type added to that list is therefore covered in both places.
ORVO_SUMMARY_INSTANCES()

} // namespace Orvo
