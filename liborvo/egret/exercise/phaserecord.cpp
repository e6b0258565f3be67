// The phase record shared by the exercise files of the Egret family and the
// Avocet.
#include "liborvo/egret/exercise/phaserecord.h"

#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/exercise/summary.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/exercise/compose.h"
#include "liborvo/exercise/reading.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"
#include "liborvo/text/con7.h"

#include <memory>

namespace Orvo {
namespace Egret {
namespace Exercise {

namespace {

// Reads of one record that has been found whole inside its file.
struct PhaseBytes {
    // Both members only point at the record: the file's bytes are held by reference and must
    // outlive this reader. None of the reads checks a bound, so an offset must stay below
    // PhaseRecordSize and the record must first pass the length check in DecodePhase.
    std::vector<unsigned char> const& b;
    std::uint64_t q;

    unsigned char u8(std::uint64_t at) const { return b[q + at]; }
    // Little-endian, each wider read built on the next narrower one: bytes 34 12 (hex) read as
    // 0x1234.
    std::uint32_t u16(std::uint64_t at) const { return u8(at) | std::uint32_t(u8(at + 1)) << 8; }
    std::uint32_t u24(std::uint64_t at) const { return u16(at) | std::uint32_t(u8(at + 2)) << 16; }
    std::uint32_t u32(std::uint64_t at) const { return u24(at) | std::uint32_t(u8(at + 3)) << 24; }
    unsigned char bcd(std::uint64_t at) const {
        return static_cast<unsigned char>(FromBcd(u8(at)));
    }
    Duration clock(std::uint64_t at) const { return BcdClock(&b[q + at]); }
    Duration total(std::uint64_t at) const { return BcdTotal(&b[q + at]); }
};

// The raw speed enters as 16 bits, but the result stays 32 bits wide and can be larger than 16
// bits hold. `source` is a two-bit selector taken from the record's word.
std::uint32_t PhaseCalibrated(std::uint32_t value, unsigned int source, PhaseHeader const& h) {
    return maximumSpeed(static_cast<std::uint16_t>(value), source, h.factor1, h.factor2);
}

} // namespace

::Orvo::Phase::Result* DecodePhase(std::vector<unsigned char> const& file, std::uint64_t q,
                                   PhaseHeader const& h, std::uint32_t& reference) {
    // The first test has to come first: with q beyond the end, file.size() - q would wrap to a
    // huge number and the second test would pass.
    if (q > file.size() || PhaseRecordSize > file.size() - q)
        throw Petrel::Corrupted(FileCorrupted);
    PhaseBytes const r{file, q};
    auto const percented = [&h](unsigned char bpm) {
        return ::Orvo::Exercise::Percented(h.hrmax, bpm);
    };

    // Both clocks are read ahead of the vacancy test. Moved below it, a vacant record with bad
    // clock bytes would return null instead of throwing.
    Duration const split = r.clock(49);
    Duration const time = r.clock(53);
    std::uint32_t const word = r.u16(42);
    // Leaves before `reference` is touched, so the next phase is still measured from the last one
    // present.
    if (word == 0xFFFF)
        return nullptr;
    // The word packs four fields: code in bits 0-1, kind in bits 2-4, the source of v2 in bits 7-8
    // and that of v1 in bits 9-10. For 0x0285 that gives code 1, kind 1 and source 1 for both
    // speeds.
    unsigned int const code = word & 3;
    unsigned int const kind = (word >> 2) & 7;

    std::uint32_t const v1 = PhaseCalibrated(r.u16(32), (word >> 9) & 3, h);
    std::uint32_t const v2 = PhaseCalibrated(r.u16(34), (word >> 7) & 3, h);
    // The running distance in 1/16 m: two counters as they stand and two scaled by the header's
    // factors. Since each total carries the same 8, it cancels in the difference: 4808 after a
    // reference of 1608 leaves 3200, which is 200 m.
    std::uint32_t const c = r.u32(8) + r.u32(12) + calibrate(r.u32(16), h.factor1) +
                            calibrate(r.u32(20), h.factor2) + 8u;
    // The first phase of the first repeat starts the distances afresh.
    std::uint32_t const part = r.u8(48) == 1 && r.u8(47) == 1 ? c
                               : c >= reference               ? c - reference
                                                              : 0;
    // Moved before the kind is judged, so a record refused for its kind still advances the
    // distance for the phase after it.
    reference = c;
    if (kind > 4)
        return nullptr;

    // One bit for the code plus one for the kind. Codes 0 and 3 both give 64, kinds 3 and 4 both
    // give 4; code 2 with kind 3 makes 32 + 4 = 36.
    unsigned char const type = static_cast<unsigned char>((code == 1   ? 16
                                                           : code == 2 ? 32
                                                                       : 64) +
                                                          (kind == 0   ? 8
                                                           : kind == 1 ? 1
                                                           : kind == 2 ? 2
                                                                       : 4));
    // Worked out for every record that gets this far, but handed on below only when the header
    // says running and flag 0x08 is set.
    std::uint16_t const stride =
        strideLength(r.u24(81), r.u24(84), r.u24(87), h.factor1, h.factor2);
    auto const maximum = static_cast<std::uint16_t>(v2);
    // Either the three 24-bit sums with the count at 99, or this phase's own distance over its
    // time. The time skips the hundredths at 53: 01:02:03 gives 3600 + 120 + 3 = 3723 seconds.
    std::uint16_t const average =
        h.summedAverage ? averageSpeed(Average::Summed,
                                       calibrate(r.u24(90), h.factor1) +
                                           calibrate(r.u24(93), h.factor2) + r.u24(96),
                                       static_cast<std::uint16_t>(r.u16(99)), maximum)
                        : averageSpeed(Average::Distance, part,
                                       static_cast<std::uint16_t>(r.bcd(56) * 3600u +
                                                                  r.bcd(55) * 60u + r.bcd(54)),
                                       maximum);

    std::unique_ptr<Heartrate::Focus> heartrateFocus;
    std::unique_ptr<Speed::Focus> speedFocus;
    // What these two words mean depends on the kind: heart rates in their low bytes, zone numbers,
    // or speeds in 1/128 units.
    std::uint32_t const upper = r.u16(28);
    std::uint32_t const lower = r.u16(30);
    if (kind == 1) {
        heartrateFocus.reset(new Heartrate::Focus(
            Limit<Heartrate::Sample>(percented(lower & 0xFF), percented(upper & 0xFF))));
    } else if (kind == 2) {
        // Zones counted from 1: from the lower limit of the lowest zone to the
        // upper limit of the highest; a number that names no zone is corrupt.
        if (lower < 1 || lower > 5 || upper < 1 || upper > 5)
            throw Petrel::Corrupted(FileCorrupted);
        // Six limits bound five zones, zone n lying between entries n - 1 and n. Zones 2 to 4
        // therefore take entries 1 and 4, and the check above keeps both indexes inside the table.
        heartrateFocus.reset(new Heartrate::Focus(Limit<Heartrate::Sample>(
            percented(h.zoneLimits[lower - 1]), percented(h.zoneLimits[upper]))));
    } else if (kind >= 3) {
        // The division is between integers, so the limits come out as whole units: 1300 gives 10.
        speedFocus.reset(
            new Speed::Focus(Limit<Speed::Sample>(Speed::Sample(static_cast<float>(lower / 128)),
                                                  Speed::Sample(static_cast<float>(upper / 128)))));
    }
    // At most one focus exists, and kind 0 has none. The three times are therefore read only for a
    // phase with a target, and the unique pointers free the focus if a read throws.
    for (::Orvo::Focus::Base* focus : {static_cast<::Orvo::Focus::Base*>(heartrateFocus.get()),
                                       static_cast<::Orvo::Focus::Base*>(speedFocus.get())}) {
        if (!focus)
            continue;
        focus->inside(r.total(57));
        focus->below(r.total(60));
        focus->above(r.total(63));
    }

    static Text::Con7 const con7;
    std::u16string const name = con7.decode(&file[q + 66], 15);
    // Bit 0x08 counts towards speed, cadence and stride alike: flags of 0x08 alone turn on the
    // second and third switches below but not the first.
    unsigned char const f = h.flags;
    // The speeds below are made from these paces rather than straight from v1, average and v2, so
    // a change to paceOf moves both figures.
    Pace::Sample const paces[3] = {paceOf(v1), paceOf(average), paceOf(v2)};
    ::Orvo::Exercise::PhaseValues const values{
        (f & 0x01) != 0,
        (f & 0x1A) != 0,
        (f & 0x0C) != 0,
        ::Orvo::Exercise::HeartrateValue(
            percented(r.u8(36)),
            Range<Optional<Heartrate::Sample>>(Optional<Heartrate::Sample>(), percented(r.u8(38)),
                                               percented(r.u8(40)))),
        ::Orvo::Exercise::SpeedValue(
            ::Orvo::Exercise::SpeedOfPace(paces[0]),
            Range<Optional<Speed::Sample>>(Optional<Speed::Sample>(),
                                           ::Orvo::Exercise::SpeedOfPace(paces[1]),
                                           ::Orvo::Exercise::SpeedOfPace(paces[2]))),
        ::Orvo::Exercise::DistanceValue(Distance::Sample(part / 16000.0),
                                        Distance::Sample(c / 16000.0)),
        h.running && (f & 0x08)
            ? Optional<Length::Sample>(Length::Sample(static_cast<double>(stride)))
            : Optional<Length::Sample>(),
        ::Orvo::Exercise::CadenceValue(
            r.u8(44),
            Range<Optional<unsigned char>>(Optional<unsigned char>(), r.u8(45), r.u8(46)))};
    // The number at 47 counts from 1 and is passed on counting from 0. The focuses are still owned
    // here and are deleted on return, so ComposePhase must not keep their pointers.
    return ::Orvo::Exercise::ComposePhase(name, type, static_cast<std::uint32_t>(r.u8(47)) - 1u,
                                          r.u8(48), Cumulative<Duration>(time, split),
                                          heartrateFocus.get(), speedFocus.get(), values);
}

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
