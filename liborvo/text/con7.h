// The two map-based device character sets of the multisport and GPS
// training computers: Con7 (222 codes, mixed case) and Con5Plus (113 codes,
// capitals only: callers upper-case a text before encoding it here). Both
// end a text in device memory with the byte 0xFF when there is room for it.
//
// Per character: NUL encodes to 0xFF and 0xFF decodes to NUL; decoding
// looks up the low eight bits of the code. Anything outside the table throws
// Exception::Argument<unsigned short> carrying the full argument.
//
// Texts never throw: a character without a code (U+000A and NUL included)
// is written as 0x0F, the space; a code without a character (the line feed
// 0xFE included) reads as a space; a text longer than the buffer is cut.
#pragma once

#include "liborvo/system/export.h"
#include "liborvo/text/encoding.h"

namespace Orvo {
namespace Text {

class ORVO_EXPORT Con7 : public Encoding {
public:
    // Ends a text in device memory.
    static unsigned char Terminator() noexcept;
    // Goes between the lines of a multi-line text; the model protocols write
    // it themselves, no character encodes to it.
    static unsigned char Linefeed() noexcept;

    unsigned short encode(unsigned short character) const override;
    // Writes at most `capacity` bytes, the terminator included, which is left
    // out when the codes fill the buffer; returns the bytes written.
    unsigned int encode(std::u16string const& text, unsigned char* buffer,
                        unsigned int capacity) const override;
    unsigned short decode(unsigned short code) const override;
    // Stops at the first 0xFF or after `count` bytes.
    std::u16string decode(unsigned char const* bytes, unsigned int count) const override;
    std::set<char16_t> const& characters() const override;
};

// As Con7, over its own table.
class ORVO_EXPORT Con5Plus : public Encoding {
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
