// Location samples: longitude first, fix details written only when present,
// and the all-or-nothing assignment.
#include "liborvo/location/location.h"

#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <functional>

namespace O = Orvo;
using O::Location::Sample;
using OrvoTest::Throws;

namespace {

O::DateTime const Noon(O::Date(2023, 6, 1), O::Time(12, 0, 0));

} // namespace

TEST(LocationSample, LongitudeFirstAndOptionalDetails) {
    // The two values differ, so swapped coordinates would fail. They are stored unchanged, which
    // makes exact comparison of doubles sound.
    Sample const plain(24.94, 60.17);
    EXPECT_EQ(plain.longitude(), 24.94);
    EXPECT_EQ(plain.latitude(), 60.17);
    EXPECT_FALSE(plain.satellites().valid() || plain.fix().valid() || plain.utc().valid());

    Sample const fixed(1, 2, 7u, 3u);
    EXPECT_EQ(*fixed.satellites(), 7u);
    EXPECT_EQ(*fixed.fix(), 3u);
    EXPECT_FALSE(fixed.utc().valid());
    EXPECT_TRUE(Sample(1, 2, 7u, 3u, Noon).utc().valid());

    // Only this constructor can give a fix without a satellite count, so it is the one that shows
    // the three details are present or absent independently.
    Sample const some(1, 2, O::Optional<unsigned int>(), O::Optional<unsigned int>(4u),
                      O::Optional<O::DateTime>(Noon));
    EXPECT_FALSE(some.satellites().valid());
    EXPECT_EQ(*some.fix(), 4u);
    EXPECT_TRUE(*some.utc() == Noon);
}

TEST(LocationSample, DetailsAreWrittenOnlyWhenPresent) {
    Sample plain(24.94, 60.17);
    // The refusal has two layers: the outer exception carries the value that was refused, and its
    // cause says that the target was absent.
    auto const fix = Throws([&] { plain.fix(3); });
    auto const* refusal = dynamic_cast<O::Exception::Argument<unsigned int&> const*>(fix.get());
    ASSERT_NE(refusal, nullptr) << OrvoTest::NameOf(fix.get());
    EXPECT_NE(dynamic_cast<O::Exception::Access const*>(refusal->cause()), nullptr);
    auto const utc = Throws([&] { plain.utc(Noon); });
    EXPECT_NE(dynamic_cast<O::Exception::Argument<O::DateTime&> const*>(utc.get()), nullptr)
        << OrvoTest::NameOf(utc.get());
    EXPECT_NE(Throws([&] { plain.satellites(7); }), nullptr);
    // A refused write must not turn the absent detail into a present one.
    EXPECT_FALSE(plain.fix().valid());

    Sample fixed(24.94, 60.17, 7u, 3u, Noon);
    fixed.fix(2);
    fixed.satellites(9);
    // A default DateTime is an ordinary value here: the time stays present and compares equal to
    // it, rather than becoming absent.
    fixed.utc(O::DateTime());
    fixed.longitude(-1.5);
    EXPECT_EQ(*fixed.fix(), 2u);
    EXPECT_EQ(*fixed.satellites(), 9u);
    EXPECT_TRUE(*fixed.utc() == O::DateTime());
    EXPECT_EQ(fixed.longitude(), -1.5);
}

TEST(LocationSample, ARefusedDetailIsStillThereOnceCaught) {
    Sample plain(24.94, 60.17);
    struct Case {
        char const* what;
        std::function<void()> call;
        // Repeats the number passed in the call, so the value read from the caught exception can
        // be checked against it.
        unsigned int value;
    } const cases[] = {
        {"satellites", [&] { plain.satellites(7); }, 7},
        {"fix", [&] { plain.fix(3); }, 3},
    };
    for (Case const& c : cases) {
        auto const thrown = Throws(c.call);
        auto const* refusal =
            dynamic_cast<O::Exception::Argument<unsigned int&> const*>(thrown.get());
        ASSERT_NE(refusal, nullptr) << c.what << ": " << OrvoTest::NameOf(thrown.get());
        // This has to come before the value is read. If the refusal pointed into the setter's
        // ended frame, reading it would be undefined, so the assertion stops the test first.
        ASSERT_FALSE(OrvoTest::InLeftFrame(&refusal->value(), __builtin_frame_address(0)))
            << c.what;
        EXPECT_EQ(refusal->value(), c.value) << c.what;
    }
}

TEST(LocationSample, AssignmentIsAllOrNothing) {
    // The time fails after the satellites and fix went through: those are
    // put back as well, and the coordinates stay.
    Sample target(1.0, 2.0, 5u, 1u);
    // Each coordinate and detail differs from the target's, so a partial assignment would show in
    // at least one of the checks below.
    Sample const timed(3.0, 4.0, 8u, 2u, Noon);
    auto const thrown = Throws([&] { target = timed; });
    // The refusal is expected over the whole source sample, not over the single time that could
    // not be assigned.
    EXPECT_NE(OrvoTest::ExpectRefusalOf(thrown.get(), timed), nullptr);
    EXPECT_EQ(target.longitude(), 1.0);
    EXPECT_EQ(target.latitude(), 2.0);
    EXPECT_EQ(*target.satellites(), 5u);
    EXPECT_EQ(*target.fix(), 1u);

    // An absent detail in the source gives the target's present one 0.
    Sample full(1.0, 2.0, 5u, 1u, Noon);
    // The source has no details at all, yet nothing is refused: the satellite count goes from 5 to
    // 0, and the time stays present.
    full = Sample(3.0, 4.0);
    EXPECT_EQ(full.longitude(), 3.0);
    EXPECT_EQ(full.latitude(), 4.0);
    EXPECT_EQ(*full.satellites(), 0u);
    EXPECT_TRUE(full.utc().valid());

    // The index comes from the circuit part and the latitude from the sample, so the copy is
    // checked in both halves of a lap.
    O::Location::Lap const lap(2, Noon, O::Cumulative<O::Duration>(), timed);
    O::Location::Lap const copy(lap);
    EXPECT_EQ(copy.index(), 2u);
    EXPECT_EQ(copy.location().latitude(), 4.0);
}
