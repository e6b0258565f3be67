// What follows the header of an Egret-family exercise file: the lap and
// phase records that three chains of file offsets find in the body, and the
// bit-packed sample stream that is left once they and the header are cut
// out.
#include "liborvo/egret/exercise/sub.h"

#include "liborvo/egret/exercise/phaserecord.h"
#include "liborvo/egret/exercise/stream.h"
#include "liborvo/egret/exercise/summary.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/exercise/bitstream.h"
#include "liborvo/exercise/compose.h"
#include "liborvo/exercise/reading.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"
#include "liborvo/text/con7.h"

#include <map>
#include <memory>
#include <set>

namespace Orvo {
namespace Egret {
namespace Exercise {

namespace {

// lap() reads no farther than byte 78 of its record, so a record of this size that lies inside the
// file covers all its unchecked reads.
constexpr std::uint64_t EgretLapSize = 80;
constexpr std::uint64_t EgretPhaseSize = 104;

ChainLayout const EgretChains = {315, 345, 351, 357, EgretLapSize, EgretPhaseSize};
RowFormat const EgretRows = {{5, 10, 11, 5, 12, 12, 4, 4, 0}, 5000, false, HeaderSize, false};
// The Plover packs its rows as the Avocet does, without the altitude.
RowFormat const PloverRows = {{4, 9, 9, 3, 9, 9, 3, 2, 4}, 1000, false, HeaderSize, false};

// Lap parts beside the general one by the recorded-quantity flags 0 to 31.
enum : unsigned int {
    LH = ::Orvo::Exercise::LapHeartrate,
    LS = ::Orvo::Exercise::LapSpeed,
    LC = ::Orvo::Exercise::LapCadence,
    LL = ::Orvo::Exercise::LapLocation,
    LT = ::Orvo::Exercise::LapStride
};
// The index is the whole flag byte, not a single bit: 17 gives heart rate, speed and location.
// Location comes with each entry from 16 up and with none below.
unsigned int const EgretLapParts[32] = {
    0,
    LH,
    LS,
    LH | LS,
    LC,
    LH | LC,
    LS | LC,
    LH | LS | LC,
    LH | LS | LC,
    LH | LS | LC | LT,
    LH | LS | LC,
    LH | LS | LC | LT,
    LS | LC | LT,
    LH | LS | LC | LT,
    LS | LC | LT,
    LH | LS | LC | LT,
    LS | LL,
    LH | LS | LL,
    LS | LL,
    LH | LS | LC | LL,
    LS | LC | LL,
    LH | LS | LC | LL,
    LS | LC | LL,
    LH | LS | LC | LL,
    LS | LT | LL,
    LH | LS | LT | LL,
    LS | LT | LL,
    LH | LS | LT | LL,
    LS | LC | LT | LL,
    LH | LS | LC | LT | LL,
    LS | LC | LT | LL,
    LH | LS | LC | LT | LL,
};

} // namespace

// One decoding run over the whole file, whose records have been found to
// lie inside it before any of them is read.
struct Sub::Body {
    Body(Sub& sub, std::vector<unsigned char> const& bytes) : s(sub), b(bytes) {}

    unsigned char u8(std::uint64_t at) const { return b[at]; }
    // Multi-byte values are little-endian: bytes 34 12 give 0x1234. These readers check no bounds,
    // so the offset must be known to fit.
    std::uint32_t u16(std::uint64_t at) const { return b[at] | std::uint32_t(b[at + 1]) << 8; }
    std::uint32_t u24(std::uint64_t at) const { return u16(at) | std::uint32_t(b[at + 2]) << 16; }
    std::uint32_t u32(std::uint64_t at) const { return u24(at) | std::uint32_t(b[at + 3]) << 24; }
    unsigned char bcd(std::uint64_t at) const { return static_cast<unsigned char>(FromBcd(b[at])); }
    Duration clock(std::uint64_t at) const { return BcdClock(&b[at]); }
    Duration total(std::uint64_t at) const { return BcdTotal(&b[at]); }
    bool inside(std::uint64_t at, std::uint64_t length) const {
        return at <= b.size() && length <= b.size() - at;
    }

    unsigned char flags() const { return b[343]; }
    std::uint16_t factor1() const { return static_cast<std::uint16_t>(u16(120)); }
    std::uint16_t factor2() const { return static_cast<std::uint16_t>(u16(122)); }
    // Sources 0 and 3 leave the value as stored.
    std::uint32_t calibrated(std::uint32_t value, unsigned int source) const {
        return source == 1   ? calibrate(value, factor1())
               : source == 2 ? calibrate(value, factor2())
                             : value;
    }
    // The four distance sources of a record, in 1/16 m; the 8 rounds the
    // later division to metres.
    std::uint32_t summedDistance(std::uint64_t p) const {
        return u32(p + 8) + u32(p + 12) + calibrate(u32(p + 16), factor1()) +
               calibrate(u32(p + 20), factor2()) + 8u;
    }
    std::uint32_t summedSpeed(std::uint64_t at) const {
        return calibrate(u24(at), factor1()) + calibrate(u24(at + 3), factor2()) + u24(at + 6);
    }
    Heartrate::Sample percented(unsigned char bpm) const {
        return ::Orvo::Exercise::Percented(*s.hrmax_, bpm);
    }
    // The minutes count as millionths of a degree, so 12 and 500000 give 12.5. The sign is applied
    // to the joined value: -12.5, not -11.5.
    double coordinate(std::uint32_t degrees, std::uint32_t minutes, bool negative) const {
        double const x = (degrees * 1000000.0 + minutes) / 1000000.0;
        return Sub::decimal(negative ? -x : x);
    }

    void chains();
    void lap(std::uint64_t p);
    void phase(std::uint64_t q);
    void samples(::Orvo::Monitor::Info const& info);

    Sub& s;
    std::vector<unsigned char> const& b;
    // File offset of every record: true for a lap record.
    std::map<std::uint64_t, bool> records;
    unsigned int next[2] = {0, 0};
    std::uint32_t base[2] = {0, 0};
    std::uint32_t phaseBase = 0;
};

void Sub::Body::chains() {
    records = FindRecords(b, EgretChains);
}

// Records hold running totals of distance, so a lap's own share is the difference from the
// previous record of the same list. That needs the records in file order.
void Sub::Body::lap(std::uint64_t p) {
    unsigned char const state = u8(p + 46);
    unsigned int const list = state & 1;
    Duration const split = clock(p + 48);
    Duration const time = clock(p + 52);
    // The split runs from the start of the exercise to the end of the lap: for a start at
    // 10:00:00, a split of 12 minutes and a time of 5, the lap began at 10:07:00.
    DateTime const start(static_cast<long long>(s.start_) + static_cast<long long>(split) -
                         static_cast<long long>(time));
    std::uint32_t const c = summedDistance(p);
    // A state of 255 makes no lap and only sets where the next automatic lap's distance counts
    // from. It is tested before the single bits are used, as it has them all set and would pass
    // for an automatic lap.
    if (state == 255) {
        base[1] = c;
        return;
    }

    // Bits 3 and 4 choose the factor for v1, bits 1 and 2 the one for v2: a state of 0x10 scales
    // v1 by the second factor and leaves v2 as stored.
    std::uint32_t const v1 = calibrated(u16(p + 28), (state >> 3) & 3);
    std::uint32_t const v2 = calibrated(u16(p + 44), (state >> 1) & 3);
    // A total below the base would wrap around as an unsigned difference, so it counts as 0. From
    // a base of 80008 to a total of 96008 the part is 16000, or 1 km; the rounding 8 cancels out.
    std::uint32_t part = c >= base[list] ? c - base[list] : 0;
    if (u8(p + 47) == 1 && !(list == 1 && base[list] != 0))
        part = c;
    // The base moves on only after the part above has been taken from the old one.
    base[list] = c;
    std::uint16_t const stride =
        strideLength(u24(p + 59), u24(p + 62), u24(p + 65), factor1(), factor2());
    auto const maximum = static_cast<std::uint16_t>(v2);
    // Bit 5 picks the summed speeds; without it the average comes from the lap's distance and its
    // time in seconds. BCD bytes 30, 05 and 00 from offset 53 on make 5 * 60 + 30 = 330 seconds.
    std::uint16_t const average =
        (state & 0x20) ? averageSpeed(Average::Summed, summedSpeed(p + 68),
                                      static_cast<std::uint16_t>(u16(p + 77)), maximum)
                       : averageSpeed(Average::Distance, part,
                                      static_cast<std::uint16_t>(bcd(p + 55) * 3600u +
                                                                 bcd(p + 54) * 60u + bcd(p + 53)),
                                      maximum);

    // Flags of 32 and up lie beyond the table and leave only the general part.
    unsigned char const f = flags();
    unsigned int const parts = f < 32 ? EgretLapParts[f] : 0;
    Pace::Sample const paces[3] = {paceOf(v1), paceOf(average), paceOf(v2)};
    Heartrate::Lap const heartrate(Essential<Heartrate::Sample>(
        percented(u8(p + 30)),
        Range<Optional<Heartrate::Sample>>(Optional<Heartrate::Sample>(), percented(u8(p + 32)),
                                           percented(u8(p + 34)))));
    Speed::Lap const speed(Essential<Speed::Sample>(
        ::Orvo::Exercise::SpeedOfPace(paces[0]),
        Range<Optional<Speed::Sample>>(Optional<Speed::Sample>(),
                                       ::Orvo::Exercise::SpeedOfPace(paces[1]),
                                       ::Orvo::Exercise::SpeedOfPace(paces[2]))));
    Pace::Lap const pace(Essential<Pace::Sample>(
        paces[0], Range<Optional<Pace::Sample>>(Optional<Pace::Sample>(), paces[1], paces[2])));
    Distance::Lap const distance(
        Cumulative<Distance::Sample>(Distance::Sample(part / 16000.0),
                                     Distance::Sample(c / 16000.0)),
        (parts & LT) ? Optional<Length::Sample>(Length::Sample(static_cast<double>(stride)))
                     : Optional<Length::Sample>());
    Cadence::Lap const cadence(Essential<unsigned char>(
        u8(p + 56),
        Range<Optional<unsigned char>>(Optional<unsigned char>(), u8(p + 57), u8(p + 58))));
    // Each word has the degrees in its top 8 bits and the millionths in its low 20: 0x0C07A120 is
    // 12.5. Bits 20 to 23 of lon hold another value, so both signs sit in lat, bit 21 for the
    // longitude and bit 22 for the latitude.
    std::uint32_t const lon = u32(p + 36);
    std::uint32_t const lat = u32(p + 40);
    Location::Lap const location(
        Location::Sample(coordinate(lon >> 24, lon & 0xFFFFF, (lat >> 21) & 1),
                         coordinate(lat >> 24, lat & 0xFFFFF, (lat >> 22) & 1), (lon >> 20) & 15u,
                         (lat >> 20) & 1u));

    Circuit::Lap const general(next[list], start, Cumulative<Duration>(time, split));
    Circuit::Collection& laps = list ? *s.autoLaps_ : *s.laps_;
    // The pointer is released only after push_back has returned; if that throws, the lap is still
    // freed here.
    std::unique_ptr<Circuit::Lap> made(::Orvo::Exercise::ComposeLap(
        general, parts, heartrate, speed, pace, distance, cadence, location));
    laps.push_back(made.get());
    made.release();
    ++next[list];
}

void Sub::Body::phase(std::uint64_t q) {
    PhaseHeader header{flags(),   (u8(365) & 0x04) != 0,
                       factor1(), factor2(),
                       *s.hrmax_, s.sport_.type() == ::Orvo::Sport::Running,
                       {}};
    // The six limits are at 216, 218 and so on to 226; the byte after each is passed over.
    for (std::size_t k = 0; k < 6; ++k)
        header.zoneLimits[k] = u8(216 + 2 * k);
    // A null result means the record yields no phase; it is skipped and the decoding goes on.
    std::unique_ptr<::Orvo::Phase::Result> made(DecodePhase(b, q, header, phaseBase));
    if (!made)
        return;
    s.phases_.push_back(made.get());
    made.release();
}

void Sub::Body::samples(::Orvo::Monitor::Info const& info) {
    RowFormat const* format = nullptr;
    // The rows carry different bit widths by model, so an unknown model name is refused rather
    // than unpacked with the wrong layout.
    if (info.model() == u"Egret")
        format = &EgretRows;
    else if (info.model() == u"Plover")
        format = &PloverRows;
    else
        throw Petrel::Corrupted(FileCorrupted);
    DecodeRows(b, records, EgretChains, *format,
               RowHeader{flags(), factor1(), factor2(), s.start_.date(),
                         static_cast<long long>(clock(258))},
               RowSeries{*s.heartrateSamples_, *s.heartrateMarks_, *s.speedSamples_,
                         *s.paceSamples_, *s.distanceSamples_, *s.cadenceSamples_,
                         *s.locationSamples_, nullptr});
}

void Sub::parseSport(std::vector<unsigned char> const& bytes, ::Orvo::Monitor::Info const& info) {
    releaseDecoded();
    try {
        // This comes before any Body read, because header fields such as the flags at 343 are
        // fetched at fixed offsets without a check.
        if (bytes.size() < HeaderSize)
            throw Petrel::Corrupted(FileCorrupted);
        freshDecoded();
        Body body(*this, bytes);
        body.chains();
        // The map is sorted by offset, which gives lap() the file order that its running totals
        // rely on.
        for (auto const& record : body.records) {
            if (record.second)
                body.lap(record.first);
            else
                body.phase(record.first);
        }
        body.samples(info);
    } catch (Petrel::Exception const&) {
        // Each handler drops the results first, so a failed parse leaves no half-filled lists.
        // Petrel's exceptions go on unchanged, other Orvo ones are wrapped as a corrupted file,
        // and the rest pass through.
        releaseDecoded();
        throw;
    } catch (::Orvo::Exception::Abstract const& e) {
        releaseDecoded();
        throw Petrel::Corrupted(FileCorrupted, e);
    } catch (...) {
        releaseDecoded();
        throw;
    }
}

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
