// The library's UTF-8/UTF-16 codec against a reference written here from
// the encoding rules: the input is read as UTF-8 (strict and replacing)
// and, byte pairs taken as code units, as UTF-16 to encode.
#include "liborvo/system/exception.h"
#include "liborvo/system/text/platform.h"
#include "liborvo/system/text/text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace Platform = Orvo::Text::Platform;

namespace {

// The length of the valid UTF-8 sequence at `at`, or of the longest start of
// one that could still have become valid (at least 1) with `whole` false.
std::size_t Sequence(std::string const& s, std::size_t at, char32_t& code, bool& whole) {
    auto const b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    unsigned char const lead = b(0);
    whole = false;
    if (lead < 0x80) {
        code = lead;
        whole = true;
        return 1;
    }
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 1;
    }
    char32_t value = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= s.size())
            return i;
        unsigned char const c = b(i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return i;
        value = value << 6 | (c & 0x3F);
    }
    code = value;
    whole = true;
    return length;
}

void Append(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

// Decoded text, and whether every sequence was valid.
std::u16string Decode(std::string const& s, bool& valid) {
    std::u16string out;
    valid = true;
    for (std::size_t at = 0; at < s.size();) {
        char32_t code = 0;
        bool whole;
        at += Sequence(s, at, code, whole);
        if (!whole) {
            valid = false;
            code = 0xFFFD;
        }
        Append(out, code);
    }
    return out;
}

std::string Encode(std::u16string const& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const bytes(reinterpret_cast<char const*>(data), size);
    bool valid;
    std::u16string const expected = Decode(bytes, valid);

    std::u16string strict;
    bool const accepted =
        Platform::DecodeUtf8(bytes.data(), bytes.size(), strict, Platform::Malformed::Refuse);
    Require(accepted == valid);
    if (accepted)
        Require(strict == expected);
    std::u16string replaced;
    Require(Platform::DecodeUtf8(bytes.data(), bytes.size(), replaced,
                                 Platform::Malformed::Replace));
    Require(replaced == expected);
    Require(Platform::Utf16(bytes) == expected);

    // The public form stops at the first zero byte and leaves its target as
    // it was when it refuses.
    std::string const head = bytes.substr(0, bytes.find('\0'));
    bool headValid;
    std::u16string const headExpected = Decode(head, headValid);
    std::u16string wide = u"kept";
    try {
        Orvo::Text::Transform(bytes, wide);
        Require(headValid && wide == headExpected);
    } catch (Orvo::Exception::Abstract const&) {
        Require(!headValid && wide == u"kept");
    }

    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    std::string const encoded = Encode(units);
    Require(Platform::EncodeUtf8(units.data(), units.size()) == encoded);
    Require(Platform::Utf8(units) == encoded);
    // What was encoded reads back, lone surrogates as U+FFFD.
    std::u16string back;
    Require(Platform::DecodeUtf8(encoded.data(), encoded.size(), back, Platform::Malformed::Refuse));
    Require(Encode(back) == encoded);
    std::string narrow = "kept";
    Orvo::Text::Transform(units, narrow);
    Require(narrow == Encode(units.substr(0, units.find(u'\0'))));
    return 0;
}
