// Character sets of both widths: the class sets, the search for the first
// character outside a set, and the set algebra.
#include "liborvo/system/tests/texts.h"
#include "liborvo/system/text/charset.h"
#include "liborvo/system/text/text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using OrvoTest::S;
using OrvoTest::SetOf;

// Runs the same tests once for char and once for char16_t, with the fixture serving only to carry
// the character type. Width maps that type to the library's sets and search, so a test body names
// neither width. S and SetOf turn narrow literals into texts and sets of the type under test.
template <typename Char>
class CharacterSets : public testing::Test {};

// The sets of one width and the search over them.
template <typename Char>
struct Width;
template <>
struct Width<char> {
    static std::set<char> const& Decimals() { return Orvo::Ascii::Decimals(); }
    static std::set<char> const& Minuscules() { return Orvo::Ascii::Minuscules(); }
    static std::set<char> const& Majuscules() { return Orvo::Ascii::Majuscules(); }
    static std::set<char> const& Alphabet() { return Orvo::Ascii::Alphabet(); }
    static std::set<char> const& Alphanumeric() { return Orvo::Ascii::Alphanumeric(); }
    static unsigned int Invalid(std::string const& t, std::set<char> const& s) {
        return Orvo::Ascii::Invalid(t, s);
    }
};
template <>
struct Width<char16_t> {
    static std::set<char16_t> const& Decimals() { return Orvo::Unicode::Decimals(); }
    static std::set<char16_t> const& Minuscules() { return Orvo::Unicode::Minuscules(); }
    static std::set<char16_t> const& Majuscules() { return Orvo::Unicode::Majuscules(); }
    static std::set<char16_t> const& Alphabet() { return Orvo::Unicode::Alphabet(); }
    static std::set<char16_t> const& Alphanumeric() { return Orvo::Unicode::Alphanumeric(); }
    // The wide sets come from Orvo::Unicode but their search from Orvo::Text, a difference this
    // wrapper hides from the tests.
    static unsigned int Invalid(std::u16string const& t, std::set<char16_t> const& s) {
        return Orvo::Text::Invalid(t, s);
    }
};

using Widths = testing::Types<char, char16_t>;
TYPED_TEST_SUITE(CharacterSets, Widths);

TYPED_TEST(CharacterSets, ClassSetsAreTheAsciiRanges) {
    using W = Width<TypeParam>;
    EXPECT_EQ(W::Decimals(), SetOf<TypeParam>("0123456789"));
    EXPECT_EQ(W::Minuscules(), SetOf<TypeParam>("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(W::Majuscules(), SetOf<TypeParam>("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(W::Alphabet().size(), 52u);
    EXPECT_EQ(W::Alphanumeric().size(), 62u);
    EXPECT_EQ(W::Alphanumeric(), W::Alphabet() | W::Decimals());
    // Apart from the space and the underscore, these are the direct neighbours of the ranges: '/'
    // and ':' around the digits, '@' and '[' around the capitals, '`' and '{' around the small
    // letters. A range one too long would let one of them in.
    for (char c : {' ', '_', '/', ':', '@', '[', '`', '{'})
        EXPECT_EQ(W::Alphanumeric().count(static_cast<TypeParam>(c)), 0u) << c;
    // Repeated calls must return the same set, not a fresh copy.
    EXPECT_EQ(&W::Alphanumeric(), &W::Alphanumeric());
}

TYPED_TEST(CharacterSets, InvalidFindsTheFirstCharacterOutside) {
    using W = Width<TypeParam>;
    // The result is an index from 0, so the dash in "AB-1" is found at 2. With nothing outside the
    // set, as in an empty text, it is npos; with an empty set even the first character is outside.
    EXPECT_EQ(W::Invalid(S<TypeParam>("AB-1"), W::Alphanumeric()), 2u);
    EXPECT_EQ(W::Invalid(S<TypeParam>("AB1"), W::Alphanumeric()), Orvo::npos);
    EXPECT_EQ(W::Invalid(S<TypeParam>(""), W::Alphanumeric()), Orvo::npos);
    EXPECT_EQ(W::Invalid(S<TypeParam>("x"), std::set<TypeParam>()), 0u);
    EXPECT_EQ(Orvo::npos, 0xFFFFFFFFu);
}

TYPED_TEST(CharacterSets, Algebra) {
    using Set = std::set<TypeParam>;
    Set const ab = SetOf<TypeParam>("ab");
    TypeParam const a = 'a', b = 'b', c = 'c';
    // With a single character, ^ toggles: b is present and goes, c is absent and comes in. Between
    // two sets it only removes, so {a, b} ^ {b, c} is {a} and not {a, c}.
    EXPECT_EQ(ab ^ b, SetOf<TypeParam>("a"));
    EXPECT_EQ(ab ^ c, SetOf<TypeParam>("abc"));
    EXPECT_EQ(c ^ ab, SetOf<TypeParam>("abc"));
    EXPECT_EQ(ab ^ SetOf<TypeParam>("bc"), SetOf<TypeParam>("a")) << "subtracts, adds nothing";
    EXPECT_EQ(ab & c, Set());
    EXPECT_EQ(a & ab, SetOf<TypeParam>("a"));
    EXPECT_EQ(ab | c, SetOf<TypeParam>("abc"));
    EXPECT_EQ(c | ab, SetOf<TypeParam>("abc"));
    EXPECT_EQ(ab | SetOf<TypeParam>("bc"), SetOf<TypeParam>("abc"));
    EXPECT_EQ(ab & SetOf<TypeParam>("bc"), SetOf<TypeParam>("b"));

    Set s = ab;
    // The compound operator must return the set itself, so that changes through the result reach
    // s.
    Set& same = (s |= c);
    EXPECT_EQ(&same, &s);
    EXPECT_EQ(s, SetOf<TypeParam>("abc"));
    // From here s is changed in place, and a later expectation builds on the earlier steps: {b, c}
    // & {c, d} leaves {c}, and removing {c} leaves nothing.
    s ^= a;
    EXPECT_EQ(s, SetOf<TypeParam>("bc"));
    s &= SetOf<TypeParam>("cd");
    EXPECT_EQ(s, SetOf<TypeParam>("c"));
    s ^= SetOf<TypeParam>("c");
    EXPECT_EQ(s, Set());
    s |= SetOf<TypeParam>("xy");
    // Intersecting with one character keeps at most that character.
    s &= TypeParam('y');
    EXPECT_EQ(s, SetOf<TypeParam>("y"));
    // Removing the line feed from a device set.
    Set const withFeed = Width<TypeParam>::Alphanumeric() | TypeParam('\n');
    // This removes the line feed only because it is present; on a set without it the same toggle
    // would add it.
    EXPECT_EQ(withFeed ^ TypeParam('\n'), Width<TypeParam>::Alphanumeric());
}

TYPED_TEST(CharacterSets, TextAgainstSet) {
    std::set<TypeParam> const ab = SetOf<TypeParam>("ab");
    auto const abba = S<TypeParam>("abba"), abc = S<TypeParam>("abc"), empty = S<TypeParam>("");
    // A text is <= a set when the set holds its characters, however often they repeat. The >
    // operator is the plain opposite, true as soon as one character is outside, so "abc" > {a, b}.
    EXPECT_TRUE(abba <= ab);
    EXPECT_FALSE(abba > ab);
    EXPECT_TRUE(ab >= abba);
    EXPECT_FALSE(ab < abba);
    EXPECT_FALSE(abc <= ab);
    EXPECT_TRUE(abc > ab);
    EXPECT_TRUE(ab < abc);
    // An empty text has no character that could be outside, so it fits even the empty set.
    EXPECT_TRUE(empty <= std::set<TypeParam>());
    EXPECT_FALSE(abba <= std::set<TypeParam>());
}

} // namespace
