// The Heron sample stream on writer-made files: bit patterns laid out by
// hand for the widths, flags, layouts and run mode, the sample times, the
// position rules, where the stream ends, and round trips of whole tracks.
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/calendar.h"
#include "tools/orvod-sim/heronfile.h"
#include "tools/orvod-sim/heronsamples.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using namespace Orvo;
using Heron::Exercise::Sub;
namespace hf = orvodsim::heronfile;

Monitor::Info const& SamplesNoInfo() {
    static Monitor::Info const info(u"", u"", u"", 0);
    return info;
}

hf::Sport Recording(std::uint8_t flags, int rate, hf::Clock duration, orvodsim::Bytes stream) {
    hf::Sport s;
    s.start = {2021, 6, 5, 7, 30, 0};
    s.duration = duration;
    s.hrmax = 190;
    s.flags = flags;
    s.rate = static_cast<std::uint8_t>(rate);
    s.samples = std::move(stream);
    return s;
}

std::unique_ptr<Sub> Decoded(hf::Sport const& sport, std::uint8_t byte50 = 0) {
    hf::Header header;
    header.flags = byte50;
    orvodsim::Bytes const file = hf::write(header, {sport});
    auto sub = std::make_unique<Sub>(file, 0, 0, nullptr);
    sub->parseMultisport(file, SamplesNoInfo(), 0);
    return sub;
}

template <typename Map>
std::vector<long long> Times(Map const& map) {
    std::vector<long long> times;
    for (auto const& entry : map)
        times.push_back(static_cast<long long>(entry.first));
    return times;
}

void ExpectCorrupted(Sub& sub, std::vector<unsigned char> const& file) {
    try {
        sub.parseMultisport(file, SamplesNoInfo(), 0);
        ADD_FAILURE() << "no Corrupted";
    } catch (Petrel::Corrupted const& e) {
        EXPECT_EQ(e.code(), 179);
    }
    // Nothing that the failed call made reads as decoded.
    EXPECT_EQ(sub.heartrateSamples(), nullptr);
    EXPECT_EQ(sub.distanceSamples(), nullptr);
    EXPECT_EQ(sub.locationSamples(), nullptr);
    EXPECT_EQ(sub.laps(), nullptr);
}

} // namespace

TEST(HeronSamples, SamplesFallOnTheIntervalUntilTheDurationEnds) {
    struct Case {
        hf::Clock duration;
        std::vector<long long> times;
    } const cases[] = {
        {hf::span(12), {0, 5000, 10000}},
        {hf::span(10, 50), {0, 5000}}, // 10 s is the duration without its fraction
        {hf::span(10), {0, 5000}},
        {hf::span(0), {0}}, // the first sample whatever the duration
    };
    for (Case const& c : cases) {
        // Flags 0x01: one flag bit per sample, then a heart rate delta of 5 bits
        // at rate 2; ten samples are more than any case reads.
        hf::Bits bits;
        bits.put(0, 1);
        bits.put(0x096, 10);
        for (int i = 0; i < 10; ++i) {
            bits.put(1, 1);
            bits.put(1, 5);
        }
        auto const sub = Decoded(Recording(0x01, 2, c.duration, bits.bytes()));
        EXPECT_EQ(Times(*sub->heartrateSamples()), c.times);
        EXPECT_EQ(sub->heartrateSamples()->begin()->second.bpm(), 150);
    }
}

TEST(HeronSamples, FlagsAreReadBackwardsFromTheEndOfTheirGroup) {
    // Flags 0x13: heart rate, speed and distance, position: N = 7. Only the
    // position time carries a delta, so its flag is the group's first bit.
    hf::Bits bits;
    bits.put(0b1000000, 7);
    bits.put(0b01'10010110, 10); // state 1, 150 bpm
    bits.put(0xC140, 16);        // 320/16 km/h, the top bits ignored
    bits.put(1500, 29);          // metres
    bits.put(24u << 20 | 300000, 28);
    bits.put(60u << 20 | 150000, 28);
    bits.put(0x37, 7); // 7 satellites, fix, west
    bits.put(1, 2);    // +1 s at rate 0
    auto const sub = Decoded(Recording(0x13, 0, hf::span(1), bits.bytes()));

    ASSERT_EQ(sub->heartrateSamples()->size(), 1u);
    EXPECT_EQ(sub->heartrateSamples()->at(Duration()).bpm(), 150);
    EXPECT_EQ(*sub->heartrateStates(), (Heartrate::Series{{Duration(), 1}}));
    EXPECT_FLOAT_EQ(sub->speedSamples()->at(Duration()).kmh(), 20.0f);
    EXPECT_EQ(sub->paceSamples()->at(Duration()).perkm(), Pace::Kmh2PerKm(20.0f));
    EXPECT_DOUBLE_EQ(sub->distanceSamples()->at(Duration()).kilometers(), 1.5);
    EXPECT_TRUE(sub->cadenceSamples()->empty());
    Location::Sample const& at = sub->locationSamples()->at(Duration());
    EXPECT_DOUBLE_EQ(at.longitude(), -24.5);
    EXPECT_DOUBLE_EQ(at.latitude(), 60.25);
    EXPECT_EQ(*at.satellites(), 7u);
    EXPECT_EQ(*at.fix(), 1u);
    EXPECT_EQ(*at.utc(), DateTime(2021, 6, 5, 0, 0, 1));
}

TEST(HeronSamples, DeltasRunModeAndStates) {
    // Rate 2: heart-rate deltas of 5 bits.
    hf::Stream stream(0x01, 2);
    stream.sample({hf::absolute(0b01'10010110)}); // 150, state 1
    stream.sample({hf::delta(-2)});               // 0b11110
    stream.sample({hf::delta(0)});
    stream.sample({hf::delta(0)}); // run mode from here
    stream.sample({hf::delta(0)}); // flag bits alone
    stream.sample({hf::delta(0)});
    stream.sample({hf::delta(0)});
    stream.sample({hf::absolute(0b11'01111000)}); // 120, state 3 stored as 2
    stream.sample({hf::delta(3)});                // out of run mode
    stream.sample({hf::absolute(0b11'01111000)}); // the same raw state: no entry
    stream.sample({hf::absolute(0b10'01111000)}); // raw 2 differs from raw 3
    // The bare flags take one bit each.
    EXPECT_EQ(stream.bits().size(), 11u + 3 * 6 + 3 * 1 + 11 + 6 + 11 + 11);
    auto const sub = Decoded(Recording(0x01, 2, hf::span(55), stream.bytes()));
    std::vector<int> bpm;
    for (auto const& s : *sub->heartrateSamples())
        bpm.push_back(s.second.bpm());
    EXPECT_EQ(bpm, (std::vector<int>{150, 148, 148, 148, 148, 148, 148, 120, 123, 120, 120}));
    EXPECT_EQ(*sub->heartrateStates(),
              (Heartrate::Series{{Duration(), 1}, {Duration(35000u), 2}, {Duration(50000u), 2}}));
}

TEST(HeronSamples, ValuesWrapInsteadOfBeingRangeTested) {
    hf::Stream stream(0x03, 0); // heart rate, speed and distance at rate 0
    stream.sample({hf::absolute(5), hf::absolute(1), hf::absolute(0)});
    stream.sample({hf::delta(-8), hf::delta(-2), hf::delta(-1)});
    auto const sub = Decoded(Recording(0x03, 0, hf::span(2), stream.bytes()));
    EXPECT_EQ(sub->heartrateSamples()->at(Duration(1000u)).bpm(), 253);
    EXPECT_FLOAT_EQ(sub->speedSamples()->at(Duration(1000u)).kmh(), 4294967295.0f / 16.0f);
    EXPECT_DOUBLE_EQ(sub->distanceSamples()->at(Duration(1000u)).kilometers(), 4294967.295);
}

TEST(HeronSamples, PositionsBeginAtTheFirstFix) {
    // Flags 0x10 record speed, distance and the position, here as absolute values.
    auto position = [](std::uint32_t lon, std::uint32_t lat, std::uint32_t info,
                       std::uint32_t time) {
        return std::vector<hf::Value>{hf::absolute(0),   hf::absolute(0),    hf::absolute(lon),
                                      hf::absolute(lat), hf::absolute(info), hf::absolute(time)};
    };
    std::uint32_t const east = 24u << 20 | 300000, north = 60u << 20 | 0;
    hf::Stream stream(0x10, 0);
    stream.sample(position(east, north, 0x07, 100)); // no fix yet: nothing
    stream.sample(position(east, north, 0x17, 0));   // the first fix, at midnight
    stream.sample(position(east, north, 0x05, 0));   // no fix, still emitted
    stream.sample(position(east, north, 0x05, 0));
    stream.sample(position(0, north, 0x17, 5)); // longitude 0: no satellites, no fix
    stream.sample(position(180u << 20, 90u << 20 | 0, 0x57, 6));  // 180 and -90 keep them
    stream.sample(position(181u << 20, north, 0x17, 7));          // beyond 180
    stream.sample(position(east, 91u << 20, 0x17, 86400 + 3599)); // beyond 90; a day wraps
    auto const sub = Decoded(Recording(0x10, 0, hf::span(8), stream.bytes()));

    Location::Collection const& track = *sub->locationSamples();
    EXPECT_EQ(Times(track), (std::vector<long long>{1000, 2000, 3000, 4000, 5000, 6000, 7000}));
    // Three times 0 after the fix: three days on.
    EXPECT_EQ(*track.at(Duration(1000u)).utc(), DateTime(2021, 6, 6, 0, 0, 0));
    EXPECT_EQ(*track.at(Duration(3000u)).utc(), DateTime(2021, 6, 8, 0, 0, 0));
    EXPECT_EQ(*track.at(Duration(4000u)).utc(), DateTime(2021, 6, 8, 0, 0, 5));
    EXPECT_EQ(*track.at(Duration(7000u)).utc(), DateTime(2021, 6, 8, 0, 59, 59));
    struct Expected {
        long long at;
        double longitude, latitude;
        unsigned int satellites, fix;
    } const expected[] = {
        {1000, 24.5, 60.0, 7, 1},   {2000, 24.5, 60.0, 5, 0},  {4000, 0.0, 60.0, 0, 0},
        {5000, 180.0, -90.0, 7, 1}, {6000, 181.0, 60.0, 0, 0}, {7000, 24.5, 91.0, 0, 0},
    };
    for (Expected const& e : expected) {
        Location::Sample const& s = track.at(Duration(e.at));
        EXPECT_DOUBLE_EQ(s.longitude(), e.longitude) << e.at;
        EXPECT_DOUBLE_EQ(s.latitude(), e.latitude) << e.at;
        EXPECT_EQ(*s.satellites(), e.satellites) << e.at;
        EXPECT_EQ(*s.fix(), e.fix) << e.at;
    }
}

TEST(HeronSamples, AStreamCutShortEndsQuietlyOrAsCorrupt) {
    // Heart rate, speed and distance at rate 0, absolute values: 3 + 10 + 16 + 29 bits.
    hf::Stream stream(0x03, 0);
    stream.sample({hf::absolute(150), hf::absolute(160), hf::absolute(1000)});
    stream.sample({hf::absolute(151), hf::absolute(160), hf::absolute(1003)});
    orvodsim::Bytes bytes = stream.bytes(); // 116 bits in 15 bytes
    bytes.resize(12);                       // the second distance is cut

    auto quiet = Decoded(Recording(0x03, 0, hf::span(5), bytes), 0x02);
    EXPECT_EQ(Times(*quiet->heartrateSamples()), (std::vector<long long>{0, 1000}));
    EXPECT_EQ(Times(*quiet->speedSamples()), (std::vector<long long>{0, 1000}));
    EXPECT_EQ(Times(*quiet->distanceSamples()), (std::vector<long long>{0}));

    hf::Header header;
    orvodsim::Bytes const file = hf::write(header, {Recording(0x03, 0, hf::span(5), bytes)});
    Sub sub(file, 0, 0, nullptr);
    ExpectCorrupted(sub, file);

    // Cut inside the heart rate: a quiet end whatever byte 50 says.
    bytes.resize(8); // 64 bits: the second sample's flags and 3 bits of its heart rate
    auto const cut = Decoded(Recording(0x03, 0, hf::span(5), bytes));
    EXPECT_EQ(Times(*cut->heartrateSamples()), (std::vector<long long>{0}));
}

TEST(HeronSamples, CorruptFilesLeaveNothingDecoded) {
    hf::Sport base = Recording(0x01, 0, hf::span(3), hf::encode(0x01, 0, {{}, {}, {}}));
    std::vector<std::size_t> records;
    orvodsim::Bytes good = hf::write(hf::Header(), {base}, &records);
    Sub sub(good, 0, 0, nullptr);
    sub.parseMultisport(good, SamplesNoInfo(), 0);
    ASSERT_NE(sub.heartrateSamples(), nullptr);

    orvodsim::Bytes fast = good;
    fast[records[0] + 255] = 5; // no rate beyond 4
    ExpectCorrupted(sub, fast);

    sub.parseMultisport(good, SamplesNoInfo(), 0);
    orvodsim::Bytes outside = good;
    outside[records[0] + 225] = 1; // a lap chain that leaves the file
    outside[records[0] + 256] = 0xF0;
    outside[records[0] + 258] = 0x01;
    ExpectCorrupted(sub, outside);
}

TEST(HeronSamples, EmbeddedRecordsAreCutOutOfTheStream) {
    std::vector<hf::Point> points(20);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].heartrate = static_cast<std::uint8_t>(100 + 7 * i % 50);
        points[i].speed = static_cast<std::uint32_t>(160 + i);
        points[i].distance = static_cast<std::uint32_t>(3 * i);
    }
    hf::Sport sport = Recording(0x03, 0, hf::span(20), hf::encode(0x03, 0, points));
    std::vector<std::size_t> records;
    orvodsim::Bytes const plain = hf::write(hf::Header(), {sport}, &records);
    auto const expected = Decoded(sport);

    // The same stream with a lap record placed in its middle and a phase
    // record behind that, each found through its chain.
    std::size_t const r = records[0];
    std::size_t const lap = r + 277 + 7, phase = lap + 52 + 3;
    orvodsim::Bytes file(plain.begin(), plain.begin() + lap);
    file.insert(file.end(), 52, 0);
    file.insert(file.end(), plain.begin() + lap, plain.begin() + lap + 3);
    file.insert(file.end(), 72, 0);
    file.insert(file.end(), plain.begin() + lap + 3, plain.end());
    file[r + 225] = 1;
    file[r + 256] = static_cast<std::uint8_t>(lap);
    file[r + 257] = static_cast<std::uint8_t>(lap >> 8);
    file[phase + 37] = 5 << 2; // a phase of no known guidance, which adds no result
    file[r + 268] = static_cast<std::uint8_t>(phase);
    file[r + 269] = static_cast<std::uint8_t>(phase >> 8);
    Sub sub(file, 0, 0, nullptr);
    sub.parseMultisport(file, SamplesNoInfo(), 0);
    EXPECT_EQ(sub.laps()->size(), 1u);
    EXPECT_EQ(*sub.heartrateSamples(), *expected->heartrateSamples());
    EXPECT_EQ(*sub.distanceSamples(), *expected->distanceSamples());
    EXPECT_EQ(sub.speedSamples()->size(), 20u);
}

TEST(HeronSamples, WholeTracksComeBackAsRecorded) {
    // Every number of fields a sport can record (0 to 8, but for 5), each
    // at every rate.
    std::uint8_t const recordings[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                       0x07, 0x10, 0x11, 0x14, 0x15, 0x17};
    std::mt19937 random(7);
    for (std::uint8_t const flags : recordings)
        for (int rate = 0; rate <= 4; ++rate) {
            SCOPED_TRACE(::testing::Message() << "flags " << int(flags) << " rate " << rate);
            bool const heartrate = flags & 0x01;
            bool const speed = flags & 0x1A;
            bool const cadence = flags & 0x0C;
            bool const position = flags & 0x10;
            std::vector<hf::Point> points(200);
            int hr = 120;
            std::uint32_t distance = 0, lon = 24u << 20 | 100000, time = 40000;
            for (std::size_t i = 0; i < points.size(); ++i) {
                hf::Point& p = points[i];
                hr = std::max(60, std::min(200, hr + static_cast<int>(random() % 21) - 10));
                p.heartrate = static_cast<std::uint8_t>(hr);
                p.state = static_cast<std::uint8_t>(i / 50);
                p.speed = i % 7 < 3 ? 100 : static_cast<std::uint32_t>(random() % 400);
                distance += static_cast<std::uint32_t>(random() % 40);
                p.distance = distance;
                p.cadence = static_cast<std::uint8_t>(i % 9 < 4 ? 80 : random() % 120);
                lon += static_cast<std::uint32_t>(random() % 600);
                p.longitude = lon;
                p.latitude = 60u << 20 | static_cast<std::uint32_t>(random() % 500000);
                p.information = static_cast<std::uint8_t>(0x10 | 8);
                time += static_cast<std::uint32_t>(hf::widths(rate).interval);
                p.time = time;
            }
            int const interval = hf::widths(rate).interval;
            auto const sub = Decoded(Recording(flags, rate, hf::span(200LL * interval),
                                               hf::encode(flags, rate, points)));
            std::size_t const none = 0;
            ASSERT_EQ(sub->heartrateSamples()->size(), heartrate ? points.size() : none);
            ASSERT_EQ(sub->speedSamples()->size(), speed ? points.size() : none);
            ASSERT_EQ(sub->distanceSamples()->size(), speed ? points.size() : none);
            ASSERT_EQ(sub->cadenceSamples()->size(), cadence ? points.size() : none);
            ASSERT_EQ(sub->locationSamples()->size(), position ? points.size() : none);
            for (std::size_t i = 0; i < points.size(); ++i) {
                Duration const t(static_cast<unsigned int>(i * interval * 1000));
                hf::Point const& p = points[i];
                if (heartrate) {
                    EXPECT_EQ(sub->heartrateSamples()->at(t).bpm(), p.heartrate) << i;
                }
                if (speed) {
                    EXPECT_FLOAT_EQ(sub->speedSamples()->at(t).kmh(), p.speed / 16.0f) << i;
                    EXPECT_DOUBLE_EQ(sub->distanceSamples()->at(t).kilometers(),
                                     p.distance / 1000.0);
                }
                if (cadence) {
                    EXPECT_EQ(sub->cadenceSamples()->at(t), p.cadence) << i;
                }
                if (position) {
                    Location::Sample const& at = sub->locationSamples()->at(t);
                    EXPECT_EQ(*at.satellites(), 8u);
                    EXPECT_EQ((*at.utc()).time(), Time(static_cast<unsigned int>(p.time * 1000u)));
                }
            }
            EXPECT_EQ(sub->heartrateStates()->size(), heartrate ? 4u : 0u);
        }
}

TEST(HeronSamples, EachSportOfAMultisportFileReadsItsOwnStream) {
    orvodsim::Bytes const file = hf::example(3, 0, 300, true);
    for (unsigned int sport = 0; sport < 3; ++sport) {
        Sub sub(file, 0, sport, nullptr);
        sub.parseMultisport(file, SamplesNoInfo(), sport);
        EXPECT_EQ(sub.heartrateSamples()->size(), 300u);
        EXPECT_EQ(sub.locationSamples()->size(), 300u);
        EXPECT_EQ(sub.laps()->size(), 5u);
        EXPECT_EQ(Times(*sub.heartrateStates()), (std::vector<long long>{0, 150000}));
    }
}
