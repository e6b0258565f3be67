// Orvo::Inexact<V, D>: a value with the tolerance within which it is
// meaningful, such as the moment of a watch alarm to the minute. The
// tolerance is fixed when the object is built.
#pragma once

#include "liborvo/system/exception_templates.h"

namespace Orvo {

template <typename V, typename D>
class Inexact {
public:
    Inexact() : value_(), tolerance_() {}
    explicit Inexact(D const& tolerance) : value_(), tolerance_(tolerance) {}
    Inexact(V const& value, D const& tolerance) : value_(value), tolerance_(tolerance) {}
    Inexact(Inexact const& other) = default;

    V const& value() const noexcept { return value_; }
    D const& tolerance() const noexcept { return tolerance_; }

    // Replaces the value; no check, the tolerance stays.
    Inexact& operator=(V const& value) {
        value_ = value;
        return *this;
    }

    // Only between equal tolerances: another tolerance is refused with
    // Exception::Conflict<D> carrying this object's tolerance, and the value
    // is kept.
    Inexact& operator=(Inexact const& other) {
        if (this == &other)
            return *this;
        if (tolerance_ != other.tolerance_)
            throw Exception::Conflict<D>(tolerance_);
        value_ = other.value_;
        return *this;
    }

private:
    V value_;
    D tolerance_;
};

} // namespace Orvo
