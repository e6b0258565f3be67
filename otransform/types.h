// The frozen type model: descriptors of every registered class, pointer,
// value, enumeration, flags and collection type, and their entries.
#pragma once

#include "otransform/metatype.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QSharedPointer>
#include <QVariant>

class QObject;

namespace Transform {

class ObjectFactory;
class ValueConverter;

class MetaProperty {
public:
    // `itemName`: for a collection property, the element name that a fresh
    // object's collection gives its items (null when it names none).
    MetaProperty(const QMetaProperty& property, Descriptor type,
                 const QString& itemName = QString(), bool outgoing = false);

    Descriptor type() const { return m_type; }
    int qtype() const { return MetaType::qtype(m_type); }
    const char* name() const { return m_property.name(); }
    // The name as text, made once: readers report it for every object.
    const QString& nameText() const { return m_name; }
    QVariant read(const QObject* object) const;
    // Qt's write result; a failure also goes to Qt's warning channel.
    bool write(QObject* object, const QVariant& value) const;
    bool isValue() const { return MetaType::isAnyValue(m_type); }
    bool isObject() const { return MetaType::isClass(m_type) || MetaType::isPointer(m_type); }
    bool isCollection() const { return MetaType::isCollection(m_type); }
    // The element name of the items of a collection property as the class
    // writes them; null: each item is named after its own class.
    const QString& itemName() const { return m_itemName; }
    // A part that only the documents written carry
    // (Configuration::registerOutgoingPart).
    bool isOutgoing() const { return m_outgoing; }

private:
    QMetaProperty m_property;
    Descriptor m_type;
    QString m_name;
    QString m_itemName;
    bool m_outgoing = false;
    // The Qt type of the value a read gives, found once: Qt's own read looks
    // a class's type up by name in the global registry at every call. 0
    // where Qt's read is kept (enumerations, types not known when the model
    // was built).
    int m_readType = 0;
};

class MetaClass {
public:
    // `itemKey`: the name of the property that tells the class's objects
    // apart as items of a list (null: none does).
    MetaClass(Descriptor type, ObjectFactory* factory, const QList<MetaProperty>& properties,
              const QByteArray& itemKey = QByteArray());

    Descriptor type() const { return m_type; }
    const char* typeName() const;
    QObject* create() const;
    void destroy(QObject* object) const;
    // A pointer entry stores the address, a class entry a copy of the object.
    QVariant toVariant(QObject* object) const;
    // The stored pointer, or the object inside the variant; null when the
    // variant does not hold this entry's type.
    QObject* fromVariant(const QVariant& value) const;
    const MetaProperty* property(const QString& name) const;
    const QList<MetaProperty>& properties() const { return m_properties; }
    ObjectFactory* factory() const { return m_factory; }
    // The value property by which the program matches or places the
    // class's objects as items of a list (Configuration::registerItemKey,
    // its own or a base class's); null where none does.
    const MetaProperty* itemKey() const {
        return m_itemKey < 0 ? nullptr : &m_properties.at(m_itemKey);
    }

private:
    Descriptor m_type;
    ObjectFactory* m_factory;
    QList<MetaProperty> m_properties;
    int m_itemKey = -1;
};

class MetaCollection {
public:
    MetaCollection(Descriptor type, Descriptor key, Descriptor item)
        : m_type(type), m_key(key), m_item(item) {}
    Descriptor type() const { return m_type; }
    Descriptor keyDescriptor() const { return m_key; }
    Descriptor itemDescriptor() const { return m_item; }

private:
    Descriptor m_type;
    Descriptor m_key;
    Descriptor m_item;
};

// Read-only once built; any number of threads may read one model at once.
class Types {
public:
    virtual ~Types() = default;
    // Only classes and pointer types are found; 0 otherwise.
    virtual Descriptor descriptor(const char* typeName) const = 0;
    virtual const MetaClass* metaClass(const QObject* object) const = 0;
    virtual const MetaClass* metaClass(Descriptor descriptor) const = 0;
    virtual const MetaCollection* metaCollection(Descriptor descriptor) const = 0;
    virtual const ValueConverter* converter(Descriptor descriptor) const = 0;
    // The entries of the registered classes that derive from the class of
    // a class or pointer descriptor (not that class itself), in no set
    // order: the classes whose objects a list of that class may hold.
    virtual QList<const MetaClass*> derivedClasses(Descriptor descriptor) const = 0;
};

namespace Config {

// Objects that the library made for itself and that models keep using.
typedef QList<QSharedPointer<ValueConverter>> ConverterPool;

class Runtime : public Types {
public:
    Runtime(const QHash<Descriptor, MetaClass*>& classes,
            const QHash<Descriptor, ValueConverter*>& converters,
            const QHash<Descriptor, MetaCollection*>& collections,
            const QList<const QMetaObject*>& metaObjects, const ConverterPool& ownedConverters);
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Descriptor descriptor(const char* typeName) const override;
    const MetaClass* metaClass(const QObject* object) const override;
    const MetaClass* metaClass(Descriptor descriptor) const override;
    const MetaCollection* metaCollection(Descriptor descriptor) const override;
    const ValueConverter* converter(Descriptor descriptor) const override;
    QList<const MetaClass*> derivedClasses(Descriptor descriptor) const override;

private:
    int typeIdOf(const QMetaObject* meta) const;

    QHash<Descriptor, MetaClass*> m_classes;
    QHash<Descriptor, ValueConverter*> m_converters;
    QHash<Descriptor, MetaCollection*> m_collections;
    QHash<int, Descriptor> m_typeIds;
    // Registered classes by meta-object: spares a name lookup in Qt's
    // global type registry for every object met.
    QHash<const QMetaObject*, Descriptor> m_metaObjects;
    ConverterPool m_ownedConverters;
};

} // namespace Config

} // namespace Transform
