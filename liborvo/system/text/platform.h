// What the text functions need of the system: the library's one UTF-8 and
// UTF-16 codec, strict or replacing, and the case mapping of one English
// (United States) locale. Inside the library only.
#pragma once

#include <cstddef>
#include <string>

namespace Orvo {
namespace Text {
namespace Platform {

// What the decoder does with bytes that are not UTF-8: refuse the whole
// text, or read each invalid or cut-off sequence (the longest start of a
// sequence that could still have become valid, or one stray byte) as U+FFFD,
// so that any byte string reads.
enum class Malformed { Refuse, Replace };

// Decodes all `size` bytes, zeros included, into `wide`. Returns false on
// invalid UTF-8 only when refusing; `wide` is then in an unspecified state.
bool DecodeUtf8(char const* bytes, std::size_t size, std::u16string& wide, Malformed malformed);

// Encodes all `size` units, zeros included; an unpaired surrogate becomes
// U+FFFD. Never fails.
std::string EncodeUtf8(char16_t const* units, std::size_t size);

// The replacing forms of whole strings, for texts that must never fail to
// convert: log lines, system texts, file names.
std::u16string Utf16(std::string const& text);
std::string Utf8(std::u16string const& text);

char16_t Upper(char16_t c);
char16_t Lower(char16_t c);
char Upper(char c);
char Lower(char c);

} // namespace Platform
} // namespace Text
} // namespace Orvo
