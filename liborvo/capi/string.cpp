// The string entries of the C interface: library texts are UTF-16 strings;
// C clients read and write them as 16-bit units or as multibyte text of the
// current locale. Linux's wchar_t is 32 bits wide, so multibyte text goes
// through char32_t and surrogate pairs rather than through wide characters.
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <climits>
#include <cuchar>

namespace {

std::u16string* TextOf(void* handle) {
    return static_cast<std::u16string*>(handle);
}
std::u16string const* TextOf(const void* handle) {
    return static_cast<std::u16string const*>(handle);
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// The text as multibyte text, stopping before the first character that would
// take the total beyond `room` bytes. False when a character cannot be
// written in the locale (or is half a surrogate pair).
bool MultibyteOf(std::u16string const& text, std::size_t room, std::string& out) {
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(text[i])) {
            if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1]))
                return false;
            c = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) +
                (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (IsLowSurrogate(text[i])) {
            return false;
        }
        std::size_t const n = ::c32rtomb(buffer, c, &state);
        if (n == static_cast<std::size_t>(-1))
            return false;
        if (out.size() + n > room)
            break;
        out.append(buffer, n);
    }
    return true;
}

} // namespace

namespace Orvo {
namespace CAPI {

// Declared in values.h: the strength entries read their names with it too.
bool Utf16OfMultibyte(const char* text, std::u16string& out) {
    std::mbstate_t state{};
    std::size_t left = std::strlen(text);
    while (left > 0) {
        char32_t c = 0;
        std::size_t const n = ::mbrtoc32(&c, text, left, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2))
            return false;
        if (n == static_cast<std::size_t>(-3)) {
            // A character the last call already stored more of; nothing read.
        } else {
            text += n;
            left -= n;
        }
        if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            return false;
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return true;
}

} // namespace CAPI
} // namespace Orvo

extern "C" {

void* OrvoCopyString(const void* string) {
    try {
        return string ? new std::u16string(*TextOf(string)) : new std::u16string();
    } catch (...) {
        return nullptr;
    }
}

void OrvoDeleteString(void* string) {
    delete TextOf(string);
}

bool OrvoGetStringLength(const void* string, unsigned int* length) {
    if (!string || !length)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    *length = static_cast<unsigned int>(TextOf(string)->size());
    return true;
}

bool OrvoGetStringWide(const void* string, uint16_t* text) {
    if (!string || !text)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    std::u16string const& held = *TextOf(string);
    std::memcpy(text, held.c_str(), (held.size() + 1) * sizeof(char16_t));
    return true;
}

bool OrvoGetString(const void* string, char* text) {
    if (!string || !text)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    try {
        std::u16string const& held = *TextOf(string);
        std::string converted;
        if (!MultibyteOf(held, held.size(), converted))
            return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
        std::memcpy(text, converted.data(), converted.size());
        return true;
    } catch (...) {
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::CurrentCode(::Orvo::CAPI::ConnectionOnly), false);
    }
}

bool OrvoSetStringWide(void* string, const uint16_t* text) {
    if (!string || !text)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    try {
        std::size_t length = 0;
        while (text[length] != 0)
            ++length;
        TextOf(string)->assign(reinterpret_cast<const char16_t*>(text), length);
        return true;
    } catch (...) {
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::CurrentCode(::Orvo::CAPI::ConnectionOnly), false);
    }
}

bool OrvoSetString(void* string, const char* text) {
    if (!string || !text)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    try {
        std::u16string converted;
        if (!::Orvo::CAPI::Utf16OfMultibyte(text, converted))
            return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
        TextOf(string)->swap(converted);
        return true;
    } catch (std::bad_alloc const&) {
        // The temporary text did not fit: the string stays as it was.
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    } catch (...) {
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::CurrentCode(::Orvo::CAPI::ConnectionOnly), false);
    }
}

} // extern "C"
