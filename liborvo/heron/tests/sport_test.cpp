// The Heron sport trainer against the simulator's Heron: which exchanges
// each operation runs, what the unit holds afterwards, and what the trainer
// keeps.
#include "liborvo/heron/tests/mounted.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/exception_templates.h"

#include <algorithm>
#include <cstring>

using orvodsim::Bytes;
using orvodsim::HeronSports;

namespace {

// Fixture that puts a trainer on top of a simulated unit. Tests shape the unit's memory directly
// through Hold() or editSports(), run a trainer operation, then compare the logged command codes
// and the memory left behind. Clearing the log before an operation is what limits the comparison
// to that operation's own commands.
class Sports : public Mounted {
protected:
    // The base set-up has to run before attach(). trainer() dereferences the pointer kept here, so
    // it must not be called earlier.
    void SetUp() override {
        Mounted::SetUp();
        heron = &attach();
    }

    O::Heron::Sport::Trainer& trainer() { return *heron; }

    // `n` sports: the presets, then user sports named "User 5" on.
    void Hold(unsigned n) {
        // With n of 5 or less the loop does nothing and only the count changes. A larger n writes
        // slots 5 to n - 1, so it must stay within the unit's slots.
        unit->editSports([n](HeronSports& sports) {
            for (unsigned s = 5; s < n; ++s) {
                // The record starts as zeros, so every setting but the name at offset 0 and the
                // type code at byte 68 reads as zero.
                Bytes record(HeronSports::RecordSize, 0);
                Bytes const name = HeronSports::text("User " + std::to_string(s), 15);
                std::copy(name.begin(), name.end(), record.begin());
                record[68] = 3;
                sports.records[s] = record;
                sports.icons[s] = HeronSports::icon(orvodsim::sportPictogram("other"));
            }
            // The count decides which slots exist. After Hold(7) the unit has User 5 and User 6,
            // and slot 7 is the first free one, where a new sport may be written.
            sports.count = n;
        });
    }

    O::Heron::Monitor* heron = nullptr;
};

// A user sport of type `type` with every sensor switched on.
O::Sport::Profile NewSport(O::Sport::Type type) {
    // Whatever is not set below, such as the display views and the reminder, keeps the trainer's
    // default.
    O::Sport::Profile profile = O::Heron::Sport::Trainer::Default();
    profile.name(u"Kayak");
    profile.type(type);
    profile.hr(O::Sport::Sensor::On);
    profile.gps(O::Sport::Sensor::On);
    // Only a running sport sends stride, so for another type this setting does not reach the unit
    // and reads back as Off.
    profile.stride(O::Sport::Sensor::On);
    // The two pixels span columns 30 to 40, so the unit stores a width of 11. The margin of 30 is
    // not stored, which is why a read returns the picture centred instead of where it was drawn.
    O::Logo::Monochrome icon(61, 43);
    icon.pixel(30, 20, true);
    icon.pixel(40, 21, true);
    profile.icon(O::Sport::Icon(icon));
    profile.volume(3);
    return profile;
}

} // namespace

TEST_F(Sports, CapacityLoadsThePresetsOnceInOneExchange) {
    Hold(8);
    EXPECT_EQ(trainer().presets(), 5u);
    EXPECT_EQ(trainer().capacity(), 15u);
    // One 247 reads the count, then each sport costs a 203 for its record and a 212 for its icon.
    // Eight sports give 1 + 2 x 8 = 17 codes, so user sports are read along with the presets.
    std::vector<unsigned> expected{247};
    for (int k = 0; k < 8; ++k) {
        expected.push_back(203);
        expected.push_back(212);
    }
    EXPECT_EQ(Codes(), expected);
    unit->clearLog();
    // The capacity is 15 whatever the count, and a second call is answered from what the trainer
    // kept.
    EXPECT_EQ(trainer().capacity(), 15u);
    EXPECT_TRUE(unit->log().empty());

    O::Sport::Profile const& cycling = trainer().profile(2);
    EXPECT_TRUE(cycling.preset());
    EXPECT_EQ(cycling.name().value(), u"Cycling 2");
    EXPECT_EQ(cycling.type().value(), O::Sport::Cycling);
    EXPECT_EQ(cycling.equipment().value(), O::Sport::Equipment(1));
    // The unit's 38 columns of the cycling pictogram come back centred,
    // from column 11 on, the right way up.
    auto const* icon = dynamic_cast<O::Logo::Monochrome const*>(cycling.icon().bitmap());
    ASSERT_NE(icon, nullptr);
    orvodsim::Pictogram const& pictogram = orvodsim::sportPictogram("cycling");
    // Mismatches are summed so that a wrong picture gives one failure instead of up to 61 x 43.
    // The margin is (61 - 38) / 2, cut to 11; testing x >= 11 first keeps the unsigned x - 11 from
    // wrapping round.
    unsigned wrong = 0;
    for (unsigned y = 0; y < 43; ++y)
        for (unsigned x = 0; x < 61; ++x)
            wrong += icon->pixel(x, y) != (x >= 11 && pictogram.pixel(x - 11, y)) ? 1 : 0;
    EXPECT_EQ(wrong, 0u);
    // Read again, a preset refreshes its settings from the record.
    EXPECT_EQ(cycling.hr().value(), O::Sport::Sensor::On);
    EXPECT_EQ(cycling.display().view(0).enabled().value(), true);
    EXPECT_EQ(cycling.display().view(0).element(0).type().value(), 6u);
    EXPECT_EQ(cycling.display().view(2).enabled().value(), false);
}

// What the trainer does before capacity() is first called.
enum class First { ReadPreset, ReadUser, WriteNew };

class PresetsAfter : public Sports, public ::testing::WithParamInterface<First> {};

// Each parameter touches one slot before the presets are loaded. Such an early access must neither
// pass for a finished load nor leave a preset in the wrong slot.
TEST_P(PresetsAfter, CapacityPutsTheUnitsPresetsIntoTheirSlots) {
    Hold(8);
    switch (GetParam()) {
    case First::ReadPreset:
        trainer().profile(2);
        break;
    case First::ReadUser:
        trainer().profile(7);
        break;
    case First::WriteNew:
        // With eight sports held, slot 8 is the first free one, so this write appends.
        trainer().profile(8, NewSport(O::Sport::Swimming));
        break;
    }
    // Taken after the switch because the write case adds a sport: the load then runs 1 + 2 x 9 =
    // 19 commands instead of 17.
    unsigned const count = unit->sports().count;
    unit->clearLog();
    EXPECT_EQ(trainer().capacity(), 15u);
    EXPECT_EQ(Codes().size(), 1u + 2u * count);
    unit->clearLog();
    EXPECT_EQ(trainer().capacity(), 15u);
    EXPECT_TRUE(unit->log().empty());

    char const* const names[] = {"Running", "Cycling", "Cycling 2", "Swimming", "Other sport"};
    for (unsigned slot = 0; slot < 5; ++slot) {
        O::Sport::Profile const& read = trainer().profile(slot);
        EXPECT_TRUE(read.preset()) << slot;
        std::u16string const name(names[slot], names[slot] + std::strlen(names[slot]));
        EXPECT_EQ(read.name().value(), name) << slot;
    }
    // Written back, a preset keeps the unit's own name and type bytes.
    HeronSports const before = unit->sports();
    // Copied by value, so the write below gets a profile separate from the one the trainer holds.
    O::Sport::Profile const swimming = trainer().profile(3);
    trainer().profile(3, swimming);
    HeronSports const after = unit->sports();
    EXPECT_EQ(after.records[3][69], before.records[3][69]);
    // The first 30 bytes are two name fields of 15 bytes, the same name in two encodings.
    EXPECT_TRUE(std::equal(before.records[3].begin(), before.records[3].begin() + 30,
                           after.records[3].begin()));
    EXPECT_EQ(after.count, count);
}

// The suffixes become part of the test names and must differ. A new First value needs its own
// case, or it would share the default's name.
INSTANTIATE_TEST_SUITE_P(Heron, PresetsAfter,
                         ::testing::Values(First::ReadPreset, First::ReadUser, First::WriteNew),
                         [](::testing::TestParamInfo<First> const& first) {
                             switch (first.param) {
                             case First::ReadPreset:
                                 return "ReadingAPresetSlot";
                             case First::ReadUser:
                                 return "ReadingAUserSlot";
                             default:
                                 return "WritingANewSport";
                             }
                         });

TEST_F(Sports, AUnitWithFewerThanFivePresetsFailsCapacityAndNothingIsKept) {
    unit->editSports([](HeronSports& sports) { sports.count = 4; });
    EXPECT_THROW(trainer().capacity(), O::Connection::Exception);
    unit->editSports([](HeronSports& sports) { sports.count = 5; });
    // Eleven codes after this point show a complete load, so the failed attempt with four presets
    // left nothing behind that could be mistaken for one.
    unit->clearLog();
    EXPECT_EQ(trainer().capacity(), 15u);
    EXPECT_EQ(Codes().size(), 1u + 10u); // loaded now
}

TEST_F(Sports, ANewSportIsWrittenFromItsPresetAndCountedByTheUnit) {
    Hold(7);
    O::Sport::Profile const sport = NewSport(O::Sport::Cycling);
    trainer().profile(7, sport);
    // The count is read first to check the slot, then a preset's record is read as the base for
    // the 204 write. The icon goes out with 213, the settings follow, and 232 finalizes once at
    // the end.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{247, 47, 203, 204, 213, 222, 217, 220, 219, 215, 122,
                                              124, 156, 154, 162, 232}));
    std::vector<orvodsim::Logged> const log = unit->log();
    EXPECT_EQ(log[2].payload, Bytes{1}); // slot 1 is the cycling preset
    // A write to a new slot re-reads the record, the icon and the count. Overwriting an existing
    // slot needs only the first two.
    EXPECT_EQ(log[3].followers.size(), 3u);
    HeronSports const held = unit->sports();
    EXPECT_EQ(held.count, 8u);
    EXPECT_EQ(held.finalized, 1u);
    EXPECT_EQ(held.records[7][68], 1);
    EXPECT_EQ(held.records[7][179], 3);
    EXPECT_EQ(held.icons[7][0], 11); // columns 30 to 40

    // Read back, the unit gives the same sport.
    unit->clearLog();
    O::Sport::Profile const& read = trainer().profile(7);
    // The trainer asks the unit again for a user sport it has just written, so the values below
    // come from the unit's memory.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{247, 47, 203, 212}));
    EXPECT_EQ(read.name().value(), u"Kayak");
    EXPECT_EQ(read.type().value(), O::Sport::Cycling);
    EXPECT_EQ(read.volume().value(), 3u);
    EXPECT_EQ(read.hr().value(), O::Sport::Sensor::On);
    EXPECT_EQ(read.stride().value(), O::Sport::Sensor::Off);
    // The icon comes back centred: its 11 columns from column 25 on.
    auto const* icon = dynamic_cast<O::Logo::Monochrome const*>(read.icon().bitmap());
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->pixel(25, 20));
    EXPECT_TRUE(icon->pixel(35, 21));
    EXPECT_EQ(read.display().view(0).element(0).type().value(),
              sport.display().view(0).element(0).type().value());

    // Past the count is refused once the count is known, with the count
    // of sports that exist as the limit.
    unit->clearLog();
    // Caught by hand because the limits matter too. The maximum of 8 is inclusive: slot 8 would
    // append, while slot 9 would leave a gap.
    try {
        trainer().profile(9, sport);
        ADD_FAILURE() << "slot 9 of 8 sports written";
    } catch (O::Exception::OutOfRange<unsigned int> const& e) {
        EXPECT_EQ(e.value(), 9u);
        EXPECT_EQ(e.limit().minimum(), 0u);
        EXPECT_EQ(e.limit().maximum(), 8u);
    }
    EXPECT_EQ(Codes(), std::vector<unsigned>{247});
    // Slot 15 is past the capacity, whatever the count.
    EXPECT_THROW(trainer().profile(15, sport), O::Exception::OutOfRange<unsigned int>);
}

TEST_F(Sports, AnUnchangedPresetSendsItsRecordSensorsAndFinalizeOnly) {
    trainer().capacity();
    O::Sport::Profile const preset = trainer().profile(2);
    unit->clearLog();
    trainer().profile(2, preset);
    // Heart rate and GPS are on; stride is off, but only running sends it.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{247, 47, 203, 204, 217, 220, 232}));
    EXPECT_EQ(unit->log()[3].followers.size(), 2u);
}

TEST_F(Sports, IconsThatCannotBeStoredAreRefusedBeforeTheWrite) {
    Hold(6);
    // Without a set pixel there is no first or last column, hence no width to store. The refusal
    // must come before 204, or the slot would hold a new record with its old icon.
    O::Sport::Profile blank = NewSport(O::Sport::Running);
    blank.icon(O::Sport::Icon(O::Logo::Monochrome(61, 43)));
    EXPECT_THROW(trainer().profile(5, blank), O::Exception::Argument<O::Logo::Monochrome&>);
    EXPECT_EQ(unit->count(204), 0u);
    EXPECT_EQ(unit->count(213), 0u);
}

// A picture of another kind than the unit's one-bit icons.
class Grey : public O::Bitmap {
public:
    // Equality is identity here, so a clone never equals its original.
    bool operator==(O::Bitmap const& other) const override { return &other == this; }
    bool operator!=(O::Bitmap const& other) const override { return &other != this; }
    Grey* clone() const override { return new Grey; }
    // The size is that of a valid icon, which leaves the kind of bitmap as the only ground for
    // refusal.
    unsigned int width() const override { return 61; }
    unsigned int height() const override { return 43; }
    unsigned int bpp() const override { return 8; }
};

TEST_F(Sports, AnIconThatIsNoMonochromeIsRefusedBeforeTheWrite) {
    Hold(6);
    O::Sport::Profile grey = NewSport(O::Sport::Running);
    grey.icon(O::Sport::Icon(Grey()));
    // The exception is typed on the bitmap base class, which tells this refusal from that of a
    // blank monochrome icon.
    EXPECT_THROW(trainer().profile(5, grey), O::Exception::Argument<O::Bitmap&>);
    EXPECT_EQ(unit->count(204), 0u);
    EXPECT_EQ(unit->count(213), 0u);
}

TEST_F(Sports, ANewSlotTakesTheViewsOfTheOtherPresetsSensors) {
    Hold(7);
    struct Case {
        std::uint8_t hr, gps, stride;
        unsigned shown;
    } const cases[] = {{1, 1, 0, 4}, {1, 1, 1, 5}, {1, 0, 1, 5}, {0, 1, 0, 2}, {0, 0, 1, 2}};
    for (Case const& c : cases) {
        // The edit takes effect on every pass because reading an unused slot fetches preset 4's
        // record anew.
        unit->editSports([&](HeronSports& sports) {
            sports.records[4][137] = c.hr;
            sports.records[4][167] = c.gps;
            sports.records[4][173] = c.stride;
        });
        unit->clearLog();
        // Slot 9 is past the seven sports held. Reading it is allowed and gives a nameless profile
        // to start from, whereas writing there would be refused.
        O::Sport::Profile const& read = trainer().profile(9);
        EXPECT_EQ(unit->log()[2].payload, Bytes{4});
        unsigned shown = 0;
        for (unsigned v = 0; v < read.display().views(); ++v)
            shown += read.display().view(v).enabled().value() ? 1 : 0;
        EXPECT_EQ(shown, c.shown) << int(c.hr) << int(c.gps) << int(c.stride);
        EXPECT_EQ(read.name().value(), u"");
        EXPECT_EQ(read.type().value(), O::Sport::Misc);
    }
}

TEST_F(Sports, ProgramsListTheProgramsThatNameTheSport) {
    std::vector<orvodsim::HeronProgram> programs;
    // Header byte 30 names the sport's slot. Programs 0 and 2 both name sport 2; the 200 lies
    // beyond the capacity, matches no slot and does not disturb the search.
    for (std::uint8_t sport : {2, 5, 2, 200, 4}) {
        programs.emplace_back();
        programs.back().header[30] = sport;
    }
    unit->setPrograms(programs);
    EXPECT_EQ(trainer().programs(2), (std::vector<unsigned int>{0, 2}));
    EXPECT_EQ(trainer().programs(5), (std::vector<unsigned int>{1}));
    EXPECT_EQ(trainer().programs(4), (std::vector<unsigned int>{4}));
    EXPECT_THROW(trainer().programs(15), O::Exception::OutOfRange<unsigned int>);
}

TEST_F(Sports, UserSportsAreRemovedAndClearedDownToThePresets) {
    Hold(8);
    std::vector<orvodsim::HeronProgram> programs(1);
    programs[0].header[30] = 6;
    unit->setPrograms(programs);
    trainer().capacity();
    trainer().profile(7);
    EXPECT_THROW(trainer().erase(4), O::Exception::OutOfRange<unsigned int>);
    EXPECT_THROW(trainer().erase(15), O::Exception::OutOfRange<unsigned int>);
    unit->clearLog();
    // An empty slot below the capacity is no error: the count of 8 shows there is nothing to
    // delete, and no further command is sent.
    trainer().erase(12);
    EXPECT_EQ(Codes(), std::vector<unsigned>{247});

    unit->clearLog();
    trainer().erase(5);
    // The programs are looked through before the delete, since those naming the sport must be
    // re-read with it. With no programs on the unit, 234 does not appear.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{247, 200, 234, 225, 232}));
    HeronSports held = unit->sports();
    EXPECT_EQ(held.count, 7u);
    Bytes const moved = HeronSports::text("User 6", 15);
    // Deleting slot 5 moves the later sports down by one, so User 6 now sits there.
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), held.records[5].begin()));

    unit->clearLog();
    trainer().clear();
    std::vector<orvodsim::Logged> const log = unit->log();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{247, 200, 234, 225, 225, 232}));
    // Deletes run from the highest slot down, so none of them shifts a sport that is still to be
    // deleted.
    EXPECT_EQ(log[3].payload, Bytes{6});
    EXPECT_EQ(log[4].payload, Bytes{5});
    // The first delete re-reads the count, slots 6 to 14 and program 0,
    // which names sport 6; the second re-reads nothing.
    EXPECT_EQ(log[3].followers.size(), 1u + 2u * 9u + 5u);
    EXPECT_EQ(log[4].followers.size(), 0u);
    held = unit->sports();
    EXPECT_EQ(held.count, 5u);
    EXPECT_EQ(trainer().capacity(), 15u);
    EXPECT_EQ(unit->count(203), 0u); // five presets kept, nothing reloaded
}

TEST_F(Sports, ClearWithEightSportsDeletesThreeInOneExchange) {
    Hold(8);
    unit->clearLog();
    trainer().clear();
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_EQ(Codes(), (std::vector<unsigned>{247, 200, 225, 225, 225, 232}));
    EXPECT_EQ(log[2].payload, Bytes{7});
    EXPECT_EQ(log[3].payload, Bytes{6});
    EXPECT_EQ(log[4].payload, Bytes{5});
    // Starting at slot 7 leaves eight slots to re-read, 7 to 14, and no program: 1 + 2 x 8 = 17.
    EXPECT_EQ(log[2].followers.size(), 1u + 2u * 8u);
    EXPECT_EQ(log[3].followers.size(), 0u);
    EXPECT_EQ(unit->sports().count, 5u);
}

TEST_F(Sports, AValueTheProfileRefusesFailsTheReadAsAConnectionException) {
    Hold(6);
    unit->editSports([](HeronSports& sports) { sports.records[5][0] = 0xFF; }); // no name
    // This reads all six records without failing. The bad name is noticed only when profile(5)
    // builds a profile from its record.
    trainer().capacity();
    // A user sport's name holds 1 to 14 characters.
    EXPECT_EQ(Cause([&] { trainer().profile(5); }).find("Argument") != std::string::npos, true);
}
