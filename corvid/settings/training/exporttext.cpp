// Numbers of the export files written into byte buffers by hand.
#include "corvid/settings/training/exporttext.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Below this magnitude a value times 10^9 is a whole number of 63 bits
// at most, which the quick path below rounds exactly.
constexpr double exportQuickLimit = 8589934592.0; // 2^33

__extension__ typedef unsigned __int128 ExportWide;

// |value| times 10^9, rounded to a whole number with a half rounded up,
// for |value| < exportQuickLimit. The double is significand * 2^exponent
// exactly, and significand * 10^9 fits 83 bits: the shift leaves the
// whole part and the first bit dropped is the half.
std::uint64_t exportBillionths(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = int(bits >> 52 & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent = -1074; // subnormal
    if (biased != 0) {
        significand |= std::uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    const ExportWide scaled = ExportWide(significand) * 1000000000u;
    // Under the limit a normal value has an exponent of -20 or less.
    const int shift = -exponent;
    if (shift >= 128)
        return 0;
    return std::uint64_t(scaled >> shift) + std::uint64_t((scaled >> (shift - 1)) & 1u);
}

} // namespace

namespace ExportText {

char* coordinate(char* at, double value) {
    if (!(std::fabs(value) < exportQuickLimit)) {
        // Not a number, infinite or beyond any coordinate: Qt's own text.
        const QByteArray text = QString::number(value, 'f', 9).toLatin1();
        const int size = text.size() < longestCoordinate ? text.size() : longestCoordinate;
        std::memcpy(at, text.constData(), std::size_t(size));
        return at + size;
    }
    if (value < 0)
        *at++ = '-';
    const std::uint64_t billionths = exportBillionths(value);
    at = Detail::digits(at, billionths / 1000000000u);
    *at++ = '.';
    return padded(at, billionths % 1000000000u, 9);
}

} // namespace ExportText
