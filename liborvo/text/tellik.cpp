// The Tellik table and operations.
#include "liborvo/text/tellik.h"

#include "liborvo/system/error.h"
#include "liborvo/text/glyphs.h"

#include <algorithm>

namespace Orvo {
namespace Text {

namespace {

unsigned char const TellikSubstitute = 71;
// The highest code is 216, so the end byte cannot be mistaken for a character.
unsigned char const TellikEnd = 0xFF;

// Expands the runs into one character per code. The small a, for example, lies 6 places after the
// bracket that starts the run at 38, which gives it code 44.
constexpr std::array<char16_t, 217> Build() {
    struct Run {
        unsigned int code;
        char16_t character;
        unsigned int count;
        // Every code of the run shows the same character.
        bool repeated = false;
    };
    // Together the runs cover codes 0 to 216 without a gap or an overlap. Keep that when changing
    // one, since an uncovered code would stay zero and a NUL in a text would then match it.
    constexpr Run runs[] = {
        {0, u'0', 10},
        {10, u'A', 26},
        {36, u'\uE007', 1},
        {37, u' ', 1},
        {38, u'[', 36}, // the small letters at 44 to 69
        {74, u'!', 15},
        {89, u':', 7},
        {96, u'\u00A1', 12},
        {108, u'\u00AE', 12},
        {120, u'\u00BB', 1},
        {121, u'\u00BD', 1},
        {122, u'\u00BF', 65},
        {187, u'\u2023', 1},
        {188, u'\u2082', 1},
        {189, u'\u2139', 1},
        {190, u'\u2192', 1},
        {191, u'\u2197', 2},
        {193, u'\u21A9', 1},
        {194, u'\u258A', 1},
        {195, u'\u2605', 2},
        {197, u'\u2610', 2},
        {199, u'\u2665', 2, true},
        {201, u'\u2196', 1},
        {202, u'\uE002', 1},
        {203, u'\uE004', 3},
        {206, u'\u2026', 3, true},
        {209, u'\u2009', 1},
        {210, u'\uE001', 7, true},
    };
    std::array<char16_t, 217> table{};
    for (Run const& run : runs)
        for (unsigned int i = 0; i < run.count; ++i)
            table[run.code + i] = static_cast<char16_t>(run.character + (run.repeated ? 0 : i));
    return table;
}

// Being constexpr, the table is built by the compiler, and a run reaching past code 216 fails to
// compile.
constexpr auto Table = Build();

} // namespace

unsigned short Tellik::encode(unsigned short character) const {
    Glyphs::Refuse(character);
}

unsigned int Tellik::encode(std::u16string const& text, unsigned char* buffer,
                            unsigned int capacity) const {
    unsigned int written = 0;
    for (auto i = text.begin(); i != text.end() && written < capacity; ++i) {
        // The position found is the code itself, at most 216, so the cast to a byte loses nothing.
        // "Go" is written as 16, 58 and the end byte, and the result is 2.
        auto const found = std::find(Table.begin(), Table.end(), *i);
        buffer[written++] =
            found == Table.end() ? TellikSubstitute : static_cast<unsigned char>(found - Table.begin());
    }
    // This write is not bounded by the capacity: even with a capacity of 0 one byte is stored.
    buffer[written] = TellikEnd;
    return written;
}

unsigned short Tellik::decode(unsigned short code) const {
    Glyphs::Refuse(code);
}

std::u16string Tellik::decode(unsigned char const* bytes, unsigned int count) const {
    std::u16string text;
    // The count is tested before the byte is read, so nothing beyond the count is touched. Bytes
    // 16, 230, 58, 0xFF give "Go", as 230 has no entry and is skipped.
    for (unsigned int i = 0; i < count && bytes[i] != TellikEnd; ++i)
        if (bytes[i] < Table.size())
            text.push_back(Table[bytes[i]]);
    return text;
}

std::set<char16_t> const& Tellik::characters() const {
    throw System::Unsupported();
}

} // namespace Text
} // namespace Orvo
