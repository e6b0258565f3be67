// Tellik, the character set of strength workout and exercise names: one
// table of 217 characters indexed by code, searched from the start for
// encoding, so where a character stands more than once its first code wins
// (U+2665 is 199, U+2026 is 206, U+E001 is 210).
//
// Text to bytes writes at most `capacity` codes and then always the end
// byte 0xFF, which the result does not count: the buffer must hold
// capacity + 1 bytes. A character that is not in the table is written as
// 71, the vertical line. Bytes to text stops at 0xFF or after `count`
// bytes; codes 217 to 254 read as nothing.
//
// Nothing is mapped one character at a time: both per-character operations
// throw Exception::Argument<unsigned short>, characters() throws
// System::Unsupported.
#pragma once

#include "liborvo/system/export.h"
#include "liborvo/text/encoding.h"

namespace Orvo {
namespace Text {

class ORVO_EXPORT Tellik : public Encoding {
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
