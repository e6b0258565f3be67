// The result of a lookup that may find nothing: Nullable<T> holds its own
// heap copy of a T or nothing, and unlike Optional it can be filled and
// emptied again. It is handed out by constant reference only, so it is not
// copied.
#pragma once

#include "liborvo/system/exception.h"

namespace Orvo {

template <typename T>
class Nullable {
public:
    Nullable() noexcept : held_(nullptr) {}
    Nullable(Nullable const&) = delete;
    Nullable& operator=(Nullable const&) = delete;
    ~Nullable() { delete held_; }

    bool valid() const noexcept { return held_ != nullptr; }

    // The held value; throws Exception::Access when empty.
    T& operator*() {
        if (!held_)
            throw Exception::Access();
        return *held_;
    }
    T const& operator*() const {
        if (!held_)
            throw Exception::Access();
        return *held_;
    }

    // Holds a copy of the value. The copy is made before the old value is
    // released, so a failed copy leaves the old value in place, and assigning
    // the held value to itself changes nothing.
    Nullable& operator=(T const& value) {
        if (&value != held_) {
            T* copy = new T(value);
            delete held_;
            held_ = copy;
        }
        return *this;
    }

    void reset() noexcept {
        delete held_;
        held_ = nullptr;
    }

private:
    T* held_;
};

} // namespace Orvo
