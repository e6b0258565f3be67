// Decoding the Wren's exercise and week records.
#include "liborvo/wren/exercise.h"

#include "liborvo/curlew/split.h"
#include "liborvo/system/measure.h"

namespace Orvo {
namespace Wren {

// Two maxima are in play: the statistics are taken against the recorded one, while hrmax_ and the
// zones use the one SplitMaximum returns. With a recorded 180 and a highest of 185, the statistics
// still relate to 180 and hrmax_ is 185.
Exercise::Exercise(File::Reply const& record)
    : ::Orvo::Curlew::Exercise(record), zones_(),
      consumption_(::Orvo::Consumption::Calories2Joules(record.calories())),
      heartrate_(::Orvo::Curlew::SplitStatistics(record.average(), record.highest(),
                                                 record.hrmax())),
      hrmax_(::Orvo::Curlew::SplitMaximum(record.hrmax(), record.highest())) {
    ::Orvo::Curlew::SplitZones(record.lower(), record.upper(), record.limit(),
                               ::Orvo::Curlew::SplitMaximum(record.hrmax(), record.highest()),
                               zones_);
}

// The exercise owns the zones SplitZones put in the list; copying is deleted, so no second
// exercise deletes them again.
Exercise::~Exercise() {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
}

::Orvo::Summary::Week WeekOf(Summary::Reply const& reply, unsigned int week) {
    Duration const trained = reply.duration(week);
    ::Orvo::Consumption::Sample energy;
    energy.calories(reply.calories(week));
    ::Orvo::Summary::Data const results(reply.exercises(week), trained, energy,
                                        std::vector<Duration>{trained});
    // Read before the branch although only a week under way uses it, so an impossible date throws
    // in both cases.
    Date const date = reply.date(week);
    Optional<Date> const end = reply.end(week);
    // A last day of 14 March gives the week from 8 to 14 March, marked complete by the final
    // false.
    if (end.valid())
        return ::Orvo::Summary::Week(::Orvo::Summary::FirstDay(end.value()), end.value(), results,
                                     false);
    // For a Thursday the 11th the week runs from Monday the 8th to Sunday the 14th, marked
    // incomplete.
    Date const monday = ::Orvo::Summary::Monday(date);
    return ::Orvo::Summary::Week(monday, ::Orvo::Summary::LastDay(monday), results, true);
}

} // namespace Wren
} // namespace Orvo
