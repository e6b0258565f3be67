// The visitor that writes what a reader reports straight as XML bytes: the
// bytes that a DomWriter's document gives when saved with indentation 1,
// without building the document.
#pragma once

#include "otransform/domwriter.h"
#include "otransform/objectvisitor.h"
#include "otransform/xmlbytes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

namespace Transform {

class NamingPolicy;
class Types;

class XmlByteWriter : public ObjectVisitor {
public:
    // DomWriter's options but MarkNullValues, whose attribute lies in a
    // namespace: a request that needs it takes the DOM's way.
    XmlByteWriter(const Types& types, const NamingPolicy& policy, DomWriter::Options options);
    XmlByteWriter(const XmlByteWriter&) = delete;
    XmlByteWriter& operator=(const XmlByteWriter&) = delete;

    // A plain attribute of the root element, in its start tag; set before
    // the reader begins.
    void setRootAttribute(const QString& name, const QString& value);
    // What has been written; the writer starts again empty.
    QByteArray take();

    bool begin(const QString& name, Descriptor type) override;
    void end(const QString& name, Descriptor type) override;
    void property(const QString& name, const QVariant& value, Descriptor type) override;
    bool beginChild(const QString& name, Descriptor type) override;
    void endChild(const QString& name, Descriptor type) override;
    bool beginCollection(const QString& name, Descriptor type) override;
    void endCollection(const QString& name, Descriptor type) override;
    bool beginItem(const QString& name, const QVariant& key, Descriptor keyType,
                   Descriptor itemType) override;
    void endItem(const QString& name, const QVariant& key, Descriptor keyType,
                 Descriptor itemType) override;
    void item(const QString& name, const QVariant& key, Descriptor keyType, const QVariant& value,
              Descriptor valueType) override;
    void source(const QObject* reader) override;
    QString getTargetObjectName() const override;

private:
    // An element name as text (for the log) and as the bytes written.
    struct Name {
        QString text;
        QByteArray bytes;
    };
    // An element whose end tag is still to come.
    struct Open {
        // In one of the name caches (whose entries stay where they are) or
        // m_rootName.
        const QByteArray* name;
        // Where its bytes begin, and whether its parent had no child before
        // it: an element left out goes back to both.
        int start;
        bool parentWasEmpty;
        // Still no child: its start tag is open, and ends as "/>" or ">".
        bool empty;
        // Holds a text, not elements.
        bool text;
    };

    Name encoded(const QString& name);
    // The policy's element name of a property, made and encoded once.
    const Name& propertyName(const QString& property);
    // A collection's item name as it stands, encoded once.
    const Name& itemName(const QString& name);
    // The policy's name of an item's class, for items that have no name.
    const Name& className(Descriptor type);
    // "<name" at the depth of the next element, after closing the parent's
    // start tag; the element stays open.
    void open(const QByteArray& name);
    // An item's element with its key as the attribute "index".
    void openItem(const Name& element, const QVariant& key, Descriptor keyType);
    // A value element: text and end tag, or "/>" for a null text.
    void valueElement(const QString& text);
    void close(bool removeWhenEmpty);

    const Types& m_types;
    const NamingPolicy& m_policy;
    DomWriter::Options m_options;
    XmlByteSink m_sink;
    XmlBytes<XmlByteSink> m_out;
    QVector<Open> m_open;
    QHash<QString, Name> m_propertyNames;
    QHash<QString, Name> m_itemNames;
    QHash<Descriptor, Name> m_classNames;
    QByteArray m_rootName;
    QString m_rootAttributeName;
    QString m_rootAttributeValue;
};

} // namespace Transform
