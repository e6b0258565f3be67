// What follows the header of writer-made Egret and Plover files: the sample
// stream with its widths, runs, markers, source tags and route; the lap and
// phase records that the chains find; and files whose chains or records do
// not hold together, which leave nothing decoded.
#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/exercise/summary.h"
#include "liborvo/petrel/exception.h"
#include "tools/orvod-sim/egretfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace Orvo;
using Egret::Exercise::Sub;
namespace ef = orvodsim::egretfile;
namespace ff = orvodsim::filefields;
using orvodsim::Bytes;

// Builds exercise files in memory with the simulator's writer, lets Sub decode them and compares
// the resulting collections with figures worked out by hand or with the points that went in.
// Decode does this in one go for files that hold together: it writes header, records and stream,
// constructs a Sub and calls parseSport. Tests that expect a refusal construct the Sub themselves,
// so that they can still look at it after the throw. The unit handed to parseSport has to match
// the model the stream was encoded for, since its name selects the delta widths and the row
// interval.
Monitor::Info const EgretUnit(u"Egret", u"Egret", u"", 0);
Monitor::Info const PloverUnit(u"Plover", u"Plover", u"", 0);

// The expectations below lean on these fixed figures. A maximum of 200 makes 100 bpm a share of
// 0.5, the six limits bound five zones (zone 2 starts at 120, zone 4 ends at 180), and the start
// at 7:30 on 5 June 2021 is the base of lap starts and route dates.
ef::Header BodyHeader(std::uint8_t flags, ef::Clock duration) {
    ef::Header h;
    h.start = {2021, 6, 5, 7, 30, 0};
    h.duration = duration;
    h.hrmax = 200;
    h.flags = flags;
    h.limits = {100, 120, 140, 160, 180, 200};
    return h;
}

// The Sub sits behind a pointer, so a Decoded can be returned and moved without moving the Sub
// itself.
struct Decoded {
    std::vector<unsigned char> file;
    std::unique_ptr<Sub> sub;
};

// An exception from parseSport passes through and fails the calling test, so this suits only files
// that must decode. Laps and phases default to none, which leaves a file of header and stream
// alone.
Decoded Decode(ef::Header const& h, Bytes const& stream, Monitor::Info const& unit,
               std::vector<ef::Lap> const& laps = {}, std::vector<ef::Phase> const& phases = {}) {
    Decoded d;
    d.file = ef::write(h, laps, phases, stream);
    d.sub = std::make_unique<Sub>(d.file, 3);
    d.sub->parseSport(d.file, unit);
    return d;
}

// Comparing the keys as whole milliseconds checks the number of rows and their times at once.
template <typename Map>
std::vector<long long> Keys(Map const& map) {
    std::vector<long long> keys;
    for (auto const& entry : map)
        keys.push_back(static_cast<long long>(entry.first));
    return keys;
}

// Dereferences the collection without a check, so the Sub must have been decoded successfully
// before.
std::vector<int> HeartRates(Sub const& sub) {
    std::vector<int> bpm;
    for (auto const& entry : *sub.heartrateSamples())
        bpm.push_back(entry.second.bpm());
    return bpm;
}

// Not decoded means that the collections are absent, not just empty: a successful run without any
// samples leaves them present with size 0 and gives false here. The phases are the exception, as
// they have no absent state to test and can only be empty.
bool NothingDecoded(Sub const& sub) {
    return !sub.laps() && !sub.autolaps() && sub.phases().empty() && !sub.heartrateSamples() &&
           !sub.heartrateMarks() && !sub.speedSamples() && !sub.cadenceSamples() &&
           !sub.paceSamples() && !sub.distanceSamples() && !sub.locationSamples();
}

// The bytes are laid out by hand, so the widths are checked without the encoder. 0x19 0x1F starts
// with flag 0 and the ten bits 0011001000, which is 200 with state 0; then come flag 1 and a delta
// of ones, which is -1 and gives 199. The Egret's fifth delta bit is the top bit of 0x80.
TEST(EgretBody, ModelWidthsIntervalsAndEnd) {
    // Heart rate 200 then the delta 1...1: 5 bits on the Egret, 4 on the Plover.
    auto egret = Decode(BodyHeader(0x01, {0, 0, 10, 0}), {0x19, 0x1F, 0x80}, EgretUnit);
    // The third row would start at 10000, which is the duration itself, so decoding stops before
    // it although bits are left.
    EXPECT_EQ(Keys(*egret.sub->heartrateSamples()), (std::vector<long long>{0, 5000}));
    EXPECT_EQ(HeartRates(*egret.sub), (std::vector<int>{200, 199}));
    ASSERT_EQ(egret.sub->heartrateMarks()->size(), 1u);
    EXPECT_EQ(egret.sub->heartrateMarks()->at(Duration(0u)), 0);

    // Here the stream decides the end: two rows take 11 and 5 bits, exactly the two bytes, long
    // before the 10 seconds are over.
    auto plover = Decode(BodyHeader(0x01, {0, 0, 10, 0}), {0x19, 0x1F}, PloverUnit);
    EXPECT_EQ(Keys(*plover.sub->heartrateSamples()), (std::vector<long long>{0, 1000}));
    EXPECT_EQ(HeartRates(*plover.sub), (std::vector<int>{200, 199}));

    // Plenty of samples; the duration decides where they end.
    struct Case {
        ef::Model model;
        ef::Clock duration;
        std::vector<long long> keys;
    } const cases[] = {
        {ef::Model::Egret, {0, 0, 12, 50}, {0, 5000, 10000}},
        {ef::Model::Egret, {0, 0, 10, 0}, {0, 5000}},
        {ef::Model::Plover,
         {0, 0, 10, 0},
         {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}},
    };
    // Forty points last 200 s on the Egret and 40 s on the Plover, so the stream cannot run out
    // first. A duration of just over 12 s still admits the row at 10000 and stops at 15000, while
    // one of exactly 10 s stops at 10000 without giving that row.
    for (Case const& c : cases) {
        std::vector<ef::Point> points(40);
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i].heartrate = static_cast<std::uint8_t>(100 + i);
        auto d = Decode(BodyHeader(0x01, c.duration), ef::encode(0x01, c.model, points),
                        c.model == ef::Model::Egret ? EgretUnit : PloverUnit);
        EXPECT_EQ(Keys(*d.sub->heartrateSamples()), c.keys);
    }

    // No fields: time passes and nothing is recorded; the other collections
    // exist, empty.
    auto none = Decode(BodyHeader(0x00, {0, 1, 0, 0}), Bytes(20, 0xFF), EgretUnit);
    // A row without fields takes no bits, so the 20 bytes never run out and only the duration ends
    // the loop, after twelve empty steps of 5 s. This guards against a decoder that waits for the
    // stream to end.
    EXPECT_TRUE(none.sub->heartrateSamples()->empty());
    EXPECT_TRUE(none.sub->locationSamples()->empty());
    EXPECT_TRUE(none.sub->laps()->empty());
}

TEST(EgretBody, RowTheStreamEndsWithinGivesNoSamples) {
    // Plover rows of heart rate, speed and distance: 3 flag bits, 10 + 19 +
    // 30 bits. The second row ends within its speed field, so none of its
    // samples are given, not even its complete heart rate.
    ef::Stream stream(0x03, ef::Model::Plover);
    // The first row fills 3 + 59 = 62 bits and is whole, so it must survive what happens to the
    // second.
    stream.sample({ff::absolute(80), ff::absolute(1280), ff::absolute(16000)});
    stream.sample({ff::absolute(81), ff::absolute(1280), ff::absolute(32000)});
    // 80 bits: the first row, then the second one's flags, its heart rate and 5 of the 19 speed
    // bits. That is ten full bytes, so the mask below clears nothing; it matters once keep is
    // changed to a figure that is no multiple of 8.
    std::size_t const keep = 62 + 3 + 10 + 5;
    Bytes body = stream.bytes();
    body.resize((keep + 7) / 8);
    body.back() &= static_cast<unsigned char>(0xFF << (8 - keep % 8) % 8);
    auto d = Decode(BodyHeader(0x03, {0, 1, 0, 0}), body, PloverUnit);
    EXPECT_EQ(HeartRates(*d.sub), std::vector<int>{80});
    EXPECT_EQ(Keys(*d.sub->speedSamples()), std::vector<long long>{0});
    EXPECT_EQ(Keys(*d.sub->distanceSamples()), std::vector<long long>{0});
}

TEST(EgretBody, RunsWrapsAndMarkers) {
    // After two zero deltas a delta flag takes no bits until an absolute
    // value; the 120 after them is read only if the flag-only sample took
    // none. Heart rate wraps at 8 bits.
    ef::Stream stream(0x01, ef::Model::Egret);
    // The state of a heart rate sits above its low 8 bits, so 120 | 1 << 8 is 120 bpm with state
    // 1. The last row adds 1 to 255, and the sum must be cut back to 0.
    for (ff::Value v : {ff::absolute(100), ff::delta(0), ff::delta(0), ff::delta(0),
                        ff::absolute(120 | 1 << 8), ff::absolute(255), ff::delta(1)})
        stream.sample({v});
    auto d = Decode(BodyHeader(0x01, {0, 1, 0, 0}), stream.bytes(), EgretUnit);
    EXPECT_EQ(HeartRates(*d.sub), (std::vector<int>{100, 100, 100, 100, 120, 255, 0}));
    // Markers at the first absolute value and at each change.
    EXPECT_EQ(Keys(*d.sub->heartrateMarks()), (std::vector<long long>{0, 20000, 25000}));

    // 3 is recorded as 2 but kept as the last code: 3, 2, 3 gives 2 thrice.
    std::vector<ef::Point> points(3);
    int const codes[3] = {3, 2, 3};
    for (int i = 0; i < 3; ++i) {
        points[i].heartrate = 150;
        points[i].marker = static_cast<std::uint8_t>(codes[i]);
    }
    auto m = Decode(BodyHeader(0x01, {0, 1, 0, 0}), ef::encode(0x01, ef::Model::Plover, points),
                    PloverUnit);
    // The count is what tells the two readings apart: a decoder that compared the recorded values
    // instead of the codes would see 2 throughout and give a single mark.
    ASSERT_EQ(m.sub->heartrateMarks()->size(), 3u);
    for (auto const& mark : *m.sub->heartrateMarks())
        EXPECT_EQ(mark.second, 2);
}

// A tag selects a factor only when its low two bits are 1; bit 2 then chooses the first source. So
// 5 is source 1, 1 is source 2, and 3 and 0 leave the raw value alone. The distance keeps tag 0
// throughout, which shows that a speed's tag does not reach it.
TEST(EgretBody, SourceTagsCalibrateSpeedAndDistanceApart) {
    struct Case {
        std::uint8_t tag;
        float kmh; // of 10 km/h raw, source 1 doubled, source 2 halved
    } const cases[] = {{5, 20.0f}, {1, 5.0f}, {3, 10.0f}, {0, 10.0f}};
    for (Case const& c : cases) {
        ef::Header h = BodyHeader(0x02, {0, 1, 0, 0});
        // calibrate turns 8192 into 2000 thousandths and 2048 into 500, so the raw speed 1280
        // becomes 2560 (20 km/h) or 640 (5 km/h).
        h.factor1 = 8192;
        h.factor2 = 2048;
        std::vector<ef::Point> points(2);
        for (auto& p : points) {
            p.speed = 1280;
            p.speedTag = c.tag;
            p.distance = 16000; // 1 km
            p.distanceTag = 0;
        }
        auto d = Decode(h, ef::encode(0x02, ef::Model::Plover, points), PloverUnit);
        ASSERT_EQ(d.sub->speedSamples()->size(), 2u) << int(c.tag);
        EXPECT_FLOAT_EQ(d.sub->speedSamples()->begin()->second.kmh(), c.kmh) << int(c.tag);
        // The pace has to follow the calibrated speed: 20 km/h is 180000 ms per km, not the 360000
        // of the raw 10 km/h. The tolerance of 1 ms leaves room for the rounding to whole
        // milliseconds.
        EXPECT_NEAR(static_cast<double>(d.sub->paceSamples()->begin()->second.perkm()),
                    3600000.0 / c.kmh, 1.0);
        EXPECT_DOUBLE_EQ(d.sub->distanceSamples()->begin()->second.kilometers(), 1.0);
    }

    // A speed of 0 gives a pace of two zero durations.
    std::vector<ef::Point> still(1);
    auto d = Decode(BodyHeader(0x02, {0, 1, 0, 0}), ef::encode(0x02, ef::Model::Egret, still),
                    EgretUnit);
    EXPECT_EQ(d.sub->speedSamples()->begin()->second.kmh(), 0.0f);
    EXPECT_EQ(d.sub->paceSamples()->begin()->second.perkm(), Duration());
    EXPECT_EQ(d.sub->paceSamples()->begin()->second.permile(), Duration());
}

TEST(EgretBody, RouteAfterTheFirstFix) {
    // Degrees lie above bit 20 and ten-thousandths of a minute below it: 125000 is 12.5 minutes,
    // or 0.2083333 of a degree.
    std::uint32_t const east = 10u << 20 | 125000u; // 10 degrees 12.5 minutes
    struct Step {
        std::uint32_t lon, lat;
        std::uint8_t status;
        std::uint32_t time;
    } const steps[] = {
        {east, east, 0x03, 100},      // no fix yet: nothing
        {east, east, 0x13, 200},      // fix
        {east, east, 0x23, 300},      // west, fix lost but seen
        {0, east, 0x13, 0},           // zero longitude, a new day
        {east, 95u << 20, 0x53, 500}, // south, latitude beyond 90
    };
    std::vector<ef::Point> points;
    for (Step const& s : steps) {
        ef::Point p;
        p.longitude = s.lon;
        p.latitude = s.lat;
        p.status = s.status;
        p.time = s.time;
        points.push_back(p);
    }
    auto d = Decode(BodyHeader(0x10, {0, 1, 0, 0}), ef::encode(0x10, ef::Model::Plover, points),
                    PloverUnit);
    auto const& route = *d.sub->locationSamples();
    // The row at 0 is missing because no fix had been seen yet. The row at 2000 has no fix either
    // but stays, since one earlier fix is enough for the rest of the route.
    ASSERT_EQ(Keys(route), (std::vector<long long>{1000, 2000, 3000, 4000}));
    Location::Sample const& first = route.at(Duration(1000u));
    EXPECT_NEAR(first.longitude(), 10.2083333, 1e-6);
    EXPECT_EQ(*first.satellites(), 3u);
    EXPECT_EQ(*first.fix(), 1u);
    // The time field counts seconds of the day, so 200 reads as 0:03:20 on the header's date.
    EXPECT_EQ(*first.utc(), DateTime(Date(2021, 6, 5), Time(0, 3, 20)));
    EXPECT_NEAR(route.at(Duration(2000u)).longitude(), -10.2083333, 1e-6);
    Location::Sample const& zero = route.at(Duration(3000u));
    // This row was written with 3 satellites and a fix. A position outside the valid range is
    // still recorded, but with both figures set to 0, and a longitude of exactly 0 counts as
    // outside.
    EXPECT_EQ(*zero.satellites(), 0u);
    EXPECT_EQ(*zero.fix(), 0u);
    // A time of 0 moves the date on by one day. The shift lasts, so the next row, at 500 seconds,
    // is on 6 June as well.
    EXPECT_EQ((*zero.utc()).date(), Date(2021, 6, 6));
    Location::Sample const& south = route.at(Duration(4000u));
    EXPECT_LT(south.latitude(), -90.0);
    EXPECT_EQ(*south.satellites(), 0u);
    EXPECT_EQ((*south.utc()).date(), Date(2021, 6, 6));
}

TEST(EgretBody, EveryRecordedSetComesBackAsRecorded) {
    // Values that mostly repeat or step a little and now and then jump, so
    // that every field reads deltas, zero runs and absolute values, for
    // every set of recorded quantities of both models.
    std::mt19937 random(121);
    // Half of the draws repeat the value, three in eight move it by one and one in eight jumps to
    // a value below `jump`. Stepping down from 0 wraps to the largest 32-bit number, so each
    // caller cuts the result to its field's width.
    auto const walk = [&random](std::uint32_t value, std::uint32_t jump) {
        switch (random() % 8) {
        case 0:
            return static_cast<std::uint32_t>(random() % jump);
        case 1:
        case 2:
            return value + 1;
        case 3:
            return value - 1;
        default:
            return value;
        }
    };
    // The point p lives outside the loop because each point is a step from the one before; fresh
    // points would leave hardly any deltas to read. The fixed seed makes each run test the same
    // values.
    std::vector<ef::Point> points(300);
    ef::Point p;
    for (std::size_t i = 0; i < points.size(); ++i) {
        p.heartrate = static_cast<std::uint8_t>(walk(p.heartrate, 256));
        p.marker = static_cast<std::uint8_t>(random() % 50 == 0 ? random() % 4 : p.marker);
        p.speed = static_cast<std::uint16_t>(walk(p.speed, 0x10000));
        p.speedTag = static_cast<std::uint8_t>(random() % 40 == 0 ? random() % 8 : p.speedTag);
        // A distance has 27 bits in the stream with the source tag above them, so a step beyond
        // that width must be cut off here or it would spill into the tag.
        p.distance = walk(p.distance, 1u << 27) & 0x7FFFFFF;
        p.cadence = static_cast<std::uint8_t>(walk(p.cadence, 256));
        // Degrees in bits 20-27, minutes x 10000 below 60 minutes.
        for (std::uint32_t* coordinate : {&p.longitude, &p.latitude})
            *coordinate = (walk(*coordinate >> 20, 180) & 0xFF) << 20 |
                          walk(*coordinate & 0xFFFFF, 600000) % 600000;
        // Bit 4 is set in each point, so the route starts with the first row and has as many
        // samples as there are points. The occasional draw varies the satellites and the west and
        // south bits.
        p.status = static_cast<std::uint8_t>(0x10 | (random() % 20 == 0 ? random() % 0x70 : 5));
        // Counting up from noon never reaches 0, which the decoder would take as the start of a
        // new day.
        p.time = static_cast<std::uint32_t>(43200 + i);
        points[i] = p;
    }
    for (ef::Model const model : {ef::Model::Egret, ef::Model::Plover})
        for (std::uint8_t flags = 0; flags < 32; ++flags) {
            SCOPED_TRACE(::testing::Message() << "flags " << int(flags) << " model " << int(model));
            int const seconds = model == ef::Model::Egret ? 5 : 1;
            // 1500 s or 300 s, exactly the rows times the interval. The row after the last point
            // would fall on the duration and is not read, so padding at the end of the stream
            // cannot turn into a 301st sample.
            int const total = seconds * static_cast<int>(points.size());
            ef::Header h = BodyHeader(flags, {0, total / 60, total % 60, 0});
            h.start = {2021, 6, 5, 12, 0, 0};
            auto d = Decode(h, ef::encode(flags, model, points),
                            model == ef::Model::Egret ? EgretUnit : PloverUnit);
            Sub const& s = *d.sub;
            // The same masks as the decoder's: 0x02, 0x08 and 0x10 each bring speed and distance
            // with them, and either bit of 0x0C brings the cadence.
            bool const speeds = (flags & 0x1A) != 0, gps = (flags & 0x10) != 0;
            EXPECT_EQ(s.heartrateSamples()->size(), flags & 0x01 ? points.size() : 0u);
            EXPECT_EQ(s.speedSamples()->size(), speeds ? points.size() : 0u);
            EXPECT_EQ(s.paceSamples()->size(), speeds ? points.size() : 0u);
            EXPECT_EQ(s.distanceSamples()->size(), speeds ? points.size() : 0u);
            EXPECT_EQ(s.cadenceSamples()->size(), flags & 0x0C ? points.size() : 0u);
            EXPECT_EQ(s.locationSamples()->size(), gps ? points.size() : 0u);
            std::vector<std::pair<long long, int>> marks, expectedMarks;
            for (auto const& mark : *s.heartrateMarks())
                marks.emplace_back(static_cast<long long>(mark.first), mark.second);
            // No code is -1, so the first point is always expected to give a mark. The loop
            // compares raw codes and records 3 as 2. The decoder learns a code only from an
            // absolute heart rate, so the encoder has to write one wherever the code changes.
            int last = -1;
            for (std::size_t i = 0; i < points.size(); ++i) {
                Duration const key(static_cast<long long>(i) * seconds * 1000);
                ef::Point const& q = points[i];
                if (flags & 0x01) {
                    EXPECT_EQ(s.heartrateSamples()->at(key).bpm(), q.heartrate) << i;
                    if (q.marker != last)
                        expectedMarks.emplace_back(static_cast<long long>(key),
                                                   q.marker == 3 ? 2 : q.marker);
                    last = q.marker;
                }
                if (speeds) {
                    // Compared without calibration although the tags vary, which holds only as
                    // long as the header's factors scale by one, as 4096 does.
                    EXPECT_EQ(s.speedSamples()->at(key).kmh(), static_cast<float>(q.speed / 128.0))
                        << i;
                    // The decoder takes its paces from a table of slots. Comparing with the direct
                    // calculation, for exact equality, shows that a slot never hands out the pace
                    // of another speed.
                    Pace::Sample const pace = Egret::Exercise::paceOf(q.speed);
                    EXPECT_EQ(s.paceSamples()->at(key).perkm(), pace.perkm()) << i;
                    EXPECT_EQ(s.paceSamples()->at(key).permile(), pace.permile()) << i;
                    EXPECT_EQ(s.distanceSamples()->at(key).kilometers(), q.distance / 16.0 / 1000.0)
                        << i;
                }
                if (flags & 0x0C) {
                    EXPECT_EQ(s.cadenceSamples()->at(key), q.cadence) << i;
                }
                if (gps) {
                    Location::Sample const& at = s.locationSamples()->at(key);
                    // 600000 is 60 minutes in ten-thousandths, so the low 20 bits become a
                    // fraction of a degree.
                    double const lon = (q.longitude >> 20) + (q.longitude & 0xFFFFF) / 600000.0;
                    double const lat = (q.latitude >> 20) + (q.latitude & 0xFFFFF) / 600000.0;
                    EXPECT_NEAR(at.longitude(), q.status & 0x20 ? -lon : lon, 1e-9) << i;
                    EXPECT_NEAR(at.latitude(), q.status & 0x40 ? -lat : lat, 1e-9) << i;
                    EXPECT_EQ((*at.utc()).time(), Time(q.time * 1000u)) << i;
                }
            }
            EXPECT_EQ(marks, expectedMarks);
        }
}

// `split` is the time since the start of the exercise at which the lap ended, `time` the lap's own
// length. What is not set here keeps the writer's defaults.
ef::Lap TimedLap(ef::Clock split, ef::Clock time) {
    ef::Lap lap;
    lap.split = split;
    lap.time = time;
    return lap;
}

// Six records end up in two lists: three manual laps, two automatic ones, and the record with
// state 255, which appears in neither and only supplies a base distance. Distances count
// sixteenths of a metre, so 16000 is 1 km.
TEST(EgretLaps, TimesListsAndDistanceBases) {
    ef::Lap first = TimedLap({1, 0, 5, 0}, {0, 10, 0, 0});
    first.first = 1;
    first.distanceA = 16000 - 8; // the record's 8 makes it 1 km
    ef::Lap automatic = TimedLap({0, 5, 0, 0}, {0, 5, 0, 0});
    automatic.state = 1;
    automatic.distanceA = 8000 - 8;
    ef::Lap base = TimedLap({0, 6, 0, 0}, {0, 0, 0, 0});
    base.state = 255;
    base.distanceA = 12000 - 8;
    ef::Lap second = TimedLap({1, 10, 5, 0}, {0, 10, 0, 0});
    second.chain = 2;
    second.distanceA = 40000 - 8;
    ef::Lap automatic2 = TimedLap({0, 10, 0, 0}, {0, 4, 0, 0});
    automatic2.state = 1;
    automatic2.first = 1; // base not 0: measured from it
    automatic2.distanceA = 20000 - 8;
    ef::Lap below = TimedLap({1, 20, 5, 0}, {0, 10, 0, 0});
    below.chain = 2;
    below.distanceA = 100; // below the base: 0

    std::vector<ef::Lap> laps = {first, automatic, base, second, automatic2, below};
    for (std::size_t i = 0; i < laps.size(); ++i)
        laps[i].at = i;
    auto d = Decode(BodyHeader(0x02, {2, 0, 0, 0}), Bytes(10, 0), EgretUnit, laps);

    auto const& manual = *d.sub->laps();
    ASSERT_EQ(manual.size(), 3u);
    // Each list numbers its own laps from 0, regardless of the records of the other kind that lie
    // between them.
    EXPECT_EQ(manual[0]->index(), 0u);
    EXPECT_EQ(manual[2]->index(), 2u);
    EXPECT_EQ(manual[0]->duration().value(), Duration(0u, 10, 0, 0));
    EXPECT_EQ(manual[0]->duration().cumulative(), Duration(1u, 0, 5, 0));
    // The start is the exercise's start plus the split less the lap's length: 7:30:00 + 1:00:05 -
    // 0:10:00.
    EXPECT_EQ(manual[0]->start(), DateTime(2021, 6, 5, 8, 20, 5));
    auto const km = [](Circuit::Lap const* lap) {
        return dynamic_cast<Distance::Lap const&>(*lap).distance().value().kilometers();
    };
    // A manual lap's distance is its total less that of the manual lap before: 1 km from zero,
    // then 2.5 - 1 = 1.5 km. The third total is smaller than the second's and gives 0 instead of a
    // negative figure.
    EXPECT_DOUBLE_EQ(km(manual[0]), 1.0);
    EXPECT_DOUBLE_EQ(km(manual[1]), 1.5);
    EXPECT_DOUBLE_EQ(km(manual[2]), 0.0);

    auto const& autos = *d.sub->autolaps();
    ASSERT_EQ(autos.size(), 2u);
    EXPECT_EQ(autos[1]->index(), 1u);
    EXPECT_DOUBLE_EQ(km(autos[0]), 0.5);
    EXPECT_DOUBLE_EQ(km(autos[1]), 0.5); // from the base of 0.75 km
}

// A lap's parts are base classes of the object that the decoder creates, so the test finds them by
// dynamic_cast. T is no class but a valid stride within the distance part.
TEST(EgretLaps, PartsFollowTheFlagTable) {
    enum { H = 1, S = 2, C = 4, L = 8, T = 16 };
    auto const expected = [](int f) {
        // Spelled out because the parts do not follow from the flag bits one by one: 8 brings a
        // heart-rate part without bit 0, and 19 a cadence part without either bit of 0x0C. A
        // formula here would hide such entries. Flags from 32 on are expected to give a lap
        // without parts, which the loop up to 40 covers.
        int const table[32] = {0,
                               H,
                               S,
                               H | S,
                               C,
                               H | C,
                               S | C,
                               H | S | C,
                               H | S | C,
                               H | S | C | T,
                               H | S | C,
                               H | S | C | T,
                               S | C | T,
                               H | S | C | T,
                               S | C | T,
                               H | S | C | T,
                               S | L,
                               H | S | L,
                               S | L,
                               H | S | C | L,
                               S | C | L,
                               H | S | C | L,
                               S | C | L,
                               H | S | C | L,
                               S | T | L,
                               H | S | T | L,
                               S | T | L,
                               H | S | T | L,
                               S | C | T | L,
                               H | S | C | T | L,
                               S | C | T | L,
                               H | S | C | T | L};
        return f < 32 ? table[f] : 0;
    };
    for (int f = 0; f <= 40; ++f) {
        ef::Header h = BodyHeader(static_cast<std::uint8_t>(f), {0, 1, 0, 0});
        h.code = 0; // running: a stride where the table has one
        ef::Lap lap = TimedLap({0, 1, 0, 0}, {0, 1, 0, 0});
        // Ten steps over a nonzero distance sum, so that a missing stride can only come from the
        // flags and not from a lack of data.
        lap.steps = 10;
        lap.strideSum1 = 16;
        auto d = Decode(h, Bytes(), EgretUnit, {lap});
        ASSERT_EQ(d.sub->laps()->size(), 1u) << f;
        Circuit::Lap const* l = d.sub->laps()->front();
        auto const* distance = dynamic_cast<Distance::Lap const*>(l);
        int const got = (dynamic_cast<Heartrate::Lap const*>(l) ? H : 0) |
                        (dynamic_cast<Speed::Lap const*>(l) ? S : 0) |
                        (dynamic_cast<Cadence::Lap const*>(l) ? C : 0) |
                        (dynamic_cast<Location::Lap const*>(l) ? L : 0) |
                        (distance && distance->stride().valid() ? T : 0);
        EXPECT_EQ(got, expected(f)) << "F " << f;
        EXPECT_EQ(dynamic_cast<Pace::Lap const*>(l) != nullptr, distance != nullptr) << f;
    }
}

// The lap's own speed, its average and its maximum are chosen to differ (10, 6 and 20 km/h), so a
// value that ends up in the wrong place shows. Only the maximum is scaled by the doubled factor.
TEST(EgretLaps, SpeedsPacesHeartRatesAndLocation) {
    ef::Lap lap = TimedLap({0, 10, 0, 0}, {0, 10, 0, 0});
    lap.speed = 1280;        // 10 km/h
    lap.speedMaximum = 1280; // source 1 (doubled): 20 km/h
    // The source of the maximum lies above the lowest bit of the state, which stays 0 so that the
    // lap remains a manual one.
    lap.state = 1 << 1;
    lap.distanceA = 16000 - 8; // 1 km in 10 minutes: 6 km/h
    lap.hr = 100;
    lap.hrAverage = 150;
    lap.hrMaximum = 180;
    lap.lonDegrees = 10;
    lap.lonMinutes = 125000;
    lap.latDegrees = 60;
    lap.satellites = 7;
    lap.fix = true;
    lap.west = true;
    ef::Header h = BodyHeader(0x13, {0, 20, 0, 0});
    h.factor1 = 8192;
    auto d = Decode(h, Bytes(), EgretUnit, {lap});
    Circuit::Lap const* l = d.sub->laps()->front();

    auto const& speed = dynamic_cast<Speed::Lap const&>(*l).speed();
    EXPECT_NEAR(speed.value().kmh(), 10.0f, 0.01f);
    EXPECT_NEAR((*speed.range().average()).kmh(), 6.0f, 0.05f);
    EXPECT_NEAR((*speed.range().maximum()).kmh(), 20.0f, 0.01f);
    EXPECT_FALSE(speed.range().minimum().valid());
    auto const& pace = dynamic_cast<Pace::Lap const&>(*l).pace();
    // 6 minutes per km belongs to the lap speed of 10 km/h; the average of 6 km/h would give
    // 600000.
    EXPECT_EQ(pace.value().perkm(), Duration(360000u));

    auto const& hr = dynamic_cast<Heartrate::Lap const&>(*l).heartrate();
    EXPECT_EQ(hr.value().bpm(), 100);
    EXPECT_FLOAT_EQ(*hr.value().percent(), 0.5f);
    EXPECT_EQ((*hr.range().maximum()).bpm(), 180);

    auto const& place = dynamic_cast<Location::Lap const&>(*l).location();
    // The west flag turns the sign; without the south flag the latitude stays positive.
    EXPECT_NEAR(place.longitude(), -10.2083333, 1e-6);
    EXPECT_NEAR(place.latitude(), 60.0, 1e-9);
    EXPECT_EQ(*place.satellites(), 7u);
    EXPECT_EQ(*place.fix(), 1u);

    // A lap speed of 0: zero paces, 0 km/h.
    auto z = Decode(BodyHeader(0x02, {0, 20, 0, 0}), Bytes(), EgretUnit,
                    {TimedLap({0, 10, 0, 0}, {0, 10, 0, 0})});
    Circuit::Lap const* zl = z.sub->laps()->front();
    EXPECT_EQ(dynamic_cast<Pace::Lap const&>(*zl).pace().value().perkm(), Duration());
    EXPECT_EQ(dynamic_cast<Speed::Lap const&>(*zl).speed().value().kmh(), 0.0f);
    EXPECT_EQ(dynamic_cast<Speed::Lap const&>(*zl).speed().value().mph(), 0.0f);
}

// Ends 10 minutes into the exercise and lasts 5. The callers add the limits, position and repeat
// that their case needs.
ef::Phase TimedPhase(std::uint8_t code, std::uint8_t kind) {
    ef::Phase p;
    p.code = code;
    p.kind = kind;
    p.split = {0, 10, 0, 0};
    p.time = {0, 5, 0, 0};
    return p;
}

TEST(EgretPhases, TypesTargetsFociAndSkips) {
    // The expected types fit a sum of one part for the code (16 for 1, 32 for 2, 64 for 0 and 3)
    // and one for the kind (8, 1, 2, 4 and 4 for 0 to 4): code 3 with kind 0 gives 64 + 8 = 72.
    // Kinds 5 and 7 give no result, yet the file is accepted.
    struct Case {
        std::uint8_t code, kind;
        int type; // -1: no result
    } const cases[] = {{1, 2, 18}, {3, 0, 72}, {2, 1, 33}, {0, 3, 68},
                       {1, 4, 20}, {1, 5, -1}, {1, 7, -1}};
    for (Case const& c : cases) {
        ef::Phase p = TimedPhase(c.code, c.kind);
        p.upper = 2;
        p.lower = 1;
        p.position = 3;
        p.repeat = 2;
        p.inside = {1, 0, 0};
        auto d = Decode(BodyHeader(0x00, {0, 20, 0, 0}), Bytes(), EgretUnit, {}, {p});
        if (c.type < 0) {
            EXPECT_TRUE(d.sub->phases().empty()) << int(c.kind);
            continue;
        }
        ASSERT_EQ(d.sub->phases().size(), 1u);
        Phase::Result const& r = *d.sub->phases().front();
        EXPECT_EQ(r.type(), c.type) << int(c.code) << " " << int(c.kind);
        EXPECT_EQ(r.target(), 2u);
        EXPECT_EQ(r.repeat(), 2u);
        EXPECT_EQ(r.duration().value(), Duration(0u, 5, 0, 0));
        // A phase of kind 0 has no focus, so there is no time inside the limits to ask for either.
        EXPECT_EQ(r.focus().valid(), c.kind != 0);
        if (c.kind != 0) {
            EXPECT_EQ((*r.focus()).inside(), Duration(1u, 0, 0, 0));
        }
    }

    // An empty record and one with a zone that names no zone.
    ef::Phase empty = TimedPhase(1, 0);
    empty.empty = true;
    auto e = Decode(BodyHeader(0x00, {0, 20, 0, 0}), Bytes(), EgretUnit, {}, {empty});
    EXPECT_TRUE(e.sub->phases().empty());

    // Zones run from 1 to 5, so 0 and 6 lie just outside on either side. Unlike the empty record,
    // which is skipped, such a zone refuses the whole file, and the heart rates that the flags
    // announce must be gone too.
    for (std::uint16_t zone : {0, 6}) {
        ef::Phase bad = TimedPhase(1, 2);
        bad.lower = zone;
        bad.upper = 3;
        std::vector<unsigned char> const file =
            ef::write(BodyHeader(0x01, {0, 20, 0, 0}), {}, {bad}, {});
        Sub sub(file, 1);
        EXPECT_THROW(sub.parseSport(file, EgretUnit), Petrel::Corrupted) << zone;
        EXPECT_TRUE(NothingDecoded(sub));
    }
}

TEST(EgretPhases, FocusLimitsDistancesAndClasses) {
    // Zones 2 to 4 of the header limits 100, 120, ... against a maximum of 200.
    ef::Phase zones = TimedPhase(1, 2);
    zones.lower = 2;
    zones.upper = 4;
    ef::Phase speed = TimedPhase(1, 3);
    // 127/128 above 10 km/h, the largest fraction there is: a speed limit keeps only its whole
    // km/h and must come out as 10, not 11.
    speed.lower = 10 * 128 + 127;
    speed.upper = 12 * 128;
    auto d = Decode(BodyHeader(0x00, {0, 20, 0, 0}), Bytes(), EgretUnit, {}, {zones, speed});
    ASSERT_EQ(d.sub->phases().size(), 2u);
    auto const& hr = dynamic_cast<Heartrate::Focus const&>(*d.sub->phases()[0]->focus());
    EXPECT_EQ(hr.limit().minimum().bpm(), 120);
    EXPECT_EQ(hr.limit().maximum().bpm(), 180);
    EXPECT_FLOAT_EQ(*hr.limit().maximum().percent(), 0.9f);
    auto const& fast = dynamic_cast<Speed::Focus const&>(*d.sub->phases()[1]->focus());
    EXPECT_EQ(fast.limit().minimum().kmh(), 10.0f);
    EXPECT_EQ(fast.limit().maximum().kmh(), 12.0f);

    // Position 1 of repeat 1 restarts the phase distance.
    std::vector<ef::Phase> run(3, TimedPhase(1, 0));
    std::uint32_t const totals[3] = {16000, 48000, 64000};
    std::uint8_t const positions[3] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        run[i].distanceA = totals[i] - 8;
        run[i].position = positions[i];
        run[i].repeat = 1;
        run[i].at = static_cast<std::size_t>(i);
    }
    auto r = Decode(BodyHeader(0x02, {0, 20, 0, 0}), Bytes(4, 0), EgretUnit, {}, run);
    ASSERT_EQ(r.sub->phases().size(), 3u);
    double const expected[3] = {1.0, 2.0, 4.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(dynamic_cast<Distance::Phase const&>(*r.sub->phases()[i])
                             .distance()
                             .value()
                             .kilometers(),
                         expected[i]);

    // Classes by the flags.
    struct Case {
        std::uint8_t flags;
        bool heartrate, speed, cadence;
    } const cases[] = {{0x00, false, false, false}, {0x01, true, false, false},
                       {0x02, false, true, false},  {0x04, false, false, true},
                       {0x05, true, false, true},   {0x08, false, true, true},
                       {0x11, true, true, false},   {0x1F, true, true, true}};
    // Phases follow simpler rules than laps: flags 0x08 give no heart-rate part here, whereas the
    // lap table has one. Distance goes with speed in each case.
    for (Case const& c : cases) {
        auto p =
            Decode(BodyHeader(c.flags, {0, 20, 0, 0}), Bytes(), EgretUnit, {}, {TimedPhase(1, 0)});
        Phase::Result const* result = p.sub->phases().front();
        EXPECT_EQ(dynamic_cast<Heartrate::Phase const*>(result) != nullptr, c.heartrate);
        EXPECT_EQ(dynamic_cast<Speed::Phase const*>(result) != nullptr, c.speed);
        EXPECT_EQ(dynamic_cast<Distance::Phase const*>(result) != nullptr, c.speed);
        EXPECT_EQ(dynamic_cast<Cadence::Phase const*>(result) != nullptr, c.cadence);
    }
}

// Starts from a good file and spoils one thing at a time, so that each refusal has a single cause.
// Both laps hang on the second chain, which leaves the first one free for the cases that need it.
TEST(EgretBody, ChainsThatDoNotHoldTogetherDecodeNothing) {
    ef::Header const h = BodyHeader(0x01, {0, 1, 0, 0});
    std::vector<ef::Lap> laps(2, TimedLap({0, 1, 0, 0}, {0, 1, 0, 0}));
    laps[0].chain = laps[1].chain = 2;
    laps[1].at = 4;
    std::vector<ef::Phase> phases = {TimedPhase(1, 0)};
    phases[0].at = 8;
    Bytes const stream(12, 0x55);
    ef::Placement at;
    // The writer reports in `at` where it placed each record. The cases patch a record's link,
    // four bytes into it, through these offsets.
    std::vector<unsigned char> const good = ef::write(h, laps, phases, stream, &at);

    struct Case {
        char const* what;
        std::function<void(std::vector<unsigned char>&)> spoil;
    } const cases[] = {
        {"chain 2 loops",
         [&](auto& f) { ff::put32(f, at.laps[1] + 4, std::uint32_t(at.laps[0])); }},
        {"chain 1 repeats",
         [&](auto& f) {
             // Byte 315 is the number of records on the first lap chain and 345 its head. With a
             // count of 2 and a record that links to itself, the second step finds an offset it
             // already has.
             f[315] = 2;
             ff::put24(f, 345, std::uint32_t(at.laps[0]));
             ff::put32(f, at.laps[0] + 4, std::uint32_t(at.laps[0]));
         }},
        {"chain 1 leaves the file",
         [&](auto& f) {
             f[315] = 1;
             ff::put24(f, 345, std::uint32_t(f.size() + 10));
         }},
        {"a record runs past the end",
         [&](auto& f) { ff::put32(f, at.phases[0] + 4, std::uint32_t(f.size() - 20)); }},
        {"records overlap",
         [&](auto& f) { ff::put32(f, at.laps[0] + 4, std::uint32_t(at.laps[0] + 40)); }},
        {"a bad lap time", [&](auto& f) { f[at.laps[1] + 49] = 0x99; }},
        {"a bad phase time", [&](auto& f) { f[at.phases[0] + 54] = 0x7A; }},
    };
    // The last two cases leave the chains intact, so their refusal comes only when the record
    // times are read. In the overlap case the linked record starts 40 bytes into the first lap,
    // which reaches at least to its time byte at 49.
    for (Case const& c : cases) {
        std::vector<unsigned char> file = good;
        c.spoil(file);
        // Must succeed even for the spoiled file: the constructor reads the header but does not
        // follow the chains.
        Sub sub(file, 1);
        // Runs before the failing one neither add up nor leave anything
        // behind.
        sub.parseSport(good, EgretUnit);
        sub.parseSport(good, EgretUnit);
        EXPECT_EQ(sub.phases().size(), 1u);
        EXPECT_EQ(sub.laps()->size(), 2u);
        EXPECT_EQ(sub.autolaps()->size(), 0u);
        try {
            // The good runs before have filled the collections, so this also shows that a failure
            // removes the earlier results and does not leave them standing beside the error.
            sub.parseSport(file, EgretUnit);
            ADD_FAILURE() << c.what;
        } catch (Petrel::Corrupted const& e) {
            EXPECT_EQ(e.code(), 179) << c.what;
        }
        EXPECT_TRUE(NothingDecoded(sub)) << c.what;
    }

    // A bad record time names its cause.
    std::vector<unsigned char> file = good;
    file[at.laps[0] + 49] = 0x75;
    Sub sub(file, 1);
    try {
        sub.parseSport(file, EgretUnit);
        ADD_FAILURE();
    } catch (Petrel::Corrupted const& e) {
        // The chains are whole here, so the refusal stems from a time value that threw; parseSport
        // has to pass that exception on as the cause.
        EXPECT_NE(e.cause(), nullptr);
    }

    // A record found by two chains is one record of the first kind; a rerun
    // makes no second set of phases.
    std::vector<unsigned char> twice = good;
    // Points the head of the phase chain at the second lap. The lap chain found that record first,
    // so it stays a lap: still two laps and no phase.
    ff::put24(twice, 357, std::uint32_t(at.laps[1]));
    Sub shared(twice, 1);
    shared.parseSport(twice, EgretUnit);
    shared.parseSport(twice, EgretUnit);
    EXPECT_EQ(shared.laps()->size(), 2u);
    EXPECT_TRUE(shared.phases().empty());
    // Needed before the comparison below as well: in `twice` no chain leads to the phase record,
    // so its bytes would still be part of the stream.
    shared.parseSport(good, PloverUnit);
    EXPECT_EQ(shared.phases().size(), 1u);

    // Records are cut out of the stream, which reads as if they were not there.
    auto const plain = Decode(h, stream, PloverUnit);
    EXPECT_EQ(HeartRates(shared), HeartRates(*plain.sub));
    // Two empty lists would be equal too; this makes sure that the comparison above had samples to
    // compare.
    EXPECT_GT(shared.heartrateSamples()->size(), 5u);
    // A unit name that is neither model is refused like a damaged file, and the samples of the
    // successful run before it are dropped.
    EXPECT_THROW(shared.parseSport(good, Monitor::Info(u"Heron", u"", u"", 0)), Petrel::Corrupted);
    EXPECT_TRUE(NothingDecoded(shared));
}

// A long file with route and laps together: 3000 rows of one second with a lap for each 100 rows
// make 30 laps, and the heart-rate state changes once, halfway through at row 1500.
TEST(EgretBody, WriterExampleDecodesWhole) {
    std::vector<unsigned char> const file = ef::example(ef::Model::Plover, 3000, true, 100);
    Sub sub(file, 1);
    sub.parseSport(file, PloverUnit);
    EXPECT_EQ(sub.heartrateSamples()->size(), 3000u);
    EXPECT_EQ(sub.locationSamples()->size(), 3000u);
    EXPECT_EQ(sub.laps()->size(), 30u);
    EXPECT_EQ(Keys(*sub.heartrateMarks()), (std::vector<long long>{0, 1500000}));
    // The last lap ends with the last sample.
    EXPECT_EQ(sub.laps()->back()->duration().cumulative(), Duration(3000000u));
}

} // namespace
