// The heart-rate values: comparisons by bpm alone, writes into the optional
// relative forms, the all-or-nothing assignments of samples and zones, and
// copies that keep their shared virtual bases.
#include "liborvo/heartrate/heartrate.h"

#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <functional>

namespace O = Orvo;
using O::Heartrate::Sample;
using O::Heartrate::Zone;
using OrvoTest::Throws;

namespace {

// A sample as (bpm, percent or -1 when absent, reserve or -1).
struct Form {
    int bpm;
    // A value from 0 up counts as present, so 0.0 and absent stay distinct in the tables.
    float percent, reserve;
};

// The reserve is tested first because the constructor taking it fills both forms. A form with a
// reserve but percent -1 would build a sample with a present percent of -1, so give a percent with
// each reserve.
Sample Make(Form f) {
    if (f.reserve >= 0)
        return Sample(f.bpm, f.percent, f.reserve);
    if (f.percent >= 0)
        return Sample(f.bpm, f.percent);
    return Sample(f.bpm);
}

// The presence checks are fatal so that an absent value is not dereferenced. They leave only this
// helper, and the calling test goes on. Exact comparison of floats works because the values are
// copied, not computed.
void ExpectForm(Sample const& s, Form f) {
    EXPECT_EQ(s.bpm(), f.bpm);
    ASSERT_EQ(s.percent().valid(), f.percent >= 0);
    if (f.percent >= 0) {
        EXPECT_EQ(*s.percent(), f.percent);
    }
    ASSERT_EQ(s.reserve().valid(), f.reserve >= 0);
    if (f.reserve >= 0) {
        EXPECT_EQ(*s.reserve(), f.reserve);
    }
}

// Each bound is narrowed to unsigned char, so keep both within 0 to 255.
O::Limit<Sample> Bpm(int low, int high) {
    return O::Limit<Sample>(Sample(low), Sample(high));
}

} // namespace

TEST(HeartrateSample, ConstructorsAndComparisonsByBpmAlone) {
    ExpectForm(Sample(), {0, -1, -1});
    ExpectForm(Sample(150), {150, -1, -1});
    ExpectForm(Sample(150, 0.8f), {150, 0.8f, -1});
    ExpectForm(Sample(150, 0.8f, 0.6f), {150, 0.8f, 0.6f});
    ExpectForm(Sample(Sample(150, 0.8f, 0.6f)), {150, 0.8f, 0.6f});

    EXPECT_TRUE(Sample(150) == Sample(150, 0.8f));
    EXPECT_FALSE(Sample(150) != Sample(150, 0.8f, 0.1f));
    // The percents run against the bpm here, 0.9 before 0.1, so an ordering that looked at them
    // would fail.
    EXPECT_TRUE(Sample(149, 0.9f) < Sample(150, 0.1f));
    // Holds only while bpm is compared unsigned; as a signed 8-bit value 255 would be -1.
    EXPECT_TRUE(Sample(255) > Sample(0));
    EXPECT_TRUE(Sample(7) <= Sample(7) && Sample(7) >= Sample(7));
}

TEST(HeartrateSample, RelativeFormsAreWrittenOnlyWhenPresent) {
    Sample bare(150);
    auto const thrown = Throws([&] { bare.percent(0.5f); });
    auto const* refusal = dynamic_cast<O::Exception::Argument<float&> const*>(thrown.get());
    ASSERT_NE(refusal, nullptr) << OrvoTest::NameOf(thrown.get());
    EXPECT_EQ(refusal->position(), 0u);
    EXPECT_NE(dynamic_cast<O::Exception::Access const*>(refusal->cause()), nullptr);
    EXPECT_NE(Throws([&] { bare.reserve(0.5f); }), nullptr);
    ExpectForm(bare, {150, -1, -1});

    Sample relative(150, 0.8f, 0.2f);
    relative.percent(0.5f);
    relative.reserve(0.25f);
    relative.bpm(151);
    ExpectForm(relative, {151, 0.5f, 0.25f});
}

TEST(HeartrateSample, ARefusedValueGivenByValueIsStillThereOnceCaught) {
    Sample bare(150);
    Zone plain(Bpm(100, 120));
    struct Case {
        char const* what;
        std::function<void()> call;
        // Whether the refusal holds the value given, outside the frames left
        // below `frame`.
        std::function<bool(O::Exception::Abstract const*, void const* frame)> holds;
    } const cases[] = {
        {"percent", [&] { bare.percent(0.5f); },
         [](O::Exception::Abstract const* e, void const* frame) {
             // A null pointer casts to null, so a call that threw nothing fails the case without
             // being dereferenced.
             auto const* refusal = dynamic_cast<O::Exception::Argument<float&> const*>(e);
             // The address is tested before the value is read: a dead stack slot may still hold
             // 0.5, so the value alone would prove nothing.
             return refusal && !OrvoTest::InLeftFrame(&refusal->value(), frame) &&
                    refusal->value() == 0.5f;
         }},
        {"reserve", [&] { bare.reserve(0.25f); },
         [](O::Exception::Abstract const* e, void const* frame) {
             auto const* refusal = dynamic_cast<O::Exception::Argument<float&> const*>(e);
             return refusal && !OrvoTest::InLeftFrame(&refusal->value(), frame) &&
                    refusal->value() == 0.25f;
         }},
        {"effect", [&] { plain.effect(Zone::Second); },
         [](O::Exception::Abstract const* e, void const* frame) {
             auto const* refusal = dynamic_cast<O::Exception::Argument<Zone::Effect&> const*>(e);
             return refusal && !OrvoTest::InLeftFrame(&refusal->value(), frame) &&
                    refusal->value() == Zone::Second;
         }},
    };
    for (Case const& c : cases) {
        auto const thrown = Throws(c.call);
        // The frame address is taken in the test body itself, so the frame of the setter called
        // above counts as left; taken in a helper it would mark a different boundary.
        EXPECT_TRUE(c.holds(thrown.get(), __builtin_frame_address(0)))
            << c.what << ": " << OrvoTest::NameOf(thrown.get());
    }
}

TEST(HeartrateSample, AssignmentIsAllOrNothing) {
    struct Case {
        Form target, source;
        bool refused;
        Form after;
    } const cases[] = {
        // A present percent in the source cannot fill an absent one.
        {{100, -1, -1}, {120, 0.6f, -1}, true, {100, -1, -1}},
        // The reserve fails after the percent went through: the percent is
        // put back too.
        {{100, 0.5f, -1}, {120, 0.6f, 0.3f}, true, {100, 0.5f, -1}},
        // An absent percent in the source gives a present 0.0.
        {{100, 0.5f, -1}, {120, -1, -1}, false, {120, 0.0f, -1}},
        {{100, 0.5f, 0.4f}, {120, 0.6f, 0.3f}, false, {120, 0.6f, 0.3f}},
        {{100, -1, -1}, {120, -1, -1}, false, {120, -1, -1}},
    };
    for (auto const& c : cases) {
        // The rows share the same source lines, so the trace tells which one failed.
        SCOPED_TRACE(testing::Message() << c.target.bpm << "<-" << c.source.bpm << " "
                                        << c.source.percent << " " << c.source.reserve);
        Sample target = Make(c.target);
        Sample const source = Make(c.source);
        auto const thrown = Throws([&] { target = source; });
        if (c.refused) {
            auto const* cause = OrvoTest::ExpectRefusalOf(thrown.get(), source);
            EXPECT_NE(cause, nullptr);
        } else {
            EXPECT_EQ(thrown, nullptr) << OrvoTest::NameOf(thrown.get());
        }
        ExpectForm(target, c.after);
    }
    // One form is present and one absent: both states must come through self-assignment.
    Sample self(90, 0.5f);
    OrvoTest::AssignToItself(self);
    ExpectForm(self, {90, 0.5f, -1});
}

TEST(HeartrateZone, OptionalPartsAreWrittenOnlyWhenPresent) {
    Zone plain(Bpm(100, 120));
    auto const effect = Throws([&] { plain.effect(Zone::Second); });
    auto const* refusal = dynamic_cast<O::Exception::Argument<Zone::Effect&> const*>(effect.get());
    ASSERT_NE(refusal, nullptr) << OrvoTest::NameOf(effect.get());
    EXPECT_NE(dynamic_cast<O::Exception::Access const*>(refusal->cause()), nullptr);
    auto const base = Throws([&] { plain.base(Bpm(90, 110)); });
    EXPECT_NE(dynamic_cast<O::Exception::Argument<O::Limit<Sample>&> const*>(base.get()), nullptr)
        << OrvoTest::NameOf(base.get());
    EXPECT_FALSE(plain.effect().valid());
    EXPECT_FALSE(plain.base().valid());

    // Base limits come first: 90 to 110 before the adaptation, 100 to 120 in use. The new numbers
    // below differ for the two, so a setter writing to the wrong member would show.
    Zone adapted(Bpm(90, 110), Bpm(100, 120), Zone::First);
    adapted.effect(Zone::Second);
    adapted.base(Bpm(95, 115));
    adapted.limit(Bpm(101, 121));
    EXPECT_EQ(*adapted.effect(), Zone::Second);
    EXPECT_EQ((*adapted.base()).minimum().bpm(), 95);
    EXPECT_EQ(adapted.limit().maximum().bpm(), 121);

    // A lone limit is the one in use, whether or not an effect follows; only two limits make the
    // base present.
    EXPECT_TRUE(Zone(Bpm(1, 2), Zone::First).effect().valid());
    EXPECT_FALSE(Zone(Bpm(1, 2), Zone::First).base().valid());
    EXPECT_TRUE(Zone(Bpm(1, 2), Bpm(3, 4)).base().valid());
    EXPECT_FALSE(Zone(Bpm(1, 2), Bpm(3, 4)).effect().valid());
}

TEST(HeartrateZone, CopyKeepsTheZoneBaseAndAssignmentIsAllOrNothing) {
    // A model's zone builds the shared base with its time inside.
    struct Timed : Zone {
        // The most derived class constructs the virtual base, so the time given here stays and the
        // base initialiser in Zone's copy constructor is skipped.
        Timed(O::Duration inside, Zone const& zone) : O::Zone::Base(inside), Zone(zone) {}
    };
    Timed const timed(O::Duration(5000u), Zone(Bpm(90, 110), Bpm(100, 120), Zone::Second));
    // The copy is a plain Zone and so constructs the shared base itself, from timed; the 5000
    // arrives only through Zone::Base(other).
    Zone const copy(timed);
    EXPECT_EQ(static_cast<long long>(copy.inside()), 5000);
    EXPECT_TRUE(copy.base().valid() && copy.effect().valid());

    // A zone without effect cannot take one; nothing changes, not even the
    // time inside or the limit.
    Zone target(Bpm(60, 70));
    // The target lacks base limits as well as an effect, so the trial of the base limits, made
    // first, is what refuses.
    auto const thrown = Throws([&] { target = copy; });
    EXPECT_NE(thrown, nullptr);
    // Zero is the time of a default-built base; 5000 here would mean the base was assigned before
    // the trials.
    EXPECT_EQ(static_cast<long long>(target.inside()), 0);
    EXPECT_EQ(target.limit().minimum().bpm(), 60);

    Zone full(Bpm(1, 2), Bpm(3, 4), Zone::First);
    full = copy;
    EXPECT_EQ(static_cast<long long>(full.inside()), 5000);
    EXPECT_EQ(full.limit().minimum().bpm(), 100);
    EXPECT_EQ(*full.effect(), Zone::Second);
    EXPECT_EQ((*full.base()).maximum().bpm(), 110);
}

TEST(HeartrateParts, CopiesKeepTheirSharedBases) {
    O::Heartrate::Lap const lap(
        3, O::DateTime(O::Date(2020, 1, 2), O::Time(3, 4, 5)),
        O::Cumulative<O::Duration>(O::Duration(60000u), O::Duration(120000u)),
        O::Essential<Sample>(Sample(140), {}));
    O::Heartrate::Lap const copy(lap);
    EXPECT_EQ(copy.index(), 3u);
    EXPECT_TRUE(copy.start() == lap.start());
    // The two durations given differ, so 60000 here would mean they were swapped.
    EXPECT_EQ(static_cast<long long>(copy.duration().cumulative()), 120000);
    EXPECT_EQ(copy.heartrate().value().bpm(), 140);
    O::Heartrate::Lap assigned;
    assigned = lap;
    EXPECT_EQ(assigned.index(), 3u);

    struct Timed : O::Heartrate::Focus {
        Timed()
            : O::Focus::Base(O::Duration(1u), O::Duration(2u), O::Duration(3u)),
              O::Heartrate::Focus(Bpm(100, 150)) {}
    };
    // Braces make this an object; Timed() would declare a function named focus. Copying into a
    // plain Focus makes Focus the most derived class, so its copy constructor must bring the
    // durations across.
    O::Heartrate::Focus const focus(Timed{});
    EXPECT_EQ(static_cast<long long>(focus.below()), 3);
    EXPECT_EQ(focus.limit().maximum().bpm(), 150);
}
