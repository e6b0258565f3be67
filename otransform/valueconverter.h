// Value converters: the text form of every value, enumeration and flags
// property, with the built-in converters for Qt's basic types.
#pragma once

#include "otransform/metatype.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <limits>

namespace Transform {

class ValueConverter {
public:
    virtual ~ValueConverter() = default;
    virtual int type() const = 0;
    // The null QString says the value is absent; the empty one is a value.
    virtual QString toString(const QVariant& value) const = 0;
    // A text of no lawful form reads as the type's default value.
    virtual QVariant fromString(const QString& text) const = 0;
    // The value of `text` as fromString gives it; `lawful`, when given, says
    // whether the text was a lawful form of the type, so that a reader can
    // refuse a document rather than take the default for what it could not
    // read. The empty text is lawful: it stands for the absent or default
    // value. Converters without lexical forms of their own call every text
    // lawful.
    virtual QVariant read(const QString& text, bool* lawful) const {
        if (lawful)
            *lawful = true;
        return fromString(text);
    }
};

// XML Schema's lexical forms, white space around the text collapsed away
// (whiteSpace="collapse": XML's space, tab, CR and LF; what is left inside
// makes the form unlawful). Each is false, with `value` untouched, for a
// text of no lawful form, the empty text among them.
// xsd:boolean: "true", "false", "1" or "0", in these letters only.
bool booleanFromText(const QString& text, bool& value);
// The integer types: an optional sign and decimal digits (leading zeros
// allowed), within [lowest, highest]; no fraction, no exponent.
bool integerFromText(const QString& text, qint64 lowest, qint64 highest, qint64& value);
// The unsigned ones: as above up to `highest`; "-0" is lawful, as zero.
bool unsignedFromText(const QString& text, quint64 highest, quint64& value);
// xsd:double (and xsd:decimal, whose forms it holds): "1.5", ".5", "-0",
// "1e3", "1.5E-7", "INF", "+INF", "-INF", "NaN"; a magnitude beyond the
// double's range is an infinity, one below it zero. Qt's own texts of the
// infinities and not-a-number ("inf", "-inf", "nan"), which the program
// writes, read too.
bool doubleFromText(const QString& text, double& value);
// Whether the text holds nothing but white space: after collapsing, the
// empty text, which stands for the absent value.
bool isBlankText(const QString& text);
// The text without the white space around it, as XML Schema's collapse
// leaves it for a value's lexical form: what readers of other forms scan.
QStringRef collapsedText(const QString& text);

// Converts through QVariant's own conversions; a text that does not convert
// gives the default value of T.
template <typename T, int Id>
class QVariantConverter : public ValueConverter {
public:
    int type() const override { return Id; }
    QString toString(const QVariant& value) const override { return value.toString(); }
    QVariant fromString(const QString& text) const override {
        QVariant v(text);
        if (!v.convert(Id))
            return QVariant(Id, nullptr);
        return v;
    }
    // The types with lexical forms of XML Schema (booleans, numbers, dates
    // and times) tell a text of no lawful form; every text of the others
    // is lawful.
    QVariant read(const QString& text, bool* lawful) const override {
        return ValueConverter::read(text, lawful);
    }
};

// The value a lexical reader gave, or the default for an unlawful text;
// blank texts are lawful and read as the default.
template <typename T>
QVariant lexicalValue(bool read, const T& value, const QString& text, bool* lawful) {
    if (!read) {
        if (lawful)
            *lawful = isBlankText(text);
        return QVariant::fromValue(T());
    }
    if (lawful)
        *lawful = true;
    return QVariant::fromValue(value);
}

// The text QString::number(value, 'g', 15) gives: 15 significant digits,
// not the shortest round-trip form; made without Qt's general number
// formatting where the standard library gives the same digits.
QString doubleText(double value);

// Doubles keep 15 significant digits, not the shortest round-trip form.
template <>
inline QString QVariantConverter<double, QMetaType::Double>::toString(const QVariant& value) const {
    if (!value.isValid())
        return QString();
    return doubleText(value.toDouble());
}

template <>
inline QVariant QVariantConverter<bool, QMetaType::Bool>::read(const QString& text,
                                                               bool* lawful) const {
    bool value = false;
    return lexicalValue(booleanFromText(text, value), value, text, lawful);
}

template <>
inline QVariant QVariantConverter<bool, QMetaType::Bool>::fromString(const QString& text) const {
    return read(text, nullptr);
}

template <>
inline QVariant QVariantConverter<double, QMetaType::Double>::read(const QString& text,
                                                                   bool* lawful) const {
    double value = 0;
    return lexicalValue(doubleFromText(text, value), value, text, lawful);
}

template <>
inline QVariant
QVariantConverter<double, QMetaType::Double>::fromString(const QString& text) const {
    return read(text, nullptr);
}

// A number out of the type's range is no lawful form of it: it reads as 0,
// never as the number cut down.
template <>
inline QVariant QVariantConverter<int, QMetaType::Int>::read(const QString& text,
                                                             bool* lawful) const {
    qint64 value = 0;
    const bool read = integerFromText(text, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max(), value);
    return lexicalValue(read, int(value), text, lawful);
}

template <>
inline QVariant QVariantConverter<int, QMetaType::Int>::fromString(const QString& text) const {
    return read(text, nullptr);
}

template <>
inline QVariant QVariantConverter<uint, QMetaType::UInt>::read(const QString& text,
                                                               bool* lawful) const {
    quint64 value = 0;
    const bool read = unsignedFromText(text, std::numeric_limits<uint>::max(), value);
    return lexicalValue(read, uint(value), text, lawful);
}

template <>
inline QVariant QVariantConverter<uint, QMetaType::UInt>::fromString(const QString& text) const {
    return read(text, nullptr);
}

template <>
inline QVariant QVariantConverter<qlonglong, QMetaType::LongLong>::read(const QString& text,
                                                                        bool* lawful) const {
    qint64 value = 0;
    const bool read = integerFromText(text, std::numeric_limits<qint64>::min(),
                                      std::numeric_limits<qint64>::max(), value);
    return lexicalValue(read, qlonglong(value), text, lawful);
}

template <>
inline QVariant
QVariantConverter<qlonglong, QMetaType::LongLong>::fromString(const QString& text) const {
    return read(text, nullptr);
}

template <>
inline QVariant QVariantConverter<qulonglong, QMetaType::ULongLong>::read(const QString& text,
                                                                          bool* lawful) const {
    quint64 value = 0;
    const bool read = unsignedFromText(text, std::numeric_limits<quint64>::max(), value);
    return lexicalValue(read, qulonglong(value), text, lawful);
}

template <>
inline QVariant
QVariantConverter<qulonglong, QMetaType::ULongLong>::fromString(const QString& text) const {
    return read(text, nullptr);
}

template <>
inline QString QVariantConverter<QTime, QMetaType::QTime>::toString(const QVariant& value) const {
    return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}

// QVariant reads a QChar only from a number, which would turn every written
// character into NUL when read back: a one-character text is that character.
template <>
inline QVariant QVariantConverter<QChar, QMetaType::QChar>::fromString(const QString& text) const {
    if (text.size() == 1)
        return QVariant(text.at(0));
    QVariant v(text);
    if (!v.convert(QMetaType::QChar))
        return QVariant(QChar());
    return v;
}

// The program's own form of a clock time: the final Z is a literal, the
// time is written as the value holds it.
inline QString dateTimeFormat() {
    return QStringLiteral("yyyy-MM-dd'T'hh:mm:ss.zzz'Z'");
}

// Date-times are of two kinds. A value of the UTC spec is a clock time
// (its fields, which name no zone): written as QDateTime's toString gives
// it with that format. A value of any other spec (local time, an offset, a
// zone) names an instant: written as its time in UTC in that form with the
// offset "+00:00" for the Z, so that it reads back as the same instant
// whatever zone it had or the reader has. Made without Qt's general
// date-time formatting where the text is the plain form (replies carry
// every exercise's times).
QString dateTimeText(const QDateTime& value);

// The readers of every lexical form of XML Schema's dateTime, date and time
// (services write them in many: with a fraction of any length or none, with
// "Z", an offset or no zone, with white space around them), each as one
// scan without Qt's general parsing. A text of no lawful form (a day or an
// hour that does not exist, 24:00:00 with more than zeros, a zone beyond
// 14 hours, anything more) gives the invalid value.
// A date-time with "Z" or without a zone is the clock time written, held
// with the UTC spec (its fields are that clock time). One with an offset
// ("+00:00" too) names an instant: held in the UTC zone (spec
// Qt::TimeZone), so that its fields are the time of that instant under the
// program's "Z", and compare and read as that clock time, while its spec
// keeps that the text named an instant (what a reader that turns instants
// into this computer's clock needs). Milliseconds are the fraction cut
// after three digits.
QDateTime dateTimeFromText(const QString& text);
// The day named: a zone after it moves nothing.
QDate dateFromText(const QString& text);
// The time of day named: a zone after it moves nothing; 24:00:00 is 00:00.
QTime timeFromText(const QString& text);

template <>
inline QString
QVariantConverter<QDateTime, QMetaType::QDateTime>::toString(const QVariant& value) const {
    return dateTimeText(value.toDateTime());
}

template <>
inline QVariant
QVariantConverter<QDateTime, QMetaType::QDateTime>::fromString(const QString& text) const {
    return QVariant(dateTimeFromText(text));
}

// A date or time that does not read is the invalid value, which no lawful
// text gives.
template <>
inline QVariant QVariantConverter<QDateTime, QMetaType::QDateTime>::read(const QString& text,
                                                                         bool* lawful) const {
    const QDateTime value = dateTimeFromText(text);
    if (lawful)
        *lawful = value.isValid() || isBlankText(text);
    return QVariant(value);
}

template <>
inline QVariant QVariantConverter<QDate, QMetaType::QDate>::fromString(const QString& text) const {
    return QVariant(dateFromText(text));
}

template <>
inline QVariant QVariantConverter<QDate, QMetaType::QDate>::read(const QString& text,
                                                                 bool* lawful) const {
    const QDate value = dateFromText(text);
    if (lawful)
        *lawful = value.isValid() || isBlankText(text);
    return QVariant(value);
}

template <>
inline QVariant QVariantConverter<QTime, QMetaType::QTime>::fromString(const QString& text) const {
    return QVariant(timeFromText(text));
}

template <>
inline QVariant QVariantConverter<QTime, QMetaType::QTime>::read(const QString& text,
                                                                 bool* lawful) const {
    const QTime value = timeFromText(text);
    if (lawful)
        *lawful = value.isValid() || isBlankText(text);
    return QVariant(value);
}

// An optional value: one pointer to a heap copy, null when absent. Registered
// with Qt as "Nullable<int>" for T = int.
template <typename T>
class Nullable {
public:
    Nullable() = default;
    explicit Nullable(const T& value) : m_value(new T(value)) {}
    Nullable(const Nullable& other) : m_value(other.m_value ? new T(*other.m_value) : nullptr) {}
    Nullable& operator=(const Nullable& other) {
        if (this != &other) {
            T* copy = other.m_value ? new T(*other.m_value) : nullptr;
            delete m_value;
            m_value = copy;
        }
        return *this;
    }
    ~Nullable() { delete m_value; }

    bool isNull() const { return m_value == nullptr; }
    const T* value() const { return m_value; }
    bool operator==(const Nullable& other) const {
        if (!m_value || !other.m_value)
            return m_value == other.m_value;
        return *m_value == *other.m_value;
    }

private:
    T* m_value = nullptr;
};

template <typename T, int Id>
class NullableConverter;

// "Nullable<int>": absent reads from and writes to the null text.
template <>
class NullableConverter<int, QMetaType::Int> : public ValueConverter {
public:
    explicit NullableConverter(int nullableType) : m_nullableType(nullableType) {}
    int type() const override { return QMetaType::Int; }
    int nullableType() const { return m_nullableType; }
    QString toString(const QVariant& value) const override;
    // The empty (or blank) text is absent; any other text of no lawful
    // form of an int reads as a present 0.
    QVariant fromString(const QString& text) const override;
    QVariant read(const QString& text, bool* lawful) const override;

private:
    int m_nullableType;
};

// What an enumeration holds for the absent value: a blank text reads as
// it, and since no key names it (in an enumeration without a key of -1)
// it is written as nothing. An enumeration read by the library must be
// able to hold it: fixed to int, or with a negative key.
constexpr int absentEnumValue = -1;

// The one rule by which every enumeration's text is read: its key, the
// white space around it collapsed away as around any other value, matched
// exactly, letter case and all. The blank text is lawful and reads as the
// absent value; a text that names no key (another case, a key the program
// does not know) is unlawful and reads as the absent value too, never as
// some key. `keyValue(key, value)` looks a key up: false when none has it.
template <typename KeyValue>
int enumValueFromText(const QString& text, bool* lawful, const KeyValue& keyValue) {
    const QStringRef key = collapsedText(text);
    int value = absentEnumValue;
    const bool read = key.isEmpty() || keyValue(key, value);
    if (lawful)
        *lawful = read;
    return read ? value : absentEnumValue;
}

// Integer value to key name, in the enumeration's key order.
class EnumTable {
public:
    void insert(int value, const QString& key);
    QString key(int value) const;
    // The value of the key named, or false when none is: every key reads,
    // those that share a value with a later one too.
    bool value(const QStringRef& key, int& value) const;
    const QVector<QPair<int, QString>>& entries() const { return m_entries; }

private:
    QVector<QPair<int, QString>> m_entries;
    QVector<QPair<QString, int>> m_keys;
};

// An enumeration or flags entry of the type model.
struct EnumEntry {
    Descriptor descriptor = 0;
    EnumTable table;
};

// Keys read by enumValueFromText; a value without a key (the absent one)
// writes the null text.
class EnumConverter : public ValueConverter {
public:
    explicit EnumConverter(const EnumEntry& entry) : m_entry(entry) {}
    int type() const override { return MetaType::qtype(m_entry.descriptor); }
    QString toString(const QVariant& value) const override;
    QVariant fromString(const QString& text) const override;
    QVariant read(const QString& text, bool* lawful) const override;

private:
    EnumEntry m_entry;
};

class FlagsConverter : public ValueConverter {
public:
    explicit FlagsConverter(const EnumEntry& entry) : m_entry(entry) {}
    int type() const override { return MetaType::qtype(m_entry.descriptor); }
    QString toString(const QVariant& value) const override;
    QVariant fromString(const QString& text) const override;

private:
    EnumEntry m_entry;
};

} // namespace Transform
