// Speed and pace samples: conversions in single precision that do not undo
// each other, ordering by km/h alone whatever the converter, a converter of
// the caller's own kept by copies, plain ones shared, and independent pace
// durations.
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/tests/itself.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace O = Orvo;
using O::Speed::Sample;

namespace {

// A converter of the caller's: every mph is twice the km/h.
class Doubling : public O::Speed::Converter {
public:
    Converter* clone() const override { return new Doubling(*this); }
    float mph(float kmh) const override { return kmh * 2; }
};

} // namespace

TEST(SpeedSample, ConversionsInSinglePrecision) {
    Sample s(10.0f);
    EXPECT_EQ(s.kmh(), 10.0f);
    EXPECT_EQ(static_cast<double>(s.mph()), 6.213712215423584);
    s.mph(s.mph());
    EXPECT_EQ(static_cast<double>(s.kmh()), 10.000000953674316);
    EXPECT_EQ(Sample().kmh(), 0.0f);
    EXPECT_EQ(Sample().mph(), 0.0f);
}

TEST(SpeedSample, OrderedByKmhAloneWithThisSamplesConverter) {
    Sample a(10.0f), b(10.0f, Doubling());
    EXPECT_EQ(b.mph(), 20.0f);
    EXPECT_TRUE(a == b && b == a);
    a.mph(1.0f);
    b.mph(1.0f);
    EXPECT_NE(a.kmh(), 0.0f);
    Sample const slow(5.0f), fast(15.0f);
    EXPECT_TRUE(slow < fast && slow <= fast && fast > slow && fast >= slow && slow != fast);
    Sample const nan(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(nan == slow);
}

TEST(SpeedSample, CopiesKeepTheConverterOfTheSource) {
    Sample const doubling(3.0f, Doubling());
    Sample copy(doubling);
    copy.kmh(4.0f);
    EXPECT_EQ(copy.mph(), 8.0f);
    Sample assigned(1.0f);
    assigned = doubling;
    assigned.kmh(5.0f);
    EXPECT_EQ(assigned.mph(), 10.0f);
    OrvoTest::AssignToItself(assigned);
    assigned.kmh(6.0f);
    EXPECT_EQ(assigned.mph(), 12.0f);
}

// Plain converters are shared between samples and own ones are cloned: every
// way between the two (construction from a plain temporary, copies and
// assignments in both directions, self-assignment) must leave each sample
// converting by its own kind after the others are gone; the sanitizer build
// sees a converter deleted twice or used after its owner.
TEST(SpeedSample, PlainAndOwnConvertersSurviveEveryCopyAndAssignment) {
    std::vector<Sample> kept;
    {
        Sample const fromTemporary(1.0f, O::Speed::Converter());
        Sample plain(2.0f);
        Sample own(3.0f, Doubling());
        kept.push_back(fromTemporary);
        kept.push_back(own);
        Sample ownToPlain(own);
        ownToPlain = plain;
        Sample plainToOwn(plain);
        plainToOwn = own;
        OrvoTest::AssignToItself(plainToOwn);
        kept.push_back(ownToPlain);
        kept.push_back(plainToOwn);
    }
    bool const doubled[] = {false, true, false, true};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        kept[i].kmh(10.0f);
        EXPECT_EQ(kept[i].mph(), doubled[i] ? 20.0f : Sample(10.0f).mph()) << i;
    }
    O::Speed::Converter const& plainConverter = kept[0].converter();
    O::Speed::Converter const& ownConverter = kept[1].converter();
    EXPECT_EQ(typeid(plainConverter), typeid(O::Speed::Converter));
    EXPECT_EQ(typeid(ownConverter), typeid(Doubling));
}

TEST(PaceSample, DurationsAreIndependent) {
    O::Pace::Sample pace(O::Duration(300000u), O::Duration(482803u));
    pace.perkm(O::Duration(240000u));
    EXPECT_EQ(static_cast<long long>(pace.perkm()), 240000);
    EXPECT_EQ(static_cast<long long>(pace.permile()), 482803);
    pace.permile(O::Duration(1u));
    EXPECT_EQ(static_cast<long long>(pace.perkm()), 240000);
}

TEST(PaceParts, CopiesKeepTheirSharedBases) {
    O::Pace::Lap const lap(4, O::DateTime(O::Date(2021, 3, 4), O::Time(5, 6, 7)),
                           O::Cumulative<O::Duration>(O::Duration(1000u), O::Duration(9000u)),
                           O::Essential<O::Pace::Sample>());
    O::Pace::Lap const copy(lap);
    EXPECT_EQ(copy.index(), 4u);
    EXPECT_TRUE(copy.start() == lap.start());
    EXPECT_EQ(static_cast<long long>(copy.duration().value()), 1000);

    std::vector<O::Period> const swaps = {O::Period()};
    struct Timed : O::Pace::Focus {
        explicit Timed(std::vector<O::Period> const& swaps)
            : O::Focus::Base(O::Duration(1u), O::Duration(2u), O::Duration(3u), swaps) {}
    };
    O::Pace::Focus const focus(Timed{swaps});
    EXPECT_EQ(static_cast<long long>(focus.above()), 1);
    EXPECT_EQ(static_cast<long long>(focus.inside()), 2);
    EXPECT_EQ(focus.swaps().size(), 1u);
}
