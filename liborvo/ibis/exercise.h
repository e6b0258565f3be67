// The Ibis's stored recordings and zones: Orvo::Ibis::Exercise, one
// exercise file with the MET samples and state markers of its body once
// they are downloaded, and Orvo::Ibis::Zone, the time of a day in one of
// the unit's five activity classes.
#pragma once

#include "liborvo/activity/activity.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/met/met.h"
#include "liborvo/zone/base.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Ibis {

namespace File {
class Reply;
}

// The header gives the index, start and duration; the file records no
// energy, steps or zones, so those stay zero and empty.
class ORVO_EXPORT Exercise : public ::Orvo::Curlew::Exercise {
public:
    explicit Exercise(File::Reply const& reply);
    Exercise(Exercise const&) = delete;
    Exercise& operator=(Exercise const&) = delete;
    ~Exercise() override;

    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    ::Orvo::Consumption::Sample const& consumption() const noexcept { return consumption_; }
    std::uint32_t steps() const noexcept { return steps_; }

    // Empty until the body is downloaded. The monitor moves a sample
    // between neighbouring files and adds day-start markers, hence the
    // writable forms.
    std::vector<::Orvo::Met::Sample> const& samples() const noexcept { return samples_; }
    std::vector<::Orvo::Met::Sample>& samples() noexcept { return samples_; }
    ::Orvo::Activity::Record::States const& states() const noexcept { return states_; }
    ::Orvo::Activity::Record::States& states() noexcept { return states_; }

private:
    std::vector<::Orvo::Zone::Base*> zones_;
    ::Orvo::Consumption::Sample consumption_;
    std::uint32_t steps_;
    std::vector<::Orvo::Met::Sample> samples_;
    ::Orvo::Activity::Record::States states_;
};

// A MET zone without a range whose class is its position in the day's
// list.
class ORVO_EXPORT Zone : public ::Orvo::Met::Zone {
public:
    Zone(Duration const& inside, unsigned int position);
    Zone(Zone const& other);
    Zone& operator=(Zone const& other);
    ~Zone() override;
};

} // namespace Ibis
} // namespace Orvo
