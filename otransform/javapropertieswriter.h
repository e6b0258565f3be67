// The visitor that flattens what a reader reports into "path=text" lines.
#pragma once

#include "otransform/objectvisitor.h"

#include <QStringList>

namespace Transform {

// Gathers one line per plain value while a walk reports an object tree. The caller hands the
// writer to a reader and takes result() once the walk is over. Closing calls must match opening
// ones, because they all work on one shared path.
class Types;

class JavaPropertiesWriter : public ObjectVisitor {
public:
    explicit JavaPropertiesWriter(const Types& types);
    // A copy takes along the lines and the open path and refers to the same Types; assignment
    // could not rebind that reference.
    JavaPropertiesWriter(const JavaPropertiesWriter& other) = default;
    JavaPropertiesWriter& operator=(const JavaPropertiesWriter&) = delete;

    // Refers to the writer's own list, which later calls extend; copy it to outlive the writer.
    const QStringList& result() const { return m_result; }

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
    QString text(const QVariant& value, Descriptor type) const;
    void leave();
    void addLine(const QString& level, const QVariant& value, Descriptor type);

    // Not owned: must outlive the writer and its copies.
    const Types& m_types;
    QStringList m_result;
    // The levels now open, outermost first.
    QStringList m_path;
};

} // namespace Transform
