// The statistics of a lap, a phase or an exercise: Range<T> holds a minimum,
// an average and a maximum; Essential<T> holds one reading (the value at the
// end of the lap or phase) with a Range of statistics, each present or absent
// on its own. Neither checks anything: fields are copied and assigned with
// T's own operations, in declared order and without rollback.
#pragma once

#include "liborvo/system/optional.h"

#include <type_traits>
#include <utility>

namespace Orvo {

template <typename T>
class Range {
public:
    Range() : minimum_(), average_(), maximum_() {}
    Range(T const& minimum, T const& average, T const& maximum)
        : minimum_(minimum), average_(average), maximum_(maximum) {}
    // Each statistic built straight from what it converts from, so that a
    // present Optional is allocated once rather than built and then copied.
    template <typename A, typename B, typename C,
              typename = std::enable_if_t<std::is_convertible_v<A&&, T> &&
                                          std::is_convertible_v<B&&, T> &&
                                          std::is_convertible_v<C&&, T>>>
    Range(A&& minimum, B&& average, C&& maximum)
        : minimum_(std::forward<A>(minimum)), average_(std::forward<B>(average)),
          maximum_(std::forward<C>(maximum)) {}
    Range(Range const& other) = default;

    Range& operator=(Range const& other) {
        if (this != &other) {
            minimum_ = other.minimum_;
            average_ = other.average_;
            maximum_ = other.maximum_;
        }
        return *this;
    }

    T const& minimum() const noexcept { return minimum_; }
    T const& average() const noexcept { return average_; }
    T const& maximum() const noexcept { return maximum_; }
    // A statistic that is an absent Optional cannot be given a value here:
    // the assignment of Optional refuses it.
    void minimum(T const& value) { minimum_ = value; }
    void average(T const& value) { average_ = value; }
    void maximum(T const& value) { maximum_ = value; }

private:
    T minimum_;
    T average_;
    T maximum_;
};

template <typename T>
class Essential {
public:
    // A default reading (0 for numbers) and no statistics.
    Essential() : value_(), range_() {}
    Essential(T const& value, Range<Optional<T>> const& range) : value_(value), range_(range) {}
    // The statistics built in place from what each converts from, as
    // Range's own three-part constructor does.
    template <typename A, typename B, typename C,
              typename = std::enable_if_t<std::is_convertible_v<A&&, Optional<T>> &&
                                          std::is_convertible_v<B&&, Optional<T>> &&
                                          std::is_convertible_v<C&&, Optional<T>>>>
    Essential(T const& value, A&& minimum, B&& average, C&& maximum)
        : value_(value),
          range_(std::forward<A>(minimum), std::forward<B>(average), std::forward<C>(maximum)) {}
    Essential(Essential const& other) = default;

    Essential& operator=(Essential const& other) {
        if (this != &other) {
            value_ = other.value_;
            range_ = other.range_;
        }
        return *this;
    }

    T const& value() const noexcept { return value_; }
    Range<Optional<T>> const& range() const noexcept { return range_; }
    void value(T const& value) { value_ = value; }
    void range(Range<Optional<T>> const& range) { range_ = range; }

private:
    T value_;
    Range<Optional<T>> range_;
};

} // namespace Orvo
