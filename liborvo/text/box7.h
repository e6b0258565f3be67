// Box7, the character set of the cycling computer's reminder names: digits,
// both alphabets and a little punctuation, on 87 codes.
//
// Text to bytes writes at most `capacity` codes and then always the end
// byte 0xFF, which the result does not count: the buffer must hold
// capacity + 1 bytes. A character without a code is written as 37, the
// space. Bytes to text stops at 0xFF or after `count` bytes; a code without
// a character reads as a space. The two tables are not inverse to each
// other: U+0027 encodes to 71, which decodes as U+00B4.
//
// One character at a time the flags are not looked at: a character below
// U+0080 without a code gives 37, a code below 87 without a character the
// space; anything beyond throws Exception::Argument<unsigned short>.
// characters() throws System::Unsupported.
#pragma once

#include "liborvo/system/export.h"
#include "liborvo/text/encoding.h"

namespace Orvo {
namespace Text {

class ORVO_EXPORT Box7 : public Encoding {
public:
    unsigned short encode(unsigned short character) const override;
    // `buffer` holds capacity + 1 bytes.
    unsigned int encode(std::u16string const& text, unsigned char* buffer,
                        unsigned int capacity) const override;
    unsigned short decode(unsigned short code) const override;
    std::u16string decode(unsigned char const* bytes, unsigned int count) const override;
    std::set<char16_t> const& characters() const override;
};

} // namespace Text
} // namespace Orvo
