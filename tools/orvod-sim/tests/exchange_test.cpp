// Exchanges answered through the device emulators, and the hints counted.
#include "tools/orvod-sim/tests/raw_client.h"

using rawclient::Bytes;
using rawclient::concat;
using rawclient::exchange;
using rawclient::frame;
using rawclient::record;

namespace {

// An id as the library forms it: an address sign-extended to 64 bits.
constexpr std::uint64_t kExchangeId = 0xFFFFFFFF80001234;

// Code 1 is a lock hint and code 0 a synchronize hint. The cast keeps a negative delta within its
// single byte: -1 is sent as 0xFF.
Bytes hint(std::uint8_t code, std::uint64_t key, std::int8_t delta) {
    return frame(19, {{0, 1, 4},
                      {1, 1, code},
                      {2, 8, kSampleSession},
                      {10, 8, key},
                      {18, 1, static_cast<std::uint8_t>(delta)}});
}

using ExchangeTest = MountedTest;

} // namespace

TEST_F(ExchangeTest, EchoDeviceRepeatsEachMessageUnderTheSameIdAndIdentity) {
    // A read command with payload and one follow-up, and a payload-less
    // command whose primary word is 0.
    Bytes const read = {0x34, 0x12, 0xAA, 0xBB};
    Bytes const follower = {0x35, 0x12};
    Bytes const sleep = {0x01, 0x00};
    client_->send(exchange(kExchangeId, kSampleSession, kSampleKey,
                           {record(1, 0xFFFFFFFF, 0xFFFFFFFF, 2, 363, read, {follower}),
                            record(0, 0, 0, 2, 2, sleep)}));
    // The echo does not copy the two status words. The primary comes back as 0xFFFFFFFF, though
    // the second record sent 0, and the secondary as 0, though the first sent 0xFFFFFFFF.
    EXPECT_EQ(client_->readFrame(), exchange(kExchangeId, kSampleSession, kSampleKey,
                                             {record(1, 0xFFFFFFFF, 0, 2, 363, read, {follower}),
                                              record(0, 0xFFFFFFFF, 0, 2, 2, sleep)}));
}

TEST_F(ExchangeTest, AnExchangeWithoutRecordsIsAnsweredWithoutRecords) {
    // Even an empty exchange gets its answer, with the id and identity of the request and a count
    // of 0.
    client_->send(exchange(7, kSampleSession, kSampleKey, {}));
    EXPECT_EQ(client_->readFrame(), exchange(7, kSampleSession, kSampleKey, {}));
}

TEST_F(ExchangeTest, AsManyRecordsAsALibrarySendsAreAnsweredInOneFrame) {
    // A whole file's chunks travel in one exchange: up to 65,535 records.
    std::vector<Bytes> records;
    // Bytes 2 and 3 hold the record's number, low byte first (258 gives 0x02, 0x01), so no two
    // records are alike and a lost or swapped one shows in the comparison.
    for (std::uint32_t i = 0; i < 65535; ++i)
        records.push_back(record(0, 0xFFFFFFFF, 0, 2, 9,
                                 {0xB3, 0x00, static_cast<std::uint8_t>(i),
                                  static_cast<std::uint8_t>(i >> 8)}));
    Bytes const request = exchange(kExchangeId, kSampleSession, kSampleKey, records);
    client_->send(request);
    // The echo device answers each record with itself.
    EXPECT_EQ(client_->readFrame(), request);
}

TEST_F(ExchangeTest, RepliesFollowTheOrderOfTheRequests) {
    // All three are sent before any answer is read, so the order is the simulator's and not the
    // result of taking turns.
    for (std::uint64_t id : {11, 12, 13})
        client_->send(
            exchange(id, kSampleSession, kSampleKey, {record(0, 0xFFFFFFFF, 0, 0, 9, {1, 0})}));
    for (std::uint64_t id : {11, 12, 13})
        EXPECT_EQ(rawclient::big(client_->readFrame(), 1, 8), id);
}

TEST_F(ExchangeTest, AMonitorNotMountedGetsFailedRecordsCarryingTheCode) {
    Bytes const command = {0x34, 0x12, 0xAA};
    // Of the three command bytes only the first two, the code, come back. The secondary word 1
    // marks the failure.
    Bytes const failed = record(0, 0xFFFFFFFF, 1, 0, 0xFFFFFFFF, {0x34, 0x12});
    client_->send(
        exchange(kExchangeId, kSampleSession, kSampleKey + 1, {record(0, 0xFFFFFFFF, 0, 2, 9, command)}));
    EXPECT_EQ(client_->readFrame(), exchange(kExchangeId, kSampleSession, kSampleKey + 1, {failed}));

    // The same command to a monitor that was mounted until now must fail in the same way. The
    // detach report is read first, as it arrives ahead of the answer.
    ASSERT_TRUE(sim_->detach(sampleMount().identity()));
    ASSERT_FALSE(client_->readFrame().empty());
    client_->send(
        exchange(kExchangeId, kSampleSession, kSampleKey, {record(0, 0xFFFFFFFF, 0, 2, 9, command)}));
    EXPECT_EQ(client_->readFrame(), exchange(kExchangeId, kSampleSession, kSampleKey, {failed}));
}

namespace {

// Answers every command with its code and the number of requests so far.
class CountingDevice : public orvodsim::Device {
public:
    explicit CountingDevice(Bytes identification) : identification_(std::move(identification)) {}
    orvodsim::Record answer(orvodsim::Record const& request) override {
        orvodsim::Record reply;
        // at() throws for a message shorter than two bytes, which the simulator turns into a
        // failed record. The counter is one byte and starts again at 0 after 255.
        reply.message = {request.message.at(0), request.message.at(1), ++count_};
        reply.message.insert(reply.message.end(), identification_.begin(), identification_.end());
        return reply;
    }

private:
    Bytes identification_;
    std::uint8_t count_ = 0;
};

} // namespace

TEST_F(ExchangeTest, AModelEmulatorAnswersForMonitorsOfItsKeyAndKeepsItsState) {
    // Set before attach(), which is where the emulator for a mount is chosen and created.
    sim_->setEmulator(1, 7, [](orvodsim::Mount const& mount) {
        return std::make_unique<CountingDevice>(mount.identification);
    });
    orvodsim::Mount mount = sampleMount();
    mount.key[7] = 0x01;
    ASSERT_TRUE(sim_->attach(mount));
    ASSERT_FALSE(client_->readFrame().empty());
    // The sample key ends in 0xA7. Exchanging that byte for 0x01 gives the number that matches the
    // changed mount.key[7].
    std::uint64_t const key = kSampleKey - 0xA7 + 0x01;

    // The count reaches 2 on the second exchange only if one device object serves the mount
    // throughout. The 9, 8, 7 are the identification handed to the factory.
    for (std::uint8_t n : {1, 2}) {
        client_->send(
            exchange(n, kSampleSession, key, {record(0, 0xFFFFFFFF, 0, 0, 9, {0x10, 0x00})}));
        EXPECT_EQ(client_->readFrame(),
                  exchange(n, kSampleSession, key,
                           {record(0, 0xFFFFFFFF, 0, 0, 0xFFFFFFFF, {0x10, 0x00, n, 9, 8, 7})}));
    }
}

TEST_F(ExchangeTest, LockAndSynchronizeHintsAreCountedPerIdentity) {
    // The counter runs from the start of the simulator, so the wait below is relative to what was
    // handled before.
    std::uint64_t const before = sim_->framesReceived();
    client_->send(concat({hint(1, kSampleKey, 1), hint(1, kSampleKey, 1), hint(1, kSampleKey, -1),
                          hint(0, kSampleKey, 1), hint(1, kSampleKey + 1, 1)}));
    // Hints get no answer, so the frame count is the way to know that all five have been acted
    // upon.
    ASSERT_TRUE(sim_->waitForFrames(before + 5, std::chrono::seconds(10)));

    orvodsim::Hints const hints = sim_->hints(sampleMount().identity());
    // Three locks arrived with deltas 1, 1 and -1, so the level is 1. The lock for the next key is
    // left out of both.
    EXPECT_EQ(hints.locks, 3u);
    EXPECT_EQ(hints.lockLevel, 1);
    EXPECT_EQ(hints.synchronizations, 1u);
    EXPECT_EQ(hints.synchronizeLevel, 1);
    orvodsim::Identity other = sampleMount().identity();
    // The last identity byte is the lowest byte of the key, so this is the monitor with kSampleKey
    // + 1.
    other[15] += 1;
    EXPECT_EQ(sim_->hints(other).locks, 1u);
    EXPECT_EQ(sim_->hints(other).synchronizations, 0u);
}
