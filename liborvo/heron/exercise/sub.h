// Orvo::Heron::Exercise::Sub: one sport of a Heron exercise file: the only
// exercise of a single-sport file or one sport of a multisport one. Built
// from the sport's record (identity, start, duration, sport, summaries,
// zones, race pace) and the user values of the main header; its laps, phase
// results and samples are decoded on demand by parseMultisport into
// collections that the Sub owns and that stay null until then.
#pragma once

#include "liborvo/cadence/cadence.h"
#include "liborvo/circuit/lap.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/distance/length.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/height/height.h"
#include "liborvo/heron/exercise/base.h"
#include "liborvo/location/location.h"
#include "liborvo/monitor/description.h"
#include "liborvo/pace/pace.h"
#include "liborvo/phase/result.h"
#include "liborvo/racepace/result.h"
#include "liborvo/speed/speed.h"
#include "liborvo/sport/result.h"
#include "liborvo/system/essential.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"
#include "liborvo/system/optional.h"
#include "liborvo/zone/base.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Orvo {
namespace Heron {
namespace Exercise {

class Bytes;

class ORVO_EXPORT Sub : public Base {
public:
    // `file` is the whole file, or for sport 0 of a single-sport file at
    // least its 344 header bytes; `owner` is the Main of a multisport
    // exercise or null. A record that does not lie wholly inside the bytes is
    // refused with Petrel::Corrupted; bad dates and times throw as their
    // value types do.
    Sub(std::vector<unsigned char> const& file, unsigned int index, unsigned int sport,
        ::Orvo::Exercise::Abstract* owner);
    Sub(Sub const&) = delete;
    Sub& operator=(Sub const&) = delete;
    ~Sub() override;

    unsigned int index() const override { return index_; }
    std::vector<unsigned char> const& identifier() const override { return identifier_; }
    Optional<std::u16string> const& name() const override;
    DateTime const& start() const override { return start_; }
    Duration const& duration() const override { return duration_; }
    ::Orvo::Exercise::Abstract* parent() const override { return parent_; }
    // The collections parseMultisport made, null again.
    void releaseDecodedData() noexcept override;

    // Decodes the laps, phase results and samples of the sport from the
    // whole file. Every call starts from fresh, empty collections; a failure
    // deletes them all again, so that they read as not decoded. `info` plays
    // no part in decoding.
    void parseMultisport(std::vector<unsigned char> const& file, ::Orvo::Monitor::Info const& info,
                         unsigned int sport);

    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    Consumption::Sample const& consumption() const noexcept { return consumption_; }
    Optional<float> const& consumptionFraction() const noexcept { return consumptionFraction_; }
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
    Optional<std::u16string> const& equipmentName() const noexcept { return equipmentName_; }
    ::Orvo::Sport::Result const& sport() const noexcept { return sport_; }
    Optional<unsigned int> const& runningValue() const noexcept { return runningValue_; }
    Optional<Duration> const& cyclingDuration() const noexcept { return cyclingDuration_; }
    Optional<RacePace::Result> const& racePace() const noexcept { return racePace_; }
    Optional<Length::Sample> const& strideLength() const noexcept { return strideLength_; }
    Optional<Date> const& birthday() const noexcept { return birthday_; }
    Optional<Gender> const& gender() const noexcept { return gender_; }
    Optional<Weight::Sample> const& weight() const noexcept { return weight_; }
    Optional<Height::Sample> const& height() const noexcept { return height_; }
    Optional<unsigned char> const& hrsit() const noexcept { return hrsit_; }
    Optional<unsigned char> const& hrmax() const noexcept { return hrmax_; }
    Optional<unsigned char> const& vo2max() const noexcept { return vo2max_; }
    Heartrate::Collection const* heartrateSamples() const noexcept { return heartrateSamples_.get(); }
    Heartrate::Series const* heartrateStates() const noexcept { return heartrateStates_.get(); }
    Speed::Collection const* speedSamples() const noexcept { return speedSamples_.get(); }
    Cadence::Collection const* cadenceSamples() const noexcept { return cadenceSamples_.get(); }
    Pace::Collection const* paceSamples() const noexcept { return paceSamples_.get(); }
    Distance::Collection const* distanceSamples() const noexcept { return distanceSamples_.get(); }
    Location::Collection const* locationSamples() const noexcept { return locationSamples_.get(); }

    // Tests of the record of sport `sport` in `file`, which must lie wholly
    // inside it (else Petrel::Corrupted).
    static bool hasHeartrate(std::vector<unsigned char> const& file, unsigned int sport);
    static bool hasCadence(std::vector<unsigned char> const& file, unsigned int sport);
    static bool hasSpeed(std::vector<unsigned char> const& file, unsigned int sport);
    static bool hasRunningValue(std::vector<unsigned char> const& file, unsigned int sport);
    static bool isTypeTwo(std::vector<unsigned char> const& file, unsigned int sport);
    static Optional<Length::Sample> initialStrideLength(std::vector<unsigned char> const& file,
                                                        unsigned int sport);
    static Optional<RacePace::Result> initialRacePace(std::vector<unsigned char> const& file,
                                                      unsigned int sport);

private:
    struct Laps;
    void release() noexcept;
    void releaseRecords() noexcept;
    void releaseSamples() noexcept;
    void decode(Bytes const& file, std::vector<unsigned char> const& bytes, std::uint64_t record);
    // The sample stream behind the record at `record`, with the embedded
    // records (file offset, true for a lap) cut out of it.
    void decodeSamples(Bytes const& file, std::vector<unsigned char> const& bytes,
                       std::uint64_t record, std::map<std::uint64_t, bool> const& embedded);
    void decodeLap(Bytes const& file, std::uint64_t record, std::uint64_t lap, Laps& state);
    void decodePhase(Bytes const& file, std::uint64_t record, std::uint64_t phase);

    unsigned int index_;
    DateTime start_;
    Duration duration_;
    std::vector<::Orvo::Zone::Base*> zones_;
    Consumption::Sample consumption_;
    Optional<float> consumptionFraction_;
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
    Optional<std::u16string> equipmentName_;
    ::Orvo::Sport::Result sport_;
    Optional<unsigned int> runningValue_;
    Optional<Duration> cyclingDuration_;
    Optional<RacePace::Result> racePace_;
    Optional<Length::Sample> strideLength_;
    Optional<Date> birthday_;
    Optional<Gender> gender_;
    Optional<Weight::Sample> weight_;
    Optional<Height::Sample> height_;
    Optional<unsigned char> hrsit_;
    Optional<unsigned char> hrmax_;
    Optional<unsigned char> vo2max_;
    std::unique_ptr<Heartrate::Collection> heartrateSamples_;
    std::unique_ptr<Heartrate::Series> heartrateStates_;
    std::unique_ptr<Speed::Collection> speedSamples_;
    std::unique_ptr<Cadence::Collection> cadenceSamples_;
    std::unique_ptr<Pace::Collection> paceSamples_;
    std::unique_ptr<Distance::Collection> distanceSamples_;
    std::unique_ptr<Location::Collection> locationSamples_;
    ::Orvo::Exercise::Abstract* parent_;
};

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
