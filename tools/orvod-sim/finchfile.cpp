// The Finch exercise file writer: header fields at their byte offsets,
// samples packed most significant bit first, records spliced into the
// stream on byte boundaries and linked chain by chain.
#include "tools/orvod-sim/finchfile.h"

#include <algorithm>
#include <stdexcept>

namespace orvodsim {
namespace finch {

namespace {

// Packs two decimal digits into one byte, so 59 becomes 0x59. The value must be below 100, or the
// tens no longer fit their four bits as a digit.
std::uint8_t bcd(unsigned value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

// Stores the low 16 bits, least significant byte first, and drops the rest. put24 and put32 each
// build on the narrower one and add a byte.
void put16(std::uint8_t* p, std::uint32_t value) {
    p[0] = value & 0xFF;
    p[1] = (value >> 8) & 0xFF;
}
void put24(std::uint8_t* p, std::uint32_t value) {
    put16(p, value);
    p[2] = (value >> 16) & 0xFF;
}
void put32(std::uint8_t* p, std::uint32_t value) {
    put24(p, value);
    p[3] = (value >> 24) & 0xFF;
}

// Seconds, minutes, hours in BCD.
void putClock(std::uint8_t* p, Clock const& clock) {
    p[0] = bcd(clock.seconds);
    p[1] = bcd(clock.minutes);
    p[2] = bcd(clock.hours);
}

// A lap clock: binary, with the tenths' two high bits above the minutes
// and their two low bits above the seconds.
void putLapClock(std::uint8_t* p, Clock const& clock) {
    // Seven tenths are binary 0111: the low bits 11 put 0xC0 over the seconds, the high bits 01
    // put 0x40 over the minutes.
    p[0] = static_cast<std::uint8_t>((clock.seconds & 0x3F) | (clock.fraction & 0x3) << 6);
    p[1] = static_cast<std::uint8_t>((clock.minutes & 0x3F) | ((clock.fraction >> 2) & 0x3) << 6);
    p[2] = static_cast<std::uint8_t>(clock.hours);
}

// Bytes 0 to 2 stay zero here, because build() writes the offset of the next lap of the same kind
// there. Unassigned bytes stay zero too.
std::array<std::uint8_t, 56> lapRecord(Lap const& lap) {
    std::array<std::uint8_t, 56> r{};
    put32(&r[4], lap.distance);
    put32(&r[12], lap.lapDistance);
    put16(&r[20], lap.speed);
    put16(&r[22], lap.speedAverage);
    put16(&r[24], lap.speedMaximum);
    put16(&r[26], lap.power);
    put16(&r[28], lap.powerAverage);
    put16(&r[30], lap.powerMaximum);
    r[42] = lap.automatic ? 1 : 0;
    putLapClock(&r[44], lap.split);
    putLapClock(&r[47], lap.time);
    r[50] = lap.heartrate;
    r[51] = lap.heartrateAverage;
    r[52] = lap.heartrateMaximum;
    r[53] = lap.cadence;
    r[54] = lap.cadenceAverage;
    r[55] = lap.cadenceMaximum;
    return r;
}

// As in a lap record, bytes 0 to 2 are left for the link to the next marker, so the time starts at
// byte 3, hundredths first.
std::array<std::uint8_t, 8> markerRecord(Clock const& time) {
    std::array<std::uint8_t, 8> r{};
    r[3] = bcd(time.fraction);
    r[4] = bcd(time.seconds);
    r[5] = bcd(time.minutes);
    r[6] = bcd(time.hours);
    return r;
}

// Delta and full widths of each channel, by firmware and power flag.
struct Widths {
    unsigned delta;
    unsigned full;
};

// The tables are indexed by channel id, which is also the position in Values: 0 heart rate, 1
// speed, 2 distance, 3 cadence, 4 power, 5 altitude, 6 temperature. Releases below 44962 ignore
// the power flag, and of those, the ones above 34819 widen the altitude delta from 5 bits to 8.
Widths widths(int channel, std::uint8_t flags, std::uint32_t release) {
    bool const power = flags & kPower;
    if (release < 44962) {
        static Widths const old[] = {{5, 8}, {7, 12}, {6, 24}, {5, 8}, {8, 13}, {5, 16}, {4, 11}};
        Widths w = old[channel];
        if (channel == 5 && release > 34819)
            w.delta = 8;
        return w;
    }
    static Widths const withPower[] = {{4, 8}, {6, 12}, {6, 24}, {4, 8}, {7, 13}, {6, 16}, {3, 11}};
    static Widths const without[] = {{5, 8}, {7, 12}, {8, 24}, {5, 8}, {8, 13}, {8, 16}, {4, 11}};
    return power ? withPower[channel] : without[channel];
}

} // namespace

// One second needs both a release from 44962 on and the power flag; either alone gives five.
unsigned interval(std::uint8_t flags, std::uint32_t release) {
    return release >= 44962 && (flags & kPower) ? 1 : 5;
}

// Bytes 85, 86, 105 and 107 to 115 stay zero, and build() fills them once the records have their
// places.
std::array<std::uint8_t, 116> header(Header const& h) {
    std::array<std::uint8_t, 116> b{};
    put32(&b[0], h.distance);
    put32(&b[16], h.ascent);
    put32(&b[20], h.descent);
    put16(&b[24], h.altitudeAverage);
    put16(&b[26], h.altitudeMinimum);
    put16(&b[28], h.altitudeMaximum);
    put16(&b[30], h.incline);
    put16(&b[32], h.decline);
    put16(&b[34], h.temperatureAverage);
    put16(&b[36], h.temperatureMinimum);
    put16(&b[38], h.temperatureMaximum);
    put16(&b[40], h.powerMaximum);
    put16(&b[42], h.powerAverage);
    put16(&b[44], h.speedMaximum);
    put16(&b[46], h.speedAverage);
    put16(&b[48], h.kilocalories);
    b[50] = h.cadenceMaximum;
    b[51] = h.cadenceAverage;
    b[52] = bcd(h.duration.fraction);
    b[53] = bcd(h.duration.seconds);
    b[54] = bcd(h.duration.minutes);
    b[55] = bcd(h.duration.hours);
    b[56] = bcd(h.second);
    b[57] = bcd(h.minute);
    b[58] = bcd(h.hour);
    // Time of day is BCD, but the day, month and year after it are plain binary. The year counts
    // from 1920, so 2026 is stored as 106, and one byte reaches 2175.
    b[59] = static_cast<std::uint8_t>(h.day);
    b[60] = static_cast<std::uint8_t>(h.month);
    b[61] = static_cast<std::uint8_t>(h.year - 1920);
    b[63] = h.heartrateAverage;
    b[64] = h.heartrateMinimum;
    b[65] = h.heartrateMaximum;
    b[66] = h.userMaximum;
    b[67] = h.fat;
    b[68] = h.zone ? 1 : 0;
    b[69] = h.zoneLower;
    b[70] = h.zoneUpper;
    putClock(&b[71], h.inside);
    putClock(&b[74], h.above);
    putClock(&b[77], h.below);
    b[80] = h.bike;
    b[103] = h.flags;
    b[106] = h.earlyEnd ? 1 : 0;
    return b;
}

// The order of the add() calls fixes both the order of fields in the stream and each channel's
// flag bit. Heart rate, altitude and temperature get a channel whatever the flags say. Every
// channel starts from value 0, so a first heart rate of 120 is too far for a 5-bit delta and is
// written in full.
Samples::Samples(std::uint8_t flags, std::uint32_t release) {
    auto const add = [&](int id) {
        Widths const w = widths(id, flags, release);
        channels_.push_back(Channel{id, w.delta, w.full, 0, 0});
    };
    add(0);
    if (flags & kSpeed) {
        add(1);
        add(2);
    }
    if (flags & (kCadence | kPedal))
        add(3);
    if (flags & kPower)
        add(4);
    add(5);
    add(6);
}

// Appends the low `width` bits, highest first, opening a new zero byte whenever the last one is
// full. Five bits 10011 put into an empty stream leave one byte 0x98, and the next put() continues
// at its sixth bit.
void Samples::put(std::uint32_t value, unsigned width) {
    for (unsigned i = width; i-- > 0;) {
        if (bitCount_ % 8 == 0)
            data_.push_back(0);
        if ((value >> i) & 1)
            data_.back() |= static_cast<std::uint8_t>(0x80 >> (bitCount_ % 8));
        ++bitCount_;
    }
}

void Samples::bits(std::string const& text) {
    for (char c : text)
        if (c == '0' || c == '1')
            put(c == '1' ? 1 : 0, 1);
}

void Samples::add(Values const& values) {
    std::uint32_t const all[] = {values.heartrate, values.speed,    values.distance,
                                 values.cadence,   values.power,    values.altitude,
                                 values.temperature};
    // First choose every field, then write the flag group (the first
    // channel's flag last) and the fields behind it.
    struct Field {
        bool present;
        std::uint32_t bits;
        unsigned width;
    };
    std::vector<Field> fields;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        // Cut to the channel's full width, so that the value remembered for the next delta is the
        // one the stream can carry.
        std::uint32_t const target =
            c.id == 0 ? (all[c.id] & 0xFF) : all[c.id] & ((1u << c.full) - 1);
        // Widened to signed 64 bits, since a falling value would wrap in unsigned arithmetic. A
        // 5-bit delta reaches from -16 to 15.
        long long const delta = static_cast<long long>(target) - static_cast<long long>(c.value);
        long long const reach = 1LL << (c.delta - 1);
        // A set flag means a delta until two zero deltas have gone out in a row, and "unchanged"
        // from then on. Any later change, even by one, must therefore be written in full with a
        // clear flag, which restarts the count. Heart rates 120, 120, 120, 120, 121 in a new
        // stream come out as full, zero delta, zero delta, flag alone, full.
        if (c.zeros >= 2 && delta == 0) {
            group |= 1u << i;
            fields.push_back(Field{false, 0, 0});
            ++c.zeros;
        } else if (c.zeros < 2 && delta >= -reach && delta < reach) {
            group |= 1u << i;
            // Two's complement in the delta's width: -3 in 5 bits is 11101, or 29.
            std::uint32_t const x = static_cast<std::uint32_t>(delta) & ((1u << c.delta) - 1);
            fields.push_back(Field{true, x, c.delta});
            c.zeros = x == 0 ? c.zeros + 1 : 0;
        } else {
            fields.push_back(Field{true, target, c.full});
            c.zeros = 0;
        }
        c.value = target;
    }
    put(group, static_cast<unsigned>(channels_.size()));
    for (Field const& f : fields)
        if (f.present)
            put(f.bits, f.width);
}

FileBytes Samples::bytes() const {
    return data_;
}

// The position is not checked here; build() moves one past the end of the stream to the end.
// Records may be added in any order.
std::size_t File::lap(std::size_t beforeStreamByte, Lap const& lap) {
    records_.push_back(Record{beforeStreamByte, false, lap, Clock{}});
    return records_.size() - 1;
}

std::size_t File::marker(std::size_t beforeStreamByte, Clock const& time) {
    records_.push_back(Record{beforeStreamByte, true, Lap{}, time});
    return records_.size() - 1;
}

// Works on a fresh copy and reassigns the offsets, so it can run again after more records are
// added.
FileBytes File::build() {
    std::vector<std::size_t> order(records_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices rather than the records, so the numbers returned by lap() and marker() stay
    // valid for offset(). Being stable, it keeps records at the same stream byte in the order they
    // were added.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return records_[a].before < records_[b].before;
    });

    std::array<std::uint8_t, 116> const head = header(header_);
    FileBytes file(head.begin(), head.end());
    offsets_.assign(records_.size(), 0);
    std::size_t streamAt = 0;
    for (std::size_t i : order) {
        Record const& r = records_[i];
        std::size_t const upTo = std::min(r.before, stream_.size());
        if (upTo > streamAt) {
            file.insert(file.end(), stream_.begin() + streamAt, stream_.begin() + upTo);
            streamAt = upTo;
        }
        // Counts the header and all records placed before. With a lap and then a marker both
        // before stream byte 10, the lap lies at 116 + 10 = 126 and the marker at 126 + 56 = 182.
        offsets_[i] = static_cast<std::uint32_t>(file.size());
        if (r.isMarker) {
            auto const bytes = markerRecord(r.marker);
            file.insert(file.end(), bytes.begin(), bytes.end());
        } else {
            auto const bytes = lapRecord(r.lap);
            file.insert(file.end(), bytes.begin(), bytes.end());
        }
    }
    file.insert(file.end(), stream_.begin() + streamAt, stream_.end());
    // Checked before linking, so put24 cannot cut off an offset.
    if (file.size() >= (1u << 24))
        throw std::length_error("a Finch file's offsets have 24 bits");

    // Link each chain in file order; the last record points nowhere.
    unsigned manual = 0, automatic = 0;
    // Zero can stand for "no record yet", because the header keeps every record at offset 116 or
    // higher.
    std::uint32_t first[3] = {0, 0, 0};
    std::uint32_t last[3] = {0, 0, 0};
    for (std::size_t i : order) {
        Record const& r = records_[i];
        // Chain 0 holds manual laps, 1 automatic laps and 2 markers.
        int const chain = r.isMarker ? 2 : r.lap.automatic ? 1 : 0;
        if (chain == 0)
            ++manual;
        if (chain == 1)
            ++automatic;
        std::uint32_t const at = offsets_[i];
        // The first record of a chain is kept for the header; each later one is written into the
        // first three bytes of its predecessor.
        if (first[chain] == 0)
            first[chain] = at;
        else
            put24(&file[last[chain]], at);
        last[chain] = at;
    }
    // Each count has one header byte. Markers have no count, only the flag in byte 105.
    if (manual > 255 || automatic > 255)
        throw std::length_error("a Finch file counts at most 255 laps of each kind");
    file[85] = static_cast<std::uint8_t>(manual);
    file[86] = static_cast<std::uint8_t>(automatic);
    file[105] = first[2] != 0 ? 1 : 0;
    // An empty chain leaves its first offset zero.
    put24(&file[107], first[0]);
    put24(&file[110], first[1]);
    put24(&file[113], first[2]);
    return file;
}

} // namespace finch
} // namespace orvodsim
