// Text forms of durations, sample lists, sleep markers, images, routes and
// enumeration keys, and the reply's date-times and dates.
#include "corvid/web/objects/valueconverters.h"

#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/replytexts.h"

#include "otransform/configuration.h"
#include "otransform/valueconverter.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QMetaEnum>
#include <QMetaObject>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace Corvid {
namespace Converters {
namespace ValueConverters {

namespace {

bool isDurationDigit(const QChar* at, const QChar* end) {
    return at != end && at->unicode() >= '0' && at->unicode() <= '9';
}

// Digits at `at` as a count of at most `largest`: false for none or more.
bool durationCount(const QChar*& at, const QChar* end, qint64 largest, int& count) {
    if (!isDurationDigit(at, end))
        return false;
    qint64 value = 0;
    for (; isDurationDigit(at, end); ++at) {
        value = value * 10 + (at->unicode() - '0');
        if (value > largest)
            return false;
    }
    count = int(value);
    return true;
}

// xsd:duration, white space around it collapsed: "-"? "P", then years,
// months and days, then "T" and hours, minutes and seconds, each present
// unit a count and its letter, at least one unit and one after a "T". Only
// the seconds may have a fraction: its first three digits are whole
// milliseconds (a float product would lose one now and then: 1.009 -> 8).
// Counts are held as they are written up to 9999 years, 9999 months,
// 99999 days and an int of the clock units; a larger one is refused. A
// lawful negative duration gives the zero one.
bool durationFromText(const QString& text, Corvid::Object::Duration& duration) {
    const QStringRef form = Transform::collapsedText(text);
    const QChar* at = form.constData();
    const QChar* end = at + form.size();
    const bool negative = at != end && *at == QLatin1Char('-');
    if (negative)
        ++at;
    if (at == end || *at != QLatin1Char('P'))
        return false;
    ++at;
    int counts[Corvid::Object::Duration::UnitCount] = {};
    bool any = false;
    constexpr struct {
        char letter;
        qint64 largest;
    } dateUnits[] = {{'Y', 9999}, {'M', 9999}, {'D', 99999}};
    constexpr qint64 clockLargest = std::numeric_limits<int>::max();
    int unit = 0;
    // A count is read ahead and taken by the first unit of its letter.
    while (at != end && *at != QLatin1Char('T')) {
        int count = 0;
        if (!durationCount(at, end, dateUnits[2].largest, count) || at == end)
            return false;
        while (unit < 3 && *at != QLatin1Char(dateUnits[unit].letter))
            ++unit;
        if (unit == 3 || count > dateUnits[unit].largest)
            return false;
        counts[unit++] = count;
        ++at;
        any = true;
    }
    if (at != end) {
        ++at; // the "T"
        bool clock = false;
        unit = 3;
        while (at != end) {
            int count = 0;
            int milliseconds = 0;
            const bool whole = isDurationDigit(at, end);
            if (whole && !durationCount(at, end, clockLargest, count))
                return false;
            bool fraction = false;
            if (at != end && *at == QLatin1Char('.')) {
                fraction = true;
                ++at;
                const QChar* const first = at;
                for (; isDurationDigit(at, end); ++at) {
                    if (at - first < 3)
                        milliseconds = milliseconds * 10 + (at->unicode() - '0');
                }
                for (long shown = long(at - first); shown < 3; ++shown)
                    milliseconds *= 10;
                // ".S" holds no digit at all.
                if (!whole && at == first)
                    return false;
            } else if (!whole) {
                return false;
            }
            if (at == end)
                return false;
            static const char clockLetters[] = {'H', 'M', 'S'};
            while (unit < 6 && *at != QLatin1Char(clockLetters[unit - 3]))
                ++unit;
            if (unit == 6 || (fraction && unit != 5))
                return false;
            counts[unit] = count;
            if (unit == 5)
                counts[6] = milliseconds;
            ++unit;
            ++at;
            clock = true;
        }
        if (!clock)
            return false;
        any = true;
    }
    if (!any)
        return false;
    duration = negative ? Corvid::Object::Duration::zero()
                        : Corvid::Object::Duration(counts[0], counts[1], counts[2], counts[3],
                                                   counts[4], counts[5], counts[6]);
    return true;
}

} // namespace

bool quantityFromText(const QString& text, double& value) {
    double read = 0;
    if (!Transform::doubleFromText(text, read) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

QVariant QuantityConverter::read(const QString& text, bool* lawful) const {
    double value = 0;
    return Transform::lexicalValue(quantityFromText(text, value), value, text, lawful);
}

QVariant ReplyDateTimeConverter::read(const QString& text, bool* lawful) const {
    QVariant value =
        Transform::QVariantConverter<QDateTime, QMetaType::QDateTime>::read(text, lawful);
    ReplyTexts::keep(value.toDateTime(), text);
    return value;
}

QVariant ReplyDateConverter::read(const QString& text, bool* lawful) const {
    QVariant value = Transform::QVariantConverter<QDate, QMetaType::QDate>::read(text, lawful);
    ReplyTexts::keep(value.toDate(), text);
    return value;
}

QString DurationConverter::toString(const QVariant& value) const {
    const Object::Duration* duration = valueOf<Object::Duration>(value);
    return duration ? duration->toString() : QString();
}

QVariant DurationConverter::fromString(const QString& text) const {
    return read(text, nullptr);
}

QVariant DurationConverter::read(const QString& text, bool* lawful) const {
    // The empty text, and one of no lawful form, read as PT0S.
    Object::Duration duration = Object::Duration::zero();
    const bool read = durationFromText(text, duration);
    if (lawful)
        *lawful = read || Transform::isBlankText(text);
    if (!read)
        duration = Object::Duration::zero();
    return QVariant(type(), &duration);
}

namespace Samples {

// Written straight into the list's text: a sample list holds thousands of
// numbers, and building a string for each one was most of the cost of
// writing an exercise.
template <typename Integer>
void appendInteger(QByteArray& text, Integer sample) {
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, sample);
    text.append(digits, int(written.ptr - digits));
}

void append(QByteArray& text, quint8 sample) {
    appendInteger(text, sample);
}

void append(QByteArray& text, quint16 sample) {
    appendInteger(text, sample);
}

void append(QByteArray& text, int sample) {
    appendInteger(text, sample);
}

// Writes the first <count> of six significant digits, the first worth
// 10^exponent, as "g" with six digits does for an exponent from -4 to 5:
// whole digits filled with zeros, then the rest after a point.
char* appendFixed(char* end, const char* significant, int count, int exponent) {
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i)
            *end++ = i < count ? significant[i] : '0';
        if (count > exponent + 1) {
            *end++ = '.';
            end = std::copy(significant + exponent + 1, significant + count, end);
        }
    } else {
        *end++ = '0';
        *end++ = '.';
        for (int i = -1; i > exponent; --i)
            *end++ = '0';
        end = std::copy(significant, significant + count, end);
    }
    return end;
}

// As QString::number(sample, 'g', 6) writes it: the sample rounded to six
// significant digits (a halfway case away from zero), trailing zeros
// dropped, in exponent form (sign and at least two exponent digits) where
// the exponent is below -4 or above 5, else in plain decimals. The digits
// come from the sample's seventeen correctly rounded digits; where those
// leave the rounding in doubt (exactly 5 followed by zeros), or for zero,
// infinities and not-a-number, Qt writes the number itself.
// The common case at once: a magnitude from 1e-4 up to 1e6, whose six
// digits a single product with an exact power of ten settles (its error is
// below 1e-10, so a fraction clear of one half rounds as the exact value
// does). Writes nothing and answers false for anything else.
bool appendPlain(QByteArray& text, double sample) {
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double magnitude = std::fabs(sample);
    if (!(magnitude >= 1e-4 && magnitude < 1e6))
        return false;
    int exponent = 5;
    while (magnitude < powers[exponent] && exponent > 0)
        --exponent;
    if (exponent == 0 && magnitude < 1) {
        exponent = -1;
        while (magnitude < 1 / powers[-exponent] && exponent > -4)
            --exponent;
    }
    const double scaled = magnitude * powers[5 - exponent];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;
    const int rounded = int(whole) + (fraction > 0.5 ? 1 : 0);
    if (rounded < 100000 || rounded > 999999)
        return false;
    char significant[6];
    for (int i = 5, rest = rounded; i >= 0; --i, rest /= 10)
        significant[i] = char('0' + rest % 10);
    int count = 6;
    while (count > 1 && significant[count - 1] == '0')
        --count;
    char out[16];
    char* end = out;
    if (sample < 0)
        *end++ = '-';
    end = appendFixed(end, significant, count, exponent);
    text.append(out, int(end - out));
    return true;
}

void append(QByteArray& text, double sample) {
    // Zero, common in speeds and distances at a start, is "0".
    if (sample == 0 && !std::signbit(sample)) {
        text += '0';
        return;
    }
    if (appendPlain(text, sample))
        return;
    char digits[40];
    const std::to_chars_result written =
        std::isfinite(sample) && sample != 0
            ? std::to_chars(digits, digits + sizeof digits, sample, std::chars_format::scientific,
                            16)
            : std::to_chars_result{digits, std::errc::value_too_large};
    if (written.ec != std::errc()) {
        text += QString::number(sample, 'g', 6).toLatin1();
        return;
    }
    // "-d.dddddddddddddddde+XX"
    const char* mantissa = digits + (sample < 0 ? 1 : 0);
    char significant[17];
    significant[0] = mantissa[0];
    std::memcpy(significant + 1, mantissa + 2, 16);
    int exponent = 0;
    std::from_chars(mantissa + 19 + (mantissa[19] == '+' ? 1 : 0), written.ptr, exponent);
    const bool rest = std::any_of(significant + 7, significant + 17, [](char c) { return c != '0'; });
    if (significant[6] == '5' && !rest) {
        text += QString::number(sample, 'g', 6).toLatin1();
        return;
    }
    if (significant[6] >= '5') {
        int at = 5;
        while (at >= 0 && significant[at] == '9')
            significant[at--] = '0';
        if (at >= 0) {
            ++significant[at];
        } else {
            significant[0] = '1';
            ++exponent;
        }
    }
    int count = 6;
    while (count > 1 && significant[count - 1] == '0')
        --count;

    char out[32];
    char* end = out;
    if (sample < 0)
        *end++ = '-';
    if (exponent < -4 || exponent > 5) {
        *end++ = significant[0];
        if (count > 1) {
            *end++ = '.';
            end = std::copy(significant + 1, significant + count, end);
        }
        *end++ = 'e';
        *end++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            *end++ = '0';
        end = std::to_chars(end, out + sizeof out, magnitude).ptr;
    } else {
        end = appendFixed(end, significant, count, exponent);
    }
    text.append(out, int(end - out));
}

void parse(const QString& piece, quint8& sample) {
    bool ok = false;
    const int value = piece.toInt(&ok);
    sample = ok ? quint8(value) : 0;
}

void parse(const QString& piece, quint16& sample) {
    // Read as a number and truncated; a value no integer can hold is 0.
    const double value = std::trunc(piece.toDouble());
    const bool fits = std::isfinite(value) && std::fabs(value) < 9.0e18;
    sample = fits ? quint16(qint64(value)) : 0;
}

void parse(const QString& piece, int& sample) {
    sample = piece.toInt();
}

void parse(const QString& piece, double& sample) {
    sample = piece.toDouble();
}

} // namespace Samples

QString SleepIndexesConverter::toString(const QVariant& value) const {
    const Object::SleepIndexes* list = valueOf<Object::SleepIndexes>(value);
    if (!list || !*list || (*list)->isEmpty())
        return QString();
    QString text;
    for (const Object::SleepIndex& index : **list) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QStringLiteral("%1:%2").arg(index.lower()).arg(index.upper());
    }
    return text;
}

QVariant SleepIndexesConverter::fromString(const QString& text) const {
    // -1 is what the writer gives for a missing end, so it reads back as -1.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(-1|\\d{1,4}):(-1|\\d{1,4})")));
    auto* list = new QList<Object::SleepIndex>();
    for (const QString& piece : text.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        const QRegularExpressionMatch match = pattern.match(piece);
        if (match.hasMatch())
            list->append(Object::SleepIndex(match.captured(1).toInt(), match.captured(2).toInt()));
        else
            list->append(Object::SleepIndex(0, 0));
    }
    return QVariant(type(), &list);
}

namespace {

// Whether the two images make the same PNG file: the same size, format,
// colours, resolution, offset, texts and bytes.
bool sameImageFile(const QImage& a, const QImage& b) {
    if (a.cacheKey() == b.cacheKey())
        return true;
    if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable() ||
        a.dotsPerMeterX() != b.dotsPerMeterX() || a.dotsPerMeterY() != b.dotsPerMeterY() ||
        a.offset() != b.offset() || a.colorSpace() != b.colorSpace() ||
        a.textKeys() != b.textKeys())
        return false;
    for (const QString& key : a.textKeys()) {
        if (a.text(key) != b.text(key))
            return false;
    }
    const auto lineBytes = static_cast<std::size_t>((qint64(a.width()) * a.depth() + 7) / 8);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), lineBytes) != 0)
            return false;
    }
    return true;
}

} // namespace

QString PixmapConverter::toString(const QVariant& value) const {
    const QImage* image = valueOf<QImage>(value);
    if (!image || image->isNull())
        return QString();
    {
        const QMutexLocker locker(&m_keptLock);
        for (const QPair<QImage, QString>& kept : qAsConst(m_kept)) {
            if (sameImageFile(kept.first, *image))
                return kept.second;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image->save(&buffer, "png");
    const QString text = QString::fromLatin1(bytes.toBase64());
    const QMutexLocker locker(&m_keptLock);
    if (m_kept.size() == keptImages)
        m_kept.removeFirst();
    m_kept.append(qMakePair(*image, text));
    return text;
}

QVariant PixmapConverter::fromString(const QString& text) const {
    QImage image;
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is fixed and never guessed from the content: a text that is
    // no PNG is refused, not handed to whichever decoder claims it.
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize declared = reader.size();
    if (declared.isValid() && !declared.isEmpty() && declared.width() <= maxImageSide &&
        declared.height() <= maxImageSide && reader.read(&image))
        return QVariant(type(), &image);
    image = QImage();
    return QVariant(type(), &image);
}

namespace {

constexpr int kPointSize = 21;

void putDouble(char* at, double value) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToBigEndian(bits, at);
}

double getDouble(const char* at) {
    const quint64 bits = qFromBigEndian<quint64>(at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray encode(const Location& route) {
    QByteArray bytes(route.size() * kPointSize, '\0');
    char* at = bytes.data();
    for (const RoutePoint& point : route) {
        putDouble(at, point.latitude);
        putDouble(at + 8, point.longitude);
        qToBigEndian(point.timeOffset, at + 16);
        at[20] = char(point.fixAndSatellites);
        at += kPointSize;
    }
    return bytes.toBase64();
}

} // namespace

QString RouteLocationConverter::toString(const QVariant& value) const {
    const Location* route = valueOf<Location>(value);
    if (!route)
        return QString();
    if (route->isEmpty())
        return QStringLiteral("");
    return QString::fromLatin1(encode(*route));
}

QVariant RouteLocationConverter::fromString(const QString& text) const {
    Location route = stringToList(text);
    return QVariant(type(), &route);
}

QString RouteLocationConverter::listToString(const Location& route) {
    return route.isEmpty() ? QString() : QString::fromLatin1(encode(route));
}

Location RouteLocationConverter::stringToList(const QString& text) {
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    Location route;
    for (int at = 0; at + kPointSize <= bytes.size(); at += kPointSize) {
        const char* point = bytes.constData() + at;
        RoutePoint p;
        p.latitude = getDouble(point);
        p.longitude = getDouble(point + 8);
        p.timeOffset = qFromBigEndian<qint32>(point + 16);
        p.fixAndSatellites = quint8(point[20]);
        route.append(p);
    }
    return route;
}

CustomEnumConverter::CustomEnumConverter(const QMetaObject* meta, const char* enumName, int type)
    : TypedConverter(type), m_meta(meta), m_index(meta->indexOfEnumerator(enumName)) {
    if (m_index < 0) {
        throw Transform::ConfigurationException(
            QStringLiteral("Class %1 does not contain enumeration %2!")
                .arg(QString::fromLatin1(meta->className()))
                .arg(QString::fromLatin1(enumName)));
    }
}

QString CustomEnumConverter::toString(const QVariant& value) const {
    bool ok = false;
    const int number = value.toInt(&ok);
    const char* key = ok ? m_meta->enumerator(m_index).valueToKey(number) : nullptr;
    return key ? QString::fromLocal8Bit(key) : QString();
}

QVariant CustomEnumConverter::fromString(const QString& text) const {
    return read(text, nullptr);
}

QVariant CustomEnumConverter::read(const QString& text, bool* lawful) const {
    // The keys compared as they stand: Qt's own lookup would also take a
    // key qualified with its class's name.
    const QMetaEnum enumeration = m_meta->enumerator(m_index);
    return QVariant(Transform::enumValueFromText(
        text, lawful, [&enumeration](const QStringRef& key, int& value) {
            for (int i = 0; i < enumeration.keyCount(); ++i) {
                if (key == QLatin1String(enumeration.key(i))) {
                    value = enumeration.value(i);
                    return true;
                }
            }
            return false;
        }));
}

} // namespace ValueConverters
} // namespace Converters
} // namespace Corvid
