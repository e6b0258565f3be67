// Every code of every device character set, both ways, one at a time and
// through the text operations, against the tables written out in
// expected.h; and every character a set has no code for.
#include "liborvo/text/box5.h"
#include "liborvo/text/box7.h"
#include "liborvo/text/con7.h"
#include "liborvo/text/morvane.h"
#include "liborvo/text/tellik.h"
#include "liborvo/text/tests/expected.h"
#include "liborvo/text/tests/sets.h"

#include <gtest/gtest.h>

#include <set>

using namespace OrvoTest;
using Expected::No;
using Expected::None;
using Orvo::Text::Encoding;

namespace {

// The characters of a decoding table.
template <std::size_t N>
std::set<char16_t> Present(char16_t const (&table)[N]) {
    // A set drops repeats, so the size compared by the callers counts distinct characters, not
    // filled codes. A character listed at two codes would make it smaller.
    std::set<char16_t> characters;
    for (char16_t c : table)
        if (c != None)
            characters.insert(c);
    return characters;
}

// Every character from U+0001 to U+FFFF that `coded` does not hold, from
// `from` on.
std::u16string Uncoded(std::set<char16_t> const& coded, unsigned int from = 1) {
    // The counter is an unsigned int because a char16_t would wrap from 0xFFFF to 0 and the loop
    // would not end. Lone surrogate values are included like other code units. With the 222
    // characters of Con7 the text is 65535 - 222 = 65313 long.
    std::u16string text;
    for (unsigned int c = from; c <= 0xFFFF; ++c)
        if (!coded.count(static_cast<char16_t>(c)))
            text.push_back(static_cast<char16_t>(c));
    return text;
}

// The two map-based sets: one table of 256 codes, one-to-one.
void CheckMapping(Encoding const& set, char16_t const (&table)[256], std::size_t size) {
    std::set<char16_t> const characters = Present(table);
    // A fatal check, since a table with the wrong number of characters would make the comparisons
    // below meaningless.
    ASSERT_EQ(characters.size(), size);
    EXPECT_EQ(set.characters(), characters);
    for (unsigned int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        char16_t const c = table[code];
        auto const byte = static_cast<unsigned char>(code);
        if (c != None) {
            EXPECT_EQ(set.decode(code), c);
            EXPECT_EQ(set.decode(code | 0x100), c); // only the low eight bits count
            // This also proves the table one-to-one: if two codes held the same character,
            // encoding could return just one of them and the other round would fail.
            EXPECT_EQ(set.encode(c), code);
            EXPECT_EQ(set.decode(&byte, 1), std::u16string(1, c));
            // Capacity 2 leaves room for the terminator, which these sets count in the result: one
            // character gives 2, then four untouched guard bytes.
            Output const out = Encode(set, std::u16string(1, c), 2);
            EXPECT_EQ(out.result, 2u);
            EXPECT_EQ(out.bytes, Buffer({int(code), 0xFF}, 2 + Behind));
        } else if (code == 0xFF) {
            // The terminator is the one code without a character that decodes singly, to NUL. With
            // higher bits set it is refused, so 0x1FF is not taken for 0xFF although the low eight
            // bits agree.
            EXPECT_EQ(set.decode(code), 0);
            EXPECT_EQ(set.decode(&byte, 1), u"");
            ExpectRefused([&] { set.decode(0x1FF); }, 0x1FF);
        } else {
            // The refusal carries the code as it was passed, not its low eight bits: 0xDE with
            // 0xAB00 added must be reported as 0xABDE. In a text the same code reads as a space.
            ExpectRefused([&] { set.decode(code); }, code);
            ExpectRefused([&] { set.decode(code | 0xAB00); }, code | 0xAB00);
            EXPECT_EQ(set.decode(&byte, 1), u" ");
        }
    }
    // NUL maps to the terminator instead of being refused, which is why the uncoded characters
    // start at U+0001.
    EXPECT_EQ(set.encode(0), 0xFF);
    std::u16string const uncoded = Uncoded(characters);
    // Refusals are counted and compared once, so a broken set gives one failure instead of tens of
    // thousands. The failure shows how many were missed, not which.
    std::size_t refused = 0;
    for (char16_t c : uncoded) {
        auto const thrown = Throws([&] { set.encode(c); });
        auto const* argument =
            dynamic_cast<Orvo::Exception::Argument<unsigned short> const*>(thrown.get());
        // Adds 1 for a refusal of the right type, value and position. The cast gives null for
        // another exception, and the && then stops before the pointer is used.
        refused += argument && argument->value() == c && argument->position() == 0;
    }
    EXPECT_EQ(refused, uncoded.size());
    // In a text, NUL and every character without a code become the space.
    std::u16string const text = uncoded + u'\0';
    // The capacity equals the text's length, so no terminator fits and the result is the length
    // alone. The guard bytes appended to the expectation show that nothing was written behind it.
    Output const out = Encode(set, text, static_cast<unsigned int>(text.size()));
    EXPECT_EQ(out.result, text.size());
    Byteset spaces(text.size(), 0x0F);
    spaces.resize(text.size() + Behind, Guard);
    EXPECT_EQ(out.bytes, spaces);
}

} // namespace

// The count must change together with the table; the CharacterLists test expects the same 222, and
// likewise 113 for Con5Plus.
TEST(DeviceTables, Con7EveryCodeBothWays) {
    CheckMapping(Orvo::Text::Con7(), Expected::Con7Characters, 222);
}

TEST(DeviceTables, Con5PlusEveryCodeBothWays) {
    CheckMapping(Orvo::Text::Con5Plus(), Expected::Con5PlusCharacters, 113);
}

namespace {

// A set whose per-character operations never map anything.
void ExpectNoSingleCharacters(Encoding const& set) {
    // The values include ones that do map within a text: Box5 and Tellik both write 0x41 as code
    // 10 there. The refusal belongs to the operation, not to the value.
    for (unsigned short value : {0, 10, 0x41, 0xFF, 0x2665, 0xFFFF}) {
        ExpectRefused([&] { set.encode(value); }, value);
        ExpectRefused([&] { set.decode(value); }, value);
    }
}

// The text of every character from `from` to U+FFFF that `table` does not
// hold, and what encoding it must write: `substitute` for each.
template <typename Table>
void ExpectSubstituted(Encoding const& set, unsigned int from, Table const& holds,
                       unsigned char substitute, bool marksLast) {
    std::u16string text;
    for (unsigned int c = from; c <= 0xFFFF; ++c)
        if (!holds(static_cast<char16_t>(c)))
            text.push_back(static_cast<char16_t>(c));
    auto const capacity = static_cast<unsigned int>(text.size());
    Output const out = Encode(set, text, capacity);
    EXPECT_EQ(out.result, capacity);
    Byteset expected(capacity, substitute);
    // Sets that end a text with bit 7 mark the last substitute as well: 70 becomes 70 + 128 = 198.
    if (marksLast)
        expected.back() |= 0x80;
    // Guards the iterator range below. Bytes behind the capacity are left out of the comparison
    // because the sets differ there: Box7 and Tellik put 0xFF, Box5 and Morvane leave them alone.
    ASSERT_GE(out.bytes.size(), expected.size());
    EXPECT_EQ(Byteset(out.bytes.begin(), out.bytes.begin() + capacity), expected);
}

} // namespace

TEST(DeviceTables, Box7EveryCodeBothWays) {
    Orvo::Text::Box7 const set;
    for (unsigned int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        auto const byte = static_cast<unsigned char>(code);
        // The bound keeps the index inside the table's 87 entries; the codes above count as having
        // no character.
        char16_t const c = code < 87 ? Expected::Box7Characters[code] : None;
        char16_t const shown = c == None ? u' ' : c;
        if (code < 87)
            EXPECT_EQ(set.decode(code), shown); // without a character: the space
        else
            ExpectRefused([&] { set.decode(code); }, code);
        EXPECT_EQ(set.decode(&byte, 1), code == 0xFF ? u"" : std::u16string(1, shown));
    }
    ExpectRefused([&] { set.decode(0xFFFF); }, 0xFFFF);
    for (unsigned int c = 0; c < 128; ++c) {
        SCOPED_TRACE(c);
        int const code = Expected::Box7Codes[c];
        // Below U+0080 a character without a code is not refused singly but becomes 37, as it does
        // in a text.
        int const written = code == No ? 37 : code;
        EXPECT_EQ(set.encode(c), written);
        Output const out = Encode(set, std::u16string(1, char16_t(c)), 1);
        EXPECT_EQ(out.result, 1u);
        // The 0xFF lands in the first guard byte, since the capacity is 1 and the result does not
        // count it. A caller of this set needs one byte more than the capacity it passes.
        EXPECT_EQ(out.bytes, Buffer({written, 0xFF}, 1 + Behind));
    }
    // U+00B4 is among them although codes 71 and 83 decode to it: decoding reaches characters that
    // encoding does not accept.
    for (unsigned short c : {0x80, 0xB4, 0x2665, 0xFFFF})
        ExpectRefused([&] { set.encode(c); }, c);
    ExpectSubstituted(set, 0x80, [](char16_t) { return false; }, 37, false);
}

TEST(DeviceTables, Box5EveryCodeBothWays) {
    Orvo::Text::Box5 const set;
    ExpectNoSingleCharacters(set);
    // Bit 7 is the end mark, so a code has seven bits and 128 values cover them all.
    for (unsigned int code = 0; code < 128; ++code) {
        SCOPED_TRACE(code);
        char16_t const c = code < 85 ? Expected::Box5Characters[code] : None;
        std::u16string const shown(1, c == None ? u' ' : c);
        EXPECT_EQ(Decode(set, {static_cast<unsigned char>(code)}), shown);
        // With bit 7 the text ends there; 127 with bit 7 is the end byte itself.
        EXPECT_EQ(Decode(set, {static_cast<unsigned char>(code | 0x80), 10}),
                  code == 127 ? u"" : shown);
    }

    // The expected code and width of each character below U+0104.
    int codes[0x104];
    unsigned int widths[0x104];
    // Width 0 means the character spends none of the pixel budget.
    for (unsigned int c = 0; c < 0x104; ++c)
        codes[c] = No, widths[c] = 0;
    // A row covers first to last inclusive, with codes rising alongside the characters and one
    // width for all: the third character of a row has the row's code plus 2.
    for (auto const& row : Expected::Box5Rows)
        for (unsigned int c = row.first; c <= row.last; ++c)
            codes[c] = row.code + int(c - row.first), widths[c] = row.width;
    // Both cases share a code, so C and c are both 12, but their widths differ and are read from
    // strings with one digit per letter. This runs after the rows and overrides them for letters.
    for (unsigned int i = 0; i < 26; ++i) {
        codes[u'A' + i] = codes[u'a' + i] = 10 + int(i);
        widths[u'A' + i] = unsigned(Expected::Box5CapitalWidths[i] - '0');
        widths[u'a' + i] = unsigned(Expected::Box5SmallWidths[i] - '0');
    }
    for (unsigned int c = 0; c < 0x104; ++c) {
        SCOPED_TRACE(c);
        int const code = codes[c] == No ? 37 : codes[c];
        Output const one = Encode(set, std::u16string(1, char16_t(c)), 1);
        EXPECT_EQ(one.result, 1u);
        EXPECT_EQ(one.bytes, Buffer({code | 0x80}, 1 + Behind));
        // As many copies as stay below 47 pixels: the width shows in the count.
        unsigned int const fit = widths[c] ? 46 / widths[c] : 30;
        Output const many = Encode(set, std::u16string(30, char16_t(c)), 30);
        EXPECT_EQ(many.result, fit) << "width " << widths[c];
        Byteset expected(fit, static_cast<unsigned char>(code));
        expected.back() |= 0x80;
        // When the budget cuts the text, the mark on the last code is the whole ending; the rest
        // of the buffer stays untouched.
        expected.resize(30 + Behind, Guard);
        EXPECT_EQ(many.bytes, expected);
    }
    // From U+0104 on nothing has a code or a width.
    ExpectSubstituted(set, 0x104, [](char16_t) { return false; }, 37, true);
}

TEST(DeviceTables, TellikEveryCodeBothWays) {
    Orvo::Text::Tellik const set;
    ExpectNoSingleCharacters(set);
    std::set<char16_t> characters;
    for (unsigned int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        auto const byte = static_cast<unsigned char>(code);
        if (code < 217) {
            char16_t const c = Expected::TellikCharacters[code];
            EXPECT_EQ(set.decode(&byte, 1), std::u16string(1, c));
            // The first code of a character is the one it encodes to.
            unsigned int first = 0;
            // Needs no bound, because the code being checked holds the character itself. For code
            // 200 the search stops at 199, which holds the same heart.
            while (Expected::TellikCharacters[first] != c)
                ++first;
            Output const out = Encode(set, std::u16string(1, c), 1);
            EXPECT_EQ(out.result, 1u);
            EXPECT_EQ(out.bytes, Buffer({int(first), 0xFF}, 1 + Behind));
            characters.insert(c);
        } else {
            EXPECT_EQ(set.decode(&byte, 1), u""); // 217 to 254 read as nothing, 255 ends
        }
    }
    // 217 codes, less the twelve shared ones, plus their three characters: 217 - 12 + 3 = 208.
    EXPECT_EQ(characters.size(), 208u); // three characters fill twelve codes
    // Must follow the loop, which fills the set the lambda asks. NUL is included here and becomes
    // 71 like the others.
    ExpectSubstituted(set, 0, [&](char16_t c) { return characters.count(c) > 0; }, 71, false);
}

TEST(DeviceTables, MorvaneEveryCodeBothWays) {
    Orvo::Text::Morvane const set;
    std::set<char16_t> const characters = Present(Expected::MorvaneCharacters);
    ASSERT_EQ(characters.size(), 77u);
    EXPECT_EQ(set.characters(), characters);
    for (unsigned int code = 0; code < 128; ++code) {
        SCOPED_TRACE(code);
        char16_t const c = code < 86 ? Expected::MorvaneCharacters[code] : None;
        char16_t const shown = c == None ? u' ' : c;
        if (code < 86)
            EXPECT_EQ(set.decode(code), shown);
        else
            ExpectRefused([&] { set.decode(code); }, code);
        EXPECT_EQ(Decode(set, {static_cast<unsigned char>(code)}), std::u16string(1, shown));
        // The 11 behind the marked byte is the code of A and must not appear. Code 127 with bit 7
        // is 0xFF, which here reads as a space that ends the text, not as an empty text as in
        // Box5.
        EXPECT_EQ(Decode(set, {static_cast<unsigned char>(code | 0x80), 11}),
                  std::u16string(1, shown));
    }
    ExpectRefused([&] { set.decode(0xFFFF); }, 0xFFFF);
    for (unsigned int c = 0; c < 128; ++c) {
        SCOPED_TRACE(c);
        int code = 70;
        // Finds the code by searching the decoding table, with 70 left standing when nothing
        // matches. NUL is kept out, so an entry holding 0 could not claim it.
        for (unsigned int i = 0; i < 86; ++i)
            if (c != 0 && Expected::MorvaneCharacters[i] == c)
                code = int(i);
        EXPECT_EQ(set.encode(c), code);
        Output const out = Encode(set, std::u16string(1, char16_t(c)), 1);
        EXPECT_EQ(out.result, 1u);
        // Capacity 1 is filled by the marked code, and unlike Box7 no 0xFF follows in the guard
        // bytes.
        EXPECT_EQ(out.bytes, Buffer({code | 0x80}, 1 + Behind));
    }
    // The single operation refuses these, whereas a text containing them gets 70 in their place,
    // as the next check shows.
    for (unsigned short c : {0x80, 0xE9, 0xFFFF})
        ExpectRefused([&] { set.encode(c); }, c);
    ExpectSubstituted(set, 0x80, [](char16_t) { return false; }, 70, true);
}
