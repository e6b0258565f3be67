// Orvo::Egret::Exercise::Sub: one exercise of an Egret or a Plover, built
// from the 388-byte header of its file (a user block, then the exercise
// record) and the file number: its start and duration, sport, the user
// values recorded with it, the heart-rate, speed, pace, distance, cadence
// and energy summaries, running index and stride, the heart-rate zones and
// the training feedback. What follows the header (laps, phase results,
// samples, route) is decoded on demand into collections that the Sub owns
// and that stay null, or empty for the phases, until then.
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
#include "liborvo/monitor/description.h"
#include "liborvo/pace/pace.h"
#include "liborvo/phase/result.h"
#include "liborvo/racepace/result.h"
#include "liborvo/speed/speed.h"
#include "liborvo/sport/result.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"
#include "liborvo/zone/base.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Exercise {

// The length of the header, and the corruption code of a file that the
// unit's file read brought.
constexpr std::size_t HeaderSize = 388;
constexpr std::uint16_t FileCorrupted = 179;

class ORVO_EXPORT Sub : public ::Orvo::Exercise::Abstract {
public:
    // `bytes` is the file or at least its header; only the first 388 bytes
    // are read, and a shorter string is refused with Petrel::Corrupted before
    // anything is read. A start, duration or zone time that is no time, a
    // date that is no date, throws as the value types do; a speed unit other
    // than 0 or 1 throws Exception::NotFound<Sport::Speed::Unit>.
    Sub(std::vector<unsigned char> const& bytes, unsigned int index);
    Sub(Sub const&) = delete;
    Sub& operator=(Sub const&) = delete;
    ~Sub() override;

    unsigned int index() const override { return index_; }
    std::vector<unsigned char> const& identifier() const override { return identifier_; }
    // Always empty: the unit keeps no exercise names.
    Optional<std::u16string> const& name() const override;
    DateTime const& start() const override { return start_; }
    Duration const& duration() const override { return duration_; }

    // Decodes what follows the header of `bytes`, the whole file: the lap
    // and phase records that the three record chains find, and the sample
    // stream left once they and the header are cut out, with the widths and
    // the interval of the model that `info` names ("Egret" or "Plover").
    // Every call starts from fresh, empty collections. A file that does not
    // decode whole (chains that leave the file, overlap or come back to
    // themselves, a record time that is no time, a zone number that names no
    // zone, another model) is refused with Petrel::Corrupted, with the
    // library exception that stopped it as cause; the laps, phase results
    // and samples are then deleted again, so that they read as not decoded.
    void parseSport(std::vector<unsigned char> const& bytes, ::Orvo::Monitor::Info const& info);

    // A figure of whole units and a two-digit fraction of sixtieths (1.30 for
    // one hour thirty) as a decimal one (1.5); the whole units are taken
    // toward zero, so -2.15 gives -2.25.
    static double decimal(double x);

    // The members as read, without checks; a collection that is decoded on
    // demand is null until then.
    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    Consumption::Sample const& consumption() const noexcept { return consumption_; }
    Optional<float> const& fat() const noexcept { return fat_; }
    Range<Optional<Heartrate::Sample>> const& heartrate() const noexcept { return heartrate_; }
    Range<Optional<unsigned char>> const& cadence() const noexcept { return cadence_; }
    Optional<Speed::Sensor> const& speedSensor() const noexcept { return speedSensor_; }
    Range<Optional<Speed::Sample>> const& speed() const noexcept { return speed_; }
    Optional<Distance::Sample> const& distance() const noexcept { return distance_; }
    Circuit::Collection const* laps() const noexcept { return laps_.get(); }
    Circuit::Collection const* autolaps() const noexcept { return autoLaps_.get(); }
    std::vector<::Orvo::Phase::Result*> const& phases() const noexcept { return phases_; }
    Optional<Pace::Sensor> const& paceSensor() const noexcept { return paceSensor_; }
    Range<Optional<Pace::Sample>> const& pace() const noexcept { return pace_; }
    Optional<std::u16string> const& bikeName() const noexcept { return bikeName_; }
    ::Orvo::Sport::Result const& sport() const noexcept { return sport_; }
    Optional<unsigned char> const& runningIndex() const noexcept { return runningIndex_; }
    Optional<Duration> const& ridingTime() const noexcept { return bikeDuration_; }
    Optional<RacePace::Result> const& racePace() const noexcept { return racePace_; }
    Optional<Length::Sample> const& stride() const noexcept { return stride_; }
    Optional<Date> const& birthday() const noexcept { return birthday_; }
    Optional<Gender> const& gender() const noexcept { return gender_; }
    Optional<Weight::Sample> const& weight() const noexcept { return weight_; }
    Optional<Height::Sample> const& height() const noexcept { return height_; }
    Optional<unsigned char> const& vo2max() const noexcept { return vo2max_; }
    Optional<unsigned char> const& hrmax() const noexcept { return hrmax_; }
    Optional<unsigned char> const& hrsit() const noexcept { return hrsit_; }
    std::set<Heartrate::Sample> const& zoneLimits() const noexcept { return zoneLimits_; }
    std::vector<Duration> const& zoneTimes() const noexcept { return zoneTimes_; }
    std::vector<Duration> const& extraZoneTimes() const noexcept { return extraZoneTimes_; }
    std::uint32_t feedback() const noexcept { return feedback_; }
    Heartrate::Collection const* heartrateSamples() const noexcept {
        return heartrateSamples_.get();
    }
    Heartrate::Series const* heartrateMarks() const noexcept { return heartrateMarks_.get(); }
    Speed::Collection const* speedSamples() const noexcept { return speedSamples_.get(); }
    Cadence::Collection const* cadenceSamples() const noexcept { return cadenceSamples_.get(); }
    Pace::Collection const* paceSamples() const noexcept { return paceSamples_.get(); }
    Distance::Collection const* distanceSamples() const noexcept { return distanceSamples_.get(); }
    Location::Collection const* locationSamples() const noexcept { return locationSamples_.get(); }

    // The one-byte figures widened as the recorder interfaces hand them out.
    Optional<unsigned int> const& runningFigure() const noexcept { return runningFigure_; }
    Optional<unsigned int> const& vo2maxFigure() const noexcept { return vo2maxFigure_; }
    Optional<unsigned int> const& hrmaxFigure() const noexcept { return hrmaxFigure_; }
    Optional<unsigned int> const& hrsitFigure() const noexcept { return hrsitFigure_; }

private:
    struct Header;
    Sub(Header const& header, unsigned int index);
    void feedbackZones(Header const& header);
    struct Body;
    void release() noexcept;
    void releaseDecoded() noexcept;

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
    std::unique_ptr<Circuit::Collection> laps_;
    std::unique_ptr<Circuit::Collection> autoLaps_;
    std::vector<::Orvo::Phase::Result*> phases_;
    std::vector<unsigned char> identifier_;
    Optional<Pace::Sensor> paceSensor_;
    Range<Optional<Pace::Sample>> pace_;
    Optional<std::u16string> bikeName_;
    ::Orvo::Sport::Result sport_;
    Optional<unsigned char> runningIndex_;
    Optional<Duration> bikeDuration_;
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
    std::unique_ptr<Heartrate::Collection> heartrateSamples_;
    std::unique_ptr<Heartrate::Series> heartrateMarks_;
    std::unique_ptr<Speed::Collection> speedSamples_;
    std::unique_ptr<Cadence::Collection> cadenceSamples_;
    std::unique_ptr<Pace::Collection> paceSamples_;
    std::unique_ptr<Distance::Collection> distanceSamples_;
    std::unique_ptr<Location::Collection> locationSamples_;
    Optional<unsigned int> runningFigure_;
    Optional<unsigned int> vo2maxFigure_;
    Optional<unsigned int> hrmaxFigure_;
    Optional<unsigned int> hrsitFigure_;
};

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
