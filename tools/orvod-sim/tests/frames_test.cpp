// The bytes of every report the service sends, checked against the frame
// layouts field by field, and what the service holds afterwards.
#include "tools/orvod-sim/tests/raw_client.h"

#include <functional>

using rawclient::Bytes;
using rawclient::frame;
using rawclient::text;

namespace {

// Pairs each report call with the frame a connected client must then read, the expected bytes
// being built by rawclient::frame and not by the simulator. One test sends the whole table from
// cases() over a single connection in order, so a frame of the wrong length also upsets the
// comparisons after it. A second test makes such calls but looks at the simulator's world instead
// of the bytes, and a third calls an encoder directly at the limit of its length field.
orvodsim::Timestamp const kTouched{2024, 5, 6, 7, 8, 9};

// A unit with its optional parts filled in. The five payload parts have lengths 3, 2, 6, 3 and 1,
// which the Appear case expects in the header at 11, 13, 15, 22 and 24.
orvodsim::Unit fullUnit() {
    orvodsim::Unit unit;
    unit.session = kSampleSession;
    unit.address = {0x0A, 0x0B, 0x0C};
    unit.schema = 2;
    unit.model = "M5";
    unit.identifier = "Unit 7";
    unit.signal = 50;
    unit.displayMinimum = 3;
    // Two different bytes, so that a swapped byte order shows in the frame.
    unit.displayMaximum = 0x1234;
    unit.characters = "ABC";
    unit.prefix = "P";
    unit.touched = kTouched;
    unit.unmodified = true;
    return unit;
}

// sampleMount's Attach with the given address length.
Bytes attachFrame(std::size_t addressLength, std::initializer_list<Bytes> payload) {
    // The lengths at 2 and 28 must agree with the payload passed in: the first follows
    // addressLength, the second is fixed at 3, the size of sampleMount's identification. With the
    // 6-byte address the frame has 40 + 6 + 3 = 49 bytes.
    return frame(40,
                 {{0, 1, 1},
                  {1, 1, 3},
                  {2, 2, addressLength},
                  {4, 4, 1},
                  {8, 8, kSampleSession},
                  {16, 4, 7},
                  {20, 8, kSampleKey},
                  {28, 4, 3},
                  {32, 8, 0x1122334455667788}},
                 payload);
}

struct Case {
    char const* name;
    // Takes the simulator as an argument, so the table can be built without one.
    std::function<bool(orvodsim::Simulator&)> send;
    Bytes expected;
};

// The lambdas capture the mounts, units and identity by value, because they run after this
// function's locals are gone.
std::vector<Case> cases() {
    orvodsim::Mount const mount = sampleMount();
    orvodsim::Mount bare = mount;
    // Without an address the identification follows the header directly, giving 43 bytes.
    bare.address.clear();
    // Leaves the model, time and other optional parts unset; their header fields are not listed in
    // the expected frame and so must be zero.
    orvodsim::Unit minimal;
    minimal.session = 77;
    minimal.address = {1};
    minimal.identifier = "X";
    // The time is set and the last member is false, which gives 1 in byte 12; fullUnit() has both
    // set and gives 3 in byte 26 of its Appear.
    orvodsim::Departure departure{kSampleSession, {0x0A, 0x0B, 0x0C}, kTouched, false};
    orvodsim::Identity const identity = mount.identity();

    // Signed arguments travel as one byte, so -1 is expected as 0xFF.
    return {
        {"Reserved", [](auto& s) { return s.reserved("usb0", "hid"); },
         frame(7, {{0, 1, 0}, {1, 2, 0}, {3, 2, 4}, {5, 2, 3}}, {text("usb0"), text("hid")})},
        {"Handshake", [](auto& s) { return s.handshake(23); },
         frame(6, {{0, 1, 1}, {1, 1, 0}, {2, 4, 23}})},
        {"Available",
         [](auto& s) {
             return s.available({kSampleSession, "Trademark", "usb0"});
         },
         frame(14, {{0, 1, 1}, {1, 1, 1}, {2, 8, kSampleSession}, {10, 2, 9}, {12, 2, 4}},
               {text("Trademark"), text("usb0")})},
        {"Unavailable", [](auto& s) { return s.unavailable(kSampleSession); },
         frame(10, {{0, 1, 1}, {1, 1, 2}, {2, 8, kSampleSession}})},
        {"Attach", [mount](auto& s) { return s.attach(mount); },
         attachFrame(mount.address.size(), {mount.address, mount.identification})},
        {"Attach without address", [bare](auto& s) { return s.attach(bare); },
         attachFrame(0, {mount.identification})},
        {"Detach",
         [identity](auto& s) {
             // The second argument becomes the payload: its size goes into the 4-byte field at 18
             // and its two bytes follow the 22-byte header.
             return s.detach(identity, {0xEE, 0xFF});
         },
         frame(22, {{0, 1, 1}, {1, 1, 4}, {2, 8, kSampleSession}, {10, 8, kSampleKey}, {18, 4, 2}},
               {{0xEE, 0xFF}})},
        {"Appear", [](auto& s) { return s.appear(fullUnit()); },
         frame(36,
               {{0, 1, 1},
                {1, 1, 5},
                {2, 1, 2},
                {3, 8, kSampleSession},
                {11, 2, 3},
                {13, 2, 2},
                {15, 2, 6},
                {17, 1, 50},
                {18, 2, 3},
                {20, 2, 0x1234},
                {22, 2, 3},
                {24, 2, 1},
                {26, 1, 3},
                {27, 4, 2024},
                {31, 1, 5},
                {32, 1, 6},
                {33, 1, 7},
                {34, 1, 8},
                {35, 1, 9}},
               {{0x0A, 0x0B, 0x0C}, text("M5"), text("Unit 7"), text("ABC"), text("P")})},
        {"Appear without model and time", [minimal](auto& s) { return s.appear(minimal); },
         frame(36, {{0, 1, 1}, {1, 1, 5}, {3, 8, 77}, {11, 2, 1}, {15, 2, 1}}, {{1}, text("X")})},
        {"Disappear", [departure](auto& s) { return s.disappear(departure); },
         frame(22,
               {{0, 1, 1},
                {1, 1, 6},
                {2, 8, kSampleSession},
                {10, 2, 3},
                {12, 1, 1},
                {13, 4, 2024},
                {17, 1, 5},
                {18, 1, 6},
                {19, 1, 7},
                {20, 1, 8},
                {21, 1, 9}},
               {{0x0A, 0x0B, 0x0C}})},
        {"State online with value", [identity](auto& s) { return s.state(identity, 1, 42); },
         frame(28, {{0, 1, 1},
                    {1, 1, 7},
                    {2, 8, kSampleSession},
                    {10, 8, kSampleKey},
                    {18, 1, 1},
                    {19, 1, 1},
                    {20, 8, 42}})},
        {"State offline", [identity](auto& s) { return s.state(identity, -1); },
         frame(28,
               {{0, 1, 1}, {1, 1, 7}, {2, 8, kSampleSession}, {10, 8, kSampleKey}, {18, 1, 0xFF}})},
        {"Synchronize", [identity](auto& s) { return s.synchronize(identity, 1); },
         frame(19,
               {{0, 1, 4}, {1, 1, 0}, {2, 8, kSampleSession}, {10, 8, kSampleKey}, {18, 1, 1}})},
        {"Lock", [identity](auto& s) { return s.lock(identity, -1); },
         frame(19,
               {{0, 1, 4}, {1, 1, 1}, {2, 8, kSampleSession}, {10, 8, kSampleKey}, {18, 1, 0xFF}})},
        {"Raw",
         [](auto& s) {
             // Bytes handed to raw() must arrive unchanged. They form a valid Unavailable frame so
             // that readFrame can tell where they end.
             return s.raw(frame(10, {{0, 1, 1}, {1, 1, 2}, {2, 8, 5}}));
         },
         frame(10, {{0, 1, 1}, {1, 1, 2}, {2, 8, 5}})},
    };
}

} // namespace

TEST_F(SimulatorTest, EachReportKindHasTheBytesOfItsLayout) {
    auto client = connect();
    for (Case const& c : cases()) {
        SCOPED_TRACE(c.name);
        // Stops at a refused send, since readFrame would otherwise wait out its guard time for a
        // frame that never comes.
        ASSERT_TRUE(c.send(*sim_));
        EXPECT_EQ(client->readFrame(), c.expected);
    }
}

TEST_F(SimulatorTest, HoldsChannelsUnitsAndMountsAsReported) {
    auto client = connect();
    orvodsim::Mount const mount = sampleMount();
    orvodsim::Unit unit = fullUnit();
    ASSERT_TRUE(sim_->available({kSampleSession, "T", "R"}));
    ASSERT_TRUE(sim_->appear(unit));
    ASSERT_TRUE(sim_->attach(mount));
    // A copy of the state at this moment, which is why it is fetched again after the removals.
    orvodsim::World world = sim_->world();
    EXPECT_EQ(world.channels, std::set<std::uint64_t>{kSampleSession});
    EXPECT_EQ(world.units.size(), 1u);
    // Units are keyed by session and address together.
    EXPECT_EQ(world.units.count({kSampleSession, unit.address}), 1u);
    EXPECT_EQ(world.mounted, std::set<orvodsim::Identity>{mount.identity()});

    ASSERT_TRUE(sim_->detach(mount.identity()));
    // The empty time does not matter here: session and address are enough to find the unit to
    // remove.
    ASSERT_TRUE(sim_->disappear({kSampleSession, unit.address, {}, false}));
    ASSERT_TRUE(sim_->unavailable(kSampleSession));
    world = sim_->world();
    EXPECT_TRUE(world.channels.empty());
    EXPECT_TRUE(world.units.empty());
    EXPECT_TRUE(world.mounted.empty());
}

TEST(Codec, TextsLongerThanTheirLengthFieldAreRefused) {
    // The length field has 16 bits, so 65535 is the longest text it can describe; 65536 would be
    // cut to 0 there.
    EXPECT_THROW(orvodsim::encodeAvailable({1, std::string(65536, 'x'), ""}), std::length_error);
    EXPECT_NO_THROW(orvodsim::encodeAvailable({1, std::string(65535, 'x'), ""}));
}
