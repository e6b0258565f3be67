// The bounds of a quantity, in three forms: Limit<T> holds two bounds that can
// be read and set, Limit<T const> two bounds fixed at construction, and
// Limit<T const &> refers to two bounds that live elsewhere. A limit accepts
// any pair (even a minimum above the maximum); whether a bound is inclusive is
// up to the user (the library reads limits half-open unless it says otherwise).
#pragma once

namespace Orvo {

template <typename T>
class Limit;

template <typename T>
class Limit {
public:
    Limit() : minimum_(), maximum_() {}
    Limit(T const& minimum, T const& maximum) : minimum_(minimum), maximum_(maximum) {}
    explicit Limit(T const& maximum) : minimum_(), maximum_(maximum) {}
    // The model protocols keep their constant limits as stored ones.
    Limit(Limit<T const> const& other) : minimum_(other.minimum()), maximum_(other.maximum()) {}
    Limit(Limit<T const&> const& other) : minimum_(other.minimum()), maximum_(other.maximum()) {}

    T const& minimum() const { return minimum_; }
    T const& maximum() const { return maximum_; }
    void minimum(T const& value) { minimum_ = value; }
    void maximum(T const& value) { maximum_ = value; }

    // 1 when the minimum lies below the maximum, -1 when above, 0 when equal.
    int compare() const {
        if (minimum_ < maximum_)
            return 1;
        return maximum_ < minimum_ ? -1 : 0;
    }

private:
    T minimum_;
    T maximum_;
};

template <typename T>
class Limit<T const> {
public:
    Limit() : minimum_(), maximum_() {}
    Limit(T const& minimum, T const& maximum) : minimum_(minimum), maximum_(maximum) {}
    explicit Limit(T const& maximum) : minimum_(), maximum_(maximum) {}
    // Copied, never assigned: the bounds are fixed.
    Limit(Limit const&) = default;
    Limit& operator=(Limit const&) = delete;

    T const& minimum() const { return minimum_; }
    T const& maximum() const { return maximum_; }

private:
    T const minimum_;
    T const maximum_;
};

template <typename T>
class Limit<T const&> {
public:
    // The referred bounds must outlive the limit.
    Limit(T const& minimum, T const& maximum) : minimum_(&minimum), maximum_(&maximum) {}
    Limit(Limit const&) = default;
    Limit& operator=(Limit const&) = delete;

    T const& minimum() const { return *minimum_; }
    T const& maximum() const { return *maximum_; }

private:
    T const* minimum_;
    T const* maximum_;
};

} // namespace Orvo
