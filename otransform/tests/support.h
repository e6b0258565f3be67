// Object factories, list collections and a schema holder for the mapping
// library's tests and benchmarks: the shapes that a client of the library
// registers, with the collection refusing keys it cannot hold.
#pragma once

#include "otransform/collection.h"
#include "otransform/configuration.h"
#include "otransform/objectfactory.h"
#include "otransform/types.h"
#include "otransform/valueconverter.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include <time.h>

// Lets test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace Support {

// Runs `check(zone)` with the process's local zone set to each of `zones`
// in turn (the TZ variable, which Qt's local-time conversions read through
// the C library), then puts the zone back as it was.
template <typename Check>
void inEachLocalZone(std::initializer_list<const char*> zones, Check check) {
    const QByteArray savedZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    for (const char* zone : zones) {
        qputenv("TZ", zone);
        tzset();
        check(zone);
    }
    if (hadZone)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    tzset();
}

// Collects the warnings that Qt's log receives while it lives.
class Warnings {
public:
    Warnings() : previous_(qInstallMessageHandler(&record)) { current() = &texts; }
    ~Warnings() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    QStringList texts;

private:
    static QStringList*& current() {
        static QStringList* collecting = nullptr;
        return collecting;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && current())
            *current() << text;
    }

    QtMessageHandler previous_;
};

template <typename T>
class Factory : public Transform::ObjectFactory {
public:
    int registerPointerType(const char* typeName) override {
        return qRegisterMetaType<T*>(typeName);
    }
    QObject* create() override { return new T(); }
    void destroy(QObject* object) override { delete object; }
};

// Items held by value travel as copies; pointer items are owned by the list's
// owner, so the list frees what it replaces or refuses.
template <typename T>
struct ItemTraits {
    static QVariant toVariant(int id, const T& item) { return QVariant(id, &item); }
    static const T& fromVariant(const QVariant& v) { return *static_cast<const T*>(v.constData()); }
    static void dispose(const QVariant&) {}
    static void release(T&) {}
};

template <typename T>
struct ItemTraits<T*> {
    static QVariant toVariant(int id, T* item) { return QVariant(id, &item); }
    static T* fromVariant(const QVariant& v) { return *static_cast<T* const*>(v.constData()); }
    static void dispose(const QVariant& v) { delete fromVariant(v); }
    static void release(T*& item) { delete item; }
};

// A view of a QList that lives in its owner; copies view the same QList.
template <typename T>
class List : public Transform::Collection {
public:
    List() = default;
    List(const char* itemTypeName, QList<T>* list, const char* itemName)
        : m_itemType(QMetaType::type(itemTypeName)), m_list(list), m_itemName(itemName) {}

    int kind() const override { return 0; }
    int keyType() const override { return QMetaType::Int; }
    int itemType() const override { return m_itemType; }
    const char* itemName() const override { return m_itemName; }
    int count() const override { return m_list ? m_list->size() : 0; }
    QVariant item(const QVariant& key) const override {
        const int i = key.toInt();
        if (!m_list || i < 0 || i >= m_list->size())
            return QVariant();
        return ItemTraits<T>::toVariant(m_itemType, m_list->at(i));
    }
    void insert(const QVariant& key, const QVariant& item) override {
        if (item.userType() != m_itemType || !m_itemType)
            return;
        bool ok = false;
        const int i = key.toInt(&ok);
        if (!m_list || !ok || i < 0 || i > m_list->size()) {
            ItemTraits<T>::dispose(item);
            return;
        }
        const T& value = ItemTraits<T>::fromVariant(item);
        if (i == m_list->size()) {
            m_list->append(value);
        } else {
            ItemTraits<T>::release((*m_list)[i]);
            (*m_list)[i] = value;
        }
    }
    void* createIterator() const override { return new int(0); }
    QPair<QVariant, QVariant> next(void* iterator) const override {
        int& at = *static_cast<int*>(iterator);
        if (!m_list || at >= m_list->size())
            return {};
        const int i = at++;
        return qMakePair(QVariant(i), ItemTraits<T>::toVariant(m_itemType, m_list->at(i)));
    }
    void deleteIterator(void* iterator) const override { delete static_cast<int*>(iterator); }
    int clear() override {
        const int n = count();
        if (m_list) {
            for (T& item : *m_list)
                ItemTraits<T>::release(item);
            m_list->clear();
        }
        return n;
    }

private:
    int m_itemType = 0;
    QList<T>* m_list = nullptr;
    const char* m_itemName = nullptr;
};

// Owns what a configuration is given, so that the model built from it and
// everything it refers to go together.
class Schema {
public:
    explicit Schema(bool builtIns = true) : configuration(builtIns) {}

    template <typename T>
    int addClass(const char* name) {
        const int id = qRegisterMetaType<T>(name);
        configuration.registerClass(id, keep(new Factory<T>()));
        return id;
    }
    template <typename T>
    int addList(const char* listName, const char* itemTypeName) {
        const int id = qRegisterMetaType<List<T>>(listName);
        configuration.registerList(id, keep(new List<T>(itemTypeName, nullptr, "item")));
        return id;
    }
    template <typename T>
    T* keep(T* object) {
        m_owned.emplace_back(
            std::shared_ptr<void>(object, [](void* p) { delete static_cast<T*>(p); }));
        return object;
    }
    const Transform::Types& build() {
        types.reset(configuration.build());
        return *types;
    }

    Transform::Configuration configuration;
    std::unique_ptr<Transform::Types> types;

private:
    std::vector<std::shared_ptr<void>> m_owned;
};

} // namespace Support
