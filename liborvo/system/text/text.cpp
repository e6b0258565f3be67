// Conversion and case mapping of texts, over the system's codec and locale.
#include "liborvo/system/text/text.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/text/platform.h"

#include <algorithm>
#include <cstring>

namespace Orvo {
namespace Text {
namespace {

// Maps a copy, so the text changes only once the whole mapping succeeded.
template <typename String, typename Map>
String& Mapped(String& text, Map map) {
    String copy = text;
    // Each character is replaced by exactly one, so the length never changes and a mapping that
    // would need two letters cannot be expressed.
    for (auto& c : copy)
        c = map(c);
    // The text takes over the copy's buffer, so pointers and iterators into its old characters
    // must not be used afterwards.
    text.swap(copy);
    return text;
}

// The length up to the first zero: the texts end there, as the character
// pointers do.
template <typename C>
std::size_t Terminated(std::basic_string<C> const& text) {
    // Without a zero, find gives the largest size_t and the minimum picks the size: 3 for "abc",
    // but 2 for "ab", zero, "c".
    return std::min(text.find(C(0)), text.size());
}

} // namespace

std::u16string& Transform(char const* utf8, std::u16string& wide) {
    std::u16string converted;
    // The null test must come first, since strlen may not be given a null pointer.
    if (!utf8 ||
        !Platform::DecodeUtf8(utf8, std::strlen(utf8), converted, Platform::Malformed::Refuse))
        throw Exception::Argument<char const*>(utf8);
    wide.swap(converted);
    return wide;
}

// Bytes after the first zero are not examined, so invalid UTF-8 there is not refused.
std::u16string& Transform(std::string const& utf8, std::u16string& wide) {
    std::u16string converted;
    if (!Platform::DecodeUtf8(utf8.data(), Terminated(utf8), converted,
                              Platform::Malformed::Refuse))
        throw Exception::Argument<std::string>(utf8);
    // Reached only after a successful decode; a refused one leaves its partial result in the local
    // string.
    wide.swap(converted);
    return wide;
}

std::string& Transform(char16_t const* utf16, std::string& narrow) {
    if (!utf16)
        throw Exception::Argument<char16_t const*>(utf16);
    // The length counts units before the terminating zero, which the source must therefore have.
    narrow = Platform::EncodeUtf8(utf16, std::char_traits<char16_t>::length(utf16));
    return narrow;
}

std::string& Transform(std::u16string const& utf16, std::string& narrow) {
    narrow = Platform::EncodeUtf8(utf16.data(), Terminated(utf16));
    return narrow;
}

char16_t Capitalize(char16_t c) {
    return Platform::Upper(c);
}

char Capitalize(char c) {
    return Platform::Upper(c);
}

char16_t Minuscule(char16_t c) {
    return Platform::Lower(c);
}

char Minuscule(char c) {
    return Platform::Lower(c);
}

std::u16string& Capitalize(std::u16string& text) {
    // A lambda is needed because Upper is overloaded, and its bare name would not let the template
    // deduce the type of map.
    return Mapped(text, [](char16_t c) { return Platform::Upper(c); });
}

std::string& Capitalize(std::string& text) {
    return Mapped(text, [](char c) { return Platform::Upper(c); });
}

std::u16string& Minuscule(std::u16string& text) {
    return Mapped(text, [](char16_t c) { return Platform::Lower(c); });
}

std::string& Minuscule(std::string& text) {
    return Mapped(text, [](char c) { return Platform::Lower(c); });
}

} // namespace Text
} // namespace Orvo
