// Lap and phase records of writer-made Avocet files: the lap parts the
// flags choose, lap distances against their references, numbers per kind,
// location and altitude; phase classes, targets, types and focus; records
// that are vacant, of no kind, outside the file or naming no zone.
#include "liborvo/avocet/exercise/sub.h"
#include "liborvo/exercise/phases.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"
#include "tools/orvod-sim/avocetfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Orvo;
using Avocet::Exercise::Records;
using Avocet::Exercise::Sub;
namespace af = orvodsim::avocetfile;

// A two-hour exercise whose flags are left to the caller. The maximum of 200 gives simple shares,
// and the limits supply the ranges for phases that name zones.
af::Header RecordsHeader(std::uint8_t flags) {
    af::Header h;
    h.start = {2022, 8, 14, 6, 0, 0};
    h.duration = {2, 0, 0, 0};
    h.hrmax = 200;
    h.limits = {100, 120, 140, 160, 180, 200};
    h.flags = flags;
    return h;
}

// A file, its record and every record decoded in file order.
struct AvocetDecoded {
    std::vector<unsigned char> file;
    // Filled in by the writer with the offset of each record, so the tests need not work out the
    // file's layout themselves.
    af::Placement where;
    std::unique_ptr<Sub> sub;
};

// Writes the file, builds the record from its front, then feeds it the laps and after them the
// phases, as the caller of Sub has to do. An exception from any record ends the decoding.
AvocetDecoded AvocetDecode(af::Header const& h, std::vector<af::Lap> const& laps,
                           std::vector<af::Phase> const& phases = {}) {
    AvocetDecoded d;
    d.file = af::write(h, laps, phases, &d.where);
    d.sub = std::make_unique<Sub>(d.file, 1);
    // One state serves the whole file. It carries the totals from which the next lap or phase is
    // measured, so a new one for each record would make every distance start from zero.
    Records state;
    for (std::size_t at : d.where.laps)
        d.sub->lap(d.file, at, state);
    for (std::size_t at : d.where.phases)
        d.sub->phase(d.file, at, state);
    return d;
}

// The total is the distance since the start in 1/16 m, as the decoder will see it. The decoder
// adds 8 to the stored sums, so 8 is taken off here; a total below 8 would wrap around. Time and
// split are equal, which puts the lap's start at the exercise's start.
af::Lap ManualLap(std::uint32_t total) {
    af::Lap l;
    l.distanceC = total - 8;
    l.time = {0, 5, 0, 0};
    l.split = {0, 5, 0, 0};
    return l;
}

// The cast to a reference throws std::bad_cast when the lap has no distance part, so a lap of the
// wrong class fails the test instead of giving a number.
double LapKilometers(Circuit::Lap const* lap) {
    return dynamic_cast<Distance::Lap const&>(*lap).distance().value().kilometers();
}

TEST(AvocetLaps, PartsByTheWholeFlagsByte) {
    // These bits name the parts found on a lap and are not the bits of the flags byte.
    enum { H = 1, S = 2, C = 4, L = 8, T = 16, A = 32 };
    struct Case {
        std::uint8_t flags;
        int parts;
    } const cases[] = {
        {0, 0},
        {1, H},
        {2, S},
        {3, H | S},
        {4, C},
        {5, H | C},
        {6, S | C},
        {7, H | S | C},
        {8, S | C | T},
        {13, H | S | C | T},
        {16, S | L | A},
        {19, H | S | L | A},
        {20, S | C | L | A},
        {23, H | S | C | L | A},
        {24, S | L | A | T},
        {25, H | S | L | A | T}, // the stride sensor without cadence
        {30, S | C | L | A | T},
        {31, H | S | C | L | A | T},
        {32, 0},
        {33, 0},
        {255, 0},
    };
    // The parts follow from the whole byte and not from its single bits: 33 and 255 contain the
    // heart rate bit and still give a lap without parts. Phases behave differently, as their own
    // table shows.
    for (Case const& c : cases) {
        af::Lap lap = ManualLap(16008);
        // 1600 sixteenths of a metre over 100 steps make a stride of 100 cm wherever the flags
        // allow one.
        lap.steps = 100;
        lap.strideA = 1600;
        auto const d = AvocetDecode(RecordsHeader(c.flags), {lap});
        // A lap is kept even when its flags give it no parts at all.
        ASSERT_EQ(d.sub->laps()->size(), 1u);
        Circuit::Lap const* l = d.sub->laps()->front();
        auto const* distance = dynamic_cast<Distance::Lap const*>(l);
        // The classes of the lap object tell which parts it has. Stride has no class of its own;
        // it is an optional value of the distance part and must be asked for there.
        int const got = (dynamic_cast<Heartrate::Lap const*>(l) ? H : 0) |
                        (dynamic_cast<Speed::Lap const*>(l) ? S : 0) |
                        (dynamic_cast<Cadence::Lap const*>(l) ? C : 0) |
                        (dynamic_cast<Location::Lap const*>(l) ? L : 0) |
                        (distance && distance->stride().valid() ? T : 0) |
                        (dynamic_cast<Altitude::Lap const*>(l) ? A : 0);
        EXPECT_EQ(got, c.parts) << int(c.flags);
        EXPECT_EQ(dynamic_cast<Pace::Lap const*>(l) != nullptr, distance != nullptr)
            << int(c.flags);
        if (distance && distance->stride().valid()) {
            EXPECT_DOUBLE_EQ((*distance->stride()).centimeters(), 100.0) << int(c.flags);
        }
    }
}

TEST(AvocetLaps, DistancesNumbersAndReferences) {
    // Manual laps measure from the last manual lap, a first lap from zero.
    std::vector<af::Lap> laps = {ManualLap(16008), ManualLap(32008), ManualLap(40008)};
    // Marked as a first lap, this one is measured from zero and gives 2.5005 km. Measured from the
    // lap before, it would be 0.5 km.
    laps[2].first = 1;
    // Automatic laps, with a record that ends none between them.
    for (std::uint32_t total : {8008u, 24008u, 28008u}) {
        af::Lap a = ManualLap(total);
        a.kind = 1;
        a.chain = 2;
        laps.push_back(a);
    }
    // This record ends no lap and so appears in neither list, yet its total of 24008 still becomes
    // the reference for the next automatic lap.
    laps[4].kind = 0xFF;
    auto const d = AvocetDecode(RecordsHeader(0x02), laps);
    ASSERT_EQ(d.sub->laps()->size(), 3u);
    ASSERT_EQ(d.sub->autolaps()->size(), 2u);
    // The first lap keeps the added 8, so 16008 / 16000 is 1.0005. In the second it cancels out:
    // 32008 - 16008 = 16000, exactly one kilometre.
    EXPECT_DOUBLE_EQ(LapKilometers((*d.sub->laps())[0]), 1.0005);
    EXPECT_DOUBLE_EQ(LapKilometers((*d.sub->laps())[1]), 1.0);
    EXPECT_DOUBLE_EQ(LapKilometers((*d.sub->laps())[2]), 2.5005);
    EXPECT_DOUBLE_EQ(dynamic_cast<Distance::Lap const&>(*(*d.sub->laps())[1])
                         .distance()
                         .cumulative()
                         .kilometers(),
                     2.0005);
    // Automatic laps have a reference of their own. This one follows a manual lap with a total of
    // 40008 and is still measured from zero.
    EXPECT_DOUBLE_EQ(LapKilometers((*d.sub->autolaps())[0]), 8008 / 16000.0);
    // From the total of the record that ended no lap.
    EXPECT_DOUBLE_EQ(LapKilometers((*d.sub->autolaps())[1]), 0.25);
    // Each list counts from zero by itself, and the dropped record uses up no number.
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ((*d.sub->laps())[i]->index(), i);
    for (unsigned int i = 0; i < 2; ++i)
        EXPECT_EQ((*d.sub->autolaps())[i]->index(), i);
    // Its start is the exercise's start plus its split less its time.
    EXPECT_EQ((*d.sub->laps())[0]->start(), DateTime(2022, 8, 14, 6, 0, 0));

    // A total below the reference gives no distance.
    auto const back = AvocetDecode(RecordsHeader(0x02), {ManualLap(32008), ManualLap(16008)});
    // In unsigned arithmetic 16008 - 32008 would wrap to a lap of more than 268000 km; the decoder
    // has to catch this and give zero.
    EXPECT_DOUBLE_EQ(LapKilometers((*back.sub->laps())[1]), 0.0);
}

TEST(AvocetLaps, SpeedLocationAndAltitude) {
    af::Lap lap = ManualLap(16008);
    lap.speed = 10 * 128;
    lap.speedMaximum = 12 * 128;
    // This bit makes the average speed come from the sums. The record still counts as a manual
    // lap, so kind is more than a plain number.
    lap.kind = 0x20;
    // The sum is four samples of 11 km/h. Distance over time would give about 12 km/h, so the
    // expected 11 cannot come from there.
    lap.speedC = 11 * 128 * 4;
    lap.speedCount = 4;
    lap.hr = 150;
    lap.hrAverage = 140;
    lap.hrMaximum = 170;
    lap.lonDegrees = 25;
    // Minutes are stored in ten-thousandths: 500000 is 50 minutes, or 0.8333 of a degree.
    lap.lonMinutes = 500000; // bytes 20 A1 07, no satellites
    lap.latDegrees = 60;
    lap.latMinutes = 300000;
    lap.south = true;
    lap.fix = true;
    lap.altitude = 250;
    lap.ascent = 1000;
    lap.descent = 1010;
    auto const d = AvocetDecode(RecordsHeader(0x13), {lap});
    Circuit::Lap const* l = d.sub->laps()->front();
    // The raw bytes are checked as well, so that the writer and the decoder cannot agree on a
    // wrong place or byte order without being noticed.
    EXPECT_EQ(d.file[d.where.laps[0] + 42], 0x20);
    EXPECT_EQ(d.file[d.where.laps[0] + 43], 0xA1);
    EXPECT_EQ(d.file[d.where.laps[0] + 44], 0x07);

    auto const& place = dynamic_cast<Location::Lap const&>(*l).location();
    EXPECT_NEAR(place.longitude(), 25.0 + 50.0 / 60, 1e-9);
    // 300000 is 30 minutes, and the south mark turns 60.5 negative.
    EXPECT_NEAR(place.latitude(), -60.5, 1e-9);
    // No satellites is a value of zero that is present, not an absent one.
    EXPECT_EQ(*place.satellites(), 0u);
    EXPECT_EQ(*place.fix(), 1u);

    auto const& alt = dynamic_cast<Altitude::Lap const&>(*l);
    EXPECT_DOUBLE_EQ(alt.altitude().value().meter(), 250.0);
    EXPECT_DOUBLE_EQ(alt.altitude().value().feet(), 250 / 0.3048 + 0.5);
    // Lap ascents are stored in feet, while the header keeps metres. 1000 ft is 304.8 m and 1010
    // ft is 307.8 m, and both give 305 m. In feet 1010 drops to 1000, so the step is coarser than
    // ten.
    EXPECT_DOUBLE_EQ((*alt.ascent()).meter(), 305.0);
    EXPECT_DOUBLE_EQ((*alt.ascent()).feet(), 1000.0);
    EXPECT_DOUBLE_EQ((*alt.descent()).meter(), 305.0);
    EXPECT_DOUBLE_EQ((*alt.descent()).feet(), 1000.0);

    auto const& speed = dynamic_cast<Speed::Lap const&>(*l).speed();
    // The tolerance is a little more than one stored step of 1/128 km/h.
    EXPECT_NEAR(speed.value().kmh(), 10.0f, 0.01f);
    EXPECT_NEAR((*speed.range().average()).kmh(), 11.0f, 0.01f); // from the sums
    EXPECT_NEAR((*speed.range().maximum()).kmh(), 12.0f, 0.01f);
    auto const& hr = dynamic_cast<Heartrate::Lap const&>(*l).heartrate();
    EXPECT_EQ(hr.value().bpm(), 150);
    EXPECT_FLOAT_EQ(*hr.value().percent(), 0.75f);
    EXPECT_EQ((*hr.range().maximum()).bpm(), 170);

    // Without the sums a lap of no seconds has no average speed.
    lap.kind = 0;
    // With no time there is nothing to divide by. The average is still present and reads zero.
    lap.time = {};
    auto const still = AvocetDecode(RecordsHeader(0x13), {lap});
    EXPECT_EQ(
        (*dynamic_cast<Speed::Lap const&>(*still.sub->laps()->front()).speed().range().average())
            .kmh(),
        0.0f);

    // Without a maximum heart rate no share is made.
    af::Header bare = RecordsHeader(0x01);
    // The lap's own maximum of 170 is still set, but it does not take the place of the missing
    // reference.
    bare.hrmax = 0;
    auto const noshare = AvocetDecode(bare, {lap});
    EXPECT_FALSE(dynamic_cast<Heartrate::Lap const&>(*noshare.sub->laps()->front())
                     .heartrate()
                     .value()
                     .percent()
                     .valid());
}

af::Phase TimedPhase(std::uint8_t code, std::uint8_t kind) {
    af::Phase p;
    p.code = code;
    p.kind = kind;
    // Position 2 keeps the phase from starting afresh, which position 1 of repeat 1 would do.
    p.position = 2;
    p.repeat = 1;
    p.time = {0, 10, 0, 0};
    p.split = {0, 10, 0, 0};
    return p;
}

TEST(AvocetPhases, TypesTargetsAndFocus) {
    af::Phase hr = TimedPhase(1, 1);
    hr.lower = 120;
    hr.upper = 150;
    hr.inside = {0, 2, 0};
    af::Phase speed = TimedPhase(2, 3);
    // In 1/128 km/h, 0x0A00 is 2560 or 20 km/h, and 0x0C80 is 3200 or 25 km/h.
    speed.lower = 0x0A00;
    speed.upper = 0x0C80;
    af::Phase none = TimedPhase(0, 0);
    none.position = 0;
    af::Phase zones = TimedPhase(3, 2);
    // These are zone numbers counted from one, not heart rates.
    zones.lower = 2;
    zones.upper = 4;
    auto const d = AvocetDecode(RecordsHeader(0x01), {}, {hr, speed, none, zones});
    ASSERT_EQ(d.sub->phases().size(), 4u);
    auto const& p = d.sub->phases();
    // The type is the sum of a part from the code and a part from the kind. Code 1 gives 16, code
    // 2 gives 32, and codes 3 and 0 give 64; kinds 0, 1, 2 and 3 add 8, 1, 2 and 4. Code 0 with
    // kind 0 is therefore 72.
    EXPECT_EQ(p[0]->type(), 17);
    EXPECT_EQ(p[1]->type(), 32 + 4);
    EXPECT_EQ(p[2]->type(), 72);
    EXPECT_EQ(p[3]->type(), 64 + 2);
    // The target is the position less one, so it counts from zero.
    EXPECT_EQ(p[0]->target(), 1u);
    // Position 0 less one wraps to the largest 32-bit value, and that value is passed on as it is.
    EXPECT_EQ(p[2]->target(), 4294967295u);
    EXPECT_EQ(p[0]->repeat(), 1u);

    auto const& hf = dynamic_cast<Heartrate::Focus const&>(*p[0]->focus());
    EXPECT_EQ(hf.limit().minimum().bpm(), 120);
    EXPECT_EQ(hf.limit().maximum().bpm(), 150);
    EXPECT_EQ(hf.inside(), Duration(0, 0, 2, 0, 0));
    // The flags record heart rate only, yet the speed focus is made: the focus follows the phase's
    // kind and not what was measured.
    auto const& sf = dynamic_cast<Speed::Focus const&>(*p[1]->focus());
    EXPECT_EQ(sf.limit().minimum().kmh(), 20.0f);
    EXPECT_EQ(sf.limit().maximum().kmh(), 25.0f);
    EXPECT_FALSE(p[2]->focus().valid());
    auto const& zf = dynamic_cast<Heartrate::Focus const&>(*p[3]->focus());
    // Zone 2 starts at the second limit, 120, and zone 4 ends at the fifth, 180.
    EXPECT_EQ(zf.limit().minimum().bpm(), 120);
    EXPECT_EQ(zf.limit().maximum().bpm(), 180);
}

TEST(AvocetPhases, ClassesDistancesAndDroppedRecords) {
    struct Case {
        std::uint8_t flags;
        bool heartrate, speed, cadence;
    } const cases[] = {
        {0x00, false, false, false}, {0x01, true, false, false}, {0x21, true, false, false},
        {0x05, true, false, true},   {0x04, false, false, true}, {0x10, false, true, false},
        {0x0A, false, true, true},   {0x13, true, true, false},  {0x19, true, true, true},
    };
    // Here the bits count one by one: 0x21 keeps its heart rate although the same byte leaves a
    // lap without parts. Distance comes and goes with speed.
    for (Case const& c : cases) {
        auto const d = AvocetDecode(RecordsHeader(c.flags), {}, {TimedPhase(1, 0)});
        ASSERT_EQ(d.sub->phases().size(), 1u);
        Phase::Result const* r = d.sub->phases()[0];
        SCOPED_TRACE(int(c.flags));
        EXPECT_EQ(dynamic_cast<Heartrate::Phase const*>(r) != nullptr, c.heartrate);
        EXPECT_EQ(dynamic_cast<Speed::Phase const*>(r) != nullptr, c.speed);
        EXPECT_EQ(dynamic_cast<Distance::Phase const*>(r) != nullptr, c.speed);
        EXPECT_EQ(dynamic_cast<Cadence::Phase const*>(r) != nullptr, c.cadence);
    }

    // Phase 1 of repeat 1 starts afresh; vacant records and kinds 5 to 7
    // give nothing.
    std::vector<af::Phase> run(5, TimedPhase(1, 0));
    std::uint32_t const totals[5] = {16000, 32000, 48000, 64000, 80000};
    // The decoder adds 8 again, so after this the totals are whole kilometres.
    for (int i = 0; i < 5; ++i)
        run[static_cast<std::size_t>(i)].distanceA = totals[i] - 8;
    run[0].position = 1;
    run[1].empty = true;
    run[2].kind = 5;
    run[4].position = 1;
    auto const d = AvocetDecode(RecordsHeader(0x02), {}, run);
    ASSERT_EQ(d.sub->phases().size(), 3u);
    // The first phase runs from zero, 1 km. The next one kept has a total of 64000 and also gives
    // 1 km, because the dropped record before it has moved the reference to 48000; measured from
    // the first phase it would be 3 km. The last starts afresh and gives its whole 80000, 5 km.
    double const expected[3] = {1.0, 1.0, 5.0};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(dynamic_cast<Distance::Phase const&>(*d.sub->phases()[i])
                             .distance()
                             .value()
                             .kilometers(),
                         expected[i])
            << i;
}

TEST(AvocetRecords, RefusedRecords) {
    // A zone number that names no zone.
    for (std::uint16_t lower : {0, 1, 6}) {
        af::Phase p = TimedPhase(1, 2);
        p.lower = lower;
        // The pairs are 0 to 3, 1 to 6 and 6 to 3. Zones are numbered 1 to 5, so in each pair just
        // one end is wrong, and either end must be enough for a refusal.
        p.upper = lower == 1 ? 6 : 3;
        std::vector<unsigned char> const file = af::write(RecordsHeader(0x01), {}, {p});
        Sub sub(file, 1);
        Records state;
        try {
            sub.phase(file, 400, state);
            ADD_FAILURE() << lower;
        } catch (Petrel::Corrupted const& e) {
            // Records outside the file throw the same type, so the code is compared as well.
            EXPECT_EQ(e.code(), 179);
        }
        // A refused record must leave no half-made phase behind.
        EXPECT_TRUE(sub.phases().empty());
    }

    // A time that is no time throws even for a record that yields nothing.
    af::Phase vacant = TimedPhase(1, 0);
    vacant.empty = true;
    // The times are checked before the record is found to be vacant, so a bad split counts even
    // here.
    vacant.split.minutes = 60;
    af::Lap none = ManualLap(16008);
    none.kind = 0xFF;
    none.time.seconds = 70;
    af::Placement where;
    std::vector<unsigned char> const file =
        af::write(RecordsHeader(0x01), {ManualLap(16008), none}, {vacant}, &where);
    Sub sub(file, 1);
    Records state;
    sub.lap(file, where.laps[0], state);
    EXPECT_THROW(sub.lap(file, where.laps[1], state), Exception::Argument<void>);
    EXPECT_THROW(sub.phase(file, where.phases[0], state), Exception::Argument<void>);
    EXPECT_EQ(sub.laps()->size(), 1u); // what came before stays

    // Records are read only inside the file.
    for (std::uint64_t at :
         {std::uint64_t(file.size()), std::uint64_t(file.size() - 87), std::uint64_t(~0ULL - 10)}) {
        // The first offset leaves no bytes and the second leaves 87, too few for either record.
        // The third is so near the top of the 64-bit range that adding a record's length would
        // wrap to a small number, so a bounds check that merely compares the sum with the file
        // size would let it through.
        EXPECT_THROW(sub.lap(file, at, state), Petrel::Corrupted) << at;
        EXPECT_THROW(sub.phase(file, at, state), Petrel::Corrupted) << at;
    }
    // These 300 bytes are fewer than the header alone takes, and a lap at their very start is
    // refused.
    std::vector<unsigned char> const cut(file.begin(), file.begin() + 300);
    EXPECT_THROW(sub.lap(cut, 0, state), Petrel::Corrupted);
    // None of the refused reads above has added a lap.
    EXPECT_EQ(sub.laps()->size(), 1u);
}

} // namespace
