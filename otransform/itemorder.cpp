// Item indexes however they are qualified, and the order they give.
#include "otransform/itemorder.h"

#include "otransform/valueconverter.h"

#include <QDomAttr>
#include <QDomNamedNodeMap>

#include <algorithm>
#include <limits>

namespace Transform {

namespace {

// Tells how the elements of a list are to be placed and which elements belong to the document at
// all. It works on trees parsed with namespace processing, where Qt gives a local name and a
// namespace, and on trees without it, where tags such as "a:item" or "{uri}item" are taken apart
// and prefixes are looked up in the declarations above. orderItems() sorts the items of one list,
// and itemsPlaceable() checks a whole tree beforehand. Both take their numbers from itemIndex()
// and refuse malformed and repeated ones.
const QLatin1String kItemIndexName("index");
const QLatin1String kInstanceNamespace("http://www.w3.org/2001/XMLSchema-instance");
const QLatin1String kNilName("nil");

// The namespace that a prefix (empty: the default namespace) stands for at
// `element` in a document parsed without namespace processing: the nearest
// declaration on it or above it. Null when none declares it.
QString declaredItemNamespace(const QDomElement& element, const QString& prefix) {
    const QString declaration =
        prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
    // The walk ends at the document node, which is no element.
    for (QDomNode node = element; node.isElement(); node = node.parentNode()) {
        const QDomElement at = node.toElement();
        // The nearest declaration decides even when its value is empty, so an inner one always
        // hides those further out.
        if (at.hasAttribute(declaration))
            return at.attribute(declaration);
    }
    return QString();
}

QString itemElementNamespace(const QDomElement& element) {
    const QString uri = element.namespaceURI();
    if (!uri.isEmpty())
        return uri;
    const QString tag = element.tagName();
    // In "{urn:a}item" the closing brace is at 6, so mid(1, 5) gives "urn:a". This must come
    // before the search for a colon, which would find the one inside the URI.
    if (tag.startsWith(QLatin1Char('{'))) {
        const int close = tag.indexOf(QLatin1Char('}'));
        return close < 0 ? QString() : tag.mid(1, close - 1);
    }
    const int colon = tag.indexOf(QLatin1Char(':'));
    return declaredItemNamespace(element, colon < 0 ? QString() : tag.left(colon));
}

ItemIndex itemIndexNumber(const QString& text) {
    ItemIndex index;
    index.kind = ItemIndex::Malformed;
    index.text = text;
    // The lowest qint64 lies outside the range. A text that is refused stays Malformed and is kept
    // in the result, so a caller can quote it.
    if (integerFromText(text, -std::numeric_limits<qint64>::max(),
                        std::numeric_limits<qint64>::max(), index.number))
        index.kind = ItemIndex::Number;
    return index;
}

// Whether the indexes of the element's own children can be placed;
// `scratch` is reused from call to call.
bool childItemsPlaceable(const QDomElement& element, const QString& namespaceUri,
                         QVector<qint64>& scratch) {
    scratch.clear();
    bool ascending = true;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (isForeignElement(child, element))
            continue;
        const ItemIndex index = itemIndex(child, namespaceUri);
        if (index.kind == ItemIndex::Malformed)
            return false;
        if (index.kind == ItemIndex::Number) {
            // Equal numbers count as not ascending, so a strictly ascending list has no duplicates
            // and needs no sort. 1, 3, 2 is sorted and passes; 1, 2, 1 becomes 1, 1, 2 and fails.
            if (!scratch.isEmpty() && index.number <= scratch.last())
                ascending = false;
            scratch.append(index.number);
        }
    }
    if (ascending)
        return true;
    std::sort(scratch.begin(), scratch.end());
    return std::adjacent_find(scratch.cbegin(), scratch.cend()) == scratch.cend();
}

} // namespace

// A plain "index" wins over a qualified one wherever it stands among the attributes. Failing that,
// the first qualified one in the given namespace or in the item's own counts.
ItemIndex itemIndex(const QDomElement& item, const QString& namespaceUri) {
    // Most elements have no attribute at all; an item written as this
    // library writes it has the plain one.
    if (!item.hasAttributes())
        return ItemIndex();
    const QDomNamedNodeMap attributes = item.attributes();
    // With namespace processing Qt looks an attribute up by its local name,
    // so what is found may be a qualified one: its node name tells.
    const QDomAttr named = attributes.namedItem(kItemIndexName).toAttr();
    if (!named.isNull() && named.nodeName() == kItemIndexName)
        return itemIndexNumber(named.value());
    QDomAttr qualified;
    QString ownNamespace;
    bool ownNamespaceKnown = false;
    for (int i = 0, count = attributes.count(); i < count; ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.nodeName();
        // The lookup above may have returned a qualified attribute while a plain one stands beside
        // it, so the plain name is looked for again.
        if (name == kItemIndexName)
            return itemIndexNumber(attribute.value());
        const int colon = name.indexOf(QLatin1Char(':'));
        // Once a qualified index is found, the loop goes on only in search of a plain one.
        if (!qualified.isNull() || colon <= 0 || name.midRef(colon + 1) != kItemIndexName)
            continue;
        const QString prefix = name.left(colon);
        // "xmlns:index" declares a prefix; it is no attribute of the item.
        if (prefix == QLatin1String("xmlns"))
            continue;
        QString uri = attribute.namespaceURI();
        if (uri.isEmpty())
            uri = declaredItemNamespace(item, prefix);
        // A prefix that nobody declares must stop here, or its empty namespace would equal an
        // empty namespaceUri.
        if (uri.isEmpty())
            continue;
        // Finding the item's namespace may walk up the tree, so it is done at most once, and only
        // for an item with a qualified index.
        if (!ownNamespaceKnown) {
            ownNamespace = itemElementNamespace(item);
            ownNamespaceKnown = true;
        }
        if (uri == namespaceUri || uri == ownNamespace)
            qualified = attribute;
    }
    return qualified.isNull() ? ItemIndex() : itemIndexNumber(qualified.value());
}

bool isForeignElement(const QDomElement& child, const QDomElement& parent, QString* localName) {
    const QString local = child.localName();
    if (!local.isEmpty()) {
        // Parsed with namespace processing.
        if (localName)
            *localName = local;
        return child.namespaceURI() != parent.namespaceURI();
    }
    const QString tag = child.tagName();
    if (localName)
        *localName = elementLocalName(child);
    // Without namespace processing the form of the tag alone decides, and the parent is not
    // consulted: any prefix or brace makes the child foreign.
    return tag.startsWith(QLatin1Char('{')) || tag.contains(QLatin1Char(':'));
}

// Unlike isForeignElement(), this judges an element at any depth below `place`, where the elements
// in between may carry prefixes themselves.
bool isForeignBelow(const QDomElement& element, const QDomElement& place,
                    const QString& namespaceUri) {
    if (!element.localName().isEmpty())
        return element.namespaceURI() != place.namespaceURI();
    const QString tag = element.tagName();
    if (tag.startsWith(QLatin1Char('{')))
        return true;
    const int colon = tag.indexOf(QLatin1Char(':'));
    bool asItCame = false;
    // Looks only at the elements strictly between `element` and `place`. One with a prefix or
    // brace among them means that a bare tag no longer proves the document's own namespace, nor a
    // prefix a foreign one.
    for (QDomNode node = element.parentNode(); !asItCame && node.isElement() && node != place;
         node = node.parentNode()) {
        const QString above = node.toElement().tagName();
        asItCame = above.startsWith(QLatin1Char('{')) || above.contains(QLatin1Char(':'));
    }
    if (!asItCame)
        return colon >= 0;
    const QString uri = declaredItemNamespace(element, colon < 0 ? QString() : tag.left(colon));
    // Under such an element the declarations decide. A name with no declaration gives null and is
    // not foreign.
    return !uri.isNull() && uri != namespaceUri;
}

QString elementLocalName(const QDomElement& element) {
    const QString local = element.localName();
    if (!local.isEmpty())
        return local;
    const QString tag = element.tagName();
    // A URI in braces may hold colons itself, so the closing brace is the mark there:
    // "{urn:a}item" and "a:item" both give "item".
    const int mark = tag.startsWith(QLatin1Char('{')) ? tag.indexOf(QLatin1Char('}'))
                                                      : tag.indexOf(QLatin1Char(':'));
    return mark < 0 ? tag : tag.mid(mark + 1);
}

// Broader than itemIndex(): the namespace of the attribute does not matter and its value is not
// read, so an index under any prefix or in braces counts. Only the declaration "xmlns:index" is
// left out.
bool carriesAnyIndex(const QDomElement& element) {
    if (!element.hasAttributes())
        return false;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0, count = attributes.count(); i < count; ++i) {
        const QString name = attributes.item(i).nodeName();
        if (name == kItemIndexName)
            return true;
        const int mark = name.startsWith(QLatin1Char('{')) ? name.indexOf(QLatin1Char('}'))
                                                           : name.indexOf(QLatin1Char(':'));
        if (mark > 0 && name.midRef(mark + 1) == kItemIndexName &&
            name.leftRef(mark) != QLatin1String("xmlns"))
            return true;
    }
    return false;
}

NilMark nilMark(const QDomElement& element) {
    if (!element.hasAttributes())
        return NilMark::None;
    static const QString clarkName = QLatin1Char('{') + kInstanceNamespace + QLatin1Char('}') + kNilName;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0, count = attributes.count(); i < count; ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.nodeName();
        // The mark is known by its name in braces or by the namespace Qt resolved. Otherwise the
        // prefix is looked up, so it need not be "xsi".
        bool nil = name == clarkName ||
                   (attribute.namespaceURI() == kInstanceNamespace && attribute.localName() == kNilName);
        if (!nil) {
            const int colon = name.indexOf(QLatin1Char(':'));
            nil = colon > 0 && name.midRef(colon + 1) == kNilName &&
                  !name.startsWith(QLatin1Char('{')) &&
                  declaredItemNamespace(element, name.left(colon)) == kInstanceNamespace;
        }
        if (!nil)
            continue;
        bool value = false;
        if (!booleanFromText(attribute.value(), value))
            return NilMark::Malformed;
        // The first nil attribute found decides, and one that says false is the same as no mark.
        return value ? NilMark::Nil : NilMark::None;
    }
    return NilMark::None;
}

// Sorts the items by index in place. Items without an index keep their positions, and gaps between
// numbers do not matter. On failure the list is left empty.
bool orderItems(QVector<QDomElement>& items, const QString& namespaceUri) {
    struct Indexed {
        qint64 number;
        int at;
    };
    QVector<Indexed> indexed;
    bool ascending = true;
    for (int at = 0; at < items.size(); ++at) {
        const ItemIndex index = itemIndex(items.at(at), namespaceUri);
        if (index.kind == ItemIndex::Malformed) {
            items.clear();
            return false;
        }
        if (index.kind == ItemIndex::Number) {
            if (!indexed.isEmpty() && index.number <= indexed.last().number)
                ascending = false;
            indexed.append({index.number, at});
        }
    }
    // Strictly ascending indexes are already in order and free of duplicates; a list with no index
    // at all ends here too.
    if (ascending)
        return true;
    // The places of the indexed items, in document order, take those items
    // in the order of their indexes.
    QVector<int> places;
    places.reserve(indexed.size());
    for (const Indexed& item : indexed)
        places.append(item.at);
    std::sort(indexed.begin(), indexed.end(),
              [](const Indexed& a, const Indexed& b) { return a.number < b.number; });
    // After the sort, equal numbers are neighbours. The sort need not be stable, since any pair of
    // equals fails the list.
    for (int i = 1; i < indexed.size(); ++i) {
        if (indexed.at(i).number == indexed.at(i - 1).number) {
            items.clear();
            return false;
        }
    }
    // Works on a copy, because items still to be read would otherwise be overwritten. With A (3),
    // B (none), C (1) the places are 0 and 2 and the sorted order is C, A, so the result is C, B,
    // A.
    QVector<QDomElement> placed(items);
    for (int i = 0; i < indexed.size(); ++i)
        placed[places.at(i)] = items.at(indexed.at(i).at);
    items.swap(placed);
    return true;
}

// Walks the tree depth first in a loop, without recursion, so deep nesting costs no stack. No
// model is consulted: the children of each element walked are checked as if they were one list. A
// null root passes.
bool itemsPlaceable(const QDomNode& root, const QString& namespaceUri) {
    const QDomElement start =
        root.isDocument() ? root.toDocument().documentElement() : root.toElement();
    QVector<qint64> scratch;
    QDomElement element = start;
    while (!element.isNull()) {
        if (!childItemsPlaceable(element, namespaceUri, scratch))
            return false;
        // The own children are walked into; a foreign one is passed over
        // with all it holds.
        QDomElement next = element.firstChildElement();
        while (!next.isNull() && isForeignElement(next, element))
            next = next.nextSiblingElement();
        // With no child to enter, climbs until some level has a further sibling that is not
        // foreign. It stops at the start element, so nothing beside that is visited.
        for (QDomElement at = element; next.isNull() && !at.isNull() && at != start;
             at = at.parentNode().toElement()) {
            const QDomElement parent = at.parentNode().toElement();
            next = at.nextSiblingElement();
            while (!next.isNull() && isForeignElement(next, parent))
                next = next.nextSiblingElement();
        }
        element = next;
    }
    return true;
}

} // namespace Transform
