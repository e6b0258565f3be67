// The Morvane tables and operations, and its character list.
#include "liborvo/text/morvane.h"

#include "liborvo/text/glyphs.h"
#include "liborvo/text/tables.h"

namespace Orvo {
namespace Text {

namespace {

using namespace Glyphs;

// Code 70 is also the space's own entry below, so a substituted character reads back as a space.
unsigned char const MorvaneSubstitute = 70;
unsigned char const MorvaneLast = 0x80;

// Codes 10, 67, 77 and 79 to 84 are in no run and stay unflagged; they decode to a space and add
// nothing to the character list.
constexpr auto MorvaneDecoded = Characters<86>({
    {0, u'0', 10},
    {11, u'A', 26},
    {37, u'a', 26},
    {63, u'?', 1},
    {64, u':', 1},
    {65, u'.', 1},
    {66, u'>', 1},
    {68, u'/', 1},
    {69, u'*', 1},
    {70, u' ', 1},
    {71, u'_', 1},
    {72, u'-', 1},
    {73, u'+', 1},
    {74, u'%', 1},
    {75, u'(', 2},
    {78, u'!', 1},
    {85, u'\'', 1},
});

// No character stands twice in the decoding table, so reversing it loses no code. Each one must
// stay below 128, the size of this array.
constexpr auto MorvaneEncoded = Inverse<128>(MorvaneSubstitute, MorvaneDecoded);

} // namespace

namespace Tables {

std::set<char16_t> const& Morvane() {
    static std::set<char16_t> const& characters = *[] {
        auto* set = new std::set<char16_t>;
        for (Glyph const& glyph : MorvaneDecoded)
            if (glyph.present)
                set->insert(glyph.character);
        return set;
    }();
    return characters;
}

} // namespace Tables

unsigned short Morvane::encode(unsigned short character) const {
    return EncodeOne(MorvaneEncoded, character);
}

unsigned int Morvane::encode(std::u16string const& text, unsigned char* buffer,
                             unsigned int capacity) const {
    unsigned int written = 0;
    // "Hi" with room for both gives 18 and 45, and the mark below turns 45 into 0xAD. With a
    // capacity of 1, only 0x92 is written, which is H with the mark.
    for (auto i = text.begin(); i != text.end() && written < capacity; ++i)
        buffer[written++] = Coded(MorvaneEncoded, *i, MorvaneSubstitute);
    // Without this test an empty text or a capacity of 0 would make the index wrap. Codes end at
    // 85, so bit 7 is free for the mark.
    if (written > 0)
        buffer[written - 1] |= MorvaneLast;
    return written;
}

unsigned short Morvane::decode(unsigned short code) const {
    return DecodeOne(MorvaneDecoded, code);
}

std::u16string Morvane::decode(unsigned char const* bytes, unsigned int count) const {
    std::u16string text;
    for (unsigned int i = 0; i < count; ++i) {
        // The mark is masked off for the lookup and tested only afterwards, so the last character
        // is kept: 0x92 gives H, then ends the text.
        text.push_back(Shown(MorvaneDecoded, bytes[i] & 0x7Fu));
        if (bytes[i] & MorvaneLast)
            break;
    }
    return text;
}

std::set<char16_t> const& Morvane::characters() const {
    return Tables::Morvane();
}

} // namespace Text
} // namespace Orvo
