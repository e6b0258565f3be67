// The Egret-family exercise header writer.
#include "tools/orvod-sim/egretfile.h"

#include <algorithm>

namespace orvodsim {
namespace egretfile {

using namespace filefields;

// Turns a header, laps, phases and measured points into the bytes of an exercise file. The example
// functions invent points from a fixed seed, encode packs them into a bit stream and reports where
// each sample starts, and those starts decide where lap and phase records are cut in. The longer
// write then lays down the header, splices the records into the stream and links them, which has
// to come last because a record's link needs the offset of the one after it. Integers are stored
// low byte first through the put functions, which write in place and need the buffer to be long
// enough already.
Bytes write(Header const& h) {
    // Filling first lets bytes without a field keep the filler. This includes the lap count and
    // chain heads, which the longer write sets afterwards.
    Bytes f(HeaderSize, h.filler);
    put16(f, 40, h.weight);
    f[42] = h.height;
    f[43] = h.hrsit;
    f[44] = h.gender;
    putDateWord(f, 45, h.birthday);
    f[47] = h.vo2max;

    putName(f, 70, h.bike);
    put16(f, 120, h.factor1);
    put16(f, 122, h.factor2);
    putName(f, 124, h.sport);
    f[157] = h.code;
    f[158] = h.preset;
    f[161] = h.variant;
    f[165] = h.speedUnit;
    for (std::size_t i = 0; i < 4; ++i)
        f[168 + i] = h.identifier[i];
    put32(f, 172, h.distanceA);
    put32(f, 176, h.distanceB);
    put32(f, 180, h.distance1);
    put32(f, 184, h.distance2);
    put16(f, 196, h.speedMaximum);
    put16(f, 198, h.energy);
    f[210] = h.hrAverage;
    f[212] = h.hrMinimum;
    put16(f, 214, h.hrMaximum);
    // The values sit on every second byte, 216 to 226 and 228 to 238; the bytes between them keep
    // the filler.
    for (std::size_t k = 0; k < 6; ++k) {
        f[216 + 2 * k] = h.limits[k];
        f[228 + 2 * k] = h.second[k];
    }
    f[255] = h.cadenceMaximum;
    f[256] = h.cadenceAverage;
    f[257] = h.running;
    putClock(f, 258, h.duration);
    putMoment(f, 262, h.start);
    f[269] = h.hrmax;
    f[270] = h.fat;
    f[271] = h.zoneKind;
    // Three bytes a zone: the first five fill 272 to 286, the feedback ones 287 to 301, right up
    // to the clock at 302.
    for (std::size_t k = 0; k < 5; ++k) {
        putTotal(f, 272 + 3 * k, h.zones[k]);
        putTotal(f, 287 + 3 * k, h.feedbackZones[k]);
    }
    putClock(f, 302, h.riding);
    f[343] = h.flags;
    f[364] = h.feedback;
    f[365] = h.speedSource;
    // Six sums of three bytes each run from 368 to 385, so a sum of 2^24 or more loses its top
    // bits.
    put24(f, 368, h.strideSum1);
    put24(f, 371, h.strideSum2);
    put24(f, 374, h.steps);
    put24(f, 377, h.speedSum1);
    put24(f, 380, h.speedSum2);
    put24(f, 383, h.speedSumOther);
    put16(f, 386, h.speedCount);
    return f;
}

} // namespace egretfile
} // namespace orvodsim

namespace orvodsim {
namespace egretfile {

using namespace filefields;

// Writes only the named fields, so the caller must have made room for the whole record, and bytes
// without a field keep what was there. The link at o + 4 is filled in later by linkChain.
void putPhase(Bytes& f, std::size_t o, Phase const& p) {
    put32(f, o + 8, p.distanceA);
    put32(f, o + 12, p.distanceB);
    put32(f, o + 16, p.distance1);
    put32(f, o + 20, p.distance2);
    put16(f, o + 28, p.upper);
    put16(f, o + 30, p.lower);
    put16(f, o + 32, p.speed);
    put16(f, o + 34, p.speedMaximum);
    f[o + 36] = p.hr;
    f[o + 38] = p.hrAverage;
    f[o + 40] = p.hrMaximum;
    // The masks keep an oversized value from spilling into its neighbours. Code 1 and kind 1 give
    // 1 | 1 << 2 = 5; a maximum source of 1 would add 128 and a speed source of 1 would add 512.
    // An empty phase ignores all four.
    put16(f, o + 42,
          p.empty ? 0xFFFFu
                  : (p.code & 3u) | (p.kind & 7u) << 2 | (p.maximumSource & 3u) << 7 |
                        (p.speedSource & 3u) << 9);
    f[o + 44] = p.cadence;
    f[o + 45] = p.cadenceAverage;
    f[o + 46] = p.cadenceMaximum;
    f[o + 47] = p.position;
    f[o + 48] = p.repeat;
    putClock(f, o + 49, p.split);
    putClock(f, o + 53, p.time);
    putTotal(f, o + 57, p.inside);
    putTotal(f, o + 60, p.below);
    putTotal(f, o + 63, p.above);
    putName(f, o + 66, p.name);
    put24(f, o + 81, p.strideSum1);
    put24(f, o + 84, p.strideSum2);
    put24(f, o + 87, p.steps);
    put24(f, o + 90, p.speedSum1);
    put24(f, o + 93, p.speedSum2);
    put24(f, o + 96, p.speedSumOther);
    put16(f, o + 99, p.speedCount);
}

// Links the records at `offsets` (in file order) through their next-record
// fields, the last to 0, and returns the first offset (0 for none).
std::size_t linkChain(Bytes& f, std::vector<std::size_t> offsets) {
    // The vector is a copy, so sorting leaves the caller's order alone. Offsets {900, 500} put 900
    // at byte 504 and 0 at byte 904, and return 500. The 0 can mean the end because the header
    // occupies the start of the file.
    std::sort(offsets.begin(), offsets.end());
    for (std::size_t i = 0; i < offsets.size(); ++i)
        put32(f, offsets[i] + 4, i + 1 < offsets.size() ? std::uint32_t(offsets[i + 1]) : 0u);
    return offsets.empty() ? 0 : offsets.front();
}

namespace {

void PutLap(Bytes& f, std::size_t o, Lap const& l) {
    put32(f, o + 8, l.distanceA);
    put32(f, o + 12, l.distanceB);
    put32(f, o + 16, l.distance1);
    put32(f, o + 20, l.distance2);
    put16(f, o + 28, l.speed);
    f[o + 30] = l.hr;
    f[o + 32] = l.hrAverage;
    f[o + 34] = l.hrMaximum;
    // Minutes fill bits 0 to 19, satellites bits 20 to 23 and degrees the top byte. 24 degrees
    // 56.0000 minutes with 8 satellites gives 0x18888B80.
    put32(f, o + 36,
          (l.lonMinutes & 0xFFFFFu) | std::uint32_t(l.satellites & 15) << 20 |
              std::uint32_t(l.lonDegrees) << 24);
    // The same layout, but with flags where the satellites were. West belongs to the longitude
    // although it is stored in this word. 60 degrees 10.0000 minutes with a fix gives 0x3C1186A0.
    put32(f, o + 40,
          (l.latMinutes & 0xFFFFFu) | std::uint32_t(l.fix) << 20 | std::uint32_t(l.west) << 21 |
              std::uint32_t(l.south) << 22 | std::uint32_t(l.latDegrees) << 24);
    put16(f, o + 44, l.speedMaximum);
    f[o + 46] = l.state;
    f[o + 47] = l.first;
    putClock(f, o + 48, l.split);
    putClock(f, o + 52, l.time);
    f[o + 56] = l.cadence;
    f[o + 57] = l.cadenceAverage;
    f[o + 58] = l.cadenceMaximum;
    put24(f, o + 59, l.strideSum1);
    put24(f, o + 62, l.strideSum2);
    put24(f, o + 65, l.steps);
    put24(f, o + 68, l.speedSum1);
    put24(f, o + 71, l.speedSum2);
    put24(f, o + 74, l.speedSumOther);
    put16(f, o + 77, l.speedCount);
}

// Indexed by Field, as are the two tables below. The widths are signed, so 5 bits hold changes
// from -16 to 15.
int const EgretDeltaWidths[FieldCount] = {5, 10, 11, 5, 12, 12, 4, 4};
int const PloverDeltaWidths[FieldCount] = {4, 9, 9, 3, 9, 9, 3, 2};
// Where a value carries a tag, the width covers both: heart rate 8 + 2 bits, speed 16 + 3,
// distance 27 + 3. These must match how encode builds its raw values.
int const AbsoluteFieldWidths[FieldCount] = {10, 19, 30, 9, 28, 28, 7, 17};

} // namespace

Bytes write(Header const& header, std::vector<Lap> const& laps, std::vector<Phase> const& phases,
            Bytes const& stream, Placement* placement) {
    struct Item {
        bool lap;
        std::size_t index, at;
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < laps.size(); ++i)
        items.push_back({true, i, laps[i].at});
    for (std::size_t i = 0; i < phases.size(); ++i)
        items.push_back({false, i, phases[i].at});
    // Laps were added before phases, and a stable sort keeps that order among equal places. A
    // plain sort could mix them.
    std::stable_sort(items.begin(), items.end(),
                     [](Item const& a, Item const& b) { return a.at < b.at; });

    Bytes f = write(header);
    // Sized in advance because the loop visits records in file order but stores each offset under
    // the record's original index.
    Placement where;
    where.laps.resize(laps.size());
    where.phases.resize(phases.size());
    std::size_t copied = 0;
    for (Item const& item : items) {
        // Places past the end of the stream are pulled back to it. For a 100-byte stream and
        // records at 40, 40 and 70, the loop copies bytes 0 to 39, then nothing, then 40 to 69,
        // and the insert after the loop adds the last 30.
        std::size_t const upto = std::min(item.at, stream.size());
        f.insert(f.end(), stream.begin() + static_cast<std::ptrdiff_t>(copied),
                 stream.begin() + static_cast<std::ptrdiff_t>(std::max(copied, upto)));
        copied = std::max(copied, upto);
        std::size_t const o = f.size();
        // The new record starts as zeros, not as the header's filler, and must exist before PutLap
        // or putPhase writes into it by index.
        f.resize(o + (item.lap ? LapSize : PhaseSize), 0);
        if (item.lap) {
            PutLap(f, o, laps[item.index]);
            where.laps[item.index] = o;
        } else {
            putPhase(f, o, phases[item.index]);
            where.phases[item.index] = o;
        }
    }
    f.insert(f.end(), stream.begin() + static_cast<std::ptrdiff_t>(copied), stream.end());

    std::vector<std::size_t> chains[2];
    // Chain 2 goes to the second list; every other number counts as chain 1.
    for (std::size_t i = 0; i < laps.size(); ++i)
        chains[laps[i].chain == 2 ? 1 : 0].push_back(where.laps[i]);
    // The count is one byte and would wrap to 0 at 256 laps, so callers keep chain 1 to 255. The
    // second chain has no count and is followed through its links alone.
    f[315] = static_cast<std::uint8_t>(chains[0].size());
    put24(f, 345, static_cast<std::uint32_t>(linkChain(f, chains[0])));
    put24(f, 351, static_cast<std::uint32_t>(linkChain(f, chains[1])));
    put24(f, 357, static_cast<std::uint32_t>(linkChain(f, where.phases)));
    if (placement)
        *placement = where;
    return f;
}

// Only the delta widths and the sampling interval depend on the model; absolute values have the
// same widths in both.
Widths widths(Model model) {
    Widths w{};
    for (int k = 0; k < FieldCount; ++k) {
        w.delta[k] = model == Model::Egret ? EgretDeltaWidths[k] : PloverDeltaWidths[k];
        w.absolute[k] = AbsoluteFieldWidths[k];
    }
    w.interval = model == Model::Egret ? 5 : 1;
    return w;
}

// The widths come from temporaries, which is fine because the base constructor copies both arrays.
Stream::Stream(std::uint8_t flags, Model model)
    : SampleStream(present(flags), widths(model).delta, widths(model).absolute) {}

Bytes encode(std::uint8_t flags, Model model, std::vector<Point> const& points,
             std::vector<std::size_t>* starts) {
    Stream stream(flags, model);
    std::vector<Field> const fields = present(flags);
    Widths const w = widths(model);
    // Last value and number of zero deltas in a row for each field. The run counts repeat those
    // SampleStream keeps, and both must advance by the same rule, or sample would throw.
    std::int64_t current[FieldCount] = {};
    int runs[FieldCount] = {};
    bool first = true;
    Point last;
    for (Point const& p : points) {
        if (starts)
            starts->push_back(stream.bits().size());
        // Deltas are taken between these bare values, while absolute values are written from raw,
        // which has the tag above the value: heart rate 120 with marker 1 becomes 376.
        std::uint32_t const target[FieldCount] = {p.heartrate, p.speed,    p.distance, p.cadence,
                                                  p.longitude, p.latitude, p.status,   p.time};
        std::uint32_t const raw[FieldCount] = {
            static_cast<std::uint32_t>(p.heartrate | (p.marker & 3) << 8),
            static_cast<std::uint32_t>(p.speed | (p.speedTag & 7u) << 16),
            (p.distance & 0x7FFFFFFu) | std::uint32_t(p.distanceTag & 7u) << 27,
            p.cadence,
            p.longitude & 0xFFFFFFFu,
            p.latitude & 0xFFFFFFFu,
            p.status & 0x7Fu,
            p.time & 0x1FFFFu};
        // A delta has no room for a tag, so a changed tag needs an absolute value even if the
        // number stayed the same. Fields without a tag are forced only at the first sample.
        bool const forced[FieldCount] = {first || p.marker != last.marker,
                                         first || p.speedTag != last.speedTag,
                                         first || p.distanceTag != last.distanceTag,
                                         first,
                                         first,
                                         first,
                                         first,
                                         first};
        std::vector<Value> values;
        for (Field f : fields) {
            std::int64_t change = static_cast<std::int64_t>(target[f]) - current[f];
            // Takes the shorter way round the 8-bit circle: from 250 to 5 the difference -245
            // becomes 11, which fits a delta.
            if (f == Heartrate || f == Cadence) // held in 8 bits
                change = ((change % 256) + 256 + 128) % 256 - 128;
            std::int64_t const reach = std::int64_t(1) << (w.delta[f] - 1);
            bool const fits = change >= -reach && change < reach;
            // After two zero deltas the stream writes no bits for a further delta, so it can only
            // mean no change. Cadence 85, 85, 85, 86 therefore ends with an absolute value,
            // although a change of 1 would fit the width.
            if (!forced[f] && (runs[f] >= 2 ? change == 0 : fits)) {
                values.push_back(delta(change));
                runs[f] = change == 0 ? runs[f] + 1 : 0;
            } else {
                values.push_back(absolute(raw[f]));
                runs[f] = 0;
            }
            current[f] = target[f];
        }
        stream.sample(values);
        last = p;
        first = false;
    }
    return stream.bytes();
}

Bytes example(Model model, int samples, bool positions, int lapEvery) {
    Header header;
    header.start = {2021, 8, 14, 8, 0, 0};
    return example(header, model, samples, positions, lapEvery, 0);
}

Bytes example(Header header, Model model, int samples, bool positions, int lapEvery,
              int phases) {
    Widths const w = widths(model);
    // 0x07 records heart rate, speed, distance and cadence; 0x17 adds the four track fields, as
    // present decodes them.
    header.flags = positions ? 0x17 : 0x07;
    // For 360 samples of 5 seconds this is 1800, or 0:30:00.
    long long const seconds = static_cast<long long>(samples) * w.interval;
    header.duration.hours = static_cast<int>(seconds / 3600);
    header.duration.minutes = static_cast<int>(seconds / 60 % 60);
    header.duration.seconds = static_cast<int>(seconds % 60);
    header.hrmax = 190;
    header.limits = {100, 120, 140, 160, 180, 200};

    std::uint32_t seed = 24680;
    // Returns a step from -spread to spread. The seed is fixed and unsigned overflow wraps, so
    // equal arguments give equal files. Adding, removing or reordering calls changes all later
    // values.
    auto next = [&seed](int spread) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % (2 * spread + 1)) - spread;
    };
    // A track from 24 degrees 56.0000 east, 60 degrees 10.0000 north.
    std::uint32_t longitude = 24u << 20 | 560000u, latitude = 60u << 20 | 100000u;
    int heartrate = 120, speed = 1280, cadence = 85;
    // Kept as a double so that fractions add up; only the stored copy is cut to whole units.
    double distance = 0;
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        Point p;
        heartrate = std::min(185, std::max(90, heartrate + next(2)));
        speed = std::min(4000, std::max(300, speed + next(40)));
        cadence = std::min(120, std::max(60, cadence + next(1)));
        p.heartrate = static_cast<std::uint8_t>(heartrate);
        // The marker changes halfway, which makes encode write an absolute heart rate there.
        p.marker = i < samples / 2 ? 1 : 2;
        p.speed = static_cast<std::uint16_t>(speed);
        // Speed over 128 is km/h, over 3.6 m/s, times 16 the distance unit. At 1280 and 5 seconds
        // that is 10 km/h, about 222 units a sample.
        distance += speed / 128.0 / 3.6 * 16.0 * w.interval;
        p.distance = static_cast<std::uint32_t>(distance);
        p.cadence = static_cast<std::uint8_t>(cadence);
        // Drawn even without a track, so heart rate, speed and cadence come out the same either
        // way.
        longitude +=
            static_cast<std::uint32_t>(10 + next(5)) * static_cast<std::uint32_t>(w.interval);
        latitude +=
            static_cast<std::uint32_t>(5 + next(5)) * static_cast<std::uint32_t>(w.interval);
        p.longitude = longitude;
        p.latitude = latitude;
        p.status = 0x18; // 8 satellites, fix
        p.time =
            static_cast<std::uint32_t>((8 * 3600 + static_cast<long long>(i) * w.interval) % 86400);
        points.push_back(p);
    }
    // The summary of what was recorded: distance, heart rate, top speed, an
    // energy of 10 kcal a minute and the time spent in each zone, the zones
    // taken as the heart rates between two limits.
    if (!points.empty()) {
        header.distanceA = points.back().distance;
        unsigned sum = 0, low = 255, high = 0, fastest = 0;
        // A zone includes its lower limit but not its upper: 120 counts in the second zone. Rates
        // below 100 count in none, so the zones can add up to less than the duration.
        std::array<long long, 5> inZone{};
        for (Point const& p : points) {
            sum += p.heartrate;
            low = std::min<unsigned>(low, p.heartrate);
            high = std::max<unsigned>(high, p.heartrate);
            fastest = std::max<unsigned>(fastest, p.speed);
            for (std::size_t k = 0; k < 5; ++k)
                if (p.heartrate >= header.limits[k] && p.heartrate < header.limits[k + 1])
                    inZone[k] += w.interval;
        }
        header.hrAverage = static_cast<std::uint8_t>(sum / points.size());
        header.hrMinimum = static_cast<std::uint8_t>(low);
        header.hrMaximum = static_cast<std::uint16_t>(high);
        header.speedMaximum = static_cast<std::uint16_t>(fastest);
        header.energy = static_cast<std::uint16_t>(seconds / 6);
        for (std::size_t k = 0; k < 5; ++k)
            header.zones[k] = {static_cast<int>(inZone[k] / 3600),
                               static_cast<int>(inZone[k] / 60 % 60),
                               static_cast<int>(inZone[k] % 60)};
    }
    std::vector<std::size_t> starts;
    Bytes const stream = encode(header.flags, model, points, &starts);

    std::vector<Lap> laps;
    if (lapEvery > 0) {
        // The last lap ends with the last sample.
        for (int i = lapEvery; i <= samples; i += lapEvery) {
            auto const k = static_cast<std::size_t>(i);
            Point const& p = points[k - 1];
            Lap lap;
            lap.chain = 1;
            // starts[k] is the bit where the sample after the lap begins. Dividing by 8 rounds
            // down, so bit 1003 puts the record before byte 125, which may still hold the end of
            // the lap's last sample. For the last sample there is no next start, and the record
            // goes to the end of the stream.
            lap.at = k < starts.size() ? starts[k] / 8 : stream.size();
            // The split counts from the start and the time covers this lap alone: the second lap
            // of 120 samples at 5 seconds has 0:20:00 and 0:10:00.
            long long const split = static_cast<long long>(i) * w.interval;
            lap.split = {static_cast<int>(split / 3600), static_cast<int>(split / 60 % 60),
                         static_cast<int>(split % 60), 0};
            long long const span = static_cast<long long>(lapEvery) * w.interval;
            lap.time = {static_cast<int>(span / 3600), static_cast<int>(span / 60 % 60),
                        static_cast<int>(span % 60), 0};
            lap.distanceA = p.distance;
            lap.first = laps.empty() ? 1 : 0;
            lap.hr = p.heartrate;
            lap.speed = p.speed;
            laps.push_back(lap);
        }
    }
    // The counted chain holds at most 255 laps; the rest go to the other.
    for (std::size_t i = 255; i < laps.size(); ++i)
        laps[i].chain = 2;
    // Phases of equal length, each with a heart-rate target and a duration
    // (kind 1, code 1), ending where its share of the samples ends.
    std::vector<Phase> records;
    for (int q = 1; q <= phases && samples > 0; ++q) {
        // Multiplying before dividing spreads the remainder: 100 samples in 3 phases end after 33,
        // 66 and 100. There must be at least as many samples as phases, so that k is 1 or more and
        // points[k - 1] exists.
        auto const k = static_cast<std::size_t>(samples) * static_cast<std::size_t>(q) /
                       static_cast<std::size_t>(phases);
        Phase phase;
        phase.at = k < starts.size() ? starts[k] / 8 : stream.size();
        phase.code = 1;
        phase.kind = 1;
        phase.upper = 160;
        phase.lower = 120;
        phase.position = static_cast<std::uint8_t>(q);
        long long const split = static_cast<long long>(k) * w.interval;
        long long const span = static_cast<long long>(samples / phases) * w.interval;
        phase.split = {static_cast<int>(split / 3600), static_cast<int>(split / 60 % 60),
                       static_cast<int>(split % 60), 0};
        phase.time = {static_cast<int>(span / 3600), static_cast<int>(span / 60 % 60),
                      static_cast<int>(span % 60), 0};
        phase.hr = points[k - 1].heartrate;
        records.push_back(phase);
    }
    return write(header, laps, records, stream);
}

} // namespace egretfile
} // namespace orvodsim
