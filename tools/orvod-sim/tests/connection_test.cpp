// The version handshake, one client at a time, the client's invalid frames,
// resets and stopping.
#include "tools/orvod-sim/tests/raw_client.h"

using rawclient::Bytes;
using rawclient::Client;
using rawclient::End;
using rawclient::frame;

TEST_F(SimulatorTest, HandshakeSendsVersion22AndAcceptsAClientOfTheSameVersion) {
    EXPECT_FALSE(sim_->connected());
    auto client = connect();
    EXPECT_TRUE(sim_->connected());
}

TEST_F(SimulatorTest, HandshakeRefusesAnotherVersionOrABadFrameAndServesTheNextClient) {
    // Each answer is a valid handshake but for one field (version, type or code), so each check is
    // tried by itself.
    struct Case {
        char const* name;
        Bytes answer;
    } const cases[] = {
        {"version 21", frame(6, {{0, 1, 1}, {1, 1, 0}, {2, 4, 21}})},
        {"type 2", frame(6, {{0, 1, 2}, {1, 1, 0}, {2, 4, 22}})},
        {"code 1", frame(6, {{0, 1, 1}, {1, 1, 1}, {2, 4, 22}})},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(sim_->port());
        // The service speaks first, so its six bytes can be read before the client has sent
        // anything.
        EXPECT_EQ(client.receive(6), frame(6, {{0, 1, 1}, {2, 4, 22}}));
        client.send(c.answer);
        EXPECT_EQ(client.end(), End::Closed);
        EXPECT_FALSE(sim_->connected());
    }
    auto client = connect();
    EXPECT_TRUE(sim_->available({1, "T", "R"}));
    EXPECT_FALSE(client->readFrame().empty());
}

TEST_F(SimulatorTest, AWrongHandshakeVersionCanBeInjected) {
    // Must come before the client connects, since the version goes out in the opening handshake.
    sim_->setVersion(21);
    Client client(sim_->port());
    EXPECT_EQ(client.handshake(22), frame(6, {{0, 1, 1}, {1, 1, 0}, {2, 4, 21}}));
    EXPECT_EQ(client.end(), End::Closed) << "a service of version 21 refuses version 22";
}

TEST_F(SimulatorTest, ServesOneClientAtATimeAndTheWaitingOneAfterwards) {
    auto first = connect();
    Client second(sim_->port()); // waits in the backlog
    // Goes to the first client alone. The second reads its handshake as its very first frame
    // below, which shows that this report was not kept for it.
    EXPECT_TRUE(sim_->unavailable(3));
    EXPECT_EQ(first->readFrame(), frame(10, {{0, 1, 1}, {1, 1, 2}, {2, 8, 3}}));
    first.reset();

    EXPECT_EQ(second.handshake(), frame(6, {{0, 1, 1}, {2, 4, 22}}));
    // Clients are counted from the start, so the default count of 1 would already have been
    // reached by the first client.
    ASSERT_TRUE(sim_->waitForClient(std::chrono::seconds(10), 2));
    EXPECT_TRUE(sim_->unavailable(4));
    EXPECT_EQ(second.readFrame(), frame(10, {{0, 1, 1}, {1, 1, 2}, {2, 8, 4}}));
}

TEST_F(SimulatorTest, ReportsWithoutAClientAreNotSentAndChangeNothing) {
    EXPECT_FALSE(sim_->available({1, "T", "R"}));
    EXPECT_FALSE(sim_->attach(sampleMount()));
    EXPECT_FALSE(sim_->reset());
    EXPECT_TRUE(sim_->world().channels.empty());
    EXPECT_TRUE(sim_->world().mounted.empty());
}

TEST_F(SimulatorTest, ResetSendsFramesAlreadyQueuedThenAnRst) {
    auto client = connect();
    EXPECT_TRUE(sim_->unavailable(9));
    // The reset takes its place behind the report already due, so the client reads that frame
    // whole before the connection breaks.
    EXPECT_TRUE(sim_->reset());
    EXPECT_EQ(client->readFrame(), frame(10, {{0, 1, 1}, {1, 1, 2}, {2, 8, 9}}));
    EXPECT_EQ(client->end(), End::Reset);
    auto next = connect(); // the service goes on serving
}

TEST_F(SimulatorTest, AnInvalidFrameFromTheClientClosesTheConnection) {
    // In the case of two records, each announces 9 MiB (9 << 20 = 9,437,184 bytes), 18 MiB
    // together. Only the first payload is sent: the header of the second has to be enough to end
    // the connection, before its bytes arrive.
    struct Case {
        char const* name;
        Bytes bytes;
    } const cases[] = {
        {"type 5", {5, 0, 0}},
        {"control code 8", {1, 8, 0, 0}},
        {"hint code 2", frame(19, {{0, 1, 4}, {1, 1, 2}})},
        {"failure code 1", frame(7, {{0, 1, 0}, {1, 2, 1}})},
        {"record count above the limit", frame(29, {{0, 1, 3}, {25, 4, 0xFFFFFFFF}})},
        {"one record more than a library sends", frame(29, {{0, 1, 3}, {25, 4, 65536}})},
        {"records together above the limit",
         rawclient::concat({frame(29, {{0, 1, 3}, {25, 4, 2}}), frame(25, {{9, 4, 9u << 20}}),
                            Bytes(9u << 20, 0), frame(25, {{9, 4, 9u << 20}})})},
        {"message length above the limit",
         rawclient::concat({frame(29, {{0, 1, 3}, {25, 4, 1}}), frame(25, {{9, 4, 0xFFFFFFF0}})})},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case, which also shows that the service outlived the bad frame
        // before it.
        auto client = connect();
        client->send(c.bytes);
        // A reset when the rest of the bad frame is still unread.
        EXPECT_NE(client->end(), End::Open);
    }
}

TEST_F(SimulatorTest, StopClosesTheClientsConnectionAndCanBeRepeated) {
    auto client = connect();
    sim_->stop();
    EXPECT_EQ(client->end(), End::Closed);
    EXPECT_FALSE(sim_->connected());
    // The second call finds nothing left to end and must return all the same.
    sim_->stop();
}
