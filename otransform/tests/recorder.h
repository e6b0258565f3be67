// A visitor that records every call as one line of text, and can refuse
// chosen opening calls.
#pragma once

#include "otransform/objectvisitor.h"
#include "otransform/types.h"

#include <QSet>
#include <QStringList>

namespace Support {

// Turns each visitor callback, except source and getTargetObjectName, into one line of text in
// calls, in the order the calls arrive, so a test can compare a whole traversal with a list of
// strings. Opening callbacks add their line first and then answer false if the name is in refuse,
// so a refused opening still shows. Types supplies the class names and the converters for property
// values. It is held by reference and must outlive the recorder.
class Recorder : public Transform::ObjectVisitor {
public:
    explicit Recorder(const Transform::Types& types) : m_types(types) {}

    QStringList calls;
    QSet<QString> refuse; // names whose opening call answers false
    int sources = 0;
    QString target;

    bool begin(const QString& name, Transform::Descriptor type) override {
        calls << "begin " + name + " " + className(type);
        return !refuse.contains(name);
    }
    void end(const QString& name, Transform::Descriptor) override { calls << "end " + name; }
    void property(const QString& name, const QVariant& value, Transform::Descriptor type) override {
        // A type without a converter is written as "?", so the line still shows that the property
        // was visited.
        const Transform::ValueConverter* c = m_types.converter(type);
        calls << "property " + name + "=" + (c ? c->toString(value) : QStringLiteral("?"));
    }
    bool beginChild(const QString& name, Transform::Descriptor type) override {
        calls << "beginChild " + name + " " + className(type);
        return !refuse.contains(name);
    }
    void endChild(const QString& name, Transform::Descriptor) override {
        calls << "endChild " + name;
    }
    bool beginCollection(const QString& name, Transform::Descriptor) override {
        calls << "beginCollection " + name;
        return !refuse.contains(name);
    }
    void endCollection(const QString& name, Transform::Descriptor) override {
        calls << "endCollection " + name;
    }
    bool beginItem(const QString& name, const QVariant& key, Transform::Descriptor,
                   Transform::Descriptor type) override {
        calls << "beginItem " + name + " " + key.toString() + " " + className(type);
        return !refuse.contains(name);
    }
    void endItem(const QString& name, const QVariant& key, Transform::Descriptor,
                 Transform::Descriptor) override {
        calls << "endItem " + name + " " + key.toString();
    }
    // The value goes through QVariant's own toString here, not through a converter as in
    // property(), so the two can write the same value differently.
    void item(const QString& name, const QVariant& key, Transform::Descriptor,
              const QVariant& value, Transform::Descriptor) override {
        calls << "item " + name + " " + key.toString() + "=" + value.toString();
    }
    void source(const QObject*) override { ++sources; }
    QString getTargetObjectName() const override { return target; }

private:
    QString className(Transform::Descriptor type) const {
        // Types that have no class entry are written as "-".
        const Transform::MetaClass* entry = m_types.metaClass(type);
        return entry ? QString::fromLatin1(entry->typeName()) : QStringLiteral("-");
    }

    const Transform::Types& m_types;
};

} // namespace Support
