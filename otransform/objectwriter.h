// The visitor that fills an existing object tree from what a reader reports.
#pragma once

#include "otransform/objectvisitor.h"

#include <QStack>
#include <QString>
#include <QVariant>

class QObject;

namespace Transform {

class Collection;
class MetaCollection;
class MetaProperty;
class Types;

class ObjectWriter : public ObjectVisitor {
public:
    ObjectWriter(const Types& types, QObject* root);
    ObjectWriter(const ObjectWriter& other) = default;
    ObjectWriter& operator=(const ObjectWriter&) = delete;
    ~ObjectWriter() override;

    // The reader searches the element named after the root's objectName.
    QString getTargetObjectName() const override;
    QObject* current() const;
    const QStack<QObject*>& getStack() const { return m_objects; }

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

private:
    const MetaProperty* findProperty(const QObject* object, const QString& name) const;
    // Inserts into the collection property being filled; false when there is
    // none to insert into.
    bool insert(const QVariant& key, const QVariant& item);

    const Types& m_types;
    QObject* m_root;
    QStack<QObject*> m_objects;
    // A collection property being filled. Its value is read once when it
    // opens: it shares its storage with the owner.
    struct OpenCollection {
        QString name;
        QVariant value;
        const MetaCollection* meta = nullptr;
    };
    QStack<OpenCollection> m_collections;
};

} // namespace Transform
