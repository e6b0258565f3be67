// Entries of the type model and the model's lookups.
#include "otransform/types.h"

#include "otransform/objectfactory.h"
#include "otransform/valueconverter.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>

namespace Transform {

// Maps Qt objects and type names to registered class entries, and moves objects and property
// values in and out of QVariant. The Runtime constructor inverts the class table into Qt type ids
// first, because resolving the meta-objects depends on them. A lookup then runs from an object's
// meta-object to a descriptor to its MetaClass. That entry creates and destroys objects through
// its factory and hands out MetaProperty entries, which read and write through Qt's property
// system. The lookups change no state after construction.
MetaProperty::MetaProperty(const QMetaProperty& property, Descriptor type, const QString& itemName,
                           bool outgoing)
    : m_property(property), m_type(type), m_name(QString::fromLatin1(property.name())),
      m_itemName(itemName), m_outgoing(outgoing) {
    // A property that fails either test keeps m_readType at 0, which sends read() to
    // QMetaProperty::read.
    if (property.isReadable() && !property.isEnumType()) {
        const int id = property.userType();
        if (id != QMetaType::UnknownType)
            m_readType = id;
    }
}

QVariant MetaProperty::read(const QObject* object) const {
    if (!object)
        return QVariant();
    if (!m_readType)
        return m_property.read(object);
    // What QMetaProperty::read does once it has the type.
    int status = -1;
    QVariant value;
    // Slot 0 is where the getter stores its result, slot 1 a variant that a metacall may fill
    // directly, slot 2 a status that stays -1 unless it does.
    void* argv[] = {nullptr, &value, &status};
    if (m_readType == QMetaType::QVariant) {
        argv[0] = &value;
    } else {
        // The null copy argument gives a default-constructed value of the type, so the getter has
        // storage to assign to. Its address must be taken after this assignment.
        value = QVariant(m_readType, nullptr);
        argv[0] = value.data();
    }
    QMetaObject::metacall(const_cast<QObject*>(object), QMetaObject::ReadProperty,
                          m_property.propertyIndex(), argv);
    if (status != -1)
        return value;
    // A changed slot 0 means the metacall pointed at storage of its own, so the value is copied
    // from there.
    if (m_readType != QMetaType::QVariant && argv[0] != value.data())
        return QVariant(m_readType, argv[0]);
    return value;
}

bool MetaProperty::write(QObject* object, const QVariant& value) const {
    const bool written = object && m_property.write(object, value);
    if (!written) {
        qWarning() << "Failed to write property" << m_property.name() << "("
                   << m_property.typeName() << ")"
                   << "to" << (object ? object->metaObject()->className() : "null") << "with value"
                   << value;
    }
    return written;
}

MetaClass::MetaClass(Descriptor type, ObjectFactory* factory, const QList<MetaProperty>& properties,
                     const QByteArray& itemKey)
    : m_type(type), m_factory(factory), m_properties(properties) {
    if (itemKey.isNull())
        return;
    // The first match wins; without one m_itemKey stays -1 and itemKey() gives null. Keeping an
    // index lets a copied MetaClass refer to its own list.
    for (int i = 0; i < m_properties.size(); ++i) {
        if (itemKey == m_properties.at(i).name()) {
            m_itemKey = i;
            break;
        }
    }
}

const char* MetaClass::typeName() const {
    return QMetaType::typeName(MetaType::qtype(m_type));
}

QObject* MetaClass::create() const {
    return m_factory ? m_factory->create() : nullptr;
}

void MetaClass::destroy(QObject* object) const {
    if (object && m_factory)
        m_factory->destroy(object);
}

QVariant MetaClass::toVariant(QObject* object) const {
    const int id = MetaType::qtype(m_type);
    // The value of a pointer type is the pointer itself, hence the address of the local variable.
    // A null object thus gives a valid variant holding null, while a class entry gives an invalid
    // one.
    if (MetaType::isPointer(m_type))
        return QVariant(id, &object);
    if (!object)
        return QVariant();
    return QVariant(id, object);
}

QObject* MetaClass::fromVariant(const QVariant& value) const {
    // The type id must match exactly: a variant holding a pointer to a derived class gives null
    // here.
    if (!value.isValid() || value.userType() != MetaType::qtype(m_type))
        return nullptr;
    if (MetaType::isPointer(m_type))
        return *static_cast<QObject* const*>(value.constData());
    // The result points into the variant's own storage, so it must not outlive that data or be
    // deleted. The cast also relies on QObject being at the start of the class.
    return static_cast<QObject*>(const_cast<void*>(value.constData()));
}

const MetaProperty* MetaClass::property(const QString& name) const {
    for (const auto& property : m_properties) {
        if (property.nameText() == name)
            return &property;
    }
    return nullptr;
}

namespace Config {

Runtime::Runtime(const QHash<Descriptor, MetaClass*>& classes,
                 const QHash<Descriptor, ValueConverter*>& converters,
                 const QHash<Descriptor, MetaCollection*>& collections,
                 const QList<const QMetaObject*>& metaObjects, const ConverterPool& ownedConverters)
    : m_classes(classes), m_converters(converters), m_collections(collections),
      m_ownedConverters(ownedConverters) {
    for (auto it = m_classes.cbegin(); it != m_classes.cend(); ++it)
        m_typeIds.insert(MetaType::qtype(it.key()), it.key());
    // Remembers what the name lookup answers now, so that it is not repeated
    // for every object of these classes.
    for (const QMetaObject* meta : metaObjects) {
        const Descriptor d = m_typeIds.value(typeIdOf(meta), 0);
        if (d)
            m_metaObjects.insert(meta, d);
    }
}

int Runtime::typeIdOf(const QMetaObject* meta) const {
    const QByteArray className = QByteArray(meta->className());
    int id = QMetaType::type(className.constData());
    if (id == QMetaType::UnknownType) {
        // The full name goes first, then its last part: "A::B::Item" has its last "::" at 4, so
        // "Item" is tried.
        const int colons = className.lastIndexOf("::");
        if (colons >= 0)
            id = QMetaType::type(className.mid(colons + 2).constData());
    }
    return id;
}

// The model owns the class and collection entries it was given. Converters are not deleted here;
// m_ownedConverters only drops its shared references.
Runtime::~Runtime() {
    qDeleteAll(m_classes);
    qDeleteAll(m_collections);
}

Descriptor Runtime::descriptor(const char* typeName) const {
    if (!typeName)
        return 0;
    const int id = QMetaType::type(typeName);
    if (id == QMetaType::UnknownType)
        return 0;
    return m_typeIds.value(id, 0);
}

const MetaClass* Runtime::metaClass(const QObject* object) const {
    if (!object)
        return nullptr;
    const QMetaObject* meta = object->metaObject();
    const auto known = m_metaObjects.constFind(meta);
    if (known != m_metaObjects.cend())
        return metaClass(known.value());
    // Reached for meta-objects the constructor was not given or could not resolve. Only the
    // object's own class name is tried, so an unregistered subclass does not fall back to its
    // base's entry.
    const int id = typeIdOf(meta);
    if (id == QMetaType::UnknownType)
        return nullptr;
    return metaClass(m_typeIds.value(id, 0));
}

const MetaClass* Runtime::metaClass(Descriptor descriptor) const {
    return m_classes.value(descriptor, nullptr);
}

const MetaCollection* Runtime::metaCollection(Descriptor descriptor) const {
    return m_collections.value(descriptor, nullptr);
}

const ValueConverter* Runtime::converter(Descriptor descriptor) const {
    return m_converters.value(descriptor, nullptr);
}

QList<const MetaClass*> Runtime::derivedClasses(Descriptor descriptor) const {
    QList<const MetaClass*> derived;
    // Qt knows the class of a pointer type; a class is found among the
    // registered ones.
    const QMetaObject* base =
        MetaType::isPointer(descriptor) ? QMetaType::metaObjectForType(MetaType::qtype(descriptor))
                                        : m_metaObjects.key(descriptor, nullptr);
    if (!base)
        return derived;
    for (auto it = m_metaObjects.cbegin(); it != m_metaObjects.cend(); ++it) {
        // QMetaObject::inherits counts a class as inheriting itself, so the base needs its own
        // test.
        if (it.key() == base || !it.key()->inherits(base))
            continue;
        if (const MetaClass* entry = metaClass(it.value()))
            derived.append(entry);
    }
    return derived;
}

} // namespace Config

} // namespace Transform
