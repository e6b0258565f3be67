// Orvo::Egret::Exercise::Record: what the header of an exercise file of the
// Egret family says of the exercise (its start and duration, sport, the user
// values recorded with it, the heart-rate, speed, pace, distance, cadence and
// energy summaries, running index and stride, the heart-rate zones and the
// training feedback), and the one reading of those fields that the Egret's
// and Plover's record and the Avocet's share; and the laps, phase results
// and sample collections that each model's decoder of the file body fills,
// which stay null, or empty for the phases, until then. Their headers differ only by
// where some fields lie, which a Layout gives: every position below is the
// Egret's, and a layout moves the ones from 240 on.
#pragma once

#include "liborvo/cadence/cadence.h"
#include "liborvo/circuit/lap.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/distance/length.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/height/height.h"
#include "liborvo/location/location.h"
#include "liborvo/pace/pace.h"
#include "liborvo/phase/result.h"
#include "liborvo/racepace/result.h"
#include "liborvo/speed/speed.h"
#include "liborvo/sport/result.h"
#include "liborvo/sport/speed.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"
#include "liborvo/zone/base.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Exercise {

// Where a model's header keeps the fields, and the few ways in which its
// record reads them otherwise.
struct Layout {
    // The header's length; a shorter string is refused by `refuse`, which
    // is given the length it has, before anything is read.
    std::size_t size;
    void (*refuse)(std::size_t have);
    // How far the fields from position 240 on lie after the Egret's.
    std::size_t later;
    // Where the maximal oxygen uptake and the seated heart rate lie.
    std::size_t vo2max, hrsit;
    // The riding time is read for every sport, so that one that is no time
    // refuses the header whatever the sport; else for cycling only.
    bool ridingAlways;
    // The speed units the record takes; a refusal refers to the set.
    std::set<::Orvo::Sport::Speed::Unit> const& (*units)();
};

// A new set of the speed units among `values` (a model's exercise
// constants), which the model's layout keeps for good.
ORVO_EXPORT std::set<::Orvo::Sport::Speed::Unit> const* NewSpeedUnits(
    std::set<unsigned int> const& values);

// Reads of a header through its layout. Positions are the Egret's, from
// the start of the file; numbers are little-endian. The header is checked
// whole when the reader is made.
class ORVO_EXPORT Fields {
public:
    Fields(std::vector<unsigned char> const& bytes, Layout const& layout);

    // Where the field that the Egret's header holds at `egret` lies here.
    std::size_t at(std::size_t egret) const { return egret >= 240 ? egret + layout_.later : egret; }

    unsigned char u8(std::size_t egret) const { return b_[at(egret)]; }
    std::uint16_t u16(std::size_t egret) const;
    std::uint32_t u24(std::size_t egret) const;
    std::uint32_t u32(std::size_t egret) const;
    unsigned char bcd(std::size_t egret) const;
    // 15 characters of Con7 text.
    std::u16string text(std::size_t egret) const;
    // Hundredths, seconds, minutes and hours.
    Duration clock(std::size_t egret) const;
    // Seconds, minutes and hours; hours of a day or more carry into days.
    Duration total(std::size_t egret) const;

    unsigned char flags() const { return u8(343); }
    bool heartrate() const { return flags() & 0x01; }
    // The speed sensor, the stride sensor or the further source (the GPS).
    bool speed() const { return flags() & 0x1A; }
    bool cadence() const { return flags() & 0x0C; }
    bool gps() const { return flags() & 0x10; }
    bool stride() const { return type() == ::Orvo::Sport::Running && (flags() & 0x08); }
    bool cycling() const { return type() == ::Orvo::Sport::Cycling; }
    bool running() const { return heartrate() && speed() && u8(257) > 0; }
    ::Orvo::Sport::Type type() const;
    std::uint16_t factor1() const { return u16(120); }
    std::uint16_t factor2() const { return u16(122); }

    // The zones' reference: the user's maximum, or the recorded maximum when
    // that exceeds it.
    unsigned char reference() const;
    Limit<Heartrate::Sample> range(std::size_t egret) const;
    // The limits define the zones rather than shares of the reference.
    bool storedLimits() const { return u8(271) == 2 || u8(271) == 3; }

    std::uint32_t maximumSpeed() const;
    std::uint16_t averageSpeed() const;
    // In 1/16 m; the 8 rounds the later division to metres.
    std::uint32_t distance() const;

    std::vector<unsigned char> const& bytes() const { return b_; }
    Layout const& layout() const { return layout_; }

private:
    std::vector<unsigned char> const& b_;
    Layout const& layout_;
};

class ORVO_EXPORT Record : public ::Orvo::Exercise::Abstract {
public:
    Record(Record const&) = delete;
    Record& operator=(Record const&) = delete;
    ~Record() override;

    unsigned int index() const override { return index_; }
    std::vector<unsigned char> const& identifier() const override { return identifier_; }
    // Always empty: the unit keeps no exercise names.
    Optional<std::u16string> const& name() const override;
    DateTime const& start() const override { return start_; }
    Duration const& duration() const override { return duration_; }

    // The members as read, without checks.
    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    Consumption::Sample const& consumption() const noexcept { return consumption_; }
    Optional<float> const& fat() const noexcept { return fat_; }
    Range<Optional<Heartrate::Sample>> const& heartrate() const noexcept { return heartrate_; }
    Range<Optional<unsigned char>> const& cadence() const noexcept { return cadence_; }
    Optional<Speed::Sensor> const& speedSensor() const noexcept { return speedSensor_; }
    Range<Optional<Speed::Sample>> const& speed() const noexcept { return speed_; }
    Optional<Distance::Sample> const& distance() const noexcept { return distance_; }
    Optional<Pace::Sensor> const& paceSensor() const noexcept { return paceSensor_; }
    Range<Optional<Pace::Sample>> const& pace() const noexcept { return pace_; }
    Optional<std::u16string> const& bikeName() const noexcept { return bikeName_; }
    ::Orvo::Sport::Result const& sport() const noexcept { return sport_; }
    Optional<unsigned char> const& runningIndex() const noexcept { return runningIndex_; }
    Optional<Duration> const& ridingTime() const noexcept { return ridingTime_; }
    Optional<RacePace::Result> const& racePace() const noexcept { return racePace_; }
    Optional<Length::Sample> const& stride() const noexcept { return stride_; }
    Optional<Date> const& birthday() const noexcept { return birthday_; }
    Optional<Gender> const& gender() const noexcept { return gender_; }
    Optional<Weight::Sample> const& weight() const noexcept { return weight_; }
    Optional<Height::Sample> const& height() const noexcept { return height_; }
    Optional<unsigned char> const& vo2max() const noexcept { return vo2max_; }
    Optional<unsigned char> const& hrmax() const noexcept { return hrmax_; }
    Optional<unsigned char> const& hrsit() const noexcept { return hrsit_; }
    // The feedback zones: their limits and the times inside them, and a
    // second list of times, which the family never fills.
    std::set<Heartrate::Sample> const& zoneLimits() const noexcept { return zoneLimits_; }
    std::vector<Duration> const& zoneTimes() const noexcept { return zoneTimes_; }
    std::vector<Duration> const& extraZoneTimes() const noexcept { return extraZoneTimes_; }
    std::uint32_t feedback() const noexcept { return feedback_; }

    // The one-byte figures widened as the recorder interfaces hand them out.
    Optional<unsigned int> const& runningFigure() const noexcept { return runningFigure_; }
    Optional<unsigned int> const& vo2maxFigure() const noexcept { return vo2maxFigure_; }
    Optional<unsigned int> const& hrmaxFigure() const noexcept { return hrmaxFigure_; }
    Optional<unsigned int> const& hrsitFigure() const noexcept { return hrsitFigure_; }

    // The collections decoded on demand: null until then.
    Circuit::Collection const* laps() const noexcept { return laps_.get(); }
    Circuit::Collection const* autolaps() const noexcept { return autoLaps_.get(); }
    std::vector<::Orvo::Phase::Result*> const& phases() const noexcept { return phases_; }
    Heartrate::Collection const* heartrateSamples() const noexcept {
        return heartrateSamples_.get();
    }
    Heartrate::Series const* heartrateMarks() const noexcept { return heartrateMarks_.get(); }
    Speed::Collection const* speedSamples() const noexcept { return speedSamples_.get(); }
    Cadence::Collection const* cadenceSamples() const noexcept { return cadenceSamples_.get(); }
    Pace::Collection const* paceSamples() const noexcept { return paceSamples_.get(); }
    Distance::Collection const* distanceSamples() const noexcept { return distanceSamples_.get(); }
    Location::Collection const* locationSamples() const noexcept { return locationSamples_.get(); }

protected:
    // A start, duration, riding or zone time that is no time, a date that is
    // no date, throws as the value types do; a speed unit outside the
    // layout's set throws Exception::NotFound<Sport::Speed::Unit>.
    Record(Fields const& header, unsigned int index);

    std::uint32_t index_;
    DateTime start_;
    Duration duration_;
    std::vector<::Orvo::Zone::Base*> zones_;
    Consumption::Sample consumption_;
    Optional<float> fat_;
    Range<Optional<Heartrate::Sample>> heartrate_;
    Range<Optional<unsigned char>> cadence_;
    Optional<Speed::Sensor> speedSensor_;
    Range<Optional<Speed::Sample>> speed_;
    Optional<Distance::Sample> distance_;
    std::vector<unsigned char> identifier_;
    Optional<Pace::Sensor> paceSensor_;
    Range<Optional<Pace::Sample>> pace_;
    Optional<std::u16string> bikeName_;
    ::Orvo::Sport::Result sport_;
    Optional<unsigned char> runningIndex_;
    Optional<Duration> ridingTime_;
    Optional<RacePace::Result> racePace_;
    Optional<Length::Sample> stride_;
    Optional<Date> birthday_;
    Optional<Gender> gender_;
    Optional<Weight::Sample> weight_;
    Optional<Height::Sample> height_;
    Optional<unsigned char> vo2max_;
    Optional<unsigned char> hrmax_;
    Optional<unsigned char> hrsit_;
    std::set<Heartrate::Sample> zoneLimits_;
    std::vector<Duration> zoneTimes_;
    std::vector<Duration> extraZoneTimes_;
    std::uint32_t feedback_;
    Optional<unsigned int> runningFigure_;
    Optional<unsigned int> vo2maxFigure_;
    Optional<unsigned int> hrmaxFigure_;
    Optional<unsigned int> hrsitFigure_;
    std::unique_ptr<Circuit::Collection> laps_;
    std::unique_ptr<Circuit::Collection> autoLaps_;
    std::vector<::Orvo::Phase::Result*> phases_;
    std::unique_ptr<Heartrate::Collection> heartrateSamples_;
    std::unique_ptr<Heartrate::Series> heartrateMarks_;
    std::unique_ptr<Speed::Collection> speedSamples_;
    std::unique_ptr<Cadence::Collection> cadenceSamples_;
    std::unique_ptr<Pace::Collection> paceSamples_;
    std::unique_ptr<Distance::Collection> distanceSamples_;
    std::unique_ptr<Location::Collection> locationSamples_;

    // Fresh, empty lap and sample collections, as a decoding starts with.
    void freshDecoded();
    // Deletes the laps, phase results and samples, so that they read as not
    // decoded.
    void releaseDecoded() noexcept;

private:
    void zones(Fields const& header);
    void releaseZones() noexcept;
};

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
