// The texts of dates, times and doubles, and the nullable, enumeration and
// flags converters.
#include "otransform/valueconverter.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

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

constexpr qint64 kMillisecondsPerDay = 86400000;

// The zone written after an instant's time in UTC: an offset, which the
// program's clock times never carry.
const QLatin1String kInstantZone("+00:00");

// A date-time read: a clock time with the UTC spec, an instant in the UTC
// zone (its fields the same, its spec Qt::TimeZone).
QDateTime heldDateTime(const QDate& date, const QTime& time, bool instant) {
    if (!instant)
        return QDateTime(date, time, Qt::UTC);
    return QDateTime(date, time, QTimeZone::utc());
}

// Qt writes and reads the numbers in the digits of a locale: the plain
// form is only for locales whose digits are the ASCII ones.
bool asciiDigits(const QLocale& locale) {
    return locale.zeroDigit() == QLatin1Char('0');
}

// The plain form of a date with a four-digit year and a time.
QString plainDateTimeText(const QDate& date, const QTime& time) {
    const int numbers[] = {date.year(),   date.month(),  date.day(), time.hour(),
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

// A reader of XML Schema's lexical forms of dates and times over a text
// whose white space around it is collapsed away (whiteSpace="collapse":
// what is left inside makes the form unlawful).
class SchemaDateText {
public:
    explicit SchemaDateText(const QString& text)
        : m_at(text.constData()), m_end(text.constData() + text.size()) {
        while (m_at != m_end && blank(*m_at))
            ++m_at;
        while (m_end != m_at && blank(m_end[-1]))
            --m_end;
    }

    bool atEnd() const { return m_at == m_end; }

    // The character `c` next: passed over.
    bool take(char c) {
        if (m_at == m_end || *m_at != QLatin1Char(c))
            return false;
        ++m_at;
        return true;
    }

    // "-"? yyyy...-MM-dd: four digits or more (then without a leading
    // zero), never the year 0.
    bool date(QDate& date) {
        const bool negative = take('-');
        const QChar* const first = m_at;
        int year = 0;
        while (m_at != m_end && isDigit(*m_at)) {
            if (m_at - first == 9)
                return false;
            year = year * 10 + (m_at->unicode() - '0');
            ++m_at;
        }
        const long digits = long(m_at - first);
        if (digits < 4 || (digits > 4 && *first == QLatin1Char('0')) || year == 0)
            return false;
        int month = 0;
        int day = 0;
        if (!take('-') || !number(2, month) || !take('-') || !number(2, day))
            return false;
        date = QDate(negative ? -year : year, month, day);
        return date.isValid();
    }

    // hh:mm:ss(.s+)?, as milliseconds since the start of the day: the
    // fraction cut to milliseconds, and 24:00:00 (with no fraction but
    // zeros) the end of the day.
    bool time(qint64& milliseconds) {
        int hour = 0;
        int minute = 0;
        int second = 0;
        if (!number(2, hour) || !take(':') || !number(2, minute) || !take(':') ||
            !number(2, second))
            return false;
        int msec = 0;
        bool fractionZero = true;
        if (take('.')) {
            const QChar* const first = m_at;
            for (; m_at != m_end && isDigit(*m_at); ++m_at) {
                const int digit = m_at->unicode() - '0';
                if (m_at - first < 3)
                    msec = msec * 10 + digit;
                fractionZero = fractionZero && digit == 0;
            }
            if (m_at == first)
                return false;
            for (long shown = long(m_at - first); shown < 3; ++shown)
                msec *= 10;
        }
        if (minute > 59 || second > 59)
            return false;
        if (hour == 24 ? minute != 0 || second != 0 || !fractionZero : hour > 23)
            return false;
        milliseconds = ((hour * 60 + minute) * 60 + second) * 1000LL + msec;
        return true;
    }

    // Nothing, "Z", or +hh:mm / -hh:mm within 14 hours: the offset from
    // UTC in seconds.
    bool zone(int& offset) {
        bool named = false;
        return zone(offset, named);
    }
    // `named`: the zone was an offset ("+00:00" too), not "Z" or none.
    bool zone(int& offset, bool& named) {
        offset = 0;
        named = false;
        if (atEnd() || take('Z'))
            return true;
        named = true;
        const bool ahead = take('+');
        if (!ahead && !take('-'))
            return false;
        int hours = 0;
        int minutes = 0;
        if (!number(2, hours) || !take(':') || !number(2, minutes))
            return false;
        if (minutes > 59 || hours > 14 || (hours == 14 && minutes != 0))
            return false;
        offset = (hours * 60 + minutes) * 60 * (ahead ? 1 : -1);
        return true;
    }

private:
    static bool blank(QChar c) {
        const ushort u = c.unicode();
        return u == ' ' || u == '\t' || u == '\n' || u == '\r';
    }
    static bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

    // Exactly `count` ASCII digits.
    bool number(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i, ++m_at) {
            if (m_at == m_end || !isDigit(*m_at))
                return false;
            value = value * 10 + (m_at->unicode() - '0');
        }
        return true;
    }

    const QChar* m_at;
    const QChar* m_end;
};

bool isSchemaBlank(QChar c) {
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r';
}

bool isAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The text between the white space around it.
struct CollapsedText {
    explicit CollapsedText(const QString& text) {
        const QStringRef form = collapsedText(text);
        at = form.constData();
        end = at + form.size();
    }
    bool is(const char* form) const {
        const QChar* c = at;
        for (; *form; ++form, ++c) {
            if (c == end || *c != QLatin1Char(*form))
                return false;
        }
        return c == end;
    }

    const QChar* at;
    const QChar* end;
};

// An optional sign and at least one digit, nothing else: the magnitude, or
// false when it has no lawful form or exceeds `largest`.
bool unsignedMagnitude(CollapsedText& form, bool& negative, quint64 largest, quint64& magnitude) {
    negative = false;
    if (form.at != form.end && (*form.at == QLatin1Char('+') || *form.at == QLatin1Char('-'))) {
        negative = *form.at == QLatin1Char('-');
        ++form.at;
    }
    if (form.at == form.end)
        return false;
    magnitude = 0;
    for (const QChar* c = form.at; c != form.end; ++c) {
        if (!isAsciiDigit(*c))
            return false;
        const unsigned digit = c->unicode() - '0';
        if (magnitude > (largest - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

} // namespace

QStringRef collapsedText(const QString& text) {
    int from = 0;
    int to = text.size();
    while (from != to && isSchemaBlank(text.at(from)))
        ++from;
    while (to != from && isSchemaBlank(text.at(to - 1)))
        --to;
    return text.midRef(from, to - from);
}

bool isBlankText(const QString& text) {
    const CollapsedText form(text);
    return form.at == form.end;
}

bool booleanFromText(const QString& text, bool& value) {
    const CollapsedText form(text);
    if (form.is("true") || form.is("1")) {
        value = true;
        return true;
    }
    if (form.is("false") || form.is("0")) {
        value = false;
        return true;
    }
    return false;
}

bool integerFromText(const QString& text, qint64 lowest, qint64 highest, qint64& value) {
    CollapsedText form(text);
    bool negative = false;
    quint64 magnitude = 0;
    // The magnitude of the lowest is one more than the highest of qint64.
    const quint64 largest = quint64(std::numeric_limits<qint64>::max()) + 1;
    if (!unsignedMagnitude(form, negative, largest, magnitude))
        return false;
    if (negative ? magnitude > quint64(-(lowest + 1)) + 1 : magnitude > quint64(highest))
        return false;
    value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

bool unsignedFromText(const QString& text, quint64 highest, quint64& value) {
    CollapsedText form(text);
    bool negative = false;
    quint64 magnitude = 0;
    if (!unsignedMagnitude(form, negative, highest, magnitude) || (negative && magnitude != 0))
        return false;
    value = magnitude;
    return true;
}

bool doubleFromText(const QString& text, double& value) {
    CollapsedText form(text);
    if (form.is("INF") || form.is("+INF") || form.is("inf")) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (form.is("-INF") || form.is("-inf")) {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (form.is("NaN") || form.is("nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // (+|-)?([0-9]+(.[0-9]*)?|.[0-9]+)([Ee](+|-)?[0-9]+)?, copied to ASCII
    // without a plus sign for the standard reader.
    QVarLengthArray<char, 64> ascii;
    const QChar* c = form.at;
    bool negative = false;
    if (c != form.end && (*c == QLatin1Char('+') || *c == QLatin1Char('-'))) {
        negative = *c == QLatin1Char('-');
        if (negative)
            ascii.append('-');
        ++c;
    }
    int digits = 0;
    // Where the first digit other than 0 stands against the point: the
    // order of magnitude before the exponent.
    long long order = 0;
    bool significant = false;
    bool point = false;
    for (; c != form.end; ++c) {
        if (isAsciiDigit(*c)) {
            ++digits;
            if (!significant && *c != QLatin1Char('0'))
                significant = true;
            if (significant && !point)
                ++order;
            else if (!significant && point)
                --order;
        } else if (*c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        ascii.append(char(c->unicode()));
    }
    if (digits == 0)
        return false;
    long long exponent = 0;
    if (c != form.end) {
        if (*c != QLatin1Char('e') && *c != QLatin1Char('E'))
            return false;
        ascii.append('e');
        ++c;
        bool negativeExponent = false;
        if (c != form.end && (*c == QLatin1Char('+') || *c == QLatin1Char('-'))) {
            negativeExponent = *c == QLatin1Char('-');
            if (negativeExponent)
                ascii.append('-');
            ++c;
        }
        if (c == form.end)
            return false;
        for (; c != form.end; ++c) {
            if (!isAsciiDigit(*c))
                return false;
            if (exponent < 100000)
                exponent = exponent * 10 + (c->unicode() - '0');
            ascii.append(char(c->unicode()));
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    double read = 0;
    const std::from_chars_result result =
        std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), read);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: an infinity, or zero below it.
        read = significant && order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            read = -read;
    } else if (result.ec != std::errc() || result.ptr != ascii.constData() + ascii.size()) {
        return false;
    }
    value = read;
    return true;
}

QString dateTimeText(const QDateTime& value) {
    // An instant is written as its time in UTC with an offset, the one
    // form that reads back as that instant again, whatever zone it had.
    const bool instant = value.isValid() && value.timeSpec() != Qt::UTC;
    const QDateTime written = instant ? value.toUTC() : value;
    QString text;
    const QDate date = written.date();
    if (written.isValid() && date.year() >= 1000 && date.year() <= 9999 &&
        asciiDigits(QLocale::system()))
        text = plainDateTimeText(date, written.time());
    else
        text = written.toString(dateTimeFormat());
    if (instant && text.endsWith(QLatin1Char('Z'))) {
        text.chop(1);
        text += kInstantZone;
    }
    return text;
}

QDateTime dateTimeFromText(const QString& text) {
    SchemaDateText form(text);
    QDate date;
    qint64 clock = 0;
    int offset = 0;
    bool named = false;
    if (form.date(date) && form.take('T') && form.time(clock) && form.zone(offset, named) &&
        form.atEnd()) {
        // The program writes the clock time it compares in followed by
        // "Z", as a time of UTC: a time written with an offset names an
        // instant, whose time under "Z" is the one to compare and keep.
        clock -= offset * 1000LL;
        if (clock < 0) {
            date = date.addDays(-1);
            clock += kMillisecondsPerDay;
        }
        while (clock >= kMillisecondsPerDay) {
            date = date.addDays(1);
            clock -= kMillisecondsPerDay;
        }
        // A clock time is held with the UTC spec: its fields are the clock
        // time, which no daylight-saving rule of this computer moves or
        // makes invalid. An instant is held in the UTC zone: the same
        // fields, compared as they are, and a spec that tells it apart.
        if (date.isValid())
            return heldDateTime(date, QTime::fromMSecsSinceStartOfDay(int(clock)), named);
        return QDateTime();
    }
    // A locale of other digits writes the program's own form in them, and
    // an instant with the offset of UTC after it. Its date and time are
    // read apart: Qt reads a date-time as local time, which the clock time
    // is not.
    if (!asciiDigits(QLocale())) {
        QString clockText = text;
        const bool instant = clockText.endsWith(kInstantZone);
        if (instant)
            clockText.replace(clockText.size() - kInstantZone.size(), kInstantZone.size(),
                              QStringLiteral("Z"));
        const int t = clockText.indexOf(QLatin1Char('T'));
        const QDate date = QDate::fromString(clockText.left(t), QStringLiteral("yyyy-MM-dd"));
        const QTime time =
            QTime::fromString(clockText.mid(t + 1), QStringLiteral("hh:mm:ss.zzz'Z'"));
        if (t >= 0 && date.isValid() && time.isValid())
            return heldDateTime(date, time, instant);
    }
    return QDateTime();
}

QDate dateFromText(const QString& text) {
    SchemaDateText form(text);
    QDate date;
    int offset = 0;
    // A zone says where the day was named; the day stays the one named.
    if (form.date(date) && form.zone(offset) && form.atEnd())
        return date;
    return QDate();
}

QTime timeFromText(const QString& text) {
    SchemaDateText form(text);
    qint64 clock = 0;
    int offset = 0;
    // The program's times of day are the unit's clock, written without a
    // zone: a zone says where the time was read, and the time stays.
    if (form.time(clock) && form.zone(offset) && form.atEnd())
        return QTime::fromMSecsSinceStartOfDay(int(clock % kMillisecondsPerDay));
    return QTime();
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
        const std::to_chars_result written = std::to_chars(shortest, shortest + sizeof shortest,
                                                           value, std::chars_format::scientific);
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
    return read(text, nullptr);
}

QVariant NullableConverter<int, QMetaType::Int>::read(const QString& text, bool* lawful) const {
    Nullable<int> nullable;
    bool read = true;
    if (!isBlankText(text)) {
        qint64 value = 0;
        // Out of range is no int: it reads as 0, not cut down.
        read = integerFromText(text, std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max(), value);
        nullable = Nullable<int>(read ? int(value) : 0);
    }
    if (lawful)
        *lawful = read;
    return QVariant(m_nullableType, &nullable);
}

void EnumTable::insert(int value, const QString& key) {
    m_keys.append(qMakePair(key, value));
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

bool EnumTable::value(const QStringRef& key, int& value) const {
    for (const auto& named : m_keys) {
        if (named.first == key) {
            value = named.second;
            return true;
        }
    }
    return false;
}

QString EnumConverter::toString(const QVariant& value) const {
    if (!value.isValid())
        return QString();
    return m_entry.table.key(value.toInt());
}

QVariant EnumConverter::fromString(const QString& text) const {
    return read(text, nullptr);
}

QVariant EnumConverter::read(const QString& text, bool* lawful) const {
    const EnumTable& table = m_entry.table;
    return QVariant(enumValueFromText(text, lawful, [&table](const QStringRef& key, int& value) {
        return table.value(key, value);
    }));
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
