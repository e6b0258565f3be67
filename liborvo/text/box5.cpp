// The Box5 tables and operations: codes, flags and glyph widths.
#include "liborvo/text/box5.h"

#include "liborvo/system/error.h"
#include "liborvo/text/glyphs.h"

namespace Orvo {
namespace Text {

namespace {

using namespace Glyphs;

// The space in both tables. The highest code in use is 76, so bit 7 is free for the end mark and a
// marked code stays below 0xFF.
unsigned char const Substitute = 37;
unsigned char const End = 0xFF;
unsigned char const Last = 0x80;
// A text must stay narrower than this many pixels.
unsigned int const Budget = 47;

// Each run gives a first code, its character and a count: {39, '!', 6} covers 39 to 44 with ! to
// &. Codes in no run, such as 36 and 72, read as a space.
constexpr auto Decoded = Characters<85>({
    {0, u'0', 10},
    {10, u'A', 26},
    {37, u' ', 1},
    {38, u'~', 1},
    {39, u'!', 6},
    {45, u'(', 2},
    {47, u'+', 5},
    {52, u':', 1},
    {53, u'?', 1},
    {54, u'\u00BF', 7},
    {61, u'\u00C7', 4},
    {65, u'\u00CC', 2},
    {67, u'\u00D1', 1},
    {68, u'\u00D3', 1},
    {69, u'\u00D5', 2},
    {71, u'\u00D8', 1},
    {73, u'\u00DA', 1},
    {74, u'\u00DC', 1},
    {75, u'\u00DF', 1},
});

// The letters are 5 pixels wide but for the ones changed afterwards.
constexpr std::array<Code, 260> Widen(std::array<Code, 260> table) {
    struct Width {
        char16_t character;
        unsigned int width;
    };
    constexpr Width narrow[] = {{u'I', 2}, {u'i', 2}, {u'J', 4}, {u'j', 4}, {u'L', 4},
                                {u'l', 4}, {u'T', 4}, {u't', 4}, {u'Y', 4}, {u'y', 4},
                                {u'c', 4}, {u'M', 6}, {u'm', 6}, {u'V', 6}, {u'W', 6},
                                {u'X', 6}, {u'v', 6}, {u'w', 6}, {u'x', 6}};
    // Widths go by character, not by code: c becomes 4 wide while C, which shares code 12, keeps
    // the 5 of its run. So each case of a letter needs its own entry.
    for (Width const& w : narrow)
        table[w.character].width = w.width;
    return table;
}

constexpr auto Encoded = Widen(Codes<260>(Substitute, {
    {37, u' ', 1, 3},
    {39, u'!', 1, 2},
    {40, u'"', 1, 4},
    {41, u'#', 4, 6},
    {45, u'(', 2, 3},
    {47, u'+', 1, 4},
    {48, u',', 1, 2},
    {49, u'-', 1, 4},
    {50, u'.', 1, 2},
    {51, u'/', 1, 4},
    {0, u'0', 10, 5},
    {52, u':', 1, 2},
    {76, u'>', 1, 6},
    {53, u'?', 1, 4},
    {10, u'A', 26, 5},
    {10, u'a', 26, 5},
    {38, u'~', 1, 5},
    {54, u'\u00BF', 1, 4},
    {55, u'\u00C0', 6, 5},
    {55, u'\u00E0', 6, 5},
    {61, u'\u00C7', 4, 5},
    {61, u'\u00E7', 4, 5},
    {65, u'\u00CC', 2, 3},
    {65, u'\u00EC', 2, 3},
    {67, u'\u00D1', 1, 5},
    {67, u'\u00F1', 1, 5},
    {68, u'\u00D3', 1, 5},
    {68, u'\u00F3', 1, 5},
    {69, u'\u00D5', 1, 5},
    {69, u'\u00F5', 1, 5},
    {70, u'\u00D6', 1, 5},
    {70, u'\u00F6', 1, 0}, // takes no width, unlike its capital
    {71, u'\u00D8', 1, 5},
    {71, u'\u00F8', 1, 5},
    {73, u'\u00DA', 1, 5},
    {73, u'\u00FA', 1, 5},
    {74, u'\u00DC', 1, 5},
    {74, u'\u00FC', 1, 5},
    {75, u'\u00DF', 1, 5},
}));

} // namespace

unsigned short Box5::encode(unsigned short character) const {
    Refuse(character);
}

unsigned int Box5::encode(std::u16string const& text, unsigned char* buffer,
                          unsigned int capacity) const {
    unsigned int written = 0;
    unsigned int pixels = 0;
    for (auto i = text.begin(); i != text.end() && written < capacity; ++i) {
        unsigned int const width = *i < Encoded.size() ? Encoded[*i].width : 0;
        // Stops instead of skipping, so the codes stand for a prefix of the text. Nine letters A
        // make 45 pixels; even an I, 2 wide, would then reach 47 and is left out. Characters
        // without a code add 0, so only the capacity limits them.
        if (pixels + width >= Budget)
            break;
        buffer[written++] = Coded(Encoded, *i, Substitute);
        pixels += width;
    }
    // The last code is known only after the loop: AB becomes 10, 0x8B. No single glyph reaches the
    // budget, so if the buffer has room, nothing written means an empty text.
    if (written > 0)
        buffer[written - 1] |= Last;
    else if (capacity > 0)
        buffer[0] = End;
    return written;
}

unsigned short Box5::decode(unsigned short code) const {
    Refuse(code);
}

std::u16string Box5::decode(unsigned char const* bytes, unsigned int count) const {
    std::u16string text;
    // 0xFF has to be tested before the mask, which would turn it into 127. For 0x8B the mask gives
    // 11, the B, and the loop then ends.
    for (unsigned int i = 0; i < count && bytes[i] != End; ++i) {
        text.push_back(Shown(Decoded, bytes[i] & 0x7Fu));
        if (bytes[i] & Last)
            break;
    }
    return text;
}

std::set<char16_t> const& Box5::characters() const {
    throw System::Unsupported();
}

} // namespace Text
} // namespace Orvo
