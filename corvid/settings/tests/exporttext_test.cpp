// The hand-made number texts of the export files against Qt's own number
// formatting, which the files always had, and the pieces the files are
// written in.
#include "corvid/settings/training/exportpieces.h"
#include "corvid/settings/training/exporttext.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

QByteArray exportTextCoordinate(double value) {
    char text[ExportText::longestCoordinate + 1];
    return QByteArray(text, int(ExportText::coordinate(text, value) - text));
}

QByteArray exportTextQt(double value) {
    return QString::number(value, 'f', 9).toLatin1();
}

// Values where a formatter goes wrong: exact halves of the ninth decimal
// (odd multiples of 2^-10), the doubles either side of a printed half,
// zeros and values that round to zero, the ends of the globe and of the
// quick path, numbers whose shortest text has many more digits, and
// values no coordinate has.
TEST(ExportText, CoordinatesAreQtsTextForAwkwardValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {
        0.0, -0.0, 1.0, -1.0, 60.5, -33.8, 151.2, 90.0, -90.0, 180.0, -180.0,
        // Exact halves: 0.0009765625 is 0.000976563 in Qt's text, and
        // 0.000976562 when the half goes to the even digit.
        1.0 / 1024, -1.0 / 1024, 3.0 / 1024, 5.0 / 1024, 100.0 + 1.0 / 1024, -179.0 - 7.0 / 1024,
        89.0 + 1023.0 / 1024, std::ldexp(1.0, -11), std::ldexp(3.0, -12),
        // Printed halves, which are not halves in binary.
        0.0000000005, -0.0000000005, 0.0000000015, 0.0000000025, 12.0000000005,
        std::nextafter(0.0000000005, 0.0), std::nextafter(0.0000000005, 1.0),
        std::nextafter(-0.0000000015, 0.0), std::nextafter(-0.0000000015, -1.0), 89.9999999995,
        179.9999999995, -179.9999999995, 0.9999999995, 9.9999999995,
        std::nextafter(89.9999999995, 0.0), std::nextafter(179.9999999995, 200.0),
        // Zero after rounding, with and without its sign.
        0.0000000004999, -0.0000000004999, -0.0000000001, 1e-300, -1e-300,
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        // Trailing digits of the shortest text.
        0.1, 0.2, 0.3, 2.675, 1.005, 12.3456789012345, 45.6789012345678, 24.9 + 86399 * 1e-6,
        60.1 + 43210 * 1e-6, -0.000000001 * 49 - 179.5, 89.123456789 - 49,
        std::nextafter(180.0, 0.0), std::nextafter(-90.0, 0.0),
        // Beyond any coordinate, about the end of the quick path and far past it.
        999999999.9999999995, 4294967296.0, 8589934591.999999, 8589934592.0, -8589934592.5, 1e10,
        1e15 + 0.3, 1e17, 1e22, 1e60, 1e300, -1e308, std::numeric_limits<double>::max(), inf, -inf,
        std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values)
        EXPECT_EQ(exportTextCoordinate(value).toStdString(), exportTextQt(value).toStdString())
            << "value " << QString::number(value, 'g', 17).toStdString();
}

// Beyond the table: every kind of double (random bit patterns), points on
// the globe, and the neighbours of every printed half near zero. The seed
// is fixed, so a failure comes back with the same value.
TEST(ExportText, CoordinatesAreQtsTextOverSweeps) {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> globe(-180.0, 180.0);
    int wrong = 0;
    auto check = [&wrong](double value) {
        const QByteArray ours = exportTextCoordinate(value);
        const QByteArray qt = exportTextQt(value);
        if (ours != qt && ++wrong <= 10)
            ADD_FAILURE() << "value " << QString::number(value, 'g', 17).toStdString() << ": "
                          << ours.toStdString() << " instead of " << qt.toStdString();
    };
    for (int i = 0; i < 30000; ++i) {
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        check(value);
        check(globe(random));
    }
    for (int k = -6000; k <= 6000; ++k) {
        const double half = (2 * k + 1) * 0.5e-9;
        check(half);
        check(std::nextafter(half, 1.0));
        check(std::nextafter(half, -1.0));
        check(std::ldexp(double(2 * k + 1), -10) + k);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ExportText, WholeNumbersAreTheirDecimalText) {
    const int signedValues[] = {0,        1,       -1,      9,           10,
                                -10,      99,      100,     -100,        999,
                                1000,     65535,   123456,  -654321,     9999999,
                                10000000, INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX - 1};
    for (const int value : signedValues) {
        char text[ExportText::longestDecimal];
        const QByteArray ours(text, int(ExportText::decimal(text, value) - text));
        EXPECT_EQ(ours, QByteArray::number(value));
    }
    const unsigned int unsignedValues[] = {0u, 7u, 42u, 255u, 4294967295u};
    for (const unsigned int value : unsignedValues) {
        char text[ExportText::longestDecimal];
        const QByteArray ours(text, int(ExportText::decimal(text, value) - text));
        EXPECT_EQ(ours, QByteArray::number(value));
    }
    const struct {
        unsigned long long value;
        int width;
        const char* text;
    } paddedCases[] = {{0, 2, "00"},
                       {7, 2, "07"},
                       {59, 2, "59"},
                       {2024, 4, "2024"},
                       {99, 4, "0099"},
                       {12345, 4, "2345"},
                       {5, 1, "5"},
                       {123, 3, "123"},
                       {42, 9, "000000042"},
                       {999999999, 9, "999999999"},
                       {12345678901ull, 1, "1"},
                       {12345678901ull, 2, "01"},
                       {98765432109876ull, 9, "432109876"}};
    for (const auto& c : paddedCases) {
        char text[16];
        EXPECT_EQ(QByteArray(text, int(ExportText::padded(text, c.value, c.width) - text)),
                  QByteArray(c.text));
    }
}

// The pieces given to the sink are the bytes in order, each at least
// 64 KiB but the last, through both ways of adding text; a failed piece
// stops the writing and finish() says so.
TEST(ExportPieces, PiecesAreTheBytesInOrderAndAFailureStopsThem) {
    QByteArray expected;
    std::vector<qint64> sizes;
    QByteArray received;
    {
        ExportPieces pieces(
            [&](const char* bytes, qint64 size) {
                sizes.push_back(size);
                received.append(bytes, int(size));
                return true;
            },
            64);
        for (int i = 0; i < 5000; ++i) {
            const QByteArray line = QByteArray::number(i) + " line\r\n";
            pieces.append(line);
            expected += line;
            char* at = pieces.room();
            const int length = i % 64 + 1;
            std::memset(at, 'a' + i % 26, std::size_t(length));
            pieces.done(at + length);
            expected += QByteArray(length, char('a' + i % 26));
            if (i % 1000 == 999) {
                // Longer than a piece: it is spread over several.
                const QByteArray block(200000 + i, char('A' + i % 26));
                pieces.append(block);
                expected += block;
            }
        }
        EXPECT_TRUE(pieces.finish());
    }
    EXPECT_EQ(received, expected);
    ASSERT_FALSE(sizes.empty());
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_GE(sizes[i], 64 * 1024) << "piece " << i;

    int calls = 0;
    ExportPieces failing(
        [&calls](const char*, qint64) {
            ++calls;
            return false;
        },
        64);
    failing.append(QByteArray(300000, 'x'));
    failing.append("more", 4);
    EXPECT_FALSE(failing.finish());
    EXPECT_EQ(calls, 1);

    int empty = 0;
    ExportPieces nothing(
        [&empty](const char*, qint64) {
            ++empty;
            return true;
        },
        64);
    EXPECT_TRUE(nothing.finish());
    EXPECT_EQ(empty, 0) << "no bytes, no write";
}

} // namespace
