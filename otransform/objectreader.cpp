// The walk of an object tree as visitor calls.
#include "otransform/objectreader.h"

#include "otransform/collection.h"
#include "otransform/types.h"
#include "otransform/valueconverter.h"

namespace Transform {

// Walks an object's registered properties depth first and reports them to the visitor. read()
// opens the root, visitProperties sorts each property into value, child object or collection, and
// visitItems calls back into visitProperties for items that are objects. The stack holds the root
// and the child objects being visited, so that current() can answer during a visitor call.
ObjectReader::ObjectReader(const Types& types, ObjectVisitor& visitor)
    : m_types(types), m_visitor(visitor) {}

const QObject* ObjectReader::current() const {
    return m_stack.isEmpty() ? nullptr : m_stack.top();
}

void ObjectReader::read(const QString& name, const QObject* object) {
    // Comes before the null check, so for a null object this is the only call the visitor gets.
    m_visitor.source(this);
    if (!object)
        return;
    const MetaClass* entry = m_types.metaClass(object);
    // An object without an entry is still opened and closed, with type 0 and no content.
    const Descriptor type = entry ? entry->type() : 0;
    // Pushed before begin() so that current() already answers there, and popped below even if
    // begin() refuses.
    m_stack.push(object);
    if (m_visitor.begin(name, type)) {
        visitProperties(object, entry);
        m_visitor.end(name, type);
    }
    m_stack.pop();
}

void ObjectReader::visitProperties(const QObject* object) {
    visitProperties(object, m_types.metaClass(object));
}

void ObjectReader::visitProperties(const QObject* object, const MetaClass* entry) {
    if (!object || !entry)
        return;
    for (const MetaProperty& property : entry->properties()) {
        const Descriptor type = property.type();
        if (!type)
            continue;
        const QString& name = property.nameText();
        QVariant value = property.read(object);
        if (property.isValue()) {
            m_visitor.property(name, value, type);
        } else if (property.isObject()) {
            // The declared type's entry serves only to get the pointer out of the variant.
            // visitProperties(child) looks the entry up again from the object itself, while the
            // visitor is told the declared type. A null child is not reported at all.
            const MetaClass* childEntry = m_types.metaClass(type);
            const QObject* child = childEntry ? childEntry->fromVariant(value) : nullptr;
            if (!child)
                continue;
            m_stack.push(child);
            if (m_visitor.beginChild(name, type)) {
                visitProperties(child);
                m_visitor.endChild(name, type);
            }
            m_stack.pop();
        } else if (property.isCollection()) {
            const MetaCollection* meta = m_types.metaCollection(type);
            // A getter that hands back something else than the declared
            // collection type gives nothing to walk.
            if (!meta || !value.isValid() || value.userType() != property.qtype())
                continue;
            // The pointer leads into value's own storage, so value must stay alive and unchanged
            // until visitItems returns.
            auto* collection = static_cast<Collection*>(value.data());
            if (m_visitor.beginCollection(name, type)) {
                visitItems(*collection, *meta);
                m_visitor.endCollection(name, type);
            }
        }
    }
}

void ObjectReader::visitItems(Collection& collection, const MetaCollection& meta) {
    const Descriptor keyType = meta.keyDescriptor();
    const Descriptor itemType = meta.itemDescriptor();
    const MetaClass* itemEntry = m_types.metaClass(itemType);
    const QString itemName = QString::fromLatin1(collection.itemName());
    // Must be given back to deleteIterator; the loop's only exit is the break, so the call after
    // it covers every normal end.
    void* iterator = collection.createIterator();
    for (;;) {
        const QPair<QVariant, QVariant> pair = collection.next(iterator);
        // Only a pair with both halves invalid ends the walk; a valid key with an invalid value is
        // still an item.
        if (!pair.first.isValid() && !pair.second.isValid())
            break;
        if (MetaType::isAnyValue(itemType)) {
            m_visitor.item(itemName, pair.first, keyType, pair.second, itemType);
            continue;
        }
        const QObject* object = itemEntry ? itemEntry->fromVariant(pair.second) : nullptr;
        const MetaClass* objectEntry = object ? m_types.metaClass(object) : nullptr;
        // Unlike a child, an item is reported under the object's own type, and the declared type
        // stands in when there is no object or no entry. A null item thus still gets its opening
        // and closing calls, with nothing between, and keeps its key in the output.
        const Descriptor type = objectEntry ? objectEntry->type() : itemType;
        if (m_visitor.beginItem(itemName, pair.first, keyType, type)) {
            if (object)
                visitProperties(object, objectEntry);
            m_visitor.endItem(itemName, pair.first, keyType, type);
        }
    }
    collection.deleteIterator(iterator);
}

} // namespace Transform
