// The library's texts: wide texts are UTF-16 (std::u16string), narrow texts
// are UTF-8. Conversion between the two, and case mapping of characters and
// whole texts. Orvo::Text also offers the wide character sets of charset.h.
#pragma once

#include "liborvo/system/export.h"
#include "liborvo/system/text/charset.h"

#include <string>

namespace Orvo {
namespace Text {

using Unicode::Alphabet;
using Unicode::Alphanumeric;
using Unicode::Decimals;
using Unicode::Invalid;
using Unicode::Majuscules;
using Unicode::Minuscules;

// UTF-8 to UTF-16, up to the first zero byte; replaces `wide` and returns
// it. Invalid UTF-8 (an overlong form, an encoded surrogate, a code point
// above U+10FFFF, a stray or missing continuation byte) is refused with
// Exception::Argument<char const *> or Argument<std::string> over the source,
// and `wide` is left as it was. A null pointer is refused the same way.
ORVO_EXPORT std::u16string& Transform(char const* utf8, std::u16string& wide);
ORVO_EXPORT std::u16string& Transform(std::string const& utf8, std::u16string& wide);

// UTF-16 to UTF-8, up to the first zero unit; replaces `narrow` and returns
// it. A surrogate that is not part of a pair becomes U+FFFD (the bytes EF BF
// BD). Only a null pointer is refused, with Exception::Argument<char16_t const *>.
ORVO_EXPORT std::string& Transform(char16_t const* utf16, std::string& narrow);
ORVO_EXPORT std::string& Transform(std::u16string const& utf16, std::string& narrow);

// Upper case of a lower-case letter, lower case of an upper-case letter;
// any other character unchanged. Wide characters follow the Unicode letters
// (é and É); narrow characters only the ASCII letters, as a UTF-8 byte
// above 0x7F is no character of its own.
ORVO_EXPORT char16_t Capitalize(char16_t c);
ORVO_EXPORT char Capitalize(char c);
ORVO_EXPORT char16_t Minuscule(char16_t c);
ORVO_EXPORT char Minuscule(char c);
// Map every character of the text in place and return the same text.
ORVO_EXPORT std::u16string& Capitalize(std::u16string& text);
ORVO_EXPORT std::string& Capitalize(std::string& text);
ORVO_EXPORT std::u16string& Minuscule(std::u16string& text);
ORVO_EXPORT std::string& Minuscule(std::string& text);

} // namespace Text
} // namespace Orvo
