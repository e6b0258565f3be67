// The visitor that renders what a reader reports as a Qt DOM tree.
#pragma once

#include "otransform/elementnames.h"
#include "otransform/objectvisitor.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFlags>
#include <QStack>

namespace Transform {

class NamingPolicy;
class Types;

class DomWriter : public ObjectVisitor {
public:
    // The bits 0x1, 0x10 and 0x100 have no effect; the default is 0x111.
    enum Option {
        SkipNullValues = 0x2,
        MarkNullValues = 0x4,
        SkipEmptyCollections = 0x20,
        SkipEmptyObjects = 0x200,
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit DomWriter(const Types& types);
    DomWriter(const Types& types, Options options);
    DomWriter(const Types& types, const NamingPolicy& policy);
    DomWriter(const Types& types, const NamingPolicy& policy, Options options);
    // Writes the root's properties straight into the parent element.
    DomWriter(const Types& types, const NamingPolicy& policy, const QDomElement& parent);
    DomWriter(const Types& types, const NamingPolicy& policy, const QDomElement& parent,
              Options options);
    // Adopts the document: it is freed with the writer unless detached.
    DomWriter(const Types& types, const NamingPolicy& policy, QDomDocument* document,
              const QDomElement& parent);
    DomWriter(const Types& types, const NamingPolicy& policy, QDomDocument* document,
              const QDomElement& parent, Options options);
    // The copy refers to the same document through a handle of its own.
    DomWriter(const DomWriter& other);
    DomWriter& operator=(const DomWriter&) = delete;
    ~DomWriter() override;

    static Options defaultOptions() { return Options(QFlag(0x111)); }

    // Still owned by the writer.
    QDomDocument* document() const { return m_document; }
    // Hands the document to the caller.
    QDomDocument* detach();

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

protected:
    QDomElement& current();
    virtual QDomElement createObjectElement(const QString& name, Descriptor type);
    virtual QDomElement createValueElement(const QString& name, Descriptor type);

private:
    // The text of a value as XML may hold it; the element's name is for the log.
    QString text(const QVariant& value, Descriptor type, const QString& element) const;
    void close(bool removeWhenEmpty);

    const Types& m_types;
    const NamingPolicy& m_policy;
    Options m_options;
    QDomDocument* m_document = nullptr;
    QDomElement m_parent;
    QStack<QDomElement> m_open;
    ElementNames m_names;
};

} // namespace Transform

Q_DECLARE_OPERATORS_FOR_FLAGS(Transform::DomWriter::Options)
