// Walks a Qt DOM tree against the type model and reports it to a visitor.
#pragma once

#include "otransform/elementnames.h"
#include "otransform/objectvisitor.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>

class QIODevice;

namespace Transform {

class MetaClass;
class MetaCollection;
class MetaProperty;
class NamingPolicy;
class Types;

// Led by the model: for each property it asks whether the element holds a
// child of that name, so the order of elements does not matter.
// Documents come from the network: levels nested deeper than maxDepth below
// the root are skipped, so no document can exhaust the stack.
//
// A document is read against the schema the model's classes give: at each
// element read as an object the names of its properties, at each list
// element the names its items are written under (a collection's item name,
// or, where it has none, the names of the item class and of the classes
// derived from it). An element the schema does not name there (a newer
// service's field or sub-record, a count, a link or paging beside a list's
// items, a vendor's element) is passed over with all it holds, unless
// passing it over would read the document as less than the service sent.
// That is so where it holds, at any depth and in the document's own
// namespace (isForeignBelow; a vendor's elements never count):
// - in a list, an element named as the list's items, not marked nil: it
//   wraps items. What an item holds (its fields) is no item elsewhere.
// - in an object, the element of an object or list property that the
//   object lacks: it wraps the object's own parts. Such an element holds
//   elements; one of that name that holds only text or nothing, or is
//   marked nil, stands for no part (a plain value a newer service nests,
//   a version or an id) and never counts. A part that only the documents
//   written carry (Configuration::registerOutgoingPart) is lacking in every
//   document read, and never counts either.
// So is an element of the document's own namespace, not marked nil, beside
// a list's items or inside an unknown element there at any depth, that
// stands for an item the program would otherwise miss (another stack's
// item name, a newer version's derived class): it carries the list's key
// (MetaClass::itemKey, what the program matches or places the items by)
// as its own child, with a value that no item under its own name carries
// as the key's converter reads them (two lexical forms of one instant are
// one value; a text of no lawful form is a value none carries); or,
// standing directly among the items, it carries an index and holds
// something. An index inside an unknown element numbers a list of that
// element's own. Everything else beside the items is passed over, in an
// empty list too: a summary, a count, a total, paging or a link tells no
// item apart whatever field names it shares with them, and one that
// restates an item (its key's value) is that item again. Where the items
// have no key, the index alone decides. Except for "item", the name SOAP's
// encoded arrays give every member (unless the list names its items so):
// one standing directly among a list's elements is an item under another
// name, numbered or not, whatever it holds and whether the items have a
// key or not. One marked nil is no item, as an item of the list's own name
// so marked is none; one of another namespace stands as a vendor's
// numbered element does: the vendor's beside the list's own items, the
// items in another namespace where none stands. Inside an unknown element
// the name, as an index there, marks a member of that element's own list:
// only a key no item carries makes it one of the list's.
// Then the document is no answer: the read stops there, every open part is
// closed, and failed() says so. So is a document in which a property's
// element stands twice, an element read that is a reference ("href") to
// content elsewhere, or what cannot be read: a value whose text is no
// lawful form of its type (ValueConverter::read), an element of another
// namespace (itemorder.h) where a property or a list's item is read and
// none of the document's own stands.
//
// An element marked nil (nilMark: xsi:nil="true") reads as the element
// left out, whatever it stands for: no property call for a value, no
// beginChild for an object (a pointer stays null), no beginCollection for
// a list, no item in a list, and no call at all for the root. It still
// stands for the property, so another element of its name beside it is
// the property twice. A nil element that holds content, or a nil mark that
// is no boolean, is no answer. An empty element without the mark is read
// as it stands: an object with nothing set, an empty list, the empty text.
//
// The items of a collection keyed by whole numbers reach the visitor in the
// order their "index" attributes give (itemorder.h), each with its place
// from 0 as its key, so that no item is merged with another or dropped
// whatever the document numbers them from. Items that cannot be placed
// (two with one index, an index that is no number) make it no answer too.
class DomReader : public QObject {
public:
    static constexpr int maxDepth = 64;

    explicit DomReader(const Types& types);
    DomReader(const Types& types, const NamingPolicy& policy);
    DomReader(const DomReader&) = delete;
    DomReader& operator=(const DomReader&) = delete;

    // Finds the visitor's target element anywhere in the document.
    void read(const QDomDocument& document, Descriptor type, ObjectVisitor& visitor);
    void read(const QString& name, const QDomDocument& document, Descriptor type,
              ObjectVisitor& visitor);
    void read(const QDomElement& element, Descriptor type, ObjectVisitor& visitor);
    void read(const QString& name, const QDomElement& element, Descriptor type,
              ObjectVisitor& visitor);
    // Does nothing: documents are parsed by the caller.
    void read(QIODevice* device, Descriptor type, ObjectVisitor& visitor);

    const QDomElement& current() const { return m_current; }

    // The namespace the documents are read in: an item's "index" may be
    // qualified with it (or with the item's own namespace).
    void setNamespace(const QString& namespaceUri) { m_namespace = namespaceUri; }
    // Whether the last read stopped at what it could not read, and why.
    bool failed() const { return !m_failure.isNull(); }
    const QString& failure() const { return m_failure; }

private:
    static QDomElement findElement(const QDomDocument& document, const QString& name);
    static QDomNode getNextNode(const QDomNode& node, const QDomNode& first);
    void visitElements(const QDomElement& element, const MetaClass* entry, ObjectVisitor& visitor,
                       int depth);
    void visitItems(const QDomElement& element, const MetaProperty& property,
                    const MetaCollection* collection, ObjectVisitor& visitor, int depth);
    // The element names of the class's properties under the policy, and of
    // those that are objects or lists.
    const QSet<QString>& propertyNames(const MetaClass* entry);
    const QVector<QString>& partNames(const MetaClass* entry);
    // The names a list's items are written under.
    const QSet<QString>& itemNames(const MetaProperty& property, const MetaClass* itemEntry);
    // Fails the read, with `element` current, when `element`, which is not
    // read, holds `hidden` (null: nothing read at `place` is hidden).
    bool passOver(const QDomElement& element, const QDomElement& place, const QDomElement& hidden);
    // True when `element` is not to be read: it is marked nil, and reads as
    // left out, or its mark is unlawful (no boolean, or on an element that
    // holds content), and the read fails there (failed() tells).
    bool readsAsLeftOut(const QDomElement& element);
    // Fails the read when `element`, read in place of a property or an
    // item, is a reference to content elsewhere.
    bool failReference(const QDomElement& element);
    void fail(const QDomElement& at, const QString& failure);

    // How much of an unlawful text a failure quotes.
    static constexpr int maxQuotedText = 40;

    const Types& m_types;
    const NamingPolicy& m_policy;
    QDomElement m_current;
    ElementNames m_names;
    QString m_namespace;
    QString m_failure;
    QHash<const MetaClass*, QSet<QString>> m_propertyNames;
    QHash<const MetaClass*, QVector<QString>> m_partNames;
    QHash<const MetaProperty*, QSet<QString>> m_itemNames;
};

} // namespace Transform
