// The body of writer-made Avocet files: one sample row a second from
// position 400 with the altitude after the GPS fields, heart-rate states,
// calibration selectors, the track and its date, the end of the rows, and
// files that are refused whole.
#include "liborvo/avocet/exercise/sub.h"
#include "liborvo/petrel/exception.h"
#include "tools/orvod-sim/avocetfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Orvo;
using Avocet::Exercise::Sub;
namespace af = orvodsim::avocetfile;
namespace ff = orvodsim::filefields;

// Passed because parseSport asks for it; the decoding does not consult it.
Monitor::Info const AvocetUnit(u"Avocet", u"Avocet", u"", 0);

// The start at 23:00 lies shortly before midnight, which lets the track test cross into the next
// day. The other fields keep the writer's defaults.
af::Header BodyHeader(std::uint8_t flags, af::Clock duration) {
    af::Header h;
    h.start = {2022, 8, 14, 23, 0, 0};
    h.duration = duration;
    h.flags = flags;
    return h;
}

// Builds the Sub and decodes its body from the same bytes. Exceptions pass through, so the tests
// of refused files call parseSport themselves.
std::unique_ptr<Sub> BodyDecode(std::vector<unsigned char> const& file) {
    auto sub = std::make_unique<Sub>(file, 1);
    sub->parseSport(file, AvocetUnit);
    return sub;
}

std::unique_ptr<Sub> BodyDecode(af::Header const& h, ff::SampleStream const& stream) {
    return BodyDecode(af::withStream(h, stream.bytes()));
}

// A Duration counts milliseconds.
Duration Second(long long s) {
    return Duration(s * 1000);
}

// The two bytes are read from the highest bit down as 0, 0001001011, 1, 1111: a clear header bit
// announces an absolute field, a set one a delta. The 16 bits are used up after two rows, so the
// stream ends well before the 10 seconds do.
TEST(AvocetBody, HeartRateRowsFromPosition400) {
    // Header bit 0 and 0x04B (75 bpm, state 0), then header bit 1 and the
    // delta 0xF (-1).
    auto sub = BodyDecode(af::withStream(BodyHeader(0x01, {0, 0, 10, 0}), {0x09, 0x7F}));
    ASSERT_NE(sub->heartrateSamples(), nullptr);
    ASSERT_EQ(sub->heartrateSamples()->size(), 2u);
    EXPECT_EQ(sub->heartrateSamples()->at(Second(0)).bpm(), 75);
    EXPECT_EQ(sub->heartrateSamples()->at(Second(1)).bpm(), 74);
    // The marks hold a state where it changes, so the second row adds none.
    EXPECT_EQ(*sub->heartrateMarks(), (Heartrate::Series{{Second(0), 0}}));
    // A quantity that was not recorded gives an empty series, not null.
    EXPECT_TRUE(sub->speedSamples()->empty());
    EXPECT_TRUE(sub->altitudeSamples()->empty());
    EXPECT_TRUE(sub->laps()->empty());
}

// The state sits above the eight bits of the heart rate. State 3 is reported as 2, but changes are
// found on the stored state: the step from 3 to 2 still makes a mark at second 3, with the same
// value as the mark before it.
TEST(AvocetBody, HeartRateStatesAtChangesWithThreeAsTwo) {
    af::Stream stream(0x01);
    for (std::uint32_t state : {1u, 1u, 3u, 2u})
        stream.sample({ff::absolute(state << 8 | 100)});
    auto sub = BodyDecode(BodyHeader(0x01, {0, 0, 10, 0}), stream);
    EXPECT_EQ(*sub->heartrateMarks(),
              (Heartrate::Series{{Second(0), 1}, {Second(2), 2}, {Second(3), 2}}));
}

TEST(AvocetBody, ZeroRunsRepeatTheValueWithoutBits) {
    af::Stream stream(0x01);
    stream.sample({ff::absolute(120)});
    stream.sample({ff::delta(0)});
    stream.sample({ff::delta(0)});
    // In the run: flags alone, then an absolute field ends it.
    stream.sample({ff::delta(0)});
    // This row too costs its header bit alone. A decoder that took delta bits here would lose its
    // place, and the absolute 130 after it would come out wrong.
    stream.sample({ff::delta(0)});
    stream.sample({ff::absolute(130)});
    stream.sample({ff::delta(-3)});
    auto sub = BodyDecode(BodyHeader(0x01, {0, 1, 0, 0}), stream);
    std::vector<int> bpm;
    for (auto const& s : *sub->heartrateSamples())
        bpm.push_back(s.second.bpm());
    // The last value, 130 - 3, shows that after the run a delta has its bits again.
    EXPECT_EQ(bpm, (std::vector<int>{120, 120, 120, 120, 120, 130, 127}));
}

// The stream holds 40 rows, more than any case asks for, so the duration alone ends the decoding.
// The hundredths are dropped, 10.50 s giving 10 rows, but at least one row is read even for a
// duration of zero.
TEST(AvocetBody, RowsEndWithTheExerciseDuration) {
    struct Case {
        af::Clock duration;
        std::size_t rows;
    } const cases[] = {
        {{0, 0, 10, 0}, 10},
        {{0, 0, 10, 50}, 10},
        {{0, 0, 0, 50}, 1},
        {{0, 0, 0, 0}, 1},
    };
    af::Stream stream(0x01);
    for (int i = 0; i < 40; ++i)
        stream.sample({ff::absolute(static_cast<std::uint32_t>(60 + i))});
    for (Case const& c : cases) {
        auto sub = BodyDecode(BodyHeader(0x01, c.duration), stream);
        EXPECT_EQ(sub->heartrateSamples()->size(), c.rows) << c.duration.hundredths;
    }
}

// The factors are in 1/4096, the speeds in 1/128 km/h and the distances in 1/16 m, so 1280 is 10
// km/h and 160000 is 10 km before calibration.
TEST(AvocetBody, SpeedSelectorCalibratesUntilTheNextAbsoluteField) {
    af::Header h = BodyHeader(0x03, {0, 1, 0, 0});
    h.factorA = 4506; // 1.100
    h.factorB = 2048; // 0.500
    af::Stream stream(0x03);
    // The selector lies above the 16 bits of the speed: bits 16 and 18 choose factor A, bit 16
    // alone factor B, and bit 17 alone no factor. The distance carries its selector in the same
    // way from bit 27.
    std::uint32_t const a = 1u << 16 | 1u << 18, none = 2u << 16, b = 1u << 16;
    stream.sample(
        {ff::absolute(60), ff::absolute(1280 | a), ff::absolute(160000 | 1u << 27 | 1u << 29)});
    // The delta is added to the raw speed and the sum is then calibrated: 1280 + 128 is 1408,
    // times 1.1 is 1549. Adding it to the calibrated 1408 would give 1536.
    stream.sample({ff::delta(0), ff::delta(128), ff::delta(0)});
    stream.sample({ff::delta(0), ff::absolute(1280 | none), ff::absolute(160000)});
    // The speed takes factor B here, while the distance, a delta, stays with the selector of its
    // own last absolute field, which was none.
    stream.sample({ff::delta(0), ff::absolute(1280 | b), ff::delta(0)});
    stream.sample({ff::delta(0), ff::absolute(0), ff::delta(0)});
    auto sub = BodyDecode(h, stream);
    auto const& speed = *sub->speedSamples();
    ASSERT_EQ(speed.size(), 5u);
    EXPECT_FLOAT_EQ(speed.at(Second(0)).kmh(), 11.0f);
    // 1408 x 1.100, rounded to a whole 1/128 km/h.
    EXPECT_FLOAT_EQ(speed.at(Second(1)).kmh(), 1549 / 128.0f);
    EXPECT_FLOAT_EQ(speed.at(Second(2)).kmh(), 10.0f);
    EXPECT_FLOAT_EQ(speed.at(Second(3)).kmh(), 5.0f);
    EXPECT_FLOAT_EQ(speed.at(Second(4)).kmh(), 0.0f);
    auto const& pace = *sub->paceSamples();
    // 10 km/h is six minutes a kilometre, or 360000 ms.
    EXPECT_EQ(static_cast<long long>(pace.at(Second(2)).perkm()), 360000);
    // A speed of zero has a pace of zero, as there is no time to divide out.
    EXPECT_EQ(static_cast<long long>(pace.at(Second(4)).perkm()), 0);
    EXPECT_EQ(static_cast<long long>(pace.at(Second(4)).permile()), 0);
    auto const& distance = *sub->distanceSamples();
    EXPECT_DOUBLE_EQ(distance.at(Second(0)).kilometers(), 11.0);
    EXPECT_DOUBLE_EQ(distance.at(Second(1)).kilometers(), 11.0);
    EXPECT_DOUBLE_EQ(distance.at(Second(2)).kilometers(), 10.0);
    // Still 10 km: the speed's change to factor B two rows before did not touch the distance.
    EXPECT_DOUBLE_EQ(distance.at(Second(4)).kilometers(), 10.0);
}

// One GPS row: longitude, latitude, status, time, altitude.
std::vector<ff::Value> GpsRow(std::uint32_t lon, std::uint32_t lat, std::uint32_t status,
                              std::uint32_t time, ff::Value altitude) {
    // The two zeros fill the fields that stand before the GPS ones in a row. Altitude is passed as
    // a ready field because the test also needs it as a delta.
    return {ff::absolute(0),      ff::absolute(0),    ff::absolute(lon), ff::absolute(lat),
            ff::absolute(status), ff::absolute(time), altitude};
}

// Four rows cover the state that the decoder carries along a track: whether a fix has been seen,
// and the date, which the rows do not hold and which starts from that of the exercise.
TEST(AvocetBody, TrackAndAltitude) {
    // The low four bits of the status count the satellites.
    std::uint32_t const west = 1u << 5, fix = 1u << 4;
    // Degrees stand from bit 20 up, with ten-thousandths of a minute below. 300000 is 30 minutes,
    // so 25.5 degrees, and 150000 is 15 minutes, so 60.25.
    std::uint32_t const lon = 25u << 20 | 300000, lat = 60u << 20 | 150000;
    af::Stream stream(0x10);
    // Before the first fix: no location, but an altitude.
    stream.sample(GpsRow(lon, lat, 7, 86398, ff::absolute(0x7FFF)));
    // The first fix, one second before midnight. The altitude delta of -8 builds on the row
    // before, although that row gave no location.
    stream.sample(GpsRow(lon, lat, fix | west | 7, 86399, ff::delta(-8)));
    // Time 0 after the fix: the next day; the fix bit may be clear now.
    stream.sample(GpsRow(lon, lat, west | 5, 0, ff::absolute(1200)));
    // Latitude 95 degrees: kept, without satellites and fix.
    stream.sample(GpsRow(lon, 95u << 20, fix | 9, 1, ff::absolute(0x4000)));
    auto sub = BodyDecode(BodyHeader(0x10, {0, 1, 0, 0}), stream);

    auto const& track = *sub->locationSamples();
    // Three locations for four rows, as the row before the fix is left out; the altitudes below
    // number four.
    ASSERT_EQ(track.size(), 3u);
    Location::Sample const& first = track.at(Second(1));
    EXPECT_DOUBLE_EQ(first.longitude(), -25.5);
    EXPECT_DOUBLE_EQ(first.latitude(), 60.25);
    EXPECT_EQ(*first.satellites(), 7u);
    EXPECT_EQ(*first.fix(), 1u);
    EXPECT_EQ(*first.utc(), DateTime(Date(2022, 8, 14), Time(23, 59, 59)));
    Location::Sample const& next = track.at(Second(2));
    // The time of day fell from 86399 to 0, which moves the date on by one.
    EXPECT_EQ(*next.utc(), DateTime(Date(2022, 8, 15), Time(0, 0, 0)));
    EXPECT_EQ(*next.fix(), 0u);
    EXPECT_EQ(*next.satellites(), 5u);
    Location::Sample const& far = track.at(Second(3));
    // The row stored 9 satellites and a set fix bit; the latitude out of range clears both.
    EXPECT_EQ(*far.satellites(), 0u);
    EXPECT_EQ(*far.fix(), 0u);

    struct Height {
        long long at;
        // The altitude is a signed number of 15 bits: 0x7FFF is -1, the delta makes it -9, and
        // 0x4000 is -16384. Feet are the metres divided by 0.3048 plus 0.5, cut towards zero: -1 m
        // gives -2.78 and so -2.
        double metres, feet;
    } const heights[] = {{0, -1, -2}, {1, -9, -29}, {2, 1200, 3937}, {3, -16384, -53752}};
    auto const& altitude = *sub->altitudeSamples();
    ASSERT_EQ(altitude.size(), 4u);
    for (Height const& e : heights) {
        EXPECT_DOUBLE_EQ(altitude.at(Second(e.at)).meter(), e.metres) << e.at;
        EXPECT_DOUBLE_EQ(altitude.at(Second(e.at)).feet(), e.feet) << e.at;
    }
}

TEST(AvocetBody, StreamEndingWithinARowKeepsItsCompleteFields) {
    af::Stream stream(0x03);
    stream.sample({ff::absolute(80), ff::absolute(1280), ff::absolute(16000)});
    stream.sample({ff::absolute(81), ff::absolute(1280), ff::absolute(32000)});
    ff::Bits const& bits = stream.bits();
    // Cut the second row within its speed field: 3 header bits, 10 of heart
    // rate and 5 of the 19 speed bits.
    std::size_t const first = 3 + 10 + 19 + 30;
    // The first row takes 62 bits and the kept piece of the second 18, so the cut falls at bit 80,
    // the end of the tenth byte, and the mask below clears nothing. It matters if the field widths
    // change.
    std::size_t const keep = first + 3 + 10 + 5;
    std::vector<unsigned char> body = bits.bytes();
    body.resize((keep + 7) / 8);
    // Zero the bits past the cut so no stray bits make another row.
    body.back() &= static_cast<unsigned char>(0xFF << (8 - keep % 8) % 8);
    // The file may not hold a bit beyond `keep` that reads as more fields.
    ASSERT_LT(body.size() * 8 - keep, 3 + 10u);
    auto sub = BodyDecode(af::withStream(BodyHeader(0x03, {0, 1, 0, 0}), body));
    // The heart rate of the cut row was whole and stays; its speed was not, so speed, pace and
    // distance stop after the first row.
    EXPECT_EQ(sub->heartrateSamples()->size(), 2u);
    EXPECT_EQ(sub->heartrateSamples()->at(Second(1)).bpm(), 81);
    EXPECT_EQ(sub->speedSamples()->size(), 1u);
    EXPECT_EQ(sub->paceSamples()->size(), 1u);
    EXPECT_EQ(sub->distanceSamples()->size(), 1u);
}

// The lap lies at 400, where the rows would otherwise begin, and the rows follow it. The decoder
// must step over its 88 bytes; read as samples they would spoil both the count and the values.
TEST(AvocetBody, RecordsAreLeftOutOfTheStream) {
    af::Header h = BodyHeader(0x01, {0, 1, 0, 0});
    af::Lap lap;
    lap.time = {0, 0, 30, 0};
    lap.split = {0, 0, 30, 0};
    af::Stream stream(0x01);
    stream.sample({ff::absolute(90)});
    stream.sample({ff::delta(2)});
    std::vector<unsigned char> file = af::write(h, {lap}, {});
    ASSERT_EQ(file.size(), 400 + af::LapSize);
    std::vector<unsigned char> const rows = stream.bytes();
    file.insert(file.end(), rows.begin(), rows.end());
    auto sub = BodyDecode(file);
    EXPECT_EQ(sub->laps()->size(), 1u);
    ASSERT_EQ(sub->heartrateSamples()->size(), 2u);
    EXPECT_EQ(sub->heartrateSamples()->at(Second(1)).bpm(), 92);
}

// A record links to the next by a little-endian offset four bytes in, and byte 325 of the header
// says how many laps to follow. With a count of 3 the link of the third is not followed and the
// file decodes; with 4 it leads back to the first and the file is refused.
TEST(AvocetBody, FirstLapChainThatComesBackIsCorrupted) {
    af::Header h = BodyHeader(0x00, {0, 1, 0, 0});
    std::vector<af::Lap> laps(3);
    for (af::Lap& l : laps) {
        l.time = {0, 0, 10, 0};
        l.split = {0, 0, 10, 0};
    }
    af::Placement where;
    std::vector<unsigned char> const base = af::write(h, laps, {}, &where);
    ASSERT_EQ(where.laps.size(), 3u);
    for (unsigned char count : {3, 4}) {
        std::vector<unsigned char> file = base;
        file[325] = count;
        // The third record points back to the first.
        std::size_t const third = where.laps[2] + 4;
        for (int i = 0; i < 4; ++i)
            file[third + i] = static_cast<unsigned char>(where.laps[0] >> (8 * i));
        // The constructor reads the header alone, so the bent link comes to light in parseSport.
        Sub sub(file, 1);
        if (count == 3) {
            sub.parseSport(file, AvocetUnit);
            EXPECT_EQ(sub.laps()->size(), 3u);
            continue;
        }
        try {
            sub.parseSport(file, AvocetUnit);
            ADD_FAILURE() << "a looping chain was decoded";
        } catch (Petrel::Corrupted const& e) {
            EXPECT_EQ(e.code(), 179);
        }
        // Null again, although the loop comes after three good laps.
        EXPECT_EQ(sub.laps(), nullptr);
        EXPECT_EQ(sub.heartrateSamples(), nullptr);
    }
}

// Each case spoils a copy of one good file in a single way, and all must end in the same code with
// the decoded state emptied.
TEST(AvocetBody, FailuresLeaveNothingDecoded) {
    af::Header h = BodyHeader(0x01, {0, 1, 0, 0});
    af::Phase phase;
    af::Lap lap;
    lap.time = {0, 0, 10, 0};
    lap.split = {0, 0, 10, 0};
    af::Placement where;
    std::vector<unsigned char> const good = af::write(h, {lap}, {phase}, &where);
    ASSERT_EQ(where.phases.size(), 1u);
    struct Case {
        char const* what;
        void (*spoil)(std::vector<unsigned char>&, af::Placement const&);
    } const cases[] = {
        {"second chain outside the file",
         [](std::vector<unsigned char>& f, af::Placement const&) {
             // 20 bytes before the end no record fits, be it a lap of 88 bytes or a phase of 104.
             std::size_t const at = f.size() - 20;
             f[361] = static_cast<unsigned char>(at);
             f[362] = static_cast<unsigned char>(at >> 8);
             f[363] = 0;
         }},
        {"phase overlapping the lap",
         [](std::vector<unsigned char>& f, af::Placement const& w) {
             // The phase chain is made to start inside the lap, so two records claim the same
             // bytes.
             std::size_t const at = w.laps[0] + 8;
             f[367] = static_cast<unsigned char>(at);
             f[368] = static_cast<unsigned char>(at >> 8);
             f[369] = 0;
         }},
        {"phase chain coming back",
         [](std::vector<unsigned char>& f, af::Placement const& w) {
             // The phase names itself as its successor.
             for (int i = 0; i < 4; ++i)
                 f[w.phases[0] + 4 + i] = static_cast<unsigned char>(w.phases[0] >> (8 * i));
         }},
        {"shorter than the header",
         [](std::vector<unsigned char>& f, af::Placement const&) { f.resize(397); }},
    };
    for (Case const& c : cases) {
        std::vector<unsigned char> file = good;
        c.spoil(file, where);
        // Built from the good file: the constructor would refuse 397 bytes with Underflow before
        // parseSport could be tried.
        Sub sub(good, 1);
        try {
            sub.parseSport(file, AvocetUnit);
            ADD_FAILURE() << c.what;
        } catch (Petrel::Corrupted const& e) {
            EXPECT_EQ(e.code(), 179) << c.what;
        }
        EXPECT_EQ(sub.laps(), nullptr) << c.what;
        EXPECT_EQ(sub.locationSamples(), nullptr) << c.what;
        EXPECT_TRUE(sub.phases().empty()) << c.what;
    }

    // A time that is no time in the second phase throws as Duration does,
    // and takes the phase result decoded before it too.
    af::Phase fine;
    fine.code = 1;
    fine.kind = 1;
    fine.position = 2;
    fine.repeat = 1;
    fine.time = {0, 10, 0, 0};
    fine.split = {0, 10, 0, 0};
    af::Phase broken = fine;
    // 99 minutes can be written in BCD but is no time of day or duration.
    broken.time = {0, 99, 0, 0};
    broken.split = {0, 99, 0, 0};
    std::vector<unsigned char> const file = af::write(h, {}, {fine, broken});
    Sub sub(file, 1);
    // Any exception will do, as the type is the one that Duration chooses.
    EXPECT_ANY_THROW(sub.parseSport(file, AvocetUnit));
    EXPECT_EQ(sub.heartrateSamples(), nullptr);
    EXPECT_TRUE(sub.phases().empty());
    std::vector<unsigned char> const once = af::write(h, {}, {fine});
    // The same Sub decodes a good file after the failure. One result, not two, shows that nothing
    // of the failed attempt was left.
    sub.parseSport(once, AvocetUnit);
    EXPECT_EQ(sub.phases().size(), 1u);
}

} // namespace

namespace {

// A longer file with all the series at once: 600 seconds and five laps among the rows, so a slip
// of one bit anywhere would most likely break a count or the last values.
TEST(AvocetBody, ExampleFileDecodesEverySecond) {
    std::vector<unsigned char> const file = af::example(600, 5);
    auto sub = BodyDecode(file);
    EXPECT_EQ(sub->laps()->size(), 5u);
    for (std::size_t size : {sub->heartrateSamples()->size(), sub->speedSamples()->size(),
                             sub->cadenceSamples()->size(), sub->locationSamples()->size(),
                             sub->altitudeSamples()->size()})
        EXPECT_EQ(size, 600u);
    // Absolute at 540 s (140 m, 140 bpm), then deltas of -1 and +1 in turn.
    EXPECT_DOUBLE_EQ(sub->altitudeSamples()->at(Second(599)).meter(), 141.0);
    // 59 deltas follow the absolute field at 540 s. 29 pairs of them cancel and one +1 is left,
    // which makes 141 from 140.
    EXPECT_EQ(sub->heartrateSamples()->at(Second(599)).bpm(), 141);
}

} // namespace
