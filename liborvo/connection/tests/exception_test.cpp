// The link's exceptions: which class a transaction status becomes, with the
// wait's Canceled as cause, and their names, fields and clones.
#include "liborvo/connection/exception.h"
#include "liborvo/system/error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvo::Connection;
namespace System = Orvo::System;

namespace {

// The class and field of what Raise throws for `status`.
std::string Raised(std::uint32_t status) {
    try {
        Raise(status, System::Canceled());
    } catch (Exception const& e) {
        // The call goes through the base reference, but name() is virtual, so the text starts with
        // the name of the class actually thrown.
        std::string out = e.name();
        // Tainted, Lagging and Reset are siblings under Exception, so at most one of these three
        // casts succeeds and at most one number is appended. Status 8, for example, yields "class
        // Orvo::Connection::Lagging 1".
        if (auto const* t = dynamic_cast<Tainted const*>(&e))
            out += " " + std::to_string(static_cast<int>(t->gone()));
        if (auto const* l = dynamic_cast<Lagging const*>(&e))
            out += " " + std::to_string(static_cast<int>(l->controller()));
        if (auto const* r = dynamic_cast<Reset const*>(&e))
            out += " " + std::to_string(static_cast<int>(r->controller()));
        // The Canceled passed to Raise was a temporary, destroyed while the stack unwound to this
        // handler, so the cause read here has to be a copy that the exception holds.
        EXPECT_TRUE(e.cause() && dynamic_cast<System::Canceled const*>(e.cause()));
        return out;
    }
    return "nothing";
}

} // namespace

// Statuses 4 and 5, 7 and 8, and 9 and 10 share a class in pairs, so only the appended field tells
// them apart. Values 0, 11, 12, 14 and the largest 32-bit number test the fallback to the base
// class.
TEST(ConnectionExceptions, EveryStatusHasItsClass) {
    struct Case {
        std::uint32_t status;
        char const* raised;
    } const cases[] = {
        {0, "class Orvo::Connection::Exception"},
        {1, "class Orvo::Connection::Disconnecting"},
        {2, "class Orvo::Connection::Disconnected"},
        {3, "class Orvo::Connection::Interrupted"},
        {4, "class Orvo::Connection::Tainted 0"},
        {5, "class Orvo::Connection::Tainted 1"},
        {6, "class Orvo::Connection::Blocked"},
        {7, "class Orvo::Connection::Lagging 0"},
        {8, "class Orvo::Connection::Lagging 1"},
        {9, "class Orvo::Connection::Reset 0"},
        {10, "class Orvo::Connection::Reset 1"},
        {11, "class Orvo::Connection::Exception"},
        {12, "class Orvo::Connection::Exception"},
        {13, "class Orvo::Connection::Offline"},
        {14, "class Orvo::Connection::Exception"},
        {0xFFFFFFFF, "class Orvo::Connection::Exception"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(Raised(c.status), c.raised);
    }
}

TEST(ConnectionExceptions, ClonesKeepTheFieldAndOwnTheirCause) {
    Reset const caused(Controller::Transmitting, System::Canceled());
    // Clone returns a raw pointer that the caller owns, so the unique_ptr must take it at once.
    std::unique_ptr<Orvo::Exception::Abstract> clone(Orvo::Exception::Clone(caused));
    auto const* reset = dynamic_cast<Reset const*>(clone.get());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->controller(), Controller::Transmitting);
    ASSERT_TRUE(reset->cause());
    // Different addresses show that the two exceptions do not share one cause, so destroying
    // either leaves the other's intact.
    EXPECT_NE(reset->cause(), caused.cause());
    EXPECT_STREQ(reset->cause()->name(), "class Orvo::System::Canceled");

    // The Timeout temporary is gone after this statement, so the 250 read below comes from the
    // clone's own field.
    std::unique_ptr<Orvo::Exception::Abstract> bare(Orvo::Exception::Clone(Timeout(250)));
    EXPECT_EQ(dynamic_cast<Timeout const&>(*bare).elapsed(), 250u);
    EXPECT_EQ(bare->cause(), nullptr);
    std::unique_ptr<Orvo::Exception::Abstract> plain(Orvo::Exception::Clone(Denied()));
    EXPECT_STREQ(plain->name(), "class Orvo::Connection::Denied");
    EXPECT_EQ(plain->cause(), nullptr);
}

TEST(ConnectionExceptions, TheNameIsTheDynamicClasss) {
    try {
        // Catching by reference keeps the whole Reset object; a catch by value would slice it to
        // Exception and lose its name.
        throw Reset(Controller::Receiving);
    } catch (Exception const& e) {
        EXPECT_STREQ(e.name(), "class Orvo::Connection::Reset");
    }
}
