// Turning the measured fields of a family record into the exercise's values.
#include "liborvo/curlew/measured.h"

#include "liborvo/curlew/zone.h"
#include "liborvo/exercise/reading.h"
#include "liborvo/system/measure.h"

#include <memory>

namespace Orvo {
namespace Curlew {

namespace {

using ::Orvo::Heartrate::Sample;

// Bit 0 names the first sensor and wins over bit 1, the other one.
Optional<::Orvo::Speed::Sensor> MeasuredSensor(unsigned char flags) {
    // With both bits set, 0x03, this test returns first and the result is Second.
    if (flags & 0x01)
        return Optional<::Orvo::Speed::Sensor>(::Orvo::Speed::Second);
    if (flags & 0x02)
        return Optional<::Orvo::Speed::Sensor>(::Orvo::Speed::Fourth);
    // An empty result also decides that the constructor below leaves speed and distance empty.
    return Optional<::Orvo::Speed::Sensor>();
}

// The record holds no current value and no minimum, so those places get an empty sample and an
// empty optional. The average and highest are percents and mean nothing without the hrmax of the
// same record.
Essential<Sample> MeasuredHeartrate(Measured::Fields const& fields) {
    using ::Orvo::Exercise::Percented;
    return Essential<Sample>(
        Sample(), Range<Optional<Sample>>(
                      Optional<Sample>(), Optional<Sample>(Percented(fields.hrmax, fields.average)),
                      Optional<Sample>(Percented(fields.hrmax, fields.highest))));
}

// Speed only with a sensor; the record's speed bytes are noise without one.
Essential<::Orvo::Speed::Sample> MeasuredSpeed(Measured::Fields const& fields, bool measured) {
    using Speed = ::Orvo::Speed::Sample;
    // The empty value is returned before the speed bytes are looked at.
    if (!measured)
        return Essential<Speed>();
    // Dividing by 10.0 rather than 10 keeps the tenth: a stored 253 becomes 25.3, not 25.
    return Essential<Speed>(
        Speed(), Range<Optional<Speed>>(
                     Optional<Speed>(),
                     Optional<Speed>(Speed(static_cast<float>(fields.averageSpeed / 10.0))),
                     Optional<Speed>(Speed(static_cast<float>(fields.highestSpeed / 10.0)))));
}

} // namespace

// Members initialise in the order the class declares them. speed_ and distance_ ask
// sensor_.valid(), so sensor_ must stay declared before both. The units change on the way: 35
// percent of fat becomes 0.35, 1500 meters become 1.5 for the distance sample, and kilocalories
// are multiplied by 1000 before the conversion to joules.
Measured::Measured(Fields const& fields)
    : zones_(), consumption_(::Orvo::Consumption::Calories2Joules(fields.kilocalories * 1000u)),
      fat_(static_cast<float>(fields.fat / 100.0)), heartrate_(MeasuredHeartrate(fields)),
      hrmax_(fields.hrmax), sensor_(MeasuredSensor(fields.sensor)),
      speed_(MeasuredSpeed(fields, sensor_.valid())),
      distance_(sensor_.valid() ? Optional<::Orvo::Distance::Sample>(
                                      ::Orvo::Distance::Sample(fields.meters / 1000.0))
                                : Optional<::Orvo::Distance::Sample>()) {
    // With room for three zones, push_back below cannot reallocate and so cannot throw once
    // release() has given up ownership of a zone.
    zones_.reserve(3);
    try {
        for (unsigned int i = 0; i < 3; ++i) {
            Limit<unsigned char> const& limit = fields.limits[i];
            // The zone limits are percents too, scaled by the same recorded maximum as the heart
            // rates.
            auto zone = std::make_unique<Zone>(
                fields.zones[i],
                Limit<Sample>(::Orvo::Exercise::Percented(fields.hrmax, limit.minimum()),
                              ::Orvo::Exercise::Percented(fields.hrmax, limit.maximum())));
            zones_.push_back(zone.release());
        }
    } catch (...) {
        // A constructor that throws never gets its destructor run, and the vector frees only its
        // pointers, so the zones built so far are deleted here before the exception goes on.
        for (::Orvo::Zone::Base* zone : zones_)
            delete zone;
        throw;
    }
}

Measured::~Measured() {
    // The vector holds plain pointers that this object owns. Copying is deleted in the class, so
    // no second object can delete the same zones.
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
}

} // namespace Curlew
} // namespace Orvo
