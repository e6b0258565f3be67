// Ascii85 in both directions.
#include "liborvo/text/ascii85.h"

#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/glyphs.h"

#include <cstdint>

namespace Orvo {
namespace Text {

namespace {

char16_t const Zero = u'z';
char16_t const FirstDigit = u'!';
char16_t const LastDigit = u'u';

// 85 to the power of 4, 3, 2, 1, 0: the weight of each place of a group.
std::uint32_t const Weights[5] = {52200625u, 614125u, 7225u, 85u, 1u};

// Writes the `count` most significant bytes of a group, refusing a write
// that would not fit.
void Put(std::uint32_t group, unsigned int count, unsigned char* buffer, unsigned int& written,
         unsigned int capacity) {
    if (count > capacity - written)
        throw Exception::Argument<unsigned int>(capacity, 0u);
    for (unsigned int i = 0; i < count; ++i)
        buffer[written++] = static_cast<unsigned char>(group >> (24 - 8 * i));
}

} // namespace

unsigned short Ascii85::encode(unsigned short character) const {
    Glyphs::Refuse(character);
}

unsigned int Ascii85::encode(std::u16string const& text, unsigned char* buffer,
                             unsigned int capacity) const {
    if (4ull * text.size() >= 5ull * capacity)
        throw Exception::Argument<unsigned int>(capacity, 0u);
    unsigned int written = 0;
    std::uint32_t group = 0; // modulo 2^32, as the digits of a corrupt text may overflow it
    unsigned int place = 0;
    for (auto i = text.begin(); i != text.end() && written < capacity; ++i) {
        if (*i == Zero) {
            if (place != 0)
                throw Exception::Argument<unsigned char*>(buffer, 0u);
            Put(0, 4, buffer, written, capacity);
        } else if (*i >= FirstDigit && *i <= LastDigit) {
            group += (*i - FirstDigit) * Weights[place];
            if (++place == 5) {
                Put(group, 4, buffer, written, capacity);
                group = 0;
                place = 0;
            }
        }
    }
    // A short last group stands for its bytes followed by zeros; rounding it
    // up by one unit of its last missing place gives those bytes back.
    if (place > 0)
        Put(group + Weights[place - 1], place - 1, buffer, written, capacity);
    return written;
}

unsigned short Ascii85::decode(unsigned short code) const {
    Glyphs::Refuse(code);
}

std::u16string Ascii85::decode(unsigned char const* bytes, unsigned int count) const {
    std::u16string text;
    text.reserve(count / 4 * 5 + 5);
    for (unsigned int start = 0; start < count; start += 4) {
        unsigned int const length = count - start < 4 ? count - start : 4;
        std::uint32_t group = 0;
        for (unsigned int i = 0; i < 4; ++i)
            group = group << 8 | (i < length ? bytes[start + i] : 0u);
        if (group == 0 && length == 4) {
            text.push_back(Zero);
            continue;
        }
        for (unsigned int place = 0; place <= length; ++place)
            text.push_back(static_cast<char16_t>(FirstDigit + group / Weights[place] % 85));
    }
    return text;
}

std::set<char16_t> const& Ascii85::characters() const {
    throw System::Unsupported();
}

} // namespace Text
} // namespace Orvo
