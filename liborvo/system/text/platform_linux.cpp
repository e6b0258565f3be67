// Texts on Linux: the library's one UTF-8 and UTF-16 codec, strict or
// replacing, and case mapping through one UTF-8 locale ("en_US.UTF-8", or
// the built-in "C.UTF-8" where that is not installed), whose wide functions
// know the Unicode letters.
#include "liborvo/system/text/platform.h"

#include <ctype.h>
#include <locale.h>
#include <wctype.h>

namespace Orvo {
namespace Text {
namespace Platform {
namespace {

constexpr char32_t Replacement = 0xFFFD;

bool Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

void Append(std::u16string& wide, char32_t code) {
    if (code < 0x10000) {
        wide += static_cast<char16_t>(code);
        return;
    }
    code -= 0x10000;
    wide += static_cast<char16_t>(0xD800 + (code >> 10));
    wide += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

void Append(std::string& narrow, char32_t code) {
    if (code < 0x80) {
        narrow += static_cast<char>(code);
    } else if (code < 0x800) {
        narrow += static_cast<char>(0xC0 | (code >> 6));
        narrow += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        narrow += static_cast<char>(0xE0 | (code >> 12));
        narrow += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        narrow += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        narrow += static_cast<char>(0xF0 | (code >> 18));
        narrow += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        narrow += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        narrow += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The locale of the case mapping. Never freed: texts may still be mapped
// while statics are destroyed at exit. Null when neither locale exists; the
// mapping then knows the ASCII letters only.
locale_t Locale() {
    static locale_t const locale = [] {
        locale_t l = newlocale(LC_ALL_MASK, "en_US.UTF-8", locale_t(0));
        return l ? l : newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(0));
    }();
    return locale;
}

} // namespace

bool DecodeUtf8(char const* bytes, std::size_t size, std::u16string& wide, Malformed malformed) {
    auto const* in = reinterpret_cast<unsigned char const*>(bytes);
    wide.clear();
    wide.reserve(size);
    std::size_t at = 0;
    while (at < size) {
        unsigned char const lead = in[at];
        // Each lead byte fixes the length and the range of the second byte,
        // which excludes overlong forms, surrogates and codes above U+10FFFF.
        // A byte that leads nothing has length 0.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        // The bytes read so far: the lead and each fitting continuation.
        std::size_t read = 1;
        for (; read < length && at + read < size; ++read) {
            unsigned char const byte = in[at + read];
            if (!Continuation(byte) || (read == 1 && (byte < low || byte > high)))
                break;
            code = (code << 6) | (byte & 0x3F);
        }
        if (length != 0 && read == length) {
            Append(wide, code);
        } else if (malformed == Malformed::Refuse) {
            return false;
        } else {
            // The byte that broke the sequence may start the next one.
            Append(wide, Replacement);
        }
        at += read;
    }
    return true;
}

std::string EncodeUtf8(char16_t const* units, std::size_t size) {
    std::string narrow;
    narrow.reserve(size);
    for (std::size_t at = 0; at < size; ++at) {
        char32_t const unit = units[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < size && units[at + 1] >= 0xDC00 &&
            units[at + 1] <= 0xDFFF) {
            Append(narrow, 0x10000 + ((unit - 0xD800) << 10) + (units[at + 1] - 0xDC00));
            ++at;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            Append(narrow, Replacement);
        } else {
            Append(narrow, unit);
        }
    }
    return narrow;
}

std::u16string Utf16(std::string const& text) {
    std::u16string wide;
    DecodeUtf8(text.data(), text.size(), wide, Malformed::Replace);
    return wide;
}

std::string Utf8(std::u16string const& text) {
    return EncodeUtf8(text.data(), text.size());
}

namespace {

// Maps a letter of one case (`is`) with `to`; anything else is unchanged.
// Without a locale only the ASCII letters from `first` to `last` move by
// `offset`.
char16_t Wide(char16_t c, int (*is)(wint_t, locale_t), wint_t (*to)(wint_t, locale_t),
              char16_t first, char16_t last, int offset) {
    locale_t const l = Locale();
    if (!l)
        return c >= first && c <= last ? static_cast<char16_t>(c + offset) : c;
    wint_t const w = c;
    if (!iswalpha_l(w, l) || !is(w, l))
        return c;
    wint_t const mapped = to(w, l);
    // A letter whose other case lies beyond 16 bits keeps its own.
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

char Narrow(char c, int (*is)(int, locale_t), int (*to)(int, locale_t), char first, char last,
            int offset) {
    locale_t const l = Locale();
    if (!l)
        return c >= first && c <= last ? static_cast<char>(c + offset) : c;
    // Classified as unsigned char: a byte above 0x7F must not reach the
    // classification as a negative number.
    int const byte = static_cast<unsigned char>(c);
    if (!isalpha_l(byte, l) || !is(byte, l))
        return c;
    return static_cast<char>(to(byte, l));
}

} // namespace

char16_t Upper(char16_t c) {
    return Wide(c, iswlower_l, towupper_l, u'a', u'z', u'A' - u'a');
}

char16_t Lower(char16_t c) {
    return Wide(c, iswupper_l, towlower_l, u'A', u'Z', u'a' - u'A');
}

char Upper(char c) {
    return Narrow(c, islower_l, toupper_l, 'a', 'z', 'A' - 'a');
}

char Lower(char c) {
    return Narrow(c, isupper_l, tolower_l, 'A', 'Z', 'a' - 'A');
}

} // namespace Platform
} // namespace Text
} // namespace Orvo
