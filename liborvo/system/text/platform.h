// What the text functions need of the system: a strict UTF-8 and UTF-16
// codec and the case mapping of one English (United States) locale. Inside
// the library only.
#pragma once

#include <cstddef>
#include <string>

namespace Orvo {
namespace Text {
namespace Platform {

// Decodes the bytes up to the first zero (or the end) into `wide`; false,
// with `wide` in an unspecified state, on invalid UTF-8.
bool DecodeUtf8(char const* bytes, std::size_t size, std::u16string& wide);

// Encodes the units up to the first zero (or the end); an unpaired surrogate
// becomes U+FFFD.
std::string EncodeUtf8(char16_t const* units, std::size_t size);

char16_t Upper(char16_t c);
char16_t Lower(char16_t c);
char Upper(char c);
char Lower(char c);

} // namespace Platform
} // namespace Text
} // namespace Orvo
