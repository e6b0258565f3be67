// The tables of Con7 and Con5Plus and the operations both sets share over
// their own table.
#include "liborvo/text/con7.h"

#include "liborvo/system/exception_templates.h"
#include "liborvo/text/tables.h"

#include <initializer_list>

namespace Orvo {
namespace Text {

namespace {

// Shared by both sets. The runs go up to 0xDD in Con7 and 0x71 in Con5Plus, so the code of a
// character is never taken for the end.
unsigned char const Con7End = 0xFF;
// Has to stay the code of the space in both tables, since EncodeText writes it without a lookup.
unsigned char const Space = 0x0F;

// `count` consecutive codes from `code` paired with consecutive characters
// from `character`.
struct Run {
    unsigned char code;
    char16_t character;
    unsigned int count;
};

// The caller owns the result. Both tables bind it to a static reference and never delete it, so it
// stays usable until the process ends.
Mapping* Build(std::initializer_list<Run> runs) {
    auto* mapping = new Mapping;
    for (Run const& run : runs)
        for (unsigned int i = 0; i < run.count; ++i) {
            // The cast would wrap a sum above 0xFF to a low code, so the last code of a run, code
            // + count - 1, has to stay below the end byte.
            auto const code = static_cast<unsigned char>(run.code + i);
            auto const character = static_cast<char16_t>(run.character + i);
            // The first pair entered for a key stays.
            mapping->decoding.emplace(code, character);
            mapping->encoding.emplace(character, code);
        }
    for (auto const& pair : mapping->encoding)
        mapping->characters.insert(mapping->characters.end(), pair.first);
    return mapping;
}

unsigned short EncodeOne(Mapping const& mapping, unsigned short character) {
    // NUL is in neither table; without this test it would throw.
    if (character == 0)
        return Con7End;
    auto const found = mapping.encoding.find(static_cast<char16_t>(character));
    if (found == mapping.encoding.end())
        throw Exception::Argument<unsigned short>(character, 0u);
    return found->second;
}

unsigned short DecodeOne(Mapping const& mapping, unsigned short code) {
    // Compared before the low eight bits are taken: 0x01FF is not the end, and its low byte is in
    // no table, so it throws, while 0x0122 decodes as 0x22 does.
    if (code == Con7End)
        return 0;
    auto const found = mapping.decoding.find(static_cast<unsigned char>(code & 0xFF));
    if (found == mapping.decoding.end())
        throw Exception::Argument<unsigned short>(code, 0u);
    return found->second;
}

unsigned int EncodeText(Mapping const& mapping, std::u16string const& text,
                        unsigned char* buffer, unsigned int capacity) {
    unsigned int written = 0;
    for (auto i = text.begin(); i != text.end() && written < capacity; ++i) {
        auto const found = mapping.encoding.find(*i);
        buffer[written++] = found == mapping.encoding.end() ? Space : found->second;
    }
    // The end byte counts in the result. In Con7, A1 with capacity 3 becomes 0x22, 0x01, 0xFF and
    // returns 3; with capacity 2 it returns 2 without an end byte, and a reader then depends on
    // its count to stop.
    if (written < capacity)
        buffer[written++] = Con7End;
    return written;
}

std::u16string DecodeText(Mapping const& mapping, unsigned char const* bytes,
                          unsigned int count) {
    std::u16string text;
    for (unsigned int i = 0; i < count && bytes[i] != Con7End; ++i) {
        auto const found = mapping.decoding.find(bytes[i]);
        text.push_back(found == mapping.decoding.end() ? u' ' : found->second);
    }
    return text;
}

} // namespace

namespace Tables {

Mapping const& Con7() {
    // Built once, on the first call; C++ makes this initialisation thread-safe. {0x1C, ';', 68}
    // puts A at 0x1C + 6 = 0x22 and a at 0x42. Runs must not overlap in their codes: the later
    // character would encode to a code that decodes as the earlier one.
    static Mapping const& table = *Build({
        {0x00, u'0', 11}, // the digits, then the colon
        {0x0B, u'\uE009', 1},
        {0x0C, u'.', 1},
        {0x0D, u'-', 1},
        {0x0E, u'+', 1},
        {0x0F, u' ', 11}, // space to asterisk
        {0x1A, u',', 1},
        {0x1B, u'/', 1},
        {0x1C, u';', 68}, // semicolon to tilde, both alphabets among them
        {0x60, u'\u00A1', 12},
        {0x6C, u'\u00AE', 14},
        {0x7A, u'\u00BD', 1}, // one half comes before one quarter
        {0x7B, u'\u00BC', 1},
        {0x7C, u'\u00C0', 64},
        {0xBC, u'\u0410', 1},
        {0xBD, u'\u2023', 1},
        {0xBE, u'\u2082', 1},
        {0xBF, u'\u2139', 1},
        {0xC0, u'\u2192', 1},
        {0xC1, u'\u2196', 3},
        {0xC4, u'\u21A9', 1},
        {0xC5, u'\u25AA', 2},
        {0xC7, u'\u25B2', 1},
        {0xC8, u'\u25B4', 1},
        {0xC9, u'\u25BC', 1},
        {0xCA, u'\u25BE', 1},
        {0xCB, u'\u25C0', 1},
        {0xCC, u'\u25C2', 1},
        {0xCD, u'\u25CB', 1},
        {0xCE, u'\u25CF', 1},
        {0xCF, u'\u25D6', 1},
        {0xD0, u'\u2605', 2},
        {0xD2, u'\u2610', 2},
        {0xD4, u'\u2665', 1},
        {0xD5, u'\u2731', 1},
        {0xD6, u'\u7530', 1},
        {0xD7, u'\uE000', 1},
        {0xD8, u'\uE002', 1},
        {0xD9, u'\uE004', 5},
    });
    return table;
}

Mapping const& Con5Plus() {
    // The backslash would fall on 0x3C, between the brackets, and so has no code. Small letters
    // have none either: in a text a becomes 0x0F, while on its own it throws.
    static Mapping const& table = *Build({
        {0x00, u'0', 11},
        {0x0B, u'\uE009', 1},
        {0x0C, u'.', 1},
        {0x0D, u'-', 1},
        {0x0E, u'+', 1},
        {0x0F, u' ', 11},
        {0x1A, u',', 1},
        {0x1B, u'/', 1},
        {0x1C, u';', 5},  // semicolon to question mark
        {0x21, u'A', 27}, // the capitals, then the left square bracket
        {0x3D, u']', 4},  // 0x3C has no character
        {0x41, u'~', 1},
        {0x42, u'\u00A1', 1},
        {0x43, u'\u00AD', 1},
        {0x44, u'\u00B0', 1},
        {0x45, u'\u00BF', 33},
        {0x66, u'\u0131', 1},
        {0x67, u'\u2013', 1},
        {0x68, u'\u2190', 4},
        {0x6C, u'\u2197', 2},
        {0x6E, u'\u21E6', 1},
        {0x6F, u'\u263A', 1},
        {0x70, u'\u2661', 1},
        {0x71, u'\u2665', 1},
    });
    return table;
}

} // namespace Tables

// Has to equal Con7End, which the shared operations write and look for.
unsigned char Con7::Terminator() noexcept {
    return 0xFF;
}

// Lies above 0xDD, the highest code of the table, so it differs from every character code.
unsigned char Con7::Linefeed() noexcept {
    return 0xFE;
}

unsigned short Con7::encode(unsigned short character) const {
    return EncodeOne(Tables::Con7(), character);
}

unsigned int Con7::encode(std::u16string const& text, unsigned char* buffer,
                          unsigned int capacity) const {
    return EncodeText(Tables::Con7(), text, buffer, capacity);
}

unsigned short Con7::decode(unsigned short code) const {
    return DecodeOne(Tables::Con7(), code);
}

std::u16string Con7::decode(unsigned char const* bytes, unsigned int count) const {
    return DecodeText(Tables::Con7(), bytes, count);
}

// Refers to the set inside the static table, so the reference stays valid. NUL is not in the set,
// although the single-character encode accepts it.
std::set<char16_t> const& Con7::characters() const {
    return Tables::Con7().characters;
}

// Both classes use the same helpers and differ only in the table they pass, so a change to a
// helper changes both sets.
unsigned short Con5Plus::encode(unsigned short character) const {
    return EncodeOne(Tables::Con5Plus(), character);
}

unsigned int Con5Plus::encode(std::u16string const& text, unsigned char* buffer,
                              unsigned int capacity) const {
    return EncodeText(Tables::Con5Plus(), text, buffer, capacity);
}

unsigned short Con5Plus::decode(unsigned short code) const {
    return DecodeOne(Tables::Con5Plus(), code);
}

std::u16string Con5Plus::decode(unsigned char const* bytes, unsigned int count) const {
    return DecodeText(Tables::Con5Plus(), bytes, count);
}

std::set<char16_t> const& Con5Plus::characters() const {
    return Tables::Con5Plus().characters;
}

} // namespace Text
} // namespace Orvo
