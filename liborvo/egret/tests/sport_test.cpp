// The Egret sport trainer against the emulated unit: the load of the four
// sports in one exchange, a read under the monitor's lock, which fields a
// write sends and what the unit then holds, a load after a failed one, and
// the operations that refuse without traffic.
#include "liborvo/egret/commands.h"
#include "liborvo/egret/features.h"
#include "liborvo/egret/tests/mounted.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/pictograms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

using orvodsim::Bytes;
using orvodsim::EgretSports;

namespace {

using EgretAsked = std::vector<std::pair<unsigned, unsigned>>;

class EgretSportTrainer : public EgretMounted {
protected:
    void SetUp() override {
        EgretMounted::SetUp();
        held = &attach();
        unit->clearLog();
    }
    O::Egret::Sport::Trainer& trainer() { return *held; }
    // Each request's code and first payload byte (0 for none).
    EgretAsked Asked() const {
        EgretAsked asked;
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
    // The lock hints (one as the lock is taken, one as it is released)
    // once the monitor holds no lock, or what came by the deadline.
    unsigned locks() {
        orvodsim::Identity const identity = EgretMount(1, EgretAddress, 3).identity();
        auto const until = std::chrono::steady_clock::now() + EgretPatience;
        while (sim.hints(identity).lockLevel != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return sim.hints(identity).locks;
    }
    // The same once `count` hints have arrived.
    unsigned locksAfter(unsigned count) {
        auto const until = std::chrono::steady_clock::now() + EgretPatience;
        while (locks() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return locks();
    }
    // A copy of sport `index` as read from the unit, with the log cleared.
    O::Sport::Profile readSport(unsigned int index) {
        O::Sport::Profile const read = trainer().profile(index);
        unit->clearLog();
        return read;
    }
    // The codes of the second exchange of a write, the record counts of
    // both checked.
    std::vector<unsigned> written(unsigned int index, O::Sport::Profile const& profile) {
        unit->clearLog();
        std::vector<std::size_t> const sent = Sent([&] { trainer().profile(index, profile); });
        EXPECT_EQ(sent.size(), 2u);
        std::vector<unsigned> codes = Codes();
        EXPECT_GE(codes.size(), 2u);
        if (codes.size() < 2 || sent.size() != 2)
            return codes;
        EXPECT_EQ(std::vector<unsigned>(codes.begin(), codes.begin() + 2),
                  (std::vector<unsigned>{47, 203}));
        EXPECT_EQ(sent[1], codes.size() - 2);
        return std::vector<unsigned>(codes.begin() + 2, codes.end());
    }
    // The log entry of the first request with `code`.
    orvodsim::Logged first(unsigned code) const {
        for (orvodsim::Logged const& logged : unit->log())
            if (logged.code == code)
                return logged;
        ADD_FAILURE() << "no request " << code;
        return orvodsim::Logged();
    }
    Bytes record(unsigned int sport) const { return unit->sports().records[sport]; }
    void setRecord(unsigned sport, std::size_t at, std::uint8_t value) {
        unit->editSports([&](EgretSports& sports) { sports.records[sport][at] = value; });
    }
    O::Egret::Monitor* held = nullptr;
};

unsigned EgretWord(Bytes const& record, std::size_t at, unsigned width) {
    unsigned value = 0;
    for (unsigned i = width; i-- > 0;)
        value = value << 8 | record[at + i];
    return value;
}

} // namespace

TEST_F(EgretSportTrainer, TheFirstCapacityLoadsTheFourSportsInOneExchangeWithoutTheLock) {
    unsigned const before = locks();
    EXPECT_EQ(Sent([&] { EXPECT_EQ(trainer().capacity(), 4u); }), std::vector<std::size_t>{8});
    EXPECT_EQ(Asked(), (EgretAsked{{203, 0}, {212, 0}, {203, 1}, {212, 1}, {203, 2}, {212, 2},
                                   {203, 3}, {212, 3}}));
    EXPECT_EQ(unit->log()[0].secondary, 0xFFFFFFFFu);
    EXPECT_EQ(unit->log()[1].secondary, 0xFFFFFFFFu);
    unit->clearLog();
    EXPECT_TRUE(Sent([&] {
                    EXPECT_EQ(trainer().capacity(), 4u);
                    EXPECT_EQ(trainer().profiles(), 4u);
                    EXPECT_EQ(trainer().presets(), 4u);
                }).empty());
    EXPECT_EQ(locks(), before);

    // The icons as loaded: the unit's pictograms centred, the right way up;
    // the marks moved by the unit's fixed margins.
    unsigned int const margins[] = {18, 11, 11, 3};
    char const* const pictograms[] = {"running", "cycling", "swimming", "other"};
    for (unsigned int s = 0; s < 4; ++s) {
        O::Sport::Icon const& icon = trainer().icon(s);
        EXPECT_EQ(icon.sensors().size(), 5u) << s;
        EXPECT_EQ(icon.sensors().at(O::Sport::Sensor::Type(0)),
                  O::Point2D<unsigned int>(2 + margins[s], 30))
            << s;
        auto const* const picture = dynamic_cast<O::Logo::Monochrome const*>(icon.bitmap());
        ASSERT_NE(picture, nullptr);
        orvodsim::Pictogram const& pictogram = orvodsim::sportPictogram(pictograms[s]);
        unsigned int const left = (61 - pictogram.width) / 2;
        unsigned int wrong = 0;
        for (unsigned int y = 0; y < 43; ++y)
            for (unsigned int x = 0; x < 61; ++x)
                wrong += picture->pixel(x, y) != (x >= left && pictogram.pixel(x - left, y)) ? 1 : 0;
        EXPECT_EQ(wrong, 0u) << s;
    }
    EXPECT_TRUE(unit->log().empty());

    char16_t const* const names[] = {u"Running", u"Cycling", u"Swimming", u"Other sport"};
    O::Sport::Type const types[] = {O::Sport::Running, O::Sport::Cycling, O::Sport::Swimming,
                                    O::Sport::Misc};
    for (unsigned int s = 0; s < 4; ++s) {
        O::Sport::Profile const& read = trainer().profile(s);
        EXPECT_TRUE(read.preset()) << s;
        EXPECT_EQ(read.name().value(), names[s]);
        EXPECT_EQ(read.type().value(), types[s]);
        // A cycling sport names a bike, the others none.
        EXPECT_EQ(read.equipment().value(), O::Sport::Equipment(s == 1 ? 1 : 0)) << s;
    }
}

TEST_F(EgretSportTrainer, AReadTakesTheUnitsSettingsUnderOneLockPulse) {
    ASSERT_EQ(trainer().capacity(), 4u);
    unit->clearLog();
    unsigned const before = locks();
    O::Sport::Profile const* running = nullptr;
    EXPECT_EQ(Sent([&] { running = &trainer().profile(0); }), std::vector<std::size_t>{3});
    EXPECT_EQ(Asked(), (EgretAsked{{47, 0}, {203, 0}, {212, 0}}));
    EXPECT_EQ(locksAfter(before + 2), before + 2);
    EXPECT_EQ(running->hr().value(), O::Sport::Sensor::On);
    EXPECT_EQ(running->gps().value(), O::Sport::Sensor::On);
    EXPECT_EQ(running->stride().value(), O::Sport::Sensor::On);
    EXPECT_EQ(running->autolap().state().value(), O::Product::Autolap::Off);
    EXPECT_DOUBLE_EQ(running->autolap().distance().value().kilometers(), 1.0);
    EXPECT_EQ(running->volume().value(), 2u);
    EXPECT_EQ(running->calibration().value(), 1.0f);
    EXPECT_EQ(running->in_start_list().value(), O::Sport::Shown);
    EXPECT_EQ(running->speed_unit().value(), O::Sport::Speed::AsSpeed);

    // What the unit changed comes in; the reference is the kept profile.
    unit->editSports([](EgretSports& sports) {
        Bytes& r = sports.records[0];
        r[145] = 7;
        r[187] = 3;
        r[193] = 1;
        r[205] = 1;
        r[169] = 0;
        r[242] = 0xF3; // 499
        r[243] = 0x01;
        r[160] = 0x51; // 1599057: above 99.941 km
        r[161] = 0x66;
        r[162] = 0x18;
        r[163] = 0x00;
    });
    EXPECT_EQ(&trainer().profile(0), running);
    EXPECT_EQ(running->hr().value(), O::Sport::Sensor::Other);
    EXPECT_EQ(running->volume().value(), 3u);
    EXPECT_EQ(running->speed_unit().value(), O::Sport::Speed::AsPace);
    EXPECT_EQ(running->autolap().state().value(), O::Product::Autolap::On);
    EXPECT_DOUBLE_EQ(running->autolap().distance().value().kilometers(), 99.9);
    EXPECT_EQ(running->in_start_list().value(), O::Sport::Hidden);
    EXPECT_EQ(running->calibration().value(), 1.0f);
    EXPECT_EQ(running->name().value(), u"Running");
}

TEST_F(EgretSportTrainer, AnIndexPastTheFourLoadsFirstAndIsRefusedWithoutAsking) {
    O::Egret::Monitor& fresh = attach(0, 2);
    other->clearLog();
    O::Egret::Sport::Trainer& sports = fresh;
    try {
        (void)sports.profile(4);
        ADD_FAILURE() << "index 4 read";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.value(), 4u);
        EXPECT_EQ(refused.limit().minimum(), 0u);
        EXPECT_EQ(refused.limit().maximum(), 4u);
    }
    std::vector<orvodsim::Logged> const log = other->log();
    EXPECT_EQ(log.size(), 8u);
    for (orvodsim::Logged const& logged : log)
        EXPECT_LT(logged.payload.at(0), 4u);
    other->clearLog();
    EXPECT_THROW(sports.profile(5, O::Sport::Profile()), O::Exception::OutOfRange<unsigned int>);
    EXPECT_THROW(sports.icon(4), O::Exception::OutOfRange<unsigned int>);
    EXPECT_THROW(sports.programs(4), O::Exception::OutOfRange<unsigned int>);
    EXPECT_TRUE(other->log().empty());
}

TEST_F(EgretSportTrainer, ARefusedValueFailsTheReadAsTheConnectionKeepingWhatWasSet) {
    O::Sport::Profile const& running = trainer().profile(0);
    // Volume 5 is past 4; the start list, set before it, takes the unit's.
    setRecord(0, 169, 0);
    setRecord(0, 187, 5);
    try {
        (void)trainer().profile(0);
        ADD_FAILURE() << "volume 5 taken";
    } catch (O::Connection::Exception const& failed) {
        EXPECT_NE(dynamic_cast<O::Exception::Argument<unsigned int&> const*>(failed.cause()),
                  nullptr);
    }
    EXPECT_EQ(running.in_start_list().value(), O::Sport::Hidden);
    EXPECT_EQ(running.volume().value(), 2u);

    // A bike for running does not fit the sport.
    setRecord(0, 187, 2);
    setRecord(0, 66, 2);
    try {
        (void)trainer().profile(0);
        ADD_FAILURE() << "a bike for running taken";
    } catch (O::Connection::Exception const& failed) {
        EXPECT_NE(dynamic_cast<O::Exception::Unsupported<void> const*>(failed.cause()), nullptr);
    }

    // A calibration of 1.6 is past 1.5001.
    setRecord(0, 66, 0);
    setRecord(0, 242, 0x40); // 1600
    setRecord(0, 243, 0x06);
    try {
        (void)trainer().profile(0);
        ADD_FAILURE() << "calibration 1.6 taken";
    } catch (O::Connection::Exception const& failed) {
        EXPECT_NE(dynamic_cast<O::Exception::Argument<float&> const*>(failed.cause()), nullptr);
    }
    EXPECT_EQ(running.calibration().value(), 1.0f);
}

TEST_F(EgretSportTrainer, AnUnchangedWriteSendsTheSensorsItsSportOffersThenTheFinalize) {
    struct Case {
        unsigned int sport;
        std::vector<unsigned> codes;
    };
    // Running: all three; cycling: no stride; swimming: no GPS, and its
    // GPS and stride are off; another sport: GPS off but offered.
    for (Case const& c : {Case{0, {217, 220, 221, 232}}, Case{1, {217, 220, 232}},
                          Case{2, {217, 232}}, Case{3, {217, 220, 232}}}) {
        O::Sport::Profile const read = readSport(c.sport);
        unsigned const before = locks();
        EXPECT_EQ(written(c.sport, read), c.codes) << c.sport;
        EXPECT_EQ(locksAfter(before + 2), before + 2);
        orvodsim::Logged const hr = first(217);
        EXPECT_EQ(hr.payload, (Bytes{static_cast<std::uint8_t>(c.sport), 1}));
        ASSERT_EQ(hr.followers.size(), 1u);
        EXPECT_EQ(hr.followers[0], (Bytes{203, 0, static_cast<std::uint8_t>(c.sport)}));
    }
    EXPECT_EQ(unit->sports().finalized, 4u);

    // Choices the unit holds as something else are never written back.
    for (std::size_t at : {145u, 175u, 181u})
        setRecord(0, at, 7);
    EXPECT_EQ(written(0, readSport(0)), std::vector<unsigned>{232});

    // Off is sent although the unit holds it.
    setRecord(0, 145, 0);
    EXPECT_EQ(written(0, readSport(0)), (std::vector<unsigned>{217, 232}));
    EXPECT_EQ(first(217).payload, (Bytes{0, 0}));

    // A factor of 1.0 read from a word under 500 is what the unit holds.
    setRecord(1, 242, 100);
    setRecord(1, 243, 0);
    EXPECT_EQ(written(1, readSport(1)), (std::vector<unsigned>{217, 220, 232}));
}

TEST_F(EgretSportTrainer, ChangedFieldsGoInTheirOrderAndTheUnitHoldsThem) {
    O::Sport::Profile cycling = readSport(1);
    cycling.speed_unit(O::Sport::Speed::AsPace);
    cycling.stride(O::Sport::Sensor::On);
    cycling.in_start_list(O::Sport::Hidden);
    cycling.calibration(1.2f);
    cycling.volume(3);
    cycling.equipment(O::Sport::Equipment(2));
    EXPECT_EQ(written(1, cycling), (std::vector<unsigned>{222, 217, 220, 219, 215, 156, 278, 232}));
    orvodsim::Logged const factor = first(215);
    EXPECT_EQ(factor.payload, (Bytes{1, 0xB0, 0x04, 0xB0, 0x04}));
    ASSERT_EQ(factor.followers.size(), 2u);
    EXPECT_EQ(factor.followers[1], (Bytes{230, 0, 1}));
    Bytes const held = record(1);
    EXPECT_EQ(held[193], 1);
    EXPECT_EQ(held[169], 0);
    EXPECT_EQ(EgretWord(held, 242, 2), 1200u);
    EXPECT_EQ(held[187], 3);
    EXPECT_EQ(held[66], 2);
    EXPECT_EQ(held[181], 0); // no stride for cycling

    // Only the autolap distance: its state goes along unchanged, then the
    // distance.
    O::Sport::Profile running = readSport(0);
    O::Product::Autolap autolap(running.autolap());
    autolap.distance(O::Distance::Sample(2.5));
    running.autolap(autolap);
    EXPECT_EQ(written(0, running), (std::vector<unsigned>{217, 220, 221, 122, 124, 232}));
    EXPECT_EQ(first(122).payload, (Bytes{0, 0}));
    EXPECT_EQ(EgretWord(record(0), 160, 4), 40000u);
    EXPECT_EQ(record(0)[205], 0);
    // Written as it was read, nothing of it goes again.
    EXPECT_EQ(written(0, readSport(0)), (std::vector<unsigned>{217, 220, 221, 232}));
}

TEST_F(EgretSportTrainer, AFailedWriteKeepsTheGivenProfile) {
    O::Sport::Profile const& kept = trainer().profile(2);
    O::Sport::Profile swimming = kept;
    swimming.volume(3);
    unit->failCode(232);
    EXPECT_THROW(trainer().profile(2, swimming), O::Connection::Exception);
    EXPECT_EQ(kept.volume().value(), 3u);
    EXPECT_EQ(record(2)[187], 3); // the unit took the items before
    unit->failCode(232, false);

    // A record the unit marks failed is not taken for the sport's settings.
    unit->blankCode(203);
    EXPECT_THROW(trainer().profile(2), O::Connection::Exception);
    EXPECT_THROW(trainer().profile(2, swimming), O::Connection::Exception);
    unit->blankCode(203, false);
    EXPECT_EQ(kept.volume().value(), 3u);

    // A preset keeps its name: refused before anything is sent.
    unit->clearLog();
    EXPECT_THROW(trainer().profile(2, O::Sport::Profile()),
                 O::Exception::Argument<O::Sport::Profile&>);
    EXPECT_TRUE(unit->log().empty());
    EXPECT_EQ(kept.name().value(), u"Swimming");
}

TEST_F(EgretSportTrainer, NoSportCanBeRemoved) {
    try {
        trainer().erase(0);
        ADD_FAILURE() << "sport 0 removed";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.value(), 0u);
        EXPECT_EQ(refused.limit().minimum(), 4u);
        EXPECT_EQ(refused.limit().maximum(), 0u);
    }
    ASSERT_EQ(trainer().capacity(), 4u);
    unit->clearLog();
    try {
        trainer().erase(0);
        ADD_FAILURE() << "sport 0 removed";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.limit().minimum(), 4u);
        EXPECT_EQ(refused.limit().maximum(), 4u);
    }
    EXPECT_TRUE(Sent([&] { trainer().clear(); }).empty());
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(EgretSportTrainer, ProgramsAreListedUnderTheirSport) {
    std::vector<orvodsim::StoredProgram> programs(3);
    std::uint8_t const sports[] = {1, 4, 1};
    for (std::size_t k = 0; k < 3; ++k) {
        programs[k].header[30] = sports[k];
        programs[k].header[12] = 1;
        programs[k].header[13] = 1;
        programs[k].header[14] = 80;
        programs[k].header[15] = 0xFF;
        programs[k].header[31] = 0xFF;
    }
    unit->setPrograms(programs);
    EXPECT_EQ(trainer().programs(1), (std::vector<unsigned int>{0, 2}));
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 234, 234, 234}));
    EXPECT_TRUE(trainer().programs(0).empty());
    unit->setPrograms({});
    EXPECT_TRUE(trainer().programs(1).empty());
}

TEST_F(EgretSportTrainer, ALoadAfterAFailedOneAsksOnlyForTheMissingSports) {
    // Sport 2's icon is one row short: it leaves the picture at row 42.
    unit->editSports([](EgretSports& sports) { sports.icons[2][1] = 42; });
    try {
        trainer().capacity();
        ADD_FAILURE() << "a short icon drawn";
    } catch (O::Connection::Exception const& failed) {
        auto const* const off =
            dynamic_cast<O::Exception::Argument<unsigned int> const*>(failed.cause());
        ASSERT_NE(off, nullptr);
        EXPECT_EQ(off->value(), 0xFFFFFFFFu);
        EXPECT_EQ(off->position(), 1u);
    }
    unit->editSports([](EgretSports& sports) {
        sports.icons[2][1] = 43;
        sports.records[3][32] = 7;
    });
    unit->clearLog();
    EXPECT_EQ(Sent([&] { EXPECT_EQ(trainer().capacity(), 4u); }), std::vector<std::size_t>{4});
    EXPECT_EQ(Asked(), (EgretAsked{{203, 2}, {212, 2}, {203, 3}, {212, 3}}));
    // Each decoded for its own index: the fixed margins 11 and 3.
    EXPECT_EQ(trainer().icon(2).sensors().at(O::Sport::Sensor::Type(0)).x(), 13u);
    EXPECT_EQ(trainer().icon(3).sensors().at(O::Sport::Sensor::Type(0)).x(), 10u);
    EXPECT_EQ(trainer().icon(0).sensors().at(O::Sport::Sensor::Type(0)).x(), 20u);
}
