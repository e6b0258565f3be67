// The base of the web service messages, which holds the common header, and
// the parts that the message classes are built from: a list property that a
// copy binds to its own list, an owned object pointer, and the six header
// fields that the user and strength read requests carry without the header.
#pragma once

#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/header.h"
#include "corvid/web/objects/members.h"

#include <QList>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Soap {
namespace Requests {

class ReqBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::CorvidParams corvidParams READ corvidParams WRITE setCorvidParams)
public:
    ReqBase() = default;
    explicit ReqBase(const Object::CorvidParams& params);
    // A copy carries the source's object name.
    ReqBase(const ReqBase& other);

    const Object::CorvidParams& corvidParams() const { return m_corvidParams; }
    void setCorvidParams(const Object::CorvidParams& params) { m_corvidParams = params; }

private:
    Object::CorvidParams m_corvidParams;
};

// A QList with the list view over it that the mapping library fills and
// walks. A copy holds a copy of the list and a view of its own with the
// same item type and item name.
template <typename T>
class ListMember {
public:
    ListMember(const char* itemTypeName, const char* itemName)
        : m_itemTypeName(itemTypeName), m_itemName(itemName),
          m_view(itemTypeName, &m_list, itemName) {}
    ListMember(const ListMember& other)
        : m_itemTypeName(other.m_itemTypeName), m_itemName(other.m_itemName),
          m_list(other.m_list), m_view(m_itemTypeName, &m_list, m_itemName) {}
    ListMember& operator=(const ListMember& other) {
        m_list = other.m_list;
        return *this;
    }

    Transform::List<T> view() const { return m_view; }
    const QList<T>& list() const { return m_list; }
    // Empties the list, then appends every item in order.
    void replace(const QList<T>& items) { Object::replaceItems(m_list, items); }
    // The items, leaving the list empty.
    QList<T> take() {
        QList<T> items;
        items.swap(m_list);
        return items;
    }

private:
    const char* m_itemTypeName;
    const char* m_itemName;
    QList<T> m_list;
    Transform::List<T> m_view;
};

// An object the message owns: set once per object, freed when replaced and
// with the message; a copy of the message holds a copy of the object.
template <typename T>
class OwnedMember {
public:
    OwnedMember() = default;
    OwnedMember(const OwnedMember& other) : m_object(Object::copyOwned(other.m_object)) {}
    OwnedMember& operator=(const OwnedMember& other) {
        if (this != &other)
            set(Object::copyOwned(other.m_object));
        return *this;
    }
    ~OwnedMember() { delete m_object; }

    T* get() const { return m_object; }
    void set(T* object) { Object::replaceOwned(m_object, object); }

private:
    T* m_object = nullptr;
};

// The six header fields that a request without the header element carries
// directly under its own element; watch time, time format and server data
// are not sent with it.
#define CORVID_HEADER_FIELDS                                                                       \
    Q_PROPERTY(Corvid::Object::Version version READ version WRITE setVersion)                      \
    Q_PROPERTY(QString language READ language WRITE setLanguage)                                  \
    Q_PROPERTY(QString locale READ locale WRITE setLocale)                                        \
    Q_PROPERTY(int timeZoneOffset READ timeZoneOffset WRITE setTimeZoneOffset)                     \
    Q_PROPERTY(QString wristUnitName READ wristUnitName WRITE setWristUnitName)                   \
    Q_PROPERTY(Corvid::Object::Authentication authentication READ authentication WRITE            \
                   setAuthentication)                                                              \
public:                                                                                            \
    const Object::CorvidParams& corvidParams() const { return m_corvidParams; }                    \
    void setCorvidParams(const Object::CorvidParams& params) { m_corvidParams = params; }          \
    const Object::Version& version() const { return m_corvidParams.version(); }                    \
    void setVersion(const Object::Version& version) { m_corvidParams.setVersion(version); }        \
    const QString& language() const { return m_corvidParams.language(); }                         \
    void setLanguage(const QString& language) { m_corvidParams.setLanguage(language); }            \
    const QString& locale() const { return m_corvidParams.locale(); }                             \
    void setLocale(const QString& locale) { m_corvidParams.setLocale(locale); }                    \
    int timeZoneOffset() const { return m_corvidParams.timeZoneOffset(); }                         \
    void setTimeZoneOffset(int offset) { m_corvidParams.setTimeZoneOffset(offset); }               \
    const QString& wristUnitName() const { return m_corvidParams.wristUnitName(); }               \
    void setWristUnitName(const QString& name) { m_corvidParams.setWristUnitName(name); }          \
    const Object::Authentication& authentication() const {                                         \
        return m_corvidParams.authentication();                                                    \
    }                                                                                              \
    void setAuthentication(const Object::Authentication& authentication) {                         \
        m_corvidParams.setAuthentication(authentication);                                          \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Object::CorvidParams m_corvidParams;

// The constructors of a message: the default one and the one from a header
// name the object; the copy carries the source's name.
#define CORVID_MESSAGE(Class, name)                                                                \
public:                                                                                            \
    Class() { setObjectName(QStringLiteral(name)); }                                               \
    explicit Class(const Object::CorvidParams& params) : ReqBase(params) {                         \
        setObjectName(QStringLiteral(name));                                                       \
    }                                                                                              \
    Class(const Class& other) = default;                                                           \
    ~Class() override = default;

} // namespace Requests
} // namespace Soap
} // namespace Corvid
