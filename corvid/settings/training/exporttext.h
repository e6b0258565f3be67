// The numbers of the export files put straight into a byte buffer: whole
// numbers in decimal and coordinates in fixed point with nine decimals,
// each the very text Qt's number formatting gives, without a QString per
// value. A day-long exercise has hundreds of thousands of them.
#pragma once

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

// `value` in decimal, a "-" before a negative one. Returns the end.
char* decimal(char* at, int value);
char* decimal(char* at, unsigned int value);

// The last `width` decimal digits of `value`, zeros in front where it has
// fewer. Returns the end.
char* padded(char* at, unsigned long long value, int width);

} // namespace ExportText
