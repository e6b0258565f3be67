// Orvo::Wren::Exercise: an exercise the Wren recorded, decoded from its
// 29-byte summary record (the Wren stores no samples): the user's maximum
// heart rate then in force, the average and highest heart rate, the energy
// and two zones split at the unit's zone limit. And the week records of the
// weekly summaries as Orvo::Summary::Week.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/essential.h"
#include "liborvo/wren/messages.h"
#include "liborvo/zone/base.h"

#include <vector>

namespace Orvo {
namespace Wren {

class ORVO_EXPORT Exercise : public ::Orvo::Curlew::Exercise {
public:
    // A field that forms no date, time or duration throws what the
    // calendar throws.
    explicit Exercise(File::Reply const& record);
    Exercise(Exercise const&) = delete;
    Exercise& operator=(Exercise const&) = delete;
    ~Exercise() override;

    // At or below the zone limit, then above it.
    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    ::Orvo::Consumption::Sample const& consumption() const noexcept { return consumption_; }
    // No minimum; the average and the highest heart rate, as fractions of
    // the maximum the record holds (not raised).
    Essential<::Orvo::Heartrate::Sample> const& heartrate() const noexcept { return heartrate_; }
    // The recorded maximum, raised to the exercise's highest heart rate
    // when that was above it.
    Optional<unsigned int> const& hrmax() const noexcept { return hrmax_; }

private:
    std::vector<::Orvo::Zone::Base*> zones_;
    ::Orvo::Consumption::Sample consumption_;
    Essential<::Orvo::Heartrate::Sample> heartrate_;
    Optional<unsigned int> hrmax_;
};

// Week `week` of `reply`: a finished week runs from six days before its
// last day to it; a week under way (no last day) from the Monday on or
// before its date, six days on, and is incomplete. The week's date must be
// a date even when the last day is given: else what the calendar throws.
// The training time is also the one zone time.
ORVO_EXPORT ::Orvo::Summary::Week WeekOf(Summary::Reply const& reply, unsigned int week);

} // namespace Wren
} // namespace Orvo
