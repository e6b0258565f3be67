// Atomic values and the free read-modify-write functions: which return the
// previous and which the new value, 64-bit arithmetic and shifts, snapshots
// on copy, and counting from several threads.
#include "liborvo/system/atomic.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

namespace AtomicCases {

using namespace Orvo::System;

// Drives the free functions over plain volatile words through tables of function pointers, where a
// row fixes the operation, the start, the operand, the stored result and the returned value. The
// Atomic wrapper is then taken through its operators one after another on the same object, so an
// expectation there depends on the steps before it. Two tests let eight threads work on one shared
// counter and read it only after joining them.
TEST(AtomicFunctions, PreviousOrNewValue) {
    struct Case {
        char const* name;
        unsigned int (*natural)(unsigned int volatile&, unsigned int);
        unsigned int start, operand, stored, returned;
    } const naturals[] = {
        {"Swap", AtomicSwapNatural, 5, 9, 9, 5},
        {"Sum", AtomicSumNatural, 5, 9, 14, 5},
        {"And", AtomicAndNatural, 6, 3, 2, 6},
        {"Or", AtomicOrNatural, 6, 3, 7, 6},
        {"Xor", AtomicXorNatural, 6, 3, 5, 6},
        {"Sum wraps", AtomicSumNatural, UINT_MAX, 2, 1, UINT_MAX},
    };
    // A row is checked twice because a function could store the right word and still return the
    // wrong one: for Sum, 5 + 9 must leave 14 in the word and hand back 5. The wrapping row counts
    // modulo the type's range, so UINT_MAX + 2 leaves 1.
    for (auto const& c : naturals) {
        unsigned int volatile word = c.start;
        EXPECT_EQ(c.natural(word, c.operand), c.returned) << c.name;
        EXPECT_EQ(word, c.stored) << c.name;
    }
    struct IntegerCase {
        char const* name;
        int (*integer)(int volatile&, int);
        int start, operand, stored, returned;
    } const integers[] = {
        {"Swap", AtomicSwapInteger, -5, 9, 9, -5}, {"Sum", AtomicSumInteger, -5, 9, 4, -5},
        {"And", AtomicAndInteger, -1, 3, 3, -1},   {"Or", AtomicOrInteger, 4, 3, 7, 4},
        {"Xor", AtomicXorInteger, 6, 3, 5, 6},
    };
    for (auto const& c : integers) {
        int volatile word = c.start;
        EXPECT_EQ(c.integer(word, c.operand), c.returned) << c.name;
        EXPECT_EQ(word, c.stored) << c.name;
    }

    // Unlike the functions in the tables, these return the new value: 7 goes up to 8 and back to
    // 7.
    unsigned int volatile n = 7;
    EXPECT_EQ(AtomicIncrementNatural(n), 8u);
    EXPECT_EQ(AtomicDecrementNatural(n), 7u);
    int volatile i = 0;
    EXPECT_EQ(AtomicDecrementInteger(i), -1);
    EXPECT_EQ(AtomicIncrementInteger(i), 0);
}

TEST(AtomicFunctions, CountFromManyThreads) {
    unsigned int volatile count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 10000; ++k)
                AtomicIncrementNatural(count);
        });
    // The threads hold count by reference, and destroying a thread that is still joinable ends the
    // program, so the joins must come before the read. A single lost update would leave less than
    // 8 * 10000.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(count, 80000u);
}

TEST(Atomic, WideArithmetic) {
    Atomic<long long> a(10);
    Atomic<long long> old = a++;
    EXPECT_EQ(old, 10);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(--a, 10);
    EXPECT_EQ(a--, 10);
    EXPECT_EQ(a, 9);
    a += 6;
    EXPECT_EQ(a, 15);
    a -= 20;
    EXPECT_EQ(a, -5);
    a *= 3;
    EXPECT_EQ(a, -15);
    // Division cuts towards zero, so -15 / 4 is -3, and the remainder takes the dividend's sign,
    // so -3 % 2 is -1.
    a /= 4;
    EXPECT_EQ(a, -3);
    a %= 2;
    EXPECT_EQ(a, -1);
    a = 0x0F;
    a ^= 0xFF;
    EXPECT_EQ(a, 0xF0);
    a |= 1;
    a &= 0x11;
    EXPECT_EQ(a, 0x11);
    EXPECT_EQ(a.swap(7), 0x11);
    EXPECT_TRUE(a < 8 && a <= 7 && a > 6 && a >= 7 && a != 8);

    // Overflow of a plain signed sum is undefined in C++, so the wrapper has to promise the wrap
    // itself.
    Atomic<long long> max(LLONG_MAX);
    max += 1;
    EXPECT_EQ(max, LLONG_MIN) << "sums wrap around";
}

TEST(Atomic, RightShiftCopiesTheSignOnlyWhenSigned) {
    Atomic<long long> s(-16);
    s >>= 2;
    EXPECT_EQ(s, -4);
    Atomic<unsigned long long> u(0x8000000000000000ull);
    u >>= 4;
    EXPECT_EQ(u, 0x0800000000000000ull);
    u <<= 4;
    EXPECT_EQ(u, 0x8000000000000000ull);
    // The sign bit stays set here: -1 shifted left by one is -2.
    Atomic<long long> negative(-1);
    negative <<= 1;
    EXPECT_EQ(negative, -2);
    Atomic<unsigned long long> d(100);
    d /= 7;
    EXPECT_EQ(d, 14u);
}

TEST(Atomic, CopiesAreSnapshots) {
    Atomic<long long> a(5);
    Atomic<long long> b(a);
    a = 6;
    EXPECT_EQ(b, 5);
    Atomic<bool> f(true);
    Atomic<bool> g(f);
    f = false;
    EXPECT_TRUE(g);
}

TEST(Atomic, BooleanAndPointer) {
    Atomic<bool> flag;
    EXPECT_FALSE(flag);
    EXPECT_FALSE(flag.swap(true));
    EXPECT_TRUE(flag == true);
    flag ^= true;
    EXPECT_FALSE(flag);
    flag |= true;
    EXPECT_TRUE(flag);
    flag &= false;
    EXPECT_TRUE(flag != true);

    // Both pointers lead into one array, as the order of pointers to unrelated objects is
    // unspecified.
    int cells[2] = {};
    Atomic<void*> p;
    EXPECT_TRUE(p == nullptr);
    EXPECT_EQ(p.swap(&cells[0]), nullptr);
    EXPECT_TRUE(p == &cells[0]);
    EXPECT_TRUE(p < &cells[1] && p <= &cells[0] && p >= &cells[0]);
    EXPECT_FALSE(p > &cells[1]);
    Atomic<void*> const& view = p;
    void const* readOnly = view;
    EXPECT_EQ(readOnly, &cells[0]);
    void* writable = p;
    EXPECT_EQ(writable, &cells[0]);
}

TEST(Atomic, WideCountFromManyThreads) {
    Atomic<unsigned long long> count;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 5000; ++k) {
                // Two different operators hit the same counter, so they must be atomic against
                // each other too. A round adds 3, giving 8 * 5000 * 3 = 120000.
                ++count;
                count += 2;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(count, 120000u);
}

} // namespace AtomicCases
