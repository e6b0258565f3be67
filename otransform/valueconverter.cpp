// Nullable, enumeration and flags converters.
#include "otransform/valueconverter.h"

#include <QLocale>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>

namespace Transform {

namespace {

// The plain form "yyyy-MM-ddThh:mm:ss.zzzZ": where its fields stand, and
// the characters between them.
constexpr int kDateTimeLength = 24;
constexpr struct {
    int at;
    int width;
} kDateTimeFields[] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}, {20, 3}};
constexpr struct {
    int at;
    char character;
} kDateTimeMarks[] = {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}, {19, '.'}, {23, 'Z'}};

// Qt writes and reads the numbers in the digits of a locale: the plain
// form is only for locales whose digits are the ASCII ones.
bool asciiDigits(const QLocale& locale) {
    return locale.zeroDigit() == QLatin1Char('0');
}

} // namespace

QString dateTimeText(const QDateTime& value) {
    if (value.isValid()) {
        const QDate date = value.date();
        const QTime time = value.time();
        if (date.year() >= 1000 && date.year() <= 9999 && asciiDigits(QLocale::system())) {
            const int numbers[] = {date.year(), date.month(),  date.day(),  time.hour(),
                                   time.minute(), time.second(), time.msec()};
            char out[kDateTimeLength];
            for (const auto& mark : kDateTimeMarks)
                out[mark.at] = mark.character;
            for (int field = 0; field < 7; ++field) {
                int number = numbers[field];
                const auto& place = kDateTimeFields[field];
                for (int digit = place.width - 1; digit >= 0; --digit) {
                    out[place.at + digit] = char('0' + number % 10);
                    number /= 10;
                }
            }
            return QString::fromLatin1(out, kDateTimeLength);
        }
    }
    return value.toString(dateTimeFormat());
}

QDateTime dateTimeFromText(const QString& text) {
    if (text.size() == kDateTimeLength && asciiDigits(QLocale())) {
        const QChar* const chars = text.constData();
        bool plain = true;
        for (const auto& mark : kDateTimeMarks)
            plain = plain && chars[mark.at] == QLatin1Char(mark.character);
        int numbers[7] = {};
        for (int field = 0; plain && field < 7; ++field) {
            const auto& place = kDateTimeFields[field];
            for (int digit = 0; digit < place.width; ++digit) {
                const ushort c = chars[place.at + digit].unicode();
                if (c < '0' || c > '9') {
                    plain = false;
                    break;
                }
                numbers[field] = numbers[field] * 10 + (c - '0');
            }
        }
        if (plain && numbers[0] >= 1000) {
            const QDate date(numbers[0], numbers[1], numbers[2]);
            const QTime time(numbers[3], numbers[4], numbers[5], numbers[6]);
            if (date.isValid() && time.isValid()) {
                // A clock time the local zone skips is left to Qt's parser.
                const QDateTime read(date, time, Qt::LocalTime);
                if (read.isValid() && read.date() == date && read.time() == time)
                    return read;
            }
        }
    }
    return QDateTime::fromString(text, dateTimeFormat());
}

QString doubleText(double value) {
    // Qt writes a negative zero as "0".
    if (value == 0)
        return QStringLiteral("0");
    // Normal numbers only: a subnormal one has fewer bits than 15 digits need.
    if (std::isfinite(value) && std::fabs(value) >= std::numeric_limits<double>::min()) {
        // The shortest digits that read back as the value: with at most 15
        // of them they are also the value rounded to 15 digits, since no
        // other 15-digit decimal lies as near (a double's spacing is far
        // finer than theirs).
        char shortest[32];
        const std::to_chars_result written = std::to_chars(
            shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
        const char* c = shortest;
        const bool negative = *c == '-';
        if (negative)
            ++c;
        char digits[20];
        int count = 0;
        for (; c != written.ptr && *c != 'e'; ++c) {
            if (*c != '.' && count < int(sizeof digits))
                digits[count++] = *c;
        }
        int exponent = 0;
        std::from_chars(c + 1 + (c[1] == '+'), written.ptr, exponent);
        if (count <= 15) {
            // Laid out as printf's and Qt's "%g": the exponent form below
            // 1e-4 and from 1e15, with at least two exponent digits.
            char out[40];
            int n = 0;
            if (negative)
                out[n++] = '-';
            if (exponent < -4 || exponent >= 15) {
                out[n++] = digits[0];
                if (count > 1) {
                    out[n++] = '.';
                    for (int i = 1; i < count; ++i)
                        out[n++] = digits[i];
                }
                out[n++] = 'e';
                out[n++] = exponent < 0 ? '-' : '+';
                const int magnitude = exponent < 0 ? -exponent : exponent;
                if (magnitude < 10)
                    out[n++] = '0';
                n = int(std::to_chars(out + n, out + sizeof out, magnitude).ptr - out);
            } else if (exponent >= 0) {
                for (int i = 0; i <= exponent; ++i)
                    out[n++] = i < count ? digits[i] : '0';
                if (count > exponent + 1) {
                    out[n++] = '.';
                    for (int i = exponent + 1; i < count; ++i)
                        out[n++] = digits[i];
                }
            } else {
                out[n++] = '0';
                out[n++] = '.';
                for (int i = 0; i < -exponent - 1; ++i)
                    out[n++] = '0';
                for (int i = 0; i < count; ++i)
                    out[n++] = digits[i];
            }
            return QString::fromLatin1(out, n);
        }
    }
    return QString::number(value, 'g', 15);
}

QString NullableConverter<int, QMetaType::Int>::toString(const QVariant& value) const {
    if (!value.isValid() || value.userType() != m_nullableType)
        return QString();
    const auto* nullable = static_cast<const Nullable<int>*>(value.constData());
    if (nullable->isNull())
        return QString();
    return QString::number(*nullable->value());
}

QVariant NullableConverter<int, QMetaType::Int>::fromString(const QString& text) const {
    Nullable<int> nullable;
    if (!text.isEmpty())
        nullable = Nullable<int>(text.toInt()); // out of range reads as 0, not cut down
    return QVariant(m_nullableType, &nullable);
}

void EnumTable::insert(int value, const QString& key) {
    for (auto& entry : m_entries) {
        if (entry.first == value) {
            entry.second = key; // the last key of a value wins
            return;
        }
    }
    m_entries.append(qMakePair(value, key));
}

QString EnumTable::key(int value) const {
    for (const auto& entry : m_entries) {
        if (entry.first == value)
            return entry.second;
    }
    return QString();
}

QString EnumConverter::toString(const QVariant& value) const {
    if (!value.isValid())
        return QString();
    return m_entry.table.key(value.toInt());
}

QVariant EnumConverter::fromString(const QString& text) const {
    for (const auto& entry : m_entry.table.entries()) {
        if (entry.second == text)
            return QVariant(entry.first);
    }
    return QVariant(0);
}

QString FlagsConverter::toString(const QVariant& value) const {
    if (!value.isValid())
        return QString();
    const int n = value.toInt();
    QStringList names;
    for (const auto& entry : m_entry.table.entries()) {
        if (entry.first & n)
            names.append(entry.second);
    }
    if (names.isEmpty())
        return QString();
    return names.join(QLatin1Char(','));
}

QVariant FlagsConverter::fromString(const QString& text) const {
    const QStringList parts = text.split(QLatin1Char(','));
    int n = 0;
    for (const auto& entry : m_entry.table.entries()) {
        if (parts.contains(entry.second))
            n |= entry.first;
    }
    const int id = type();
    // A registered QFlags type holds one int; anything else travels as int.
    if (id != QMetaType::Int && QMetaType::sizeOf(id) == int(sizeof(int)))
        return QVariant(id, &n);
    return QVariant(n);
}

} // namespace Transform
