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
#include <memory>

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

// The name SOAP's encoded arrays give each of their members, which the
// stacks that write one give every member of every list: among a list's
// elements it stands for an item, whatever the item holds.
const QLatin1String kArrayMemberName("item");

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

// The child of `element` named `name` (a list's key) that carries a value:
// of the document's own namespace, not marked nil, holding text other than
// white space. Null where none does: a key left out or left empty tells
// nothing apart, as the program holds no item without it.
QDomElement keyChild(const QDomElement& element, const QString& name, const QDomElement& place,
                     const QString& namespaceUri) {
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (elementLocalName(child) != name || markedNil(child) ||
            isForeignBelow(child, place, namespaceUri))
            continue;
        if (!isBlankText(child.text()))
            return child;
    }
    return QDomElement();
}

// The key values of a list's items, found once for a list and only where an
// unknown element beside its items carries the key: what the program would
// find of each item it reads.
class ItemKeys {
public:
    ItemKeys(const MetaProperty& key, const ValueConverter* converter, const QString& name)
        : m_converter(converter), m_name(name), m_type(key.qtype()) {}

    const QString& name() const { return m_name; }

    // Whether the key `child` carries is a value no item of `items` carries;
    // a text of no lawful form of the key's type is such a value.
    bool newTo(const QDomElement& child, const QVector<QDomElement>& items,
               const QDomElement& place, const QString& namespaceUri) {
        bool lawful = true;
        const QString value = valueOf(child, &lawful);
        if (!lawful)
            return true;
        if (!m_known) {
            m_known = true;
            for (const QDomElement& item : items) {
                const QDomElement held = keyChild(item, m_name, place, namespaceUri);
                bool readable = true;
                const QString heldValue = held.isNull() ? QString() : valueOf(held, &readable);
                // An item whose key does not read fails the list on its own.
                if (readable && !heldValue.isNull())
                    m_values.insert(heldValue);
            }
        }
        return !m_values.contains(value);
    }

private:
    // The value the element's text reads as, as a text that two lexical
    // forms of one value share: a date-time's instant, another value as
    // its converter writes it.
    QString valueOf(const QDomElement& child, bool* lawful) const {
        const QString text = child.text();
        if (!m_converter)
            return collapsedText(text).toString();
        const QVariant value = m_converter->read(text, lawful);
        if (!*lawful)
            return QString();
        if (m_type == QMetaType::QDateTime) {
            const QDateTime instant = value.toDateTime();
            return instant.isValid() ? QString::number(instant.toMSecsSinceEpoch()) : QString();
        }
        return m_converter->toString(value);
    }

    const ValueConverter* m_converter;
    QString m_name;
    int m_type;
    bool m_known = false;
    QSet<QString> m_values;
};

// The first of the own unknown children of a list (`candidates`: elements
// of the document's own namespace beside its items, not marked nil) that
// stands for an item the program would otherwise miss, or the first
// element inside one of them, at any depth, that does; null when none
// does. Such an element carries the list's key (`keys`, null where its
// items have none) as its own child with a value that no item the list
// holds under its own name carries: another stack's name for every item,
// a newer version's derived class, a page of items of another name. Or,
// standing directly among the items, it carries an item index and holds
// something, as only an item does; an index inside an unknown element
// numbers a list of that element's own, and paging that holds nothing but
// its index marks no item. Everything else beside the items (a summary, a
// count, a total, a link, a "newest" that restates an item) tells no item
// apart, whatever field names it shares with them.
template <typename Candidates>
QDomElement firstRenamedItem(const Candidates& candidates, const QVector<QDomElement>& items,
                             ItemKeys* keys, const QDomElement& place,
                             const QString& namespaceUri) {
    for (const QDomElement& candidate : candidates) {
        if (itemIndex(candidate, namespaceUri).kind != ItemIndex::None && holdsContent(candidate))
            return candidate;
        if (!keys)
            continue;
        // The candidate and every element below it that holds elements:
        // the key is looked up by name before what carries it is asked for
        // its namespace and nil mark.
        const QDomElement root = candidate;
        for (QDomElement at = root; !at.isNull();) {
            QDomElement next = at.firstChildElement();
            if (!next.isNull()) {
                const QDomElement key = keyChild(at, keys->name(), place, namespaceUri);
                if (!key.isNull() &&
                    (at == root || (!markedNil(at) && !isForeignBelow(at, place, namespaceUri))) &&
                    keys->newTo(key, items, place, namespaceUri))
                    return at;
            }
            for (QDomElement up = at; next.isNull() && up != root; up = up.parentNode().toElement())
                next = up.nextSiblingElement();
            at = next;
        }
    }
    return QDomElement();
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
        const bool member = name == kArrayMemberName;
        if (foreign) {
            // A vendor's member stands as a vendor's numbered element does:
            // beside the list's own items it is the vendor's, and where none
            // stands it is the items in another namespace.
            if (indexedForeign.isNull() &&
                (carriesAnyIndex(child) || (member && !markedNil(child))))
                indexedForeign = child;
        } else if (member) {
            // With its index or without it, and whatever tells the items
            // apart or not: only a member marked nil is no item, as an item
            // of the list's own name so marked is none.
            if (readsAsLeftOut(child)) {
                if (failed())
                    return;
                continue;
            }
            fail(child, QStringLiteral("%1 in %2 reads as one of its items under another name")
                            .arg(child.tagName(), element.tagName()));
            return;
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
        const MetaProperty* key = entry->itemKey();
        std::unique_ptr<ItemKeys> keys;
        if (key)
            keys.reset(
                new ItemKeys(*key, m_types.converter(key->type()), m_names.of(key->nameText())));
        const QDomElement renamed =
            firstRenamedItem(ownUnknown, items, keys.get(), element, m_namespace);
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
