// Orvo::Linnet::Exercise: an exercise the Linnet recorded, decoded from its
// 23-byte record: the user's maximum heart rate then in force, the heart-rate
// statistics, the energy with its share from fat, and two zones split at the
// unit's threshold heart rate.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/linnet/messages.h"
#include "liborvo/system/essential.h"
#include "liborvo/zone/base.h"

#include <vector>

namespace Orvo {
namespace Linnet {

class ORVO_EXPORT Exercise : public ::Orvo::Curlew::Exercise {
public:
    // Percents are fractions of the maximum heart rate; with a maximum of 0
    // the samples carry none. A field that forms no date, time or duration
    // throws what the calendar throws.
    explicit Exercise(File::Reply const& record);
    Exercise(Exercise const&) = delete;
    Exercise& operator=(Exercise const&) = delete;
    ~Exercise() override;

    // The recorded maximum, raised to the exercise's highest heart rate
    // when that was above it.
    Optional<unsigned int> const& hrmax() const noexcept { return hrmax_; }
    // No minimum; the average and the highest heart rate.
    Essential<::Orvo::Heartrate::Sample> const& heartrate() const noexcept { return heartrate_; }
    // At or below the threshold, then above it.
    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    ::Orvo::Consumption::Sample const& consumption() const noexcept { return consumption_; }
    // 0.35 for 35 percent.
    Optional<float> const& fat() const noexcept { return fat_; }

private:
    Optional<unsigned int> hrmax_;
    Essential<::Orvo::Heartrate::Sample> heartrate_;
    std::vector<::Orvo::Zone::Base*> zones_;
    ::Orvo::Consumption::Sample consumption_;
    Optional<float> fat_;
};

} // namespace Linnet
} // namespace Orvo
