// Throughput-guarded transfer: the rate record, the allowance that grows
// with the length, giving up on a peer that became too slow, and minimums
// above 1024 bytes per second.
#include "liborvo/net/exception.h"
#include "liborvo/net/transfer.h"

#include "liborvo/system/thread/thread.h"

#include "peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Net = Orvo::Net;
using Net::Bytes;

namespace {

// Makes refresh() callable from the tests, which can then pass invented times instead of timing a
// real transfer.
struct Record : Net::Mediator {
    using Net::Mediator::refresh;
};

} // namespace

TEST(Mediator, RecordsTheRateOfEachStep) {
    Record r;
    EXPECT_EQ(r.throughput().minimum(), 0u);
    EXPECT_EQ(r.throughput().average(), 0u);
    EXPECT_EQ(r.throughput().maximum(), 0xFFFFFFFFu);
    // Both ends of the interval count: 0 to 999 is 1000 ms, and 1000 * 1024 / 1000 gives 1024. The
    // maximum already starts at the largest value, so no step can raise it.
    r.refresh(1000, 0, 999);
    EXPECT_EQ(r.throughput().average(), 1024u);
    EXPECT_EQ(r.throughput().maximum(), 0xFFFFFFFFu);
    // 4 MiB times 1024 does not fit 32 bits; the rate must not wrap to 0.
    r.refresh(4u << 20, 0, 1023);
    // The earlier 1024 has no influence: the average reads as the rate of the latest step.
    EXPECT_EQ(r.throughput().average(), 4u << 20);
    // Beyond 32 bits the rate reads as the largest.
    r.refresh(0xFFFFFFFFu, 5, 5);
    EXPECT_EQ(r.throughput().average(), 0xFFFFFFFFu);
    Record copy(r);
    EXPECT_EQ(copy.throughput().average(), 0xFFFFFFFFu);
}

TEST(Receiver, EmptyStringReturnsAtOnce) {
    Connection c;
    Net::TCP::Receiver receiver(c.client, 16);
    Bytes none;
    // Nobody sends here, so a read() that waited for a first byte would hang the test.
    EXPECT_EQ(receiver.read(none), 0u);
    EXPECT_EQ(receiver.receive(none), 0u);
}

TEST(Receiver, SilentPeerGetsTheAllowanceOfAtLeastOneSecond) {
    Connection c;
    Net::TCP::Receiver receiver(c.client, 16);
    // The filler differs from zero so that a stray copy of an empty receive buffer would show.
    Bytes range(10, 0xAA);
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(receiver.receive(range.begin(), range.end()), 0u);
    EXPECT_GE(since(begin), 1000) << "10 bytes at 64 ms each are under the one-second floor";
    EXPECT_EQ(range, Bytes(10, 0xAA)) << "nothing was written";
}

TEST(Receiver, PeerThatPausesTooLongIsGivenUp) {
    Connection c;
    // A minimum of 16 allows 1024 / 16 = 64 ms a byte, so 29 bytes get 1856 ms, less than the 2000
    // ms pause.
    Net::TCP::Receiver receiver(c.client, 16);
    std::thread peer([&] {
        c.peer.send("12345");
        Orvo::System::Thread::Sleep(2000);
        c.peer.send(std::string(24, 'z'));
    });
    unsigned char buffer[29] = {};
    EXPECT_EQ(receiver.receive(buffer, 29), 5u);
    EXPECT_EQ(std::string(buffer, buffer + 5), "12345");
    // Joining first makes sure that the 24 late bytes have been sent before they are asked for.
    peer.join();
    // The late bytes are still there for the next call.
    Bytes rest(24, 0);
    EXPECT_EQ(receiver.receive(rest), 24u);
}

TEST(Receiver, WithoutMinimumWaitsForTheWholeString) {
    Connection c;
    // A minimum of 0 sets no time limit, so the pauses between the parts do not end the call.
    Net::TCP::Receiver receiver(c.client, 0);
    std::thread peer([&] {
        for (char const* part : {"ab", "cd", "ef"}) {
            Orvo::System::Thread::Sleep(100);
            c.peer.send(part);
        }
    });
    unsigned char buffer[10] = {};
    // Offset 2 and count 6 fill buffer[2] to buffer[7]; the neighbours checked below must stay
    // zero.
    EXPECT_EQ(receiver.receive(buffer, 2, 6), 6u);
    peer.join();
    EXPECT_EQ(std::string(buffer + 2, buffer + 8), "abcdef");
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[8], 0);
}

TEST(Receiver, ReadWaitsWithoutLimitForTheFirstByte) {
    Connection c;
    Net::TCP::Receiver receiver(c.client, 16);
    std::thread peer([&] {
        // One byte would get the floor of 1000 ms, which this sleep exceeds on purpose.
        Orvo::System::Thread::Sleep(1500);
        c.peer.send("x");
    });
    Bytes one(1, 0);
    EXPECT_EQ(receiver.read(one), 1u) << "longer than the allowance, but read() waits";
    EXPECT_EQ(one[0], 'x');
    peer.join();
}

TEST(Transmitter, GivesUpOnAPeerThatStoppedReading) {
    Connection c;
    c.peer.shrink();
    // Fill every buffer on the way, down to the last byte.
    std::string chunk(65536, 'x');
    // Each size repeats until nothing moves for 300 ms; the smaller ones then use up gaps too
    // small for the larger.
    for (unsigned int size : {65536u, 1024u, 1u})
        while (c.client.send(chunk.data(), size, 300) > 0)
            ;
    Net::TCP::Transmitter transmitter(c.client, 1024);
    Bytes frame(100, 7);
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(transmitter.send(frame), 0u);
    EXPECT_GE(since(begin), 1000) << "100 bytes at 1 ms each are under the one-second floor";
}

TEST(Transmitter, MinimumsAboveOneKilobytePerSecondStillSendEverything) {
    Connection c;
    std::size_t drained = 0;
    std::thread reader([&] { drained = c.peer.drain(); });
    // Above 1024 the time for one byte is less than a millisecond, here a quarter, which
    // whole-number division would turn into 0.
    Net::TCP::Transmitter transmitter(c.client, 4096);
    Bytes big(16u << 20, 1);
    EXPECT_EQ(transmitter.send(big.data(), static_cast<unsigned int>(big.size())), big.size());
    EXPECT_EQ(transmitter.write(big.begin(), big.begin() + 1000), 1000u);
    // drain() returns only at the end of the stream, so without this shutdown the join would wait
    // forever. `drained` may be read only after the join.
    c.client.shutdown(Net::Transmitting);
    reader.join();
    EXPECT_EQ(drained, big.size() + 1000);
    EXPECT_GT(transmitter.throughput().average(), 4096u);
}
