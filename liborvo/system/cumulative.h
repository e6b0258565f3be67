// Orvo::Cumulative<T>: the amount that belongs to one lap (its duration, the
// distance covered in it) with the running total up to the end of that lap
// (the split). No order between the two is enforced.
#pragma once

namespace Orvo {

template <typename T>
class Cumulative {
public:
    Cumulative() : value_(), cumulative_() {}
    Cumulative(T const& value, T const& cumulative) : value_(value), cumulative_(cumulative) {}
    Cumulative(Cumulative const& other) = default;

    // Field by field, without rollback when a later field throws.
    Cumulative& operator=(Cumulative const& other) {
        if (this != &other) {
            value_ = other.value_;
            cumulative_ = other.cumulative_;
        }
        return *this;
    }

    T const& value() const noexcept { return value_; }
    T const& cumulative() const noexcept { return cumulative_; }
    void value(T const& value) { value_ = value; }
    void cumulative(T const& cumulative) { cumulative_ = cumulative; }

private:
    T value_;
    T cumulative_;
};

} // namespace Orvo
