// Corvid::Object::Keeper: the owner of heap objects that copies of a web
// object point to together (sample lists, zones in pointer lists). Copies of
// a keeper share one pool; the pool frees what it was given when the last
// copy is gone, so a copy stays valid after its source dies and nothing
// outlives all of them.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include <type_traits>

namespace Corvid {
namespace Object {

class Keeper {
public:
    Keeper() : m_pool(new Pool()) {}

    // Takes the object over; giving the same object again changes nothing.
    // An object of a Qt class is watched, so one that is freed elsewhere (a
    // list replacing it) is not freed twice.
    template <typename T>
    void keep(T* object) {
        if (!object)
            return;
        Entry& entry = m_pool->entries[object];
        if constexpr (std::is_base_of<QObject, T>::value) {
            if (entry.watched)
                return;
            entry.watched = object;
            entry.free = nullptr;
        } else {
            if (entry.free)
                return;
            entry.free = [](void* p) { delete static_cast<T*>(p); };
        }
    }

    template <typename T>
    void keepAll(const QList<T*>& objects) {
        for (T* object : objects)
            keep(object);
    }

private:
    struct Entry {
        QPointer<QObject> watched;
        void (*free)(void*) = nullptr;
    };
    struct Pool {
        QHash<void*, Entry> entries;
        ~Pool() {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->free)
                    it->free(it.key());
                else
                    delete it->watched.data();
            }
        }
    };

    QSharedPointer<Pool> m_pool;
};

} // namespace Object
} // namespace Corvid
