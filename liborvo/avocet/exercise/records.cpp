// The lap and phase records of an Avocet exercise file body. The phase
// record is the Egret family's; the lap record is that family's too with
// six bytes of altitude, ascent and descent inserted before its position.
#include "liborvo/avocet/exercise/sub.h"

#include "liborvo/avocet/exercise/arithmetic.h"
#include "liborvo/egret/exercise/phaserecord.h"
#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/exercise/summary.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/exercise/compose.h"
#include "liborvo/exercise/reading.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"

#include <memory>

namespace Orvo {
namespace Avocet {
namespace Exercise {

namespace {

// Reads of a file whose header is whole.
struct AvocetBytes {
    // Held by reference, so a reader must not outlive the file it was made from.
    std::vector<unsigned char> const& b;

    // No bounds check here or in the reads below: AvocetInside must have passed for the record
    // first.
    unsigned char u8(std::uint64_t at) const { return b[at]; }
    std::uint16_t u16(std::uint64_t at) const {
        // Low byte first.
        return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
    }
    std::uint32_t u24(std::uint64_t at) const { return Uint24(&b[at]); }
    // The top byte is widened to 32 unsigned bits before the shift, since as an int a value of 128
    // or more would run into the sign bit.
    std::uint32_t u32(std::uint64_t at) const { return u24(at) | std::uint32_t(b[at + 3]) << 24; }
    unsigned char bcd(std::uint64_t at) const { return static_cast<unsigned char>(FromBcd(b[at])); }
    Duration clock(std::uint64_t at) const { return BcdClock(&b[at]); }
    std::uint16_t factorA() const { return u16(120); }
    std::uint16_t factorB() const { return u16(122); }
    unsigned char flags() const { return b[353]; }
    // The total distance of the record at `p`, in 1/16 m; the 8 rounds the
    // later division to metres.
    std::uint32_t total(std::uint64_t p) const {
        // The four fields are not passed in file order: the one at p + 12 goes last, after p + 16
        // and p + 20.
        return Distance(u32(p + 8), u32(p + 16), u32(p + 20), u32(p + 12), factorA(), factorB()) +
               8u;
    }
};

// A header and a record at `at` of `size` bytes that lie whole inside the
// file.
void AvocetInside(std::vector<unsigned char> const& file, std::uint64_t at, std::uint64_t size) {
    // The offset is compared before the subtraction, which would otherwise wrap for an offset past
    // the end. In a file of 500 bytes a lap at 450 has 50 bytes left, fewer than 88, and is
    // refused. The header test covers the fixed offsets read later, such as 353 and 375.
    if (file.size() < HeaderSize || at > file.size() || size > file.size() - at)
        throw Petrel::Corrupted(::Orvo::Egret::Exercise::FileCorrupted);
}

// The lap parts of the recorded-quantity flags: none for 0 and for flags
// beyond the five quantities; the stride sensor brings cadence only without
// the GPS.
unsigned int AvocetLapParts(unsigned char f) {
    using namespace ::Orvo::Exercise;
    if (f == 0 || f >= 32)
        return 0;
    unsigned int parts = (f & 0x01) ? LapHeartrate : 0u;
    // With the GPS, speed comes without bit 0x02 and cadence needs its own bit 0x04. So 0x19 gives
    // heart rate, speed, location, altitude and stride but no cadence, while 0x09 gives heart
    // rate, speed, cadence and stride.
    if (f & 0x10) {
        parts |= LapSpeed | LapLocation | LapAltitude;
        if (f & 0x04)
            parts |= LapCadence;
        if (f & 0x08)
            parts |= LapStride;
    } else if (f & 0x08) {
        parts |= LapSpeed | LapCadence | LapStride;
    } else {
        if (f & 0x02)
            parts |= LapSpeed;
        if (f & 0x04)
            parts |= LapCadence;
    }
    return parts;
}

// Joins whole degrees and six digits of minutes into one number, 25 and 300000 giving 25.3, which
// Coordinate then converts. The sign is set after the sum so that the fraction counts the same way
// as the degrees.
double AvocetCoordinate(std::uint32_t degrees, std::uint32_t minutes, bool negative) {
    double const x = (degrees * 1000000.0 + minutes) / 1000000.0;
    return Coordinate(negative ? -x : x);
}

} // namespace

// Reads the times and the total first, then lets the kind byte at p + 52 choose the list, the
// distance reference and the calibration, and at last composes a lap of the parts that the
// header's flags allow.
void Sub::lap(std::vector<unsigned char> const& file, std::uint64_t p, Records& state) {
    AvocetInside(file, p, LapSize);
    AvocetBytes const r{file};
    // Both lists exist from the first record on, even if that record adds no lap, so a caller
    // finds an empty list rather than null.
    if (!laps_)
        laps_.reset(new Circuit::Collection());
    if (!autoLaps_)
        autoLaps_.reset(new Circuit::Collection());

    Duration const split = r.clock(p + 54);
    Duration const time = r.clock(p + 58);
    // The split is the time at the lap's end and the time its length: a split of 30 minutes and a
    // time of 10 put the start 20 minutes into the exercise.
    DateTime const start(static_cast<long long>(start_) + static_cast<long long>(split) -
                         static_cast<long long>(time));
    std::uint32_t const t = r.total(p);
    unsigned char const kind = r.u8(p + 52);
    // Tested before the bits are taken apart, as 0xFF would otherwise pass for an automatic lap
    // with all its selectors set.
    if (kind == 0xFF) {
        state.automaticDistance = t;
        return;
    }
    bool const automatic = kind & 1;

    auto const percented = [this](unsigned char bpm) {
        return ::Orvo::Exercise::Percented(*hrmax_, bpm);
    };
    // Bits 3 and 4 of the kind select the calibration of this speed, bits 1 and 2 that of the
    // maximum: 0x13 gives selector 2 here and 1 there.
    std::uint32_t const v = CalibrateBy(r.u16(p + 28), (kind >> 3) & 3, r.factorA(), r.factorB());
    std::uint32_t const vmax =
        CalibrateBy(r.u16(p + 50), (kind >> 1) & 3, r.factorA(), r.factorB());
    std::uint32_t part;
    // Manual and automatic laps are measured against separate references, because the two kinds
    // interleave in one exercise. A total below its reference gives 0 instead of wrapping. From
    // 32008 to 48008 the part is 16000, or 1 km; the 8 that total adds cancels.
    if (automatic) {
        part = t >= state.automaticDistance ? t - state.automaticDistance : 0;
        state.automaticDistance = t;
    } else {
        // A 1 at p + 53 makes the whole total this lap's part, whatever the reference holds.
        part = r.u8(p + 53) == 1 ? t : t >= state.manualDistance ? t - state.manualDistance : 0;
        state.manualDistance = t;
    }
    auto const cap = static_cast<std::uint16_t>(vmax);
    // Bit 5 of the kind says that the record holds its own sums for the average; without it the
    // average comes from the part distance and the lap time in whole seconds. The bytes 01, 02, 03
    // from p + 61 down to p + 59 make 3723 s; the byte at p + 58 is left out.
    std::uint16_t const average =
        (kind & 0x20)
            ? AverageSpeed(1, r.u24(p + 74), r.u24(p + 77), r.u24(p + 80), r.u16(p + 83), cap,
                           r.factorA(), r.factorB())
            : AverageSpeed(0, 0, 0, part,
                           static_cast<std::uint16_t>(r.bcd(p + 61) * 3600u + r.bcd(p + 60) * 60u +
                                                      r.bcd(p + 59)),
                           cap, r.factorA(), r.factorB());

    unsigned int const parts = AvocetLapParts(r.flags());
    Pace::Sample const paces[3] = {Egret::Exercise::paceOf(v), Egret::Exercise::paceOf(average),
                                   Egret::Exercise::paceOf(vmax)};
    Heartrate::Lap const heartrate(Essential<Heartrate::Sample>(
        percented(r.u8(p + 30)),
        Range<Optional<Heartrate::Sample>>(Optional<Heartrate::Sample>(), percented(r.u8(p + 32)),
                                           percented(r.u8(p + 34)))));
    // Speeds are taken back from the paces, not from the calibrated values, so the two series of a
    // lap agree.
    Speed::Lap const speed(Essential<Speed::Sample>(
        ::Orvo::Exercise::SpeedOfPace(paces[0]),
        Range<Optional<Speed::Sample>>(Optional<Speed::Sample>(),
                                       ::Orvo::Exercise::SpeedOfPace(paces[1]),
                                       ::Orvo::Exercise::SpeedOfPace(paces[2]))));
    Pace::Lap const pace(Essential<Pace::Sample>(
        paces[0], Range<Optional<Pace::Sample>>(Optional<Pace::Sample>(), paces[1], paces[2])));
    // 16000 sixteenths of a metre are one kilometre.
    Distance::Lap const distance(
        Cumulative<Distance::Sample>(Distance::Sample(part / 16000.0),
                                     Distance::Sample(t / 16000.0)),
        (parts & ::Orvo::Exercise::LapStride)
            ? Optional<Length::Sample>(Length::Sample(static_cast<double>(AverageStride(
                  r.u24(p + 65), r.u24(p + 68), r.u24(p + 71), r.factorA(), r.factorB()))))
            : Optional<Length::Sample>());
    Cadence::Lap const cadence(Essential<unsigned char>(
        r.u8(p + 62),
        Range<Optional<unsigned char>>(Optional<unsigned char>(), r.u8(p + 63), r.u8(p + 64))));
    // Both signs lie in the latitude word: bit 21 for the longitude, bit 22 for the latitude. A
    // latitude word of 0x3C600000 means 60 degrees with both negative.
    std::uint32_t const lon = r.u32(p + 42);
    std::uint32_t const lat = r.u32(p + 46);
    Location::Lap const location(
        Location::Sample(AvocetCoordinate(lon >> 24, lon & 0xFFFFF, (lat >> 21) & 1),
                         AvocetCoordinate(lat >> 24, lat & 0xFFFFF, (lat >> 22) & 1),
                         (lon >> 20) & 15u, (lat >> 20) & 1u));
    // The ascent and descent are stored in feet.
    auto const climb = [](std::uint32_t feet) {
        // 1013 feet are 309 whole metres, given as 305 m and 1000 feet.
        auto const meters = static_cast<std::uint32_t>(feet * 0.3048 + 0.5);
        return Altitude::Sample(5.0 * (meters / 5), 20.0 * (feet / 20));
    };
    double const meters = r.u16(p + 36);
    Altitude::Lap const altitude(
        Essential<Altitude::Sample>(Altitude::Sample(meters, meters / 0.3048 + 0.5),
                                    Range<Optional<Altitude::Sample>>()),
        climb(r.u16(p + 38)), climb(r.u16(p + 40)));

    // A reference, so that the increment at the end reaches the caller's state.
    unsigned int& number = automatic ? state.automatic : state.manual;
    Circuit::Lap const general(number, start, Cumulative<Duration>(time, split));
    Circuit::Collection& list = automatic ? *autoLaps_ : *laps_;
    std::unique_ptr<Circuit::Lap> made(::Orvo::Exercise::ComposeLap(
        general, parts, heartrate, speed, pace, distance, cadence, location, altitude));
    // Ownership passes to the list only once push_back has succeeded; if it throws, the unique_ptr
    // still frees the lap. The number goes up last, so a record that throws uses none.
    list.push_back(made.get());
    made.release();
    ++number;
}

void Sub::phase(std::vector<unsigned char> const& file, std::uint64_t q, Records& state) {
    AvocetInside(file, q, PhaseSize);
    AvocetBytes const r{file};
    Egret::Exercise::PhaseHeader header{r.flags(),   (r.u8(375) & 0x04) != 0,
                                        r.factorA(), r.factorB(),
                                        *hrmax_,     sport_.type() == ::Orvo::Sport::Running,
                                        {}};
    // The six limits are the bytes at 216, 218 and so on to 226; the bytes between are skipped.
    for (std::size_t k = 0; k < 6; ++k)
        header.zoneLimits[k] = r.u8(216 + 2 * k);
    std::unique_ptr<::Orvo::Phase::Result> made(
        Egret::Exercise::DecodePhase(file, q, header, state.phaseDistance));
    // Null marks a record that yields no result, which is not an error.
    if (!made)
        return;
    phases_.push_back(made.get());
    made.release();
}

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
