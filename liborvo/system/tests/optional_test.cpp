// Optional values: fixed presence, the assignment table, the shared default,
// and the swap that exchanges two optionals whole.
#include "liborvo/system/optional.h"

#include <gtest/gtest.h>

#include <string>

namespace OptionalTest {
// A value whose assignment refuses negative numbers, as a limited value does.
class Picky {
public:
    // Accepts a negative number, as the copy constructor does, so a bad value can exist and be
    // handed around; only assignment checks it.
    Picky(int v = 0) : v(v) {}
    Picky(Picky const&) = default;
    Picky& operator=(Picky const& other) {
        // The check comes before v is written, so a refused assignment leaves the target as it
        // was.
        if (other.v < 0)
            throw Orvo::Exception::OutOfRange<int>(other.v, Orvo::Limit<int>(0, 100));
        v = other.v;
        return *this;
    }
    int v;
};
// Counts its default constructions.
struct Counted {
    Counted() { ++made; }
    static int made;
};
int Counted::made = 0;
} // namespace OptionalTest

namespace {

using namespace Orvo::Exception;
using OptionalTest::Picky;
using Orvo::Optional;

TEST(Optional, EmptyReadsDefaultAndRefusesAccess) {
    Optional<unsigned int> empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_EQ(empty.value(), 0u);
    EXPECT_THROW(*empty, Access);
    // Writing through value() does not fill an empty Optional; it is refused just as reading
    // through operator* is.
    EXPECT_THROW(empty.value(5u), Access);
    EXPECT_THROW((void)static_cast<unsigned int>(empty), Access);
    EXPECT_FALSE(empty.valid());
    // Checked at compile time: the string is not stored inside the Optional, whose whole size is
    // that of one pointer.
    static_assert(sizeof(Optional<std::u16string>) == sizeof(void*));
}

TEST(Optional, HoldingReadsAndWrites) {
    Optional<unsigned int> held(3u);
    EXPECT_TRUE(held.valid());
    EXPECT_EQ(*held, 3u);
    held.value(8u);
    EXPECT_EQ(held.value(), 8u);
    *held = 9u;
    EXPECT_EQ(static_cast<unsigned int>(held), 9u);
}

TEST(Optional, EmptyOnesShareOneDefaultAndAllocateNoValue) {
    Optional<std::u16string> a, b;
    EXPECT_EQ(&a.value(), &a.value());
    EXPECT_EQ(&a.value(), &b.value());
    EXPECT_TRUE(a.value().empty());

    // The counter is static and lasts across tests, so only its growth from here on is compared.
    int before = OptionalTest::Counted::made;
    Optional<OptionalTest::Counted> none, other;
    EXPECT_EQ(OptionalTest::Counted::made, before);
    none.value();
    other.value();
    // Reading two empty Optionals may build the shared default once, or not at all if it exists
    // already. A growth of two would mean that each has a default of its own.
    EXPECT_LE(OptionalTest::Counted::made, before + 1);
}

TEST(Optional, FromPointer) {
    // A null pointer of the value's type gives an empty Optional rather than an error.
    unsigned int const* missing = nullptr;
    EXPECT_FALSE(Optional<unsigned int>(missing).valid());
    unsigned int source = 12;
    Optional<unsigned int> copied(&source);
    ASSERT_TRUE(copied.valid());
    EXPECT_EQ(*copied, 12u);
    EXPECT_NE(&*copied, &source);
}

TEST(Optional, CopiesAreIndependent) {
    Optional<std::u16string> source(std::u16string(u"Tempo"));
    Optional<std::u16string> copy(source);
    copy.value(u"Easy");
    EXPECT_EQ(*source, u"Tempo");
    EXPECT_EQ(*copy, u"Easy");
    Optional<std::u16string> empty;
    EXPECT_FALSE(Optional<std::u16string>(empty).valid());
}

TEST(Optional, SwapExchangesPresenceAndValues) {
    Optional<std::u16string> held(std::u16string(u"Tempo"));
    Optional<std::u16string> empty;
    std::u16string const* const address = &*held;
    held.swap(empty);
    EXPECT_FALSE(held.valid());
    ASSERT_TRUE(empty.valid());
    // The value moved without a copy.
    EXPECT_EQ(&*empty, address);
    EXPECT_EQ(*empty, u"Tempo");
    Optional<std::u16string> other(std::u16string(u"Easy"));
    empty.swap(other);
    EXPECT_EQ(*empty, u"Easy");
    EXPECT_EQ(*other, u"Tempo");
}

TEST(Optional, AssignmentTable) {
    // Each row gives the presence of both sides before a = b, whether that throws, and the
    // target's state afterwards. The target starts at 3 and the source at 4, so valueAfter tells
    // the outcomes apart: 4 is the source's value, 0 is the default, and a 3 would mean that
    // nothing was assigned.
    struct Case {
        bool targetHolds;
        bool sourceHolds;
        bool throws;
        bool targetHoldsAfter;
        unsigned int valueAfter;
    };
    Case const cases[] = {
        {false, false, false, false, 0}, // stays empty
        {true, true, false, true, 4},    // takes the value
        {true, false, false, true, 0},   // takes the shared default, stays valid
        {false, true, true, false, 0},   // refused, stays empty
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetHolds << c.sourceHolds);
        Optional<unsigned int> a =
            c.targetHolds ? Optional<unsigned int>(3u) : Optional<unsigned int>();
        Optional<unsigned int> b =
            c.sourceHolds ? Optional<unsigned int>(4u) : Optional<unsigned int>();
        // Null marks a target that starts empty: it has no held object to compare later, and *a
        // would throw.
        unsigned int* heapBefore = a.valid() ? &*a : nullptr;
        try {
            a = b;
            EXPECT_FALSE(c.throws);
        } catch (Argument<Optional<unsigned int>&> const& e) {
            EXPECT_TRUE(c.throws);
            // The exception refers to the source operand itself, not to a copy of it, so e.value()
            // is usable only while b is alive.
            EXPECT_EQ(&e.value(), &b);
            EXPECT_EQ(e.position(), 0u);
            ASSERT_NE(e.cause(), nullptr);
            EXPECT_NE(dynamic_cast<Access const*>(e.cause()), nullptr);
        }
        EXPECT_EQ(a.valid(), c.targetHoldsAfter);
        // value() also answers for an empty target, with 0, where operator* would throw.
        EXPECT_EQ(a.value(), c.valueAfter);
        if (heapBefore) {
            EXPECT_EQ(&*a, heapBefore) << "the held copy is reused";
        }
    }
}

TEST(Optional, SelfAssignmentChangesNothing) {
    Optional<unsigned int> held(3u), empty;
    Optional<unsigned int>& heldAgain = held;
    Optional<unsigned int>& emptyAgain = empty;
    EXPECT_NO_THROW(held = heldAgain);
    EXPECT_NO_THROW(empty = emptyAgain);
    EXPECT_EQ(*held, 3u);
    EXPECT_FALSE(empty.valid());
}

TEST(Optional, AssignFromValue) {
    Optional<unsigned int> held(1u);
    held = 6u;
    EXPECT_EQ(*held, 6u);

    Optional<unsigned int> empty;
    // A named variable, so that its address can be compared with that of the reference in the
    // exception.
    unsigned int operand = 6;
    try {
        empty = operand;
        FAIL() << "an empty Optional cannot take a value";
    } catch (Argument<unsigned int&> const& e) {
        EXPECT_EQ(&e.value(), &operand);
        EXPECT_EQ(e.position(), 0u);
        EXPECT_NE(dynamic_cast<Access const*>(e.cause()), nullptr);
    }
    EXPECT_FALSE(empty.valid());
}

TEST(Optional, RefusalOfTheValuesOwnAssignmentIsWrapped) {
    Optional<Picky> held(Picky(5));
    Picky bad(-1);
    try {
        // Picky's own operator= refuses -1 with OutOfRange<int>. The Optional passes that on as
        // the cause of an Argument that refers to bad.
        held = bad;
        FAIL();
    } catch (Argument<Picky&> const& e) {
        EXPECT_EQ(&e.value(), &bad);
        EXPECT_NE(dynamic_cast<OutOfRange<int> const*>(e.cause()), nullptr);
    }
    // Construction uses Picky's unchecked copy constructor, so this Optional can hold -1. The
    // refusal comes only on assignment, and the Argument then has the type of the whole Optional,
    // not of the Picky inside.
    Optional<Picky> badSource(bad);
    EXPECT_THROW(held = badSource, Argument<Optional<Picky>&>);
    // Still 5 after two refusals, because Picky throws before it writes v.
    EXPECT_EQ((*held).v, 5);
}

TEST(Optional, Equality) {
    Optional<unsigned int> e1, e2, three(3u), otherThree(3u), four(4u);
    EXPECT_TRUE(e1 == e2);
    EXPECT_FALSE(e1 != e2);
    EXPECT_FALSE(e1 == three);
    EXPECT_TRUE(three != e1);
    EXPECT_TRUE(three == otherThree);
    EXPECT_TRUE(three != four);
}

TEST(Optional, ReferenceFormNeitherCopiesNorOwns) {
    std::u16string focus = u"zone";
    // The reference form keeps only where focus is, so focus must outlive both refers and copy.
    // Being declared first, it is destroyed last.
    Optional<std::u16string const&> refers(&focus);
    ASSERT_TRUE(refers.valid());
    EXPECT_EQ(&*refers, &focus);
    Optional<std::u16string const&> copy(refers);
    EXPECT_EQ(&*copy, &focus);
    Optional<std::u16string const&> none(nullptr);
    EXPECT_FALSE(none.valid());
    EXPECT_THROW(*none, Access);
}

} // namespace
