// A value that may be missing, such as a field that only some training
// computers provide. Optional<T> holds its own heap copy of a T, or nothing;
// which of the two is fixed when it is built, so assignments change the held
// value but never whether one is held. It is one pointer wide and an empty one
// allocates nothing. Optional<T const &> refers to an object owned elsewhere.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Orvo {

template <typename T>
class ORVO_EXPORT Optional {
public:
    Optional() noexcept : held_(nullptr) {}
    Optional(T const& value) : held_(new T(value)) {}
    // From a value that may be missing: empty for a null pointer.
    template <typename P,
              typename = std::enable_if_t<std::is_same_v<P, T const*> || std::is_same_v<P, T*>>>
    explicit Optional(P value) : held_(value ? new T(*value) : nullptr) {}
    Optional(Optional const& other) : held_(other.held_ ? new T(*other.held_) : nullptr) {}
    ~Optional() { delete held_; }

    bool valid() const noexcept { return held_ != nullptr; }

    // The held value; throws Exception::Access when empty.
    T& operator*();
    T const& operator*() const;
    operator T() const;

    // The held value, or when empty the one default T shared by every
    // Optional<T>, so bulk readers need no test first.
    T const& value() const;
    // Assigns the held value; throws Exception::Access when empty.
    void value(T const& value);

    // A refusal (an empty target, or one raised by T's own assignment) comes
    // back as Exception::Argument<T &> over it, referring to `value`.
    Optional& operator=(T const& value);
    // Copies the value only: an empty source gives a holding target the shared
    // default, a holding source cannot fill an empty target (thrown as
    // Exception::Argument<Optional &> over Exception::Access).
    Optional& operator=(Optional const& other);

    // Exchanges the two optionals whole, presence included: for an owner
    // that must make a value present or absent without a step that can fail.
    void swap(Optional& other) noexcept {
        T* const held = held_;
        held_ = other.held_;
        other.held_ = held;
    }

private:
    T* held_;
};

template <typename T>
class Optional<T const&> {
public:
    // The object pointed to must outlive the Optional; null gives an empty one.
    explicit Optional(T const* value) noexcept : held_(value) {}

    bool valid() const noexcept { return held_ != nullptr; }
    T const& operator*() const {
        if (!held_)
            throw Exception::Access();
        return *held_;
    }

private:
    T const* held_;
};

template <typename T>
bool operator==(Optional<T> const& a, Optional<T> const& b) {
    if (!a.valid() || !b.valid())
        return a.valid() == b.valid();
    return *a == *b;
}

template <typename T>
bool operator!=(Optional<T> const& a, Optional<T> const& b) {
    return !(a == b);
}

// The members that may throw are defined outside the class, not inline, so
// that for the instances the library provides every caller runs the library's
// code and throws the library's exception classes.

template <typename T>
T& Optional<T>::operator*() {
    if (!held_)
        throw Exception::Access();
    return *held_;
}

template <typename T>
T const& Optional<T>::operator*() const {
    if (!held_)
        throw Exception::Access();
    return *held_;
}

template <typename T>
Optional<T>::operator T() const {
    return **this;
}

template <typename T>
T const& Optional<T>::value() const {
    if (held_)
        return *held_;
    // Made on first use and never destroyed: threads of the library may still
    // read optional fields while static objects are destroyed at exit.
    static T const* const shared = new T();
    return *shared;
}

template <typename T>
void Optional<T>::value(T const& value) {
    if (!held_)
        throw Exception::Access();
    *held_ = value;
}

template <typename T>
Optional<T>& Optional<T>::operator=(T const& value) {
    try {
        this->value(value);
    } catch (Exception::Abstract const& caught) {
        throw Exception::Argument<T&>(const_cast<T&>(value), 0, caught);
    }
    return *this;
}

template <typename T>
Optional<T>& Optional<T>::operator=(Optional const& other) {
    if (this == &other || (!held_ && !other.held_))
        return *this;
    try {
        value(other.value());
    } catch (Exception::Abstract const& caught) {
        throw Exception::Argument<Optional&>(const_cast<Optional&>(other), 0, caught);
    }
    return *this;
}

#define ORVO_OPTIONAL_INSTANCES(Extern)                                                            \
    Extern template class Optional<bool>;                                                          \
    Extern template class Optional<unsigned char>;                                                 \
    Extern template class Optional<unsigned int>;                                                  \
    Extern template class Optional<long long>;                                                     \
    Extern template class Optional<float>;                                                         \
    Extern template class Optional<std::u16string>;                                                \
    Extern template class Optional<std::vector<unsigned char>>;                                    \
    Extern template class Exception::Argument<Optional<long long>&>;                               \
    Extern template class Exception::Argument<Optional<bool>&>;                                    \
    Extern template class Exception::Argument<Optional<float>&>;                                   \
    Extern template class Exception::Argument<Optional<std::u16string>&>;                          \
    Extern template class Exception::Argument<Optional<unsigned char>&>;                           \
    Extern template class Exception::Argument<Optional<unsigned int>&>;

ORVO_OPTIONAL_INSTANCES(extern)

} // namespace Orvo
