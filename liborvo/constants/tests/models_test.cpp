// The models' limits and sets: the user-profile rows, the autolap bounds at
// the edge of double precision, and the values built from other classes.
#include "liborvo/constants/constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace C = Orvo::Constants;
using Orvo::Date;
using Orvo::DateTime;

namespace {

// Weight in pounds, height in centimetres and in inches.
struct Body {
    // In each pair, index 0 is the minimum and index 1 the maximum.
    double pounds[2];
    unsigned int centimeters[2], inches[2];
};

// Maximum and sitting heart rate and VO2max; -1: the model has none.
struct Heart {
    // The bounds are int, not unsigned char, so that -1 can stand beside the full byte range of 0
    // to 255.
    int heartrate[2], sitting[2], vo2max[2];
};

Body const Common = {{44.0, 439.1}, {90, 212}, {36, 84}};
Heart const Open = {{0, 255}, {0, 255}, {0, 255}};
Heart const Measured = {{100, 241}, {15, 91}, {10, 96}};
Heart const Absent = {{-1, -1}, {-1, -1}, {-1, -1}};

struct Row {
    char const* model;
    // The accessor itself is stored, not its result, so the loop makes the call and reads the
    // library's own object through the reference.
    C::UserLimits const& (*limits)();
    Date from, to;
    Body body;
    Heart heart;
    // Whether the model has activity levels; where it does, the set must be 0 to 3.
    bool levels;
};

// A negative first bound demands an absent limit, and any other demands a present one. A failed
// ASSERT here leaves only this helper, so the calling test goes on to its next check.
void expectBytes(std::optional<Orvo::Limit<unsigned char>> const& limit, int const (&bounds)[2]) {
    ASSERT_EQ(limit.has_value(), bounds[0] >= 0);
    if (limit) {
        EXPECT_EQ(limit->minimum(), bounds[0]);
        EXPECT_EQ(limit->maximum(), bounds[1]);
    }
}

} // namespace

TEST(Models, UserLimits) {
    Row const rows[] = {
        {"Siskin", C::Siskin::User, Date(1920, 1, 1), Date(2020, 1, 1), Common, Open, true},
        {"Pipit", C::Pipit::User, Date(1920, 1, 1), Date(2100, 1, 1), Common, Absent, false},
        {"Linnet", C::Linnet::User, Date(1920, 1, 1), Date(2020, 1, 1), Common, Open, true},
        {"Dunlin", C::Dunlin::User, Date(1920, 1, 1), Date(2020, 1, 1), Common, Open, true},
        {"Robin", C::Robin::User, Date(1920, 1, 1), Date(2020, 1, 1), Common, Open, true},
        {"Wren", C::Wren::User, Date(1920, 1, 1), Date(2175, 12, 31), Common, Measured, false},
        {"Finch", C::Finch::User, Date(1930, 1, 1), Date(2029, 12, 31),
         Body{{44.0, 439.1}, {90, 212}, {36, 83}}, Heart{{100, 241}, {15, 91}, {-1, -1}}, false},
        {"Ibis", C::Ibis::User, Date(1900, 1, 1), Date(2099, 12, 31),
         Body{{33.0, 441.0}, {90, 212}, {35, 83}}, Absent, false},
        {"Heron", C::Heron::User, Date(1920, 1, 1), Date(2100, 1, 1), Common, Measured, true},
        {"Egret", C::Egret::User, Date(1920, 1, 1), Date(2100, 1, 1), Common, Measured, true},
    };
    for (auto const& row : rows) {
        // The trace adds the model's name to each failure in this pass, including those reported
        // from inside expectBytes, which does not know the model.
        SCOPED_TRACE(row.model);
        C::UserLimits const& limits = row.limits();
        EXPECT_TRUE(limits.birthday.minimum() == row.from);
        EXPECT_TRUE(limits.birthday.maximum() == row.to);
        // The comparison of doubles is exact, so a bound must come back as the very value it was
        // built from, with no rounding through another unit.
        EXPECT_EQ(limits.weight.minimum().pounds(), row.body.pounds[0]);
        EXPECT_EQ(limits.weight.maximum().pounds(), row.body.pounds[1]);
        EXPECT_EQ(double(limits.height.minimum().metric()), row.body.centimeters[0]);
        EXPECT_EQ(double(limits.height.maximum().metric()), row.body.centimeters[1]);
        EXPECT_EQ(double(limits.height.minimum().imperial()), row.body.inches[0]);
        EXPECT_EQ(double(limits.height.maximum().imperial()), row.body.inches[1]);
        expectBytes(limits.maximumHeartrate, row.heart.heartrate);
        expectBytes(limits.sittingHeartrate, row.heart.sitting);
        expectBytes(limits.vo2max, row.heart.vo2max);
        // ASSERT rather than EXPECT, because a mismatch must end the test before the optional is
        // dereferenced below.
        ASSERT_EQ(limits.activityLevels.has_value(), row.levels);
        if (row.levels) {
            EXPECT_EQ(*limits.activityLevels, (C::Set{0, 1, 2, 3}));
        }
    }
}

// The Ibis's imperial bounds are its metric ones in whole inches.
TEST(Models, IbisInchesAreItsCentimetresTruncated) {
    auto const& user = C::Ibis::User();
    // Both bounds are checked from the stored centimetres: 90 / 2.54 is about 35.43 and gives 35,
    // and 212 / 2.54 is about 83.46 and gives 83. Rounding would agree here too, but the cast cuts
    // the fraction off.
    EXPECT_EQ(double(user.height.minimum().imperial()),
              static_cast<unsigned int>(double(user.height.minimum().metric()) / 2.54));
    EXPECT_EQ(double(user.height.maximum().imperial()),
              static_cast<unsigned int>(double(user.height.maximum().metric()) / 2.54));
}

TEST(Models, HeronAutolapEndsOneStepAbove9991AndTheOthersAt99941) {
    double const heron = C::Heron::Sport().autolapDistance.maximum().kilometers();
    // nextafter gives the first double above 99.91 in the direction of 100, so a limit even one
    // step further away fails this check.
    EXPECT_EQ(heron, std::nextafter(99.91, 100.0));
    EXPECT_LT(99.91, heron);
    for (auto sport : {&C::Egret::Sport, &C::Plover::Sport, &C::Avocet::Sport}) {
        auto const& limits = sport();
        EXPECT_EQ(limits.autolapDistance.minimum().kilometers(), 0.1);
        EXPECT_EQ(limits.autolapDistance.maximum().kilometers(), 99.941);
        EXPECT_EQ(limits.autolapDefault.value().kilometers(), 1.0);
        EXPECT_EQ(limits.volume.value(), 2u);
        EXPECT_EQ(limits.volume.limit().maximum(), 4u);
    }
}

TEST(Models, DefaultAutolapIsOffAtOneKilometerWithinTheModelsLimit) {
    using Orvo::Product::Autolap;
    auto sports = {&C::Heron::Sport, &C::Egret::Sport, &C::Plover::Sport, &C::Avocet::Sport};
    for (auto sport : sports) {
        auto const& limits = sport();
        EXPECT_EQ(limits.autolapState.value(), Autolap::Off);
        EXPECT_EQ(limits.autolapState.variations(),
                  (std::set<Autolap::State>{Autolap::Off, Autolap::On}));
        // The default autolap is stored twice, once plainly and once inside the optional, and both
        // copies must carry the same state, distance and limits.
        for (Autolap const* autolap : {&limits.autolap, &*limits.optionalAutolap}) {
            EXPECT_EQ(autolap->state().value(), Autolap::Off);
            EXPECT_EQ(autolap->state().variations(), limits.autolapState.variations());
            EXPECT_EQ(autolap->distance().value().kilometers(), 1.0);
            EXPECT_EQ(autolap->distance().limit().minimum().kilometers(), 0.1);
            // The limit inside the autolap must be the model's own, which differs between the
            // Heron and the other three, so it is compared with autolapDistance and not with a
            // fixed number.
            EXPECT_EQ(autolap->distance().limit().maximum(), limits.autolapDistance.maximum());
        }
        ASSERT_TRUE(limits.optionalAutolap.valid());
        // A model's profile takes a user's autolap within these rules.
        Autolap mine(limits.autolap);
        // The assigned autolap allows only On, while the target allows Off and On. Assignment
        // takes over the value but keeps the target's own allowed states, which is why two
        // variations remain afterwards. The 5.0 km lies inside the limit of each model in the
        // loop.
        mine = Autolap(Orvo::Enum<Autolap::State>(Autolap::On, {Autolap::On}),
                       Orvo::Limited<Orvo::Distance::Sample>(Orvo::Distance::Sample(5.0),
                                                             limits.autolapDistance));
        EXPECT_EQ(mine.state().value(), Autolap::On);
        EXPECT_EQ(mine.state().variations().size(), 2u);
    }
    // The Heron takes 99.91 km; the Egret's limit ends at 99.941, outside it.
    Autolap heron(*C::Heron::Sport().optionalAutolap);
    // The setter is called on a copy, as the shared constant is const. No expectation is needed,
    // since an exception thrown here would fail the test.
    heron.distance(Orvo::Distance::Sample(99.91));
    Autolap egret(*C::Egret::Sport().optionalAutolap);
    // The value equals the maximum exactly, so this pins the upper bound as exclusive: the setter
    // must throw, not clamp.
    EXPECT_THROW(egret.distance(Orvo::Distance::Sample(99.941)),
                 Orvo::Exception::Argument<Orvo::Distance::Sample&>);
}

TEST(Models, SportSetsEndWithTheSixEntryTable) {
    std::vector<C::Set> const common = {{0, 1, 2, 3}, {0, 1}, {0, 1, 2, 3}, {0, 1}, {0, 1, 2}};
    // Builds the expected list from a fresh copy of the five common sets followed by the model's
    // own tail. Vectors compare in order, so a set in the wrong position fails as well.
    auto with = [&](std::vector<C::Set> tail) {
        auto sets = common;
        sets.insert(sets.end(), tail.begin(), tail.end());
        return sets;
    };
    EXPECT_EQ(C::Heron::Sport().sets, with({{0, 1, 2, 3, 4, 5}}));
    // The Egret's table is six zeros, and a set keeps one of each value, so the last entry is {0}.
    EXPECT_EQ(C::Egret::Sport().sets, with({{0}}));
    // The additional {0, 1} of the Plover and the Avocet comes before the table's set, which makes
    // seven sets where the Heron and the Egret have six.
    EXPECT_EQ(C::Plover::Sport().sets, with({{0, 1}, {0}}));
    EXPECT_EQ(C::Avocet::Sport().sets, with({{0, 1}, {0}}));
}

TEST(Models, ValuesBuiltFromOtherClasses) {
    auto const& duration = C::Finch::Duration();
    EXPECT_EQ(static_cast<long long>(duration.minimum()), 1000);
    // The maximum is 359999001 ms, one millisecond past 99:59:59. With an exclusive maximum, that
    // extra millisecond lets 99:59:59 itself in.
    EXPECT_EQ(static_cast<long long>(duration.maximum()), 99LL * 3600000 + 59 * 60000 + 59000 + 1);

    auto const& clock = C::Siskin::Clock();
    EXPECT_TRUE(clock.minimum() == DateTime(2000, 1, 1, 0, 0, 0));
    EXPECT_TRUE(clock.maximum() == DateTime(2099, 1, 1, 23, 59, 59));
    EXPECT_EQ(C::Dunlin::TimeOffset().minimum(), -86400000);
    EXPECT_EQ(C::Dunlin::TimeOffset().maximum(), 86400000);
    EXPECT_TRUE(C::Ibis::Clock().maximum() == DateTime(2100, 1, 1, 0, 0, 0));

    auto const& colors = C::Wren::Colors();
    // The size is asserted first because the checks below index up to 7, which would be out of
    // range in a shorter vector.
    ASSERT_EQ(colors.size(), 8u);
    // rgba() puts red in the highest byte and alpha in the lowest. Entries 0 and 2 are both black
    // and differ only in alpha, 255 against 0. Entry 7 is 205, 127, 50, 255, which reads CD, 7F,
    // 32, FF in hexadecimal.
    EXPECT_EQ(colors[0].rgba(), 0x000000FFu);
    EXPECT_EQ(colors[2].rgba(), 0u);
    EXPECT_EQ(colors[7].rgba(), 0xCD7F32FFu);

    EXPECT_EQ(C::Ibis::Languages(),
              (std::set<std::u16string>{u"de", u"en", u"es", u"fr", u"it", u"pt", u"fi", u"sv"}));
    for (auto start : {&C::Heron::Start, &C::Egret::Start, &C::Plover::Start, &C::Avocet::Start}) {
        // The optional must hold a default DateTime, which is not the same as being empty, so
        // validity is asserted before the value is read.
        ASSERT_TRUE(start().valid());
        EXPECT_TRUE(*start() == DateTime());
    }
}
