// The test schema: the web classes, lists and value types registered with
// the mapping library as the program registers them, one model for the
// whole test program, and helpers that render objects to XML the way
// requests are rendered and read replies back.
#pragma once

#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/header.h"

#include "otransform/types.h"

#include <QList>
#include <QObject>
#include <QString>

#include <ostream>

// Lets test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace Schema {

using Transform::List;

// An owner of two list properties: versions by value (items "version") and
// authentications by pointer (items named after their class), which it owns.
class Holder : public QObject {
    Q_OBJECT
    Q_PROPERTY(List<Corvid::Object::Version> versions READ versions)
    Q_PROPERTY(List<Corvid::Object::Authentication*> authentications READ authentications)
public:
    Holder();
    ~Holder() override;
    Holder(const Holder& other);
    Holder& operator=(const Holder&) = delete;

    List<Corvid::Object::Version> versions() const { return m_versionsView; }
    List<Corvid::Object::Authentication*> authentications() const {
        return m_authenticationsView;
    }

    QList<Corvid::Object::Version> versionList;
    QList<Corvid::Object::Authentication*> authenticationList;

private:
    List<Corvid::Object::Version> m_versionsView;
    List<Corvid::Object::Authentication*> m_authenticationsView;
};

// Built on first use and kept until the program ends.
const Transform::Types& types();

// The object as a request body renders it: dash-case names, options 0x212,
// the root named after the object's objectName unless a name is given;
// compact XML text.
QString render(const QObject& object, const QString& root = QString());

// Fills the object from a document; the root element is found by the
// object's objectName, or taken as it is when the object has none. False
// when the reader refused the document (items it could not place).
bool read(const QString& xml, QObject& object);

} // namespace Schema
