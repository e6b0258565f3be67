// The Siskin's 40-byte exercise record decoded through the mounted monitor:
// the speed sensor and what depends on it, the shares of the recorded
// maximum heart rate, the energy and the 24-bit distance.
#include "liborvo/curlew/tests/family.h"
#include "liborvo/curlew/zone.h"
#include "liborvo/siskin/monitor.h"
#include "liborvo/system/measure.h"

#include <cmath>

using namespace CurlewFamilyTest;

namespace {

using SiskinRecords = Family<CurlewDevice::Model::Siskin, 2>;

// The baseline record; each test changes only the field it is about. The values are picked to
// divide neatly, such as an average of 150 against a maximum of 200.
cw::SiskinExercise SiskinStored(int number) {
    cw::SiskinExercise e;
    e.number = number;
    e.duration = {1, 2, 3};
    e.date = {2011, 3, 10};
    e.start = {18, 30, 5};
    e.zones = {{{0, 10, 0}, {0, 40, 0}, {1, 15, 30}}};
    e.limits = {{{100, 119}, {120, 140}, {141, 180}}};
    e.kilocalories = 300;
    e.fat = 35;
    e.average = 150;
    e.highest = 190;
    e.hrmax = 200;
    // Speeds are stored in tenths of a km/h, so 105 stands for 10.5 and 182 for 18.2.
    e.averageSpeed = 105;
    e.highestSpeed = 182;
    // More than 65535, so the value needs the third byte of the distance field; a decoder that
    // read only two would fail.
    e.metres = 100000;
    // A non-zero sensor flag is needed for the speeds and the distance to be reported at all.
    e.sensor = 1;
    return e;
}

} // namespace

// Decodes one stored record and checks each value against the number that was packed, including
// those the record has no field for, which must come back invalid.
TEST_F(SiskinRecords, ARecordDecodesIntoTheExercisesValues) {
    unit->setFiles({cw::packSiskin(SiskinStored(4))});
    // Release 20682 is the last one before the second generation, so this is a plain Monitor. The
    // second argument is the number of files the unit reports, and it has to match setFiles.
    auto& siskin = attach<O::Siskin::Monitor>(20682, 1);
    ASSERT_EQ(siskin.exercises().size(), 1u);
    O::Exercise::Abstract const& exercise = *siskin.exercises()[0];
    EXPECT_EQ(exercise.index(), 4u);
    EXPECT_EQ(exercise.start(), O::DateTime(2011, 3, 10, 18, 30, 5));
    EXPECT_EQ(exercise.duration(), O::Duration(1u, 2, 3, 0));

    // 300 kilocalories are 300000 calories, the unit the conversion takes.
    EXPECT_EQ(siskin.consumption(exercise).joules(), O::Consumption::Calories2Joules(300000));
    EXPECT_FLOAT_EQ(*siskin.fat(exercise), 0.35f);
    EXPECT_EQ(*siskin.hrmax(exercise), 200u);
    auto const& heartrate = siskin.heartrate(exercise);
    // The record holds an average and a highest rate but no lowest.
    EXPECT_FALSE(heartrate.minimum().valid());
    EXPECT_EQ(heartrate.average().value().bpm(), 150);
    // Shares are taken of the recorded maximum: 150 / 200 is 0.75, and 190 / 200 is 0.95.
    EXPECT_FLOAT_EQ(*heartrate.average().value().percent(), 0.75f);
    EXPECT_FLOAT_EQ(*heartrate.maximum().value().percent(), 0.95f);

    // The distance is little-endian, unlike the weekly summary's.
    EXPECT_DOUBLE_EQ(siskin.distance(exercise).value().kilometers(), 100.0);
    EXPECT_FLOAT_EQ(siskin.speed(exercise).average().value().kmh(), 10.5f);
    EXPECT_FLOAT_EQ(siskin.speed(exercise).maximum().value().kmh(), 18.2f);
    EXPECT_FALSE(siskin.speed(exercise).minimum().valid());

    auto const& zones = siskin.zones(exercise);
    ASSERT_EQ(zones.size(), 3u);
    // The limits are checked through the Curlew zone type; casting a reference makes a wrong type
    // throw instead of giving a null pointer.
    auto const& second = dynamic_cast<O::Curlew::Zone const&>(*zones[1]);
    EXPECT_EQ(second.inside(), O::Duration(0u, 40, 0, 0));
    EXPECT_EQ(second.limit().minimum().bpm(), 120);
    // The zone's limits of 120 and 140 are also measured against 200, giving 0.6 and 0.7.
    EXPECT_FLOAT_EQ(*second.limit().minimum().percent(), 0.6f);
    EXPECT_FLOAT_EQ(*second.limit().maximum().percent(), 0.7f);
    EXPECT_EQ(zones[2]->inside(), O::Duration(1u, 15, 30, 0));
}

TEST_F(SiskinRecords, TheSensorFlagsDecideSpeedAndDistance) {
    struct Case {
        int flags;
        O::Optional<O::Speed::Sensor> sensor;
    };
    Case const cases[] = {
        {0, {}}, {1, O::Speed::Second}, {2, O::Speed::Fourth}, {3, O::Speed::Second}, // bit 0 wins
    };
    std::vector<orvodsim::Bytes> files;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each record is numbered after its case, and the loop below relies on the list keeping
        // the order of the files.
        cw::SiskinExercise e = SiskinStored(static_cast<int>(i));
        e.sensor = cases[i].flags;
        files.push_back(cw::packSiskin(e));
    }
    unit->setFiles(files);
    auto& siskin = attach<O::Siskin::Monitor>(20682, static_cast<std::uint8_t>(files.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        O::Exercise::Abstract const& exercise = *siskin.exercises()[i];
        EXPECT_EQ(siskin.sensor(exercise), cases[i].sensor) << cases[i].flags;
        // All four records carry the same speeds and metres, so with flag 0 the values must be
        // dropped even though the record contains them.
        bool const measured = cases[i].sensor.valid();
        EXPECT_EQ(siskin.distance(exercise).valid(), measured) << cases[i].flags;
        EXPECT_EQ(siskin.speed(exercise).average().valid(), measured) << cases[i].flags;
        EXPECT_EQ(siskin.speed(exercise).maximum().valid(), measured) << cases[i].flags;
    }
}

// A maximum of zero cannot serve as a divisor, so the share is left invalid while the rate in
// beats per minute is still given.
TEST_F(SiskinRecords, ARecordedMaximumOfZeroGivesRatesWithoutShares) {
    cw::SiskinExercise e = SiskinStored(0);
    e.hrmax = 0;
    unit->setFiles({cw::packSiskin(e)});
    auto& siskin = attach<O::Siskin::Monitor>(20682, 1);
    O::Exercise::Abstract const& exercise = *siskin.exercises()[0];
    EXPECT_EQ(siskin.heartrate(exercise).average().value().bpm(), 150);
    EXPECT_FALSE(siskin.heartrate(exercise).average().value().percent().valid());
    for (O::Zone::Base* zone : siskin.zones(exercise)) {
        auto const& limit = dynamic_cast<O::Curlew::Zone const&>(*zone).limit();
        EXPECT_FALSE(limit.minimum().percent().valid());
        EXPECT_FALSE(limit.maximum().percent().valid());
    }
}

TEST_F(SiskinRecords, PerExerciseOperationsRefuseAnotherMonitorsExercise) {
    unit->setFiles({cw::packSiskin(SiskinStored(0))});
    auto& siskin = attach<O::Siskin::Monitor>(20682, 1);
    // It shares number 0 and the date with the stored record, so the refusal shows that a matching
    // number is not enough to pass as one of the monitor's own.
    O::Curlew::Exercise const stranger(0, O::Date(2011, 3, 10), O::Time(1, 2, 3),
                                       O::Duration(1000u));
    EXPECT_THROW(siskin.speed(stranger), O::Exception::Argument<O::Exercise::Abstract&>);
    EXPECT_THROW(siskin.sensor(stranger), O::Exception::Argument<O::Exercise::Abstract&>);
    // samples() is inherited from the heart-rate, speed and distance classes, so an unqualified
    // call would be ambiguous; the cast picks one.
    EXPECT_THROW(static_cast<O::Heartrate::Monitor&>(siskin).samples(stranger),
                 O::Exception::Argument<O::Exercise::Abstract&>);
    EXPECT_THROW(siskin.weight(stranger), O::Exception::Argument<O::Exercise::Abstract&>);
    // What the Siskin never records is answered without looking.
    EXPECT_TRUE(static_cast<O::Distance::Odometer&>(siskin).samples(stranger).empty());
    EXPECT_TRUE(siskin.series(stranger).empty());
}
