// Orvo::Text::Encoding: the common face of the character sets in which
// training computers store their texts, one code per glyph of the device's
// font. A set is stateless: an instance is only its type, so model code makes
// one on the stack wherever it converts a text and copies it freely.
//
// Per-character operations take and give 16-bit numbers and throw
// Exception::Argument<unsigned short> with the argument for what the set
// cannot map. The text operations write into a caller's buffer and read from
// a caller's bytes; what ends a text in device memory, how many bytes a
// buffer must hold and what the result counts differ by set (see each one).
#pragma once

#include "liborvo/system/export.h"

#include <set>
#include <string>

namespace Orvo {
namespace Text {

class ORVO_EXPORT Encoding {
public:
    Encoding() noexcept = default;
    Encoding(Encoding const&) noexcept = default;
    Encoding& operator=(Encoding const&) noexcept = default;
    virtual ~Encoding();

    // One character to its device code.
    virtual unsigned short encode(unsigned short character) const = 0;
    // A text into at most `capacity` codes at `buffer` (plus, for some sets,
    // one end byte); returns what the set counts as written.
    virtual unsigned int encode(std::u16string const& text, unsigned char* buffer,
                                unsigned int capacity) const = 0;
    // One device code to its character.
    virtual unsigned short decode(unsigned short code) const = 0;
    // At most `count` bytes to the text they hold.
    virtual std::u16string decode(unsigned char const* bytes, unsigned int count) const = 0;
    // Every character the set can encode, for the allowed sets of limited
    // texts and text boxes; sets without such a list throw
    // System::Unsupported.
    virtual std::set<char16_t> const& characters() const = 0;
};

} // namespace Text
} // namespace Orvo
