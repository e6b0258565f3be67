// Nullable, enumeration and flags converters.
#include "otransform/valueconverter.h"

#include <QStringList>

namespace Transform {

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
