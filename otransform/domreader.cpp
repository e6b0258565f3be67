// Reads a DOM tree into visitor calls, led by the type model.
#include "otransform/domreader.h"

#include "otransform/itemorder.h"
#include "otransform/namingpolicy.h"
#include "otransform/types.h"
#include "otransform/valueconverter.h"

#include <QDebug>
#include <QVector>

namespace Transform {

namespace {

// Keys of these types are places in a list: the items' indexes order them.
bool isPlaceKey(int type) {
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

DomReader::DomReader(const Types& types) : DomReader(types, NoNamingPolicy::instance()) {}

DomReader::DomReader(const Types& types, const NamingPolicy& policy)
    : m_types(types), m_policy(policy), m_names(policy) {}

void DomReader::read(const QDomDocument& document, Descriptor type, ObjectVisitor& visitor) {
    m_failure = QString();
    const QString name = m_policy.propertyToName(visitor.getTargetObjectName());
    const QDomElement element = findElement(document, name);
    if (!element.isNull())
        read(element.tagName(), element, type, visitor);
}

void DomReader::read(const QString& name, const QDomDocument& document, Descriptor type,
                     ObjectVisitor& visitor) {
    read(name, document.documentElement(), type, visitor);
}

void DomReader::read(const QDomElement& element, Descriptor type, ObjectVisitor& visitor) {
    read(element.tagName(), element, type, visitor);
}

void DomReader::read(const QString& name, const QDomElement& element, Descriptor type,
                     ObjectVisitor& visitor) {
    m_failure = QString();
    const MetaClass* entry = m_types.metaClass(type);
    visitor.source(this);
    m_current = element;
    if (visitor.begin(name, type)) {
        visitElements(element, entry, visitor, 1);
        visitor.end(name, type);
    }
}

void DomReader::read(QIODevice*, Descriptor, ObjectVisitor&) {}

QDomElement DomReader::findElement(const QDomDocument& document, const QString& name) {
    const QDomNode first = document.firstChild();
    for (QDomNode node = first; !node.isNull(); node = getNextNode(node, first)) {
        if (node.isElement() && node.nodeName() == name)
            return node.toElement();
    }
    return QDomElement();
}

QDomNode DomReader::getNextNode(const QDomNode& node, const QDomNode& first) {
    if (node.hasChildNodes())
        return node.firstChild();
    QDomNode at = node;
    for (;;) {
        if (at == first)
            return first.nextSibling();
        const QDomNode sibling = at.nextSibling();
        if (!sibling.isNull())
            return sibling;
        at = at.parentNode();
        if (at.isNull())
            return QDomNode();
    }
}

void DomReader::visitElements(const QDomElement& element, const MetaClass* entry,
                              ObjectVisitor& visitor, int depth) {
    if (!entry || !element.hasChildNodes())
        return;
    const QString namespaceUri = element.namespaceURI();
    // The children are listed once rather than walked again for every
    // property; the first child of a name still wins.
    QVector<QPair<QString, QDomElement>> children;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (namespaceUri.isEmpty())
            children.append(qMakePair(child.tagName(), child));
        else if (child.namespaceURI() == namespaceUri)
            children.append(qMakePair(child.localName(), child));
    }
    for (const MetaProperty& property : entry->properties()) {
        if (failed())
            return;
        const Descriptor type = property.type();
        if (!type)
            continue;
        const QString& name = property.nameText();
        const QString& wanted = m_names.of(name);
        QDomElement child;
        for (const auto& candidate : children) {
            if (candidate.first == wanted) {
                child = candidate.second;
                break;
            }
        }
        if (child.isNull())
            continue;
        if (!property.isValue() && depth >= maxDepth) {
            qWarning() << "Transform::DomReader: skipping" << child.tagName()
                       << "nested deeper than" << maxDepth << "levels";
            continue;
        }
        m_current = child;
        if (property.isValue()) {
            const ValueConverter* converter = m_types.converter(type);
            const QString text = child.text();
            visitor.property(name, converter ? converter->fromString(text) : QVariant(text), type);
        } else if (property.isObject()) {
            if (visitor.beginChild(name, type)) {
                visitElements(child, m_types.metaClass(type), visitor, depth + 1);
                m_current = child;
                visitor.endChild(name, type);
            }
        } else if (property.isCollection()) {
            if (visitor.beginCollection(name, type)) {
                visitItems(child, m_types.metaCollection(type), visitor, depth + 1);
                m_current = child;
                visitor.endCollection(name, type);
            }
        }
    }
}

void DomReader::visitItems(const QDomElement& element, const MetaCollection* collection,
                           ObjectVisitor& visitor, int depth) {
    if (!collection)
        return;
    const Descriptor keyType = collection->keyDescriptor();
    const ValueConverter* keyConverter = m_types.converter(keyType);
    // Items are read as objects of the declared item class; a collection of
    // values has no class entry and its items are passed over.
    const MetaClass* declared = m_types.metaClass(collection->itemDescriptor());
    if (!declared)
        return;
    const Descriptor itemType = m_types.descriptor(declared->typeName());
    const MetaClass* entry = m_types.metaClass(itemType);
    if (!entry)
        return;
    if (depth >= maxDepth) {
        qWarning() << "Transform::DomReader: skipping the items of" << element.tagName()
                   << "nested deeper than" << maxDepth << "levels";
        return;
    }
    const auto visitItem = [&](const QDomElement& item, const QVariant& key) {
        const QString name = item.tagName();
        m_current = item;
        if (visitor.beginItem(name, key, keyType, itemType)) {
            visitElements(item, entry, visitor, depth + 1);
            m_current = item;
            visitor.endItem(name, key, keyType, itemType);
        }
    };
    const int keyId = MetaType::qtype(keyType);
    if (!isPlaceKey(keyId)) {
        // Keys of another kind name their items: document order, each with
        // the key its index gives.
        for (QDomElement item = element.firstChildElement(); !item.isNull() && !failed();
             item = item.nextSiblingElement()) {
            const QString index = itemIndex(item, m_namespace).text;
            visitItem(item, keyConverter ? keyConverter->fromString(index) : QVariant(index));
        }
        return;
    }
    QVector<QDomElement> items;
    if (!orderItems(element, m_namespace, items)) {
        m_failure = QStringLiteral("the items of %1 cannot be placed: two carry one index, or "
                                   "an index is no whole number")
                        .arg(element.tagName());
        return;
    }
    for (int place = 0; place < items.size() && !failed(); ++place) {
        visitItem(items.at(place), keyId == QMetaType::Int || !keyConverter
                                       ? QVariant(place)
                                       : keyConverter->fromString(QString::number(place)));
    }
}

} // namespace Transform
