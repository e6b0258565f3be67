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

// The child elements of `collection` in the order their indexes give:
// items that carry an index take the places that such items hold in the
// document, in ascending order of index; items without one keep their
// place. Any ascending numbering (from 0, from 1, with gaps) keeps the
// document's order. False, with `items` left empty, when the indexes
// cannot be placed: two items carry one index, or an index is no whole
// number.
bool orderItems(const QDomElement& collection, const QString& namespaceUri,
                QVector<QDomElement>& items);

// True when the items below every element at or under `root` can be
// placed as orderItems places them. Walks without recursion.
bool itemsPlaceable(const QDomNode& root, const QString& namespaceUri);

} // namespace Transform
