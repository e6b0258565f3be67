// Versions read from repository locations and texts, revisions read from
// working-copy revision texts, and their orderings and text forms.
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/version.h"

#include <gtest/gtest.h>

using Orvo::Revision;
using Orvo::Version;

namespace {

// Stands for a part that is not given, in versions and revisions alike.
constexpr unsigned int U = Version::Undefined();

// Narrows each UTF-16 unit to a char, which is correct for the ASCII texts used here and makes
// failed comparisons readable.
std::string versionNarrow(std::u16string const& text) {
    return std::string(text.begin(), text.end());
}

// A location and what must be read from it; U marks a part that stays undefined, and `text` is the
// form without the stage.
struct Located {
    char16_t const* location;
    unsigned int major, minor, build;
    char const* stage;
    char const* type;
    char const* text;
};

} // namespace

TEST(Version, ReadsTheLastSegmentOfALocation) {
    // The type follows from the numbers, not from the folder: /tags/3.5. has no build and is a
    // branch, a build makes a tag, and no numbers give trunk. Reading stops at the first character
    // that does not fit, so 3.x-rc yields 3 and no stage. A segment needs a slash before it, hence
    // nothing from a bare 3.5.0. The text form stops at the first undefined part.
    Located const cases[] = {
        {u"https://code.example/liborvo/branches/3.5", 3, 5, U, "", "branch", "3.5"},
        {u"https://code.example/liborvo/trunk", U, U, U, "", "trunk", ""},
        {u"https://code.example/liborvo/tags/3.5.0", 3, 5, 0, "", "tag", "3.5.0"},
        {u"https://code.example/liborvo/tags/3.5.0-rc1", 3, 5, 0, "rc1", "tag", "3.5.0"},
        {u"/branches/4-beta", 4, U, U, "beta", "branch", "4"},
        {u"/branches/-beta", U, U, U, "beta", "trunk", ""},
        {u"/trunk-old", U, U, U, "old", "trunk", ""},
        {u"/tags/3.5.", 3, 5, U, "", "branch", "3.5"},
        {u"/tags/3.x-rc", 3, U, U, "", "branch", "3"},
        {u"/tags/ 7. 8", 7, 8, U, "", "branch", "7.8"},
        {u"3.5.0", U, U, U, "", "trunk", ""},
        {u"", U, U, U, "", "trunk", ""},
        {u"/tags/4294967295.1.2", U, 1, 2, "", "tag", ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(versionNarrow(c.location));
        Version v(c.location);
        EXPECT_EQ(v.major(), c.major);
        EXPECT_EQ(v.minor(), c.minor);
        EXPECT_EQ(v.build(), c.build);
        EXPECT_EQ(versionNarrow(v.stage()), c.stage);
        EXPECT_EQ(versionNarrow(v.type()), c.type);
        EXPECT_EQ(versionNarrow(v.string()), c.text);
        EXPECT_EQ(versionNarrow(static_cast<std::u16string>(v)), c.text);
    }
}

TEST(Version, DepthReadsAnEarlierSegment) {
    // Depth 0 skips the last segment, here src, and reads the one before it; depth 1 goes one
    // segment further back.
    Version v(u"https://code.example/liborvo/tags/3.5.0/src", 0);
    EXPECT_EQ(versionNarrow(v.string()), "3.5.0");
    EXPECT_EQ(versionNarrow(Version(u"/tags/2.1/src/lib", 1).string()), "2.1");
    EXPECT_EQ(versionNarrow(Version(u"/3.5.0/src", 0).string()), "3.5.0");
    // Without a slash in front, 3.5.0 is not taken as a segment.
    Version shallow(u"3.5.0/src", 0);
    EXPECT_EQ(shallow.major(), U);
    // More depth than there are segments leaves the version undefined instead of failing.
    Version tooDeep(u"/a/b", 5);
    EXPECT_EQ(tooDeep.major(), U);
    EXPECT_EQ(versionNarrow(tooDeep.type()), "trunk");
}

TEST(Version, NumberConstructorsKeepTheNumbersNested) {
    // An undefined part makes the parts after it undefined as well: 4 and 5 are dropped here, and
    // the 7 is dropped in (3, U, 7).
    Version none(U, 4, 5);
    EXPECT_EQ(none.major(), U);
    EXPECT_EQ(none.minor(), U);
    EXPECT_EQ(none.build(), U);
    Version branch(3, U, 7);
    EXPECT_EQ(branch.minor(), U);
    EXPECT_EQ(branch.build(), U);
    EXPECT_EQ(versionNarrow(branch.type()), "branch");
    Version staged(2, u"beta");
    EXPECT_EQ(versionNarrow(staged.string()), "2");
    EXPECT_EQ(versionNarrow(staged.stage()), "beta");
    EXPECT_EQ(Version(2, 1).build(), U);
    Version plain;
    EXPECT_EQ(versionNarrow(plain.string()), "0.0.0");
    EXPECT_EQ(versionNarrow(plain.type()), "tag");
    // The setters do not nest.
    plain.major(U);
    EXPECT_EQ(plain.minor(), 0u);
    // Still a tag because the build is still 0, while the text is empty because it stops at the
    // undefined major.
    EXPECT_EQ(versionNarrow(plain.type()), "tag");
    EXPECT_EQ(versionNarrow(plain.string()), "");
}

TEST(Version, TextSetsTheNumbersAndAStageOnlyWhenGiven) {
    Version v(3, 5, 0, u"beta");
    EXPECT_EQ(versionNarrow(v.string()), "3.5.0");
    // The text has no build, so the build becomes undefined rather than keeping 0. It has no stage
    // either, but the stage keeps its old value.
    v = std::u16string(u"4.1");
    EXPECT_EQ(v.major(), 4u);
    EXPECT_EQ(v.minor(), 1u);
    EXPECT_EQ(v.build(), U);
    EXPECT_EQ(versionNarrow(v.stage()), "beta");
    v.string(u"2.0.1-rc");
    EXPECT_EQ(versionNarrow(v.string()), "2.0.1");
    EXPECT_EQ(versionNarrow(v.stage()), "rc");
    v.string(u"7");
    EXPECT_EQ(v.minor(), U);
    // Text without a number clears the numbers and still leaves the stage from the earlier call.
    v.string(u"none");
    EXPECT_EQ(v.major(), U);
    EXPECT_EQ(versionNarrow(v.stage()), "rc");
}

TEST(Version, AssignmentTakesTheNumbersButNotTheStage) {
    Version target(1, 0, 0, u"alpha");
    Version source(2, 3, 4, u"rc");
    // Assignment leaves the stage alone whereas copy construction takes it. The two still compare
    // equal, since comparison ignores the stage.
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(versionNarrow(target.stage()), "alpha");
    Version copy(source);
    EXPECT_EQ(versionNarrow(copy.stage()), "rc");
    OrvoTest::AssignToItself(target);
    EXPECT_EQ(versionNarrow(target.string()), "2.3.4");
}

TEST(Version, OrderByMajorMinorBuildWithUndefinedLast) {
    Version const low(1, 5, 0), high(2, 0, 0);
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);
    EXPECT_TRUE(low <= high);
    EXPECT_TRUE(high > low);
    EXPECT_TRUE(high >= low);
    // An undefined part sorts after any number, so 2 without a minor is greater than 2.0.
    EXPECT_TRUE(Version(2) > Version(2, 0));
    EXPECT_TRUE(Version(2, 0) < Version(2));
    EXPECT_TRUE(Version(3, 5, 0, u"a") == Version(3, 5, 0, u"b"));
    EXPECT_FALSE(Version(3, 5, 0) != Version(3, 5, 0));
    EXPECT_TRUE(Version(3, 5, 0) <= Version(3, 5, 0));
    EXPECT_TRUE(Version(3, 5, 0) >= Version(3, 5, 0));
    EXPECT_FALSE(Version(3, 5, 0) < Version(3, 5, 0));
}

namespace {

// A revision text and what must be read from it. `form` is the text written back, with the flags
// in a fixed order.
struct Read {
    char16_t const* text;
    unsigned int number, initial;
    char const* modifiers;
    char const* form;
};

// The modifiers' values are the flag letters themselves, so a cast spells them. They come out as
// M, P, S whatever order the text had.
std::string letters(Revision const& r) {
    std::string text;
    for (auto m : r.modifiers())
        text += static_cast<char>(m);
    return text;
}

} // namespace

TEST(Revision, ReadsNumbersAndFlagsOrNothing) {
    // The number before the colon is the initial one, and 0 means there is none. A repeated or
    // unknown flag or a missing number makes the number undefined and the form empty, though
    // 1583MX keeps the M read before the X. A plain 0 is a valid number. Text in reverse order,
    // 1583:4, is taken as it stands.
    Read const cases[] = {
        {u"4:1583M", 1583, 4, "M", "4:1583M"},
        {u"1583", 1583, 0, "", "1583"},
        {u"1200:1583SM", 1583, 1200, "MS", "1200:1583MS"},
        {u"1583PSM", 1583, 0, "MPS", "1583MPS"},
        {u"1583:4", 4, 1583, "", "1583:4"},
        {u"1583MM", U, 0, "", ""},
        {u"1583X", U, 0, "", ""},
        {u"1583MX", U, 0, "M", ""},
        {u"4:", U, 0, "", ""},
        {u"", U, 0, "", ""},
        {u"M", U, 0, "", ""},
        {u"exported", U, 0, "", ""},
        {u"0", 0, 0, "", "0"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(versionNarrow(c.text));
        Revision r(c.text);
        EXPECT_EQ(r.number(), c.number);
        EXPECT_EQ(r.initial(), c.initial);
        EXPECT_EQ(r.mixed(), c.initial > 0);
        EXPECT_EQ(letters(r), c.modifiers);
        EXPECT_EQ(versionNarrow(r.string()), c.form);
    }
}

TEST(Revision, SettingFromTextStartsAfresh) {
    // Starts with an initial number, a number and a flag, so that anything left over from before
    // the new text would show.
    Revision r(3, 9, {Revision::Switched});
    r = std::u16string(u"12");
    EXPECT_EQ(r.number(), 12u);
    EXPECT_EQ(r.initial(), 0u);
    EXPECT_TRUE(r.modifiers().empty());
    r.string(u"bad");
    EXPECT_EQ(r.number(), U);
    EXPECT_EQ(versionNarrow(static_cast<std::u16string>(r)), "");
}

TEST(Revision, NumbersKeepTheInitialAtOrBelowTheNumber) {
    // The arguments are initial, then number. 10 is above 5, so the initial number is dropped to
    // 0; the two are not swapped.
    Revision r(10, 5);
    EXPECT_EQ(r.number(), 5u);
    EXPECT_EQ(r.initial(), 0u);
    EXPECT_FALSE(r.mixed());

    Revision mixed(4, 1583);
    EXPECT_TRUE(mixed.mixed());
    // Lowering the number below the initial 4 clears the initial number too, so the order of the
    // two holds after each setter.
    mixed.number(3);
    EXPECT_EQ(mixed.number(), 3u);
    EXPECT_EQ(mixed.initial(), 0u);

    Revision set(100);
    set.initial(50);
    EXPECT_EQ(set.initial(), 50u);
    // 101 is above the number 100, so the initial number becomes 0 instead of keeping the earlier
    // 50.
    set.initial(101);
    EXPECT_EQ(set.initial(), 0u);

    Revision none;
    EXPECT_EQ(none.number(), U);
    EXPECT_EQ(versionNarrow(none.string()), "");
}

TEST(Revision, ComparesTheNumbersOnly) {
    // The same number with a different initial number and flags, which comparison must ignore.
    Revision a(1, 20, {Revision::Modified}), b(20);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(Revision(19) < b);
    EXPECT_TRUE(Revision(21) > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
    Revision copy;
    // Unlike a version's assignment, this takes everything, including the initial number and the
    // flags that comparison leaves out.
    copy = a;
    EXPECT_EQ(versionNarrow(copy.string()), "1:20M");
}
