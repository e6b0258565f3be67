// Orvo::Avocet::Exercise::Sub: one exercise of an Avocet, built from the
// 398-byte header of its file (a user block, then the exercise record with
// an altitude summary) and the file number. It holds what the Egret
// family's exercise holds, and the altitude, ascent and descent besides.
// The laps and phase results that the file body holds are decoded record by
// record into collections that the Sub owns and that stay null, or empty
// for the phases, until then.
#pragma once

#include "liborvo/altitude/altitude.h"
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
namespace Avocet {
namespace Exercise {

constexpr std::size_t HeaderSize = 398;
constexpr std::uint64_t LapSize = 88;
constexpr std::uint64_t PhaseSize = 104;

// What carries over from record to record in one decoding of a file body:
// the next lap number of each kind and the distance (1/16 m) at the end of
// the last manual lap, automatic lap and phase.
struct Records {
    unsigned int manual = 0, automatic = 0;
    std::uint32_t manualDistance = 0, automaticDistance = 0, phaseDistance = 0;
};

class ORVO_EXPORT Sub : public ::Orvo::Exercise::Abstract {
public:
    // `bytes` is the file or at least its header; only the first 398 bytes
    // are read, and a shorter string is refused with Petrel::Underflow
    // before anything is read. A start, duration, riding or zone time that
    // is no time, a date that is no date, throws as the value types do; a
    // speed unit other than 0 or 1 throws Exception::NotFound<Sport::Speed::Unit>.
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

    // The lap record at `offset` of `file` (the whole file, header
    // included): appended to the manual or the automatic laps, or, for a
    // record that ends no lap, only its distance taken as the automatic
    // reference. The phase record at `offset`: appended to the phase
    // results unless vacant or of no target kind. A record that does not lie
    // whole inside the file, or a zone number that names no zone, is refused
    // with Petrel::Corrupted; a time that is no time throws as Duration
    // does, even for a record that yields nothing. What was appended before
    // stays.
    void lap(std::vector<unsigned char> const& file, std::uint64_t offset, Records& state);
    void phase(std::vector<unsigned char> const& file, std::uint64_t offset, Records& state);

    // Decodes the whole file (header included) into the laps, the phase
    // results and the sample series: one row a second from file position
    // 400, with altitude. `unit` is not consulted. A record outside the
    // file, a chain that comes back to an offset, overlapping records or a
    // file shorter than its header are refused with Petrel::Corrupted (179);
    // a time that is no time throws as the value types do. Whatever the
    // failure, the decoded collections are null and the phase results empty
    // afterwards, so nothing partial passes for a decoded file.
    void parseSport(std::vector<unsigned char> const& file, ::Orvo::Monitor::Info unit);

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
    Circuit::Collection const* autolaps() const noexcept { return autolaps_.get(); }
    std::vector<::Orvo::Phase::Result*> const& phases() const noexcept { return phases_; }
    Optional<Pace::Sensor> const& paceSensor() const noexcept { return paceSensor_; }
    Range<Optional<Pace::Sample>> const& pace() const noexcept { return pace_; }
    Optional<std::u16string> const& equipment() const noexcept { return equipment_; }
    ::Orvo::Sport::Result const& sport() const noexcept { return sport_; }
    Optional<unsigned int> const& runningIndex() const noexcept { return runningIndex_; }
    Optional<Duration> const& ridingTime() const noexcept { return ridingTime_; }
    Optional<RacePace::Result> const& racePace() const noexcept { return racePace_; }
    Optional<Length::Sample> const& stride() const noexcept { return stride_; }
    Optional<Date> const& birthday() const noexcept { return birthday_; }
    Optional<Gender> const& gender() const noexcept { return gender_; }
    Optional<Weight::Sample> const& weight() const noexcept { return weight_; }
    Optional<Height::Sample> const& height() const noexcept { return height_; }
    Optional<unsigned char> const& hrsit() const noexcept { return hrsit_; }
    Optional<unsigned char> const& hrmax() const noexcept { return hrmax_; }
    Optional<unsigned char> const& vo2max() const noexcept { return vo2max_; }
    std::set<Heartrate::Sample> const& feedbackLimits() const noexcept { return feedbackLimits_; }
    std::vector<Duration> const& feedbackInside() const noexcept { return feedbackInside_; }
    std::vector<Consumption::Sample> const& feedbackConsumption() const noexcept {
        return feedbackConsumption_;
    }
    unsigned int feedback() const noexcept { return feedback_; }
    Range<Optional<Altitude::Sample>> const& altitude() const noexcept { return altitude_; }
    Optional<Altitude::Sample> const& ascent() const noexcept { return ascent_; }
    Optional<Altitude::Sample> const& descent() const noexcept { return descent_; }
    Optional<float> const& incline() const noexcept { return incline_; }
    Optional<float> const& decline() const noexcept { return decline_; }
    Heartrate::Collection const* heartrateSamples() const noexcept {
        return heartrateSamples_.get();
    }
    Heartrate::Series const* heartrateMarks() const noexcept { return heartrateMarks_.get(); }
    Speed::Collection const* speedSamples() const noexcept { return speedSamples_.get(); }
    Cadence::Collection const* cadenceSamples() const noexcept { return cadenceSamples_.get(); }
    Pace::Collection const* paceSamples() const noexcept { return paceSamples_.get(); }
    Distance::Collection const* distanceSamples() const noexcept { return distanceSamples_.get(); }
    Location::Collection const* locationSamples() const noexcept { return locationSamples_.get(); }
    Altitude::Collection const* altitudeSamples() const noexcept { return altitudeSamples_.get(); }

    // The same values under the family's names, as its recorders read them
    // (liborvo/egret/recorders.h): the one-byte figures widened as the
    // recorder interfaces hand them out, the feedback zones, and the second
    // list of feedback durations, which the Avocet never fills.
    Optional<unsigned int> const& runningFigure() const noexcept { return runningIndex_; }
    Optional<unsigned int> const& vo2maxFigure() const noexcept { return vo2maxFigure_; }
    Optional<unsigned int> const& hrmaxFigure() const noexcept { return hrmaxFigure_; }
    Optional<unsigned int> const& hrsitFigure() const noexcept { return hrsitFigure_; }
    std::set<Heartrate::Sample> const& zoneLimits() const noexcept { return feedbackLimits_; }
    std::vector<Duration> const& zoneTimes() const noexcept { return feedbackInside_; }
    std::vector<Duration> const& extraZoneTimes() const noexcept { return extraZoneTimes_; }

private:
    struct Header;
    Sub(Header const& header, unsigned int index);
    void release() noexcept;
    void releaseDetail() noexcept;

    unsigned int index_;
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
    std::unique_ptr<Circuit::Collection> autolaps_;
    std::vector<::Orvo::Phase::Result*> phases_;
    std::vector<unsigned char> identifier_;
    Optional<Pace::Sensor> paceSensor_;
    Range<Optional<Pace::Sample>> pace_;
    Optional<std::u16string> equipment_;
    ::Orvo::Sport::Result sport_;
    Optional<unsigned int> runningIndex_;
    Optional<Duration> ridingTime_;
    Optional<RacePace::Result> racePace_;
    Optional<Length::Sample> stride_;
    Optional<Date> birthday_;
    Optional<Gender> gender_;
    Optional<Weight::Sample> weight_;
    Optional<Height::Sample> height_;
    Optional<unsigned char> hrsit_;
    Optional<unsigned char> hrmax_;
    Optional<unsigned char> vo2max_;
    std::set<Heartrate::Sample> feedbackLimits_;
    std::vector<Duration> feedbackInside_;
    std::vector<Consumption::Sample> feedbackConsumption_;
    unsigned int feedback_;
    Range<Optional<Altitude::Sample>> altitude_;
    Optional<Altitude::Sample> ascent_;
    Optional<Altitude::Sample> descent_;
    Optional<float> incline_;
    Optional<float> decline_;
    Optional<unsigned int> vo2maxFigure_;
    Optional<unsigned int> hrmaxFigure_;
    Optional<unsigned int> hrsitFigure_;
    std::vector<Duration> extraZoneTimes_;
    std::unique_ptr<Heartrate::Collection> heartrateSamples_;
    std::unique_ptr<Heartrate::Series> heartrateMarks_;
    std::unique_ptr<Speed::Collection> speedSamples_;
    std::unique_ptr<Cadence::Collection> cadenceSamples_;
    std::unique_ptr<Pace::Collection> paceSamples_;
    std::unique_ptr<Distance::Collection> distanceSamples_;
    std::unique_ptr<Location::Collection> locationSamples_;
    std::unique_ptr<Altitude::Collection> altitudeSamples_;
};

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
