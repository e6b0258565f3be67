// The description types: defaults, the original a description and its
// copies name (also after an assignment), the touched test, and Info's
// colours.
#include "liborvo/monitor/description.h"
#include "liborvo/system/tests/itself.h"

#include <gtest/gtest.h>

using namespace Orvo::Monitor;
using Orvo::DateTime;
using Orvo::Optional;

namespace {

// Fills in texts, a time and a signal of 0.75, so that a test can tell a field that was carried
// over from one that was reset. It is made from no other description and so names itself as its
// original.
Description First() {
    return Description(Description::Schema{3}, Optional<std::u16string>(u"Model"), {1, 2, 3}, 9,
                       u"Unit", Orvo::Limit<unsigned int>(1, 8), {u'A', u'B'}, u"P",
                       Optional<DateTime>(DateTime(2020, 5, 6, 7, 8, 9)), 0.75f);
}

} // namespace

TEST(MonitorDescription, Defaults) {
    Description const d;
    EXPECT_FALSE(d.model().valid());
    EXPECT_EQ(static_cast<int>(d.authentication()), 0);
    EXPECT_TRUE(d.address().empty());
    EXPECT_EQ(d.session(), 0u);
    EXPECT_TRUE(d.identifier().empty());
    EXPECT_EQ(d.display().minimum(), 0u);
    EXPECT_EQ(d.display().maximum(), 0u);
    EXPECT_TRUE(d.charset().empty());
    EXPECT_TRUE(d.prefix().empty());
    EXPECT_FALSE(d.touched().valid());
    EXPECT_EQ(d.modification(), Description::Modification::Modified);
    EXPECT_EQ(d.signal(), 0.0f);
    // Originals are compared by address: a description made from no other answers with itself.
    EXPECT_EQ(&d.original(), &d);

    Channel const c;
    EXPECT_EQ(c.session(), 0u);
    EXPECT_TRUE(c.trademark().empty() && c.resource().empty());
}

TEST(MonitorDescription, DerivedDescriptionsNameTheFirstAsTheirOriginal) {
    Description first = First();
    EXPECT_EQ(&first.original(), &first);
    EXPECT_EQ(first.modification(), Description::Modification::Modified);

    // The new description takes identifier, model and charset from `first`, but not its time or
    // its signal of 0.75: those are empty and zero unless passed here.
    Description gone(first, {}, Description::Modification::Unmodified);
    EXPECT_EQ(&gone.original(), &first);
    EXPECT_EQ(gone.identifier(), u"Unit");
    EXPECT_EQ(gone.signal(), 0.0f) << "no signal unless one is given";
    EXPECT_FALSE(gone.touched().valid());
    EXPECT_EQ(gone.modification(), Description::Modification::Unmodified);
    EXPECT_EQ(*gone.model(), u"Model");
    EXPECT_EQ(gone.charset(), (std::set<unsigned short>{u'A', u'B'}));

    // This form also replaces the identifier. Its source is itself derived, which shows that the
    // original is one step back, `gone`, and not `first`.
    Description again(gone, u"Renamed", Optional<DateTime>(DateTime(2021, 1, 1, 0, 0, 0)),
                      Description::Modification::Modified, 0.5f);
    EXPECT_EQ(&again.original(), &gone) << "the given description, not its own original";
    EXPECT_EQ(again.identifier(), u"Renamed");
    EXPECT_EQ(again.signal(), 0.5f);

    // A copy takes over the source's original only when that is another object: `gone` names
    // `first`, and so does its copy, while `first` names itself and its copy names the copy.
    Description const firstCopy(first);
    EXPECT_EQ(&firstCopy.original(), &firstCopy) << "a copy of a first is its own original";
    Description const goneCopy(gone);
    EXPECT_EQ(&goneCopy.original(), &first);
}

TEST(MonitorDescription, AssignmentFollowsTheCopysRule) {
    Description first = First();
    Description const gone(first, {}, Description::Modification::Unmodified);

    Description target;
    target = first;
    EXPECT_EQ(&target.original(), &target) << "not the source it was assigned from";
    EXPECT_EQ(target.identifier(), u"Unit");
    EXPECT_TRUE(target.touched().valid()) << "a time where the target had none";
    EXPECT_EQ(target.signal(), 0.75f);

    // The target goes from being its own original to naming `first`, and the time it took over
    // above has to be cleared.
    target = gone;
    EXPECT_EQ(&target.original(), &first);
    EXPECT_FALSE(target.touched().valid()) << "and no time where it had one";

    // The target names another object at this point, so assigning it to itself must not turn it
    // into its own original.
    OrvoTest::AssignToItself(target);
    EXPECT_EQ(&target.original(), &first);
}

TEST(MonitorDescription, TouchedComparesWithTheReportedTime) {
    DateTime const at(2020, 5, 6, 7, 8, 9);
    Description const first = First();
    // The reported time is 7:08:09. Asking for that second or for 7:08:08 gives true, for 7:08:10
    // false: the bound is inclusive.
    EXPECT_TRUE(first.touched(at));
    EXPECT_TRUE(first.touched(DateTime(2020, 5, 6, 7, 8, 8)));
    EXPECT_FALSE(first.touched(DateTime(2020, 5, 6, 7, 8, 10)));
    EXPECT_TRUE(Description().touched(DateTime(2099, 1, 1, 0, 0, 0))) << "no time: always";
}

TEST(MonitorInfo, ColoursArePresentOnlyWhenGiven) {
    Info const plain(u"M", u"Name", u"", 1020304);
    EXPECT_FALSE(plain.cover().valid() || plain.band().valid() || plain.stripe().valid());
    EXPECT_EQ(plain.release(), 1020304u);
    // Three different values, so that two swapped colours would fail the checks.
    Info const coloured(u"M", u"Name", u"S1", 1, Orvo::Color(1u), Orvo::Color(2u), Orvo::Color(3u));
    EXPECT_EQ((*coloured.cover()).rgba(), 1u);
    EXPECT_EQ((*coloured.band()).rgba(), 2u);
    EXPECT_EQ((*coloured.stripe()).rgba(), 3u);
    EXPECT_EQ(coloured.serial(), u"S1");
}
