// The type registry and the checks and steps that turn it into a type model.
#include "otransform/configuration.h"

#include "otransform/collection.h"
#include "otransform/objectfactory.h"
#include "otransform/types.h"
#include "otransform/valueconverter.h"

#include <QMetaEnum>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace Transform {

ConfigurationException::ConfigurationException(const QString& message) : m_message(message) {}
ConfigurationException::ConfigurationException(const ConfigurationException& other) = default;
ConfigurationException&
ConfigurationException::operator=(const ConfigurationException& other) = default;
ConfigurationException::~ConfigurationException() = default;
const QString& ConfigurationException::message() const {
    return m_message;
}

namespace Config {

// A hash that walks its keys in the order they were first registered, so
// that descriptor indices and the first error reported do not depend on
// hashing.
template <typename V>
class OrderedTable {
public:
    // A key registered again gets the new value but keeps its first place: inserting 5, 3 and 5
    // again leaves the order 5, 3 with the last value for 5. The test for the key has to come
    // before the insertion into the hash, or no key would ever be appended.
    void insert(int key, V value) {
        if (!m_values.contains(key))
            m_keys.append(key);
        m_values.insert(key, value);
    }
    bool contains(int key) const { return m_values.contains(key); }
    // An absent key gives a default value, a null pointer or 0, so callers either walk keys() or
    // test contains() first.
    V value(int key) const { return m_values.value(key); }
    const QVector<int>& keys() const { return m_keys; }

private:
    // Holds each key of m_values exactly once.
    QVector<int> m_keys;
    QHash<int, V> m_values;
};

class Registry {
public:
    // Factories, converters and collections are kept as bare pointers and never deleted here.
    // Those the client registers must outlive the configuration and the models built from it.
    OrderedTable<ObjectFactory*> classes;
    OrderedTable<ValueConverter*> values;
    OrderedTable<Collection*> collections;
    // Filled by build(), not by the client, and empty until then.
    OrderedTable<int> pointers; // pointer type id -> class type id
    // Class type id and property name of each outgoing part, in the order
    // registered.
    QVector<QPair<int, QByteArray>> outgoing;
    // Class type id and property name of each item key, in the order
    // registered.
    QVector<QPair<int, QByteArray>> itemKeys;
    // Built-in converters made by registerValueTypes; models share them.
    ConverterPool owned;
};

} // namespace Config

namespace {

using Config::OrderedTable;

// Qt gives a null name for an id it does not know, which becomes an empty string in the messages.
QString typeName(int id) {
    return QString::fromLatin1(QMetaType::typeName(id));
}

// Hands an object made for inspection back to its factory on every path.
class Sample {
public:
    explicit Sample(ObjectFactory* factory) : m_factory(factory), m_object(factory->create()) {}
    ~Sample() {
        if (m_object)
            m_factory->destroy(m_object);
    }
    // Two copies would hand the same object back to the factory twice.
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;
    // Null when the factory made no object; callers have to allow for that.
    const QMetaObject* meta() const { return m_object ? m_object->metaObject() : nullptr; }
    const QObject* object() const { return m_object; }

private:
    ObjectFactory* m_factory;
    QObject* m_object;
};

// The element name that the object's collection in property `p` gives its
// items; null for a property of another kind or a collection without one.
QString itemNameOf(const QMetaProperty& p, Descriptor d, const QObject* object) {
    if (!MetaType::isCollection(d))
        return QString();
    const QVariant value = p.read(object);
    // The variant's bytes are about to be used as a Collection without any conversion, so a value
    // that is missing or of another type than the property has to be turned away first.
    if (!value.isValid() || value.userType() != p.userType())
        return QString();
    return QString::fromLatin1(static_cast<const Collection*>(value.constData())->itemName());
}

template <typename V>
void addKeys(QSet<int>& set, const OrderedTable<V>& table) {
    for (int id : table.keys())
        set.insert(id);
}

// The ids of values, classes and pointer types, and of collections when asked.
QSet<int> knownIds(const Config::Registry& r, bool withCollections) {
    // Leaving the collections out is what forbids a collection as the key or item of another;
    // properties may hold one, so their check asks for them.
    QSet<int> known;
    addKeys(known, r.values);
    addKeys(known, r.classes);
    addKeys(known, r.pointers);
    if (withCollections)
        addKeys(known, r.collections);
    return known;
}

// Calls f(id, factory, meta-object) for every registered class, with an
// object made by its factory alive for the call.
template <typename F>
void forEachClass(const Config::Registry& r, F f) {
    // A class whose factory returns no object is passed over, so nothing about its properties is
    // checked. Each object is destroyed before the next class is visited, so f must not keep
    // anything that belongs to the object.
    for (int id : r.classes.keys()) {
        ObjectFactory* factory = r.classes.value(id);
        Sample sample(factory);
        if (const QMetaObject* meta = sample.meta())
            f(id, factory, meta);
    }
}

EnumTable tableOf(const QMetaEnum& e) {
    EnumTable table;
    for (int i = 0; i < e.keyCount(); ++i)
        table.insert(e.value(i), QString::fromLatin1(e.key(i)));
    return table;
}

// The flag decides at the end of buildModel whether the entry gets a converter for flags or for a
// plain enumeration.
struct NamedEntry {
    QString name;
    EnumEntry entry;
    bool flags = false;
};

class EnumEntries {
public:
    bool contains(const QString& name) const { return m_index.contains(name); }
    // Does not look for an earlier entry: callers test contains() first, since a second entry of
    // the same name would take over the index while the first stayed in the list.
    void add(const QString& name, Descriptor d, const EnumTable& table, bool flags) {
        m_index.insert(name, m_entries.size());
        m_entries.append(NamedEntry{name, EnumEntry{d, table}, flags});
    }
    // Gives 0 for an unknown name, the value that stands for no descriptor throughout buildModel.
    Descriptor descriptor(const QString& name) const {
        const int i = m_index.value(name, -1);
        return i < 0 ? 0 : m_entries.at(i).entry.descriptor;
    }
    const QVector<NamedEntry>& entries() const { return m_entries; }

private:
    QHash<QString, int> m_index;
    QVector<NamedEntry> m_entries;
};

// An id in both tables would get two descriptors, and since buildModel looks through the values
// first, properties of that type would never reach the class.
void checkClashes(const Config::Registry& r) {
    for (int id : r.values.keys()) {
        if (r.classes.contains(id)) {
            throw ConfigurationException(
                QStringLiteral("Invalid type '%1' (id=%2): type is registed as value type and "
                               "as an object type")
                    .arg(typeName(id))
                    .arg(id));
        }
    }
}

// Derives a pointer type from each class, "Foo*" from "Foo", and remembers which class it points
// to. Running it again for a second build replaces the entries instead of doubling them.
void registerPointerTypes(Config::Registry& r) {
    for (int id : r.classes.keys()) {
        const QByteArray name = QByteArray(QMetaType::typeName(id)) + '*';
        const int pointer = r.classes.value(id)->registerPointerType(name.constData());
        // A factory that cannot register the pointer type leaves the class without one, and the
        // class itself stays usable by value.
        if (pointer != QMetaType::UnknownType)
            r.pointers.insert(pointer, id);
    }
}

void checkCollections(const Config::Registry& r) {
    // Without collections, so a list whose items are lists is refused. Pointer types do count,
    // which is why they must be registered before this runs.
    const QSet<int> known = knownIds(r, false);
    for (int id : r.collections.keys()) {
        const Collection* c = r.collections.value(id);
        if (!known.contains(c->keyType())) {
            throw ConfigurationException(
                QStringLiteral("Collection '%1' has unknown key type '%2'!")
                    .arg(typeName(id))
                    .arg(typeName(c->keyType())));
        }
        if (!known.contains(c->itemType())) {
            throw ConfigurationException(
                QStringLiteral("Collection '%1' has unknown item type '%2'!")
                    .arg(typeName(id))
                    .arg(typeName(c->itemType())));
        }
    }
}

void checkProperties(const Config::Registry& r) {
    const QSet<int> known = knownIds(r, true);
    // The index starts at 0 and so covers inherited properties, objectName of QObject among them.
    // A configuration therefore needs a converter for QString even though buildModel later leaves
    // objectName out.
    forEachClass(r, [&](int, ObjectFactory*, const QMetaObject* meta) {
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            const int type = p.userType();
            if (known.contains(type))
                continue;
            // An unknown type that Qt can name is reported with its name; without an id there is
            // no name to show, hence the second message.
            if (type != QMetaType::UnknownType) {
                throw ConfigurationException(
                    QStringLiteral("Property '%1' in class '%2' has unknown type '%3'!")
                        .arg(QString::fromLatin1(p.name()))
                        .arg(QString::fromLatin1(meta->className()))
                        .arg(typeName(type)));
            }
            throw ConfigurationException(
                QStringLiteral("Property '%1' in class '%2' has unknown type!")
                    .arg(QString::fromLatin1(p.name()))
                    .arg(QString::fromLatin1(meta->className())));
        }
    });
}

// The property `name` of the registered class `classId` that a
// declaration (`what`: "Outgoing part", "Item key") names; an invalid one
// where the class has no property of that name. Throws where the class is
// not registered.
QMetaProperty declaredProperty(const Config::Registry& r, int classId, const QByteArray& name,
                               const char* what) {
    // Must come before the lookup below: for an unregistered class the table would give a null
    // factory, and Sample calls it at once.
    if (!r.classes.contains(classId)) {
        throw ConfigurationException(QStringLiteral("%1 '%2' of type '%3', which is no registered "
                                                    "class!")
                                         .arg(QLatin1String(what), QString::fromLatin1(name))
                                         .arg(typeName(classId)));
    }
    Sample sample(r.classes.value(classId));
    const QMetaObject* meta = sample.meta();
    // Qt searches the base classes too, so a declaration may name an inherited property.
    const int index = meta ? meta->indexOfProperty(name.constData()) : -1;
    // The property refers to the meta-object and not to the sample, so it can be returned although
    // the sample is destroyed here.
    return index < 0 ? QMetaProperty() : meta->property(index);
}

// Each outgoing part names an object or list property of a registered class.
void checkOutgoingParts(const Config::Registry& r) {
    for (const auto& part : r.outgoing) {
        const QMetaProperty property =
            declaredProperty(r, part.first, part.second, "Outgoing part");
        // A missing property is given the unknown type, which none of the three tables holds, so a
        // misspelt name and a property of the wrong kind end in the same error.
        const int type = property.isValid() ? property.userType() : int(QMetaType::UnknownType);
        if (!r.classes.contains(type) && !r.pointers.contains(type) &&
            !r.collections.contains(type)) {
            throw ConfigurationException(
                QStringLiteral("Outgoing part '%1' is no object or list property of class '%2'!")
                    .arg(QString::fromLatin1(part.second))
                    .arg(typeName(part.first)));
        }
    }
}

// Each item key names a value property of a registered class.
void checkItemKeys(const Config::Registry& r) {
    for (const auto& key : r.itemKeys) {
        const QMetaProperty property = declaredProperty(r, key.first, key.second, "Item key");
        // Enumerations are accepted on their own account, because buildModel makes their
        // converters itself and they need no entry among the values.
        if (!property.isValid() ||
            !(property.isEnumType() || r.values.contains(property.userType()))) {
            throw ConfigurationException(
                QStringLiteral("Item key '%1' is no value property of class '%2'!")
                    .arg(QString::fromLatin1(key.second))
                    .arg(typeName(key.first)));
        }
    }
}

// The item key of each registered class that has one, its own or that of
// the nearest registered class it derives from, by the class's id.
QHash<int, QByteArray> itemKeysOf(const Config::Registry& r) {
    QHash<int, QByteArray> keys;
    if (r.itemKeys.isEmpty())
        return keys;
    // The last key named for a class is its key.
    QHash<const QMetaObject*, QByteArray> keyed;
    // Relies on checkItemKeys having run: each class named here is registered, so its factory is
    // not null. A later declaration for the same class overwrites the earlier one.
    for (const auto& key : r.itemKeys) {
        Sample sample(r.classes.value(key.first));
        if (const QMetaObject* meta = sample.meta())
            keyed.insert(meta, key.second);
    }
    forEachClass(r, [&](int id, ObjectFactory*, const QMetaObject* meta) {
        // Walks from the class itself towards QObject and stops at the first key found. With "id"
        // declared for a base and "name" for a class derived from it, the derived class and those
        // below it get "name".
        for (const QMetaObject* at = meta; at; at = at->superClass()) {
            const auto found = keyed.constFind(at);
            if (found != keyed.cend()) {
                keys.insert(id, found.value());
                break;
            }
        }
    });
    return keys;
}

bool isOutgoingPart(const Config::Registry& r, int classId, const char* property) {
    for (const auto& part : r.outgoing) {
        // Only the exact class counts. Unlike an item key, a part declared for a base class has to
        // be declared again for each class derived from it.
        if (part.first == classId && part.second == property)
            return true;
    }
    return false;
}

// Expects a registry that has passed the checks in build(). Descriptors for all types are made
// first, since properties and collections refer to types by descriptor; the entries that use them
// come after. Each call returns a newly allocated model.
Types* buildModel(const Config::Registry& r) {
    Config::TypeFactory factory;
    QHash<int, Descriptor> values, classes, pointers, collections;

    for (int id : r.values.keys())
        values.insert(id, MetaType::descriptor(id, MetaType::Value, factory));

    EnumEntries enums;
    forEachClass(r, [&](int, ObjectFactory*, const QMetaObject* meta) {
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            // Qt counts a flags property as an enumeration property too, so flags have to be left
            // out here explicitly for the later pass.
            if (!p.isEnumType() || p.isFlagType())
                continue;
            const QMetaEnum e = p.enumerator();
            const QString name = QString::fromLatin1(e.name());
            if (!enums.contains(name))
                enums.add(name, MetaType::descriptor(p.userType(), MetaType::Enumeration, factory),
                          tableOf(e), false);
        }
        // Adds enumerations that no property uses, as long as Qt knows them under their qualified
        // name, "Scope::Name". Those of properties come first, and a name already present is not
        // added twice.
        for (int i = 0; i < meta->enumeratorCount(); ++i) {
            const QMetaEnum e = meta->enumerator(i);
            const QByteArray qualified = QStringLiteral("%1::%2")
                                             .arg(QString::fromLatin1(e.scope()))
                                             .arg(QString::fromLatin1(e.name()))
                                             .toLocal8Bit();
            const int type = QMetaType::type(qualified.constData());
            const QString name = QString::fromLatin1(e.name());
            if (type != QMetaType::UnknownType && !enums.contains(name))
                enums.add(name, MetaType::descriptor(type, MetaType::Enumeration, factory),
                          tableOf(e), false);
        }
    });
    // Flags take their descriptors after the enumerations of all classes, and a name already
    // entered by then is left as it is.
    forEachClass(r, [&](int, ObjectFactory*, const QMetaObject* meta) {
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (!p.isFlagType())
                continue;
            const QMetaEnum e = p.enumerator();
            const QString name = QString::fromLatin1(e.name());
            if (!enums.contains(name))
                enums.add(name, MetaType::descriptor(p.userType(), MetaType::Flags, factory),
                          tableOf(e), true);
        }
    });

    // All classes get their descriptors before any property is looked at, because a property may
    // refer to a class registered later than its own.
    for (int id : r.classes.keys())
        classes.insert(id, MetaType::descriptor(id, MetaType::Class, factory));
    for (int id : r.pointers.keys())
        pointers.insert(id, MetaType::descriptor(id, MetaType::Pointer, factory));
    for (int id : r.collections.keys()) {
        // A kind outside 0 to 3 is the client's mistake; it gets no kind bits,
        // so readers and writers pass such a type over.
        const int kind = r.collections.value(id)->kind();
        const int bits = kind >= 0 && kind <= 3 ? MetaType::Collection << kind : 0;
        collections.insert(id, MetaType::descriptor(id, bits, factory));
    }

    QHash<Descriptor, MetaClass*> classEntries;
    QList<const QMetaObject*> metaObjects;
    const QHash<int, QByteArray> itemKeys = itemKeysOf(r);
    for (int id : r.classes.keys()) {
        ObjectFactory* objectFactory = r.classes.value(id);
        // Sampled directly rather than through forEachClass, because a class without an object
        // still needs an entry, with no properties. The pointer types below look up their class's
        // entry and use it without a test for null.
        Sample sample(objectFactory);
        QList<MetaProperty> properties;
        if (const QMetaObject* meta = sample.meta()) {
            // The pointer is kept beyond the sample's life, so the meta-object has to belong to
            // the class and not to one object, as the static one from Q_OBJECT does.
            metaObjects.append(meta);
            for (int i = 0; i < meta->propertyCount(); ++i) {
                const QMetaProperty p = meta->property(i);
                if (qstrcmp(p.name(), "objectName") == 0)
                    continue;
                Descriptor d = 0;
                // True for flags as well; both kinds share the table of names, so one lookup
                // serves them.
                if (p.isEnumType()) {
                    d = enums.descriptor(QString::fromLatin1(p.enumerator().name()));
                } else {
                    const int type = p.userType();
                    // Descriptor 0 means not found, so the search goes on to the next table. If
                    // none has the type, the property is still listed, with descriptor 0.
                    for (const auto* table : {&values, &classes, &pointers, &collections}) {
                        d = table->value(type, 0);
                        if (d)
                            break;
                    }
                }
                // The item name is read from the collection inside the sample, so the sample must
                // still be alive at this point.
                properties.append(MetaProperty(p, d, itemNameOf(p, d, sample.object()),
                                               isOutgoingPart(r, id, p.name())));
            }
        }
        const Descriptor d = classes.value(id);
        classEntries.insert(d, new MetaClass(d, objectFactory, properties, itemKeys.value(id)));
    }

    QHash<Descriptor, MetaCollection*> collectionEntries;
    for (int id : r.collections.keys()) {
        const Collection* c = r.collections.value(id);
        const Descriptor key = values.value(c->keyType(), 0);
        Descriptor item = 0;
        // Collections are not searched: checkCollections has already refused them as items.
        for (const auto* table : {&values, &classes, &pointers}) {
            item = table->value(c->itemType(), 0);
            if (item)
                break;
        }
        const Descriptor d = collections.value(id);
        collectionEntries.insert(d, new MetaCollection(d, key, item));
    }

    QHash<Descriptor, ValueConverter*> converters;
    // A copy of the pool, so the converters added below belong to this model alone, while the
    // built-in ones are shared with the registry and stay alive for as long as either needs them.
    Config::ConverterPool owned = r.owned;
    for (int id : r.values.keys())
        converters.insert(values.value(id), r.values.value(id));
    for (const auto& named : enums.entries()) {
        QSharedPointer<ValueConverter> converter;
        if (named.flags)
            converter.reset(new FlagsConverter(named.entry));
        else
            converter.reset(new EnumConverter(named.entry));
        // The converter table holds bare pointers; this entry in the pool is what keeps the new
        // converter alive once the local pointer goes.
        owned.append(converter);
        converters.insert(named.entry.descriptor, converter.data());
    }

    for (int id : r.pointers.keys()) {
        const MetaClass* target = classEntries.value(classes.value(r.pointers.value(id)));
        const Descriptor d = pointers.value(id);
        const MetaProperty* key = target->itemKey();
        // A pointer type gets an entry of its own under its own descriptor, with the factory,
        // properties and item key of the class it points to. An empty name stands for no key. The
        // class entries must be complete before this loop.
        classEntries.insert(d, new MetaClass(d, target->factory(), target->properties(),
                                             key ? QByteArray(key->name()) : QByteArray()));
    }

    return new Config::Runtime(classEntries, converters, collectionEntries, metaObjects, owned);
}

// The pool owns the converter and the table merely points to it. Registering the type again swaps
// the table entry, while the earlier converter stays in the pool, so models that use it are not
// affected.
template <typename T, int Id>
void registerBuiltIn(Config::Registry& r) {
    QSharedPointer<ValueConverter> converter(new QVariantConverter<T, Id>());
    r.owned.append(converter);
    r.values.insert(Id, converter.data());
}

} // namespace

Configuration::Configuration(bool registerBuiltInValueTypes) : m_registry(new Config::Registry()) {
    if (registerBuiltInValueTypes)
        registerValueTypes();
}

Configuration::Configuration(const Configuration& other) = default;
Configuration& Configuration::operator=(const Configuration& other) = default;
Configuration::~Configuration() = default;

// The factory must not be null, since build() calls it without a test. Registering an id again
// replaces the factory but not its place in the order.
void Configuration::registerClass(int typeId, ObjectFactory* factory) {
    m_registry->classes.insert(typeId, factory);
}

void Configuration::registerValue(int typeId, ValueConverter* converter) {
    m_registry->values.insert(typeId, converter);
}

void Configuration::registerList(int typeId, Collection* collection) {
    m_registry->collections.insert(typeId, collection);
}

// Nothing is checked yet: a wrong class or property name surfaces as an exception from build(), so
// the class may be registered after its parts. The name is copied, so the caller's buffer need not
// last.
void Configuration::registerOutgoingPart(int typeId, const char* propertyName) {
    m_registry->outgoing.append(qMakePair(typeId, QByteArray(propertyName)));
}

// Checked in build() like the outgoing parts. Declaring a second key for the same class makes the
// later one count, though the earlier must still name a valid property.
void Configuration::registerItemKey(int typeId, const char* propertyName) {
    m_registry->itemKeys.append(qMakePair(typeId, QByteArray(propertyName)));
}

void Configuration::registerValueTypes() {
    Config::Registry& r = *m_registry;
    registerBuiltIn<bool, QMetaType::Bool>(r);
    registerBuiltIn<QChar, QMetaType::QChar>(r);
    registerBuiltIn<QDate, QMetaType::QDate>(r);
    registerBuiltIn<QDateTime, QMetaType::QDateTime>(r);
    registerBuiltIn<double, QMetaType::Double>(r);
    registerBuiltIn<int, QMetaType::Int>(r);
    registerBuiltIn<qlonglong, QMetaType::LongLong>(r);
    registerBuiltIn<QString, QMetaType::QString>(r);
    registerBuiltIn<QStringList, QMetaType::QStringList>(r);
    registerBuiltIn<QTime, QMetaType::QTime>(r);
    registerBuiltIn<uint, QMetaType::UInt>(r);
    registerBuiltIn<qulonglong, QMetaType::ULongLong>(r);

    // This type has no fixed id as the built-in ones have. Qt assigns one at run time, so the
    // converter takes it as an argument instead of a template parameter.
    const int nullable = qRegisterMetaType<Nullable<int>>("Nullable<int>");
    QSharedPointer<ValueConverter> converter(new NullableConverter<int, QMetaType::Int>(nullable));
    r.owned.append(converter);
    r.values.insert(nullable, converter.data());
}

// The order matters. Pointer types must exist before the checks that accept them, and the item
// keys must be checked before buildModel calls the factories of the classes they name. The first
// failed check throws before any part of the model is allocated; pointer types registered by then
// stay in the registry.
Types* Configuration::build() {
    Config::Registry& r = *m_registry;
    checkClashes(r);
    registerPointerTypes(r);
    checkCollections(r);
    checkProperties(r);
    checkOutgoingParts(r);
    checkItemKeys(r);
    return buildModel(r);
}

void Configuration::unregisterTypes() {
    // Goes from the id to its name and back to an id, so a type that is already gone has no name
    // and is skipped. This makes a second call harmless for such ids.
    const auto unregister = [](int id) {
        const char* name = QMetaType::typeName(id);
        const int current = name ? QMetaType::type(name) : int(QMetaType::UnknownType);
        if (current != QMetaType::UnknownType)
            QMetaType::unregisterType(current);
    };
    const Config::Registry& r = *m_registry;
    // These are the pointer types that build() found; without a build there are none to remove.
    for (int id : r.pointers.keys())
        unregister(id);
    for (int id : r.classes.keys())
        unregister(id);
    // Built-in Qt ids are passed on too (Qt ignores them); ids such as 256
    // or 384 are passed over.
    for (int id : r.values.keys()) {
        if (id & 0x7f)
            unregister(id);
    }
}

} // namespace Transform
