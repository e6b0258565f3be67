// Nullable values: filled, emptied, self-assigned, and a failed copy.
#include "liborvo/system/nullable.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <type_traits>

namespace NullableTest {
// A value whose copy can be made to fail, as a copy does when memory runs out.
struct Fragile {
    // Building from an int does not look at failCopies, so a Fragile can still be made while
    // copies fail.
    explicit Fragile(int v) : v(v) {}
    Fragile(Fragile const& other) : v(other.v) {
        if (failCopies)
            throw std::bad_alloc();
    }
    int v;
    static bool failCopies;
};
bool Fragile::failCopies = false;
} // namespace NullableTest

namespace {

using Orvo::Nullable;

TEST(Nullable, FillResetAndAccess) {
    Nullable<unsigned int> n;
    EXPECT_FALSE(n.valid());
    EXPECT_THROW(*n, Orvo::Exception::Access);
    n = 7u;
    EXPECT_TRUE(n.valid());
    EXPECT_EQ(*n, 7u);
    n = 8u;
    Nullable<unsigned int> const& shown = n;
    EXPECT_EQ(*shown, 8u);
    n.reset();
    EXPECT_FALSE(n.valid());
    EXPECT_THROW(*shown, Orvo::Exception::Access);
    n.reset();
    EXPECT_FALSE(n.valid());
    static_assert(!std::is_copy_constructible_v<Nullable<int>>);
    static_assert(!std::is_copy_assignable_v<Nullable<int>>);
}

TEST(Nullable, AssigningTheHeldValueToItselfChangesNothing) {
    Nullable<std::string> n;
    n = std::string("HKLM");
    std::string* held = &*n;
    // The source is the held object itself, so an assignment that destroyed the old value before
    // copying would read a dead string. The unchanged address shows that the object was not
    // replaced.
    n = *n;
    EXPECT_EQ(&*n, held);
    EXPECT_EQ(*n, "HKLM");
}

TEST(Nullable, FailedCopyKeepsTheOldValue) {
    using NullableTest::Fragile;
    Nullable<Fragile> n;
    n = Fragile(1);
    Fragile::failCopies = true;
    // Fragile(2) is built from an int and cannot throw, so the bad_alloc comes from the copy made
    // inside the assignment. The first value went in while the flag was still off.
    EXPECT_THROW(n = Fragile(2), std::bad_alloc);
    Fragile::failCopies = false;
    ASSERT_TRUE(n.valid());
    EXPECT_EQ((*n).v, 1);
}

} // namespace
