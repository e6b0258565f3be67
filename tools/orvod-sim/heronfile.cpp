// The Heron exercise file writer.
#include "tools/orvod-sim/heronfile.h"

namespace orvodsim {
namespace heronfile {

// The field layouts that the Heron and the Egret family's files share.
using namespace filefields;

namespace {

// Turns a header and a list of sports into one exercise file. The three record builders each
// return a zero-filled block of fixed size with values at fixed offsets, and leave the link fields
// at zero. write appends the header, then for each sport its record, laps, phases and samples, and
// patches the links in bytes already written once it knows where the next block starts. Those
// links count from the start of the file, so blocks cannot be moved or inserted afterwards without
// redoing them.
Bytes lapRecord(Lap const& l) {
    Bytes p(LapSize, 0);
    put32(p, 8, l.total);
    put32(p, 12, l.distance);
    put16(p, 16, l.speed);
    put16(p, 18, l.speedAverage);
    put16(p, 20, l.speedMaximum);
    p[22] = l.hr;
    p[24] = l.hrAverage;
    p[26] = l.hrMaximum;
    put16(p, 28, l.stride);
    put16(p, 30, l.lonMinutes & 0xFFFF);
    // The minutes are a 20-bit value whose top four bits share this byte with the satellite count.
    // Minutes 0x5ABCD with 7 satellites give 0xABCD in the word before and 0x75 here.
    p[32] = static_cast<std::uint8_t>(((l.lonMinutes >> 16) & 0x0F) | (l.satellites << 4));
    p[33] = l.lonDegrees;
    put16(p, 34, l.latMinutes & 0xFFFF);
    // Same split for latitude, with flags in the upper half: a fix in the west adds 0x30 to the
    // top four minute bits.
    p[36] = static_cast<std::uint8_t>(((l.latMinutes >> 16) & 0x0F) | (l.fix ? 0x10 : 0) |
                                      (l.west ? 0x20 : 0) | (l.south ? 0x40 : 0));
    p[37] = l.latDegrees;
    p[38] = l.automatic ? 1 : 0;
    putClock(p, 40, l.split);
    putClock(p, 44, l.time);
    p[48] = l.cadence;
    p[49] = l.cadenceAverage;
    p[50] = l.cadenceMaximum;
    return p;
}

Bytes phaseRecord(Phase const& q) {
    Bytes p(PhaseSize, 0);
    put32(p, 8, q.total);
    put32(p, 12, q.distance);
    put16(p, 16, q.upper);
    put16(p, 18, q.lower);
    put16(p, 20, q.speed);
    put16(p, 22, q.speedAverage);
    put16(p, 24, q.speedMaximum);
    p[26] = q.hr;
    p[28] = q.hrAverage;
    p[30] = q.hrMaximum;
    put16(p, 32, q.stride);
    p[34] = q.cadence;
    p[35] = q.cadenceAverage;
    p[36] = q.cadenceMaximum;
    p[37] = q.kind;
    p[38] = q.target;
    p[39] = q.repeat;
    putClock(p, 40, q.split);
    putClock(p, 44, q.time);
    putTotal(p, 48, q.inside);
    putTotal(p, 51, q.below);
    putTotal(p, 54, q.above);
    putName(p, 57, q.name);
    return p;
}

// Bytes 113, 225, 226, 256, 262 and 268 start fields that depend on what follows the record, so
// write fills them in later.
Bytes sportRecord(Sport const& s) {
    Bytes r(RecordSize, 0);
    putName(r, 3, s.equipment);
    put32(r, 45, s.raceDistance);
    putName(r, 53, s.name);
    putTotal(r, 83, s.raceTarget);
    r[86] = s.kind;
    r[87] = s.preset;
    r[90] = s.suffix;
    r[94] = s.speedUnit;
    for (std::size_t i = 0; i < 4; ++i)
        r[97 + i] = s.identifier[i];
    put32(r, 101, s.distance);
    put32(r, 109, s.raceOffset);
    put16(r, 121, s.speedMaximum);
    put16(r, 123, s.speedAverage);
    put16(r, 125, s.energy);
    r[127] = s.hrAverage;
    r[129] = s.hrMinimum;
    put16(r, 131, s.hrMaximum);
    put16(r, 133, s.stride);
    // Two tables of six words follow each other: borders in 135-146, second in 147-158.
    for (std::size_t k = 0; k < 6; ++k) {
        put16(r, 135 + 2 * k, s.borders[k]);
        put16(r, 147 + 2 * k, s.second[k]);
    }
    put16(r, 159, s.positive);
    put16(r, 161, s.racePace);
    put16(r, 163, s.raceOffsetSet);
    r[180] = s.cadenceMaximum;
    r[181] = s.cadenceAverage;
    r[182] = s.running;
    putClock(r, 183, s.duration);
    putMoment(r, 187, s.start);
    r[194] = s.hrmax;
    r[195] = s.fat;
    r[196] = s.compare196;
    for (std::size_t k = 0; k < 5; ++k)
        putTotal(r, 197 + 3 * k, s.zones[k]);
    putClock(r, 212, s.riding);
    r[253] = s.flags;
    r[255] = s.rate;
    r[274] = s.compare274;
    return r;
}

} // namespace

// When records is given, the offset of each sport record is appended to it; entries already there
// stay. With no sports the result is the header alone.
Bytes write(Header const& h, std::vector<Sport> const& sports, std::vector<std::size_t>* records) {
    Bytes f(HeaderSize, 0);
    put32(f, 4, h.distance);
    put16(f, 8, h.energy);
    f[10] = h.hrAverage;
    f[12] = h.hrMinimum;
    f[14] = h.hrMaximum;
    // The two tables alternate byte by byte: border 0 at 16, between 0 at 17, up to between 5 at
    // 27.
    for (std::size_t k = 0; k < 6; ++k) {
        f[16 + 2 * k] = h.borders[k];
        f[17 + 2 * k] = h.between[k];
    }
    putClock(f, 28, h.duration);
    putMoment(f, 32, h.start);
    f[39] = h.hrmax;
    put16(f, 40, h.weight);
    f[42] = h.height;
    f[43] = h.vo2max;
    f[44] = h.gender;
    putDateWord(f, 45, h.birthday);
    f[47] = h.hrsit;
    f[48] = h.fat;
    f[50] = h.flags;
    for (std::size_t k = 0; k < 5; ++k)
        putTotal(f, 51 + 3 * k, h.zones[k]);
    // A negative count means the real number of sports; any other value is written as given, even
    // if it differs from the sports that follow. Only the low 8 bits are kept.
    f[66] = static_cast<std::uint8_t>(h.count < 0 ? sports.size() : h.count);

    std::size_t previous = 0;
    for (std::size_t i = 0; i < sports.size(); ++i) {
        Sport const& s = sports[i];
        std::size_t const at = f.size();
        // This link holds the offset plus one, unlike the lap and phase links, which hold the
        // plain offset. The last sport's link stays zero.
        if (i > 0)
            put32(f, previous + 113, static_cast<std::uint32_t>(at + 1));
        if (records)
            records->push_back(at);
        previous = at;
        Bytes record = sportRecord(s);
        f.insert(f.end(), record.begin(), record.end());

        // Laps of each chain, linked in file order; the first offset and the
        // count go into the sport record.
        std::size_t last[2] = {0, 0};
        // The counts also tell whether a chain has started. For laps of chains 0, 1, 0, the first
        // offset goes to byte 256 of the sport record, the second to 262, and the third into the
        // first lap's link at 4.
        unsigned int count[2] = {0, 0};
        for (Lap const& lap : s.laps) {
            // Taken before the lap is appended, so it is the position the lap is about to occupy.
            std::size_t const offset = f.size();
            int const c = lap.chain ? 1 : 0;
            if (count[c] == 0)
                put24(f, at + (c ? 262 : 256), static_cast<std::uint32_t>(offset));
            else
                put24(f, last[c] + 4, static_cast<std::uint32_t>(offset));
            last[c] = offset;
            ++count[c];
            Bytes p = lapRecord(lap);
            f.insert(f.end(), p.begin(), p.end());
        }
        f[at + 225] = static_cast<std::uint8_t>(count[0]);
        f[at + 226] = static_cast<std::uint8_t>(count[1]);
        // Zero can stand for no phase yet because the header comes first, so no phase ever starts
        // at offset 0.
        std::size_t lastPhase = 0;
        for (Phase const& phase : s.phases) {
            std::size_t const offset = f.size();
            // The link to the first phase is 24 bits wide, those between phases 32. No phase count
            // is written.
            if (lastPhase == 0)
                put24(f, at + 268, static_cast<std::uint32_t>(offset));
            else
                put32(f, lastPhase + 4, static_cast<std::uint32_t>(offset));
            lastPhase = offset;
            Bytes p = phaseRecord(phase);
            f.insert(f.end(), p.begin(), p.end());
        }
        // Samples are copied unchanged, and the next sport's record starts directly after them.
        f.insert(f.end(), s.samples.begin(), s.samples.end());
    }
    return f;
}

} // namespace heronfile
} // namespace orvodsim
