// Orvo::Heron::Lap: a lap that is every kind of lap a Heron sport records at
// once (heart rate, speed, pace, distance with stride, cadence, location)
// over one shared Circuit::Lap. Offered to the library's clients; the Heron
// decoder itself composes only the kinds a sport recorded.
#pragma once

#include "liborvo/cadence/cadence.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/location/location.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Heron {

class ORVO_EXPORT Lap : public Heartrate::Lap,
                        public Speed::Lap,
                        public Pace::Lap,
                        public Distance::Lap,
                        public Cadence::Lap,
                        public Location::Lap {
public:
    Lap();
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Essential<Heartrate::Sample> const& heartrate, Essential<Speed::Sample> const& speed,
        Essential<Pace::Sample> const& pace, Cumulative<Distance::Sample> const& distance,
        Essential<unsigned char> const& cadence, Location::Sample const& location,
        Optional<Length::Sample> const& stride);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;
};

} // namespace Heron
} // namespace Orvo
