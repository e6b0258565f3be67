// Orvo::Siskin::Exercise: an exercise the Siskin recorded, decoded from its
// 40-byte record: the heart-rate statistics and three zones as shares of the
// user's maximum heart rate then in force, the energy with its share from
// fat, and the speed and distance when a speed sensor was in use.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/siskin/messages.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/essential.h"
#include "liborvo/zone/base.h"

#include <vector>

namespace Orvo {
namespace Siskin {

class ORVO_EXPORT Exercise : public ::Orvo::Curlew::Exercise {
public:
    // Percents are fractions of the recorded maximum heart rate; with a
    // maximum of 0 the samples carry none. A field that forms no date, time
    // or duration throws what the calendar throws.
    explicit Exercise(File::Reply const& record);
    Exercise(Exercise const&) = delete;
    Exercise& operator=(Exercise const&) = delete;
    ~Exercise() override;

    Optional<unsigned int> const& hrmax() const noexcept { return hrmax_; }
    // No minimum; the average and the highest heart rate.
    Essential<::Orvo::Heartrate::Sample> const& heartrate() const noexcept { return heartrate_; }
    // Always three.
    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    ::Orvo::Consumption::Sample const& consumption() const noexcept { return consumption_; }
    // 0.35 for 35 percent.
    Optional<float> const& fat() const noexcept { return fat_; }
    // Empty when no sensor was in use; then so are speed and distance.
    Optional<::Orvo::Speed::Sensor> const& sensor() const noexcept { return sensor_; }
    // No minimum; the average and the highest speed.
    Essential<::Orvo::Speed::Sample> const& speed() const noexcept { return speed_; }
    Optional<::Orvo::Distance::Sample> const& distance() const noexcept { return distance_; }

private:
    std::vector<::Orvo::Zone::Base*> zones_;
    ::Orvo::Consumption::Sample consumption_;
    Optional<float> fat_;
    Essential<::Orvo::Heartrate::Sample> heartrate_;
    Optional<unsigned int> hrmax_;
    Optional<::Orvo::Speed::Sensor> sensor_;
    Essential<::Orvo::Speed::Sample> speed_;
    Optional<::Orvo::Distance::Sample> distance_;
};

} // namespace Siskin
} // namespace Orvo
