// Walks a Qt DOM tree against the type model and reports it to a visitor.
#pragma once

#include "otransform/elementnames.h"
#include "otransform/objectvisitor.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QObject>
#include <QSet>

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
// service's field, a count or a link beside a list's items) is passed
// over when it holds, at any depth, no element named as what stands at
// that place (an object's properties, a list's items), in whatever
// namespace, nor, in a list, an element of the document's own namespace
// named as what an item holds. One that holds such elements is a wrapper
// around what the reader would read, or an item under another name, and
// the document is no answer: the read stops there, every open part is
// closed, and failed() says so. So is a document in which a property's
// element stands twice, an element read that is a reference ("href") to
// content elsewhere, an item marked nil that holds content, or what cannot
// be read: a value whose text is no lawful form of its type
// (ValueConverter::read), an element of another namespace (itemorder.h)
// where a property or a list's item is read and none of the document's own
// stands. An item marked nil is no item.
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
    // The names of one list's items, and of what an item holds (the item
    // class's properties).
    struct ListNames {
        QSet<QString> items;
        QSet<QString> fields;
    };

    static QDomElement findElement(const QDomDocument& document, const QString& name);
    static QDomNode getNextNode(const QDomNode& node, const QDomNode& first);
    void visitElements(const QDomElement& element, const MetaClass* entry, ObjectVisitor& visitor,
                       int depth);
    void visitItems(const QDomElement& element, const MetaProperty& property,
                    const MetaCollection* collection, ObjectVisitor& visitor, int depth);
    // The element names of the class's properties under the policy.
    const QSet<QString>& propertyNames(const MetaClass* entry);
    const ListNames& listNames(const MetaProperty& property, const MetaClass* itemEntry);
    // Fails the read, with `element` current, when an element that is not
    // read holds, at any depth, what is read at its place: an element named
    // as what stands there (`standing`: an object's properties, a list's
    // items), in whatever namespace, or one of the document's own named as
    // what an item holds (`held`).
    bool passOver(const QDomElement& element, const QDomElement& place,
                  const QSet<QString>& standing, const QSet<QString>& held = QSet<QString>());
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
    QHash<const MetaProperty*, ListNames> m_listNames;
};

} // namespace Transform
