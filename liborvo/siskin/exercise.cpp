// Decoding a Siskin exercise record.
#include "liborvo/siskin/exercise.h"

#include "liborvo/curlew/zone.h"
#include "liborvo/exercise/reading.h"
#include "liborvo/system/measure.h"

#include <memory>

namespace Orvo {
namespace Siskin {

namespace {

using ::Orvo::Heartrate::Sample;

// Bit 0 names the first sensor and wins over bit 1, the other one.
Optional<::Orvo::Speed::Sensor> SiskinSensor(unsigned char flags) {
    if (flags & 0x01)
        return Optional<::Orvo::Speed::Sensor>(::Orvo::Speed::Second);
    if (flags & 0x02)
        return Optional<::Orvo::Speed::Sensor>(::Orvo::Speed::Fourth);
    return Optional<::Orvo::Speed::Sensor>();
}

Essential<Sample> SiskinHeartrate(File::Reply const& record) {
    using ::Orvo::Exercise::Percented;
    return Essential<Sample>(
        Sample(),
        Range<Optional<Sample>>(Optional<Sample>(),
                                Optional<Sample>(Percented(record.hrmax(), record.average())),
                                Optional<Sample>(Percented(record.hrmax(), record.highest()))));
}

// Speed only with a sensor; the record's speed bytes are noise without one.
Essential<::Orvo::Speed::Sample> SiskinSpeed(File::Reply const& record, bool measured) {
    using Speed = ::Orvo::Speed::Sample;
    if (!measured)
        return Essential<Speed>();
    return Essential<Speed>(
        Speed(), Range<Optional<Speed>>(
                     Optional<Speed>(),
                     Optional<Speed>(Speed(static_cast<float>(record.averageSpeed() / 10.0))),
                     Optional<Speed>(Speed(static_cast<float>(record.highestSpeed() / 10.0)))));
}

} // namespace

Exercise::Exercise(File::Reply const& record)
    : ::Orvo::Curlew::Exercise(record), zones_(),
      consumption_(::Orvo::Consumption::Calories2Joules(record.kilocalories() * 1000u)),
      fat_(static_cast<float>(record.fat() / 100.0)), heartrate_(SiskinHeartrate(record)),
      hrmax_(record.hrmax()), sensor_(SiskinSensor(record.sensor())),
      speed_(SiskinSpeed(record, sensor_.valid())),
      distance_(sensor_.valid() ? Optional<::Orvo::Distance::Sample>(
                                      ::Orvo::Distance::Sample(record.meters() / 1000.0))
                                : Optional<::Orvo::Distance::Sample>()) {
    zones_.reserve(3);
    try {
        for (unsigned int i = 0; i < 3; ++i) {
            Limit<unsigned char> const limit = record.limit(i);
            auto zone = std::make_unique<::Orvo::Curlew::Zone>(
                record.zone(i),
                Limit<Sample>(::Orvo::Exercise::Percented(record.hrmax(), limit.minimum()),
                              ::Orvo::Exercise::Percented(record.hrmax(), limit.maximum())));
            zones_.push_back(zone.release());
        }
    } catch (...) {
        for (::Orvo::Zone::Base* zone : zones_)
            delete zone;
        throw;
    }
}

Exercise::~Exercise() {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
}

} // namespace Siskin
} // namespace Orvo
