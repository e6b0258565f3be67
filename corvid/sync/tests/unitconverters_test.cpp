// The unit converters of the models: their roundings in both unit systems,
// what each model can take, and the registry that finds them.
#include "corvid/sync/unitconverters.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <typeinfo>

namespace {

using Converters::UnitConverters::DefaultUnitConverter;
using Converters::UnitConverters::UnitConverter;
using Converters::UnitConverters::UnitConverterRegistry;

// Builds the weight through the setter of a default-made sample, so that a row of the table below
// can create its input inside a single expression.
Orvo::Weight::Sample kilogramsSample(double kilograms) {
    Orvo::Weight::Sample sample;
    sample.kilograms(kilograms);
    return sample;
}

// Takes calories, not kilocalories: the thousand between the two is what the kilocalorie rows
// check.
Orvo::Consumption::Sample caloriesSample(unsigned int calories) {
    Orvo::Consumption::Sample sample;
    sample.calories(calories);
    return sample;
}

// Uses EXPECT, as the ASSERT macros return without a value and so cannot stand in a function that
// returns one. A null is therefore recorded as a failure, and value() is still called after it.
double nullableDouble(const Corvid::Nullable<double>& value) {
    EXPECT_FALSE(value.isNull());
    return value.value();
}

// Returns a double, so that integer results fit the one function type of the table. An int
// converts to double without loss, so the exact comparison still holds.
double nullableInt(const Corvid::Nullable<int>& value) {
    EXPECT_FALSE(value.isNull());
    return value.value();
}

// One call and its expected result. The converter reaches the function as a const reference, so a
// row cannot change the flag that the loop has set. Expected values are written as products, such
// as 129 * 0.1, because a count of tenths times 0.1 need not be the double nearest to the decimal:
// 3 * 0.1 is not equal to 0.3.
struct ConversionCase {
    const char* what;
    const char* model;
    int imperial;
    std::function<double(const UnitConverter&)> convert;
    double expected; // compared exactly
};

// Runs both directions through one table: the toRemote calls turn a device sample into a plain
// number, the toOrvo calls build a device sample from one. A rounding belongs to a model and a
// direction, so the same input appears under several models. Weight to the device shows this: 70
// kg is 154.32 pounds, which goes out as 154 on the Linnet and as 154.3 on the Siskin.
TEST(UnitConverters, ConvertEachValueWithTheModelsRounding) {
    // The input 12.95f is stored as about 12.9499998, a little nearer to 12.9 than to 13.0, so a
    // model that rounds to the nearest tenth still gives 129 tenths for it. The 12.99 rows are the
    // ones that tell rounding (130) from truncation (129).
    const ConversionCase cases[] = {
        // Speed: truncated to the tenth, or rounded by the models that show
        // the nearest tenth; imperial keeps the stored float as it is.
        {"speed 12.99", "Linnet", 0,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.99f)); },
         129 * 0.1},
        {"speed 12.99", "Heron", 0,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.99f)); },
         130 * 0.1},
        {"speed 12.95", "Heron", 0,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.95f)); },
         129 * 0.1},
        {"speed 12.99", "Finch", 0,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.99f)); },
         130 * 0.1},
        {"speed 12.99", "Siskin", 0,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.99f)); },
         130 * 0.1},
        {"speed 12.99", "Dunlin", 0,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.99f)); },
         130 * 0.1},
        {"speed 12.99", "Robin", 0,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.99f)); },
         130 * 0.1},
        {"speed 12.99", "Wren", 0,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.99f)); },
         129 * 0.1},
        {"speed 12.99", "Linnet", 1,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.99f)); },
         static_cast<double>(12.99f)},
        {"speed 12.99", "Heron", 1,
         [](const UnitConverter& c) { return c.toRemoteSpeedValue(Orvo::Speed::Sample(12.99f)); },
         static_cast<double>(12.99f)},
        {"optional speed", "Heron", 0,
         [](const UnitConverter& c) {
             // The optional form must round as the plain one does, 12.99 to 13.0, and must not
             // turn a present speed into a null.
             return nullableDouble(
                 c.toRemoteSpeed(Orvo::Optional<Orvo::Speed::Sample>(Orvo::Speed::Sample(12.99f))));
         },
         130 * 0.1},
        {"speed 10 to the device", "Linnet", 0,
         [](const UnitConverter& c) { return c.toOrvoSpeedValue(10.04).kmh(); },
         static_cast<double>(10.04f)},
        {"speed 10 mph to the device", "Linnet", 1,
         [](const UnitConverter& c) { return c.toOrvoSpeedValue(10).kmh(); },
         static_cast<double>(Orvo::Speed::Mph2Kmh(10.0f))},
        // Distance: tenths in binary floating point (0.3 / 0.1 is just
        // below 3), hundredths for the Heron and the Robin.
        {"distance 10.26", "Linnet", 0,
         [](const UnitConverter& c) {
             // 10.26 holds 102.6 tenths, and the fraction is cut off rather than rounded to 103.
             return c.toRemoteDistanceValue(Orvo::Distance::Sample(10.26));
         },
         102 * 0.1},
        {"distance 0.3", "Linnet", 0,
         [](const UnitConverter& c) {
             // The division gives 2.9999999999999996, and the cut makes that 2, so 0.3 comes out
             // as 0.2. Multiplying by 10 instead would give exactly 3, so this row fails if the
             // arithmetic is rewritten that way.
             return c.toRemoteDistanceValue(Orvo::Distance::Sample(0.3));
         },
         2 * 0.1},
        {"distance 10.26", "Robin", 0,
         [](const UnitConverter& c) {
             // The same input as for the Linnet above keeps its second decimal here: 1026
             // hundredths against 102 tenths.
             return c.toRemoteDistanceValue(Orvo::Distance::Sample(10.26));
         },
         1026 * 0.01},
        {"distance 1.005", "Heron", 0,
         [](const UnitConverter& c) {
             // The double nearest to 1.005 lies just below it, at about 1.00499999999999989, which
             // makes 100.49999999999999 hundredths. The result is 100, not the 101 that the
             // written decimal suggests.
             return c.toRemoteDistanceValue(Orvo::Distance::Sample(1.005));
         },
         100 * 0.01},
        {"distance 10.26", "Robin", 1,
         [](const UnitConverter& c) {
             // With the flag set the value comes back as it was given, without the Robin's
             // rounding to hundredths.
             return c.toRemoteDistanceValue(Orvo::Distance::Sample(10.26));
         },
         10.26},
        {"distance 5 to the device", "Linnet", 0,
         [](const UnitConverter& c) { return c.toOrvoDistanceValue(5).kilometers(); }, 5},
        {"distance 1 mile to the device", "Linnet", 1,
         [](const UnitConverter& c) { return c.toOrvoDistanceValue(1).miles(); }, 1},
        // Altitude and temperature: half away from zero.
        {"altitude -2.5", "Linnet", 0,
         [](const UnitConverter& c) {
             // Only a negative half tells the two rules apart: half away from zero gives -3, half
             // up would give -2. The positive 2.5 below gives 3 under both.
             return c.toRemoteAltitudeValue(Orvo::Altitude::Sample(-2.5, 0));
         },
         -3},
        {"altitude 2.5", "Linnet", 0,
         [](const UnitConverter& c) {
             return c.toRemoteAltitudeValue(Orvo::Altitude::Sample(2.5, 0));
         },
         3},
        {"altitude -2.5", "Linnet", 1,
         [](const UnitConverter& c) {
             return c.toRemoteAltitudeValue(Orvo::Altitude::Sample(-2.5, 0));
         },
         -2.5},
        {"temperature -2.5", "Heron", 0,
         [](const UnitConverter& c) {
             return c.toRemoteTemperatureValue(Orvo::Temperature::Sample(-2.5, 0));
         },
         -3},
        {"temperature 2.4", "Heron", 0,
         [](const UnitConverter& c) {
             // Goes through the optional form with a value below the half, so 2.4 falls to 2.
             return nullableDouble(c.toRemoteTemperature(
                 Orvo::Optional<Orvo::Temperature::Sample>(Orvo::Temperature::Sample(2.4, 0))));
         },
         2},
        {"temperature 2.5", "Heron", 1,
         [](const UnitConverter& c) {
             return c.toRemoteTemperatureValue(Orvo::Temperature::Sample(2.5, 0));
         },
         2.5},
        // Length: half up, so -2.5 gives -2; the Finch gives inches when
        // imperial.
        {"length -2.5", "Linnet", 0,
         [](const UnitConverter& c) { return c.toRemoteLengthValue(Orvo::Length::Sample(-2.5)); },
         -2},
        {"length 2.5", "Linnet", 0,
         [](const UnitConverter& c) { return c.toRemoteLengthValue(Orvo::Length::Sample(2.5)); },
         3},
        {"length 12.5", "Linnet", 1,
         [](const UnitConverter& c) { return c.toRemoteLengthValue(Orvo::Length::Sample(12.5)); },
         12.5},
        {"length 12.5", "Finch", 1,
         [](const UnitConverter& c) { return c.toRemoteLengthValue(Orvo::Length::Sample(12.5)); },
         12.5 * 0.3937},
        {"length 12.5", "Finch", 0,
         [](const UnitConverter& c) { return c.toRemoteLengthValue(Orvo::Length::Sample(12.5)); },
         13},
        {"length 10 in to the device", "Linnet", 1,
         [](const UnitConverter& c) { return c.toOrvoLength(10).centimeters(); }, 10 * 2.54},
        {"length 30 cm to the device", "Linnet", 0,
         [](const UnitConverter& c) { return c.toOrvoLength(30).centimeters(); }, 30},
        // Weight: whole kilograms, the Siskin's tenths; to the device
        // whole pounds (tenths on the Siskin) whatever the unit system.
        {"weight 70.5", "Linnet", 0,
         [](const UnitConverter& c) { return c.toRemoteWeightValue(kilogramsSample(70.5)); }, 71},
        {"weight 70.5", "Siskin", 0,
         [](const UnitConverter& c) { return c.toRemoteWeightValue(kilogramsSample(70.5)); },
         705 * 0.1},
        {"weight 70.44", "Siskin", 0,
         [](const UnitConverter& c) { return c.toRemoteWeightValue(kilogramsSample(70.44)); },
         704 * 0.1},
        {"weight 70.5", "Linnet", 1,
         [](const UnitConverter& c) { return c.toRemoteWeightValue(kilogramsSample(70.5)); }, 70.5},
        {"weight 70 to the device", "Linnet", 0,
         [](const UnitConverter& c) { return c.toOrvoWeight(70).pounds(); }, 154},
        {"weight 70 to the device", "Linnet", 1,
         [](const UnitConverter& c) { return c.toOrvoWeight(70).pounds(); }, 154},
        {"weight 70 to the device", "Siskin", 0,
         [](const UnitConverter& c) { return c.toOrvoWeight(70).pounds(); }, 1543 * 0.1},
        // Height: the metric measure in centimetres.
        {"height 182 cm", "Linnet", 0,
         [](const UnitConverter& c) {
             // The two measures differ on purpose: 72 inches are 182.88 cm, so a result taken from
             // the imperial measure would not be 182. The rows to the device check that both
             // measures are filled from one number: 180.6 cm gives 181 cm and 71 in (71.1), and 71
             // in gives 180 cm (180.34) and 71 in.
             return c.toRemoteHeightValue(
                 Orvo::Height::Sample(Orvo::Height::Metric(182), Orvo::Height::Imperial(72)));
         },
         182},
        {"height 180.6 cm to the device, centimetres", "Linnet", 0,
         [](const UnitConverter& c) { return double(c.toOrvoHeight(180.6).metric()); }, 181},
        {"height 180.6 cm to the device, inches", "Linnet", 0,
         [](const UnitConverter& c) { return double(c.toOrvoHeight(180.6).imperial()); }, 71},
        {"height 71 in to the device, centimetres", "Linnet", 1,
         [](const UnitConverter& c) { return double(c.toOrvoHeight(71).metric()); }, 180},
        {"height 71 in to the device, inches", "Linnet", 1,
         [](const UnitConverter& c) { return double(c.toOrvoHeight(71).imperial()); }, 71},
        // Pace in whole milliseconds in both systems.
        {"pace", "Linnet", 0,
         [](const UnitConverter& c) {
             // The sample carries two durations, and the first one, 300500 ms, is expected under
             // either setting of the flag. A result of 483600 would mean that the second had been
             // picked.
             return c.toRemotePaceValue(
                 Orvo::Pace::Sample(Orvo::Duration(300500u), Orvo::Duration(483600u)));
         },
         300500},
        {"pace", "Linnet", 1,
         [](const UnitConverter& c) {
             return nullableDouble(c.toRemotePace(Orvo::Optional<Orvo::Pace::Sample>(
                 Orvo::Pace::Sample(Orvo::Duration(300500u), Orvo::Duration(483600u)))));
         },
         300500},
        // Percent: narrowed to a float before the truncation, so 0.29 gives
        // 29 where the double product would give 28; incline and decline
        // round.
        {"percent 0.256", "Linnet", 0,
         [](const UnitConverter& c) {
             // 0.256 is 25.6 percent and is cut to 25. The decline and incline rows use the same
             // fraction and expect 26.
             return nullableInt(c.toRemotePercent(Orvo::Optional<float>(0.256f)));
         },
         25},
        {"percent 0.29", "Linnet", 0,
         [](const UnitConverter& c) {
             // 0.29f is stored as about 0.28999999, and a hundred times that is 28.9999992. The
             // nearest float to this is 29, while a double keeps the fraction and would be cut to
             // 28.
             return nullableInt(c.toRemotePercent(Orvo::Optional<float>(0.29f)));
         },
         29},
        {"decline 0.256", "Linnet", 0,
         [](const UnitConverter& c) {
             return nullableDouble(c.toRemoteDeclinePercent(Orvo::Optional<float>(0.256f)));
         },
         26},
        {"incline 0.256", "Heron", 1,
         [](const UnitConverter& c) {
             // Run with the flag set to show that it does not affect a percentage.
             return nullableDouble(c.toRemoteInclinePercent(Orvo::Optional<float>(0.256f)));
         },
         26},
        {"incline -0.256", "Heron", 0,
         [](const UnitConverter& c) {
             // -25 is what adding a half and then cutting toward zero gives: -25.6 + 0.5 = -25.1,
             // cut to -25. Rounding to the nearest whole number would give -26, so the two are not
             // interchangeable for negative values.
             return nullableDouble(c.toRemoteInclinePercent(Orvo::Optional<float>(-0.256f)));
         },
         -25},
        // Kilocalories: whole thousands of calories.
        {"1999 calories", "Linnet", 0,
         [](const UnitConverter& c) {
             // 1999 stays at 1, so the remainder is dropped, not rounded. The 2000 of the next row
             // is the first input that gives 2.
             return nullableInt(c.toRemoteKilocalories(caloriesSample(1999)));
         },
         1},
        {"2000 calories", "Linnet", 0,
         [](const UnitConverter& c) {
             return nullableInt(c.toRemoteKilocalories(caloriesSample(2000)));
         },
         2},
        // Plain values pass unchanged.
        {"heart rate", "Linnet", 0,
         [](const UnitConverter& c) {
             return nullableInt(c.toRemoteHeartrate(
                 Orvo::Optional<Orvo::Heartrate::Sample>(Orvo::Heartrate::Sample(172))));
         },
         172},
        {"heart rate to the device", "Linnet", 0,
         [](const UnitConverter& c) {
             // Dereferences the returned optional directly, which is valid only because the input
             // holds a value; an empty input gives an empty result.
             return (*c.toOrvoHeartrate(Orvo::Optional<unsigned char>(172))).bpm();
         },
         172},
        {"byte", "Linnet", 0,
         [](const UnitConverter& c) {
             // 255 is the largest value of the byte. It must not come back as -1, as it would
             // after a detour through a signed char.
             return nullableInt(c.toRemoteByte(Orvo::Optional<unsigned char>(255)));
         },
         255},
        {"byte to the device", "Linnet", 0,
         [](const UnitConverter& c) { return *c.toOrvoByte(Orvo::Optional<unsigned char>(7)); }, 7},
        {"integer", "Linnet", 1,
         [](const UnitConverter&
                c) { return nullableInt(c.toRemoteInteger(Orvo::Optional<std::int32_t>(-40))); },
         -40},
        {"integer to the device", "Linnet", 0,
         [](const UnitConverter& c) { return *c.toOrvoInteger(Orvo::Optional<std::int32_t>(-40)); },
         -40},
    };
    for (const ConversionCase& row : cases) {
        UnitConverter* converter =
            UnitConverterRegistry::converterFor(QString::fromLatin1(row.model));
        // Set for every row, because the registry returns the same object for a model each time
        // within a thread, and the previous row may have left the other unit system in it.
        converter->imperial = row.imperial;
        // No tolerance is allowed here: a result that is off by the last bit fails. The check does
        // not stop the loop, so one run reports all the rows that differ.
        EXPECT_EQ(row.convert(*converter), row.expected)
            << row.what << ", " << row.model << (row.imperial ? ", imperial" : ", metric");
    }
    // The flag stays as the last caller left it: reset it for other tests.
    for (const char* model : {"Linnet", "Heron", "Finch", "Siskin", "Dunlin", "Robin", "Wren"})
        UnitConverterRegistry::converterFor(QString::fromLatin1(model))->imperial = 0;
}

// Each {} becomes an empty optional. The toRemote calls must answer it with a null and the toOrvo
// calls with an optional that is not valid, never with a zero that would look like a measurement.
TEST(UnitConverters, AbsentValuesStayAbsent) {
    // A converter of its own instead of the registry's, so the result does not depend on a flag
    // that another test has set.
    const DefaultUnitConverter converter;
    EXPECT_TRUE(converter.toRemoteAltitude({}).isNull());
    EXPECT_TRUE(converter.toRemoteSpeed({}).isNull());
    EXPECT_TRUE(converter.toRemoteTemperature({}).isNull());
    EXPECT_TRUE(converter.toRemotePace({}).isNull());
    EXPECT_TRUE(converter.toRemotePercent({}).isNull());
    EXPECT_TRUE(converter.toRemoteByte({}).isNull());
    EXPECT_TRUE(converter.toRemoteDeclinePercent({}).isNull());
    EXPECT_TRUE(converter.toRemoteHeartrate({}).isNull());
    EXPECT_TRUE(converter.toRemoteInclinePercent({}).isNull());
    EXPECT_TRUE(converter.toRemoteInteger({}).isNull());
    EXPECT_FALSE(converter.toOrvoSpeed({}).valid());
    EXPECT_FALSE(converter.toOrvoByte({}).valid());
    EXPECT_FALSE(converter.toOrvoHeartrate({}).valid());
    EXPECT_FALSE(converter.toOrvoInteger({}).valid());
    // Zero is a value, not an absent one.
    EXPECT_FALSE(converter.toRemoteKilocalories(caloriesSample(999)).isNull());
    // 999 calories are less than one whole kilocalorie and give 0, which must stay distinct from a
    // null.
    EXPECT_EQ(converter.toRemoteKilocalories(caloriesSample(999)).value(), 0);
    // The counterpart to the empty inputs above: a converter that returned empty for everything
    // would pass those checks but not this one.
    const Orvo::Optional<Orvo::Speed::Sample> speed =
        converter.toOrvoSpeed(Orvo::Optional<double>(8.5));
    // Stops the test here if the optional is empty, since the next line reads its content.
    ASSERT_TRUE(speed.valid());
    // 8.5 has an exact float form, so the comparison needs no cast. The unchanged number also
    // shows that a new converter starts out metric; with the flag set, 8.5 would have been taken
    // as miles per hour.
    EXPECT_EQ((*speed).kmh(), 8.5f);
}

// The abilities are stated per model, because none follows from another: the Finch takes a sitting
// heart rate but neither an activity level nor a VO2max, and the Linnet the reverse.
TEST(UnitConverters, WhatEachModelTakes) {
    struct Row {
        const char* model;
        bool activityLevel;
        bool sittingHeartrate;
        bool vo2max;
        // Not derivable from the three flags: the Heron and the Robin take the same values but
        // differ here, 1 against 0.
        int speedRangeType;
    };
    const Row rows[] = {
        {"Linnet", true, false, true, 0},  {"Finch", false, true, false, 1},
        {"Heron", true, true, true, 1},    {"Wren", false, false, false, 0},
        {"Pipit", false, false, false, 0}, {"Ibis", false, false, false, 0},
        {"Siskin", true, false, true, 0},  {"Dunlin", true, false, true, 0},
        {"Robin", true, true, true, 0},
    };
    for (const Row& row : rows) {
        const UnitConverter* converter =
            UnitConverterRegistry::converterFor(QString::fromLatin1(row.model));
        EXPECT_EQ(converter->supportsActivityLevel(), row.activityLevel) << row.model;
        EXPECT_EQ(converter->supportsSittingHeartrate(), row.sittingHeartrate) << row.model;
        EXPECT_EQ(converter->supportsVo2max(), row.vo2max) << row.model;
        EXPECT_EQ(converter->defaultSpeedRangeType(), row.speedRangeType) << row.model;
    }
}

// The lookup compares the whole name as it stands. "heron" in lower case and "Finch " with a
// trailing blank match no model and get the default converter, as do the empty name and unknown
// ones. Egret and Plover are further names for the Heron's converter.
TEST(UnitConverterRegistry, FindsTheModelsConverterByExactName) {
    using namespace Converters::UnitConverters;
    const struct {
        const char* name;
        // A reference, because type_info objects cannot be copied. The object that typeid refers
        // to lives until the program ends.
        const std::type_info& type;
    } rows[] = {
        {"Finch", typeid(FinchUnitConverter)},    {"Heron", typeid(HeronUnitConverter)},
        {"Wren", typeid(WrenUnitConverter)},      {"Pipit", typeid(PipitUnitConverter)},
        {"Ibis", typeid(IbisUnitConverter)},      {"Siskin", typeid(SiskinUnitConverter)},
        {"Dunlin", typeid(DunlinUnitConverter)},  {"Robin", typeid(RobinUnitConverter)},
        {"Egret", typeid(HeronUnitConverter)},    {"Plover", typeid(HeronUnitConverter)},
        {"Linnet", typeid(DefaultUnitConverter)}, {"Avocet", typeid(DefaultUnitConverter)},
        {"", typeid(DefaultUnitConverter)},       {"heron", typeid(DefaultUnitConverter)},
        {"Finch ", typeid(DefaultUnitConverter)}, {"default", typeid(DefaultUnitConverter)},
    };
    for (const auto& row : rows) {
        const UnitConverter* converter =
            UnitConverterRegistry::converterFor(QString::fromLatin1(row.name));
        // Ends the test on a null, which the next line would dereference.
        ASSERT_NE(converter, nullptr) << row.name;
        // Compares the dynamic type of the object, so a converter of a base or derived class does
        // not pass for the expected one.
        EXPECT_EQ(typeid(*converter), row.type) << '"' << row.name << '"';
    }

    // One object for the Heron family: a flag set through one is seen
    // through the others.
    UnitConverter* heron = UnitConverterRegistry::converterFor(QStringLiteral("Heron"));
    // Compares addresses, which is stricter than the type check above: two separate Heron
    // converters would pass there but fail here.
    EXPECT_EQ(UnitConverterRegistry::converterFor(QStringLiteral("Egret")), heron);
    EXPECT_EQ(UnitConverterRegistry::converterFor(QStringLiteral("Plover")), heron);
    // Follows from the shared object: within one thread, choosing a unit system for one of these
    // models chooses it for all three.
    UnitConverterRegistry::converterFor(QStringLiteral("Plover"))->imperial = 1;
    EXPECT_EQ(heron->imperial, 1);
    // The object outlives this test, so the flag is put back for whatever runs next in this
    // thread.
    heron->imperial = 0;
    // The default converter is a single object too, so a flag set for an unknown or empty name
    // also applies to the Linnet.
    EXPECT_EQ(UnitConverterRegistry::converterFor(QStringLiteral("Linnet")),
              UnitConverterRegistry::converterFor(QString()));
}

// A caller sets the flag and converts in separate steps, so two runs at once need separate
// converters. The test forces the worst order, both flags set before either conversion, instead of
// hoping that the threads overlap.
TEST(UnitConverterRegistry, ConcurrentRunsKeepTheirOwnUnitSystem) {
    // Each thread sets its flag, waits until the other has set its own, and
    // only then converts: with one shared object the first would see the
    // second's flag.
    std::promise<void> metricSet;
    std::promise<void> imperialSet;
    std::shared_future<void> metricReady = metricSet.get_future().share();
    std::shared_future<void> imperialReady = imperialSet.get_future().share();
    // Each of these four is written by one thread and read only after both joins, so they need no
    // lock.
    double metricResult = 0;
    double imperialResult = 0;
    const UnitConverter* metricConverter = nullptr;
    const UnitConverter* imperialConverter = nullptr;

    std::thread metric([&] {
        UnitConverter* converter = UnitConverterRegistry::converterFor(QStringLiteral("Heron"));
        converter->imperial = 0;
        // The signal must come after the flag is set and before the wait. If both threads waited
        // first, neither would ever signal and the test would hang.
        metricSet.set_value();
        imperialReady.wait();
        metricConverter = converter;
        metricResult = converter->toRemoteSpeedValue(Orvo::Speed::Sample(12.99f));
    });
    std::thread imperial([&] {
        // Another name on purpose: within one thread Egret and Heron share an object, so a
        // difference here comes from the threads and not from the model.
        UnitConverter* converter = UnitConverterRegistry::converterFor(QStringLiteral("Egret"));
        converter->imperial = 1;
        imperialSet.set_value();
        metricReady.wait();
        imperialConverter = converter;
        imperialResult = converter->toRemoteSpeedValue(Orvo::Speed::Sample(12.99f));
    });
    // Both joins must come before the checks, as they make the results written by the threads
    // visible here.
    metric.join();
    imperial.join();

    // The addresses can be compared because both objects existed at the same time: each thread had
    // fetched its converter before the other could pass its wait. The pointers are only compared,
    // not followed, now that the threads have ended.
    EXPECT_NE(metricConverter, imperialConverter);
    // The same 12.99f gives 13.0 in the metric thread and the unrounded float in the other. With
    // one shared flag, both threads would have converted by the same rule and one of these checks
    // would fail.
    EXPECT_EQ(metricResult, 130 * 0.1);
    EXPECT_EQ(imperialResult, static_cast<double>(12.99f));
}

} // namespace
