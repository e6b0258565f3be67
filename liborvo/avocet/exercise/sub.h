// Orvo::Avocet::Exercise::Sub: one exercise of an Avocet, built from the
// 398-byte header of its file (a user block, then the exercise record with
// an altitude summary) and the file number. It is the Egret family's record
// (liborvo/egret/exercise/record.h) in the Avocet's layout, with the
// altitude, ascent and descent besides.
// The laps and phase results that the file body holds are decoded record by
// record into collections that the Sub owns and that stay null, or empty
// for the phases, until then.
#pragma once

#include "liborvo/altitude/altitude.h"
#include "liborvo/egret/exercise/record.h"
#include "liborvo/monitor/description.h"
#include "liborvo/system/export.h"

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

class ORVO_EXPORT Sub : public Egret::Exercise::Record {
public:
    // `bytes` is the file or at least its header; only the first 398 bytes
    // are read, and a shorter string is refused with Petrel::Underflow
    // before anything is read. A start, duration, riding or zone time that
    // is no time, a date that is no date, throws as the value types do; a
    // speed unit other than 0 or 1 throws Exception::NotFound<Sport::Speed::Unit>.
    Sub(std::vector<unsigned char> const& bytes, unsigned int index);
    ~Sub() override;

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

    // The family's values under the Avocet's names: the bike name, the
    // running index widened, the feedback zones, and a list of feedback
    // energies, which the Avocet never fills.
    Optional<std::u16string> const& equipment() const noexcept { return bikeName_; }
    Optional<unsigned int> const& runningIndex() const noexcept { return runningFigure_; }
    std::set<Heartrate::Sample> const& feedbackLimits() const noexcept { return zoneLimits_; }
    std::vector<Duration> const& feedbackInside() const noexcept { return zoneTimes_; }
    std::vector<Consumption::Sample> const& feedbackConsumption() const noexcept {
        return feedbackConsumption_;
    }

    // What the Avocet's header holds besides.
    Range<Optional<Altitude::Sample>> const& altitude() const noexcept { return altitude_; }
    Optional<Altitude::Sample> const& ascent() const noexcept { return ascent_; }
    Optional<Altitude::Sample> const& descent() const noexcept { return descent_; }
    Optional<float> const& incline() const noexcept { return incline_; }
    Optional<float> const& decline() const noexcept { return decline_; }

    Altitude::Collection const* altitudeSamples() const noexcept { return altitudeSamples_.get(); }

private:
    void releaseDetail() noexcept;

    std::vector<Consumption::Sample> feedbackConsumption_;
    Range<Optional<Altitude::Sample>> altitude_;
    Optional<Altitude::Sample> ascent_;
    Optional<Altitude::Sample> descent_;
    Optional<float> incline_;
    Optional<float> decline_;
    std::unique_ptr<Altitude::Collection> altitudeSamples_;
};

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
