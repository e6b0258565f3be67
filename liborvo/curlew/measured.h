// What the Siskin's and the Dunlin's exercise records both measure, whatever
// their layouts: three heart-rate zones, the energy with its share from fat,
// the average and highest heart rate as shares of the user's maximum then in
// force, and the speed and distance when a speed sensor was in use. A model's
// exercise derives it beside Curlew::Exercise and fills it from its record
// through MeasuredFields.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/optional.h"
#include "liborvo/zone/base.h"

#include <array>
#include <vector>

namespace Orvo {
namespace Curlew {

class ORVO_EXPORT Measured {
public:
    // The record's fields as the unit stores them.
    struct Fields {
        std::array<Duration, 3> zones;
        std::array<Limit<unsigned char>, 3> limits;
        unsigned int kilocalories = 0;
        unsigned char fat = 0; // percent
        unsigned char average = 0, highest = 0, hrmax = 0;
        unsigned int averageSpeed = 0, highestSpeed = 0; // tenths of km/h
        unsigned long meters = 0;
        unsigned char sensor = 0; // bit 0 one sensor, bit 1 the other
    };

    Measured(Measured const&) = delete;
    Measured& operator=(Measured const&) = delete;

    Optional<unsigned int> const& hrmax() const noexcept { return hrmax_; }
    // No minimum; the average and the highest heart rate. Percents are
    // fractions of the recorded maximum; with a maximum of 0 the samples
    // carry none.
    Essential<::Orvo::Heartrate::Sample> const& heartrate() const noexcept { return heartrate_; }
    // Always three, each a Curlew::Zone.
    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    ::Orvo::Consumption::Sample const& consumption() const noexcept { return consumption_; }
    // 0.35 for 35 percent.
    Optional<float> const& fat() const noexcept { return fat_; }
    // Empty when no sensor was in use; then so are speed and distance.
    Optional<::Orvo::Speed::Sensor> const& sensor() const noexcept { return sensor_; }
    // No minimum; the average and the highest speed.
    Essential<::Orvo::Speed::Sample> const& speed() const noexcept { return speed_; }
    Optional<::Orvo::Distance::Sample> const& distance() const noexcept { return distance_; }

protected:
    explicit Measured(Fields const& fields);
    // Deletes the zones; never deleted through a pointer to this part.
    ~Measured();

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

// The fields of a record whose reply names them alike: zone(i) and limit(i)
// for the three zones, kilocalories, fat, average, highest, hrmax,
// averageSpeed, highestSpeed, meters and sensor. What forms no duration
// throws what the calendar throws.
template <typename Record>
Measured::Fields MeasuredFields(Record const& record) {
    Measured::Fields fields;
    for (unsigned int i = 0; i < 3; ++i) {
        fields.zones[i] = record.zone(i);
        fields.limits[i] = record.limit(i);
    }
    fields.kilocalories = record.kilocalories();
    fields.fat = record.fat();
    fields.average = record.average();
    fields.highest = record.highest();
    fields.hrmax = record.hrmax();
    fields.averageSpeed = record.averageSpeed();
    fields.highestSpeed = record.highestSpeed();
    fields.meters = record.meters();
    fields.sensor = record.sensor();
    return fields;
}

} // namespace Curlew
} // namespace Orvo
