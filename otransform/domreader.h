// Walks a Qt DOM tree against the type model and reports it to a visitor.
#pragma once

#include "otransform/elementnames.h"
#include "otransform/objectvisitor.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QObject>

class QIODevice;

namespace Transform {

class MetaClass;
class MetaCollection;
class NamingPolicy;
class Types;

// Led by the model: for each property it asks whether the element holds a
// child of that name, so unknown elements and their order do not matter.
// Documents come from the network: levels nested deeper than maxDepth below
// the root are skipped, so no document can exhaust the stack.
//
// The items of a collection keyed by whole numbers reach the visitor in the
// order their "index" attributes give (itemorder.h), each with its place
// from 0 as its key, so that no item is merged with another or dropped
// whatever the document numbers them from. A document whose items cannot
// be placed (two with one index, an index that is no number) is no answer:
// the read stops there, every open part is closed, and failed() says so.
// Only the item elements of a list are its items (listItems).
//
// So is a document that holds what cannot be read: a value whose text is
// no lawful form of its type (ValueConverter::read), or an element of
// another namespace (itemorder.h) where a property or a list's item is
// read and none of the document's own stands. A foreign element of a name
// nothing reads is passed over, as an element the model does not know.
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
    // Whether the last read stopped at what it could not read (items it
    // could not place, an unlawful value, a foreign element), and why.
    bool failed() const { return !m_failure.isNull(); }
    const QString& failure() const { return m_failure; }

private:
    static QDomElement findElement(const QDomDocument& document, const QString& name);
    static QDomNode getNextNode(const QDomNode& node, const QDomNode& first);
    void visitElements(const QDomElement& element, const MetaClass* entry, ObjectVisitor& visitor,
                       int depth);
    void visitItems(const QDomElement& element, const MetaCollection* collection,
                    ObjectVisitor& visitor, int depth);
    // The element name of items of the class under the policy.
    const QString& itemElementName(const MetaClass* entry);
    void failForeignItem(const QDomElement& list, const QDomElement& foreign);

    // How much of an unlawful text a failure quotes.
    static constexpr int maxQuotedText = 40;

    const Types& m_types;
    const NamingPolicy& m_policy;
    QDomElement m_current;
    ElementNames m_names;
    QString m_namespace;
    QString m_failure;
    QHash<const MetaClass*, QString> m_itemNames;
};

} // namespace Transform
