// The TCP client against a loopback peer: the device-service port read from
// the registry, connecting, exchanging bytes with time-outs, a silent peer,
// a peer that closes or resets, shutting a direction down from another
// thread, a refused connection and copies that share one socket.
#include "liborvo/net/exception.h"
#include "liborvo/net/tcp.h"

#include "liborvo/system/configuration/configuration.h"
#include "liborvo/system/error.h"
#include "liborvo/system/event/event.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/tests/scratch.h"
#include "liborvo/system/thread/thread.h"

#include "peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace Net = Orvo::Net;
namespace System = Orvo::System;
using Address = Net::IP::V4::Address;
using Endpoint = Net::IP::V4::Endpoint;

namespace {

// The port stays a parameter, so each test aims at the port the system gave its own peer and tests
// do not collide on a fixed number.
Endpoint loopback(unsigned short port) {
    return Endpoint(Address::Loopback(), port);
}

// Takes an explicit count because received bytes carry no terminating zero; a count of 0 gives an
// empty string.
std::string text(char const* buffer, unsigned int count) {
    return std::string(buffer, count);
}

} // namespace

TEST(TcpClient, ConnectsToThePortReadFromTheRegistry) {
    Scratch registry("ORVO_REGISTRY_ROOT");
    Peer peer;
    System::Configuration(System::Configuration::Write, System::Configuration::Volatile,
                          u"Orvo Labs", u"Orvo Daemon", u"Port")
        .natural(peer.port());
    System::Configuration port(System::Configuration::Read, System::Configuration::Volatile,
                               u"Orvo Labs", u"Orvo Daemon", u"Port");
    ASSERT_TRUE(port.natural().valid());
    // The registry value is wider than a port, so the mask keeps the low 16 bits. The number
    // written above came from an unsigned short and passes through unchanged.
    Net::TCP::Client client(loopback(static_cast<unsigned short>(*port.natural() & 0xFFFF)));
    // The target given to the constructor does not count as a remote end yet: both endpoints exist
    // only after connect().
    EXPECT_THROW(client.remote(), Net::Unbound);
    EXPECT_THROW(client.local(), Net::Unbound);
    // connect() must come before accept() on this single thread. The system completes the
    // connection into the listener's queue, whereas an accept() called first would block with
    // nobody left to connect.
    client.connect();
    peer.accept();

    auto const& remote = dynamic_cast<Endpoint const&>(client.remote());
    EXPECT_EQ(remote, loopback(peer.port())) << "remote() is the peer";
    auto const& local = dynamic_cast<Endpoint const&>(client.local());
    EXPECT_EQ(local.address(), Address::Loopback()) << "local() is our own end";
    EXPECT_NE(local.port(), peer.port());

    EXPECT_EQ(client.send("hello", 5, 1000), 5u);
    EXPECT_EQ(peer.receive(5), "hello");
    peer.send("world");
    char buffer[16];
    // TCP keeps no message borders, so the five bytes may come in pieces. Each piece lands behind
    // the previous one, and a time-out adds 0 and tries again.
    unsigned int got = 0;
    while (got < 5)
        got += client.receive(buffer + got, sizeof buffer - got, 5000);
    EXPECT_EQ(text(buffer, got), "world");

    EXPECT_THROW(client.connect(), Net::Bound);
}

TEST(TcpClient, ClosedPortIsRefused) {
    Peer peer;
    // The peer keeps reporting its old port number after this, which gives the client a real port
    // where nobody listens.
    peer.unlisten();
    Net::TCP::Client client(loopback(peer.port()));
    try {
        client.connect();
        ADD_FAILURE() << "connected to a closed port";
    } catch (Net::Refused const& e) {
        EXPECT_EQ(e.cause(), nullptr);
    }
    // A refused attempt leaves the client as it was before connect(), without a remote end.
    EXPECT_THROW(client.remote(), Net::Unbound);
}

TEST(TcpClient, OnlyIpv4EndpointsAreAccepted) {
    // Overrides just the two string conversions, enough to be a complete IP endpoint while failing
    // any cast to the IPv4 one.
    struct Other : Net::IP::Endpoint {
        operator std::string() const override { return "other"; }
        operator std::u16string() const override { return u"other"; }
    };
    try {
        // The braces matter: with parentheses this line would declare a function named client and
        // construct nothing.
        Net::TCP::Client client{Other()};
        ADD_FAILURE() << "accepted another kind of endpoint";
    } catch (Net::Unsupported const& e) {
        EXPECT_EQ(e.cause(), nullptr);
    }
}

TEST(TcpSlave, SilentPeerTimesOutWithoutLosingData) {
    Connection c;
    char buffer[16];
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(c.client.receive(buffer, sizeof buffer, 100), 0u);
    EXPECT_GE(since(begin), 100);
    // A result of 0 therefore has two meanings, a time-out or a request for no bytes; callers tell
    // them apart by the size they passed.
    EXPECT_EQ(c.client.receive(buffer, 0, 100), 0u) << "nothing asked, nothing waited for";
    c.peer.send("abc");
    unsigned int got = c.client.receive(buffer, sizeof buffer, 5000);
    EXPECT_EQ(text(buffer, got), "abc");
}

TEST(TcpSlave, PeerPausingMidFrameDeliversEveryByte) {
    Connection c;
    // The pause of 150 ms spans several of the reader's 20 ms time-outs. The thread uses `c` by
    // reference, so it must be joined before the connection goes out of scope.
    std::thread sender([&] {
        c.peer.send("first-");
        System::Thread::Sleep(150);
        c.peer.send("second");
    });
    std::string all;
    char buffer[16];
    int timeouts = 0;
    // Counts bytes, not calls: "first-" and "second" are 6 bytes each. A time-out is no reason to
    // stop here, as it appends nothing and the next call continues the stream.
    while (all.size() < 12) {
        unsigned int n = c.client.receive(buffer, sizeof buffer, 20);
        if (n == 0)
            ++timeouts;
        all += text(buffer, n);
    }
    sender.join();
    EXPECT_EQ(all, "first-second");
    EXPECT_GT(timeouts, 0) << "the pause was seen as time-outs";
}

TEST(TcpSlave, BufferedDataComesBeforeTheClose) {
    Connection c;
    c.peer.send("xyz");
    c.peer.close();
    char buffer[16];
    unsigned int got = 0;
    // The exception is the one way out of this loop. The call that throws never reaches the
    // addition, so `got` still holds the 3 bytes delivered before the close.
    try {
        for (;;)
            got += c.client.receive(buffer + got, sizeof buffer - got, 5000);
    } catch (Net::Reset const& e) {
        ASSERT_NE(e.cause(), nullptr);
        // The cause Done marks an orderly end of the stream, as opposed to a connection that
        // broke.
        EXPECT_NE(dynamic_cast<System::Done const*>(e.cause()), nullptr);
    }
    EXPECT_EQ(text(buffer, got), "xyz");
}

TEST(TcpSlave, PeerResetIsReset) {
    Connection c;
    // Lingering for zero seconds makes close() send a reset, so the client meets an error instead
    // of an end of stream.
    c.peer.reset();
    char buffer[4];
    EXPECT_THROW(
        {
            for (;;)
                c.client.receive(buffer, sizeof buffer, 5000);
        },
        Net::Reset);
}

TEST(TcpSlave, ShutdownFromAnotherThreadStopsABlockedRead) {
    Connection c;
    // The blocked thread reads through a copy while the shutdown goes through the original, which
    // shows that the shut state belongs to the shared socket.
    Net::TCP::Slave reader(c.client);
    System::Event entered;
    // A plain bool is enough: the thread writes it and the test reads it only after join(), which
    // orders the two.
    bool stopped = false;
    std::thread blocked([&] {
        char buffer[8];
        entered.signal();
        try {
            reader.read(buffer, sizeof buffer);
        } catch (Net::Shutdown const& e) {
            stopped = e.cause() && dynamic_cast<System::Canceled const*>(e.cause());
        }
    });
    entered.wait();
    // The event says only that the thread is about to read. The sleep gives it time to be really
    // blocked inside read() when the shutdown comes.
    System::Thread::Sleep(50);
    c.client.shutdown(Net::Receiving);
    blocked.join();
    EXPECT_TRUE(stopped);

    char buffer[8];
    // Sent after the receiving side was shut, so the refusal below cannot be explained by a lack
    // of data.
    c.peer.send("late");
    EXPECT_THROW(c.client.receive(buffer, sizeof buffer, 1000), Net::Shutdown)
        << "a shut direction stays shut, even with data waiting";
    EXPECT_EQ(c.client.write("ok", 2), 2u) << "the other direction still works";
    EXPECT_EQ(c.peer.receive(2), "ok");
}

TEST(TcpSlave, ShutdownStopsABlockedWriteToAPeerThatStoppedReading) {
    Connection c;
    // With a small receive buffer at the peer, the filling loop below reaches a full path after
    // less data. It ends when a send moves nothing for 200 ms.
    c.peer.shrink();
    std::string chunk(65536, 'x');
    // Fill every buffer between us and the peer.
    while (c.client.send(chunk.data(), static_cast<unsigned int>(chunk.size()), 200) > 0)
        ;
    System::Event entered;
    bool stopped = false;
    // write() has no time-out, so with the path full it blocks. The loop covers a write that still
    // finds some room and returns; Shutdown is what ends it.
    std::thread blocked([&] {
        entered.signal();
        try {
            for (;;)
                c.client.write(chunk.data(), static_cast<unsigned int>(chunk.size()));
        } catch (Net::Shutdown const&) {
            stopped = true;
        }
    });
    entered.wait();
    System::Thread::Sleep(50);
    // Shuts down through a temporary copy, whose destruction right afterwards must not disturb the
    // client's own use of the socket.
    Net::TCP::Slave(c.client).shutdown(Net::Transmitting);
    blocked.join();
    EXPECT_TRUE(stopped);
}

TEST(TcpSlave, ShutdownOfANeverConnectedClientReturns) {
    Peer peer;
    Net::TCP::Client client(loopback(peer.port()));
    // There is no connection to shut yet, and this has to be harmless rather than an error.
    EXPECT_NO_THROW(client.shutdown(Net::Transmitting));
}

TEST(TcpSlave, WithoutASocketEveryTransferIsUnbound) {
    // A default-constructed slave has no socket. Copying and assigning it must work as well, and
    // such slaves compare equal.
    Net::TCP::Slave none;
    Net::TCP::Slave copy(none);
    copy = none;
    char c;
    EXPECT_THROW(none.receive(&c, 1, 0), Net::Unbound);
    EXPECT_THROW(copy.send(&c, 1, 0), Net::Unbound);
    EXPECT_TRUE(none == copy);
}

TEST(TcpSlave, TheLastCopyClosesTheSocket) {
    Peer peer;
    // Each owner sits in a unique_ptr so that the test decides when, and on which thread, it goes
    // away.
    auto client = std::make_unique<Net::TCP::Client>(loopback(peer.port()));
    client->connect();
    peer.accept();
    auto a = std::make_unique<Net::TCP::Slave>(*client);
    auto b = std::make_unique<Net::TCP::Slave>(*a);
    EXPECT_TRUE(*a == *client);
    // The joins keep the releases strictly one after another; the point is that a copy may be
    // destroyed on a thread other than the one that made it.
    std::thread([&] { a.reset(); }).join();
    client.reset();
    EXPECT_FALSE(peer.endedWithin(50)) << "one copy still holds the socket";
    std::thread([&] { b.reset(); }).join();
    // Now the last owner is gone, and the peer sees the end of the stream, long before the 5000 ms
    // are over.
    EXPECT_TRUE(peer.endedWithin(5000));
}
