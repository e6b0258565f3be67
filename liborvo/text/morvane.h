// Morvane, the character set of the running computer's calendar event
// names: digits, both alphabets and some punctuation on 86 codes, 77 of
// which have a character.
//
// Text to bytes writes at most `capacity` codes and sets bit 7 (0x80) of the
// last one as the end mark; an empty text writes nothing. A character
// without a code is written as 70, the space. Bytes to text reads the low
// seven bits of each byte (a space where there is no character) and stops
// after a byte with bit 7 set, which still gives its character (so 0xFF
// reads as a space and ends the text), or after `count` bytes.
//
// One character at a time the flags are not looked at: a character below
// U+0080 without a code gives 70, a code below 86 without a character the
// space; anything beyond throws Exception::Argument<unsigned short>.
#pragma once

#include "liborvo/system/export.h"
#include "liborvo/text/encoding.h"

namespace Orvo {
namespace Text {

class ORVO_EXPORT Morvane : public Encoding {
public:
    unsigned short encode(unsigned short character) const override;
    unsigned int encode(std::u16string const& text, unsigned char* buffer,
                        unsigned int capacity) const override;
    unsigned short decode(unsigned short code) const override;
    std::u16string decode(unsigned char const* bytes, unsigned int count) const override;
    // The 77 characters that have a code.
    std::set<char16_t> const& characters() const override;
};

} // namespace Text
} // namespace Orvo
