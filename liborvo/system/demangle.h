// Readable names of types, in the form the library's exceptions report
// ("class Orvo::Exception::Timeout"), produced once per type.
#pragma once

#include "liborvo/system/export.h"

#include <type_traits>
#include <typeinfo>

namespace Orvo {

// Returns the readable name of the type. The text belongs to the library and
// stays valid and unchanged for the life of the process; later calls for the
// same type return the same pointer.
ORVO_EXPORT char const* Demangle(std::type_info const& type);

// The word that introduces a user-defined type in a readable name. The run-time
// type information cannot tell a class from a struct or an enumeration, so
// types that are not classes are made known once with Spell.
enum class Keyword { Class, Struct, Enum };

// Makes the type (for an instance of a class template: every instance of that
// template) read with the keyword. Takes effect for the names made afterwards,
// so call it before the first name that contains the type.
ORVO_EXPORT void Spell(std::type_info const& type, Keyword keyword);

namespace Detail {

// Makes the enumerations T is built from known: T itself, what it refers or
// points to, and the type arguments of its templates, recursively.
template <typename T>
struct SpellEnums {
    static void in() {
        if constexpr (std::is_enum_v<T>)
            Spell(typeid(T), Keyword::Enum);
    }
};
template <typename T>
struct SpellEnums<T const> : SpellEnums<T> {};
template <typename T>
struct SpellEnums<T volatile> : SpellEnums<T> {};
template <typename T>
struct SpellEnums<T const volatile> : SpellEnums<T> {};
template <typename T>
struct SpellEnums<T&> : SpellEnums<T> {};
template <typename T>
struct SpellEnums<T&&> : SpellEnums<T> {};
template <typename T>
struct SpellEnums<T*> : SpellEnums<T> {};
template <template <typename...> class C, typename... A>
struct SpellEnums<C<A...>> {
    static void in() { (SpellEnums<A>::in(), ...); }
};

// The name of a class template instance over T: the enumerations in T are
// made known once, before the first name is made.
template <typename T>
char const* NameOver(std::type_info const& type) noexcept {
    static bool const spelled = (SpellEnums<T>::in(), true);
    (void)spelled;
    return Demangle(type);
}

} // namespace Detail
} // namespace Orvo
