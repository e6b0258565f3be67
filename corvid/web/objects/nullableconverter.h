// Corvid::NullableConverter: the value converters of the nullable web
// values. An absent value is the null text and the empty text reads as
// absent; a present value is the text of the value inside.
#pragma once

#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/valueconverters.h"

#include "otransform/valueconverter.h"

#include <QScopedPointer>
#include <QString>
#include <QVariant>

#include <limits>

namespace Corvid {

namespace Nullables {

// The present value held by a variant of the given nullable type, or null.
template <typename T>
const T* presentValue(const QVariant& value, int type) {
    if (!value.isValid() || value.userType() != type)
        return nullptr;
    const auto* nullable = static_cast<const Nullable<T>*>(value.constData());
    return nullable->isNull() ? nullptr : &nullable->value();
}

template <typename T>
QVariant variant(int type, const T* value) {
    const Nullable<T> nullable(value);
    return QVariant(type, &nullable);
}

// Texts of the inner values: doubles with 15 significant digits.
inline QString text(int value) {
    return QString::number(value);
}
inline QString text(double value) {
    return Transform::doubleText(value);
}
inline QString text(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// XML Schema's lexical forms of int, double and boolean, white space
// around them collapsed: false for a text of no lawful form. A double is a
// quantity, finite.
inline bool parse(const QString& text, int& value) {
    qint64 read = 0;
    if (!Transform::integerFromText(text, std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max(), read))
        return false;
    value = int(read);
    return true;
}
inline bool parse(const QString& text, double& value) {
    return Converters::ValueConverters::quantityFromText(text, value);
}
inline bool parse(const QString& text, bool& value) {
    return Transform::booleanFromText(text, value);
}

} // namespace Nullables

// T is int, double or bool; N is the Qt type id of T.
template <typename T, int N>
class NullableConverter : public Transform::ValueConverter {
public:
    explicit NullableConverter(int nullableType) : m_type(nullableType) {}
    int type() const override { return m_type; }
    QString toString(const QVariant& value) const override {
        const T* present = Nullables::presentValue<T>(value, m_type);
        return present ? Nullables::text(*present) : QString();
    }
    QVariant fromString(const QString& text) const override { return read(text, nullptr); }
    // The empty (or blank) text is absent; any other text of no lawful
    // form is a present 0 or false, and unlawful.
    QVariant read(const QString& text, bool* lawful) const override {
        if (Transform::isBlankText(text)) {
            if (lawful)
                *lawful = true;
            return Nullables::variant<T>(m_type, nullptr);
        }
        T value{};
        const bool read = Nullables::parse(text, value);
        if (!read)
            value = T{};
        if (lawful)
            *lawful = read;
        return Nullables::variant<T>(m_type, &value);
    }

private:
    int m_type;
};

// An enumeration E, written as its key names and read as every
// enumeration is (Transform::enumValueFromText): the blank text is absent;
// a text that names no key is unlawful, and reads as a present -1, which
// has no key and so is written as nothing.
template <typename E>
class NullableConverter<E, 0> : public Transform::ValueConverter {
public:
    // Takes over the enumeration converter.
    NullableConverter(CustomEnumConverter* enumConverter, int nullableType)
        : m_enumConverter(enumConverter), m_type(nullableType) {}
    int type() const override { return m_type; }
    QString toString(const QVariant& value) const override {
        const E* present = Nullables::presentValue<E>(value, m_type);
        return present ? m_enumConverter->toString(QVariant(int(*present))) : QString();
    }
    QVariant fromString(const QString& text) const override { return read(text, nullptr); }
    QVariant read(const QString& text, bool* lawful) const override {
        if (Transform::isBlankText(text)) {
            if (lawful)
                *lawful = true;
            return Nullables::variant<E>(m_type, nullptr);
        }
        const E value = E(m_enumConverter->read(text, lawful).toInt());
        return Nullables::variant<E>(m_type, &value);
    }

private:
    QScopedPointer<CustomEnumConverter> m_enumConverter;
    int m_type;
};

} // namespace Corvid
