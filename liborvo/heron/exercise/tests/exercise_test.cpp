// The Heron exercise decoder on writer-made files: the sport record and its
// summary, the main header, the lap and phase records, the phase and lap
// classes, and files that lie about their own layout.
#include "liborvo/heron/exercise/main.h"
#include "liborvo/heron/exercise/phases.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/heron/exercise/zone.h"
#include "liborvo/heron/lap.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"
#include "liborvo/text/con7.h"
#include "tools/orvod-sim/heronfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using namespace Orvo;
using Heron::Exercise::Main;
using Heron::Exercise::Sub;
namespace hf = orvodsim::heronfile;

// The static is built on the first call and lives until the program ends, so the reference stays
// valid in every test.
Monitor::Info const& NoInfo() {
    static Monitor::Info const info(u"", u"", u"", 0);
    return info;
}

// Encodes into a buffer of 15 bytes and passes on only the n bytes that the encoder reports.
hf::Name Con7Name(std::u16string const& text) {
    unsigned char buffer[15];
    unsigned int const n = Text::Con7().encode(text, buffer, 15);
    return hf::name(std::vector<std::uint8_t>(buffer, buffer + n));
}

// The common starting point: a one-hour run with five zones, 100 to 120 up to 180 to 200. Tests
// change only the fields they are about, so a new value here can upset the expected numbers of
// many of them.
hf::Sport RunSport() {
    hf::Sport s;
    s.name = Con7Name(u"Run");
    s.start = {2021, 6, 5, 7, 30, 0};
    s.duration = {1, 0, 0, 0};
    s.hrmax = 190;
    s.borders = {100, 120, 140, 160, 180, 200};
    return s;
}

// Builds the first sport of a one-sport file with index 7 and no owner. The file's bytes are gone
// when this returns, so every check on the result also relies on the Sub having copied what it
// needs.
std::unique_ptr<Sub> Single(hf::Sport const& sport, hf::Header header = hf::Header()) {
    orvodsim::Bytes const file = hf::write(header, {sport});
    return std::make_unique<Sub>(file, 7, 0, nullptr);
}

// As Single, but also decodes laps, phases and samples. The unique_ptr frees the Sub if the
// decoding throws.
std::unique_ptr<Sub> Parsed(hf::Sport const& sport) {
    orvodsim::Bytes const file = hf::write(hf::Header(), {sport});
    auto sub = std::make_unique<Sub>(file, 7, 0, nullptr);
    sub->parseMultisport(file, NoInfo(), 0);
    return sub;
}

// Passes only if `f` throws Petrel::Corrupted with code 179. Returning normally is recorded as a
// failure, and an exception of another type leaves the helper and fails the test.
template <typename F>
void ExpectCorrupted(F f) {
    try {
        f();
        ADD_FAILURE() << "no Corrupted";
    } catch (Petrel::Corrupted const& e) {
        EXPECT_EQ(e.code(), 179);
    }
}

// Checks how the identity bytes become a Sport::Result, with values on both sides of each
// comparison.
TEST(HeronSub, SportTypeNameAndUnit) {
    struct Case {
        std::uint8_t kind;
        Sport::Type type;
    } const cases[] = {{0, Sport::Running}, {1, Sport::Cycling}, {2, Sport::Swimming},
                       {3, Sport::Misc},    {7, Sport::Running}};
    for (Case const& c : cases) {
        hf::Sport s = RunSport();
        s.kind = c.kind;
        EXPECT_EQ(Single(s)->sport().type(), c.type) << int(c.kind);
    }
    hf::Sport s = RunSport();
    // A suffix of 2 is added to the name, so "Run" becomes "Run 2"; unit 1 selects pace.
    s.suffix = 2;
    s.speedUnit = 1;
    s.preset = 1;
    s.identifier = {1, 2, 3, 4};
    auto sub = Single(s);
    EXPECT_EQ(sub->sport().sport(), u"Run 2");
    EXPECT_EQ(sub->sport().speed_unit(), Sport::Speed::AsPace);
    EXPECT_TRUE(sub->sport().preset());
    EXPECT_EQ(sub->identifier(), (std::vector<unsigned char>{1, 2, 3, 4}));
    // A Sub has no name of its own: the text read from the record belongs to the sport.
    EXPECT_FALSE(sub->name().valid());
    EXPECT_EQ(sub->index(), 7u);
    // Only the exact values 2 and 1 count: suffix 1 adds nothing to the name and unit 5 falls back
    // to speed.
    s.suffix = 1;
    s.speedUnit = 5;
    EXPECT_EQ(Single(s)->sport().sport(), u"Run");
    EXPECT_EQ(Single(s)->sport().speed_unit(), Sport::Speed::AsSpeed);
}

// Sets the header's user values next to a sport with its own maximum heart rate, to show which of
// the two each value is read from.
TEST(HeronSub, StartDurationAndUserValues) {
    hf::Sport s = RunSport();
    // The last part counts hundredths of a second, so 25 is 250 ms and the whole duration 8130250
    // ms.
    s.duration = {2, 15, 30, 25};
    hf::Header h;
    h.birthday = {1985, 1, 1};
    h.height = 180;
    h.weight = 170;
    h.hrsit = 55;
    h.vo2max = 48;
    h.gender = 3;
    auto sub = Single(s, h);
    EXPECT_EQ(sub->start(), DateTime(2021, 6, 5, 7, 30, 0));
    EXPECT_EQ(static_cast<long long>(sub->duration()), ((2 * 60 + 15) * 60 + 30) * 1000LL + 250);
    EXPECT_EQ(*sub->birthday(), Date(1985, 1, 1));
    EXPECT_EQ(*sub->gender(), Female);
    // 180 cm is 70.87 inches and reads back as 71 whole ones.
    EXPECT_EQ(static_cast<double>((*sub->height()).imperial()), 71.0);
    EXPECT_DOUBLE_EQ((*sub->weight()).pounds(), 170.0);
    EXPECT_EQ(*sub->hrsit(), 55);
    EXPECT_EQ(*sub->vo2max(), 48);
    // 190 is the maximum from RunSport's record, not a header value.
    EXPECT_EQ(*sub->hrmax(), 190);
    // The file has a single sport, so the Sub names itself as parent although the owner passed was
    // null.
    EXPECT_EQ(sub->parent(), sub.get());
}

// Shows that the parent depends on the count in the header and not on the owner argument alone.
TEST(HeronSub, ParentIsTheOwnerOfAMultisportFile) {
    orvodsim::Bytes const file = hf::write(hf::Header(), {RunSport(), RunSport()});
    int owner = 0;
    // The constructor only stores this pointer and the test only compares it, so the address of an
    // int will do. It must never be dereferenced.
    auto* fake = reinterpret_cast<Exercise::Abstract*>(&owner);
    EXPECT_EQ(Sub(file, 1, 1, fake).parent(), fake);
    hf::Header single;
    // Two records are written but the count says one, so the owner is ignored and the Sub is its
    // own parent.
    single.count = 1;
    orvodsim::Bytes const one = hf::write(single, {RunSport(), RunSport()});
    Sub sub(one, 1, 1, fake);
    EXPECT_EQ(sub.parent(), &sub);
}

// Goes from heart rate alone to a running record with everything, then takes single conditions
// away. Values that were not recorded must be invalid Optionals, not zeros.
TEST(HeronSub, RecordedQuantitiesByFlags) {
    hf::Sport s = RunSport();
    s.flags = 0x01;
    s.hrAverage = 130;
    s.hrMinimum = 90;
    s.hrMaximum = 175;
    s.energy = 600;
    s.fat = 30;
    auto hr = Single(s);
    EXPECT_EQ((*hr->heartrate().average()).bpm(), 130);
    // The percentage refers to RunSport's maximum of 190: 175 / 190 is about 0.92.
    EXPECT_FLOAT_EQ(*(*hr->heartrate().maximum()).percent(), Heartrate::Bpm2Percent(190, 175));
    EXPECT_EQ((*hr->heartrate().minimum()).bpm(), 90);
    // The record counts energy in thousands, so 600 becomes 600000; the fat share of 30 percent
    // becomes 0.3.
    EXPECT_EQ(hr->consumption().calories(), 600000u);
    EXPECT_FLOAT_EQ(*hr->consumptionFraction(), 0.3f);
    EXPECT_FALSE(hr->speed().average().valid());
    EXPECT_FALSE(hr->pace().maximum().valid());
    EXPECT_FALSE(hr->distance().valid());
    EXPECT_FALSE(hr->speedSensor().valid());
    EXPECT_FALSE(hr->cadence().average().valid());
    EXPECT_FALSE(hr->runningValue().valid());

    // 0x09 joins heart rate (0x01) with 0x08, which brings speed, cadence and, for a run, stride
    // length.
    s.flags = 0x09;
    s.running = 48;
    s.stride = 95;
    s.speedAverage = 1280;
    // The zero maximum exercises the special case of the pace conversion, where a speed of 0 has
    // no finite pace.
    s.speedMaximum = 0;
    s.distance = 16000;
    s.cadenceAverage = 80;
    s.cadenceMaximum = 95;
    auto all = Single(s);
    EXPECT_EQ(*all->runningValue(), 48u);
    EXPECT_DOUBLE_EQ((*all->strideLength()).centimeters(), 95.0);
    EXPECT_FLOAT_EQ((*all->speed().average()).kmh(), 10.0f);
    // 1280 / 128 is 10 km/h, and 3600 s / 10 is 360 s, or 360000 ms, per kilometre.
    EXPECT_EQ(static_cast<long long>((*all->pace().average()).perkm()), 360000);
    // The pace of the zero speed is present and holds zero in both units, rather than being left
    // out.
    EXPECT_EQ(static_cast<long long>((*all->pace().maximum()).perkm()), 0);
    EXPECT_EQ(static_cast<long long>((*all->pace().maximum()).permile()), 0);
    EXPECT_DOUBLE_EQ((*all->distance()).kilometers(), 1.0);
    EXPECT_EQ(*all->cadence().average(), 80);
    EXPECT_EQ(*all->cadence().maximum(), 95);
    EXPECT_FALSE(all->cadence().minimum().valid());
    EXPECT_FALSE(all->speed().minimum().valid());
    EXPECT_TRUE(all->speedSensor().valid());

    // The flags still allow a running value, but a stored zero counts as none.
    s.running = 0;
    EXPECT_FALSE(Single(s)->runningValue().valid());
    // The same flags on a cycling record: stride length belongs to Running alone, while the
    // cycling duration and equipment name now appear.
    s.kind = 1;
    auto cycling = Single(s);
    EXPECT_FALSE(cycling->strideLength().valid());
    EXPECT_TRUE(cycling->cyclingDuration().valid());
    EXPECT_TRUE(cycling->equipmentName().valid());
}

// Follows one record through three states: a higher measured maximum, a maximum with a high byte,
// and a second set of borders that is read only on request.
TEST(HeronSub, ZoneReferenceAndSecondBorders) {
    hf::Sport s = RunSport();
    s.hrmax = 180;
    // 0x00BE is 190, above the user's 180, so the limits are percentages of 190.
    s.hrMaximum = 0x00BE;
    // The hours may exceed a day: 26 hours read back as 1 day and 2 hours.
    s.zones[0] = {26, 5, 4};
    auto first = Single(s);
    ASSERT_EQ(first->zones().size(), 5u);
    // zones() hands out base pointers, and only the Heron class has the second limits that base()
    // returns, so the cast is needed to see them.
    auto const* zone = dynamic_cast<Heron::Exercise::Zone const*>(first->zones()[0]);
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(*zone->limit().minimum().percent(), 100.0f / 190.0f);
    EXPECT_EQ(zone->inside().days(), 1u);
    EXPECT_EQ(zone->inside().hours(), 2);
    EXPECT_FALSE(zone->base().valid());
    // The last zone ends at the sixth border, 200.
    EXPECT_EQ(dynamic_cast<Heartrate::Zone const*>(first->zones()[4])->limit().maximum().bpm(), 200);

    // The whole word, 426, is compared with 180 and wins, but only its low byte, 170, becomes the
    // reference. Zone 1 then ends at 140 / 170.
    s.hrMaximum = 0x01AA;
    // Each second border is one above the first, so the set differs; still no zone shows it until
    // compare274 is set.
    s.second = {101, 121, 141, 161, 181, 201};
    auto low = Single(s);
    zone = dynamic_cast<Heron::Exercise::Zone const*>(low->zones()[1]);
    EXPECT_FLOAT_EQ(*zone->limit().maximum().percent(), 140.0f / 170.0f);
    EXPECT_FALSE(zone->base().valid()) << "compared only when asked to";

    s.compare274 = 1;
    auto compared = Single(s);
    zone = dynamic_cast<Heron::Exercise::Zone const*>(compared->zones()[1]);
    ASSERT_TRUE(zone->base().valid());
    // Zone 1 starts at the second border of the second set, 121.
    EXPECT_EQ((*zone->base()).minimum().bpm(), 121);
}

// Starts from a full race pace and removes parts: first the sign changes, then the offset goes,
// then the whole result.
TEST(HeronSub, RacePace) {
    hf::Sport s = RunSport();
    s.racePace = 1;
    s.raceOffsetSet = 1;
    // Stored in units of ten: 250 becomes 2500, negative unless `positive` is set.
    s.raceOffset = 250;
    s.raceDistance = 160000;
    // 25 hours and 30 minutes read back as 1 day, 1 hour and 30 minutes.
    s.raceTarget = {25, 30, 0};
    auto negative = Single(s);
    ASSERT_TRUE(negative->racePace().valid());
    EXPECT_EQ(*(*negative->racePace()).offset(), -2500);
    EXPECT_DOUBLE_EQ((*negative->racePace()).distance().kilometers(), 10.0);
    EXPECT_EQ((*negative->racePace()).duration().days(), 1u);
    EXPECT_EQ((*negative->racePace()).duration().hours(), 1);
    s.positive = 1;
    EXPECT_EQ(*(*Single(s)->racePace()).offset(), 2500);
    // Without this field only the offset is absent; target and distance are still there, unlike
    // with racePace at 0 below.
    s.raceOffsetSet = 0;
    EXPECT_FALSE((*Single(s)->racePace()).offset().valid());
    s.racePace = 0;
    EXPECT_FALSE(Single(s)->racePace().valid());
}

// Calls the static tests on the second record of a file, so that a test which always looked at the
// first one would show up.
TEST(HeronSub, RecordTests) {
    hf::Sport s = RunSport();
    s.flags = 0x08;
    s.running = 3;
    orvodsim::Bytes const file = hf::write(hf::Header(), {RunSport(), s});
    EXPECT_FALSE(Sub::hasHeartrate(file, 1));
    EXPECT_TRUE(Sub::hasSpeed(file, 1));
    EXPECT_TRUE(Sub::hasCadence(file, 1));
    // Running value 3 and a speed bit are there, but the heart rate bit is not, and all three are
    // required.
    EXPECT_FALSE(Sub::hasRunningValue(file, 1));
    EXPECT_FALSE(Sub::isTypeTwo(file, 1));
    // The static function answers with its fixed 50.0 and not with the record's stride; only the
    // constructor reads that.
    EXPECT_DOUBLE_EQ((*Sub::initialStrideLength(file, 1)).centimeters(), 50.0);
    EXPECT_FALSE(Sub::initialStrideLength(file, 0).valid());
    EXPECT_FALSE(Sub::initialRacePace(file, 1).valid());
}

// With a maximum of 0 there is nothing to divide by, so the percentage is left out while the heart
// rate itself remains. The zone check also relies on hrMaximum keeping its default: a higher
// measured value would become the reference.
TEST(HeronSub, MaximumHeartRateZeroGivesNoPercent) {
    hf::Sport s = RunSport();
    s.flags = 0x01;
    s.hrmax = 0;
    s.hrAverage = 120;
    auto sub = Single(s);
    EXPECT_FALSE((*sub->heartrate().average()).percent().valid());
    auto const* zone = dynamic_cast<Heartrate::Zone const*>(sub->zones()[0]);
    EXPECT_FALSE(zone->limit().minimum().percent().valid());
}

// Builds a Main from a header with no sport records behind it, so everything checked here must
// come from the header alone.
TEST(HeronMain, Header) {
    hf::Header h;
    // In the header it is this value that brings the heart rate summary, whereas a sport's record
    // uses 0x01.
    h.flags = 0x04;
    h.energy = 500;
    h.fat = 40;
    h.hrAverage = 130;
    h.hrMinimum = 90;
    h.hrMaximum = 175;
    h.hrmax = 190;
    h.distance = 64000;
    h.duration = {2, 15, 30, 25};
    h.start = {2021, 6, 5, 7, 30, 9};
    h.borders = {100, 120, 140, 160, 180, 200};
    // These values differ from the borders, so limits taken from the wrong set would fail the loop
    // below.
    h.between = {1, 2, 3, 4, 5, 6};
    h.zones[2] = {25, 0, 0};
    h.count = 3;
    orvodsim::Bytes const header = hf::write(h, {});
    // 64000 is 0xFA00, and the low byte comes first. This pins the writer's byte order before the
    // decoder is tried, so an error can be told apart from one in the decoder.
    ASSERT_EQ(header[4], 0x00);
    ASSERT_EQ(header[5], 0xFA);
    Main main(nullptr, header, 12);
    EXPECT_EQ(main.consumption().calories(), 500000u);
    EXPECT_FLOAT_EQ(*main.consumptionFraction(), 0.4f);
    EXPECT_EQ((*main.heartrate().minimum()).bpm(), 90);
    EXPECT_EQ((*main.heartrate().average()).bpm(), 130);
    EXPECT_EQ((*main.heartrate().maximum()).bpm(), 175);
    EXPECT_FLOAT_EQ(*(*main.heartrate().maximum()).percent(), Heartrate::Bpm2Percent(190, 175));
    // 64000 / 16000 is 4 km, the same unit as in a sport's record.
    EXPECT_DOUBLE_EQ((*main.distance()).kilometers(), 4.0);
    EXPECT_EQ(main.duration(), Duration(2u, 15, 30, 250));
    EXPECT_EQ(main.start(), DateTime(2021, 6, 5, 7, 30, 9));
    ASSERT_EQ(main.zones().size(), 5u);
    for (unsigned int k = 0; k < 5; ++k) {
        auto const* zone = dynamic_cast<Heartrate::Zone const*>(main.zones()[k]);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->limit().minimum().bpm(), 100 + 20 * k);
        EXPECT_EQ(zone->limit().maximum().bpm(), 120 + 20 * k);
    }
    // The 25 hours of the third zone come back as 1 day and 1 hour.
    EXPECT_EQ(main.zones()[2]->inside(), Duration(1u, 1, 0, 0, 0));
    // The list has one slot for each sport the header counts, and the slots are null until build()
    // runs.
    EXPECT_EQ(main.sports().size(), 3u);
    EXPECT_EQ(main.sports()[0], nullptr);
    EXPECT_EQ(main.index(), 0u);
    EXPECT_TRUE(main.identifier().empty());
    EXPECT_EQ(*main.name(), u"Multisport");
    // A Main is the top of its exercise and so names itself as parent.
    EXPECT_EQ(main.parent(), &main);
    EXPECT_EQ(main.file(), 12u);
    EXPECT_EQ(*main.birthday(), Date(1985, 1, 1));
    EXPECT_EQ(static_cast<double>((*main.height()).imperial()), 71.0);

    // Without the flag the summary is empty, but the fat share is still a valid Optional that
    // holds 0.
    h.flags = 0x00;
    Main empty(nullptr, hf::write(h, {}), 12);
    EXPECT_EQ(empty.consumption().calories(), Consumption::Sample().calories());
    EXPECT_FLOAT_EQ(*empty.consumptionFraction(), 0.0f);
    EXPECT_FALSE(empty.heartrate().average().valid());
    EXPECT_FALSE(empty.heartrate().minimum().valid());
}

// build() has to create each sport with the Main as owner and also decode it.
TEST(HeronMain, BuildsItsSports) {
    hf::Sport bike = RunSport();
    bike.kind = 1;
    orvodsim::Bytes const file = hf::write(hf::Header(), {RunSport(), bike});
    Main main(nullptr, file, 4);
    main.build(file, NoInfo());
    ASSERT_EQ(main.sports().size(), 2u);
    auto const* second = dynamic_cast<Sub const*>(main.sports()[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->sport().type(), Sport::Cycling);
    EXPECT_EQ(second->parent(), &main);
    // 4 is the file number given to the Main, not the sport's position in the list.
    EXPECT_EQ(second->index(), 4u);
    // laps() is null until a sport is decoded, so a pointer here proves that build() ran the
    // decoding, even for a sport without laps.
    EXPECT_NE(second->laps(), nullptr);
}

// Manual and automatic laps go to separate lists, and each list has its own indexes and its own
// start times.
TEST(HeronLaps, IndexesAndStartsPerList) {
    hf::Sport s = RunSport();
    s.flags = 0x01;
    hf::Lap first;
    first.time = {0, 1, 0, 0};
    hf::Lap automatic;
    automatic.automatic = true;
    // Chain 1 puts this lap in the automatic list. It is written between the two manual ones, so a
    // shared counter would give the second manual lap index 2.
    automatic.chain = 1;
    automatic.time = {0, 2, 0, 0};
    hf::Lap second;
    second.time = {0, 1, 30, 0};
    second.split = {0, 2, 30, 0};
    s.laps = {first, automatic, second};
    auto sub = Parsed(s);
    ASSERT_EQ(sub->laps()->size(), 2u);
    ASSERT_EQ(sub->autolaps()->size(), 1u);
    DateTime const start(2021, 6, 5, 7, 30, 0);
    Circuit::Lap const& a = *(*sub->laps())[0];
    Circuit::Lap const& b = *(*sub->laps())[1];
    Circuit::Lap const& c = *(*sub->autolaps())[0];
    EXPECT_EQ(a.index(), 0u);
    EXPECT_EQ(a.start(), start);
    EXPECT_EQ(b.index(), 1u);
    // One minute after the start: only the first manual lap comes before it. Counting the
    // automatic lap of two minutes would give 7:33.
    EXPECT_EQ(b.start(), DateTime(2021, 6, 5, 7, 31, 0));
    EXPECT_EQ(b.duration().value(), Duration(0u, 1, 30, 0));
    // The duration's value is the lap's own time, its cumulative part the split of 2:30.
    EXPECT_EQ(b.duration().cumulative(), Duration(0u, 2, 30, 0));
    EXPECT_EQ(c.index(), 0u);
    // The automatic list starts again from the beginning of the sport.
    EXPECT_EQ(c.start(), start);
}

// One lap is decoded under eight flag values. The casts show which interfaces the chosen lap class
// has, and the value checks run only where the interface is there.
TEST(HeronLaps, KindsAndValues) {
    hf::Lap lap;
    lap.hr = 150;
    lap.hrAverage = 140;
    lap.hrMaximum = 170;
    lap.speed = 1280;
    lap.stride = 90;
    lap.cadence = 80;
    lap.total = 32000;
    lap.distance = 16000;
    // 0x7A120 is 500000, which is 50 minutes in ten-thousandths. With 24 degrees west that makes
    // -24.8333.
    lap.lonMinutes = 0x7A120;
    lap.satellites = 5;
    lap.lonDegrees = 24;
    lap.west = true;
    struct Case {
        std::uint8_t flags;
        bool heartrate, speed, stride, cadence, location;
    } const cases[] = {
        {0x00, false, false, false, false, false}, {0x20, false, false, false, false, false},
        {0x01, true, false, false, false, false},  {0x08, true, true, false, true, false},
        {0x09, true, true, true, true, false},     {0x11, true, true, false, false, true},
        {0x13, true, true, false, true, true},     {0x0C, false, true, true, true, false},
    };
    for (Case const& c : cases) {
        hf::Sport s = RunSport();
        s.flags = c.flags;
        s.laps = {lap};
        auto sub = Parsed(s);
        ASSERT_EQ(sub->laps()->size(), 1u);
        Circuit::Lap const* l = (*sub->laps())[0];
        SCOPED_TRACE(int(c.flags));
        auto const* hr = dynamic_cast<Heartrate::Lap const*>(l);
        auto const* speed = dynamic_cast<Speed::Lap const*>(l);
        auto const* pace = dynamic_cast<Pace::Lap const*>(l);
        auto const* distance = dynamic_cast<Distance::Lap const*>(l);
        auto const* cadence = dynamic_cast<Cadence::Lap const*>(l);
        auto const* location = dynamic_cast<Location::Lap const*>(l);
        EXPECT_EQ(hr != nullptr, c.heartrate);
        EXPECT_EQ(speed != nullptr, c.speed);
        EXPECT_EQ(pace != nullptr, c.speed);
        EXPECT_EQ(distance != nullptr, c.speed);
        EXPECT_EQ(cadence != nullptr, c.cadence);
        EXPECT_EQ(location != nullptr, c.location);
        if (hr) {
            EXPECT_EQ(hr->heartrate().value().bpm(), 150);
            EXPECT_EQ((*hr->heartrate().range().maximum()).bpm(), 170);
            // A lap has an average and a maximum heart rate but no minimum.
            EXPECT_FALSE(hr->heartrate().range().minimum().valid());
        }
        if (speed) {
            EXPECT_EQ(static_cast<long long>(pace->pace().value().perkm()), 360000);
            EXPECT_FLOAT_EQ(speed->speed().value().kmh(), 10.0f);
            // The averages of pace and speed are valid Optionals that hold zero, so a caller can't
            // tell from validity alone that no average was read.
            EXPECT_EQ(static_cast<long long>((*pace->pace().range().average()).perkm()), 0);
            EXPECT_FLOAT_EQ((*speed->speed().range().average()).kmh(), 0.0f);
            // 16000 units are the lap's own kilometre, 32000 the two covered so far.
            EXPECT_DOUBLE_EQ(distance->distance().value().kilometers(), 1.0);
            EXPECT_DOUBLE_EQ(distance->distance().cumulative().kilometers(), 2.0);
            EXPECT_EQ(distance->stride().valid(), c.stride);
        }
        if (cadence) {
            EXPECT_EQ(cadence->cadence().value(), 80);
        }
        if (location) {
            EXPECT_NEAR(location->location().longitude(), -24.8333, 1e-4);
            // The satellite count shares a byte with the top of the longitude minutes, so this
            // also checks that the two are split correctly.
            EXPECT_EQ(*location->location().satellites(), 5u);
            EXPECT_EQ(*location->location().fix(), 0u);
        }
    }
}

// Checks the writer itself, byte by byte. The other location tests decode what it wrote, so a
// mistake made on both sides would cancel out there.
TEST(HeronLaps, LocationBytes) {
    hf::Lap lap;
    lap.lonMinutes = 0x7A120;
    lap.satellites = 5;
    lap.lonDegrees = 24;
    lap.west = true;
    hf::Sport s = RunSport();
    s.laps = {lap};
    orvodsim::Bytes const file = hf::write(hf::Header(), {s});
    // The first lap record follows the header and the single sport record directly.
    std::size_t const at = hf::HeaderSize + hf::RecordSize;
    EXPECT_EQ(file[at + 30], 0x20);
    EXPECT_EQ(file[at + 31], 0xA1);
    // Two values share this byte: the low half is the 7 that tops 0x7A120, the high half the 5
    // satellites.
    EXPECT_EQ(file[at + 32], 0x57);
    EXPECT_EQ(file[at + 33], 24);
    EXPECT_EQ(file[at + 36], 0x20);
}

// A phase whose time inside, below and above its target (1:45 in all) differs from its own time of
// 2:30.5, so a test can tell which of the two the decoder used.
hf::Phase GuidedPhase(std::uint8_t kind) {
    hf::Phase p;
    p.kind = kind;
    p.target = 3;
    p.repeat = 2;
    p.inside = {0, 1, 0};
    p.below = {0, 0, 30};
    p.above = {0, 0, 15};
    p.time = {0, 2, 30, 50};
    p.split = {0, 5, 0, 0};
    p.name = Con7Name(u"WARM");
    return p;
}

// Covers the kinds of target, the translation of each kind into a type, and the two sources of a
// phase's time.
TEST(HeronPhases, TypeFocusAndTime) {
    hf::Sport s = RunSport();
    s.flags = 0x01;
    hf::Phase hr = GuidedPhase(0x05);
    // Only the low bytes count for heart rate limits: 0x82 is 130 and 0xA0 is 160.
    hr.lower = 0x0182;
    hr.upper = 0x01A0;
    hf::Phase speed = GuidedPhase(0x0E);
    // Speed limits lose their fraction: 1300 / 128 is 10.16 and reads as 10, 1000 / 128 is 7.81
    // and reads as 7.
    speed.upper = 1300;
    speed.lower = 1000;
    hf::Phase zones = GuidedPhase(0x09);
    // These limits are zone numbers: the lower end of zone 2 is 120 and the upper end of zone 3 is
    // 160.
    zones.lower = 2;
    zones.upper = 3;
    hf::Phase free = GuidedPhase(0x02);
    hf::Phase skipped = GuidedPhase(0x15);
    hf::Phase zero = GuidedPhase(0x05);
    zero.target = 0;
    s.phases = {hr, speed, zones, free, skipped, zero};
    auto sub = Parsed(s);
    // Six phases go in and five come out, since kind 0x15 yields no result. Every later phase
    // therefore moves up one place.
    ASSERT_EQ(sub->phases().size(), 5u);

    Phase::Result const& a = *sub->phases()[0];
    EXPECT_EQ(a.type(), 0x11);
    EXPECT_EQ(a.name(), u"WARM");
    // The record counts targets from 1 and the result from 0, so 3 becomes 2.
    EXPECT_EQ(a.target(), 2u);
    EXPECT_EQ(a.repeat(), 2u);
    // A phase with a target lasts as long as its parts: 1:00 inside, 0:30 below and 0:15 above.
    EXPECT_EQ(a.duration().value(), Duration(0u, 1, 45, 0));
    EXPECT_EQ(a.duration().cumulative(), Duration(0u, 5, 0, 0));
    auto const& hrFocus = dynamic_cast<Heartrate::Focus const&>(*a.focus());
    EXPECT_EQ(hrFocus.limit().minimum().bpm(), 130);
    EXPECT_EQ(hrFocus.limit().maximum().bpm(), 160);
    EXPECT_EQ(hrFocus.inside(), Duration(0u, 1, 0, 0));
    EXPECT_EQ(hrFocus.below(), Duration(0u, 0, 30, 0));
    EXPECT_EQ(hrFocus.above(), Duration(0u, 0, 15, 0));
    // The class of the phase follows the sport's flags, here heart rate alone; the kind of target
    // only decides the focus.
    EXPECT_NE(dynamic_cast<Heron::Exercise::HrPhase const*>(&a), nullptr);

    Phase::Result const& b = *sub->phases()[1];
    EXPECT_EQ(b.type(), 0x24);
    // A speed focus is possible although this sport records no speed.
    auto const& speedFocus = dynamic_cast<Speed::Focus const&>(*b.focus());
    EXPECT_FLOAT_EQ(speedFocus.limit().minimum().kmh(), 7.0f);
    EXPECT_FLOAT_EQ(speedFocus.limit().maximum().kmh(), 10.0f);

    Phase::Result const& c = *sub->phases()[2];
    EXPECT_EQ(c.type(), 0x12);
    auto const& zoneFocus = dynamic_cast<Heartrate::Focus const&>(*c.focus());
    EXPECT_EQ(zoneFocus.limit().minimum().bpm(), 120);
    EXPECT_EQ(zoneFocus.limit().maximum().bpm(), 160);

    Phase::Result const& d = *sub->phases()[3];
    EXPECT_EQ(d.type(), 0x28);
    EXPECT_FALSE(d.focus().valid());
    // Without a target there are no parts to add up, so the phase's own time is used, with 50
    // hundredths as 500 ms.
    EXPECT_EQ(d.duration().value(), Duration(0u, 2, 30, 500));

    // Target 0 wraps around to the largest 32-bit value when 1 is taken from it. Index 4 is the
    // sixth phase written, because the skipped one left no gap.
    EXPECT_EQ(sub->phases()[4]->target(), 4294967295u);
}

// Here the interfaces match the flags exactly, unlike the lap classes: 0x01 gives heart rate, 0x02
// and 0x08 speed with distance, 0x04 and 0x08 cadence.
TEST(HeronPhases, ClassByRecordedQuantities) {
    struct Case {
        std::uint8_t flags;
        bool heartrate, speed, cadence;
    } const cases[] = {{0x00, false, false, false}, {0x01, true, false, false},
                       {0x05, true, false, true},   {0x02, false, true, false},
                       {0x06, false, true, true},   {0x04, false, false, true},
                       {0x03, true, true, false},   {0x09, true, true, true}};
    for (Case const& c : cases) {
        hf::Sport s = RunSport();
        s.flags = c.flags;
        hf::Phase p = GuidedPhase(0x02);
        p.hr = 150;
        p.cadence = 85;
        p.stride = 99;
        p.speed = 1280;
        s.phases = {p};
        auto sub = Parsed(s);
        ASSERT_EQ(sub->phases().size(), 1u);
        Phase::Result const* r = sub->phases()[0];
        SCOPED_TRACE(int(c.flags));
        auto const* hr = dynamic_cast<Heartrate::Phase const*>(r);
        auto const* speed = dynamic_cast<Speed::Phase const*>(r);
        auto const* distance = dynamic_cast<Distance::Phase const*>(r);
        auto const* cadence = dynamic_cast<Cadence::Phase const*>(r);
        EXPECT_EQ(hr != nullptr, c.heartrate);
        EXPECT_EQ(speed != nullptr, c.speed);
        EXPECT_EQ(distance != nullptr, c.speed);
        EXPECT_EQ(cadence != nullptr, c.cadence);
        if (hr) {
            EXPECT_EQ(hr->heartrate().value().bpm(), 150);
        }
        if (speed) {
            EXPECT_FLOAT_EQ(speed->speed().value().kmh(), 10.0f);
        }
        if (distance) {
            // Every class with distance can hold a stride, but in these cases only 0x09, the one
            // with bit 0x08, fills it in.
            EXPECT_EQ(distance->stride().valid(), c.flags == 0x09);
        }
        if (cadence) {
            EXPECT_EQ(cadence->cadence().value(), 85);
        }
    }
}

// Each block damages a copy of one good file in a single place, so the refusal can only come from
// that change.
TEST(HeronFile, RecordsOutsideTheFileAreCorrupt) {
    hf::Sport s = RunSport();
    s.laps = {hf::Lap()};
    s.phases = {GuidedPhase(0x05)};
    orvodsim::Bytes const good = hf::write(hf::Header(), {s});

    // One byte short of a whole record.
    orvodsim::Bytes shortRecord(good.begin(), good.begin() + hf::HeaderSize + hf::RecordSize - 1);
    ExpectCorrupted([&] { Sub(shortRecord, 0, 0, nullptr); });
    // The flag byte itself is still inside the file; the test is refused all the same because the
    // whole record has to fit.
    ExpectCorrupted([&] { Sub::hasSpeed(shortRecord, 0); });
    // A chain to a second sport that is not there.
    ExpectCorrupted([&] { Sub(good, 0, 1, nullptr); });
    // 66 bytes end just before byte 66, the one that holds the number of sports.
    ExpectCorrupted([&] { Main(nullptr, orvodsim::Bytes(66, 0), 0); });

    std::size_t const rec = hf::HeaderSize;
    // The lap record runs past the end.
    orvodsim::Bytes lap = good;
    // Bytes 256 to 258 of the record hold a file offset, low byte first. It now points ten bytes
    // before the end, too close for a lap record to fit.
    lap[rec + 256] = static_cast<std::uint8_t>(lap.size() - 10);
    lap[rec + 257] = static_cast<std::uint8_t>((lap.size() - 10) >> 8);
    lap[rec + 258] = 0;
    // The constructor does not follow the laps, so it accepts this file and only the decoding
    // below may refuse it.
    Sub sub(lap, 0, 0, nullptr);
    ExpectCorrupted([&] { sub.parseMultisport(lap, NoInfo(), 0); });
    // The same lap twice in the first chain.
    orvodsim::Bytes twice = good;
    twice[rec + 225] = 2;
    std::size_t const at = rec + hf::RecordSize;
    // The lap's link receives the lap's own offset, low byte first, so the next lap is the same
    // one again.
    twice[at + 4] = static_cast<std::uint8_t>(at);
    twice[at + 5] = static_cast<std::uint8_t>(at >> 8);
    ExpectCorrupted([&] { Sub(twice, 0, 0, nullptr).parseMultisport(twice, NoInfo(), 0); });
    // A phase chain that comes back to itself.
    orvodsim::Bytes loop = good;
    // The phase record lies behind the one lap record.
    std::size_t const phase = at + hf::LapSize;
    loop[phase + 4] = static_cast<std::uint8_t>(phase);
    loop[phase + 5] = static_cast<std::uint8_t>(phase >> 8);
    ExpectCorrupted([&] { Sub(loop, 0, 0, nullptr).parseMultisport(loop, NoInfo(), 0); });
}

// Zone numbers are turned into borders, and only six borders exist. A lower limit takes the border
// where its zone starts, an upper limit the one where its zone ends.
TEST(HeronFile, ZoneNumbersWithoutBorderAreCorrupt) {
    struct Case {
        std::uint16_t lower, upper;
        bool good;
    } const cases[] = {{1, 5, true}, {6, 5, true}, {0, 3, false}, {7, 3, false}, {2, 6, false}};
    // A lower zone of 6 still finds the last border, 200, though only five zones exist, while an
    // upper zone of 6 would need a seventh. Lower zone 0 lies before the first border. The order
    // of the two limits is not checked: 6 to 5 is accepted.
    for (Case const& c : cases) {
        hf::Sport s = RunSport();
        hf::Phase p = GuidedPhase(0x09);
        p.lower = c.lower;
        p.upper = c.upper;
        s.phases = {p};
        orvodsim::Bytes const file = hf::write(hf::Header(), {s});
        Sub sub(file, 0, 0, nullptr);
        if (c.good) {
            sub.parseMultisport(file, NoInfo(), 0);
            EXPECT_EQ(sub.phases().size(), 1u);
        } else {
            ExpectCorrupted([&] { sub.parseMultisport(file, NoInfo(), 0); });
        }
    }
}

TEST(HeronFile, RandomBytesNeverCrash) {
    // The seed is fixed and this generator is defined by the standard, so every run tries the same
    // files and a failing round can be repeated.
    std::mt19937 random(38);
    hf::Sport s = RunSport();
    // Sets the five lowest flag bits, so that rounds with little damage reach the decoding of
    // every quantity.
    s.flags = 0x1F;
    s.laps = {hf::Lap(), hf::Lap()};
    s.phases = {GuidedPhase(0x05), GuidedPhase(0x0E)};
    orvodsim::Bytes const base = hf::write(hf::Header(), {s, s});
    for (int round = 0; round < 3000; ++round) {
        orvodsim::Bytes file = base;
        // The length goes from 0 to 39 bytes beyond the original; added bytes are zero.
        file.resize(random() % (base.size() + 40));
        // Changes at most 23 bytes, which leaves much of the structure intact and lets the decoder
        // get past its first checks. The test for an empty file avoids a remainder by zero.
        for (int n = random() % 24; n > 0 && !file.empty(); --n)
            file[random() % file.size()] = static_cast<std::uint8_t>(random());
        // Refusing a damaged file with one of the library's own exceptions is fine; any other type
        // escapes and fails the test.
        try {
            Main main(nullptr, file, 1);
            main.build(file, NoInfo());
        } catch (Exception::Abstract const&) {
        }
        try {
            // Tried in a block of its own, so a file that Main refuses still reaches Sub. The
            // sport alternates between the two records.
            Sub sub(file, 1, round % 2, nullptr);
            sub.parseMultisport(file, NoInfo(), round % 2);
        } catch (Exception::Abstract const&) {
        }
    }
}

// Constructs the phase class directly, without a file, and reads every argument back through the
// interface it belongs to.
TEST(HeronPhaseClasses, FullCadPhaseKeepsWhatItWasGiven) {
    Speed::Focus const focus(Limit<Speed::Sample>(Speed::Sample(7.0f), Speed::Sample(10.0f)));
    Essential<Heartrate::Sample> const hr(Heartrate::Sample(150), Range<Optional<Heartrate::Sample>>());
    Essential<Speed::Sample> const speed(Speed::Sample(12.0f), Range<Optional<Speed::Sample>>());
    Cumulative<Distance::Sample> const distance(Distance::Sample(1.0), Distance::Sample(3.0));
    Optional<Length::Sample> const stride(Length::Sample(80.0));
    Essential<unsigned char> const cadence(90, Range<Optional<unsigned char>>());
    Cumulative<Duration> const time(Duration(60000u), Duration(120000u));
    std::unique_ptr<Phase::Result> phase(new Heron::Exercise::FullCadPhase(
        u"RUN", 0x14, 4, 2, time, focus, hr, speed, distance, stride, cadence));
    EXPECT_EQ(phase->name(), u"RUN");
    EXPECT_EQ(phase->type(), 0x14);
    // The class keeps 4 as given; taking 1 from a target is the decoder's work.
    EXPECT_EQ(phase->target(), 4u);
    EXPECT_EQ(phase->repeat(), 2u);
    EXPECT_EQ(phase->duration().cumulative(), Duration(120000u));
    EXPECT_TRUE(phase->focus().valid());
    EXPECT_EQ(dynamic_cast<Heartrate::Phase&>(*phase).heartrate().value().bpm(), 150);
    EXPECT_FLOAT_EQ(dynamic_cast<Speed::Phase&>(*phase).speed().value().kmh(), 12.0f);
    EXPECT_DOUBLE_EQ((*dynamic_cast<Distance::Phase&>(*phase).stride()).centimeters(), 80.0);
    EXPECT_EQ(dynamic_cast<Cadence::Phase&>(*phase).cadence().value(), 90);
    // The shorter constructor takes no focus, and focus() must then be an invalid Optional.
    std::unique_ptr<Phase::Result> plain(new Heron::Exercise::CadPhase(u"", 0x48, 0, 0, time, cadence));
    EXPECT_FALSE(plain->focus().valid());
}

// A Heron::Lap has six lap interfaces, each with an index(). All of them must reach the same index
// 3 that was passed once.
TEST(HeronLapClass, SharesOneCircuitLap) {
    Heron::Lap const lap(3, DateTime(2021, 1, 2, 3, 4, 5),
                         Cumulative<Duration>(Duration(1000u), Duration(2000u)),
                         Essential<Heartrate::Sample>(), Essential<Speed::Sample>(),
                         Essential<Pace::Sample>(), Cumulative<Distance::Sample>(),
                         Essential<unsigned char>(), Location::Sample(1.0, 2.0),
                         Optional<Length::Sample>(Length::Sample(70.0)));
    EXPECT_EQ(static_cast<Heartrate::Lap const&>(lap).index(), 3u);
    EXPECT_EQ(static_cast<Speed::Lap const&>(lap).index(), 3u);
    EXPECT_EQ(static_cast<Pace::Lap const&>(lap).index(), 3u);
    EXPECT_EQ(static_cast<Distance::Lap const&>(lap).index(), 3u);
    EXPECT_EQ(static_cast<Cadence::Lap const&>(lap).index(), 3u);
    EXPECT_EQ(static_cast<Location::Lap const&>(lap).index(), 3u);
    // In a copy the shared base is set up by the most derived class. If that were forgotten, the
    // index would fall back to a default while the other values were still copied.
    Heron::Lap copy(lap);
    EXPECT_EQ(copy.index(), 3u);
    // Location::Sample takes the longitude first, so 2.0 is the latitude.
    EXPECT_DOUBLE_EQ(copy.location().latitude(), 2.0);
    EXPECT_DOUBLE_EQ((*copy.stride()).centimeters(), 70.0);
    // This conversion compiles only while Circuit::Lap is a single, unambiguous base. The lap is
    // then deleted through that base pointer, as Sub does with its laps.
    std::unique_ptr<Circuit::Lap> owned(new Heron::Lap(lap));
    EXPECT_EQ(owned->start(), DateTime(2021, 1, 2, 3, 4, 5));
}

} // namespace
