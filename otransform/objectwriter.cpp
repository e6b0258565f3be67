// Fills objects, child objects and collections from visitor calls.
#include "otransform/objectwriter.h"

#include "otransform/collection.h"
#include "otransform/types.h"

#include <QObject>

namespace Transform {

// Turns a reader's visitor calls into writes on a live QObject tree. begin() puts the root on an
// object stack, beginChild() and beginItem() push the object to fill next, and property() writes
// to the top one. The end calls pop it and hand it to its owner or to the innermost open
// collection, kept on a second stack. An end call must follow only a begin call that returned
// true, since a refused one pushes nothing.
ObjectWriter::ObjectWriter(const Types& types, QObject* root) : m_types(types), m_root(root) {}

ObjectWriter::~ObjectWriter() = default;

QString ObjectWriter::getTargetObjectName() const {
    return m_root ? m_root->objectName() : QString();
}

QObject* ObjectWriter::current() const {
    return m_objects.isEmpty() ? nullptr : m_objects.top();
}

const MetaProperty* ObjectWriter::findProperty(const QObject* object, const QString& name) const {
    const MetaClass* entry = m_types.metaClass(object);
    return entry ? entry->property(name) : nullptr;
}

bool ObjectWriter::begin(const QString&, Descriptor) {
    m_objects.push(m_root);
    return true;
}

void ObjectWriter::end(const QString&, Descriptor) {
    if (!m_objects.isEmpty())
        m_objects.pop();
}

void ObjectWriter::property(const QString& name, const QVariant& value, Descriptor type) {
    QObject* object = current();
    const MetaProperty* property = findProperty(object, name);
    // An unknown name, or a descriptor other than the declared one, leaves the object as it was;
    // no conversion is tried here.
    if (property && property->type() == type)
        property->write(object, value);
}

bool ObjectWriter::beginChild(const QString& name, Descriptor type) {
    QObject* owner = current();
    const MetaProperty* property = findProperty(owner, name);
    const MetaClass* entry = m_types.metaClass(type);
    if (!property || property->type() != type || !entry)
        return false;
    // A pointer property that already holds an object has that object filled in place instead of
    // being given a new one.
    if (MetaType::isPointer(type)) {
        if (QObject* present = entry->fromVariant(property->read(owner))) {
            m_objects.push(present);
            return true;
        }
    }
    QObject* child = entry->create();
    if (!child)
        return false;
    // Written before the push, so that a refusal is noticed while the child can still be destroyed
    // and its contents skipped.
    if (!property->write(owner, entry->toVariant(child))) {
        entry->destroy(child);
        return false;
    }
    m_objects.push(child);
    return true;
}

void ObjectWriter::endChild(const QString& name, Descriptor type) {
    // The bottom entry is the root, which is left for end() to pop; with one entry there is no
    // child to close.
    if (m_objects.size() < 2)
        return;
    QObject* filled = m_objects.pop();
    QObject* owner = current();
    const MetaProperty* property = findProperty(owner, name);
    const MetaClass* entry = m_types.metaClass(property ? property->type() : type);
    // For a class held by value, beginChild() stored the child still unfilled, so this second
    // write brings the filled contents to the owner.
    if (property && entry)
        property->write(owner, entry->toVariant(filled));
    // A class held by value now lives in the property as a copy; a pointer
    // belongs to its owner.
    if (MetaType::isClass(type) && entry)
        entry->destroy(filled);
}

bool ObjectWriter::beginCollection(const QString& name, Descriptor type) {
    const MetaProperty* property = findProperty(current(), name);
    if (!property || !property->isCollection() || property->type() != type)
        return false;
    const QVariant value = property->read(current());
    const MetaCollection* meta = m_types.metaCollection(type);
    // insert() casts the stored data to Collection unchecked, so the value's actual type has to
    // equal the declared one.
    if (!meta || !value.isValid() || value.userType() != property->qtype())
        return false;
    m_collections.push(OpenCollection{name, value, meta});
    return true;
}

void ObjectWriter::endCollection(const QString&, Descriptor) {
    if (!m_collections.isEmpty())
        m_collections.pop();
}

bool ObjectWriter::beginItem(const QString&, const QVariant&, Descriptor, Descriptor itemType) {
    const MetaClass* entry = m_types.metaClass(itemType);
    if (m_collections.isEmpty() || !entry)
        return false;
    QObject* item = entry->create();
    if (!item)
        return false;
    m_objects.push(item);
    return true;
}

void ObjectWriter::endItem(const QString&, const QVariant& key, Descriptor, Descriptor itemType) {
    if (m_objects.size() < 2)
        return;
    QObject* item = m_objects.pop();
    const MetaClass* entry = m_types.metaClass(itemType);
    const MetaCollection* meta = m_collections.isEmpty() ? nullptr : m_collections.top().meta;
    if (meta && MetaType::isPointer(meta->itemDescriptor())) {
        // QVariant copies from the address it is given, and the value here is the pointer itself,
        // hence &item.
        const QVariant pointer(MetaType::qtype(meta->itemDescriptor()), &item);
        if (insert(key, pointer))
            return; // the collection keeps the item
    } else if (meta && entry) {
        insert(key, entry->toVariant(item));
    }
    // Reached by an item stored as a copy and by one that no open collection took.
    if (entry)
        entry->destroy(item);
}

void ObjectWriter::item(const QString&, const QVariant& key, Descriptor, const QVariant& value,
                        Descriptor) {
    insert(key, value);
}

bool ObjectWriter::insert(const QVariant& key, const QVariant& item) {
    if (m_collections.isEmpty())
        return false;
    static_cast<Collection*>(m_collections.top().value.data())->insert(key, item);
    return true;
}

void ObjectWriter::source(const QObject*) {}

} // namespace Transform
