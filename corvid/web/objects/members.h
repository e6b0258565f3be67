// Helpers shared by the members of the web objects: owned pointers (a setter
// takes the object over and frees the one held before, never the same
// object twice; a copy of the owner gets its own object), list setters, and
// the registered item type names of the lists that several classes hold.
#pragma once

#include <QList>

namespace Corvid {
namespace Object {

template <typename T>
void replaceOwned(T*& member, T* object) {
    if (member == object)
        return;
    delete member;
    member = object;
}

// A new copy made by T's copy constructor; null stays null.
template <typename T>
T* copyOwned(const T* object) {
    return object ? new T(*object) : nullptr;
}

// The list becomes a copy of the items. The copy is Qt's shared one: the
// items are copied only when either list is changed later, so handing a
// freshly built list over costs no copy of every item.
template <typename T>
void replaceItems(QList<T>& list, const QList<T>& items) {
    list = items;
}

namespace ItemTypes {
constexpr const char* kZone = "Corvid::Object::Zones::Zone*";
constexpr const char* kFocus = "Corvid::Object::Zones::Focus*";
constexpr const char* kLap = "Corvid::Object::Lap";
constexpr const char* kPhaseResult = "Corvid::Object::Phases::PhaseResult";
} // namespace ItemTypes

} // namespace Object
} // namespace Corvid
