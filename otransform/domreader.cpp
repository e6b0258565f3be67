// Reads a DOM tree into visitor calls, led by the type model.
#include "otransform/domreader.h"

#include "otransform/itemorder.h"
#include "otransform/namingpolicy.h"
#include "otransform/types.h"
#include "otransform/valueconverter.h"

#include <QDebug>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>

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

// The first element below `root`, at any depth in document order, that is
// of the document's own namespace (`namespaceUri`, `place`'s) and that
// `hides` takes for what is read at `place`; null when none is. Names are
// compared before namespaces, which most elements need not have looked up.
template <typename Hides>
QDomElement firstHiddenBelow(const QDomElement& root, const QDomElement& place,
                             const QString& namespaceUri, Hides hides) {
    QDomElement next = root.firstChildElement();
    while (!next.isNull()) {
        const QDomElement at = next;
        if (hides(elementLocalName(at), at) && !isForeignBelow(at, place, namespaceUri))
            return at;
        next = at.firstChildElement();
        for (QDomElement up = at; next.isNull() && up != root; up = up.parentNode().toElement())
            next = up.nextSiblingElement();
    }
    return QDomElement();
}

// Whether the element holds an element or text other than white space.
bool holdsContent(const QDomElement& element) {
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() || (node.isCharacterData() && !node.isComment() &&
                                 !isBlankText(node.nodeValue())))
            return true;
    }
    return false;
}

// Whether the element is marked nil: it stands for nothing, whatever its
// name.
bool markedNil(const QDomElement& element) {
    return nilMark(element) == NilMark::Nil;
}

// The names of `fields` that `element` holds as its own children, each
// once: elements of its namespace, not marked nil.
void collectHeldFields(const QDomElement& element, const QSet<QString>& fields,
                       QVarLengthArray<QString, 16>& held) {
    held.clear();
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        QString name;
        if (isForeignElement(child, element, &name) || !fields.contains(name) || markedNil(child))
            continue;
        if (std::find(held.cbegin(), held.cend(), name) == held.cend())
            held.append(name);
    }
}

// The first of `candidates` (unknown elements of the document's own
// namespace among the items of a list, not marked nil) that reads as an
// item of the list under another name, as another stack names every item
// or a newer version names its derived class; null when none does. Such an
// element carries an index, as the service numbers a list's items and
// nothing else beside them; or it holds fields of the item class (`fields`)
// and, where the list holds items under their own name (`items`), more
// than half of the fields that each of those holds. A summary, count or
// link beside the items holds little or nothing of what every item holds
// (an exercise header's id and start time), though it may restate a total
// of theirs (a duration); an item holds most of it, an optional field
// left out (a phase without a limit). Where no item stands under its own
// name nothing tells such a total from a renamed item, and the list is no
// answer rather than an empty one.
// Elements that stand inside an unknown element (`byIndex` false) are
// judged by their fields alone: an index there numbers a list of the
// unknown element's own.
template <typename Elements>
QDomElement firstRenamedItem(const Elements& candidates, const QVector<QDomElement>& items,
                             const QSet<QString>& fields, const QString& namespaceUri,
                             bool byIndex) {
    QVarLengthArray<QString, 16> held;
    QVarLengthArray<QString, 16> common;
    bool commonKnown = false;
    const auto holds = [](const QVarLengthArray<QString, 16>& names, const QString& name) {
        return std::find(names.cbegin(), names.cend(), name) != names.cend();
    };
    for (const QDomElement& candidate : candidates) {
        if (byIndex && itemIndex(candidate, namespaceUri).kind != ItemIndex::None)
            return candidate;
        collectHeldFields(candidate, fields, held);
        if (held.isEmpty())
            continue;
        if (items.isEmpty())
            return candidate;
        if (!commonKnown) {
            // What every item holds, found once and only where an unknown
            // element holds a field at all.
            commonKnown = true;
            collectHeldFields(items.first(), fields, common);
            QVarLengthArray<QString, 16> other;
            QVarLengthArray<QString, 16> kept;
            for (int i = 1; i < items.size() && !common.isEmpty(); ++i) {
                collectHeldFields(items.at(i), fields, other);
                kept.clear();
                for (const QString& name : common) {
                    if (holds(other, name))
                        kept.append(name);
                }
                common = kept;
            }
        }
        const auto shared = std::count_if(common.cbegin(), common.cend(),
                                          [&](const QString& name) { return holds(held, name); });
        if (2 * shared > common.size())
            return candidate;
    }
    return QDomElement();
}

// The elements below `root`, at any depth in document order, of the
// document's own namespace and not marked nil.
void collectOwnBelow(const QDomElement& root, const QDomElement& place,
                     const QString& namespaceUri, QVector<QDomElement>& below) {
    QDomElement next = root.firstChildElement();
    while (!next.isNull()) {
        const QDomElement at = next;
        if (!markedNil(at) && !isForeignBelow(at, place, namespaceUri))
            below.append(at);
        next = at.firstChildElement();
        for (QDomElement up = at; next.isNull() && up != root; up = up.parentNode().toElement())
            next = up.nextSiblingElement();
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
    m_current = element;
    // The root marked nil is as absent as a missing target.
    if (readsAsLeftOut(element))
        return;
    const MetaClass* entry = m_types.metaClass(type);
    visitor.source(this);
    if (visitor.begin(name, type)) {
        if (!failReference(element))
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
    // Every child is placed before any is read: the element read for each
    // property, and whether each of the others may be passed over. A record
    // holds a few children: they are looked up in a short list.
    struct Named {
        QString name;
        QDomElement element;
    };
    QVarLengthArray<Named, 16> own;
    const auto ownNamed = [&own](const QString& name) {
        for (const Named& child : own) {
            if (child.name == name)
                return child.element;
        }
        return QDomElement();
    };
    const QSet<QString>& read = propertyNames(entry);
    QVarLengthArray<Named, 4> foreignNamesakes;
    QVarLengthArray<QDomElement, 4> unknown;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        QString name;
        const bool foreign = isForeignElement(child, element, &name);
        if (read.contains(name)) {
            if (!foreign) {
                if (!ownNamed(name).isNull()) {
                    fail(child, QStringLiteral("%1 stands twice in %2")
                                    .arg(child.tagName(), element.tagName()));
                    return;
                }
                own.append(Named{name, child});
                continue;
            }
            foreignNamesakes.append(Named{name, child});
        }
        unknown.append(child);
    }
    // An element of another namespace where a property is read, and none
    // of the document's own: what the property holds cannot be known, and
    // no value is better than a wrong one.
    for (const Named& foreign : foreignNamesakes) {
        if (ownNamed(foreign.name).isNull()) {
            fail(foreign.element,
                 QStringLiteral("%1 of another namespace stands where %2 is read")
                     .arg(foreign.element.tagName(), foreign.name));
            return;
        }
    }
    // What is not read is passed over unless it holds an object or a list
    // that the record lacks; values a newer service nests never count.
    if (!unknown.isEmpty()) {
        QVarLengthArray<QString, 8> lacking;
        for (const QString& part : partNames(entry)) {
            if (ownNamed(part).isNull())
                lacking.append(part);
        }
        if (!lacking.isEmpty()) {
            const auto hides = [&lacking](const QString& name, const QDomElement& at) {
                return std::find(lacking.cbegin(), lacking.cend(), name) != lacking.cend() &&
                       !at.firstChildElement().isNull() && !markedNil(at);
            };
            for (const QDomElement& child : unknown) {
                if (!passOver(child, element, firstHiddenBelow(child, element, m_namespace, hides)))
                    return;
            }
        }
    }
    for (const MetaProperty& property : entry->properties()) {
        if (failed())
            return;
        const Descriptor type = property.type();
        if (!type)
            continue;
        const QString& name = property.nameText();
        const QDomElement child = ownNamed(m_names.of(name));
        if (child.isNull())
            continue;
        if (failReference(child))
            return;
        if (readsAsLeftOut(child)) {
            if (failed())
                return;
            continue;
        }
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
                visitItems(child, property, m_types.metaCollection(type), visitor, depth + 1);
                m_current = child;
                visitor.endCollection(name, type);
            }
        }
    }
}

const QSet<QString>& DomReader::propertyNames(const MetaClass* entry) {
    auto known = m_propertyNames.constFind(entry);
    if (known == m_propertyNames.cend()) {
        QSet<QString> names;
        for (const MetaProperty& property : entry->properties()) {
            if (property.type())
                names.insert(m_names.of(property.nameText()));
        }
        known = m_propertyNames.insert(entry, names);
    }
    return known.value();
}

const QVector<QString>& DomReader::partNames(const MetaClass* entry) {
    auto known = m_partNames.constFind(entry);
    if (known == m_partNames.cend()) {
        QVector<QString> names;
        for (const MetaProperty& property : entry->properties()) {
            // A part the documents read never carry is lacking in every one:
            // its absence says nothing of what an unknown element holds.
            if (property.type() && !property.isOutgoing() &&
                (property.isObject() || property.isCollection()))
                names.append(m_names.of(property.nameText()));
        }
        known = m_partNames.insert(entry, names);
    }
    return known.value();
}

const QSet<QString>& DomReader::itemNames(const MetaProperty& property,
                                          const MetaClass* itemEntry) {
    auto known = m_itemNames.constFind(&property);
    if (known == m_itemNames.cend()) {
        QSet<QString> names;
        if (!property.itemName().isEmpty()) {
            names.insert(property.itemName());
        } else {
            // The writer names each item after its own class.
            names.insert(m_policy.classToName(QString::fromLatin1(itemEntry->typeName())));
            for (const MetaClass* derived : m_types.derivedClasses(itemEntry->type()))
                names.insert(m_policy.classToName(QString::fromLatin1(derived->typeName())));
        }
        known = m_itemNames.insert(&property, names);
    }
    return known.value();
}

const QSet<QString>& DomReader::fieldNames(const MetaClass* itemEntry) {
    auto known = m_fieldNames.constFind(itemEntry);
    if (known == m_fieldNames.cend()) {
        QSet<QString> names = propertyNames(itemEntry);
        for (const MetaClass* derived : m_types.derivedClasses(itemEntry->type()))
            names.unite(propertyNames(derived));
        known = m_fieldNames.insert(itemEntry, names);
    }
    return known.value();
}

bool DomReader::passOver(const QDomElement& element, const QDomElement& place,
                         const QDomElement& hidden) {
    if (hidden.isNull())
        return true;
    fail(element, QStringLiteral("%1 in %2 holds %3, which is read there")
                      .arg(element.tagName(), place.tagName(), hidden.tagName()));
    return false;
}

bool DomReader::readsAsLeftOut(const QDomElement& element) {
    const NilMark nil = nilMark(element);
    if (nil == NilMark::None)
        return false;
    const QDomElement place = element.parentNode().toElement();
    const QString where = place.isNull() ? QString() : QStringLiteral(" in ") + place.tagName();
    if (nil == NilMark::Malformed)
        fail(element,
             QStringLiteral("the nil mark of %1%2 is no boolean").arg(element.tagName(), where));
    else if (holdsContent(element))
        fail(element,
             QStringLiteral("%1%2 is marked nil and holds content").arg(element.tagName(), where));
    return true;
}

bool DomReader::failReference(const QDomElement& element) {
    static const QString reference = QStringLiteral("href");
    if (!element.hasAttributes() || !element.hasAttribute(reference))
        return false;
    const QDomElement place = element.parentNode().toElement();
    fail(element, QStringLiteral("%1%2 refers to content elsewhere: \"%3\"")
                      .arg(element.tagName(),
                           place.isNull() ? QString() : QStringLiteral(" in ") + place.tagName(),
                           element.attribute(reference).left(maxQuotedText)));
    return true;
}

void DomReader::fail(const QDomElement& at, const QString& failure) {
    m_current = at;
    m_failure = failure;
}

void DomReader::visitItems(const QDomElement& element, const MetaProperty& property,
                           const MetaCollection* collection, ObjectVisitor& visitor, int depth) {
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
    // The items are the children named as items; everything else is passed
    // over or makes the list unreadable, before any item is read.
    const QSet<QString>& names = itemNames(property, entry);
    QVector<QDomElement> items;
    QVarLengthArray<QDomElement, 4> unknown;
    // The unknown children of the document's own namespace that stand for
    // something (not marked nil).
    QVarLengthArray<QDomElement, 4> ownUnknown;
    QDomElement indexedForeign;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        QString name;
        const bool foreign = isForeignElement(child, element, &name);
        if (names.contains(name)) {
            if (foreign) {
                fail(child, QStringLiteral("%1 of another namespace stands among the items of %2")
                                .arg(child.tagName(), element.tagName()));
                return;
            }
            if (failReference(child))
                return;
            // An item marked nil is no item.
            if (readsAsLeftOut(child)) {
                if (failed())
                    return;
                continue;
            }
            items.append(child);
            continue;
        }
        if (foreign) {
            if (indexedForeign.isNull() && carriesAnyIndex(child))
                indexedForeign = child;
        } else if (!markedNil(child)) {
            ownUnknown.append(child);
        }
        unknown.append(child);
    }
    const auto hidesItems = [&names](const QString& name, const QDomElement& at) {
        return names.contains(name) && !markedNil(at);
    };
    for (const QDomElement& child : unknown) {
        if (!passOver(child, element, firstHiddenBelow(child, element, m_namespace, hidesItems)))
            return;
    }
    if (!ownUnknown.isEmpty()) {
        QDomElement renamed =
            firstRenamedItem(ownUnknown, items, fieldNames(entry), m_namespace, true);
        // Renamed items inside an element of another name (a page of
        // another stack) are as hidden as the list's own items are there.
        if (renamed.isNull()) {
            QVector<QDomElement> below;
            for (const QDomElement& child : ownUnknown)
                collectOwnBelow(child, element, m_namespace, below);
            renamed = firstRenamedItem(below, items, fieldNames(entry), m_namespace, false);
        }
        if (!renamed.isNull()) {
            fail(renamed, QStringLiteral("%1 in %2 reads as one of its items under another name")
                              .arg(renamed.tagName(), element.tagName()));
            return;
        }
    }
    // Numbered like items where the list has none of its own: the items in
    // another namespace.
    if (items.isEmpty() && !indexedForeign.isNull()) {
        fail(indexedForeign, QStringLiteral("%1 of another namespace stands among the items of %2")
                                 .arg(indexedForeign.tagName(), element.tagName()));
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
        for (int i = 0; i < items.size() && !failed(); ++i) {
            const QString index = itemIndex(items.at(i), m_namespace).text;
            visitItem(items.at(i),
                      keyConverter ? keyConverter->fromString(index) : QVariant(index));
        }
        return;
    }
    if (!orderItems(items, m_namespace)) {
        fail(element, QStringLiteral("the items of %1 cannot be placed: two carry one index, or "
                                     "an index is no whole number")
                          .arg(element.tagName()));
        return;
    }
    for (int place = 0; place < items.size() && !failed(); ++place) {
        visitItem(items.at(place), keyId == QMetaType::Int || !keyConverter
                                       ? QVariant(place)
                                       : keyConverter->fromString(QString::number(place)));
    }
}

} // namespace Transform
