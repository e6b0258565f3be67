// The lap and phase records embedded in the sample area of a Heron sport:
// the three chains that find them, and their decoding into the Sub's manual
// and automatic laps and its phase results.
#include "liborvo/exercise/compose.h"
#include "liborvo/heron/exercise/bytes.h"
#include "liborvo/heron/exercise/phases.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/system/measure.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace Orvo {
namespace Heron {
namespace Exercise {

namespace {

// Both sizes must match LapBytes and PhaseBytes in samples.cpp, which cuts the same records out of
// the sample stream; a difference would shift every bit read behind a record.
constexpr std::uint64_t LapSize = 52;
constexpr std::uint64_t PhaseSize = 72;

// Lap kinds beside the common one, by recorded-data flags 1 to 31.
enum : unsigned int { H = 1, S = 2, Ca = 4, L = 8, Stride = 16 };
// Indexed by the flags byte at r + 253 of the sport record. Flags 17, for example, give H | S | L:
// the location bit brings speed along although bit 2 is clear. Entry 0 stands for the common lap
// without measured parts.
unsigned int const LapKinds[32] = {
    0,                   H,                   S,                   H | S,
    Ca,                  H | Ca,              S | Ca,              H | S | Ca,
    H | S | Ca,          H | S | Ca | Stride, H | S | Ca,          H | S | Ca | Stride,
    S | Ca | Stride,     H | S | Ca | Stride, S | Ca | Stride,     H | S | Ca | Stride,
    S | L,               H | S | L,           S | L,               H | S | Ca | L,
    S | Ca | L,          H | S | Ca | L,      S | Ca | L,          H | S | Ca | L,
    S | Ca | L | Stride, H | S | Ca | L | Stride, S | Ca | L | Stride, H | S | Ca | L | Stride,
    S | Ca | L | Stride, H | S | Ca | L | Stride, S | Ca | L | Stride, H | S | Ca | L | Stride,
};

// The values that lap and phase records measure alike, at their own offsets.
struct Measured {
    Essential<Heartrate::Sample> heartrate;
    Essential<Speed::Sample> speed;
    Essential<Pace::Sample> pace;
    Cumulative<Distance::Sample> distance;
    Essential<unsigned char> cadence;
};

// Speed words count 1/128 km/h: 1536 is 12 km/h, which makes 5:00 per km. The mile pace is derived
// from that kilometre pace, not from the word again.
Pace::Sample PaceOfWord(std::uint32_t word) {
    Duration const perkm = Pace::Kmh2PerKm(word / 128.0f);
    return Pace::Sample(perkm, Pace::PerKm2PerMile(perkm));
}

using ::Orvo::Exercise::SpeedOfPace;

// Each quantity that lap and phase records measure, from its value's
// offset; the average and maximum follow the value at steps of 2 (1 for
// cadence). Built whole: a heart rate's percent cannot be added by
// assignment. Each statistic goes straight into its place.
Essential<Heartrate::Sample> HeartrateAt(Bytes const& f, std::uint64_t at, unsigned char hrmax) {
    // The second argument stays empty because a record stores three figures, not four; leaving it
    // out would move the average into the wrong place.
    return Essential<Heartrate::Sample>(Percented(hrmax, f.u8(at)), Optional<Heartrate::Sample>(),
                                        Percented(hrmax, f.u8(at + 2)),
                                        Percented(hrmax, f.u8(at + 4)));
}

// The paces of the speed words at `at`: value, average, maximum.
struct Paces {
    Pace::Sample value, average, maximum;
};

Paces PacesAt(Bytes const& f, std::uint64_t at) {
    return Paces{PaceOfWord(f.u16(at)), PaceOfWord(f.u16(at + 2)), PaceOfWord(f.u16(at + 4))};
}

// Speeds are computed back from the paces, not from the raw words, so both quantities of a record
// rest on the same conversion.
Essential<Speed::Sample> SpeedOf(Paces const& paces) {
    return Essential<Speed::Sample>(SpeedOfPace(paces.value), Optional<Speed::Sample>(),
                                    SpeedOfPace(paces.average), SpeedOfPace(paces.maximum));
}

Essential<Pace::Sample> PaceOf(Paces const& paces) {
    return Essential<Pace::Sample>(paces.value, Optional<Pace::Sample>(), paces.average,
                                   paces.maximum);
}

// The total comes first in the file and the record's own distance four bytes later, the reverse of
// the argument order. A raw 8000 gives 0.5; the sample stream uses another scale and divides by
// 1000.
Cumulative<Distance::Sample> DistanceAt(Bytes const& f, std::uint64_t at) {
    return Cumulative<Distance::Sample>(Distance::Sample(f.u32(at + 4) / 16000.0),
                                        Distance::Sample(f.u32(at) / 16000.0));
}

Essential<unsigned char> CadenceAt(Bytes const& f, std::uint64_t at) {
    return Essential<unsigned char>(f.u8(at), Optional<unsigned char>(), f.u8(at + 1),
                                    f.u8(at + 2));
}

// Offsets of (heart rate value, speed value, total distance, cadence value).
Measured Measure(Bytes const& f, std::uint64_t p, unsigned char hrmax, unsigned int heartrate,
                 unsigned int speed, unsigned int distance, unsigned int cadence) {
    // The paces are worked out once and serve both speed and pace. Every quantity is read whether
    // or not the sport recorded it; the caller's flags tell which ones count.
    Paces const paces = PacesAt(f, p + speed);
    return Measured{HeartrateAt(f, p + heartrate, hrmax), SpeedOf(paces), PaceOf(paces),
                    DistanceAt(f, p + distance), CadenceAt(f, p + cadence)};
}

} // namespace

struct Sub::Laps {
    // Index 0 is for manual laps and 1 for automatic ones. The count numbers the next lap of a
    // list, the total of its lap times so far places that lap's start.
    unsigned int count[2] = {0, 0};
    long long total[2] = {0, 0};
};

void Sub::parseMultisport(std::vector<unsigned char> const& file, ::Orvo::Monitor::Info const&,
                          unsigned int sport) {
    // Phases are appended to phases_, so earlier results have to go before decoding again. The
    // same release on failure keeps a half-decoded sport from being seen.
    releaseRecords();
    releaseSamples();
    try {
        Bytes const f(file);
        decode(f, file, LocateRecord(f, sport));
    } catch (...) {
        releaseRecords();
        releaseSamples();
        throw;
    }
}

void Sub::decode(Bytes const& f, std::vector<unsigned char> const& file, std::uint64_t r) {
    // Every collection exists before anything is read: the lap and sample decoders dereference
    // them without a check, and a sport lacking a quantity ends up with an empty collection.
    laps_.reset(new Circuit::Collection());
    autolaps_.reset(new Circuit::Collection());
    heartrateSamples_.reset(new Heartrate::Collection());
    heartrateStates_.reset(new Heartrate::Series());
    speedSamples_.reset(new Speed::Collection());
    cadenceSamples_.reset(new Cadence::Collection());
    paceSamples_.reset(new Pace::Collection());
    distanceSamples_.reset(new Distance::Collection());
    locationSamples_.reset(new Location::Collection());

    // File offset of every embedded record: true for a lap, false for a
    // phase; an offset keeps the kind of the chain that found it first.
    std::map<std::uint64_t, bool> records;
    // Only the first chain treats a repeated offset as corrupt. The second may revisit records,
    // its own or the first chain's, and still ends because its count bounds it.
    std::set<std::uint64_t> first;
    std::uint64_t offset = f.u24(r + 256);
    for (unsigned int i = 0, n = f.u8(r + 225); i < n; ++i) {
        f.require(offset, LapSize);
        if (!first.insert(offset).second)
            throw Petrel::Corrupted(FileCorrupted);
        records.emplace(offset, true);
        // The link of the last counted lap is not followed, so its value does not matter: with
        // three laps only the first two links are read.
        if (i + 1 < n)
            offset = f.u24(offset + 4);
    }
    offset = f.u24(r + 262);
    for (unsigned int i = 0, n = f.u8(r + 226); i < n; ++i) {
        f.require(offset, LapSize);
        records.emplace(offset, true);
        if (i + 1 < n)
            offset = f.u24(offset + 4);
    }
    // A phase chain that comes back to itself would never end.
    std::set<std::uint64_t> phases;
    // This chain has no count. It ends at offset 0 or at one beyond the file, but an offset inside
    // the file with too little room is refused: in a file of 1000 bytes, 1000 ends the chain and
    // 950 throws.
    for (offset = f.u24(r + 268); offset != 0 && offset < f.size(); offset = f.u32(offset + 4)) {
        f.require(offset, PhaseSize);
        if (!phases.insert(offset).second)
            throw Petrel::Corrupted(FileCorrupted);
        // An offset that a lap chain has already claimed remains a lap, since emplace does not
        // replace an entry.
        records.emplace(offset, false);
    }

    Laps state;
    // The map runs by ascending offset, so laps are numbered and timed in file order, whatever
    // order the chains linked them in.
    for (auto const& record : records) {
        if (record.second)
            decodeLap(f, r, record.first, state);
        else
            decodePhase(f, r, record.first);
    }
    // The full map is passed on, including phases that decodePhase skipped, because their bytes
    // still have to be cut from the stream.
    decodeSamples(f, file, r, records);
}

void Sub::decodeLap(Bytes const& f, std::uint64_t r, std::uint64_t p, Laps& state) {
    f.require(p, LapSize);
    // The record's own bit picks the list, not the chain that led to it.
    unsigned int const list = f.u8(p + 38) & 1;
    Circuit::Collection& laps = list ? *autolaps_ : *laps_;
    Duration const lapTime = f.clock(p + 44);
    // Must be taken before the total grows: a lap starts where the earlier laps of its list end.
    // After laps of 5:00 and 4:30 the third starts 9:30 into the exercise.
    DateTime const start(start_ + state.total[list]);
    state.total[list] += static_cast<long long>(lapTime);
    Cumulative<Duration> const time(lapTime, f.clock(p + 40));
    Circuit::Lap const base(state.count[list], start, time);

    unsigned char const flags = f.u8(r + 253);
    // Flags of 32 and above lie outside the table and fall back to the common lap.
    unsigned int const kinds = flags < 32 ? LapKinds[flags] : 0;
    Circuit::Lap* lap = nullptr;
    if (kinds == 0) {
        lap = new Circuit::Lap(base);
    } else {
        unsigned char const hrmax = *hrmax_;
        Paces const paces = PacesAt(f, p + 16);
        Distance::Lap const distance(DistanceAt(f, p + 8),
                                     (kinds & Stride) ? Optional<Length::Sample>(Length::Sample(
                                                            static_cast<double>(f.u16(p + 28))))
                                                      : Optional<Length::Sample>());
        unsigned char const info36 = f.u8(p + 36);
        // The minutes take 20 bits, lowest byte first: 0x40, 0xE2 and a low nibble of 1 give
        // 0x1E240, or 123456. The high nibble of byte 32 is masked off here because it holds the
        // satellites.
        std::uint32_t const lonMinutes =
            f.u8(p + 30) | (std::uint32_t(f.u8(p + 31)) << 8) | (std::uint32_t(f.u8(p + 32) & 0x0F) << 16);
        std::uint32_t const latMinutes =
            f.u8(p + 34) | (std::uint32_t(f.u8(p + 35)) << 8) | (std::uint32_t(info36 & 0x0F) << 16);
        Position const position = Coordinates(f.u8(p + 33), lonMinutes, (info36 & 0x20) != 0,
                                              f.u8(p + 37), latMinutes, (info36 & 0x40) != 0);
        unsigned int const satellites = f.u8(p + 32) >> 4;
        unsigned int const fix = (info36 >> 4) & 1;
        // Each measured value is built in its place in the lap; only the
        // parts of the lap's class are read.
        using ::Orvo::Detail::MadeBy;
        lap = ::Orvo::Exercise::LapOfParts(
            base, kinds, MadeBy([&] { return HeartrateAt(f, p + 22, hrmax); }),
            MadeBy([&] { return SpeedOf(paces); }), MadeBy([&] { return PaceOf(paces); }), distance,
            MadeBy([&] { return CadenceAt(f, p + 48); }), MadeBy([&] {
                return Location::Sample(position.longitude, position.latitude, satellites, fix);
            }));
    }
    laps.push_back(lap);
    // Raised only after the lap has taken its number, so each list counts from 0.
    ++state.count[list];
}

void Sub::decodePhase(Bytes const& f, std::uint64_t r, std::uint64_t q) {
    f.require(q, PhaseSize);
    unsigned char const kind = f.u8(q + 37);
    // Bits 2 to 4 can hold 0 to 7; a record above 4 yields no phase and raises no error.
    unsigned int const guidance = (kind >> 2) & 7;
    if (guidance > 4)
        return;
    unsigned int const limit = kind & 3;
    // The high part comes from the limit bits, the low part from the guidance. A kind of 0x06 has
    // limit 2 and guidance 1, which gives 0x21.
    unsigned char const type = static_cast<unsigned char>(
        (limit == 1 ? 0x10 : limit == 2 ? 0x20 : 0x40) +
        (guidance == 0 ? 8 : guidance == 1 ? 1 : guidance == 2 ? 2 : 4));

    Duration const inside = f.total(q + 48);
    Duration const below = f.total(q + 51);
    Duration const above = f.total(q + 54);
    // An unguided phase uses its stored time. A guided one adds up its three parts: 8:00 inside,
    // 1:00 below and 0:30 above make 9:30.
    Duration const value =
        guidance == 0 ? f.clock(q + 44)
                      : Duration(static_cast<long long>(inside) + static_cast<long long>(below) +
                                 static_cast<long long>(above));
    Cumulative<Duration> const time(value, f.clock(q + 40));

    unsigned char const hrmax = *hrmax_;
    std::unique_ptr<Heartrate::Focus> heartrateFocus;
    std::unique_ptr<Speed::Focus> speedFocus;
    std::uint32_t const upper = f.u16(q + 16);
    std::uint32_t const lower = f.u16(q + 18);
    if (guidance == 1) {
        heartrateFocus.reset(new Heartrate::Focus(Limit<Heartrate::Sample>(
            Percented(hrmax, lower & 0xFF), Percented(hrmax, upper & 0xFF))));
    } else if (guidance == 2) {
        // Zones counted from 1: from the lower border of the lowest zone to
        // the upper border of the highest; a number with no border is corrupt.
        if (lower == 0 || lower > 6 || upper > 5)
            throw Petrel::Corrupted(FileCorrupted);
        // Zone borders lie two bytes apart from r + 135. Lower 2 and upper 3 read r + 137 and r +
        // 141; the check above keeps both within the six borders, the last at r + 145.
        heartrateFocus.reset(new Heartrate::Focus(
            Limit<Heartrate::Sample>(Percented(hrmax, f.u8(r + 135 + 2 * (lower - 1))),
                                     Percented(hrmax, f.u8(r + 135 + 2 * upper)))));
    } else if (guidance >= 3) {
        // Guidance 3 and 4 both land here. The division is integral, so a word of 1600 gives 12,
        // whereas PaceOfWord keeps the fraction.
        speedFocus.reset(new Speed::Focus(Limit<Speed::Sample>(Speed::Sample(float(lower / 128)),
                                                               Speed::Sample(float(upper / 128)))));
    }
    // At most one focus exists, and none for guidance 0, so the three times go to whichever was
    // made.
    for (::Orvo::Focus::Base* base : {static_cast<::Orvo::Focus::Base*>(heartrateFocus.get()),
                                      static_cast<::Orvo::Focus::Base*>(speedFocus.get())}) {
        if (!base)
            continue;
        base->above(above);
        base->inside(inside);
        base->below(below);
    }

    std::u16string const name = f.text(q + 57);
    // The stored number counts from 1, so 1 becomes 0; a stored 0 wraps round to the largest
    // unsigned value.
    unsigned int const target = static_cast<std::uint32_t>(f.u8(q + 38)) - 1u;
    unsigned int const repeat = f.u8(q + 39);
    unsigned char const flags = f.u8(r + 253);
    bool const heartrate = flags & 0x01;
    // The speed and cadence masks are the ones decodeSamples uses, so a phase reports the
    // quantities that the stream carries.
    bool const speed = (flags & 0x1A) != 0;
    bool const cadence = (flags & 0x0C) != 0;
    // With these offsets the heart rate is read at 26, 28 and 30, the speed at 20, 22 and 24, the
    // distances at 8 and 12, and the cadence at 34 to 36.
    Measured const m = Measure(f, q, hrmax, 26, 20, 8, 34);
    Optional<Length::Sample> const stride =
        SportType(f.u8(r + 86)) == Sport::Running && (flags & 0x08)
            ? Optional<Length::Sample>(Length::Sample(static_cast<double>(f.u16(q + 32))))
            : Optional<Length::Sample>();

    // The focuses are lent as raw pointers, null where there is none; the unique_ptrs still own
    // them and free them on return.
    phases_.push_back(::Orvo::Exercise::ComposePhase(
        name, type, target, repeat, time, heartrateFocus.get(), speedFocus.get(),
        ::Orvo::Exercise::PhaseValues{heartrate, speed, cadence, m.heartrate, m.speed, m.distance,
                                      stride, m.cadence}));
}

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
