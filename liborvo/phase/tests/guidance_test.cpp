// The guidance of a phase target: a current limit within fixed outer bounds,
// both inclusive, and assignment that moves the current limit only.
#include "liborvo/phase/guidance.h"
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/sample.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Limit;
using Orvo::Phase::Guidance;

Limit<Sample> Between(int minimum, int maximum) {
    return Limit<Sample>(Sample(minimum), Sample(maximum));
}

TEST(Guidance, CurrentLimitStaysWithinTheBounds) {
    struct Case {
        int minimum, maximum;
        bool accepted;
        // The value the refusal must name; unused, and left 0, in the accepted cases.
        int reported;
    };
    // The bounds are 30 to 240, so 30..240 itself fits and 29 or 241 is one too far. For 10..300
    // both ends are outside and 10 is reported, which fixes that the minimum is checked first.
    Case const cases[] = {
        {30, 240, true, 0},
        {100, 150, true, 0},
        {29, 200, false, 29},
        {100, 241, false, 241},
        {10, 300, false, 10},
        // The current limit's own bounds are not compared with each other.
        {200, 100, true, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum);
        Guidance<Sample> heartrate(Between(30, 240));
        Thrown e = Throws([&] { heartrate.limit(Between(c.minimum, c.maximum)); });
        if (c.accepted) {
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
            EXPECT_EQ(heartrate.limit().minimum().v, c.minimum);
            EXPECT_EQ(heartrate.limit().maximum().v, c.maximum);
        } else {
            ExpectOutOfRange(e.get(), Sample(c.reported), Sample(30), Sample(240));
            // A new guidance starts with its current limit equal to its bounds, so 30 and 240 here
            // mean that neither end moved.
            EXPECT_EQ(heartrate.limit().minimum().v, 30);
            EXPECT_EQ(heartrate.limit().maximum().v, 240);
        }
    }
}

TEST(Guidance, AssignmentMovesTheCurrentLimitOnly) {
    Guidance<unsigned int> zone(Limit<unsigned int>(1, 5));
    Guidance<unsigned int> const wide(Limit<unsigned int>(0, 10));

    Thrown e = Throws([&] { zone = wide; });
    // The refusal names the whole source guidance, and its cause names the first end that does not
    // fit: 0 against 1 to 5.
    ExpectOutOfRange(ExpectRefusalOf(e.get(), wide), 0u, 1u, 5u);
    EXPECT_EQ(zone.limit().minimum(), 1u);

    // The source's bounds of 0 to 10 are wider than zone's, yet its current limit 2..3 fits, so
    // the assignment is accepted.
    Guidance<unsigned int> narrower(Limit<unsigned int>(0, 10));
    narrower.limit(Limit<unsigned int>(2, 3));
    zone = narrower;
    EXPECT_EQ(zone.limit().minimum(), 2u);
    EXPECT_EQ(zone.limit().maximum(), 3u);
    EXPECT_EQ(zone.bounds().maximum(), 5u) << "the bounds are never copied";

    // The minimum 2 would fit; the maximum 6 must stop the whole assignment, leaving 2..3 for the
    // check after the self-assignment.
    Limit<unsigned int> const beyond(2, 6);
    Thrown fromLimit = Throws([&] { zone = beyond; });
    ExpectOutOfRange(ExpectRefusalOf(fromLimit.get(), beyond), 6u, 1u, 5u);
    OrvoTest::AssignToItself(zone);
    EXPECT_EQ(zone.limit().maximum(), 3u);
}

} // namespace
