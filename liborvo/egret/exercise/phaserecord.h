// The 104-byte phase record that the exercise files of the Egret, the Plover
// and the Avocet embed alike: one phase of a phased training program, read
// against the values of its file's header.
#pragma once

#include "liborvo/phase/result.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Exercise {

constexpr std::uint64_t PhaseRecordSize = 104;

// What a phase record is read against: the header's values.
struct PhaseHeader {
    unsigned char flags; // recorded quantities: heart rate, speed, cadence, stride, GPS
    bool summedAverage;  // averages from the speed sums, not from distance and time
    std::uint16_t factor1, factor2;
    unsigned char hrmax;
    bool running;
    unsigned char zoneLimits[6]; // the heart rates of the zone limit table
};

// The phase result of the record at `at` of `file`, which must lie whole
// inside it (Petrel::Corrupted otherwise), or null for a vacant record and
// for a target kind that no phase has. `reference` is the distance at the
// end of the previous phase (1/16 m) and moves to this one's. A time that is
// no time throws as Duration does, before the record is found vacant; a zone
// number that names no zone is refused with Petrel::Corrupted.
ORVO_EXPORT ::Orvo::Phase::Result* DecodePhase(std::vector<unsigned char> const& file,
                                               std::uint64_t at, PhaseHeader const& header,
                                               std::uint32_t& reference);

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
