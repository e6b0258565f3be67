// Receive steps through the read-ahead buffer on a loopback connection: a
// stream taken in many small steps costs one receive of the socket, and the
// socket's rules still hold for the steps (a time-out returns 0 and loses
// nothing, a shut-down direction refuses even bytes already read ahead, a
// peer's close comes after the bytes it sent).
#include "liborvo/net/exception.h"
#include "liborvo/net/readahead.h"

#include "liborvo/system/error.h"

#include "peer.h"

#include <gtest/gtest.h>

#include <string>

namespace Net = Orvo::Net;
namespace System = Orvo::System;

namespace {

// A read-ahead over the client's socket that counts the receives that can
// move bytes.
struct Counted {
    explicit Counted(Net::TCP::Slave& slave)
        : ahead([this, slave](void* buffer, unsigned int size, unsigned int timeout) mutable {
              if (size > 0)
                  ++receives;
              return slave.receive(buffer, size, timeout);
          }) {}

    // Takes `count` bytes in steps of at most `step`.
    std::string take(std::size_t count, unsigned int step) {
        std::string out;
        char buffer[64];
        while (out.size() < count) {
            unsigned int const n = ahead.receive(
                buffer, std::min<unsigned int>(step, static_cast<unsigned int>(count - out.size())),
                5000);
            if (n == 0)
                break;
            out.append(buffer, n);
        }
        return out;
    }

    int receives = 0;
    Net::TCP::ReadAhead ahead;
};

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

} // namespace

TEST(TcpReadAhead, ManySmallStepsCostOneReceive) {
    Connection c;
    Counted counted(c.client);
    std::string const sent = Pattern(3000);
    c.peer.send(sent); // one send: it arrives on loopback as one piece
    EXPECT_EQ(counted.take(sent.size(), 5), sent);
    EXPECT_EQ(counted.receives, 1);
    EXPECT_EQ(counted.ahead.buffered(), 0u);
}

TEST(TcpReadAhead, ATimeOutReturnsNothingAndLosesNothing) {
    Connection c;
    Counted counted(c.client);
    char buffer[8];
    EXPECT_EQ(counted.ahead.receive(buffer, sizeof buffer, 20), 0u);
    c.peer.send("0123456789");
    EXPECT_EQ(counted.take(4, 4), "0123");
    EXPECT_EQ(counted.ahead.receive(buffer, sizeof buffer, 20), 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(counted.ahead.receive(buffer, sizeof buffer, 20), 0u);
}

TEST(TcpReadAhead, AShutDownDirectionRefusesWhatWasReadAhead) {
    Connection c;
    Counted counted(c.client);
    c.peer.send("0123456789");
    EXPECT_EQ(counted.take(2, 2), "01");
    ASSERT_GT(counted.ahead.buffered(), 0u);
    c.client.shutdown(Net::Receiving);
    char buffer[8];
    EXPECT_THROW(counted.ahead.receive(buffer, sizeof buffer, 5000), Net::Shutdown);
    EXPECT_THROW(counted.ahead.receive(buffer, sizeof buffer, 5000), Net::Shutdown);
}

TEST(TcpReadAhead, ThePeersCloseComesAfterItsBytes) {
    Connection c;
    Counted counted(c.client);
    c.peer.send("0123456789");
    c.peer.close();
    EXPECT_EQ(counted.take(9, 3), "012345678");
    char buffer[8];
    EXPECT_EQ(counted.ahead.receive(buffer, sizeof buffer, 5000), 1u);
    try {
        counted.ahead.receive(buffer, sizeof buffer, 5000);
        ADD_FAILURE() << "the close was not noticed";
    } catch (Net::Reset const& e) {
        EXPECT_NE(dynamic_cast<System::Done const*>(e.cause()), nullptr);
    }
}
