// Training summaries: Orvo::Summary::Data, the totals of a week or a day;
// Orvo::Summary::Week, a week's results with the targets, feedback and
// advice of the training program; Orvo::Summary::Day, one day of an
// activity monitor; and Orvo::Summary::Logger, the capability that reads
// them. No constructor checks its arguments.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Summary {

// The device's own codes, carried unchanged; each model's decoder fixes the
// codes it produces.
enum Feedback : std::int32_t {};
enum Advice : std::int32_t {};

class ORVO_EXPORT Data {
public:
    Data();
    // Arguments in this order in every form; what a form leaves out is
    // empty.
    Data(unsigned int exercises, Duration const& duration, Consumption::Sample const& consumption,
         std::vector<Duration> const& zones);
    Data(unsigned int exercises, Duration const& duration, Consumption::Sample const& consumption,
         Distance::Sample const& distance, std::vector<Duration> const& zones);
    Data(unsigned int exercises, Duration const& duration, Duration const& active,
         Consumption::Sample const& consumption, unsigned int steps,
         std::vector<Duration> const& zones);
    Data(Data const& other);
    // All or nothing, member by member; an optional empty here cannot take
    // a value. A refusal puts every member back and is thrown as
    // Exception::Argument<Data &> over `other`.
    Data& operator=(Data const& other);
    ~Data();

    unsigned int exercises() const noexcept { return exercises_; }
    Consumption::Sample const& consumption() const noexcept { return consumption_; }
    // Total exercise time.
    Duration const& duration() const noexcept { return duration_; }
    // Time spent active, when the device measures it.
    Optional<Duration> const& active() const noexcept { return active_; }
    Optional<Distance::Sample> const& distance() const noexcept { return distance_; }
    Optional<unsigned int> steps() const { return steps_; }
    // Time in each heart-rate (or activity) zone, in the device's order.
    std::vector<Duration> const& zones() const noexcept { return zones_; }

private:
    // Puts every member back as a plain copy.
    void restore(Data const& saved) noexcept;

    unsigned int exercises_;
    Consumption::Sample consumption_;
    Duration duration_;
    Optional<Duration> active_;
    Optional<Distance::Sample> distance_;
    Optional<unsigned int> steps_;
    std::vector<Duration> zones_;
};

// Seven days, `end` six days after `start`.
class ORVO_EXPORT Week {
public:
    Week();
    // No targets, feedback or advice.
    Week(Date const& start, Date const& end, Data const& results, bool incomplete);
    // The targets come before the results.
    Week(Date const& start, Date const& end, Data const& targets, Data const& results,
         Optional<Feedback> const& feedback, Optional<Advice> const& advice, bool incomplete);
    Week(Week const& other);
    // All or nothing, member by member; a refusal (an optional empty here
    // cannot take a value) puts every member back and passes the refusal on
    // as it is.
    Week& operator=(Week const& other);
    ~Week();

    // The first and last day.
    Date const& start() const noexcept { return start_; }
    Date const& end() const noexcept { return end_; }
    Data const& results() const noexcept { return results_; }
    // What the training program asked for, when one ran.
    Optional<Data> const& targets() const noexcept { return targets_; }
    Optional<Feedback> const& feedback() const noexcept { return feedback_; }
    // For the next week.
    Optional<Advice> const& advice() const noexcept { return advice_; }
    // The week is still under way.
    bool incomplete() const noexcept { return incomplete_; }

private:
    Date start_;
    Date end_;
    Data results_;
    Optional<Data> targets_;
    Optional<Feedback> feedback_;
    Optional<Advice> advice_;
    bool incomplete_;
};

class ORVO_EXPORT Day {
public:
    Day();
    // No targets, feedback or advice.
    Day(Optional<unsigned int> const& index, Date const& date, Data const& results,
        bool incomplete);
    // No index; the targets come before the results.
    Day(Date const& date, Data const& targets, Data const& results,
        Optional<Feedback> const& feedback, Optional<Advice> const& advice, bool incomplete);
    Day(Day const& other);
    // All or nothing, as for Data: thrown as Exception::Argument<Day &>.
    Day& operator=(Day const& other);
    ~Day();

    // The position in the device's store, when it numbers its days.
    Optional<unsigned int> index() const { return index_; }
    Date const& date() const noexcept { return date_; }
    Data const& results() const noexcept { return results_; }
    Optional<Data> const& targets() const noexcept { return targets_; }
    Optional<Feedback> const& feedback() const noexcept { return feedback_; }
    Optional<Advice> const& advice() const noexcept { return advice_; }
    bool incomplete() const noexcept { return incomplete_; }

private:
    Optional<unsigned int> index_;
    Date date_;
    Data results_;
    Optional<Data> targets_;
    Optional<Feedback> feedback_;
    Optional<Advice> advice_;
    bool incomplete_;
};

class ORVO_EXPORT Logger : public virtual ::Orvo::Monitor::Abstract {
public:
    // A monitor that keeps only one kind answers the other with one shared
    // empty vector. Valid while the monitor lives.
    virtual std::vector<Week> const& weeks() = 0;
    virtual std::vector<Day> const& days() = 0;
};

// How the heart-rate monitors date their weeks: a finished week from the
// last day the device gives, the week under way from the date of the record
// (back to its Monday, by its day-of-week number).
ORVO_EXPORT Date FirstDay(Date const& end);
ORVO_EXPORT Date LastDay(Date const& start);
ORVO_EXPORT Date Monday(Date const& day);

} // namespace Summary

#define ORVO_SUMMARY_INSTANCES(Extern)                                                             \
    Extern template class Optional<Summary::Data>;                                                 \
    Extern template class Optional<Summary::Feedback>;                                             \
    Extern template class Optional<Summary::Advice>;                                               \
    Extern template class Exception::Argument<Summary::Feedback&>;                                 \
    Extern template class Exception::Argument<Summary::Advice&>;                                   \
    Extern template class Exception::Argument<Summary::Data&>;                                     \
    Extern template class Exception::Argument<Summary::Day&>;                                      \
    Extern template class Exception::Argument<Optional<Summary::Data>&>;                           \
    Extern template class Exception::Argument<Optional<Summary::Feedback>&>;                       \
    Extern template class Exception::Argument<Optional<Summary::Advice>&>;

ORVO_SUMMARY_INSTANCES(extern)

} // namespace Orvo
