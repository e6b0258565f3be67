// The Plover's and the Avocet's sport trainers against the simulator's
// Plover emulator: the five presets loaded in one exchange, each field read
// from the model's own offsets with the limits the presets keep, the
// writes each profile sends, the programs of each sport, and the indices
// refused without traffic.
#include "liborvo/logo/monochrome.h"
#include "liborvo/plover/tests/mounted.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/avocetfile.h"
#include "tools/orvod-sim/pictograms.h"

#include <functional>
#include <utility>

using orvodsim::Bytes;
using orvodsim::EgretSports;

namespace {

using PloverAsked = std::vector<std::pair<unsigned, unsigned>>;

// Where the Plover keeps the fields its trainer reads; the Avocet keeps
// every one from the heart-rate sensor on 8 bytes later.
constexpr std::size_t PloverHr = 153, PloverAutolap = 168, PloverShown = 177, PloverGps = 183,
                      PloverStride = 189, PloverVolume = 195, PloverUnit = 201,
                      PloverLapping = 213, PloverCalibration = 250;

// The tests name fields by their Plover offsets throughout. model() mounts a trainer and remembers
// which model it is, and at() and put() then shift the offset for the Avocet, so model() has to
// come before either of them.
class PloverSports : public PloverMounted {
protected:
    // The model's trainer, mounted with no exercises and the log cleared.
    O::Plover::Sport::Presets& model(bool avocet) {
        avocet_ = avocet;
        // The Avocet needs a unit with its own header size, put in place before it is mounted. The
        // Plover takes whatever unit the fixture holds, so a test that runs both has to take the
        // Plover first, as the loops over false and true do.
        if (avocet)
            unit = std::make_shared<PloverDevice>(orvodsim::avocetfile::HeaderSize);
        // The cast gives both branches of the conditional a common type; the two monitor classes
        // would not convert to one another.
        O::Plover::Sport::Presets& trainer =
            avocet ? static_cast<O::Plover::Sport::Presets&>(this->avocet(0)) : plover(0);
        unit->clearLog();
        return trainer;
    }
    // Where the Plover's field at `at` lies on the model mounted last.
    std::size_t at(std::size_t plover) const { return plover >= PloverHr && avocet_ ? plover + 8 : plover; }
    // Writes the low byte first, over as many bytes as the field is wide. The value 1600 at
    // PloverAutolap with width 4 becomes 0x40, 0x06, 0, 0 from offset 168 on the Plover and from
    // 176 on the Avocet.
    void put(unsigned sport, std::size_t plover, unsigned value, unsigned width = 1) {
        std::size_t const where = at(plover);
        unit->editSports([&](EgretSports& sports) {
            for (unsigned i = 0; i < width; ++i)
                sports.records[sport][where + i] = static_cast<std::uint8_t>(value >> (8 * i));
        });
    }
    // Pairs each code with the first byte of its payload, which is the sport where the message
    // names one. An empty payload also gives 0, so a message without payload looks the same as one
    // for sport 0.
    PloverAsked Asked() const {
        PloverAsked asked;
        for (orvodsim::Logged const& logged : unit->log())
            asked.emplace_back(logged.code, logged.payload.empty() ? 0u : logged.payload[0]);
        return asked;
    }
    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }
    // The lock hints that came once the monitor holds no lock.
    unsigned locks() {
        // The release of a lock may reach the simulator a little after the call that held it has
        // returned, so this waits for the level to fall to 0. After PloverPatience it gives up and
        // returns the count as it stands, which then fails the caller's comparison instead of
        // hanging the test.
        auto const until = std::chrono::steady_clock::now() + PloverPatience;
        while (sim.hints(mount.identity()).lockLevel != 0 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        // One lock taken and released raises this count by two, hence the before + 2 in the tests.
        return sim.hints(mount.identity()).locks;
    }
    // The codes of a write's second exchange, after checking its first.
    std::vector<unsigned> written(O::Sport::Trainer& trainer, unsigned index,
                                  O::Sport::Profile const& profile) {
        // The log has to be empty before the write, since the codes are split by their position
        // from its start.
        unit->clearLog();
        std::vector<std::size_t> const sent = Sent([&] { trainer.profile(index, profile); });
        std::vector<unsigned> const codes = Codes();
        EXPECT_EQ(sent.size(), 2u);
        // A failed EXPECT does not stop the function, and ASSERT cannot be used in one that
        // returns a value. This return keeps the lines below from reaching past the end of either
        // vector, and the caller's comparison gets all the codes to show.
        if (codes.size() < 2 || sent.size() != 2)
            return codes;
        EXPECT_EQ(std::vector<unsigned>(codes.begin(), codes.begin() + 2),
                  (std::vector<unsigned>{47, 203}));
        // What follows the first two messages must all travel together. Running as it stands logs
        // 47, 203, 217, 220, 221, 232, so the two exchanges hold 2 and 4 messages.
        EXPECT_EQ(sent[1], codes.size() - 2);
        return std::vector<unsigned>(codes.begin() + 2, codes.end());
    }
    bool avocet_ = false;
};

} // namespace

TEST_F(PloverSports, TheFirstCapacityLoadsTheFivePresetsInOneExchangeOfTen) {
    for (bool avocet : {false, true}) {
        O::Plover::Sport::Presets& trainer = model(avocet);
        // Taken after mounting, so the comparison further down sees only locks that the loading
        // itself would add.
        unsigned const before = locks();
        // Ten is two messages, 203 and 212, for each of the five sports, all in a single exchange.
        EXPECT_EQ(Sent([&] { EXPECT_EQ(trainer.capacity(), 5u); }), std::vector<std::size_t>{10});
        EXPECT_EQ(Asked(), (PloverAsked{{203, 0}, {212, 0}, {203, 1}, {212, 1}, {203, 2},
                                        {212, 2}, {203, 3}, {212, 3}, {203, 4}, {212, 4}}));
        unit->clearLog();
        // Once loaded, the counts are answered from memory: an empty result means no exchange at
        // all took place.
        EXPECT_TRUE(Sent([&] {
                        EXPECT_EQ(trainer.capacity(), 5u);
                        EXPECT_EQ(trainer.profiles(), 5u);
                        EXPECT_EQ(trainer.presets(), 5u);
                    }).empty());
        EXPECT_EQ(locks(), before) << "the load took a lock of its own";

        // Every mark moves with its sport's icon; the fifth sport's by 21.
        unsigned int const margins[] = {18, 11, 11, 3, 21};
        for (unsigned int s = 0; s < 5; ++s)
            EXPECT_EQ(trainer.icon(s).sensors().at(O::Sport::Sensor::Type(0)),
                      O::Point2D<unsigned int>(2 + margins[s], 30))
                << s;
        auto const* const fifth = dynamic_cast<O::Logo::Monochrome const*>(trainer.icon(4).bitmap());
        // Stops here on a null pointer, as the pixels are read through it below.
        ASSERT_NE(fifth, nullptr);
        // The other sport's pictogram, 18 columns from column 21 on.
        orvodsim::Pictogram const& other = orvodsim::sportPictogram("other");
        // Wrong pixels are counted and checked once, so a shifted icon gives one failure instead
        // of up to 2623. The test for column 21 comes first because x is unsigned and x - 21 would
        // wrap around to the left of it.
        unsigned int wrong = 0;
        for (unsigned int y = 0; y < 43; ++y)
            for (unsigned int x = 0; x < 61; ++x)
                wrong += fifth->pixel(x, y) != (x >= 21 && other.pixel(x - 21, y)) ? 1 : 0;
        EXPECT_EQ(wrong, 0u);
        EXPECT_TRUE(unit->log().empty());

        // Before any read: the presets' own values, GPS off of off and on.
        O::Sport::Profile const& fifthSport = trainer.profile(4);
        (void)fifthSport;
        EXPECT_TRUE(trainer.profile(4).preset());
        EXPECT_EQ(trainer.profile(4).name().value(), u"Multisport");
    }
}

TEST_F(PloverSports, AReadTakesEachFieldFromTheModelsOffsetsWithinThePresetsLimits) {
    using Check = std::function<void(O::Sport::Profile const&)>;
    // These helpers build a check around an expected value. The value is captured by copy because
    // the check runs long after the helper has returned.
    auto distance = [](double km) -> Check {
        return [km](O::Sport::Profile const& p) {
            EXPECT_DOUBLE_EQ(p.autolap().distance().value().kilometers(), km);
        };
    };
    auto calibration = [](float factor) -> Check {
        return [factor](O::Sport::Profile const& p) { EXPECT_EQ(p.calibration().value(), factor); };
    };
    auto gps = [](O::Sport::Sensor::State state) -> Check {
        return [state](O::Sport::Profile const& p) { EXPECT_EQ(p.gps().value(), state); };
    };
    // One field is set to a raw value, then the sport is read. Calibration counts thousandths: 500
    // reads as 0.5 and 1500 as 1.5, while 499 gives 1.0 and 1501 fails the read. The autolap
    // distance counts 16000 to the kilometre: 1600 is 0.1 km, and smaller values, 0 included, are
    // raised to that. A GPS value of 7 reads as on for sport 0 but off for sport 4.
    struct Case {
        unsigned sport;
        std::size_t field;
        unsigned value, width;
        Check check; // none: the read fails as the connection
    } const cases[] = {
        {0, PloverCalibration, 0, 2, calibration(1.0f)},
        {0, PloverCalibration, 499, 2, calibration(1.0f)},
        {0, PloverCalibration, 500, 2, calibration(0.5f)},
        {0, PloverCalibration, 1000, 2, calibration(1.0f)},
        {0, PloverCalibration, 1500, 2, calibration(1.5f)},
        {0, PloverCalibration, 1501, 2, nullptr},
        {1, PloverVolume, 3, 1, [](O::Sport::Profile const& p) { EXPECT_EQ(p.volume().value(), 3u); }},
        {1, PloverVolume, 4, 1, nullptr},
        {2, PloverAutolap, 0, 4, distance(0.1)},
        {2, PloverAutolap, 1599, 4, distance(0.1)},
        {2, PloverAutolap, 1600, 4, distance(0.1)},
        {2, PloverAutolap, 16000, 4, distance(1.0)},
        {2, PloverAutolap, 1598400, 4, distance(99.9)},
        {2, PloverAutolap, 1599056, 4, nullptr},
        {2, PloverAutolap, 1599057, 4, distance(99.9)},
        {0, PloverGps, 7, 1, gps(O::Sport::Sensor::On)},
        {3, PloverGps, 2, 1, gps(O::Sport::Sensor::On)},
        {4, PloverGps, 7, 1, gps(O::Sport::Sensor::Off)},
        {4, PloverGps, 1, 1, gps(O::Sport::Sensor::On)},
        {0, PloverGps, 0, 1, gps(O::Sport::Sensor::Off)},
        {0, PloverUnit, 2, 1,
         [](O::Sport::Profile const& p) { EXPECT_EQ(p.speed_unit().value(), O::Sport::Speed::AsSpeed); }},
        {0, PloverUnit, 1, 1,
         [](O::Sport::Profile const& p) { EXPECT_EQ(p.speed_unit().value(), O::Sport::Speed::AsPace); }},
        {0, PloverShown, 2, 1,
         [](O::Sport::Profile const& p) { EXPECT_EQ(p.in_start_list().value(), O::Sport::Shown); }},
        {0, PloverShown, 0, 1,
         [](O::Sport::Profile const& p) { EXPECT_EQ(p.in_start_list().value(), O::Sport::Hidden); }},
        {0, PloverHr, 9, 1,
         [](O::Sport::Profile const& p) { EXPECT_EQ(p.hr().value(), O::Sport::Sensor::Other); }},
        {0, PloverStride, 0, 1,
         [](O::Sport::Profile const& p) { EXPECT_EQ(p.stride().value(), O::Sport::Sensor::Off); }},
        {0, PloverLapping, 1, 1,
         [](O::Sport::Profile const& p) { EXPECT_EQ(p.autolap().state().value(), O::Product::Autolap::On); }},
        // A bike on a sport that takes none.
        {0, 66, 2, 1, nullptr},
    };
    for (bool avocet : {false, true}) {
        O::Plover::Sport::Presets& trainer = model(avocet);
        // Loads the presets beforehand; otherwise the first read would also carry the ten messages
        // of the load and miss the expected three.
        ASSERT_EQ(trainer.capacity(), 5u);
        EgretSports const original = unit->sports();
        for (Case const& c : cases) {
            // Puts back every record first, since a value left from the case before, above all one
            // that fails the read, would spoil the next case on the same sport.
            unit->editSports([&](EgretSports& sports) { sports = original; });
            put(c.sport, c.field, c.value, c.width);
            unit->clearLog();
            unsigned const before = locks();
            // For a refused value only the exception is checked, not the traffic or the locks.
            if (!c.check) {
                EXPECT_THROW(trainer.profile(c.sport), O::Connection::Exception)
                    << avocet << ": " << c.field << " = " << c.value;
                continue;
            }
            std::vector<std::size_t> sent;
            O::Sport::Profile const* read = nullptr;
            // The profile comes back by reference from inside the lambda, so its address is kept
            // for the check after the exchange sizes have been compared.
            sent = Sent([&] { read = &trainer.profile(c.sport); });
            EXPECT_EQ(sent, std::vector<std::size_t>{3});
            EXPECT_EQ(Asked(), (PloverAsked{{47, 0}, {203, c.sport}, {212, c.sport}}));
            EXPECT_EQ(locks(), before + 2) << "not one lock around the read";
            // The checks do not know which case they belong to; this adds the model, the offset
            // and the raw value to their failure messages.
            SCOPED_TRACE(testing::Message() << avocet << ": " << c.field << " = " << c.value);
            c.check(*read);
        }
    }
}

TEST_F(PloverSports, TheLoadTakesTheTypeAndACutNameAndARefusedNameFailsIt) {
    O::Plover::Sport::Presets& trainer = model(true);
    unit->editSports([](EgretSports& sports) {
        // Byte 68 of a record selects the sport's type: 9 is read as Misc and 0 as Running. These
        // offsets lie below PloverHr, so they are the same on both models and need no at().
        sports.records[3][68] = 9;
        sports.records[0][68] = 0;
        // Fifteen letters are written and the loaded name has 14, as the last check shows.
        for (std::size_t i = 0; i < 15; ++i)
            sports.records[1][i] = 'A';
        // A first name byte of 0xFF makes the load fail at the third sport, when sports 0 and 1
        // are already taken in.
        sports.records[2][0] = 0xFF;
    });
    EXPECT_THROW(trainer.capacity(), O::Connection::Exception);
    // With the name readable again, the second load asks only for sports 2, 3 and 4, at two
    // messages each, which makes 6.
    unit->editSports([](EgretSports& sports) { sports.records[2][0] = 'S'; });
    unit->clearLog();
    // The sports loaded before the refused one stay.
    EXPECT_EQ(Sent([&] { trainer.capacity(); }), std::vector<std::size_t>{6});
    EXPECT_EQ(trainer.profile(3).type().value(), O::Sport::Misc);
    EXPECT_EQ(trainer.profile(0).type().value(), O::Sport::Running);
    EXPECT_EQ(trainer.profile(1).name().value().size(), 14u);
}

TEST_F(PloverSports, AWriteSendsTheOfferedSensorsAndWhatDiffersThenTheClosing) {
    for (bool avocet : {false, true}) {
        SCOPED_TRACE(avocet ? "Avocet" : "Plover");
        O::Plover::Sport::Presets& trainer = model(avocet);
        // Running as it is: heart rate, GPS and stride always, then 232.
        O::Sport::Profile running = trainer.profile(0);
        EXPECT_EQ(written(trainer, 0, running), (std::vector<unsigned>{217, 220, 221, 232}));

        // Swimming with the heart rate left to the unit: the closing alone.
        put(2, PloverHr, 2);
        // Read after the change to the unit, so the profile holds the same sensor state as the
        // record and the write has nothing to send but the closing 232.
        O::Sport::Profile swimming = trainer.profile(2);
        EXPECT_EQ(written(trainer, 2, swimming), (std::vector<unsigned>{232}));

        // Only the autolap distance: its unchanged state, then the distance.
        O::Product::Autolap autolap(running.autolap());
        // 2.5 km at 16000 to the kilometre is 40000, or 0x9C40, sent below as 0x40, 0x9C, 0, 0
        // after the sport's index.
        autolap.distance(O::Distance::Sample(2.5));
        running.autolap(autolap);
        EXPECT_EQ(written(trainer, 0, running),
                  (std::vector<unsigned>{217, 220, 221, 122, 124, 232}));
        // The log still holds only the last write, because written() clears it first. The loop
        // would pass if neither code were there, but the comparison above has already required
        // both.
        for (orvodsim::Logged const& logged : unit->log()) {
            if (logged.code == 122) {
                EXPECT_EQ(logged.payload, (Bytes{0, 0}));
            }
            if (logged.code == 124) {
                EXPECT_EQ(logged.payload, (Bytes{0, 0x40, 0x9C, 0x00, 0x00})); // 40000
            }
        }
        Bytes const held = unit->sports().records[0];
        EXPECT_EQ(held[at(PloverAutolap)] | held[at(PloverAutolap) + 1] << 8, 40000);

        // The volume and the calibration where they differ.
        running.volume(3);
        running.calibration(1.25f);
        // The new distance is now in the unit as well, so 122 and 124 are not sent again; 215 and
        // 156 take their place for the volume and the calibration.
        EXPECT_EQ(written(trainer, 0, running),
                  (std::vector<unsigned>{217, 220, 221, 215, 156, 232}));
        Bytes const after = unit->sports().records[0];
        EXPECT_EQ(after[at(PloverVolume)], 3);
        // 1.25 is stored in thousandths as 1250, low byte first.
        EXPECT_EQ(after[at(PloverCalibration)] | after[at(PloverCalibration) + 1] << 8, 1250);
        // Reads the sport once more through the trainer, so the write is confirmed on both sides
        // and not just in the simulator's record.
        EXPECT_EQ(trainer.profile(0).volume().value(), 3u);
    }
}

TEST_F(PloverSports, IndicesPastTheFiveAreRefusedAndNothingIsRemoved) {
    O::Plover::Sport::Presets& trainer = model(false);
    try {
        trainer.erase(0);
        ADD_FAILURE() << "sport 0 removed";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        // The minimum is the number of presets, which can't be removed, and the maximum the number
        // of sports loaded. Nothing has been loaded yet, so it is 0; after the load the same
        // refusal further down reports 5.
        EXPECT_EQ(refused.limit().minimum(), 5u);
        EXPECT_EQ(refused.limit().maximum(), 0u);
    }
    // The index is refused without loading the presets first, as the empty log shows.
    EXPECT_THROW(trainer.programs(5), O::Exception::OutOfRange<unsigned int>);
    EXPECT_TRUE(unit->log().empty());

    try {
        (void)trainer.profile(5);
        ADD_FAILURE() << "index 5 read";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.value(), 5u);
        EXPECT_EQ(refused.limit().minimum(), 0u);
        EXPECT_EQ(refused.limit().maximum(), 5u);
    }
    // Unlike programs(), reading a profile loads the presets before it judges the index, which
    // accounts for the ten messages.
    EXPECT_EQ(unit->log().size(), 10u) << "the load, then nothing";
    unit->clearLog();
    EXPECT_THROW(trainer.profile(5, O::Sport::Profile()), O::Exception::OutOfRange<unsigned int>);
    EXPECT_THROW(trainer.icon(5), O::Exception::OutOfRange<unsigned int>);
    try {
        trainer.erase(4);
        ADD_FAILURE() << "sport 4 removed";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.limit().minimum(), 5u);
        EXPECT_EQ(refused.limit().maximum(), 5u);
    }
    // Clearing is accepted but leaves the five presets in place and exchanges nothing, where
    // erase() throws.
    EXPECT_TRUE(Sent([&] { trainer.clear(); }).empty());
    EXPECT_TRUE(unit->log().empty());

    // A preset keeps its name: refused before anything is sent.
    O::Sport::Profile renamed = trainer.profile(1);
    unit->clearLog();
    // Index 1 is valid, so it is the profile that is refused: a default one does not carry the
    // preset's name.
    EXPECT_THROW(trainer.profile(1, O::Sport::Profile()), O::Exception::Argument<O::Sport::Profile&>);
    EXPECT_TRUE(unit->log().empty());
    EXPECT_EQ(trainer.profile(1).name().value(), u"Cycling");
}

TEST_F(PloverSports, ProgramsAreListedUnderTheirSportInTwoExchanges) {
    O::Plover::Sport::Presets& trainer = model(true);
    std::vector<orvodsim::StoredProgram> programs(3);
    std::uint8_t const sports[] = {1, 7, 1};
    for (std::size_t k = 0; k < 3; ++k) {
        // Byte 30 of a program's header holds its sport. The value 7 is none of the five, so the
        // second program should turn up under no sport.
        programs[k].header[30] = sports[k];
        programs[k].header[12] = 1;
        programs[k].header[13] = 1;
        programs[k].header[14] = 80;
        programs[k].header[15] = 0xFF;
        programs[k].header[31] = 0xFF;
    }
    unit->setPrograms(programs);
    unsigned const before = locks();
    std::vector<unsigned int> listed;
    // The first exchange asks with 200 how many programs there are, the second sends one 234 for
    // each of them, whatever its sport. The sorting by sport is done afterwards.
    EXPECT_EQ(Sent([&] { listed = trainer.programs(1); }), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(listed, (std::vector<unsigned int>{0, 2}));
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 234, 234, 234}));
    EXPECT_EQ(locks(), before + 2) << "not one lock around both exchanges";
    // Sport 4 is among those checked, so the program with sport 7 is not counted under the last
    // sport either.
    for (unsigned s : {0u, 2u, 3u, 4u})
        EXPECT_TRUE(trainer.programs(s).empty()) << s;

    unit->setPrograms({});
    // With no programs the second exchange still takes place, but with no message in it.
    EXPECT_EQ(Sent([&] { listed = trainer.programs(1); }), (std::vector<std::size_t>{1, 0}));
    EXPECT_TRUE(listed.empty());
}
