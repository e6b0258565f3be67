// Where the items of a collection element stand: their "index" attributes,
// however a service qualifies them, and the order those give. The DOM
// reader fills collections in this order; a caller that must refuse a
// document before it is read checks it with the same rules.
#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QString>
#include <QVector>

namespace Transform {

// What an item element says of its place.
struct ItemIndex {
    enum Kind { None, Number, Malformed };
    Kind kind = None;
    qint64 number = 0;
    // The attribute's value as written (null for None).
    QString text;
};

// The item's "index" attribute: the attribute of that local name in no
// namespace, or in `namespaceUri` (the namespace the document is read in)
// or the item's own namespace. The document may have been parsed with
// namespace processing or without it (then a prefix is looked up in the
// declarations on the item and above it). An "index" of any other
// namespace is none. Its value, white space around it collapsed, is a
// whole number with an optional sign, or Malformed.
ItemIndex itemIndex(const QDomElement& item, const QString& namespaceUri);

// Whether `child` stands in another namespace than its parent `parent`,
// and its local name. A document parsed without namespace processing is
// handed on with the service's elements under their plain names and every
// other one renamed "{namespace}name" (or left "prefix:name" when nothing
// declares its prefix): a name of either form is of another namespace.
// With namespace processing, a child whose namespace differs from its
// parent's is.
bool isForeignElement(const QDomElement& child, const QDomElement& parent,
                      QString* localName = nullptr);

// The items of a list element: the element's own children (foreign ones
// never are items) that carry an index, have the name of a sibling that
// carries one, or have `itemName` (the element name of the declared item
// class; may be empty); when none carries an index nor has that name,
// every own child. So an element of another name after the items (a
// count) is passed over. A foreign child stands where an item would when
// it has the name of one of the list's items or `itemName`, or when the
// list has no item of its own and it carries an index: then the list can
// not be read, and this is false with `foreign` (when given) set to it.
bool listItems(const QDomElement& collection, const QString& namespaceUri, const QString& itemName,
               QVector<QDomElement>& items, QDomElement* foreign = nullptr);

// The items of `collection` (as listItems finds them) in the order their
// indexes give: items that carry an index take the places that such items
// hold in the document, in ascending order of index; items without one
// keep their place. Any ascending numbering (from 0, from 1, with gaps)
// keeps the document's order. False, with `items` left empty, when the
// indexes cannot be placed (two items carry one index, or an index is no
// whole number) or a foreign child stands as an item (`foreign`, when
// given, is then set to it).
bool orderItems(const QDomElement& collection, const QString& namespaceUri,
                QVector<QDomElement>& items, const QString& itemName = QString(),
                QDomElement* foreign = nullptr);

// True when the items below every element at or under `root` can be
// placed as orderItems places them. Foreign elements and what they hold
// are passed over, as the reader passes them over. Walks without
// recursion.
bool itemsPlaceable(const QDomNode& root, const QString& namespaceUri);

} // namespace Transform
