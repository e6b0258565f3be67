// A text paragraph in its box: which texts and lines a box takes and which
// violation it reports first, the line offsets and lines it reads back, and
// the assignments that keep the box and refuse as a whole.
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/texts.h"
#include "liborvo/system/tests/thrown.h"
#include "liborvo/text/paragraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Text::Paragraph;

std::u16string U(char const* ascii) {
    return S<char16_t>(ascii);
}

// Upper-case letters, digits and the blank: the shape of a device's set.
Paragraph::Set const& Display() {
    // Lower-case letters are left out on purpose of the cases below, which use them as the refused
    // characters.
    static Paragraph::Set const set = SetOf<char16_t>("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    return set;
}

std::u16string Repeat(char c, std::size_t n) {
    return std::u16string(n, char16_t(c));
}

// Joins lines with line feeds.
std::u16string Join(std::vector<std::u16string> const& lines) {
    std::u16string text;
    // The line feed goes before each line except the first, so a trailing empty line leaves a
    // trailing feed: "A" and "" join to "A\n". No lines and a single empty line both give the
    // empty text.
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? u"\n" : u"") + lines[i];
    return text;
}

// What a refusal carries: an OutOfRange<unsigned int> of value and bound, or
// (bound 0 and `character` set) an Unsupported<char16_t>.
struct Refusal {
    // The bound is exclusive: a value equal to it is already refused, as in 14 against 14.
    unsigned int value, bound;
    char16_t character;
};

void ExpectRefusal(Abstract const* e, Refusal const& r) {
    // Zero selects the range check, so a refused NUL character cannot be described by this struct.
    if (r.character) {
        // The cast gives null both for another exception type and when nothing was thrown. The
        // assertion then leaves this helper only; the calling test goes on.
        auto const* u = dynamic_cast<Unsupported<char16_t> const*>(e);
        ASSERT_NE(u, nullptr) << "thrown: " << NameOf(e);
        EXPECT_EQ(u->value(), r.character);
        return;
    }
    // The lower limit is 0 in each range that Paragraph reports, so only the upper one is stored
    // in the cases.
    ExpectOutOfRange(e, r.value, 0u, r.bound);
}

TEST(Paragraph, TextsInABoxOfFiveRowsAndFourteenColumns) {
    // Thirteen is the longest line a box of 14 columns takes, because the count is refused once it
    // reaches 14.
    std::u16string const full = Repeat('A', 13);
    struct Case {
        char const* what;
        std::u16string text;
        bool accepted;
        Refusal refusal;
    };
    // The setter stops at the first violation in reading order, and the expected values follow
    // from that. With a sixth line, the fifth line feed raises the row to 5, which reaches the
    // bound, so 5 is reported before the last line's A is read. Four line feeds alone make five
    // empty rows and pass.
    Case const cases[] = {
        {"empty", U(""), true, {}},
        {"five full lines", Join({full, full, full, full, full}), true, {}},
        {"a line of 14", Repeat('A', 14), false, {14, 14, 0}},
        {"the fifth line of 14",
         Join({full, full, full, full, Repeat('A', 14)}),
         false,
         {14, 14, 0}},
        {"a sixth line", Join({full, full, full, full, full, U("A")}), false, {5, 5, 0}},
        {"a sixth, empty line", Join({full, full, full, full, full}) + u"\n", false, {5, 5, 0}},
        {"empty lines", U("\n\n\n\n"), true, {}},
        {"a lower-case letter", U("AB\nCd"), false, {0, 0, u'd'}},
        // The column is counted before the character is looked up.
        {"the 14th character outside the set", full + u"a", false, {14, 14, 0}},
        {"a character outside the set before a long line",
         U("a\n") + Repeat('A', 14),
         false,
         {0, 0, u'a'}},
        {"a long line before a sixth one",
         Join({Repeat('A', 14), U(""), U(""), U(""), U(""), U("")}),
         false,
         {14, 14, 0}},
        {"a sixth line after a wrong character", U("x\n\n\n\n\n"), false, {0, 0, u'x'}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new paragraph with a known text for each case lets the refused ones show that the old
        // text is still there.
        Paragraph p(5, 14, Display(), U("OLD"));
        Thrown e = Throws([&] { p.text(c.text); });
        if (c.accepted) {
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
            EXPECT_EQ(p.text(), c.text);
        } else {
            ExpectRefusal(e.get(), c.refusal);
            EXPECT_EQ(p.text(), U("OLD"));
        }
        // The four-argument constructor checks as the setter does.
        Thrown built = Throws([&] { Paragraph(5, 14, Display(), c.text); });
        // Only acceptance is compared here; the kind of refusal was already checked through the
        // setter, which the constructor calls.
        EXPECT_EQ(built == nullptr, c.accepted) << NameOf(built.get());
    }
}

TEST(Paragraph, LinesInABoxOfFiveRowsAndFourteenColumns) {
    std::u16string const full = Repeat('A', 13);
    using Lines = std::vector<std::u16string>;
    struct Case {
        char const* what;
        Lines lines;
        bool accepted;
        Refusal refusal;
        std::u16string text;
    };
    // The numbers differ from those of the text setter, because whole counts are compared here.
    // Six lines report 6, where the text setter reports row 5, and a line of 20 reports 20, where
    // the text setter would stop at 14. An empty vector and one empty line store the same text, so
    // the difference between them is lost.
    Case const cases[] = {
        {"none", {}, true, {}, U("")},
        {"one empty line", {U("")}, true, {}, U("")},
        {"two lines", {U("AB"), U("C")}, true, {}, U("AB\nC")},
        {"a trailing empty line", {U("A"), U("")}, true, {}, U("A\n")},
        {"five full lines",
         {full, full, full, full, full},
         true,
         {},
         Join({full, full, full, full, full})},
        {"six lines", {U(""), U(""), U(""), U(""), U(""), U("")}, false, {6, 5, 0}, {}},
        {"a line of 14", {U("A"), Repeat('B', 14)}, false, {14, 14, 0}, {}},
        {"a character outside the set", {U("AB"), U("CdE")}, false, {0, 0, u'd'}, {}},
        {"a line feed inside a line", {U("A\nB")}, false, {0, 0, u'\n'}, {}},
        // The whole line's length comes before its characters.
        {"a long line of wrong characters", {Repeat('a', 20)}, false, {20, 14, 0}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The old text has two lines, so a partial replacement would show. In the cases refused at
        // their second line, the first has already been joined when the exception comes, but only
        // into a local string.
        Paragraph p(5, 14, Display(), U("OLD\nTEXT"));
        Thrown e = Throws([&] { p.set(c.lines); });
        if (c.accepted) {
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
            EXPECT_EQ(p.text(), c.text);
        } else {
            ExpectRefusal(e.get(), c.refusal);
            EXPECT_EQ(p.text(), U("OLD\nTEXT"));
        }
    }
}

TEST(Paragraph, BoxesThatHoldNothingOrOneRow) {
    // The default box refuses the first character or the first line feed.
    Paragraph none;
    EXPECT_EQ(none.rows(), 0u);
    EXPECT_EQ(none.columns(), 0u);
    EXPECT_TRUE(none.set().empty());
    // The first character raises the column to 1, which is at or above the bound of 0; the line
    // feed below does the same to the row.
    ExpectOutOfRange(Throws([&] { none.text(U("A")); }).get(), 1u, 0u, 0u);
    ExpectOutOfRange(Throws([&] { none.text(U("\n")); }).get(), 1u, 0u, 0u);
    // A single empty line already counts as one row here, although its joined text would be the
    // empty text that the next check accepts.
    ExpectOutOfRange(Throws([&] { none.set({U("")}); }).get(), 1u, 0u, 0u);
    EXPECT_EQ(Throws([&] { none.text(U("")); }), nullptr);
    EXPECT_EQ(Throws([&] { none.set({}); }), nullptr);

    // One row: a trailing line feed opens a second row.
    Paragraph one(1, 14, Display());
    // The A passes, then the line feed raises the row to 1, the bound, even though no character
    // follows it.
    ExpectOutOfRange(Throws([&] { one.text(U("A\n")); }).get(), 1u, 0u, 1u);
    one.text(U("A"));
    EXPECT_EQ(one.text(), U("A"));
}

TEST(Paragraph, AllowedSetNeverHoldsTheLineFeed) {
    Paragraph::Set withFeed = Display();
    withFeed.insert(Paragraph::Linefeed);
    // The text is accepted although the stored set lacks the line feed, because the check handles
    // line feeds as separators before it looks anything up in the set.
    Paragraph p(5, 14, withFeed, U("AB\nCD"));
    EXPECT_EQ(p.set(), Display());
    EXPECT_EQ(p.text(), U("AB\nCD"));
    // If the feed stayed in the set, this one line would be accepted and read back as two, past
    // the count of lines that was checked.
    ExpectRefusal(Throws([&] { p.set({U("A\nB")}); }).get(), {0, 0, u'\n'});

    Paragraph plain(5, 14, Display());
    EXPECT_EQ(plain.set(), Display());
    EXPECT_EQ(plain.capacity(), 70u);
}

TEST(Paragraph, LinesReadBack) {
    struct Case {
        char const* text;
        unsigned int lines;
        std::vector<std::u16string> got;
        // Expected results of line() for indexes 0 to 2, one for each row of the box used below.
        unsigned int offsets[3];
    };
    unsigned int const npos = Paragraph::npos;
    // For "A\n" the second line starts at offset 2, which equals the length of the text: an empty
    // last line has a valid offset with no character behind it.
    Case const cases[] = {
        {"", 0, {}, {npos, npos, npos}},
        {"A", 1, {U("A")}, {0, npos, npos}},
        {"A\n", 2, {U("A"), U("")}, {0, 2, npos}},
        {"AB\nC", 2, {U("AB"), U("C")}, {0, 3, npos}},
        {"\n\nX", 3, {U(""), U(""), U("X")}, {0, 1, 2}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        Paragraph const p(3, 14, Display(), U(c.text));
        EXPECT_EQ(p.lines(), c.lines);
        EXPECT_EQ(p.empty(), c.lines == 0);
        // The old entry shows that get() clears the vector first, also for the empty text, where
        // it returns without adding a line.
        std::vector<std::u16string> got{U("STALE")};
        p.get(got);
        EXPECT_EQ(got, c.got);
        for (unsigned int i = 0; i < 3; ++i)
            EXPECT_EQ(p.line(i), c.offsets[i]) << "line " << i;
        // Index 3 equals the number of rows and throws whatever the text holds; a smaller index
        // past the last line gives npos instead.
        ExpectOutOfRange(Throws([&] { p.line(3); }).get(), 3u, 0u, 3u);
    }
}

TEST(Paragraph, AssignmentsKeepTheBoxAndRefuseAsAWhole) {
    Paragraph narrow(2, 4, Display(), U("ABC"));
    // The text would fit the narrow box by size, three characters against four columns, so only
    // its lower-case letters can cause the refusal.
    Paragraph const wide(5, 14, SetOf<char16_t>("abcdefghijklmnopqrstuvwxyz"), U("abc"));

    // Equality looks at the texts alone.
    EXPECT_TRUE(Paragraph(1, 9, Display(), U("ABC")) == narrow);
    EXPECT_TRUE(wide != narrow);

    // Only the text travels, checked against this box.
    Thrown e = Throws([&] { narrow = wide; });
    // The outer exception must refer to the assigned paragraph, and the one it carries must give
    // the setter's own reason, here the first letter.
    ExpectRefusal(ExpectRefusalOf(e.get(), wide), {0, 0, u'a'});
    EXPECT_EQ(narrow.text(), U("ABC"));

    Paragraph const fits(5, 14, Display(), U("XY\nZ"));
    narrow = fits;
    // Two lines of at most three characters just fit 2 rows and 4 columns; the checks after this
    // one show that the source's 5 by 14 box was not taken over.
    EXPECT_EQ(narrow.text(), U("XY\nZ"));
    EXPECT_EQ(narrow.rows(), 2u);
    EXPECT_EQ(narrow.columns(), 4u);
    EXPECT_EQ(narrow.set(), Display());

    // A named string is needed because the refusal refers to the assigned object, which must still
    // exist when it is compared.
    std::u16string const tooLong = U("ABCD");
    Thrown fromText = Throws([&] { narrow = tooLong; });
    ExpectOutOfRange(ExpectRefusalOf(fromText.get(), tooLong), 4u, 0u, 4u);
    EXPECT_EQ(narrow.text(), U("XY\nZ"));

    narrow = U("Q");
    EXPECT_EQ(static_cast<std::u16string const&>(narrow), U("Q"));
    OrvoTest::AssignToItself(narrow);
    // text() returns a reference to the stored string, so this assigns the string to itself and
    // takes the branch that compares addresses and does nothing.
    narrow = narrow.text();
    EXPECT_EQ(narrow.text(), U("Q"));

    // A copy keeps the other's box.
    Paragraph const copy(wide);
    EXPECT_EQ(copy.rows(), 5u);
    EXPECT_EQ(copy.set(), wide.set());
    narrow.clear();
    EXPECT_TRUE(narrow.empty());
}

TEST(Paragraph, RefusalNamesTheParagraph) {
    Paragraph const p;
    // The cast is needed because the exception takes a reference to a non-const paragraph. The
    // whole name is compared, including the class keywords and the blank before the ampersand, so
    // a change in its spelling fails here.
    EXPECT_STREQ(Argument<Paragraph&>(const_cast<Paragraph&>(p)).name(),
                 "class Orvo::Exception::Argument<class Orvo::Text::Paragraph &>");
}

} // namespace
