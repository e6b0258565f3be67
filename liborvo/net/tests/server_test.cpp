// The TCP server side on loopback: binding, listening, workers that take
// connections from clients, and the failures of each step, with shutdown
// from another thread releasing a waiting worker for good.
#include "liborvo/net/exception.h"
#include "liborvo/net/server.h"
#include "liborvo/net/socket/platform_linux.h"
#include "liborvo/net/tcp.h"

#include "liborvo/system/error.h"

#include <netinet/tcp.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

namespace Net = Orvo::Net;
namespace System = Orvo::System;
using Address = Net::IP::V4::Address;
using Endpoint = Net::IP::V4::Endpoint;

namespace {

Endpoint const& v4(Net::IP::Endpoint const& endpoint) {
    return dynamic_cast<Endpoint const&>(endpoint);
}

// A server bound to a port of the system's choice on loopback.
struct Bound {
    Net::TCP::Server server{Endpoint(Address::Loopback(), 0)};
    Bound() { server.bind(); }
    Endpoint at() const { return v4(server.local()); }
};

// An endpoint of a kind other than IPv4.
struct Other : Net::IP::Endpoint {
    operator std::string() const override { return "other"; }
    operator std::u16string() const override { return u"other"; }
};

// Whether the system socket of a connected slave sends each write at once.
struct Inspected : Net::TCP::Slave {
    explicit Inspected(Net::TCP::Slave const& slave) : Net::TCP::Slave(slave) {}
    int noDelay() const {
        int value = -1;
        socklen_t length = sizeof value;
        if (::getsockopt(platform()->socket, IPPROTO_TCP, TCP_NODELAY, &value, &length) != 0)
            return -1;
        return value;
    }
};

template <typename Cause>
bool causedBy(Orvo::Exception::Abstract const& e) {
    return dynamic_cast<Cause const*>(e.cause()) != nullptr;
}

} // namespace

TEST(TcpServer, BindTakesThePortTheSystemChose) {
    Net::TCP::Server server(Endpoint(Address::Loopback(), 0));
    EXPECT_THROW(server.local(), Net::Unbound);
    server.bind();
    Endpoint const& local = v4(server.local());
    EXPECT_EQ(local.address(), Address::Loopback());
    EXPECT_NE(local.port(), 0);

    Net::TCP::Server copy(server);
    EXPECT_EQ(v4(copy.local()), local) << "a copy has the same endpoint";
    EXPECT_TRUE(copy == server) << "and shares the socket";
}

TEST(TcpServer, BindFailures) {
    Bound first;
    EXPECT_THROW(first.server.bind(), Net::Bound) << "binding twice";

    Net::TCP::Server second(first.at());
    try {
        second.bind();
        FAIL() << "the address is in use";
    } catch (Net::Busy const& e) {
        EXPECT_EQ(e.cause(), nullptr);
    }
    EXPECT_EQ(v4(second.local()), first.at()) << "a failed bind keeps the endpoint";

    EXPECT_THROW(Net::TCP::Server{Other()}, Net::Unsupported);
}

TEST(TcpServer, ListenFailures) {
    Net::TCP::Server server(Endpoint(Address::Loopback(), 0));
    EXPECT_THROW(server.listen(), Net::Unbound);
    EXPECT_THROW(server.local(), Net::Unbound) << "listen did not bind a port of its own";
    server.bind();
    server.listen();
    server.listen(); // again: nothing changes
    EXPECT_THROW(Net::Master().listen(), Net::Unbound) << "a master without a socket";
}

TEST(TcpWorker, TakesAConnectionAndTalksToThePeer) {
    Bound bound;
    bound.server.listen();
    Net::TCP::Client client(bound.at());
    client.connect();
    Net::TCP::Worker worker(bound.server);
    EXPECT_EQ(v4(worker.remote()), v4(client.local())) << "the worker's endpoint is the peer";
    // Both ends send each write at once: a small unanswered one would
    // otherwise wait for the peer's delayed acknowledgement.
    EXPECT_EQ(Inspected(client).noDelay(), 1);
    EXPECT_EQ(Inspected(worker).noDelay(), 1);

    EXPECT_EQ(client.send("ping", 4, 5000), 4u);
    char buffer[16];
    EXPECT_EQ(std::string(buffer, worker.receive(buffer, sizeof buffer, 5000)), "ping");
    EXPECT_EQ(worker.send("pong", 4, 5000), 4u);
    EXPECT_EQ(std::string(buffer, client.receive(buffer, sizeof buffer, 5000)), "pong");

    // Workers are taken one after another, each with its own peer.
    Net::TCP::Client second(bound.at());
    second.connect();
    Net::TCP::Worker next(bound.server);
    EXPECT_EQ(v4(next.remote()), v4(second.local()));
    EXPECT_NE(next, worker);

    // A worker lives on without the server.
    Net::TCP::Worker copy(next);
    { Bound gone(std::move(bound)); }
    bound.server.shutdown();
    EXPECT_EQ(second.send("x", 1, 5000), 1u);
    EXPECT_EQ(copy.receive(buffer, sizeof buffer, 5000), 1u);
}

TEST(TcpWorker, ServerNotReadyToAccept) {
    Net::TCP::Server unbound(Endpoint(Address::Loopback(), 0));
    EXPECT_THROW(Net::TCP::Worker{unbound}, Net::Unbound);

    Bound notListening;
    try {
        Net::TCP::Worker worker(notListening.server);
        FAIL() << "a server that does not listen";
    } catch (Net::Bound const& e) {
        EXPECT_TRUE(causedBy<System::Suspended>(e));
    }
}

TEST(TcpWorker, ShutdownReleasesAWaitingWorkerForGood) {
    Bound bound;
    bound.server.listen();
    auto waiting = std::async(std::launch::async, [&] { Net::TCP::Worker worker(bound.server); });
    Net::TCP::Server copy(bound.server);
    copy.shutdown(); // through a copy: they share the socket
    try {
        waiting.get();
        FAIL() << "the waiting worker is released";
    } catch (Net::Shutdown const& e) {
        EXPECT_TRUE(causedBy<System::Canceled>(e));
    }
    bound.server.shutdown(); // a second shutdown does nothing

    // Even a connection that is already queued is not taken any more.
    Net::TCP::Client client(bound.at());
    client.connect();
    EXPECT_THROW(Net::TCP::Worker{bound.server}, Net::Shutdown);
    EXPECT_THROW(Net::TCP::Worker{bound.server}, Net::Shutdown);
    EXPECT_NO_THROW(bound.server.listen()) << "the listening socket stays open";
}
