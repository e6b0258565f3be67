// Texts: the strict UTF-8 and UTF-16 codec (round trips over every code
// point against the C library's converter, and the refusals), and case
// mapping of ASCII and accented letters.
#include "liborvo/system/tests/thrown.h"
#include "liborvo/system/text/text.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
namespace Text = Orvo::Text;

// UTF-16 of a code point, written out here rather than taken from the
// library.
std::u16string Units(char32_t code) {
    if (code < 0x10000)
        return std::u16string(1, static_cast<char16_t>(code));
    // The 20 bits left after the subtraction are split into two halves of ten. U+1F600 gives
    // 0xF600, whose halves 0x3D and 0x200 make the units D83D and DE00.
    code -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (code >> 10)),
            static_cast<char16_t>(0xDC00 + (code & 0x3FF))};
}

// The C library's own UTF-8 of a run of code points.
std::string Iconv(std::u32string const& codes) {
    // The code points are passed as they lie in memory, so the named byte order needs a
    // little-endian host.
    iconv_t const converter = iconv_open("UTF-8", "UTF-32LE");
    EXPECT_NE(converter, iconv_t(-1));
    // Four bytes are the most that UTF-8 needs for one code point, so the output cannot run out of
    // room.
    std::string out(codes.size() * 4, '\0');
    // iconv takes a pointer to non-const input, although it does not write to it; hence the
    // const_cast.
    char* in = reinterpret_cast<char*>(const_cast<char32_t*>(codes.data()));
    std::size_t inLeft = codes.size() * 4;
    char* at = out.data();
    std::size_t outLeft = out.size();
    EXPECT_NE(iconv(converter, &in, &inLeft, &at, &outLeft), std::size_t(-1));
    iconv_close(converter);
    // outLeft now holds the unused bytes, and cutting them off leaves just the converted text.
    out.resize(out.size() - outLeft);
    return out;
}

TEST(Transform, EveryCodePointBothWaysAgreesWithTheCLibrary) {
    // In blocks, so a disagreement is reported near its code point.
    for (char32_t from = 1; from < 0x110000; from += 0x1000) {
        std::u32string codes;
        std::u16string wide;
        // Counting starts at 1 because Transform stops at a zero. That shifts the blocks by one,
        // so the last runs from 0x10F001 and needs the second bound to stay below 0x110000.
        // Surrogates are left out, as they have no valid UTF-8 form.
        for (char32_t c = from; c < from + 0x1000 && c < 0x110000; ++c)
            if (c < 0xD800 || c > 0xDFFF) {
                codes += c;
                wide += Units(c);
            }
        if (codes.empty())
            continue;
        std::string const expected = Iconv(codes);
        std::string narrow;
        std::u16string back;
        // Compared as a whole, reported by the block's first code point.
        ASSERT_TRUE(Text::Transform(wide, narrow) == expected) << "from U+" << std::hex << from;
        ASSERT_TRUE(Text::Transform(expected, back) == wide) << "from U+" << std::hex << from;
    }
}

TEST(Transform, KnownForms) {
    std::u16string wide;
    // The lead byte C3 carries the bits 00011 and A9 carries 101001; joined they give 0xE9.
    EXPECT_EQ(Text::Transform("\xC3\xA9", wide), u"\u00E9");
    std::string narrow;
    EXPECT_EQ(Text::Transform(u"\u00E9", narrow), "\xC3\xA9");
    // Three code points from U+0800 to U+FFFF take three bytes each, which makes nine.
    EXPECT_EQ(Text::Transform(u"\u0800\u4E2D\uFFFF", narrow).size(), 9u);
    EXPECT_EQ(Text::Transform(std::u16string(u"\U0001F600"), narrow), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Text::Transform(std::string(), wide), u"");
    EXPECT_EQ(Text::Transform(std::u16string(), narrow), "");
    // Both directions stop at the first zero, as the character pointers do.
    EXPECT_EQ(Text::Transform(std::string("ab\0\xFF", 4), wide), u"ab");
    EXPECT_EQ(Text::Transform(std::u16string(u"ab\0cd", 5), narrow), "ab");
}

TEST(Transform, InvalidUtf8IsRefusedAndTheOutputKept) {
    struct Case {
        char const* what;
        std::string bytes;
    };
    // The overlong rows decode to values that fit a shorter form: C1 BF would be 0x7F, E0 9F BF
    // would be 0x7FF and F0 8F BF BF would be 0xFFFF. F4 90 80 80 would be 0x110000, one past the
    // last code point.
    Case const cases[] = {
        {"lone lead byte", "\xC3"},
        {"truncated 3 bytes", "\xE2\x82"},
        {"truncated 4 bytes", "ab\xF0\x9F\x98"},
        {"zero inside a sequence", std::string("\xC3\0", 2)},
        {"stray continuation", "a\x80"},
        {"bad continuation", "\xE2\x28\xA1"},
        {"overlong 2 bytes (NUL)", "\xC0\x80"},
        {"overlong 2 bytes", "\xC1\xBF"},
        {"overlong 3 bytes", "\xE0\x9F\xBF"},
        {"overlong 4 bytes", "\xF0\x8F\xBF\xBF"},
        {"surrogate U+D800", "\xED\xA0\x80"},
        {"surrogate U+DFFF", "\xED\xBF\xBF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"lead F5", "\xF5\x80\x80\x80"},
        {"byte FE", "\xFE"},
        {"byte FF", "x\xFF"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A preset text shows that a refusal leaves the output alone, even where valid characters
        // precede the bad bytes, as in the row that starts with ab.
        std::u16string wide = u"kept";
        Thrown e = Throws([&] { Text::Transform(c.bytes, wide); });
        auto const* argument = dynamic_cast<Argument<std::string> const*>(e.get());
        ASSERT_NE(argument, nullptr) << NameOf(e.get());
        EXPECT_EQ(argument->value(), c.bytes);
        EXPECT_EQ(argument->position(), 0u);
        EXPECT_EQ(wide, u"kept");
        // A character pointer ends at the first zero, so for a row with a zero inside, the pointer
        // form would get a shorter text than the one described.
        if (c.bytes.find('\0') == std::string::npos) {
            Thrown fromPointer = Throws([&] { Text::Transform(c.bytes.c_str(), wide); });
            EXPECT_NE(dynamic_cast<Argument<char const*> const*>(fromPointer.get()), nullptr);
        }
    }
}

TEST(Transform, EdgesOfTheValidRanges) {
    struct Case {
        char const* bytes;
        char32_t code;
    };
    // The rows sit at the limits where the encoded length changes, such as 0x7FF with two bytes
    // and 0x800 with three. D7FF and E000 are the neighbours of the surrogate gap, and 10FFFF is
    // the last code point.
    Case const cases[] = {
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF},
        {"\xEE\x80\x80", 0xE000},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (Case const& c : cases) {
        std::u16string wide;
        EXPECT_EQ(Text::Transform(c.bytes, wide), Units(c.code)) << std::hex << c.code;
    }
}

// What the UTF-16 side cannot pair becomes U+FFFD; nothing is refused.
TEST(Transform, UnpairedSurrogatesBecomeTheReplacementCharacter) {
    struct Case {
        std::u16string wide;
        std::string narrow;
    };
    // In DBFF DBFF DFFF the first unit is not followed by a low surrogate and is replaced, while
    // the other two pair up as U+10FFFF. A low unit before a high one makes no pair, so DC00 D800
    // gives two replacements. The literal before b is split because b would be read as another hex
    // digit of the escape.
    Case const cases[] = {
        {std::u16string(1, 0xD800), "\xEF\xBF\xBD"},
        {std::u16string(1, 0xDFFF), "\xEF\xBF\xBD"},
        {std::u16string{u'a', 0xDC00, u'b'}, "a\xEF\xBF\xBD"
                                             "b"},
        {std::u16string{0xDBFF, 0xDBFF, 0xDFFF}, "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
        {std::u16string{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (Case const& c : cases) {
        // The old content must be gone afterwards: the result replaces the output and is not
        // appended to it.
        std::string narrow = "old";
        EXPECT_EQ(Text::Transform(c.wide, narrow), c.narrow);
        EXPECT_EQ(Text::Transform(c.wide.c_str(), narrow), c.narrow);
    }
}

TEST(Transform, NullPointersAreRefused) {
    std::u16string wide = u"kept";
    std::string narrow = "kept";
    // The cast gives the null a type, which selects the character pointer overload.
    Thrown fromNarrow = Throws([&] { Text::Transform(static_cast<char const*>(nullptr), wide); });
    EXPECT_NE(dynamic_cast<Argument<char const*> const*>(fromNarrow.get()), nullptr);
    Thrown fromWide =
        Throws([&] { Text::Transform(static_cast<char16_t const*>(nullptr), narrow); });
    EXPECT_NE(dynamic_cast<Argument<char16_t const*> const*>(fromWide.get()), nullptr);
    EXPECT_EQ(wide, u"kept");
    EXPECT_EQ(narrow, "kept");
}

TEST(Case, WideLettersOfTheWholeRange) {
    struct Case {
        char16_t lower, upper;
    };
    // ASCII, Latin-1 (é É, ø Ø), Latin Extended (ŵ Ŵ), Greek, Cyrillic.
    Case const pairs[] = {{u'a', u'A'},           {u'z', u'Z'},           {u'\u00E9', u'\u00C9'},
                          {u'\u00F8', u'\u00D8'}, {u'\u0175', u'\u0174'}, {u'\u03C3', u'\u03A3'},
                          {u'\u0436', u'\u0416'}};
    // Each pair is mapped both ways, and a letter already in the wanted case must come back
    // unchanged.
    for (Case const& c : pairs) {
        EXPECT_EQ(Text::Capitalize(c.lower), c.upper) << std::hex << int(c.lower);
        EXPECT_EQ(Text::Minuscule(c.upper), c.lower) << std::hex << int(c.upper);
        EXPECT_EQ(Text::Capitalize(c.upper), c.upper);
        EXPECT_EQ(Text::Minuscule(c.lower), c.lower);
    }
    // Not letters, or without a one-unit other case: unchanged.
    for (char16_t c :
         {u'1', u' ', u'_', u'\u00DF', u'\u4E2D', char16_t(0xD800), char16_t(0xDFFF)}) {
        EXPECT_EQ(Text::Capitalize(c), c) << std::hex << int(c);
        EXPECT_EQ(Text::Minuscule(c), c) << std::hex << int(c);
    }
}

TEST(Case, NarrowLettersAreAscii) {
    EXPECT_EQ(Text::Capitalize('a'), 'A');
    EXPECT_EQ(Text::Capitalize('A'), 'A');
    EXPECT_EQ(Text::Capitalize('1'), '1');
    EXPECT_EQ(Text::Minuscule('Q'), 'q');
    // Bytes of multi-byte UTF-8 are no letters of their own.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        // Where char is signed, these bytes are negative values, and they too must come back
        // unchanged.
        char const c = static_cast<char>(byte);
        EXPECT_EQ(Text::Capitalize(c), c) << byte;
        EXPECT_EQ(Text::Minuscule(c), c) << byte;
    }
}

TEST(Case, WholeTextsAreMappedInPlace) {
    std::u16string wide = u"Caf\u00E9 cr\u00E8me 12";
    // The mapping returns a reference to its argument, so the text is changed in place and calls
    // can be chained.
    std::u16string& same = Text::Capitalize(wide);
    EXPECT_EQ(&same, &wide);
    EXPECT_EQ(wide, u"CAF\u00C9 CR\u00C8ME 12");
    // Starts from the capitals left by the call above, so the C that was a capital at first is now
    // small too.
    EXPECT_EQ(Text::Minuscule(wide), u"caf\u00E9 cr\u00E8me 12");

    // The last two bytes are the UTF-8 form of the same accented letter that the wide text
    // capitalizes. In narrow text they stay as they are, since only ASCII letters are mapped
    // there.
    std::string narrow = "Bike 2 \xC3\xA9";
    std::string& alsoSame = Text::Capitalize(narrow);
    EXPECT_EQ(&alsoSame, &narrow);
    EXPECT_EQ(narrow, "BIKE 2 \xC3\xA9");
    EXPECT_EQ(Text::Minuscule(narrow), "bike 2 \xC3\xA9");
}

} // namespace
