// Orvo::Limited<T>: a value held together with the limit it must respect,
// for every setting whose range depends on the training computer. The limit
// is fixed when the holder is built; a holder whose limit is not usable
// stands for a setting the device does not have and accepts no value.
//
// Three kinds, with different bounds:
// - scalar, floating and class types: minimum <= value < maximum;
// - Limited<long long>, a value that moves in steps: a whole multiple of a
//   non-zero step, within minimum <= value <= maximum unless the two bounds
//   are equal, which means no bound;
// - Limited<std::vector<unsigned char>>, bytes limited by their count:
//   minimum <= length <= maximum, with minimum < maximum.
//
// Setters check before they store, so a refused value leaves the holder as
// it was. Assignment converts a refusal into Exception::Argument<X &> over
// it, X being the right-hand operand's type; assignment between holders
// transfers the value only, checked against the target's own rule.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"

#include <vector>

namespace Orvo {

namespace Detail {

// The assignment convention shared by Limited and Enum: runs `set`, and
// turns a refusal into Argument<Operand &> over it, referring to `operand`.
template <typename Operand, typename Set>
void AssignOrRefuse(Operand const& operand, Set set) {
    try {
        set();
    } catch (Exception::Abstract const& caught) {
        throw Exception::Argument<Operand&>(const_cast<Operand&>(operand), 0, caught);
    }
}

// The assignment operators of a holder (Limited, Enum) with a checking
// setter `value` and `usable`: from a value, the setter, a refusal wrapped
// as Argument<T &>; from another holder, nothing on self-assignment or when
// neither is usable, else the setter with the source's value, a refusal
// wrapped as Argument<Holder &>. The holder declares its own copy
// assignment as `return assign(other);`.
template <typename Holder, typename T>
class Assignment {
public:
    Holder& operator=(T const& value) {
        AssignOrRefuse(value, [&] { self().value(value); });
        return self();
    }

protected:
    Holder& assign(Holder const& other) {
        if (&self() != &other && (self().usable() || other.usable()))
            AssignOrRefuse(other, [&] { self().value(other.value()); });
        return self();
    }

private:
    Holder& self() { return static_cast<Holder&>(*this); }
};

} // namespace Detail

template <typename T>
class Limited : public Detail::Assignment<Limited<T>, T> {
public:
    // Not usable: the default limit accepts nothing.
    Limited() : value_(), limit_() {}
    explicit Limited(Limit<T> const& limit) : value_(), limit_(limit) {}
    // Throws Exception::OutOfRange<T> when the limit refuses the value.
    Limited(T const& value, Limit<T> const& limit) : value_(value), limit_(limit) { check(value_); }
    Limited(Limited const& other) = default;

    T const& value() const noexcept { return value_; }
    Limit<T> const& limit() const noexcept { return limit_; }
    bool usable() const { return limit_.minimum() < limit_.maximum(); }
    bool valid() const { return limit_.minimum() <= value_ && value_ < limit_.maximum(); }

    // Throws Exception::OutOfRange<T>; the value is kept on refusal.
    void value(T const& value) {
        check(value);
        value_ = value;
    }

    using Detail::Assignment<Limited, T>::operator=;
    Limited& operator=(Limited const& other) { return this->assign(other); }

private:
    // Uses only the ordering of T, so a float that compares false with
    // everything (NaN) passes.
    void check(T const& value) const {
        if (value < limit_.minimum() || limit_.maximum() <= value)
            throw Exception::OutOfRange<T>(value, limit_);
    }

    T value_;
    Limit<T> limit_;
};

template <>
class Limited<long long> : public Detail::Assignment<Limited<long long>, long long> {
public:
    // Value 0, not checked.
    Limited(long long const& step, Limit<long long> const& limit)
        : value_(0), step_(step), limit_(limit) {}
    Limited(Limited const& other) = default;

    long long const& value() const noexcept { return value_; }
    long long const& step() const noexcept { return step_; }
    Limit<long long> const& limit() const noexcept { return limit_; }
    // Whether any value can be accepted: a step, and bounds not inverted.
    bool usable() const noexcept { return step_ != 0 && limit_.compare() >= 0; }

    // The step is tested first: a value that breaks both rules is reported
    // as Exception::Indivisible<long long>, never as OutOfRange<long long>.
    void value(long long const& value) {
        // A step of -1 divides everything; asking would overflow for the
        // smallest 64-bit value.
        if (step_ == 0 || (step_ != -1 && value % step_ != 0))
            throw Exception::Indivisible<long long>(value, step_);
        if (limit_.compare() != 0 && (value < limit_.minimum() || value > limit_.maximum()))
            throw Exception::OutOfRange<long long>(value, limit_);
        value_ = value;
    }

    using Assignment::operator=;
    Limited& operator=(Limited const& other) { return assign(other); }

private:
    long long value_;
    long long step_;
    Limit<long long> limit_;
};

template <>
class Limited<std::vector<unsigned char>>
    : public Detail::Assignment<Limited<std::vector<unsigned char>>, std::vector<unsigned char>> {
public:
    using Bytes = std::vector<unsigned char>;

    // Not usable: the limit (0, 0) accepts nothing.
    Limited() : limit_(), value_() {}
    // No bytes, held untested: a value the device has not filled in yet.
    explicit Limited(Limit<unsigned int> const& limit) : limit_(limit), value_() {}
    // Throws Exception::OutOfRange<unsigned int> over the byte count.
    Limited(Limit<unsigned int> const& limit, Bytes const& value) : limit_(limit), value_(value) {
        check(value_);
    }
    Limited(Limited const& other) = default;

    Bytes const& value() const noexcept { return value_; }
    Limit<unsigned int> const& limit() const noexcept { return limit_; }
    bool usable() const noexcept { return limit_.minimum() < limit_.maximum(); }

    void value(Bytes const& value) {
        check(value);
        value_ = value;
    }

    using Assignment::operator=;
    Limited& operator=(Limited const& other) { return assign(other); }

private:
    void check(Bytes const& value) const {
        // A count beyond 32 bits reads as the largest one, which no limit
        // of 32-bit lengths accepts.
        unsigned int const length =
            value.size() > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(value.size());
        if (!usable() || length > limit_.maximum() || length < limit_.minimum())
            throw Exception::OutOfRange<unsigned int>(length, limit_);
    }

    Limit<unsigned int> limit_;
    Bytes value_;
};

#define ORVO_LIMITED_INSTANCES(Extern)                                                             \
    Extern template class Exception::Argument<Limited<unsigned char>&>;                            \
    Extern template class Exception::Argument<Limited<unsigned int>&>;                             \
    Extern template class Exception::Argument<Limited<float>&>;                                    \
    Extern template class Exception::Argument<Limited<std::vector<unsigned char>>&>;

ORVO_LIMITED_INSTANCES(extern)

} // namespace Orvo
