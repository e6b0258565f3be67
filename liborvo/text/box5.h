// Box5, the character set of the user name on the school activity monitor,
// whose display line is limited in pixels: capitals (small letters share
// their codes), digits, some punctuation and accented capitals on 85 codes,
// with the width of each glyph.
//
// Text to bytes stops before the character that would bring the sum of
// widths to 47 pixels or more, and after `capacity` codes; the last code
// written carries bit 7 (0x80) as the end mark. Characters without a code
// (and every one from U+0104 up) are written as 37, the space, with width
// 0. When no code is written, the single byte 0xFF stands for the empty
// text, if the capacity allows one byte. The result is the number of codes.
//
// Bytes to text stops at 0xFF, after a byte with bit 7 set (which still
// gives its character) or after `count` bytes; the low seven bits select
// the character, a space when there is none.
//
// Nothing is mapped one character at a time: both per-character operations
// throw Exception::Argument<unsigned short>, characters() throws
// System::Unsupported.
#pragma once

#include "liborvo/system/export.h"
#include "liborvo/text/encoding.h"

namespace Orvo {
namespace Text {

class ORVO_EXPORT Box5 : public Encoding {
public:
    unsigned short encode(unsigned short character) const override;
    unsigned int encode(std::u16string const& text, unsigned char* buffer,
                        unsigned int capacity) const override;
    unsigned short decode(unsigned short code) const override;
    std::u16string decode(unsigned char const* bytes, unsigned int count) const override;
    std::set<char16_t> const& characters() const override;
};

} // namespace Text
} // namespace Orvo
