// Orvo::Pipit::Zone, the time a Pipit exercise spent in one of its two
// activity zones, and Orvo::Pipit::Exercise, an exercise the Pipit recorded,
// decoded from its 23-byte record: the energy, the distance, the steps and
// the two zones.
#pragma once

#include "liborvo/activity/activity.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/distance/distance.h"
#include "liborvo/pipit/messages.h"
#include "liborvo/zone/base.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Pipit {

class ORVO_EXPORT Zone : public ::Orvo::Activity::Zone {
public:
    Zone(Duration const& inside, ::Orvo::Activity::Zone::Effect effect);
    ~Zone() override;
};

class ORVO_EXPORT Exercise : public ::Orvo::Curlew::Exercise {
public:
    // A field that forms no date, time or duration throws what the calendar
    // throws.
    explicit Exercise(File::Reply const& record);
    Exercise(Exercise const&) = delete;
    Exercise& operator=(Exercise const&) = delete;
    ~Exercise() override;

    // Zone 0 (effect 0), then zone 1 (effect 1).
    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    // Always set, 0 km when nothing was covered.
    Optional<::Orvo::Distance::Sample> const& distance() const noexcept { return distance_; }
    ::Orvo::Consumption::Sample const& consumption() const noexcept { return consumption_; }
    std::uint32_t steps() const noexcept { return steps_; }

private:
    std::vector<::Orvo::Zone::Base*> zones_;
    Optional<::Orvo::Distance::Sample> distance_;
    ::Orvo::Consumption::Sample consumption_;
    std::uint32_t steps_;
};

} // namespace Pipit
} // namespace Orvo
