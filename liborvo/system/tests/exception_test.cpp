// The cause chain, names and clones of the core exception kinds.
#include "liborvo/system/exception.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvo::Exception;

TEST(ExceptionCore, NamesOfCoreKinds) {
    struct Case {
        std::unique_ptr<Abstract> e;
        char const* text;
    };
    Case cases[] = {
        {std::make_unique<Access>(), "class Orvo::Exception::Access"},
        {std::make_unique<Argument<void>>(0), "class Orvo::Exception::Argument<void>"},
        {std::make_unique<Unsupported<void>>(), "class Orvo::Exception::Unsupported<void>"},
        {std::make_unique<Timeout>(), "class Orvo::Exception::Timeout"},
        {std::make_unique<Cancelled>(), "class Orvo::Exception::Cancelled"},
        {std::make_unique<Conflict<void>>(), "class Orvo::Exception::Conflict<void>"},
    };
    for (auto& c : cases) {
        Abstract const& base = *c.e;
        // Compares the letters, through the base, against the expected name.
        EXPECT_STREQ(base.name(), c.text);
        // Here the two pointers are compared, not the letters: a second call must return the same
        // address.
        EXPECT_EQ(base.name(), base.name()) << "the text is made once";
        EXPECT_EQ(base.cause(), nullptr);
    }
}

TEST(ExceptionCore, ChainsAreClonedAndOwnedIndependently) {
    std::unique_ptr<Abstract> source;
    {
        // Each constructor clones the cause it is given, so the chain is Argument, Timeout,
        // Access. Root, middle and the temporary Argument all end with this block, and the heap
        // clone in source has to stand without them.
        Access root;
        Timeout middle(root);
        source.reset(Clone(Argument<void>(4, middle)));
    }
    // These stop the test before a null link is followed; the check after them fixes the depth at
    // three.
    ASSERT_NE(source->cause(), nullptr);
    ASSERT_NE(source->cause()->cause(), nullptr);
    EXPECT_EQ(source->cause()->cause()->cause(), nullptr);

    std::unique_ptr<Abstract> copy(Clone(*source));
    EXPECT_EQ(dynamic_cast<Argument<void> const&>(*copy).position(), 4u);
    EXPECT_NE(copy->cause(), source->cause());
    EXPECT_NE(copy->cause()->cause(), source->cause()->cause());
    // Deleting the source before the names are read shows that the copy borrows no link from it.
    source.reset();
    EXPECT_STREQ(copy->cause()->name(), "class Orvo::Exception::Timeout");
    EXPECT_STREQ(copy->cause()->cause()->name(), "class Orvo::Exception::Access");
    EXPECT_EQ(copy->cause()->cause()->cause(), nullptr);
}

TEST(ExceptionCore, CopyIsOneLinkLonger) {
    Timeout t;
    // Timeout also accepts a cause, as in Timeout middle(root) above. A Timeout given to it
    // selects the copy constructor, yet the result is the same shape: the source ends up one level
    // below.
    Timeout copy(t);
    ASSERT_NE(copy.cause(), nullptr);
    EXPECT_STREQ(copy.cause()->name(), "class Orvo::Exception::Timeout");
    // Clone is the way to duplicate an exception without adding a link, so t, which has no cause,
    // gives a clone with none.
    std::unique_ptr<Abstract> c(Clone(t));
    EXPECT_EQ(c->cause(), nullptr);
}

TEST(ExceptionCore, CaughtByBaseAndExactClass) {
    try {
        // Caught by reference, the object keeps its full class, so the cast below can still reach
        // position 2 through the Abstract handler.
        throw Argument<void>(2, Access());
    } catch (Abstract const& e) {
        auto const* a = dynamic_cast<Argument<void> const*>(&e);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->position(), 2u);
        EXPECT_STREQ(e.cause()->name(), "class Orvo::Exception::Access");
    }
    EXPECT_THROW(throw Cancelled(), Cancelled);
}

TEST(ExceptionCore, CauseOutlivesWhatItWasMadeFrom) {
    std::unique_ptr<Access> original(new Access());
    Argument<void> wrapped(4, *original);
    // The original is deleted before the cause is read, so a stored pointer to it would dangle
    // here.
    original.reset();
    ASSERT_NE(wrapped.cause(), nullptr);
    EXPECT_STREQ(wrapped.cause()->name(), "class Orvo::Exception::Access");

    // A temporary cause ends with the full expression; the clone stays.
    Argument<void> fromTemporary(1, Timeout(Cancelled()));
    // Two levels down: the Cancelled inside the temporary Timeout was cloned along with it.
    EXPECT_STREQ(fromTemporary.cause()->cause()->name(), "class Orvo::Exception::Cancelled");

    std::unique_ptr<Abstract> copy(Clone(wrapped));
    EXPECT_EQ(dynamic_cast<Argument<void> const&>(*copy).position(), 4u);
}

// An operation that hands its arguments 0..2 on as arguments 3..5 of its own
// replaces the inner wrapper instead of nesting it.
TEST(ExceptionCore, RenumberedArgumentReplacesTheWrapper) {
    // Gives both shapes of wrapper: position 1 with a cause, and position 2 without one.
    auto inner = [](bool withCause) {
        if (withCause)
            throw Argument<void>(1, Timeout());
        throw Argument<void>(2);
    };
    for (bool withCause : {true, false}) {
        try {
            // An exception thrown inside a handler skips the other handlers of the same try, so
            // the renumbered one needs this outer try to be caught.
            try {
                inner(withCause);
            } catch (Argument<void> const& caught) {
                // The offset is added to the caught position: 1 + 3 = 4 and 2 + 3 = 5. The new
                // exception takes over the caught one's cause, not the caught one itself.
                throw caught.renumbered(3);
            }
        } catch (Argument<void> const& outer) {
            EXPECT_EQ(outer.position(), withCause ? 4u : 5u);
            if (withCause) {
                ASSERT_NE(outer.cause(), nullptr);
                EXPECT_STREQ(outer.cause()->name(), "class Orvo::Exception::Timeout");
                // Nesting would put the inner Argument between outer and Timeout. A chain that
                // ends right after Timeout shows that the wrapper was replaced.
                EXPECT_EQ(outer.cause()->cause(), nullptr);
            } else {
                EXPECT_EQ(outer.cause(), nullptr);
            }
        }
    }
}
