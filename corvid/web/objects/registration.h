// Registration of web classes and list types with the mapping library's
// configuration, under the exact type names that Qt and the library find
// them by.
#pragma once

#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/nullableconverter.h"

#include "otransform/configuration.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace Common {

// Registers T with Qt under its name (a name already known keeps its id) and
// with the configuration, which keeps the new factory. Returns the Qt id.
template <typename T>
int registerClass(Transform::Configuration& configuration, const char* name) {
    const int id = qRegisterMetaType<T>(name);
    configuration.registerClass(id, new Transform::DefaultFactory<T>());
    return id;
}

// Registers the item type, the list type "List<item type name>" and its
// prototype (items named "item"), which the configuration keeps. Returns
// the Qt id of the list type.
template <typename T>
int registerList(Transform::Configuration& configuration, const char* itemTypeName) {
    // A class by value or a pointer to one; a known name keeps its id.
    qRegisterMetaType<T>(itemTypeName);
    const QByteArray listName =
        QStringLiteral("List<%1>").arg(QString::fromLatin1(itemTypeName)).toLatin1();
    const int id = qRegisterMetaType<Transform::List<T>>(listName.constData());
    configuration.registerList(id, new Transform::List<T>(itemTypeName, nullptr, "item"));
    return id;
}

// Registers the value type T with Qt under its name and with the
// configuration, with a new Converter made for the id. Returns the id.
template <typename T, typename Converter>
int registerValue(Transform::Configuration& configuration, const char* name) {
    const int id = qRegisterMetaType<T>(name);
    configuration.registerValue(id, new Converter(id));
    return id;
}

// Registers "Corvid::Nullable<E>" under its name with the converter of the
// enumeration E that the class of meta declares as enumName. Throws
// Transform::ConfigurationException when the class has no such enumeration.
template <typename E>
int registerNullableEnum(Transform::Configuration& configuration, const char* name,
                         const QMetaObject& meta, const char* enumName) {
    const int id = qRegisterMetaType<Corvid::Nullable<E>>(name);
    auto* enumConverter = new Corvid::CustomEnumConverter(&meta, enumName, QMetaType::Int);
    configuration.registerValue(id, new Corvid::NullableConverter<E, 0>(enumConverter, id));
    return id;
}

} // namespace Common
