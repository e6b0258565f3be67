// The unit information read byte for byte: the bare code on the wire, a
// 58-byte reply whose byte 6 is the file count, and replies of another
// length or code refused; and each model's sport record, field by field.
#include "liborvo/avocet/commands.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/plover/commands.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvo;
using Plover::Info::Read::Command;
using Plover::Info::Read::Reply;

// Parses handmade messages, two code bytes followed by a payload, without a link or an emulated
// unit. The info tests vary the length, code and count of one message builder. The sport test is a
// template run once per model, with the reply class, the record length and the shift of the later
// fields as its parameters.
Gannet::Bytes PloverInfoMessage(std::size_t payload, unsigned char count,
                                unsigned char code = 0x00) {
    Gannet::Bytes message{code, 0x00};
    // The filler differs from byte to byte, 0xA5 at byte 5 and 0xA7 at byte 7, so a count taken
    // from a neighbouring byte would not match.
    for (std::size_t i = 0; i < payload; ++i)
        message.push_back(i == 6 ? count : static_cast<unsigned char>(0xA0 + i));
    return message;
}

TEST(PloverInfo, CommandIsTheBareCode) {
    Command command;
    Gannet::Bytes wire;
    command.serialize(wire);
    EXPECT_EQ(wire, (Gannet::Bytes{0x00, 0x00}));
}

TEST(PloverInfo, ReplyCountsFiles) {
    Command command;
    for (unsigned char count : {0, 1, 12, 255}) {
        Reply reply(command);
        // An unparsed reply already counts 0, so it is the passes with 1, 12 and 255 that show the
        // byte is read; 255 also shows that it is unsigned.
        EXPECT_EQ(reply.count(), 0);
        reply.parse(PloverInfoMessage(58, count));
        EXPECT_EQ(reply.count(), count);
        EXPECT_EQ(reply.payload().size(), 58u);
    }
}

TEST(PloverInfo, ReplyRefusesOtherSizesAndCodes) {
    Command command;
    Reply reply(command);
    // One byte short and one byte long pin the length to exactly 58. The third message has the
    // right length, so only its code can be the cause of the refusal.
    EXPECT_THROW(reply.parse(PloverInfoMessage(57, 3)), Petrel::Underflow);
    EXPECT_THROW(reply.parse(PloverInfoMessage(59, 3)), Petrel::Overflow);
    EXPECT_THROW(reply.parse(PloverInfoMessage(58, 3, 0x01)), Petrel::Inconsistency);
}

} // namespace

// ---- the sport records

namespace {

// Where the Plover keeps each field of its sport record that moves; the
// Avocet keeps each 8 bytes later.
struct PloverSportFields {
    // These are the Plover's payload offsets for both models; the shift is added by put.
    std::size_t hr = 153, autolap = 168, shown = 177, gps = 183, stride = 189, volume = 195,
                unit = 201, lapping = 213, calibration = 250;
};

template <typename R>
void PloverSportDecodes(std::size_t length, std::size_t later) {
    PloverSportFields const f;
    Egret::Sport::Read::Command command(3);
    Gannet::Bytes message{203 & 0xFF, 0x00};
    message.resize(2 + length, 0);
    // Writes a value low byte first, past the two code bytes. Offsets from 153 on move by `later`:
    // the hr byte lands at payload byte 153 for the Plover and 153 + 8 = 161 for the Avocet, while
    // bytes 32, 33, 66 and 68 stay in place.
    auto put = [&](std::size_t at, unsigned value, unsigned width) {
        for (unsigned i = 0; i < width; ++i)
            message[2 + at + (at >= 153 ? later : 0) + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    char const name[] = "Trail running 2";
    // All fifteen bytes are filled with no zero among them, yet the name is expected to have 14
    // characters: the last byte does not reach it.
    for (std::size_t i = 0; i < 15; ++i)
        message[2 + i] = static_cast<unsigned char>(name[i]);
    put(32, 7, 1);
    put(33, 9, 1);
    put(66, 2, 1);
    put(68, 1, 1);
    put(f.hr, 1, 1);
    put(f.autolap, 32000, 4);
    put(f.shown, 0, 1);
    put(f.gps, 2, 1);
    put(f.stride, 0, 1);
    put(f.volume, 3, 1);
    put(f.unit, 1, 1);
    put(f.lapping, 1, 1);
    put(f.calibration, 1250, 2);
    R reply(command);
    reply.parse(message);
    EXPECT_EQ(reply.payload().size(), length);
    EXPECT_EQ(reply.name().size(), 14u);
    EXPECT_EQ(reply.type(), Sport::Cycling);
    EXPECT_EQ(reply.equipment(), Sport::Equipment(2));
    EXPECT_EQ(reply.hr(), Sport::Sensor::On);
    // 32000 reads as 2.0 km, so the stored unit is a sixteenth of a metre.
    EXPECT_DOUBLE_EQ(reply.distance().kilometers(), 2.0);
    EXPECT_EQ(reply.in_start_list(), Sport::Hidden);
    // Byte value 2 comes out as Other, the state that Presets::gps settles by sport number.
    EXPECT_EQ(reply.gps(), Sport::Sensor::Other);
    EXPECT_EQ(reply.stride(), Sport::Sensor::Off);
    EXPECT_EQ(reply.volume(), 3u);
    EXPECT_EQ(reply.speed_unit(), Sport::Speed::AsPace);
    EXPECT_EQ(reply.autolap(), Product::Autolap::On);
    // Stored in thousandths: 1250 reads as 1.25.
    EXPECT_EQ(reply.calibration(), 1.25f);
    // Bytes 32 and 33 hold 7 and 9; the 3 passed in is added to the first, giving 10 and 9.
    EXPECT_EQ(reply.sensors(3, 0).at(Sport::Sensor::Type(0)), Point2D<unsigned int>(7 + 3, 9));

    // A longer record is taken and cut; a shorter one refused.
    message.resize(2 + length + 12, 0xEE);
    R longer(command);
    longer.parse(message);
    EXPECT_EQ(longer.payload().size(), length);
    EXPECT_EQ(longer.volume(), 3u);
    message.resize(2 + length - 1);
    R shorter(command);
    EXPECT_THROW(shorter.parse(message), Petrel::Underflow);
}

TEST(PloverSportRecord, EachModelReadsItsOwnLengthAndOffsets) {
    PloverSportDecodes<Plover::Sport::Read::Reply>(264, 0);
    PloverSportDecodes<Avocet::Sport::Read::Reply>(272, 8);
}

} // namespace
