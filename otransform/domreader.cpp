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
    // The children are listed once rather than walked again for every
    // property; the first child of a name still wins.
    struct Child {
        QString name;
        QDomElement element;
        bool foreign;
    };
    QVector<Child> children;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        QString name;
        const bool foreign = isForeignElement(child, element, &name);
        children.append(Child{name, child, foreign});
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
        QDomElement foreign;
        for (const Child& candidate : qAsConst(children)) {
            if (candidate.name != wanted)
                continue;
            if (!candidate.foreign) {
                child = candidate.element;
                break;
            }
            if (foreign.isNull())
                foreign = candidate.element;
        }
        // An element of another namespace where the property is read, and
        // none of the document's own: what the property holds cannot be
        // known, and no value is better than a wrong one.
        if (child.isNull() && !foreign.isNull()) {
            m_current = foreign;
            m_failure = QStringLiteral("%1 of another namespace stands where %2 is read")
                            .arg(foreign.tagName(), wanted);
            return;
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
            if (!converter) {
                visitor.property(name, QVariant(text), type);
                continue;
            }
            bool lawful = true;
            const QVariant value = converter->read(text, &lawful);
            if (!lawful) {
                m_failure = QStringLiteral("the text of %1 is no value of its type: \"%2\"")
                                .arg(child.tagName(), text.left(maxQuotedText));
                return;
            }
            visitor.property(name, value, type);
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

const QString& DomReader::itemElementName(const MetaClass* entry) {
    auto known = m_itemNames.constFind(entry);
    if (known == m_itemNames.cend())
        known =
            m_itemNames.insert(entry, m_policy.classToName(QString::fromLatin1(entry->typeName())));
    return known.value();
}

void DomReader::failForeignItem(const QDomElement& list, const QDomElement& foreign) {
    m_current = foreign;
    m_failure = QStringLiteral("%1 of another namespace stands among the items of %2")
                    .arg(foreign.tagName(), list.tagName());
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
    const QString& itemName = itemElementName(entry);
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
    QVector<QDomElement> items;
    QDomElement foreign;
    if (!isPlaceKey(keyId)) {
        // Keys of another kind name their items: document order, each with
        // the key its index gives.
        if (!listItems(element, m_namespace, itemName, items, &foreign)) {
            failForeignItem(element, foreign);
            return;
        }
        for (int i = 0; i < items.size() && !failed(); ++i) {
            const QString index = itemIndex(items.at(i), m_namespace).text;
            visitItem(items.at(i),
                      keyConverter ? keyConverter->fromString(index) : QVariant(index));
        }
        return;
    }
    if (!orderItems(element, m_namespace, items, itemName, &foreign)) {
        if (!foreign.isNull()) {
            failForeignItem(element, foreign);
            return;
        }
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
