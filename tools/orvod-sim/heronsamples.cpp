// The Heron sample stream writer and the example files made with it.
#include "tools/orvod-sim/heronsamples.h"

#include <algorithm>
#include <stdexcept>

namespace orvodsim {
namespace heronfile {

namespace {

// Delta widths by field and rate; the absolute widths do not vary.
int const DeltaWidths[5][FieldCount] = {
    {4, 6, 5, 3, 9, 9, 3, 2},   {4, 7, 6, 4, 10, 10, 3, 3},  {5, 7, 7, 5, 12, 12, 4, 4},
    {6, 7, 9, 5, 13, 13, 4, 5}, {6, 8, 11, 6, 17, 17, 4, 7},
};
// Both tables follow the field order that encode uses: heart rate, speed, distance, cadence,
// longitude, latitude, information, time. Some widths exceed the value's own bits: speed has 14
// bits in 16 and distance 27 in 29, so the top bits stay zero. The heart rate's 10 bits are 8 of
// rate and 2 of state.
int const AbsoluteWidths[FieldCount] = {10, 16, 29, 9, 28, 28, 7, 17};
int const Intervals[5] = {1, 2, 5, 15, 60};

} // namespace

Widths widths(int rate) {
    // The rate indexes tables of five rows, so it is checked before either is read.
    if (rate < 0 || rate > 4)
        throw std::invalid_argument("recording rate beyond 4");
    Widths w{};
    for (int f = 0; f < FieldCount; ++f) {
        w.delta[f] = DeltaWidths[rate][f];
        w.absolute[f] = AbsoluteWidths[f];
    }
    w.interval = Intervals[rate];
    return w;
}

// The range check in widths runs before the base is built, so a rate outside 0 to 4 throws and
// leaves no stream.
Stream::Stream(std::uint8_t flags, int rate)
    : SampleStream(present(flags), widths(rate).delta, widths(rate).absolute) {}

Bytes encode(std::uint8_t flags, int rate, std::vector<Point> const& points) {
    Stream stream(flags, rate);
    std::vector<Field> const fields = present(flags);
    Widths const w = widths(rate);
    // Every field starts from zero, so a small first value, such as a distance of 0, can go out as
    // a delta. The state starts at -1, which no point can hold, and that forces the first heart
    // rate to be absolute.
    std::int64_t current[FieldCount] = {};
    int runs[FieldCount] = {};
    int state = -1;
    for (Point const& p : points) {
        // The whole values serve for computing changes; the masked ones below are the bits an
        // absolute value writes.
        std::uint32_t const target[FieldCount] = {p.heartrate, p.speed,    p.distance,    p.cadence,
                                                  p.longitude, p.latitude, p.information, p.time};
        std::uint32_t const raw[FieldCount] = {
            static_cast<std::uint32_t>(p.heartrate | (p.state & 3) << 8),
            p.speed & 0x3FFF,
            p.distance & 0x7FFFFFF,
            p.cadence,
            p.longitude & 0xFFFFFFF,
            p.latitude & 0xFFFFFFF,
            p.information & 0x7Fu,
            p.time & 0x1FFFF};
        std::vector<Value> values;
        for (Field f : fields) {
            std::int64_t change = static_cast<std::int64_t>(target[f]) - current[f];
            // The change is wrapped into -128 to 127, taking the short way round the byte. From
            // 250 to 5 it is -245, which becomes 11, and 250 + 11 is 5 modulo 256.
            if (f == Heartrate) // held in 8 bits
                change = ((change % 256) + 256 + 128) % 256 - 128;
            // A signed delta of n bits reaches from -2^(n-1) to 2^(n-1) - 1: 4 bits hold -8 to 7.
            std::int64_t const reach = std::int64_t(1) << (w.delta[f] - 1);
            bool const fits = change >= -reach && change < reach;
            bool const forced = f == Heartrate && p.state != state;
            // After two zero deltas in a row only another zero may go as a delta. A change of 1
            // would fit the width but must be written as an absolute value, which also ends the
            // run.
            bool useDelta = !forced && (runs[f] >= 2 ? change == 0 : fits);
            if (useDelta) {
                values.push_back(delta(change));
                runs[f] = change == 0 ? runs[f] + 1 : 0;
            } else {
                values.push_back(absolute(raw[f]));
                runs[f] = 0;
            }
            current[f] = target[f];
        }
        // The state is updated after the field loop, so the heart rate is compared with the state
        // of the previous point.
        state = p.state;
        stream.sample(values);
    }
    return stream.bytes();
}

// Hours are not wrapped at a day: 90061 seconds give 25:01:01.
Clock span(long long seconds, int hundredths) {
    Clock c;
    c.hours = static_cast<int>(seconds / 3600);
    c.minutes = static_cast<int>(seconds / 60 % 60);
    c.seconds = static_cast<int>(seconds % 60);
    c.hundredths = hundredths;
    return c;
}

Bytes example(int sports, int rate, int samples, bool positions, Moment const& start) {
    Widths const w = widths(rate);
    std::uint8_t const flags = positions ? 0x17 : 0x07;
    Header header;
    header.start = start;
    header.duration = span(static_cast<long long>(sports) * samples * w.interval);
    header.flags = 0x04;
    header.borders = {100, 120, 140, 160, 180, 200};
    std::vector<Sport> list;
    std::uint32_t seed = 12345;
    // The seed is fixed, so equal arguments give equal files. A spread of 2 takes the remainder by
    // 5 and subtracts 2, giving -2 to 2.
    auto next = [&seed](int spread) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % (2 * spread + 1)) - spread;
    };
    // A track that starts at 24 degrees 56.0000 east, 60 degrees 10.0000 north.
    std::uint32_t longitude = 24u << 20 | 560000u, latitude = 60u << 20 | 100000u;
    // The clock and the position run on from one sport to the next, while the distance restarts at
    // zero in each.
    std::uint32_t time = 8 * 3600;
    double distance = 0;
    for (int s = 0; s < sports; ++s) {
        Sport sport;
        int const kinds[3] = {2, 1, 0}; // swim, ride, run
        sport.kind = static_cast<std::uint8_t>(kinds[s % 3]);
        // "Swim", "Ride" and "Run" in the unit's character set.
        std::vector<std::uint8_t> const names[3] = {
            {0x34, 0x58, 0x4A, 0x4E}, {0x33, 0x4A, 0x45, 0x46}, {0x33, 0x56, 0x4F}};
        sport.name = name(names[s % 3]);
        sport.start = start;
        // Each sport starts where the one before it ended: with 3600 samples at one second and a
        // start at 08:00:00, the second begins at 09:00:00.
        long long const offset = static_cast<long long>(start.hour) * 3600 + start.minute * 60 +
                                 start.second + static_cast<long long>(s) * samples * w.interval;
        sport.start.hour = static_cast<int>(offset / 3600 % 24);
        sport.start.minute = static_cast<int>(offset / 60 % 60);
        sport.start.second = static_cast<int>(offset % 60);
        sport.duration = span(static_cast<long long>(samples) * w.interval);
        sport.hrmax = 190;
        sport.borders = {100, 120, 140, 160, 180, 200};
        sport.flags = flags;
        sport.rate = static_cast<std::uint8_t>(rate);
        std::vector<Point> points;
        int heartrate = 120, speed = 160, cadence = 85;
        distance = 0;
        for (int i = 0; i < samples; ++i) {
            Point p;
            heartrate = std::min(185, std::max(90, heartrate + next(2)));
            speed = std::min(600, std::max(40, speed + next(6)));
            cadence = std::min(120, std::max(60, cadence + next(1)));
            p.heartrate = static_cast<std::uint8_t>(heartrate);
            p.state = i < samples / 2 ? 1 : 2;
            p.speed = static_cast<std::uint32_t>(speed);
            // Speed is in 1/16 km/h, so 160 is 10 km/h or 2.78 m/s, which adds about 13.9 metres
            // over a 5-second interval.
            distance += speed / 16.0 / 3.6 * w.interval;
            p.distance = static_cast<std::uint32_t>(distance);
            p.cadence = static_cast<std::uint8_t>(cadence);
            // Both steps are drawn even without positions, so the heart rates, speeds and cadences
            // match with and without a track. The steps are 5 to 15 and 0 to 10, never negative,
            // which the unsigned casts need.
            longitude += static_cast<std::uint32_t>(10 + next(5)) * w.interval;
            latitude += static_cast<std::uint32_t>(5 + next(5)) * w.interval;
            p.longitude = longitude;
            p.latitude = latitude;
            p.information = 0x10 | 7;
            p.time = time % 86400;
            time += static_cast<std::uint32_t>(w.interval);
            points.push_back(p);
            // A last stretch shorter than 60 samples gets no lap: 150 samples give two. The lap's
            // split and total count from the start of the sport, its time covers the 60 samples
            // alone.
            if ((i + 1) % 60 == 0) {
                Lap lap;
                lap.split = span(static_cast<long long>(i + 1) * w.interval);
                lap.time = span(60LL * w.interval);
                lap.hr = p.heartrate;
                lap.speed = static_cast<std::uint16_t>(speed * 8);
                lap.total = static_cast<std::uint32_t>(distance * 16);
                sport.laps.push_back(lap);
            }
        }
        sport.distance = static_cast<std::uint32_t>(distance * 16);
        sport.samples = encode(flags, rate, points);
        list.push_back(sport);
    }
    return write(header, list);
}

} // namespace heronfile
} // namespace orvodsim
