// Byte order, IPv4 addresses and endpoints (parsing, text forms, octets) and
// the shape of the network exception family.
#include "liborvo/net/address.h"
#include "liborvo/net/exception.h"
#include "liborvo/net/order.h"

#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <memory>

namespace Net = Orvo::Net;
namespace IP = Orvo::Net::IP;
using Orvo::Net::FromHost;
using Orvo::Net::ToHost;
using Address = Orvo::Net::IP::V4::Address;
using Endpoint = Orvo::Net::IP::V4::Endpoint;

TEST(ByteOrder, NetworkOrderIsBigEndian) {
    // The expected values are those of a little-endian host, where the conversion reverses the
    // bytes. The cast selects the 16-bit overload, as a plain literal would be an int.
    EXPECT_EQ(ToHost(static_cast<unsigned short>(0x0102)), 0x0201);
    EXPECT_EQ(ToHost(0x01020304u), 0x04030201u);
    EXPECT_EQ(ToHost(0x0102030405060708ull), 0x0807060504030201ull);
    EXPECT_EQ(FromHost(ToHost(static_cast<unsigned short>(0xBEEF))), 0xBEEF);
    EXPECT_EQ(FromHost(ToHost(0xDEADBEEFu)), 0xDEADBEEFu);
    EXPECT_EQ(FromHost(ToHost(0x1122334455667788ull)), 0x1122334455667788ull);
}

TEST(Address, EveryConstructionAgrees) {
    // Octets are numbered from the least significant end: byte 0 is the last number of the text
    // and byte 3 the first, so 1, 0, 0, 127 reads 127.0.0.1.
    unsigned char const bytes[] = {1, 0, 0, 127};
    Address const forms[] = {Address(127, 0, 0, 1), Address(0x7F000001u), Address("127.0.0.1"),
                             Address(u"127.0.0.1"), Address(bytes),       Address::Loopback()};
    for (auto const& a : forms) {
        EXPECT_EQ(a, forms[0]);
        EXPECT_EQ(a.binary(), 0x7F000001u);
        EXPECT_EQ(a.octet(0), 1);
        EXPECT_EQ(a.octet(3), 127);
        EXPECT_EQ(static_cast<std::string>(a), "127.0.0.1");
        EXPECT_EQ(static_cast<std::u16string>(a), u"127.0.0.1");
    }
    EXPECT_EQ(static_cast<std::string>(Address::None()), "255.255.255.255");
    EXPECT_EQ(static_cast<std::string>(Address::Any()), "0.0.0.0");
    EXPECT_EQ(Address().binary(), 0u);
    EXPECT_EQ(Address::Any().octets(), 4u);
}

// Each number may have blanks or a sign before it and is read as decimal even with leading zeros.
// A blank before a dot or after the last number is refused. A minus sign passes only on zero, and
// 256 is above the octet's range.
TEST(Address, ParsingReadsLikeScanf) {
    struct Case {
        char const* text;
        bool accepted;
        unsigned int value;
    } const cases[] = {
        {"10.1.2.3", true, 0x0A010203},
        {" 1.2.3.4", true, 0x01020304},
        {"+1.2.3.4", true, 0x01020304},
        {"001.002.003.004", true, 0x01020304},
        {"1. 2.\t3. 4", true, 0x01020304},
        {"-0.0.0.0", true, 0},
        {"256.1.1.1", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4x", false, 0},
        {"-1.0.0.0", false, 0},
        {"1.2.3.4 ", false, 0},
        {"1.2.3.4.", false, 0},
        {"1..2.3", false, 0},
        {"", false, 0},
        {"1 .2.3.4", false, 0},
        {"99999999999.1.1.1", false, 0},
    };
    for (auto const& c : cases) {
        std::string narrow = c.text;
        // The texts are plain ASCII, so copying them unit by unit gives the same text in UTF-16,
        // and both constructors must agree on it.
        std::u16string wide(narrow.begin(), narrow.end());
        if (c.accepted) {
            EXPECT_EQ(Address(narrow).binary(), c.value) << c.text;
            EXPECT_EQ(Address(wide).binary(), c.value) << c.text;
            continue;
        }
        // A try block instead of EXPECT_THROW, because the exception's content is checked too: it
        // must carry the refused text unchanged.
        try {
            Address a(narrow);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (Orvo::Exception::Argument<std::string> const& e) {
            EXPECT_EQ(e.value(), narrow);
            EXPECT_EQ(e.position(), 0u);
        }
        try {
            Address a(wide);
            ADD_FAILURE() << "accepted wide " << c.text;
        } catch (Orvo::Exception::Argument<std::u16string> const& e) {
            EXPECT_EQ(e.value(), wide);
        }
    }
    // Units beyond 8 bits are never digits, blanks or separators.
    EXPECT_THROW(Address(u"1.2.3.\u0664"), Orvo::Exception::Argument<std::u16string>);
    EXPECT_THROW(Address(std::u16string(u"1\u012e2.3.4")),
                 Orvo::Exception::Argument<std::u16string>);
}

TEST(Address, OctetsOutsideTheFourAreRefused) {
    Address a(10, 20, 30, 40);
    // Index 1 is the third number of the text, so 30 becomes 99.
    a.octet(1, 99);
    EXPECT_EQ(static_cast<std::string>(a), "10.20.99.40");
    try {
        a.octet(4, 1);
        ADD_FAILURE() << "wrote octet 4";
    } catch (Orvo::Exception::OutOfRange<unsigned int> const& e) {
        EXPECT_EQ(e.value(), 4u);
    }
    EXPECT_THROW(a.octet(4), Orvo::Exception::OutOfRange<unsigned int>);
    // The refused write to octet 4 must leave the address as it was.
    EXPECT_EQ(static_cast<std::string>(a), "10.20.99.40");
}

TEST(Endpoint, ParsingAndTextForms) {
    Endpoint e("10.0.0.1:65535");
    EXPECT_EQ(e.port(), 65535);
    EXPECT_EQ(e.address(), Address(10, 0, 0, 1));
    // The port follows the rules of the octets: a blank may precede it, and 080 is decimal 80.
    EXPECT_EQ(Endpoint(u" 10.0.0.1: 080").port(), 80);
    // Among the refused: a port one above the 16-bit maximum of 65535, a missing port, a trailing
    // blank, a negative port, an octet of 256, and a dot in place of the colon.
    for (char const* bad : {"10.0.0.1:65536", "10.0.0.1", "10.0.0.1:", "10.0.0.1:80 ",
                            "10.0.0.1:-1", "10.0.0.256:1", "10.0.0.1.80"})
        EXPECT_THROW(Endpoint{std::string(bad)}, Orvo::Exception::Argument<std::string>) << bad;

    Endpoint loop(Address::Loopback(), 22);
    EXPECT_EQ(static_cast<std::string>(loop), "127.0.0.1:22");
    EXPECT_EQ(static_cast<std::u16string>(loop), u"127.0.0.1:22");
    EXPECT_EQ(static_cast<std::string>(Endpoint()), "0.0.0.0:0");
    Endpoint other(Address::Loopback(), 23);
    // The addresses are equal here, so the port alone makes the difference; setting it to 22 makes
    // the endpoints equal.
    EXPECT_FALSE(loop == other);
    EXPECT_TRUE(loop != other);
    other.port(22);
    EXPECT_TRUE(loop == other);
}

TEST(NetException, FamilyAndNames) {
    // Handlers are tried in order, so IP::Unreachable stands first: were Unavailable derived from
    // it, the failure would be recorded there. The second handler shows that it still counts as a
    // Net::Unreachable.
    try {
        throw IP::V4::Unavailable(Address::Loopback());
    } catch (IP::Unreachable const&) {
        ADD_FAILURE() << "an unavailable address is not an unreachable host";
    } catch (Net::Unreachable const& e) {
        EXPECT_STREQ(e.name(), "class Orvo::Net::IP::V4::Unavailable");
        EXPECT_EQ(dynamic_cast<IP::Unavailable const&>(e).address().octet(3), 127);
    }
    EXPECT_THROW(throw IP::V4::Unreachable(Address()), IP::Unreachable);
    EXPECT_THROW(throw Net::TCP::Unsupported(), Net::Unsupported);
    EXPECT_STREQ(Net::Refused().name(), "class Orvo::Net::Refused");

    Orvo::System::Busy cause;
    // The time-out is given a cause so that cloning can be checked through both levels.
    Net::Timeout t(Orvo::Duration(10000u), cause);
    std::unique_ptr<Orvo::Exception::Abstract> clone(Orvo::Exception::Clone(t));
    // The cast to a reference throws if the clone lost its concrete type, which fails the test.
    auto const& c = dynamic_cast<Net::Timeout const&>(*clone);
    EXPECT_EQ(c.duration(), Orvo::Duration(10000u));
    // ASSERT rather than EXPECT, as the last line dereferences the pointer. The cause must be a
    // separate object of the same type, so that the clone does not depend on the original's.
    ASSERT_NE(c.cause(), nullptr);
    EXPECT_NE(c.cause(), t.cause());
    EXPECT_STREQ(c.cause()->name(), "class Orvo::System::Busy");
}
