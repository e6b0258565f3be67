// Limited texts of both widths: what each constructor takes as limit, set
// and text, the order of the tests (length before characters), exceed and
// invalid, and the assignments.
#include "liborvo/system/limited_text.h"
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/texts.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Limit;
using Orvo::Limited;

// The set a text gets when its constructor is given none. The branches return sets of different
// types, so the choice must be made with if constexpr: under a plain if, the branch for the other
// width would not compile.
template <typename Char>
std::set<Char> const& Alphanumeric() {
    if constexpr (std::is_same_v<Char, char>)
        return Orvo::Ascii::Alphanumeric();
    else
        return Orvo::Unicode::Alphanumeric();
}

// Has no state of its own; it only lets each typed test below run once for char and once for
// char16_t.
template <typename Char>
class LimitedText : public testing::Test {};

using Widths = testing::Types<char, char16_t>;
TYPED_TEST_SUITE(LimitedText, Widths);

TYPED_TEST(LimitedText, Constructors) {
    using Char = TypeParam;
    using Text = Limited<std::basic_string<Char>>;
    using Length = Limit<unsigned int const>;
    // Literals are written once in ASCII and turned into the width under test; TypeParam alone
    // cannot choose between "..." and u"...".
    auto const s = [](char const* ascii) { return S<Char>(ascii); };
    auto const set = [](char const* ascii) { return SetOf<Char>(ascii); };
    // The maximum a text reports when its constructor is given none.
    unsigned int const largest = 0xFFFFFFFFu;
    std::set<Char> const ab = set("ab"), none;
    std::set<Char> const& alnum = Alphanumeric<Char>();

    // Each row keeps its construction as a function, so that it runs in the loop, inside the trace
    // that names the row. The lambdas capture by reference, so model, ab and the helpers must stay
    // alive until the loop ends.
    struct Case {
        char const* what;
        std::function<Text()> build;
        unsigned int minimum, maximum;
        std::set<Char> set;
        std::basic_string<Char> text;
    };
    Text const model(s("ab"), 2, 5, s("ab"));
    // The text is an argument only when a further one follows it: a lone string is the set, so
    // s("ba") gives the characters a and b and an empty text. A missing minimum is 0 and a missing
    // set is the alphanumeric one. Without a text argument nothing is tested, which is why 1..4
    // can be built around an empty text.
    Case const cases[] = {
        {"none", [] { return Text(); }, 0, 0, none, s("")},
        {"copy", [&] { return Text(model); }, 2, 5, ab, s("ab")},
        {"limit, chars", [&] { return Text(Length(1, 4), s("abba")); }, 1, 4, ab, s("")},
        {"limit, set", [&] { return Text(Length(1, 4), ab); }, 1, 4, ab, s("")},
        {"maximum, chars", [&] { return Text(4, s("ab")); }, 0, 4, ab, s("")},
        {"maximum, set", [&] { return Text(4, ab); }, 0, 4, ab, s("")},
        {"chars", [&] { return Text(s("ba")); }, 0, largest, ab, s("")},
        {"set", [&] { return Text(ab); }, 0, largest, ab, s("")},
        {"maximum", [] { return Text(7u); }, 0, 7, alnum, s("")},
        {"text, limit, chars", [&] { return Text(s("ab"), Length(1, 4), s("ab")); }, 1, 4, ab,
         s("ab")},
        {"text, limit, set", [&] { return Text(s("ab"), Length(1, 4), ab); }, 1, 4, ab, s("ab")},
        {"text, min, max, chars", [&] { return Text(s("aab"), 3, 4, s("ab")); }, 3, 4, ab,
         s("aab")},
        {"text, min, max, set", [&] { return Text(s("aab"), 3, 4, ab); }, 3, 4, ab, s("aab")},
        {"text, maximum, chars", [&] { return Text(s("b"), 4, s("ab")); }, 0, 4, ab, s("b")},
        {"text, maximum, set", [&] { return Text(s("b"), 4, ab); }, 0, 4, ab, s("b")},
        {"text, chars", [&] { return Text(s("abab"), s("ab")); }, 0, largest, ab, s("abab")},
        {"text, set", [&] { return Text(s("abab"), ab); }, 0, largest, ab, s("abab")},
        {"text, limit", [&] { return Text(s("Ab9"), Length(1, 4)); }, 1, 4, alnum, s("Ab9")},
        {"text, min, max", [&] { return Text(s("Ab9"), 3, 4); }, 3, 4, alnum, s("Ab9")},
        {"text, maximum", [&] { return Text(s("Ab9"), 8); }, 0, 8, alnum, s("Ab9")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Text const t = c.build();
        EXPECT_EQ(t.limit().minimum(), c.minimum);
        EXPECT_EQ(t.limit().maximum(), c.maximum);
        EXPECT_TRUE(t.set() == c.set);
        EXPECT_TRUE(t.value() == c.text);
        // The operators * and -> must reach the same text as value().
        EXPECT_TRUE(*t == c.text);
        EXPECT_EQ(t->size(), c.text.size());
    }
}

TYPED_TEST(LimitedText, TestingConstructorsRefuseLengthBeforeCharacters) {
    using Char = TypeParam;
    using Text = Limited<std::basic_string<Char>>;
    auto const s = [](char const* ascii) { return S<Char>(ascii); };
    // A row expects one of three outcomes: a length refusal when length is true, else a refused
    // character when value is not 0, else no exception at all.
    struct Case {
        char const* what;
        std::function<Text()> build;
        bool length; // else a character
        unsigned int value, minimum, maximum;
    };
    // The row with a blank and nine characters breaks both rules and must report the length 9, so
    // the length is tested first. The maximum is inclusive: eight letters fit 8. For the inverted
    // 5..3 the length 2 is refused and the bounds are reported as given.
    Case const cases[] = {
        {"8 letters of 8", [&] { return Text(s("abcdefgh"), 8); }, false, 0, 0, 0},
        {"9 letters of 8", [&] { return Text(s("abcdefghi"), 8); }, true, 9, 0, 8},
        {"a blank", [&] { return Text(s("abc defg"), 8); }, false, ' ', 0, 0},
        {"a blank and too long", [&] { return Text(s("abc defgh"), 8); }, true, 9, 0, 8},
        {"too short", [&] { return Text(s("a"), 2, 8); }, true, 1, 2, 8},
        {"empty set", [&] { return Text(s("a"), 8, std::set<Char>()); }, false, 'a', 0, 0},
        {"no length", [&] { return Text(s(""), 4, 4); }, true, 0, 4, 4},
        {"inverted", [&] { return Text(s("ab"), 5, 3); }, true, 2, 5, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Thrown e = Throws(c.build);
        if (c.length) {
            ExpectOutOfRange(e.get(), c.value, c.minimum, c.maximum);
        } else if (c.value) {
            // The exception type depends on the character width, so a char16_t text has to refuse
            // with Unsupported<char16_t>; the narrow one would leave this pointer null.
            auto const* unsupported = dynamic_cast<Unsupported<Char> const*>(e.get());
            ASSERT_NE(unsupported, nullptr) << NameOf(e.get());
            EXPECT_EQ(unsupported->value(), static_cast<Char>(c.value));
        } else {
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
        }
    }
}

TYPED_TEST(LimitedText, DefaultIsUnusableAndRefusesEverything) {
    using Text = Limited<std::basic_string<TypeParam>>;
    Text none;
    EXPECT_FALSE(none.usable());
    EXPECT_TRUE(none.unusable());
    // Even the empty text is refused, although its length 0 equals both bounds. This sets the
    // default apart from a text of maximum 4 with an empty set, which takes the empty text.
    for (char const* t : {"", "a"}) {
        ExpectOutOfRange(Throws([&] { none.value(S<TypeParam>(t)); }).get(),
                         static_cast<unsigned int>(std::char_traits<char>::length(t)), 0u, 0u);
        // The same INT_MAX comes for both texts, so on a default holder the result is no count of
        // characters.
        EXPECT_EQ(none.exceed(S<TypeParam>(t)), INT_MAX);
    }
    EXPECT_FALSE(none.valid());
    EXPECT_TRUE(none.invalid());
}

TYPED_TEST(LimitedText, EmptySetTakesOnlyTheEmptyText) {
    using Text = Limited<std::basic_string<TypeParam>>;
    // The limit 0..4 has room, yet the empty set alone makes the text unusable. The setter does
    // not ask usable: the empty text passes because its length fits and it has no character to
    // refuse.
    Text empty(4, std::set<TypeParam>());
    EXPECT_FALSE(empty.usable());
    empty.value(S<TypeParam>(""));
    EXPECT_TRUE(empty.valid());
    Thrown e = Throws([&] { empty.value(S<TypeParam>("x")); });
    EXPECT_NE(dynamic_cast<Unsupported<TypeParam> const*>(e.get()), nullptr) << NameOf(e.get());
}

TYPED_TEST(LimitedText, ExceedAndInvalid) {
    using Text = Limited<std::basic_string<TypeParam>>;
    auto const s = [](char const* ascii) { return S<TypeParam>(ascii); };
    Text const upTo8(8u);
    // Above the maximum the result is the surplus: 9 - 8 = 1 and 12 - 8 = 4. At or below the
    // minimum it is the length less the minimum, less 1: for 2..8 a single letter gives 1 - 2 - 1
    // = -2. So -1 marks a text that is just long enough, and only a result above 0 means too long.
    EXPECT_EQ(upTo8.exceed(s("123456789")), 1);
    EXPECT_EQ(upTo8.exceed(s("12345678")), 0);
    EXPECT_EQ(upTo8.exceed(s("1")), 0);
    EXPECT_EQ(upTo8.exceed(s("")), -1) << "the minimum itself gives -1";
    EXPECT_EQ(upTo8.exceed(s("123456789012")), 4);
    Text const from2(s("ab"), 2, 8);
    EXPECT_EQ(from2.exceed(s("a")), -2);
    EXPECT_EQ(from2.exceed(s("ab")), -1);
    EXPECT_EQ(from2.exceed(s("abc")), 0);
    // Characters play no part in exceed, the length none in invalid.
    EXPECT_EQ(from2.exceed(s("a c")), 0);
    // The index of the first character outside the set: the hyphen at 2 is reported, not the blank
    // after it. The text is longer than the maximum of 8, which changes nothing here.
    EXPECT_EQ(from2.invalid(s("ab-cd efghijklmnop")), 2u);
    EXPECT_EQ(from2.invalid(s("abcdefghijklmnopq")), Orvo::npos);
    EXPECT_EQ(from2.invalid(s("")), Orvo::npos);
}

TYPED_TEST(LimitedText, RefusedValueKeepsTheText) {
    using Text = Limited<std::basic_string<TypeParam>>;
    auto const s = [](char const* ascii) { return S<TypeParam>(ascii); };
    Text name(s("Anna"), 8);
    EXPECT_TRUE(name.valid());
    // Ten characters are too many for 8; the next text has only four and fails by its exclamation
    // mark. Between them both tests of the setter are shown to leave the old text alone.
    EXPECT_NE(Throws([&] { name.value(s("Anna Maria")); }), nullptr);
    EXPECT_NE(Throws([&] { name.value(s("Ann!")); }), nullptr);
    EXPECT_TRUE(name.value() == s("Anna"));
    name.value(s("Maria"));
    // Uses the conversion to the string type, so a holder can be passed where a plain text is
    // read.
    std::basic_string<TypeParam> const& held = name;
    EXPECT_TRUE(held == s("Maria"));
}

TYPED_TEST(LimitedText, Assignments) {
    using String = std::basic_string<TypeParam>;
    using Text = Limited<String>;
    auto const s = [](char const* ascii) { return S<TypeParam>(ascii); };
    Text name(s("Anna"), 8);

    // Kept in a variable because the same operand is needed again when the refusal is examined.
    String const tooLong = s("Annabellas");
    Thrown fromText = Throws([&] { name = tooLong; });
    ExpectOutOfRange(ExpectRefusalOf(fromText.get(), tooLong), 10u, 0u, 8u);
    name = s("Bea");
    EXPECT_TRUE(name.value() == s("Bea"));

    // Only the text moves, tested against the target's own limit and set.
    Text const wide(s("Annabellas"), 20);
    Thrown fromHolder = Throws([&] { name = wide; });
    ExpectOutOfRange(ExpectRefusalOf(fromHolder.get(), wide), 10u, 0u, 8u);
    // This source has its own maximum and a set of just C, e, i, l and o. After the assignment
    // name must still show the maximum 8 and the alphanumeric set.
    Text const fits(s("Cleo"), 20, s("Ceilo"));
    name = fits;
    EXPECT_TRUE(name.value() == s("Cleo"));
    EXPECT_EQ(name.limit().maximum(), 8u);
    EXPECT_TRUE(name.set() == Alphanumeric<TypeParam>());

    Text none, other;
    // No refusal may come here, although the setter of a default text refuses even the empty text
    // that other holds.
    none = other;
    OrvoTest::AssignToItself(none);
    OrvoTest::AssignToItself(name);
    // A default target refuses a source that is valid in itself, and again the cause is the length
    // refusal.
    Thrown intoNone = Throws([&] { none = fits; });
    EXPECT_NE(dynamic_cast<OutOfRange<unsigned int> const*>(ExpectRefusalOf(intoNone.get(), fits)),
              nullptr);
}

TYPED_TEST(LimitedText, DefaultText) {
    using Text = Limited<std::basic_string<TypeParam>>;
    // Without an argument Default gives one shared empty text, the same object at each call. With
    // a text it answers whether that text is the default, that is, empty.
    EXPECT_TRUE(Text::Default().empty());
    EXPECT_EQ(&Text::Default(), &Text::Default());
    EXPECT_TRUE(Text::Default(S<TypeParam>("")));
    EXPECT_FALSE(Text::Default(S<TypeParam>("a")));
}

TEST(LimitedTextNames, WindowsSpelling) {
    Limited<std::u16string> wide;
    Limited<std::string> narrow;
    // The names are expected letter for letter in the Windows form: char16_t appears as unsigned
    // short, the default template arguments are written out, and the reference in the argument
    // type stays as a final " &".
    EXPECT_STREQ(Argument<Limited<std::u16string>&>(wide).name(),
                 "class Orvo::Exception::Argument<class Orvo::Limited<class "
                 "std::basic_string<unsigned short,struct std::char_traits<unsigned short>,class "
                 "std::allocator<unsigned short> > > &>");
    EXPECT_STREQ(Argument<Limited<std::string>&>(narrow).name(),
                 "class Orvo::Exception::Argument<class Orvo::Limited<class "
                 "std::basic_string<char,struct std::char_traits<char>,class "
                 "std::allocator<char> > > &>");
}

} // namespace
