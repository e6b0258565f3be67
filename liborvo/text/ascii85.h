// Ascii85 behind the character-set interface, so that unit identifier
// records (bytes) can be shown as printable text. The directions are those
// of a device set seen from the text: decode turns bytes into Ascii85 text,
// encode turns Ascii85 text back into bytes.
//
// Bytes to text: each big-endian group of four bytes becomes 'z' when it is
// 0, else five digits '!' to 'u'; a last group of k bytes (1 to 3) gives
// k + 1 digits. No delimiters, no line breaks.
//
// Text to bytes refuses a text of 5/4 of the capacity or more with
// Exception::Argument<unsigned int> carrying the capacity, and a 'z' inside
// a group with Exception::Argument<unsigned char*> carrying the buffer.
// Characters that are neither digits nor 'z' are skipped. Reading stops
// once `capacity` bytes are written; a write that would go beyond the
// capacity (only reachable through 'z', which writes four bytes for one
// character) is refused with Argument<unsigned int> carrying the capacity,
// and what was written before stays. Returns the number of bytes written.
//
// Nothing is mapped one character at a time: both per-character operations
// throw Exception::Argument<unsigned short>, characters() throws
// System::Unsupported.
#pragma once

#include "liborvo/system/export.h"
#include "liborvo/text/encoding.h"

namespace Orvo {
namespace Text {

class ORVO_EXPORT Ascii85 : public Encoding {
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
