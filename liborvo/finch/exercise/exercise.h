// Orvo::Finch::Exercise: one exercise file of a Finch unit. The 116-byte
// header at the front of the file already carries the whole summary, so the
// exercise list builds these objects from the header alone; the laps and the
// samples are decoded later, by parse, from the whole downloaded file.
// Orvo::Finch::Focus is the heart-rate target zone of such an exercise.
#pragma once

#include "liborvo/altitude/altitude.h"
#include "liborvo/cadence/cadence.h"
#include "liborvo/circuit/lap.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/focus/base.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/monitor/description.h"
#include "liborvo/pace/pace.h"
#include "liborvo/power/power.h"
#include "liborvo/reminder/result.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/export.h"
#include "liborvo/temperature/temperature.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Finch {

// The target zone's limit with the time spent above, inside and below it.
class ORVO_EXPORT Focus : public ::Orvo::Heartrate::Focus {
public:
    Focus(Limit<::Orvo::Heartrate::Sample> const& limit, Duration const& above,
          Duration const& inside, Duration const& below);
    ~Focus() override;
};

class ORVO_EXPORT Exercise : public ::Orvo::Exercise::Abstract {
public:
    // The header's length; the constructor needs at least that many bytes.
    static constexpr std::size_t HeaderLength = 116;

    // Builds the summary from the header. A shorter header throws
    // Orvo::Petrel::Corrupted; a start, duration or zone time that the
    // calendar refuses throws that value's argument exception.
    Exercise(std::vector<unsigned char> const& header, unsigned int number);
    Exercise(Exercise const&) = delete;
    Exercise& operator=(Exercise const&) = delete;
    ~Exercise() override;

    // The file number on the unit.
    unsigned int index() const override;
    // Finch exercises carry neither identifier nor name: shared empty values.
    std::vector<unsigned char> const& identifier() const override;
    Optional<std::u16string> const& name() const override;
    DateTime const& start() const override;
    Duration const& duration() const override;

    // Decodes the whole file (header, lap and marker records, sample stream)
    // into the collections below, which it creates. The unit's firmware
    // release chooses the sample widths and interval. Any failure (a
    // corrupted file throws Orvo::Petrel::Corrupted) deletes every collection
    // and leaves their pointers null, as before the call, then passes on.
    void parse(std::vector<unsigned char> const& file, ::Orvo::Monitor::Info info);
    // Deletes what parse made (the collections below go null); the monitor
    // downloads and decodes the file again when next asked.
    void releaseDecodedData() noexcept override;

    ::Orvo::Consumption::Sample const& consumption() const noexcept { return consumption_; }
    Optional<float> const& fat() const noexcept { return fat_; }
    Range<Optional<::Orvo::Heartrate::Sample>> const& heartrate() const noexcept {
        return heartrate_;
    }
    Range<Optional<unsigned char>> const& cadence() const noexcept { return cadence_; }
    Range<Optional<unsigned int>> const& power() const noexcept { return power_; }
    Optional<unsigned int> const& hrmax() const noexcept { return hrmax_; }
    Optional<::Orvo::Speed::Sensor> const& speedSensor() const noexcept { return speedSensor_; }
    Range<Optional<::Orvo::Speed::Sample>> const& speed() const noexcept { return speed_; }
    Optional<::Orvo::Distance::Sample> const& distance() const noexcept { return distance_; }
    Optional<::Orvo::Pace::Sensor> const& paceSensor() const noexcept { return paceSensor_; }
    Range<Optional<::Orvo::Pace::Sample>> const& pace() const noexcept { return pace_; }
    Range<Optional<::Orvo::Altitude::Sample>> const& altitude() const noexcept {
        return altitude_;
    }
    Range<Optional<::Orvo::Temperature::Sample>> const& temperature() const noexcept {
        return temperature_;
    }
    Optional<::Orvo::Altitude::Sample> const& ascent() const noexcept { return ascent_; }
    Optional<::Orvo::Altitude::Sample> const& descent() const noexcept { return descent_; }
    Optional<float> const& inclineMax() const noexcept { return inclineMax_; }
    Optional<float> const& declineMax() const noexcept { return declineMax_; }
    ::Orvo::Focus::Collection const& focuses() const noexcept { return focuses_; }
    ::Orvo::Focus::Base const* mainFocus() const noexcept { return mainFocus_; }
    Optional<std::u16string> const& bikeName() const noexcept { return bikeName_; }

    // Null until parse has succeeded.
    ::Orvo::Circuit::Collection const* laps() const noexcept { return laps_; }
    ::Orvo::Circuit::Collection const* autolaps() const noexcept { return autolaps_; }
    ::Orvo::Reminder::Collection const* reminders() const noexcept { return reminders_; }
    ::Orvo::Heartrate::Collection const* heartrateSamples() const noexcept {
        return heartrateSamples_;
    }
    ::Orvo::Speed::Collection const* speedSamples() const noexcept { return speedSamples_; }
    ::Orvo::Cadence::Collection const* cadenceSamples() const noexcept { return cadenceSamples_; }
    ::Orvo::Power::Collection const* powerSamples() const noexcept { return powerSamples_; }
    ::Orvo::Pace::Collection const* paceSamples() const noexcept { return paceSamples_; }
    ::Orvo::Altitude::Collection const* altitudeSamples() const noexcept {
        return altitudeSamples_;
    }
    ::Orvo::Temperature::Collection const* temperatureSamples() const noexcept {
        return temperatureSamples_;
    }
    ::Orvo::Distance::Collection const* distanceSamples() const noexcept {
        return distanceSamples_;
    }

private:
    // Deletes every decoded collection and nulls its pointer.
    void release() noexcept;
    // Finds the lap and marker records, builds the laps and leaves in
    // `stream` the file's bytes without the header and the records.
    void records(std::vector<unsigned char> const& file, std::vector<unsigned char>& stream);
    // Decodes the sample stream into the sample collections.
    void samples(std::vector<unsigned char> const& file, std::vector<unsigned char> const& stream,
                 std::uint32_t release);

    unsigned int number_;
    DateTime start_;
    Duration duration_;
    ::Orvo::Consumption::Sample consumption_;
    Optional<float> fat_;
    Range<Optional<::Orvo::Heartrate::Sample>> heartrate_;
    Range<Optional<unsigned char>> cadence_;
    Range<Optional<unsigned int>> power_;
    Optional<unsigned int> hrmax_;
    Optional<::Orvo::Speed::Sensor> speedSensor_;
    Range<Optional<::Orvo::Speed::Sample>> speed_;
    Optional<::Orvo::Distance::Sample> distance_;
    ::Orvo::Circuit::Collection* laps_;
    ::Orvo::Circuit::Collection* autolaps_;
    ::Orvo::Reminder::Collection* reminders_;
    Optional<::Orvo::Pace::Sensor> paceSensor_;
    Range<Optional<::Orvo::Pace::Sample>> pace_;
    Range<Optional<::Orvo::Altitude::Sample>> altitude_;
    Range<Optional<::Orvo::Temperature::Sample>> temperature_;
    Optional<::Orvo::Altitude::Sample> ascent_;
    Optional<::Orvo::Altitude::Sample> descent_;
    Optional<float> inclineMax_;
    Optional<float> declineMax_;
    ::Orvo::Focus::Collection focuses_;
    ::Orvo::Focus::Base* mainFocus_;
    Optional<std::u16string> bikeName_;
    ::Orvo::Heartrate::Collection* heartrateSamples_;
    ::Orvo::Speed::Collection* speedSamples_;
    ::Orvo::Cadence::Collection* cadenceSamples_;
    ::Orvo::Power::Collection* powerSamples_;
    ::Orvo::Pace::Collection* paceSamples_;
    ::Orvo::Altitude::Collection* altitudeSamples_;
    ::Orvo::Temperature::Collection* temperatureSamples_;
    ::Orvo::Distance::Collection* distanceSamples_;
};

} // namespace Finch
} // namespace Orvo
