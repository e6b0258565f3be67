// The Mounter against the device-service simulator: where it finds the
// service's port, starting and stopping the link and what it refuses, a
// service of another protocol version, pairing and authentication outcomes
// with the argument checks that come before anything is sent, and the
// link's end while an authentication waits.
#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/net/exception.h"
#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/registry.h"

#include "service.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <type_traits>
#include <unistd.h>

using orvodsim::Fault;
using Service::Eventually;
using Service::Listener;
using Service::Outcome;
using Service::Simulated;
namespace Failure = Orvo::Connection;
namespace System = Orvo::System;
namespace Exception = Orvo::Exception;

static_assert(!std::is_copy_constructible_v<Orvo::Monitor::Mounter> &&
                  !std::is_copy_assignable_v<Orvo::Monitor::Mounter>,
              "a copy would share the running link without an owner");

namespace {

// The 7 comes back in the expected text "argument 0 session 7" below, so the two have to change
// together.
constexpr std::uint64_t MounterChannel = 7;
std::vector<unsigned char> const Address{1, 2, 3};

// Writes the "Port" value with a registry type and data of our choice.
void WritePort(std::string const& root, std::uint32_t type, std::string const& data) {
    std::filesystem::path const path = orvodsim::portPath(root);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The type goes first as four bytes, least significant first: type 4 is written as 04 00 00
    // 00. The data follows directly.
    for (int i = 0; i < 4; ++i)
        out.put(static_cast<char>(type >> (8 * i)));
    // The data may hold zero bytes; writing it as a std::string keeps them, where a C string would
    // end at the first.
    out << data;
}

// The unit stands on the same channel and address that the tests pass to the authentication, so
// the service can match the two.
orvodsim::Unit Seen(std::string const& identifier) {
    orvodsim::Unit unit;
    unit.session = MounterChannel;
    unit.address = orvodsim::Bytes(Address.begin(), Address.end());
    unit.identifier = identifier;
    return unit;
}

// A loopback port on which nobody listens.
unsigned short DeadPort() {
    // The port in the address stays 0, so bind lets the system pick a free one, and getsockname
    // reads back which. Closing the socket leaves that port without a listener.
    int const fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace

TEST(MonitorMounter, ThePortIsTheLowSixteenBitsOfTheServicesNumber) {
    Simulated service;
    // Bits are set above the low sixteen: port 5000 (0x1388) is stored as 0x700011388, and only
    // the cut to 0x1388 leads back to the simulator. The value has to be written before the
    // Listener is made, as its constructor looks the port up.
    orvodsim::writePort(service.root(), service.sim().port() + 0x10000 + (7ull << 32));
    Listener mounter;
    EXPECT_TRUE(mounter.startup());
    EXPECT_TRUE(service.sim().waitForClient(Service::Patience));
    EXPECT_EQ(mounter.shutdown(), 0);
}

TEST(MonitorMounter, APortOfAnotherRegistryTypeOrNoneIsUnsupported) {
    struct Case {
        char const* name;
        std::function<void(std::string const&, unsigned short)> store;
    } const cases[] = {
        {"32-bit number",
         [](std::string const& root, unsigned short port) {
             // The bytes hold the right port, 5000 as 88 13 00 00, so the refusal comes from how
             // the value is stored and not from a wrong number.
             WritePort(root, 4, std::string{char(port & 0xFF), char(port >> 8), 0, 0});
         }},
        {"text",
         [](std::string const& root, unsigned short port) {
             std::string utf16;
             // Each digit is followed by a zero byte, which makes little-endian UTF-16: "50"
             // becomes 35 00 30 00. The braces build a string of two characters, so the zero is
             // kept.
             for (char c : std::to_string(port))
                 utf16 += std::string{c, 0};
             WritePort(root, 1, utf16);
         }},
        {"no value", [](std::string const& root,
                        unsigned short) { std::filesystem::remove(orvodsim::portPath(root)); }},
        {"no key",
         [](std::string const& root, unsigned short) {
             // Removes the whole tree above the value, where the case before removes just the
             // value's own file.
             std::filesystem::remove_all(std::filesystem::path(root) / "HKEY_LOCAL_MACHINE");
         }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a simulator of its own, because the store step spoils the registry files
        // under its root.
        Simulated service;
        c.store(service.root(), service.sim().port());
        // No startup is called: the constructor itself looks for the port and throws.
        EXPECT_THROW(Listener(), System::Unsupported);
    }
}

TEST(MonitorMounter, AServiceThatDoesNotListenRefusesTheConstructor) {
    // The endpoint is passed in, so no simulator and no stored port are needed. The exception
    // shows that the constructor already tries to reach the service.
    EXPECT_THROW(Listener(Orvo::Net::IP::V4::Endpoint(Orvo::Gannet::Loopback(), DeadPort())),
                 Orvo::Net::Refused);
}

TEST(MonitorMounter, OneLinkAtATime) {
    Simulated service;
    Listener mounter;
    // Before the first startup there is no link to hand out or to end, and both calls say so with
    // the same exception.
    EXPECT_THROW(mounter.connection(), Failure::Disconnected);
    EXPECT_THROW(mounter.shutdown(), Failure::Disconnected);

    ASSERT_TRUE(mounter.startup());
    // Kept as a reference so that its address can show, after the refused second startup, that the
    // link was not replaced.
    Failure::Abstract& link = mounter.connection();
    EXPECT_TRUE(link.transceiving());

    EXPECT_THROW(mounter.startup(), Failure::Connected);
    EXPECT_EQ(&mounter.connection(), &link) << "the running link stays";
    EXPECT_TRUE(link.transceiving());
    EXPECT_TRUE(service.sim().waitForClient(Service::Patience));
    EXPECT_EQ(service.sim().framesReceived(), 0u) << "nothing was sent again";

    EXPECT_EQ(mounter.shutdown(), 0);
    // After a shutdown the mounter is back where it was before startup, so a second shutdown is
    // refused like the very first one.
    EXPECT_THROW(mounter.connection(), Failure::Disconnected);
    EXPECT_THROW(mounter.shutdown(), Failure::Disconnected);
    // The simulator notices the closed link in its own time, so the test polls instead of checking
    // once.
    EXPECT_TRUE(Eventually([&] { return !service.sim().connected(); }));
}

TEST(MonitorMounter, AServiceOfAnotherVersionIsIncompatible) {
    Simulated service;
    // Has to be set before startup, which is where the versions are compared.
    service.sim().setVersion(Orvo::Gannet::CurrentVersion() + 1);
    Listener mounter;
    // Caught by hand because the cause inside the exception is checked too, which EXPECT_THROW
    // alone does not allow.
    try {
        mounter.startup();
        ADD_FAILURE() << "started";
    } catch (Failure::Incompatible const& e) {
        EXPECT_NE(dynamic_cast<System::Canceled const*>(e.cause()), nullptr);
    }
    // A startup that fails leaves no link behind, so nothing needs to be shut down after it.
    EXPECT_THROW(mounter.connection(), Failure::Disconnected);
    EXPECT_THROW(mounter.shutdown(), Failure::Disconnected);
}

TEST(MonitorMounter, PairingAndAuthenticationOutcomes) {
    struct Case {
        char const* name;
        std::optional<Fault> fault;
        bool refuse;
        bool seen;
        // What Outcome should give: "true" or "false" for an answer, otherwise a text naming the
        // exception or the argument at fault. A refusal and an unseen unit are plain answers; a
        // reply that does not fit the request is an exception.
        std::string outcome;
    } const cases[] = {
        {"paired", std::nullopt, false, true, "true"},
        {"refused", std::nullopt, true, true, "false"},
        {"unit not seen", std::nullopt, false, false, "false"},
        {"code not echoed", Fault{Fault::Kind::WrongCode}, false, true,
         "class Orvo::Connection::Denied by class Orvo::System::Canceled"},
        {"other session", Fault{Fault::Kind::WrongSession}, false, true, "argument 0 session 7"},
        {"other address", Fault{Fault::Kind::WrongKey}, false, true, "argument 1 address 3"},
        {"cut", Fault{Fault::Kind::Truncate, {}, 12}, false, true,
         "class Orvo::Connection::Lagging 0 by class Orvo::System::Canceled"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Simulated service;
        Listener mounter;
        ASSERT_TRUE(mounter.startup());
        ASSERT_TRUE(service.sim().waitForClient(Service::Patience));
        if (c.seen) {
            ASSERT_TRUE(service.sim().appear(Seen("Unit")));
        }
        service.sim().refuseAuthentications(c.refuse);
        // Set only after startup and the unit's appearance, so that the fault meets the
        // authentication and not an earlier step.
        if (c.fault)
            service.sim().inject(*c.fault);
        // The password is both input and output. The marker text shows that it is overwritten only
        // when the outcome is "true".
        std::u16string password = u"before";
        EXPECT_EQ(Outcome(mounter, MounterChannel, Address, u"0000", password), c.outcome);
        if (c.outcome != "true") {
            EXPECT_EQ(password, u"before");
            continue;
        }
        EXPECT_NE(password, u"before") << "the service's password";
        EXPECT_TRUE(service.sim().paired(orvodsim::Bytes(Address.begin(), Address.end())));
        // Later the kept password is accepted without a code.
        std::u16string kept = password;
        // Passes a copy, so that a change made by the second authentication would show against the
        // first password.
        EXPECT_EQ(Outcome(mounter, MounterChannel, Address, u"", kept), "true");
        EXPECT_EQ(kept, password);
        std::u16string wrong = u"wrong";
        EXPECT_EQ(Outcome(mounter, MounterChannel, Address, u"", wrong), "false");
        EXPECT_EQ(wrong, u"wrong");
    }
}

TEST(MonitorMounter, AuthenticateRefusesItsArgumentsBeforeSendingAnything) {
    Simulated service;
    Listener mounter;
    std::u16string password;
    // Without a link the arguments are checked first.
    EXPECT_EQ(Outcome(mounter, MounterChannel, {}, u"1", password), "argument 1 length 0");
    // The same call with a valid address gets past the argument check and then fails for want of a
    // link.
    EXPECT_EQ(Outcome(mounter, MounterChannel, Address, u"1", password),
              "class Orvo::Connection::Disconnected");

    ASSERT_TRUE(mounter.startup());
    ASSERT_TRUE(service.sim().waitForClient(Service::Patience));
    try {
        mounter.authenticate(MounterChannel, {}, u"1", password);
        ADD_FAILURE() << "accepted an empty address";
    } catch (Exception::Argument<void> const& e) {
        // Positions count from 0: channel, address, code, password. The address is therefore 1,
        // and its range starts at one byte.
        EXPECT_EQ(e.position(), 1u);
        auto const* range = dynamic_cast<Exception::OutOfRange<unsigned int> const*>(e.cause());
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->value(), 0u);
        EXPECT_EQ(range->limit().minimum(), 1u);
        EXPECT_EQ(range->limit().maximum(), 0xFFFFFFFFu);
    }
    // The two lengths on either side of the limit: 65535 still fits, 65536 is refused in address,
    // code and password alike.
    std::u16string const longest(65535, u'x'), tooLong(65536, u'x');
    std::u16string tooLongPassword = tooLong;
    EXPECT_EQ(Outcome(mounter, MounterChannel, std::vector<unsigned char>(65536, 1), u"1", password),
              "argument 1 length 65536");
    EXPECT_EQ(Outcome(mounter, MounterChannel, Address, tooLong, password), "argument 2 length 65536");
    EXPECT_EQ(Outcome(mounter, MounterChannel, Address, u"", tooLongPassword), "argument 3 length 65536");
    // Three bytes each in UTF-8: what counts is what the frame carries.
    EXPECT_EQ(Outcome(mounter, MounterChannel, Address, std::u16string(30000, u'\u20AC'), password),
              "argument 2 length 90000");
    EXPECT_EQ(tooLongPassword, tooLong);
    // None of the refused calls above has reached the service, although the link was up.
    EXPECT_EQ(service.sim().framesReceived(), 0u);

    // The longest texts a frame can carry go out.
    std::u16string longestPassword = longest;
    // The lengths pass and the request goes out. No unit has appeared in this test, so the answer
    // is "false" and not an argument error.
    EXPECT_EQ(Outcome(mounter, MounterChannel, Address, u"", longestPassword), "false");
    EXPECT_TRUE(service.sim().waitForFrames(1, Service::Patience));
}

TEST(MonitorMounter, AnAuthenticationWaitingWhenTheLinkEndsFailsWithTheEndsCause) {
    for (bool const killed : {false, true}) {
        SCOPED_TRACE(killed ? "service gone" : "shut down");
        Simulated service;
        Listener mounter;
        ASSERT_TRUE(mounter.startup());
        ASSERT_TRUE(service.sim().waitForClient(Service::Patience));
        ASSERT_TRUE(service.sim().appear(Seen("Unit")));
        // The service's answer is dropped, so the authentication keeps waiting until the link
        // ends.
        service.sim().inject(Fault{Fault::Kind::Drop});
        // Runs on a thread of its own, as the call blocks. It uses the mounter by reference; the
        // future is declared after it, so leaving the scope early waits for the thread before the
        // mounter goes.
        auto waiting = std::async(std::launch::async, [&] {
            std::u16string password;
            return Outcome(mounter, MounterChannel, Address, u"0000", password);
        });
        // The request has to be out before the link is ended. Otherwise the call could find no
        // link at all and fail without the cause expected below.
        ASSERT_TRUE(service.sim().waitForFrames(1, Service::Patience));
        if (!killed) {
            // An orderly shutdown succeeds even with a call in progress, and that call ends with
            // Disconnected, caused by the cancellation.
            EXPECT_EQ(mounter.shutdown(), 0);
            EXPECT_EQ(waiting.get(),
                      "class Orvo::Connection::Disconnected by class Orvo::System::Canceled");
            continue;
        }
        service.sim().stop();
        // The peer's close reads as a reset that the platform reports as an
        // ended receive: the receiving side's lag.
        EXPECT_EQ(waiting.get(),
                  "class Orvo::Connection::Lagging 0 by class Orvo::System::Canceled");
        // The mounter still hands out the link after the service has gone; only shutdown takes it
        // away.
        auto& link = dynamic_cast<Orvo::Gannet::Connection&>(mounter.connection());
        // The end is noticed on the link's side in its own time, and the shutdown below is meant
        // to meet a link that has already ended.
        ASSERT_TRUE(Eventually([&] { return link.alive() == Orvo::Net::Deafmute; }));
        try {
            mounter.shutdown();
            ADD_FAILURE() << "a link that had ended shut down";
        } catch (Failure::Disconnected const& e) {
            EXPECT_NE(dynamic_cast<System::Done const*>(e.cause()), nullptr);
        }
        // Although shutdown threw, it has let go of the ended link.
        EXPECT_THROW(mounter.connection(), Failure::Disconnected);
    }
}
