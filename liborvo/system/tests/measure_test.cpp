// Unit conversions: exact factors, rounding as +0.5 and truncation, the
// single-precision speeds, and the edges where a result would not fit.
#include "liborvo/system/measure.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace Orvo;
using namespace OrvoTest;

TEST(Measure, DoubleConversions) {
    struct Case {
        char const* what;
        double (*convert)(double);
        double argument, result;
    };
    // The height conversions add a half for callers that truncate: 71 in is 180.34 cm and gives
    // 180.84. The length conversions add nothing, and their inch factor is coarser: 25.4 * 0.3937
    // = 9.99998.
    Case const cases[] = {
        {"kg to lb", Weight::Kilograms2Pounds, 100, 220.462262},
        {"lb to kg", Weight::Pounds2Kilograms, 220.462262, 220.462262 * 0.45359237},
        {"in to cm, plus a half", Height::Inches2Centimeters, 71, 180.84},
        {"cm to in, plus a half", Height::Centimeters2Inches, 180, 180 * 0.393700787 + 0.5},
        {"length in to cm", Length::Inches2Centimeters, 10, 25.4},
        {"length cm to in", Length::Centimeters2Inches, 25.4, 9.99998},
        {"mi to km", Distance::Miles2Kilometers, 26.2, 42.1648128},
        {"km to mi", Distance::Kilometers2Miles, 10, 6.21371192},
        {"C to F", Temperature::CelsiusToFahrenheit, -40, -40},
        {"F to C", Temperature::FahrenheitToCelsius, 212, 100},
        {"C to F body", Temperature::CelsiusToFahrenheit, 37, 98.6},
    };
    for (Case const& c : cases)
        EXPECT_DOUBLE_EQ(c.convert(c.argument), c.result) << c.what;
    // What the callers of the height conversions keep after truncating.
    EXPECT_EQ(static_cast<int>(Height::Centimeters2Inches(180)), 71);
    // 180.84 truncates to 180. The next two lie close under a whole number: 90 cm gives 35.93 and
    // 212 cm gives 83.96, and neither may reach the next inch.
    EXPECT_EQ(static_cast<int>(Height::Inches2Centimeters(71)), 180);
    EXPECT_EQ(static_cast<int>(Height::Centimeters2Inches(90)), 35);
    EXPECT_EQ(static_cast<int>(Height::Centimeters2Inches(212)), 83);
    // The two weight factors are each rounded, so converting 100 kg to pounds and back does not
    // give exactly 100.
    EXPECT_NEAR(Weight::Pounds2Kilograms(220.462262), 99.9999999161, 1e-9);
}

TEST(Measure, SpeedsInSinglePrecision) {
    // The factor itself is rounded to float first.
    EXPECT_EQ(Speed::Mph2Kmh(10.0f), 10.0f * 1.6093440055847168f);
    EXPECT_EQ(Speed::Kmh2Mph(10.0f), 10.0f * 0.6213712096214294f);
    // A pace is the time for one unit of distance, so the speed is 3600000 ms divided by it:
    // 3600000 / 300000 = 12.
    EXPECT_EQ(Speed::PerKm2Kmh(Duration(0u, 5, 0, 0)), 12.0f);
    EXPECT_EQ(Speed::PerMile2Mph(Duration(0u, 6, 0, 0)), 10.0f);
    // The quotient is formed in double and rounded to float once, at the end.
    EXPECT_EQ(Speed::PerKm2Kmh(Duration(7u)), static_cast<float>(3600000.0 / 7));
    // A pace of zero gives infinity and is not refused. Kmh2PerKm turns infinity back into zero.
    EXPECT_EQ(Speed::PerKm2Kmh(Duration()), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Speed::PerMile2Mph(Duration()), std::numeric_limits<float>::infinity());
}

TEST(Measure, Paces) {
    struct Case {
        char const* what;
        Duration result;
        long long expected;
    };
    Duration const fiveMinutes(0u, 5, 0, 0);
    // Results are rounded to whole milliseconds: 3600000 / 7 = 514285.71 gives 514286. Five
    // minutes per kilometre are 300000 * 1.609344 = 482803.2, so 482803, and dividing that again
    // gives 299999.88, which rounds to 300000. The very slow speed gives about 7.2 billion, more
    // than 32 bits hold.
    Case const cases[] = {
        {"12 km/h", Pace::Kmh2PerKm(12.0f), 300000},
        {"7 km/h", Pace::Kmh2PerKm(7.0f), 514286},
        {"10 mph", Pace::Mph2PerMile(10.0f), 360000},
        {"5 min/km in miles", Pace::PerKm2PerMile(fiveMinutes), 482803},
        {"back in kilometres", Pace::PerMile2PerKm(Duration(482803u)), 300000},
        {"infinitely fast", Pace::Kmh2PerKm(std::numeric_limits<float>::infinity()), 0},
        // Beyond 32 bits the count goes on instead of wrapping.
        {"30 days per km in miles", Pace::PerKm2PerMile(Duration(30, 0, 0, 0, 0)),
         std::llround(30 * 86400000.0 * 1.609344)},
        {"very slow", Pace::Kmh2PerKm(0.0005f), std::llround(3600000.0 / 0.0005f)},
    };
    for (Case const& c : cases)
        EXPECT_EQ(static_cast<long long>(c.result), c.expected) << c.what;
    // Slower than any duration can hold: the greatest duration.
    EXPECT_TRUE(Pace::Kmh2PerKm(1e-30f) == Duration::Span().maximum() ||
                static_cast<long long>(Pace::Kmh2PerKm(1e-30f)) ==
                    static_cast<long long>(Duration::Span().maximum()) - 1);
    // The factor 1.609344 would carry the greatest duration past its range. The result stops one
    // millisecond count below the maximum instead of wrapping.
    EXPECT_EQ(static_cast<long long>(Pace::PerKm2PerMile(Duration::Span().maximum())),
              static_cast<long long>(Duration::Span().maximum()) - 1);
}

TEST(Measure, StandingStillHasNoPaceAndNegativeSpeedsAreRefused) {
    // Zero speed would mean an endless pace, yet it gives the zero duration, the same result as
    // infinite speed. Callers cannot tell the two apart. Negative zero compares equal to zero and
    // is therefore not refused.
    EXPECT_TRUE(Pace::Kmh2PerKm(0.0f) == Duration());
    EXPECT_TRUE(Pace::Mph2PerMile(-0.0f) == Duration());
    // The tiny negative value shows that the sign counts, not the size. NaN is neither below nor
    // above zero, so a plain test for less than zero would let it through.
    for (float speed : {-1.0f, -1e-30f, -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        for (auto convert : {Pace::Kmh2PerKm, Pace::Mph2PerMile}) {
            Thrown e = Throws([&] { convert(speed); });
            auto const* argument = dynamic_cast<Exception::Argument<float> const*>(e.get());
            ASSERT_NE(argument, nullptr) << speed << ": " << NameOf(e.get());
            EXPECT_EQ(argument->position(), 0u);
            // NaN is not equal even to itself, so for that speed the comparison cannot hold and
            // the second condition takes over.
            EXPECT_TRUE(argument->value() == speed || std::isnan(speed));
        }
    }
}

TEST(Measure, HeartRatesStayWithinAByte) {
    struct Case {
        char const* what;
        unsigned char result, expected;
    };
    // Products are rounded before they are limited: 191 * 0.5 = 95.5 gives 96, and 255 * 1.002 =
    // 255.51 would be 256, so it stops at 255. The reserve form gives the share of the difference
    // without adding the lower rate: (200 - 60) * 0.5 = 70. With swapped rates and a negative
    // fraction the two signs cancel: -140 * -0.5 = 70.
    Case const cases[] = {
        {"half of 190", Heartrate::Percent2Bpm(190, 0.5f), 95},
        {"rounds half up", Heartrate::Percent2Bpm(191, 0.5f), 96},
        {"all of 255", Heartrate::Percent2Bpm(255, 1.0f), 255},
        {"300 saturates", Heartrate::Percent2Bpm(200, 1.5f), 255},
        {"255.5 saturates", Heartrate::Percent2Bpm(255, 1.002f), 255},
        {"negative gives 0", Heartrate::Percent2Bpm(200, -0.5f), 0},
        {"NaN gives 0", Heartrate::Percent2Bpm(200, std::nanf("")), 0},
        {"reserve", Heartrate::Reserve2Bpm(200, 60, 0.5f), 70},
        {"reserve saturates", Heartrate::Reserve2Bpm(255, 0, 2.0f), 255},
        {"inverted reserve gives 0", Heartrate::Reserve2Bpm(60, 200, 0.5f), 0},
        {"inverted reserve, negative fraction", Heartrate::Reserve2Bpm(60, 200, -0.5f), 70},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(Heartrate::Bpm2Percent(200, 150), 0.75f);
    EXPECT_EQ(Heartrate::Bpm2Reserve(200, 60, 70), 0.5f);
    EXPECT_EQ(Heartrate::Bpm2Reserve(60, 200, 70), -0.5f) << "a signed difference";
    // The round trip goes through a whole rate: 140 * 0.3 gives 42, and 42 / 140 is compared as
    // the nearest float.
    EXPECT_EQ(Heartrate::Bpm2Reserve(200, 60, Heartrate::Reserve2Bpm(200, 60, 0.3f)),
              static_cast<float>(42.0 / 140));
}

TEST(Measure, Energy) {
    // 500 * 4.1868 = 2093.4 is rounded to 2093. Converted back, that is about 499.9 and rounds to
    // 500 again.
    EXPECT_EQ(Consumption::Calories2Joules(500), 2093u);
    EXPECT_EQ(Consumption::Joules2Calories(2093), 500u);
    EXPECT_EQ(Consumption::Calories2Joules(10000), 41868u);
    EXPECT_EQ(Consumption::Calories2Joules(60000000), 251208000u);
    // Dividing by 4.1868 would give 1025835315. The way back has a factor of its own, so at large
    // counts the two conversions are not exact inverses.
    EXPECT_EQ(Consumption::Joules2Calories(0xFFFFFFFFu), 1025835329u);
    // Beyond 32 bits the joules stop at the largest count instead of wrapping.
    EXPECT_EQ(Consumption::Calories2Joules(1025835313u), 4294967288u);
    // The count two below gives 4294967288.47 and still fits. Two calories more add 8.37, which
    // makes 4294967296.84 and passes the largest 32-bit value, 4294967295.
    EXPECT_EQ(Consumption::Calories2Joules(1025835315u), 0xFFFFFFFFu);
    EXPECT_EQ(Consumption::Calories2Joules(0xFFFFFFFFu), 0xFFFFFFFFu);
}

// A measure class of the data model derives from Measure and is deleted
// through it.
class Centimetres : public Measure {
public:
    // The counter lives outside the object, so it can still be read after the deletion. It must
    // outlive the object.
    explicit Centimetres(int& destroyed) : destroyed_(destroyed) {}
    ~Centimetres() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(Measure, IsAnAbstractBaseDeletedThroughItself) {
    static_assert(std::is_abstract_v<Measure>);
    int destroyed = 0;
    // The pointer knows just the base type, so the derived destructor runs only because the base
    // destructor is virtual.
    std::unique_ptr<Measure>(new Centimetres(destroyed)).reset();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
