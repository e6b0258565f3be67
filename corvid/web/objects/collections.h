// The factory of every registered web class and the list collection behind
// every list property: a view of a QList that lives in the property's owner.
#pragma once

#include "otransform/collection.h"
#include "otransform/objectfactory.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QVariant>

namespace Transform {

template <typename T>
class DefaultFactory : public ObjectFactory {
public:
    // A name Qt already knows keeps its id.
    int registerPointerType(const char* typeName) override {
        return qRegisterMetaType<T*>(typeName);
    }
    QObject* create() override { return new T(); }
    void destroy(QObject* object) override { delete object; }
};

namespace Lists {

// How one kind of item travels in a QVariant. Values travel as copies;
// pointer items belong to the list's owner once inserted.
template <typename T>
struct Items {
    static QVariant toVariant(int type, const T& item) { return QVariant(type, &item); }
    static const T& fromVariant(const QVariant& v) { return *static_cast<const T*>(v.constData()); }
    static void replace(T& element, const T& item) { element = item; }
    static void refuse(const QVariant&) {}
};

template <typename T>
struct Items<T*> {
    static QVariant toVariant(int type, T* item) { return QVariant(type, &item); }
    static T* fromVariant(const QVariant& v) { return *static_cast<T* const*>(v.constData()); }
    static void replace(T*& element, T* item) {
        if (element != item)
            delete element;
        element = item;
    }
    // Whatever pointer to an object was handed over and not kept is freed:
    // the reader that made it lets go of it.
    static void refuse(const QVariant& v) {
        if (v.isValid() && (QMetaType::typeFlags(v.userType()) & QMetaType::PointerToQObject))
            delete *static_cast<QObject* const*>(v.constData());
    }
};

} // namespace Lists

// Copies view the same QList; destroying a List leaves the QList alone.
// Keys are positions: an item whose key is the count is appended, one whose
// key lies inside the list overwrites that element, any other is refused.
template <typename T>
class List : public Collection {
public:
    // Item type 0, no list, no item name: what Qt makes for a bare variant.
    List() = default;
    // The item type is looked up now: a List made before its item type is
    // registered stays without one.
    List(const char* itemTypeName, QList<T>* list, const char* itemName)
        : m_itemType(QMetaType::type(itemTypeName)), m_list(list), m_itemName(itemName) {}

    int kind() const override { return 0; }
    int keyType() const override { return QMetaType::Int; }
    int itemType() const override { return m_itemType; }
    const char* itemName() const override { return m_itemName; }
    int count() const override { return m_list ? m_list->size() : 0; }

    QVariant item(const QVariant& key) const override {
        bool ok = false;
        const int at = key.toInt(&ok);
        if (!ok || !m_list || at < 0 || at >= m_list->size())
            return QVariant();
        return Items::toVariant(m_itemType, m_list->at(at));
    }

    void insert(const QVariant& key, const QVariant& item) override {
        bool ok = false;
        const int at = key.toInt(&ok);
        if (!ok || !m_list || !m_itemType || item.userType() != m_itemType || at < 0 ||
            at > m_list->size()) {
            Items::refuse(item);
            return;
        }
        const T& value = Items::fromVariant(item);
        if (at == m_list->size())
            m_list->append(value);
        else
            Items::replace((*m_list)[at], value);
    }

    void* createIterator() const override { return new int(0); }

    QPair<QVariant, QVariant> next(void* iterator) const override {
        int& at = *static_cast<int*>(iterator);
        if (!m_list || at < 0 || at >= m_list->size())
            return {};
        const int key = at++;
        return qMakePair(QVariant(key), Items::toVariant(m_itemType, m_list->at(key)));
    }

    void deleteIterator(void* iterator) const override { delete static_cast<int*>(iterator); }

    // Drops the elements; objects behind pointers stay with whoever owns them.
    int clear() override {
        if (!m_list)
            return 0;
        const int n = m_list->size();
        m_list->clear();
        return n;
    }

private:
    typedef Lists::Items<T> Items;

    int m_itemType = 0;
    QList<T>* m_list = nullptr;
    const char* m_itemName = nullptr;
};

} // namespace Transform

namespace Corvid {
// List properties are declared with the bare "List<...>" type: that is the
// name under which their list type is registered.
using Transform::List;
} // namespace Corvid
