// Atomic values: Orvo::System::Atomic<T> for bool, void*, long long and
// unsigned long long, and the free read-modify-write functions on plain
// 32-bit words (the Natural forms on unsigned, the Integer forms on int).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace Orvo {
namespace System {

// The 64-bit instances, long long and unsigned long long; every operation
// is one atomic read-modify-write.
template <typename T>
class Atomic {
    static_assert(std::is_same<T, long long>::value || std::is_same<T, unsigned long long>::value,
                  "Atomic is made for bool, void*, long long and unsigned long long");
    template <typename V>
    using Number = std::enable_if_t<std::is_integral<V>::value>;

public:
    Atomic() noexcept : value_(0) {}
    Atomic(T value) noexcept : value_(value) {}
    // A snapshot of the source; the copy does not share.
    Atomic(Atomic const& other) noexcept : value_(other.value_.load()) {}
    Atomic& operator=(Atomic const& other) noexcept { return *this = T(other); }
    Atomic& operator=(T value) noexcept {
        value_.store(value);
        return *this;
    }

    // Stores `value` and returns the previous one.
    T swap(T value) noexcept { return value_.exchange(value); }
    operator T() const noexcept { return value_.load(); }

    // Templates, so that a comparison with a literal of another integer
    // type is not ambiguous with the built-in one through operator T.
    template <typename V, typename = Number<V>>
    bool operator==(V value) const noexcept {
        return T(*this) == T(value);
    }
    template <typename V, typename = Number<V>>
    bool operator!=(V value) const noexcept {
        return T(*this) != T(value);
    }
    template <typename V, typename = Number<V>>
    bool operator<(V value) const noexcept {
        return T(*this) < T(value);
    }
    template <typename V, typename = Number<V>>
    bool operator<=(V value) const noexcept {
        return T(*this) <= T(value);
    }
    template <typename V, typename = Number<V>>
    bool operator>(V value) const noexcept {
        return T(*this) > T(value);
    }
    template <typename V, typename = Number<V>>
    bool operator>=(V value) const noexcept {
        return T(*this) >= T(value);
    }

    // Sums and products wrap around as two's complement numbers.
    Atomic& operator+=(T value) noexcept {
        return apply([=](U v) { return v + U(value); });
    }
    Atomic& operator-=(T value) noexcept {
        return apply([=](U v) { return v - U(value); });
    }
    Atomic& operator*=(T value) noexcept {
        return apply([=](U v) { return v * U(value); });
    }
    // Dividing by zero is the caller's fault, as with a plain number.
    Atomic& operator/=(T value) noexcept {
        return apply([=](U v) { return U(T(v) / value); });
    }
    Atomic& operator%=(T value) noexcept {
        return apply([=](U v) { return U(T(v) % value); });
    }
    Atomic& operator^=(T value) noexcept {
        return apply([=](U v) { return v ^ U(value); });
    }
    Atomic& operator|=(T value) noexcept {
        return apply([=](U v) { return v | U(value); });
    }
    Atomic& operator&=(T value) noexcept {
        return apply([=](U v) { return v & U(value); });
    }
    // Counts are taken modulo 64, as the processor does.
    Atomic& operator<<=(int count) noexcept {
        return apply([=](U v) { return v << (count & 63); });
    }
    // The signed instance copies the sign bit, the unsigned one shifts in zeros.
    Atomic& operator>>=(int count) noexcept {
        return apply([=](U v) { return U(T(v) >> (count & 63)); });
    }

    Atomic& operator++() noexcept { return *this += 1; }
    Atomic& operator--() noexcept { return *this -= 1; }
    // A new Atomic holding the previous value.
    Atomic operator++(int) noexcept {
        return Atomic(T(update([](U v) { return v + 1; })));
    }
    Atomic operator--(int) noexcept {
        return Atomic(T(update([](U v) { return v - 1; })));
    }

private:
    using U = unsigned long long;

    template <typename F>
    U update(F f) noexcept {
        T old = value_.load();
        while (!value_.compare_exchange_weak(old, T(f(U(old)))))
            ;
        return U(old);
    }
    template <typename F>
    Atomic& apply(F f) noexcept {
        update(f);
        return *this;
    }

    std::atomic<T> value_;
};

// Held as a 32-bit word of 0 or 1.
template <>
class Atomic<bool> {
public:
    Atomic() noexcept : value_(0) {}
    Atomic(bool value) noexcept : value_(value ? 1 : 0) {}
    Atomic(Atomic const& other) noexcept : value_(other.value_.load()) {}
    Atomic& operator=(Atomic const& other) noexcept { return *this = bool(other); }
    Atomic& operator=(bool value) noexcept {
        value_.exchange(value ? 1 : 0);
        return *this;
    }

    bool swap(bool value) noexcept { return value_.exchange(value ? 1 : 0) != 0; }
    operator bool() const noexcept { return value_.load() != 0; }

    bool operator==(bool value) const noexcept { return bool(*this) == value; }
    bool operator!=(bool value) const noexcept { return bool(*this) != value; }

    Atomic& operator^=(bool value) noexcept {
        value_.fetch_xor(value ? 1 : 0);
        return *this;
    }
    Atomic& operator|=(bool value) noexcept {
        value_.fetch_or(value ? 1 : 0);
        return *this;
    }
    Atomic& operator&=(bool value) noexcept {
        value_.fetch_and(value ? 1 : 0);
        return *this;
    }

private:
    std::atomic<std::int32_t> value_;
};

template <>
class Atomic<void*> {
public:
    Atomic() noexcept : value_(nullptr) {}
    Atomic(void* value) noexcept : value_(value) {}
    Atomic(Atomic const& other) noexcept : value_(other.value_.load()) {}
    Atomic& operator=(Atomic const& other) noexcept { return *this = other.value_.load(); }
    Atomic& operator=(void* value) noexcept {
        value_.exchange(value);
        return *this;
    }

    void* swap(void* value) noexcept { return value_.exchange(value); }
    operator void*() noexcept { return value_.load(); }
    operator void const*() const noexcept { return value_.load(); }

    // Templates for the same reason as the wide instances' comparisons.
    template <typename P>
    bool operator==(P* value) const noexcept {
        return get() == value;
    }
    template <typename P>
    bool operator!=(P* value) const noexcept {
        return get() != value;
    }
    template <typename P>
    bool operator<(P* value) const noexcept {
        return less(get(), value);
    }
    template <typename P>
    bool operator<=(P* value) const noexcept {
        return !less(value, get());
    }
    template <typename P>
    bool operator>(P* value) const noexcept {
        return less(value, get());
    }
    template <typename P>
    bool operator>=(P* value) const noexcept {
        return !less(get(), value);
    }
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }
    bool operator!=(std::nullptr_t) const noexcept { return get() != nullptr; }

private:
    void const* get() const noexcept { return value_.load(); }
    static bool less(void const* a, void const* b) noexcept {
        return std::less<void const*>()(a, b);
    }

    std::atomic<void*> value_;
};

// Each returns the value before the operation, except Increment and
// Decrement, which return the value after it.
inline unsigned int AtomicSwapNatural(unsigned int volatile& target, unsigned int value) noexcept {
    return __atomic_exchange_n(&target, value, __ATOMIC_SEQ_CST);
}
inline int AtomicSwapInteger(int volatile& target, int value) noexcept {
    return __atomic_exchange_n(&target, value, __ATOMIC_SEQ_CST);
}
inline unsigned int AtomicSumNatural(unsigned int volatile& target, unsigned int value) noexcept {
    return __atomic_fetch_add(&target, value, __ATOMIC_SEQ_CST);
}
inline int AtomicSumInteger(int volatile& target, int value) noexcept {
    return __atomic_fetch_add(&target, value, __ATOMIC_SEQ_CST);
}
inline unsigned int AtomicIncrementNatural(unsigned int volatile& target) noexcept {
    return __atomic_add_fetch(&target, 1u, __ATOMIC_SEQ_CST);
}
inline int AtomicIncrementInteger(int volatile& target) noexcept {
    return __atomic_add_fetch(&target, 1, __ATOMIC_SEQ_CST);
}
inline unsigned int AtomicDecrementNatural(unsigned int volatile& target) noexcept {
    return __atomic_sub_fetch(&target, 1u, __ATOMIC_SEQ_CST);
}
inline int AtomicDecrementInteger(int volatile& target) noexcept {
    return __atomic_sub_fetch(&target, 1, __ATOMIC_SEQ_CST);
}
inline unsigned int AtomicAndNatural(unsigned int volatile& target, unsigned int value) noexcept {
    return __atomic_fetch_and(&target, value, __ATOMIC_SEQ_CST);
}
inline int AtomicAndInteger(int volatile& target, int value) noexcept {
    return __atomic_fetch_and(&target, value, __ATOMIC_SEQ_CST);
}
inline unsigned int AtomicOrNatural(unsigned int volatile& target, unsigned int value) noexcept {
    return __atomic_fetch_or(&target, value, __ATOMIC_SEQ_CST);
}
inline int AtomicOrInteger(int volatile& target, int value) noexcept {
    return __atomic_fetch_or(&target, value, __ATOMIC_SEQ_CST);
}
inline unsigned int AtomicXorNatural(unsigned int volatile& target, unsigned int value) noexcept {
    return __atomic_fetch_xor(&target, value, __ATOMIC_SEQ_CST);
}
inline int AtomicXorInteger(int volatile& target, int value) noexcept {
    return __atomic_fetch_xor(&target, value, __ATOMIC_SEQ_CST);
}

} // namespace System
} // namespace Orvo
