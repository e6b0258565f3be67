// Walks a tree of objects and reports it to a visitor.
#pragma once

#include "otransform/objectvisitor.h"

#include <QObject>
#include <QStack>

namespace Transform {

class Collection;
class MetaClass;
class MetaCollection;
class Types;

class ObjectReader : public QObject {
public:
    ObjectReader(const Types& types, ObjectVisitor& visitor);
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    void read(const QString& name, const QObject* object);
    // The object whose properties are being visited; items are not pushed.
    const QObject* current() const;

private:
    void visitProperties(const QObject* object);
    // With the object's own entry, where the caller has looked it up.
    void visitProperties(const QObject* object, const MetaClass* entry);
    void visitItems(Collection& collection, const MetaCollection& meta);

    const Types& m_types;
    ObjectVisitor& m_visitor;
    QStack<const QObject*> m_stack;
};

} // namespace Transform
