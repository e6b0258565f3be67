// The Finch emulator on its own: replies of exact length, settings routed
// from their write to their read with a fresh stamp, unknown codes failed,
// the request log and the one-shot faults.
#include "tools/orvod-sim/finch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvodsim;

namespace {

Record Request(std::uint16_t code, Bytes const& payload = {}, std::vector<Bytes> followers = {}) {
    Record record;
    record.message = {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8)};
    record.message.insert(record.message.end(), payload.begin(), payload.end());
    record.followers = std::move(followers);
    record.flags = record.followers.empty() ? 0 : 1;
    return record;
}

} // namespace

TEST(FinchEmulator, RepliesHaveTheLengthTheirCommandImplies) {
    FinchDevice unit;
    struct Case {
        std::uint16_t code;
        Bytes payload;
        std::size_t length; // message length, code included
    };
    Case const cases[] = {
        {28, {}, 8},   {45, {}, 11},  {16, {}, 77},  {121, {}, 8},  {149, {}, 8},
        {56, {}, 10},  {49, {}, 9},   {123, {}, 15}, {97, {}, 33},  {12, {}, 50},
        {161, {}, 118}, {177, {}, 47}, {133, {2}, 8}, {163, {3}, 9},
    };
    for (Case const& c : cases) {
        Record const reply = unit.answer(Request(c.code, c.payload));
        EXPECT_EQ(reply.secondary, 0u) << c.code;
        EXPECT_EQ(reply.message.size(), c.length) << c.code;
        EXPECT_EQ(reply.message[0], c.code & 0xFF) << c.code;
    }
    // Unknown codes, reads with a payload they do not take and writes of the
    // wrong length fail with the code alone.
    for (Record const& request : {Request(999), Request(45, {1}), Request(46, {1, 0, 0}),
                                  Request(133, {4}), Request(27, {0})}) {
        Record const reply = unit.answer(request);
        EXPECT_NE(reply.secondary, 0u);
        EXPECT_EQ(reply.message, Bytes(request.message.begin(), request.message.begin() + 2));
    }
}

TEST(FinchEmulator, AWriteChangesItsReadAndStampsItWithTheClock) {
    FinchDevice unit;
    std::vector<std::string> told;
    unit.setReporter([&told](std::string const& line) { told.push_back(line); });
    unit.setClock({2011, 4, 5, 6, 7, 8}, true);
    EXPECT_FALSE(unit.store().stamp(45).has_value()); // never changed
    Record const reply = unit.answer(Request(46, {1, 0, 0, 0}, {{45, 0}}));
    // The write is told once, with its bytes; its read back and a refused
    // write are not.
    unit.answer(Request(46, {1, 0, 0}));
    EXPECT_EQ(told, std::vector<std::string>{"setting written with command 46: 01 00 00 00"});
    EXPECT_EQ(reply.secondary, 0u);
    EXPECT_EQ(reply.message, (Bytes{46, 0}));
    ASSERT_EQ(reply.followers.size(), 1u);
    Bytes expected{45, 0, 1, 0, 0, 0};
    Bytes const stamp = packStamp({2011, 4, 5, 6, 7, 8});
    expected.insert(expected.end(), stamp.begin(), stamp.end());
    EXPECT_EQ(reply.followers[0], expected);
    EXPECT_TRUE(unit.twelveHour());
    EXPECT_EQ(*unit.store().stamp(45), (Civil{2011, 4, 5, 6, 7, 8}));

    // Per-bike settings: byte 0 names the bike.
    unit.answer(Request(136, {3, 1}));
    EXPECT_EQ(unit.store().value(135, 3), Bytes{1});
    EXPECT_EQ(unit.store().value(135, 1), Bytes{0});
    // Sensor addresses: write bytes 2-40 are read bytes 1-39.
    Bytes addresses(41, 0);
    addresses[0] = addresses[1] = 1;
    addresses[2] = 0x09;
    addresses[40] = 0x77;
    unit.answer(Request(192, addresses));
    EXPECT_EQ(unit.store().value(177)[1], 0x09);
    EXPECT_EQ(unit.store().value(177)[39], 0x77);

    // The clock takes BCD time and plain date, and tells what it now shows
    // (a read of it is not told).
    told.clear();
    unit.answer(Request(27, {0x30, 0x45, 0x23, 31, 12, 90}));
    EXPECT_EQ(unit.clock(), (Civil{2010, 12, 31, 23, 45, 30}));
    EXPECT_EQ(unit.answer(Request(28)).message, (Bytes{28, 0, 0x30, 0x45, 0x23, 31, 12, 90}));
    EXPECT_EQ(told, std::vector<std::string>{"clock set to 2010-12-31 23:45:30"});
}

TEST(FinchEmulator, LogsRequestsAndSpendsFaultsOnce) {
    FinchDevice unit;
    unit.setSerial({1, 2, 3, 4, 5, 6, 7});
    Record request = Request(16);
    request.secondary = 0xFFFFFFFF;
    unit.failRequest(2);
    EXPECT_EQ(unit.answer(request).secondary, 0u);
    EXPECT_NE(unit.answer(request).secondary, 0u);
    Record const record = unit.answer(request);
    EXPECT_EQ(record.secondary, 0u);
    EXPECT_EQ(Bytes(record.message.begin() + 9, record.message.begin() + 16),
              (Bytes{1, 2, 3, 4, 5, 6, 7}));

    unit.distort(FinchDevice::Distortion::Short);
    EXPECT_EQ(unit.answer(Request(45)).message.size(), 10u);
    unit.distort(FinchDevice::Distortion::Long);
    EXPECT_EQ(unit.answer(Request(45)).message.size(), 12u);
    unit.distort(FinchDevice::Distortion::WrongCode);
    EXPECT_EQ(unit.answer(Request(45)).message[0], 46);
    EXPECT_EQ(unit.answer(Request(45)).message[0], 45);

    std::vector<Logged> const log = unit.log();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].code, 16);
    EXPECT_EQ(log[0].secondary, 0xFFFFFFFFu);
    EXPECT_EQ(unit.count(16), 3u);
    EXPECT_EQ(unit.count(45), 4u);
}

TEST(FinchEmulator, CalendarArithmeticAndStamps) {
    for (Civil const moment : {Civil{1970, 1, 1, 0, 0, 0}, Civil{2000, 2, 29, 23, 59, 59},
                               Civil{2099, 12, 31, 12, 0, 1}, Civil{1941, 1, 1, 0, 0, 0}}) {
        EXPECT_EQ(civilOf(secondsOf(moment)), moment);
        if (moment.year < 2048) { // a stamp keeps 7 bits of year
            EXPECT_EQ(*unpackStamp(packStamp(moment).data()), moment);
        }
    }
    EXPECT_EQ(secondsOf({2009, 5, 1, 12, 0, 0}), 1241179200);
    EXPECT_EQ(packStamp({1941, 1, 1, 0, 0, 0}), (Bytes{0, 0, 0, 0x21, 0x2A}));
}
