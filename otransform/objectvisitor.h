// The visitor to which readers report what they walk, and which writers
// implement to build their result.
#pragma once

#include "otransform/metatype.h"

#include <QString>
#include <QVariant>

class QObject;

namespace Transform {

// Calls nest strictly: source first, then begin ... end around properties,
// items and nested child, collection and item pairs. An opening call that
// answers false skips that part's content and its closing call.
class ObjectVisitor {
public:
    virtual ~ObjectVisitor() = default;
    virtual bool begin(const QString& name, Descriptor type) = 0;
    virtual void end(const QString& name, Descriptor type) = 0;
    virtual void property(const QString& name, const QVariant& value, Descriptor type) = 0;
    virtual bool beginChild(const QString& name, Descriptor type) = 0;
    virtual void endChild(const QString& name, Descriptor type) = 0;
    virtual bool beginCollection(const QString& name, Descriptor type) = 0;
    virtual void endCollection(const QString& name, Descriptor type) = 0;
    virtual bool beginItem(const QString& name, const QVariant& key, Descriptor keyType,
                           Descriptor itemType) = 0;
    virtual void endItem(const QString& name, const QVariant& key, Descriptor keyType,
                         Descriptor itemType) = 0;
    virtual void item(const QString& name, const QVariant& key, Descriptor keyType,
                      const QVariant& value, Descriptor valueType) = 0;
    virtual void source(const QObject* reader) = 0;
    // The name under which the visitor expects its root.
    virtual QString getTargetObjectName() const = 0;
};

} // namespace Transform
