// Orvo::Phase::Guidance<T>: the guidance of an exercise phase's target, a
// current limit that must lie within fixed outer bounds (both inclusive).
// The current limit's own minimum and maximum are not compared with each
// other; assignment between guidances transfers the current limit only,
// checked against the target's own bounds.
#pragma once

#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/limited.h"

namespace Orvo {
namespace Phase {

template <typename T>
class Guidance {
public:
    Guidance() : bounds_(), limit_() {}
    // The current limit starts as wide as the bounds allow.
    explicit Guidance(Limit<T> const& bounds) : bounds_(bounds), limit_(bounds) {}
    Guidance(Guidance const& other) = default;

    Limit<T> const& bounds() const noexcept { return bounds_; }
    Limit<T> const& limit() const noexcept { return limit_; }

    // Throws Exception::OutOfRange<T> with the bound that leaves the outer
    // bounds (the minimum first); the current limit is kept on refusal.
    void limit(Limit<T> const& limit) {
        if (limit.minimum() < bounds_.minimum())
            throw Exception::OutOfRange<T>(limit.minimum(), bounds_);
        if (limit.maximum() > bounds_.maximum())
            throw Exception::OutOfRange<T>(limit.maximum(), bounds_);
        limit_ = limit;
    }

    Guidance& operator=(Limit<T> const& limit) {
        ::Orvo::Detail::AssignOrRefuse(limit, [&] { this->limit(limit); });
        return *this;
    }

    Guidance& operator=(Guidance const& other) {
        if (this != &other)
            ::Orvo::Detail::AssignOrRefuse(other, [&] { limit(other.limit_); });
        return *this;
    }

private:
    Limit<T> bounds_;
    Limit<T> limit_;
};

} // namespace Phase

extern template class Exception::Argument<Phase::Guidance<unsigned int>&>;

} // namespace Orvo
