// Avocet exercise files as the unit writes them.
#include "tools/orvod-sim/avocetfile.h"

namespace orvodsim {
namespace avocetfile {

using namespace filefields;

// Fills one fixed header block. Every byte no statement below sets keeps h.filler, so gaps such as
// bytes 48 to 69 show the filler and not zero.
Bytes write(Header const& h) {
    Bytes f(HeaderSize, h.filler);
    put16(f, 40, h.weight);
    f[42] = h.height;
    f[43] = h.vo2max;
    f[44] = h.gender;
    putDateWord(f, 45, h.birthday);
    f[47] = h.hrsit;

    putName(f, 70, h.equipment);
    put16(f, 120, h.factorA);
    put16(f, 122, h.factorB);
    putName(f, 124, h.sport);
    f[157] = h.code;
    f[158] = h.preset;
    f[161] = h.variant;
    f[165] = h.speedUnit;
    for (std::size_t i = 0; i < 4; ++i)
        f[168 + i] = h.identifier[i];
    // The file order is C, D, A, B, here and in putLap, so the letters do not follow the offsets.
    put32(f, 172, h.distanceC);
    put32(f, 176, h.distanceD);
    put32(f, 180, h.distanceA);
    put32(f, 184, h.distanceB);
    put16(f, 196, h.speedMaximum);
    put16(f, 198, h.energy);
    f[210] = h.hrAverage;
    f[212] = h.hrMinimum;
    put16(f, 214, h.hrMaximum);
    // Limits and bases are single bytes two apart: limits at 216, 218 up to 226, bases at 228 up
    // to 238. The odd bytes between them keep the filler.
    for (std::size_t k = 0; k < 6; ++k) {
        f[216 + 2 * k] = h.limits[k];
        f[228 + 2 * k] = h.bases[k];
    }
    // The casts store a negative altitude in two's complement, so -5 goes out as 65531.
    put16(f, 240, static_cast<std::uint16_t>(h.altitudeMaximum));
    put16(f, 242, static_cast<std::uint16_t>(h.altitudeAverage));
    put16(f, 244, static_cast<std::uint16_t>(h.altitudeMinimum));
    put16(f, 246, h.ascent);
    put16(f, 248, h.descent);
    f[265] = h.cadenceMaximum;
    f[266] = h.cadenceAverage;
    f[267] = h.running;
    putClock(f, 268, h.duration);
    putMoment(f, 272, h.start);
    f[279] = h.hrmax;
    f[280] = h.fat;
    f[281] = h.zoneMode;
    // Each total takes three bytes, so the first five fill 282 to 296 and the feedback ones 297 to
    // 311, right up to the riding clock at 312.
    for (std::size_t k = 0; k < 5; ++k) {
        putTotal(f, 282 + 3 * k, h.zones[k]);
        putTotal(f, 297 + 3 * k, h.feedbackZones[k]);
    }
    putClock(f, 312, h.riding);
    f[353] = h.flags;
    f[374] = h.feedback;
    f[375] = h.speedSources;
    put24(f, 378, h.strideA);
    put24(f, 381, h.strideB);
    put24(f, 384, h.steps);
    put24(f, 387, h.speedA);
    put24(f, 390, h.speedB);
    put24(f, 393, h.speedC);
    put16(f, 396, h.speedCount);
    return f;
}

// Writes into space the caller has already added: f must reach o + LapSize. The record's first
// eight bytes are not touched here.
void putLap(Bytes& f, std::size_t o, Lap const& l) {
    put32(f, o + 8, l.distanceC);
    put32(f, o + 12, l.distanceD);
    put32(f, o + 16, l.distanceA);
    put32(f, o + 20, l.distanceB);
    put16(f, o + 28, l.speed);
    f[o + 30] = l.hr;
    f[o + 32] = l.hrAverage;
    f[o + 34] = l.hrMaximum;
    put16(f, o + 36, l.altitude);
    put16(f, o + 38, l.ascent);
    put16(f, o + 40, l.descent);
    // The low 20 bits hold the minutes and the top four the satellite count. The masks keep an
    // oversized value out of its neighbour's bits.
    put24(f, o + 42, (l.lonMinutes & 0xFFFFFu) | std::uint32_t(l.satellites & 15) << 20);
    f[o + 45] = l.lonDegrees;
    // Fix, west and south take bits 20, 21 and 22 unmasked, so each must be 0 or 1; a fix of 2
    // would read as west.
    put24(f, o + 46,
          (l.latMinutes & 0xFFFFFu) | std::uint32_t(l.fix) << 20 | std::uint32_t(l.west) << 21 |
              std::uint32_t(l.south) << 22);
    f[o + 49] = l.latDegrees;
    put16(f, o + 50, l.speedMaximum);
    f[o + 52] = l.kind;
    f[o + 53] = l.first;
    putClock(f, o + 54, l.split);
    putClock(f, o + 58, l.time);
    f[o + 62] = l.cadence;
    f[o + 63] = l.cadenceAverage;
    f[o + 64] = l.cadenceMaximum;
    put24(f, o + 65, l.strideA);
    put24(f, o + 68, l.strideB);
    put24(f, o + 71, l.steps);
    put24(f, o + 74, l.speedA);
    put24(f, o + 77, l.speedB);
    put24(f, o + 80, l.speedC);
    put16(f, o + 83, l.speedCount);
}

// Lays out the header, then the laps, then the phases, and links them last. Positions are kept as
// offsets because each resize may move the buffer.
Bytes write(Header const& header, std::vector<Lap> const& laps, std::vector<Phase> const& phases,
            Placement* placement) {
    Bytes f = write(header);
    // Records start at offset 400, and withStream puts its rows at the same place.
    f.resize(400, 0);
    Placement where;
    std::vector<std::size_t> chains[2];
    for (Lap const& lap : laps) {
        std::size_t const o = f.size();
        f.resize(o + LapSize, 0);
        putLap(f, o, lap);
        where.laps.push_back(o);
        // Any chain value other than 2 lands in the first chain. Both chains keep the order of the
        // input, even when their laps are interleaved.
        chains[lap.chain == 2 ? 1 : 0].push_back(o);
    }
    for (Phase const& phase : phases) {
        std::size_t const o = f.size();
        f.resize(o + PhaseSize, 0);
        egretfile::putPhase(f, o, phase);
        where.phases.push_back(o);
    }
    // Counts the first chain only, in one byte, so 256 laps would be stored as 0.
    f[325] = static_cast<std::uint8_t>(chains[0].size());
    put24(f, 355, static_cast<std::uint32_t>(egretfile::linkChain(f, chains[0])));
    put24(f, 361, static_cast<std::uint32_t>(egretfile::linkChain(f, chains[1])));
    put24(f, 367, static_cast<std::uint32_t>(egretfile::linkChain(f, where.phases)));
    // Placement is optional; a null pointer skips it. Its offsets follow the input order, not the
    // chains.
    if (placement)
        *placement = where;
    return f;
}

namespace {

// Both tables are indexed by field number and must stay parallel: one width for a change, one for
// a full value.
int const AvocetDeltaWidths[filefields::FieldCount] = {4, 9, 9, 3, 9, 9, 3, 2, 4};
int const AvocetAbsoluteWidths[filefields::FieldCount] = {10, 19, 30, 9, 28, 28, 7, 17, 15};

// Altitude is added after the fields that filefields::present reports, and only when bit 0x10 is
// set.
std::vector<filefields::Field> AvocetFields(std::uint8_t flags) {
    std::vector<filefields::Field> fields = filefields::present(flags);
    if (flags & 0x10)
        fields.push_back(filefields::Altitude);
    return fields;
}

} // namespace

Stream::Stream(std::uint8_t flags)
    : SampleStream(AvocetFields(flags), AvocetDeltaWidths, AvocetAbsoluteWidths) {}

// Makes a file with no laps or phases. The header's flags are written as given, so they must match
// those the stream was built with.
Bytes withStream(Header const& header, Bytes const& stream) {
    Bytes f = write(header);
    f.resize(400, 0);
    f.insert(f.end(), stream.begin(), stream.end());
    return f;
}

// The 8:00 start agrees with the sample clock, which begins at 8 * 3600.
Bytes example(int samples, int laps) {
    Header h;
    h.start = {2023, 6, 1, 8, 0, 0};
    return example(h, samples, laps, 0);
}

// Takes the header by value because duration and flags are overwritten. One sample stands for one
// second: 3725 samples give 1:02:05.
Bytes example(Header h, int samples, int laps, int phases) {
    std::uint8_t const flags = 0x17;
    h.duration = {samples / 3600, samples / 60 % 60, samples % 60, 0};
    h.flags = flags;
    std::vector<Lap> records(static_cast<std::size_t>(laps));
    for (int k = 0; k < laps; ++k) {
        Lap& l = records[static_cast<std::size_t>(k)];
        // Divides before multiplying, so laps are equal and a remainder is dropped: 100 samples in
        // 3 laps end at 33, 66 and 99.
        int const at = samples / (laps > 0 ? laps : 1) * (k + 1);
        l.split = {at / 3600, at / 60 % 60, at % 60, 0};
        l.time = {0, 0, 0, 0};
        // The same 48 per second as the distance in the samples, so lap and stream agree.
        l.distanceC = static_cast<std::uint32_t>(at) * 48;
    }
    Stream stream(flags);
    std::uint32_t const lon = 24u << 20 | 560000, lat = 60u << 20 | 100000;
    for (int t = 0; t < samples; ++t) {
        // Every 60th row carries full values, starting with the first, since a change needs an
        // earlier value to build on.
        bool const full = t % 60 == 0;
        std::uint32_t const clock = static_cast<std::uint32_t>((8 * 3600 + t) % 86400);
        auto const pick = [full](std::uint32_t absoluteValue, std::int64_t change) {
            return full ? absolute(absoluteValue) : delta(change);
        };
        // The heart rate swings by one around the last full row, and 1280 goes 0, +1, -1, so
        // neither drifts. The seventh value is sent in full in every row. At midnight, t = 57600,
        // the clock returns to 0, which a step of +1 could not express.
        stream.sample({pick(static_cast<std::uint32_t>(120 + t % 40), t % 2 ? 1 : -1),
                       pick(1280, t % 3 - 1), pick(static_cast<std::uint32_t>(t) * 48, 48),
                       pick(85, 0), pick(lon + static_cast<std::uint32_t>(t), 1),
                       pick(lat + static_cast<std::uint32_t>(t), 1), absolute(0x18),
                       full || clock == 0 ? absolute(clock) : delta(1),
                       pick(static_cast<std::uint32_t>(100 + t % 50), t % 2 ? 1 : -1)});
    }
    // Phases of equal length, each a heart-rate target over its share of
    // the samples.
    std::vector<Phase> targets;
    // Multiplies before dividing, so the last phase ends on the last sample: 100 samples in 3
    // phases end at 33, 66 and 100, each with a span of 33. No samples means no phases.
    for (int q = 1; q <= phases && samples > 0; ++q) {
        int const end = samples * q / phases, span = samples / phases;
        Phase phase;
        phase.code = 1;
        phase.kind = 1;
        phase.upper = 160;
        phase.lower = 120;
        phase.position = static_cast<std::uint8_t>(q);
        phase.split = {end / 3600, end / 60 % 60, end % 60, 0};
        phase.time = {span / 3600, span / 60 % 60, span % 60, 0};
        // Takes the full-row formula at the phase's last sample, index end - 1: an end of 100
        // gives 139.
        phase.hr = static_cast<std::uint8_t>(120 + (end - 1) % 40);
        targets.push_back(phase);
    }
    // Rows go in after the records are linked, so no stored offset shifts.
    Bytes f = write(h, records, targets);
    Bytes const rows = stream.bytes();
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
}

} // namespace avocetfile
} // namespace orvodsim
