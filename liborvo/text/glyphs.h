// Inside the library: the constant arrays of the smaller device character
// sets, built at compile time from runs of consecutive codes and characters,
// and the per-character lookups that two of those sets share. An entry
// without a character holds the space and one without a code holds the
// set's substitute code, so a lookup that ignores the flags still gives
// something printable or writable.
#pragma once

#include "liborvo/system/exception_templates.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace Orvo {
namespace Text {
namespace Glyphs {

// A decoding entry: an 8-bit character, widened without sign.
struct Glyph {
    unsigned char character;
    bool present;
};

// An encoding entry, with the glyph's width in pixels where the set keeps
// one.
struct Code {
    unsigned char code;
    bool present;
    unsigned int width;
};

// `count` consecutive codes from `code` showing consecutive characters from
// `character`; `width` is the pixel width of each glyph, where kept.
struct Run {
    unsigned int code;
    char16_t character;
    unsigned int count;
    unsigned int width = 0;
};

template <std::size_t N>
constexpr std::array<Glyph, N> Characters(std::initializer_list<Run> runs) {
    std::array<Glyph, N> table{};
    for (auto& entry : table)
        entry = Glyph{' ', false};
    for (Run const& run : runs)
        for (unsigned int i = 0; i < run.count; ++i)
            table[run.code + i] = Glyph{static_cast<unsigned char>(run.character + i), true};
    return table;
}

template <std::size_t N>
constexpr std::array<Code, N> Codes(unsigned char substitute, std::initializer_list<Run> runs) {
    std::array<Code, N> table{};
    for (auto& entry : table)
        entry = Code{substitute, false, 0};
    for (Run const& run : runs)
        for (unsigned int i = 0; i < run.count; ++i)
            table[run.character + i] =
                Code{static_cast<unsigned char>(run.code + i), true, run.width};
    return table;
}

// The encoding that reverses every flagged decoding entry.
template <std::size_t N, std::size_t M>
constexpr std::array<Code, N> Inverse(unsigned char substitute, std::array<Glyph, M> const& decoding) {
    std::array<Code, N> table{};
    for (auto& entry : table)
        entry = Code{substitute, false, 0};
    for (std::size_t code = 0; code < M; ++code)
        if (decoding[code].present)
            table[decoding[code].character] = Code{static_cast<unsigned char>(code), true, 0};
    return table;
}

// Per character, flags ignored: a character below U+0080 gives its entry's
// code, a code within the decoding table its entry's character; anything
// else throws Exception::Argument<unsigned short> with the argument.
template <std::size_t N>
unsigned short EncodeOne(std::array<Code, N> const& table, unsigned short character) {
    if (character >= N)
        throw Exception::Argument<unsigned short>(character, 0u);
    return table[character].code;
}

template <std::size_t N>
unsigned short DecodeOne(std::array<Glyph, N> const& table, unsigned short code) {
    if (code >= N)
        throw Exception::Argument<unsigned short>(code, 0u);
    return table[code].character;
}

// For the sets that map nothing one character at a time.
[[noreturn]] inline void Refuse(unsigned short argument) {
    throw Exception::Argument<unsigned short>(argument, 0u);
}

// A text's character in a set whose table covers the first N characters:
// its code when it has one, else `substitute`; NUL never has one.
template <std::size_t N>
unsigned char Coded(std::array<Code, N> const& table, char16_t character,
                    unsigned char substitute) {
    return character != 0 && character < N && table[character].present ? table[character].code
                                                                        : substitute;
}

// A device code's character in a text: its entry's character when it has
// one, else a space.
template <std::size_t N>
char16_t Shown(std::array<Glyph, N> const& table, unsigned int code) {
    return code < N && table[code].present ? char16_t(table[code].character) : u' ';
}

} // namespace Glyphs
} // namespace Text
} // namespace Orvo
