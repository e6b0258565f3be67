// The unit information read byte for byte: the bare code on the wire, a
// 58-byte reply whose byte 6 is the file count, and replies of another
// length or code refused.
#include "liborvo/petrel/exception.h"
#include "liborvo/plover/commands.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvo;
using Plover::Info::Read::Command;
using Plover::Info::Read::Reply;

Gannet::Bytes PloverInfoMessage(std::size_t payload, unsigned char count,
                                unsigned char code = 0x00) {
    Gannet::Bytes message{code, 0x00};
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
        EXPECT_EQ(reply.count(), 0);
        reply.parse(PloverInfoMessage(58, count));
        EXPECT_EQ(reply.count(), count);
        EXPECT_EQ(reply.payload().size(), 58u);
    }
}

TEST(PloverInfo, ReplyRefusesOtherSizesAndCodes) {
    Command command;
    Reply reply(command);
    EXPECT_THROW(reply.parse(PloverInfoMessage(57, 3)), Petrel::Underflow);
    EXPECT_THROW(reply.parse(PloverInfoMessage(59, 3)), Petrel::Overflow);
    EXPECT_THROW(reply.parse(PloverInfoMessage(58, 3, 0x01)), Petrel::Inconsistency);
}

} // namespace
