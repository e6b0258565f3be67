// The Box7 tables and operations.
#include "liborvo/text/box7.h"

#include "liborvo/system/error.h"
#include "liborvo/text/glyphs.h"

namespace Orvo {
namespace Text {

namespace {

using namespace Glyphs;

unsigned char const Box7Substitute = 37;
unsigned char const Box7End = 0xFF;

constexpr auto Box7Decoded = Characters<87>({
    {0, u'0', 10},
    {10, u'A', 26},
    {37, u' ', 1},
    {38, u'$', 1},
    {39, u'_', 1},
    {40, u'a', 26},
    {66, u'|', 1},
    {67, u'!', 1},
    {68, u'%', 1},
    {71, u'\u00B4', 1},
    {72, u'(', 2},
    {74, u'+', 5},
    {79, u':', 1},
    {80, u'?', 1},
    {83, u'\u00B4', 1},
});

// {71, U+0027, 4} gives 71 to 74 to the apostrophe, both parentheses and the asterisk, though 74
// decodes as a plus sign. Plus and comma are in no run here and become 37, so check a change to
// one table against the other.
constexpr auto Box7Encoded = Codes<128>(Box7Substitute, {
    {37, u' ', 1},
    {67, u'!', 1},
    {68, u'%', 1},
    {71, u'\'', 4},
    {76, u'-', 3},
    {0, u'0', 10},
    {79, u':', 1},
    {111, u'>', 1},
    {80, u'?', 1},
    {10, u'A', 26},
    {39, u'_', 1},
    {40, u'a', 26},
});

} // namespace

// Stricter than the text form: U+00E9 throws here but becomes 37 in a text.
unsigned short Box7::encode(unsigned short character) const {
    return EncodeOne(Box7Encoded, character);
}

unsigned int Box7::encode(std::u16string const& text, unsigned char* buffer,
                          unsigned int capacity) const {
    unsigned int written = 0;
    for (auto i = text.begin(); i != text.end() && written < capacity; ++i)
        buffer[written++] = Coded(Box7Encoded, *i, Box7Substitute);
    // At this point written is at most capacity, and the end byte is stored even for capacity 0.
    // Trip with capacity 3 becomes 29, 57, 48, 0xFF and returns 3.
    buffer[written] = Box7End;
    return written;
}

unsigned short Box7::decode(unsigned short code) const {
    return DecodeOne(Box7Decoded, code);
}

std::u16string Box7::decode(unsigned char const* bytes, unsigned int count) const {
    std::u16string text;
    for (unsigned int i = 0; i < count && bytes[i] != Box7End; ++i)
        text.push_back(Shown(Box7Decoded, bytes[i]));
    return text;
}

std::set<char16_t> const& Box7::characters() const {
    throw System::Unsupported();
}

} // namespace Text
} // namespace Orvo
