// The numbers of the export files put straight into a byte buffer: whole
// numbers in decimal and coordinates in fixed point with nine decimals,
// each the very text Qt's number formatting gives, without a QString per
// value. A day-long exercise has hundreds of thousands of them, most of
// two or three digits: the whole numbers are inline, for the row loops.
#pragma once

#include <cstdint>
#include <cstring>

namespace ExportText {

// The longest text coordinate() writes: the largest double has 309
// digits before the point.
constexpr int longestCoordinate = 330;
// The longest text of decimal().
constexpr int longestDecimal = 11;

// `value` in fixed point with exactly nine decimals, the same text as
// QString::number(value, 'f', 9): the exact binary value rounded, a half
// away from zero; a "-" before every negative value, also one that rounds
// to zero, but none for a negative zero. Returns the end of the text.
char* coordinate(char* at, double value);

namespace Detail {

// The digit pairs "00" to "99": two digits per division halves the
// divisions of a number.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = char('0' + i / 10);
            text[2 * i + 1] = char('0' + i % 10);
        }
    }
};
inline constexpr DigitPairs digitPairs;

inline void pair(char* at, unsigned int below100) {
    std::memcpy(at, digitPairs.text + 2 * below100, 2);
}

// The `count` last digits of `value` written backwards from `end`, two at
// a time; 32-bit divisions where the value allows them, which are cheaper.
inline void digitsBefore(char* end, std::uint64_t value, int count) {
    while (count >= 2 && value > 0xffffffffu) {
        end -= 2;
        pair(end, unsigned(value % 100));
        value /= 100;
        count -= 2;
    }
    if (value > 0xffffffffu) {
        if (count == 1)
            end[-1] = char('0' + value % 10);
        return;
    }
    std::uint32_t small = std::uint32_t(value);
    while (count >= 2) {
        end -= 2;
        pair(end, small % 100);
        small /= 100;
        count -= 2;
    }
    if (count == 1)
        end[-1] = char('0' + small % 10);
}

// Every digit of `value`, at least one; the short numbers of the sample
// rows without a loop.
inline char* digits(char* at, std::uint64_t value) {
    if (value < 10) {
        *at = char('0' + value);
        return at + 1;
    }
    if (value < 100) {
        pair(at, unsigned(value));
        return at + 2;
    }
    if (value < 1000) {
        *at = char('0' + value / 100);
        pair(at + 1, unsigned(value % 100));
        return at + 3;
    }
    int count = 4;
    for (std::uint64_t limit = 10000; value >= limit && count < 20; limit *= 10)
        ++count;
    digitsBefore(at + count, value, count);
    return at + count;
}

} // namespace Detail

// `value` in decimal, a "-" before a negative one. Returns the end.
inline char* decimal(char* at, int value) {
    if (value < 0) {
        *at++ = '-';
        return Detail::digits(at, std::uint64_t(-std::int64_t(value)));
    }
    return Detail::digits(at, std::uint64_t(value));
}
inline char* decimal(char* at, unsigned int value) {
    return Detail::digits(at, value);
}

// The last `width` decimal digits of `value`, zeros in front where it has
// fewer. Returns the end.
inline char* padded(char* at, unsigned long long value, int width) {
    Detail::digitsBefore(at + width, value, width);
    return at + width;
}

} // namespace ExportText
