// The interface of a collection type: the registered description of a list
// property's type, and the base of every collection held in a property value.
#pragma once

#include <QPair>
#include <QVariant>

namespace Transform {

// A collection inside a property's QVariant is used at the address that
// QVariant::data() returns, so Collection must be the first base of the
// concrete class. A writer inserts into the collection it reads from the
// property and never writes the property back: the value must share its
// storage with the owner.
class Collection {
public:
    virtual ~Collection() = default;
    // 0 to 3: selects the descriptor kind 16, 32, 48 or 64.
    virtual int kind() const = 0;
    virtual int keyType() const = 0;
    virtual int itemType() const = 0;
    // Element name of one item; empty lets the writer name it after its class.
    virtual const char* itemName() const = 0;
    virtual int count() const = 0;
    virtual QVariant item(const QVariant& key) const = 0;
    // Documents reach this with keys taken from the wire: an implementation
    // refuses keys it cannot hold, and takes over (or frees) a pointer item.
    virtual void insert(const QVariant& key, const QVariant& item) = 0;
    virtual void* createIterator() const = 0;
    // The next key and item; both invalid after the last item.
    virtual QPair<QVariant, QVariant> next(void* iterator) const = 0;
    virtual void deleteIterator(void* iterator) const = 0;
    // Removes all items; returns how many there were.
    virtual int clear() = 0;
};

} // namespace Transform
