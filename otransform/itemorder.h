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

// Whether `element`, at any depth below `place`, stands in another
// namespace than the document's own: with namespace processing, another
// than `place`'s. Without it, the SOAP layer hands on the elements of the
// answer renamed (a foreign one "{namespace}name", or with a prefix nobody
// declared) but what a foreign element holds as it came: there a prefix,
// or the default namespace, stands for what the declarations on the
// element and above it say, and the document's own is `namespaceUri`. One
// whose namespace nobody declared counts as the document's own.
bool isForeignBelow(const QDomElement& element, const QDomElement& place,
                    const QString& namespaceUri);

// The local name of an element however it came: parsed with namespace
// processing, or without it, named "{namespace}name" or "prefix:name".
QString elementLocalName(const QDomElement& element);

// Whether the element carries an attribute named "index" in any namespace:
// a foreign element that does looks like an item of the list it stands in.
bool carriesAnyIndex(const QDomElement& element);

// What the XML Schema instance's "nil" says of an element: that it stands
// for no value (Nil), that it does not (None, as without the attribute),
// or nothing lawful (Malformed: the value is no xsd:boolean). The
// attribute is found under the namespace's name in Clark notation
// ("{http://www.w3.org/2001/XMLSchema-instance}nil", as the SOAP layer
// hands it on), by its namespace with namespace processing, or under a
// prefix declared for that namespace on the element or above it.
enum class NilMark { None, Nil, Malformed };
NilMark nilMark(const QDomElement& element);

// `items`, the item elements of one list in document order, put in the
// order their indexes give: items that carry an index take the places that
// such items hold, in ascending order of index; items without one keep
// their place. Any ascending numbering (from 0, from 1, with gaps) keeps
// the document's order. False, with `items` left empty, when the indexes
// cannot be placed: two items carry one index, or an index is no whole
// number.
bool orderItems(QVector<QDomElement>& items, const QString& namespaceUri);

// True when the indexed children of every element at or under `root` can
// be placed as orderItems places a list's items. Foreign elements and what
// they hold are passed over. Walks without recursion.
bool itemsPlaceable(const QDomNode& root, const QString& namespaceUri);

} // namespace Transform
