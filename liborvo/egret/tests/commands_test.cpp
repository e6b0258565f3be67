// The Egret's shared reads, write replies and autolap write byte for byte:
// what each command puts on the wire and what each reply takes.
#include "liborvo/egret/commands.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace O = Orvo;
namespace E = Orvo::Egret;

namespace {

// Two uppercase digits a byte with one space between bytes, so {0x0C, 0x00} gives "0C 00" and no
// bytes give an empty string. The loop variable is unsigned, which keeps `b >> 4` within the 16
// digits for bytes of 0x80 and above.
std::string EgretHex(O::Gannet::Bytes const& bytes) {
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The string covers the command code as well as the payload. The code comes first, low byte
// leading, so a command of code 0x0135 starts "35 01".
std::string EgretWire(O::Petrel::Command const& command) {
    O::Gannet::Bytes bytes;
    command.serialize(bytes);
    return EgretHex(bytes);
}

// A received message: the code of `reply`, then `payload` bytes of 0x5A.
O::Gannet::Bytes EgretMessage(O::Petrel::Reply const& reply, std::size_t payload) {
    // Low byte first, the order the commands use on the wire: code 0x1234 becomes 34 12. Taking
    // the code from the reply itself makes the message match it, so a parse can then fail only on
    // length or contents.
    O::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                             static_cast<unsigned char>(reply.code() >> 8)};
    for (std::size_t i = 0; i < payload; ++i)
        message.push_back(0x5A);
    return message;
}

using ReplyMaker = std::function<std::unique_ptr<O::Petrel::Reply>(O::Petrel::Command const&)>;

// Each reply is a type of its own, built from the command it answers. Wrapping that construction
// in one function type lets the tables below hold replies of different types side by side.
template <typename Reply>
ReplyMaker EgretMaker() {
    return [](O::Petrel::Command const& c) { return std::make_unique<Reply>(c); };
}

} // namespace

TEST(EgretCommands, ReadsAskWithTheirCodesAndReplyLengths) {
    struct Case {
        char const* name;
        std::unique_ptr<O::Petrel::Command> command;
        ReplyMaker reply;
        char const* wire;
        // Payload bytes the reply takes, not counting the two code bytes.
        std::size_t payload;
    };
    // Except for the stamped byte, whose code is given to its constructor, each read brings its
    // own code. None of them puts anything after it.
    Case cases[] = {
        {"sensor addresses", std::make_unique<E::SensorAddresses::Read::Command>(),
         EgretMaker<E::SensorAddresses::Read::Reply>(), "B1 00", 10},
        {"production", std::make_unique<E::Production::Read::Command>(),
         EgretMaker<E::Production::Read::Reply>(), "10 00", 97},
        {"vo2", std::make_unique<E::Vo2::Read::Command>(), EgretMaker<E::Vo2::Read::Reply>(),
         "40 00", 7},
        {"heart-rate limits", std::make_unique<E::HRLimits::Read::Command>(),
         EgretMaker<E::HRLimits::Read::Reply>(), "29 00", 17},
        {"weight", std::make_unique<E::User::Weight::Read::Command>(),
         EgretMaker<E::User::Weight::Read::Reply>(), "31 00", 7},
        {"stamped byte", std::make_unique<E::TimestampedByte::Read::Command>(0x0135),
         EgretMaker<E::TimestampedByte::Read::Reply>(), "35 01", 6},
        {"alarm", std::make_unique<E::Alarm::Read::Command>(), EgretMaker<E::Alarm::Read::Reply>(),
         "44 00", 13},
        {"power save", std::make_unique<E::PowerSave::Read::Command>(),
         EgretMaker<E::PowerSave::Read::Reply>(), "C9 00", 7},
        {"calendar", std::make_unique<E::Calendar::Read::Command>(),
         EgretMaker<E::Calendar::Read::Reply>(), "AE 00", 19},
    };
    // By reference, because a Case owns its command through a unique_ptr and cannot be copied.
    for (Case& c : cases) {
        EXPECT_EQ(EgretWire(*c.command), c.wire) << c.name;
        EXPECT_TRUE(c.command->followers().empty()) << c.name;
        auto reply = c.reply(*c.command);
        EXPECT_EQ(reply->code(), c.command->code()) << c.name;
        // One byte short and one byte long are tried around the exact payload, with the right code
        // both times, so the length alone decides. For the sensor addresses these are payloads of
        // 9 and 11 bytes around the accepted 10.
        EXPECT_THROW(reply->parse(EgretMessage(*reply, c.payload - 1)), O::Petrel::Underflow)
            << c.name;
        EXPECT_THROW(reply->parse(EgretMessage(*reply, c.payload + 1)), O::Petrel::Overflow)
            << c.name;
        O::Gannet::Bytes other = EgretMessage(*reply, c.payload);
        // Flipping the lowest bit gives a code that is certain to differ, for example B1 turned
        // into B0, while the length stays right. The refusal is thus about the code alone.
        other[0] ^= 1;
        EXPECT_THROW(reply->parse(other), O::Petrel::Inconsistency) << c.name;
        // The same reply object has refused three messages by now and must still take a good one:
        // a failed parse does not spoil it. The payload is all 0x5A, so parse judges the code and
        // length here and leaves the contents to the accessors.
        EXPECT_NO_THROW(reply->parse(EgretMessage(*reply, c.payload))) << c.name;
    }
}

// One arbitrary command serves for all the replies, which shows that a write reply takes the code
// it expects from the command it was built with. A message of two bytes is complete, and a single
// payload byte is already too much.
TEST(EgretCommands, WriteRepliesTakeTheCodeAlone) {
    O::Petrel::Debug::Command const any(0x1234, O::Gannet::Bytes());
    ReplyMaker const makers[] = {
        EgretMaker<E::Alarm::Write::Reply>(),      EgretMaker<E::Logo::Write::Reply>(),
        EgretMaker<E::Program::Phase::Write::Reply>(), EgretMaker<E::Program::Link::Reply>(),
        EgretMaker<E::Program::Header::Write::Reply>(), EgretMaker<E::Program::Delete::Reply>(),
        EgretMaker<E::Vo2::Write::Reply>(),        EgretMaker<E::Sport::Delete::Reply>(),
        EgretMaker<E::HRLimits::Write::Reply>(),   EgretMaker<E::Finalize::Reply>(),
        EgretMaker<E::Calibration::Write::Reply>(), EgretMaker<E::Calendar::Write::Reply>(),
        EgretMaker<E::SportByte::Write::Reply>(),  EgretMaker<E::Memory::Write::Reply>(),
        EgretMaker<E::Autolap::Write::Reply>(),
    };
    // The makers carry no names, so a failure is reported by its index in the table.
    for (std::size_t i = 0; i < sizeof makers / sizeof makers[0]; ++i) {
        auto reply = makers[i](any);
        EXPECT_EQ(reply->code(), 0x1234) << i;
        EXPECT_NO_THROW(reply->parse(EgretMessage(*reply, 0))) << i;
        EXPECT_THROW(reply->parse(EgretMessage(*reply, 1)), O::Petrel::Overflow) << i;
    }
}

TEST(EgretCommands, AMemoryReadTakesExactlyTheBytesItAskedFor) {
    E::Memory::Read::Command const command(0x1234, 110);
    // The count goes before the address: 6E is 110, then 34 12 00 00 is the address 0x1234 as four
    // bytes, low byte first.
    EXPECT_EQ(EgretWire(command), "46 00 6E 34 12 00 00");
    EXPECT_EQ(command.address(), 0x1234);
    EXPECT_EQ(command.count(), 110);
    E::Memory::Read::Reply reply(command);
    // The reply learns its length from the command. size() includes the two code bytes, 2 + 110 =
    // 112, while count() further down is the 110 data bytes alone.
    EXPECT_EQ(reply.size(), 112u);
    EXPECT_THROW(reply.parse(EgretMessage(reply, 109)), O::Petrel::Underflow);
    EXPECT_THROW(reply.parse(EgretMessage(reply, 111)), O::Petrel::Overflow);
    // An assertion, since the checks of the data below mean nothing unless this parse succeeded.
    ASSERT_NO_THROW(reply.parse(EgretMessage(reply, 110)));
    EXPECT_EQ(reply.count(), 110u);
    EXPECT_EQ(reply.data(), std::vector<unsigned char>(110, 0x5A));
}

TEST(EgretCommands, SensorAddressesFollowTheUnitsOwnByte) {
    E::SensorAddresses::Read::Command const command;
    E::SensorAddresses::Read::Reply reply(command);
    // After the code comes one byte, FF here, that belongs to no address. The addresses follow in
    // threes, so address n starts at payload byte 1 + 3n: address(1) starts at byte 4 and reads 4,
    // 5, 6. The total is 1 + 3 x 3 = 10 payload bytes.
    reply.parse({0xB1, 0x00, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(reply.address(0), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(reply.address(1), (std::vector<unsigned char>{4, 5, 6}));
    EXPECT_EQ(reply.address(2), (std::vector<unsigned char>{7, 8, 9}));
}

TEST(EgretCommands, AProductionRecordOfAnotherLengthFormsNoIdentifier) {
    E::Production::Read::Command const command;
    // One byte less and one byte more than the 97 the record has. Each length gets a fresh reply,
    // so the payload checked below can only come from this one parse.
    for (std::size_t length : {96u, 98u}) {
        E::Production::Read::Reply reply(command);
        EXPECT_THROW(reply.parse(EgretMessage(reply, length)), O::Petrel::Exception) << length;
        // Nothing was taken over.
        EXPECT_EQ(reply.payload(), std::vector<unsigned char>(97, 0)) << length;
    }
    E::Production::Read::Reply reply(command);
    O::Gannet::Bytes message = EgretMessage(reply, 97);
    // The 2 skips the code, so payload bytes 7 to 13 are cleared and the others keep 0x5A. The
    // identifier expected below depends on this mix.
    for (std::size_t i = 2 + 7; i < 2 + 14; ++i)
        message[i] = 0;
    reply.parse(message);
    EXPECT_EQ(reply.identifier(), u"!NH,\"z!!!");
}

TEST(EgretCommands, TheAutolapDistanceIsKeptWithinItsLimits) {
    struct Case {
        double km;
        // Sixteenths of a metre: 1 km is 1000 x 16 = 16000.
        std::uint32_t sixteenths;
    } const cases[] = {
        {1.0, 16000},       {0.05, 1600},        {0.1, 1600},         {100.0, 1598400},
        {99.941, 1599056},  {99.95, 1598400},    {99.9, 1598400},     {12.3456, 197529},
    };
    // Distances below 0.1 km are raised to it, so 0.05 gives 1600. At the top, 99.941 still goes
    // through as 1599056, but 99.95 and 100 come down to 99.9 km, 1598400. Fractions are cut off
    // rather than rounded: 12.3456 km is 197529.6 sixteenths and becomes 197529.
    for (Case const& c : cases)
        EXPECT_EQ(E::Autolap::Write::Command::Sixteenths(O::Distance::Sample(c.km)), c.sixteenths)
            << c.km;

    E::Autolap::Write::Command const command(2, O::Distance::Sample(1.0));
    // The profile number 2 comes first, then the distance as four bytes, low byte first: 16000 is
    // 0x3E80, so 80 3E 00 00.
    EXPECT_EQ(EgretWire(command), "7C 00 02 80 3E 00 00");
    // The unit reports the profile afresh in the same exchange.
    ASSERT_EQ(command.followers().size(), 1u);
    // The follower must name the profile just written, hence the same 02 after its code.
    EXPECT_EQ(EgretWire(*static_cast<O::Petrel::Command const*>(command.followers()[0])),
              "CB 00 02");
}

TEST(EgretCommands, SmallSettingWritesPutTheirPayloads) {
    struct Case {
        char const* name;
        // The wire text is worked out while the table is built, as the commands are temporaries
        // that are gone by the time the loop runs.
        std::string wire;
        char const* expected;
    } const cases[] = {
        // Halves round up in whole numbers: 175 x 0.7 is 122.5, sent as 123.
        {"limits of 175", EgretWire(E::HRLimits::Write::Command(175)),
         "2A 00 58 00 69 00 7B 00 8C 00 9E 00 AF 00"},
        {"limits of 185", EgretWire(E::HRLimits::Write::Command(185)),
         "2A 00 5D 00 6F 00 82 00 94 00 A7 00 B9 00"},
        {"limits of 200", EgretWire(E::HRLimits::Write::Command(200)),
         "2A 00 64 00 78 00 8C 00 A0 00 B4 00 C8 00"},
        {"limits of 0", EgretWire(E::HRLimits::Write::Command(0)),
         "2A 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"memory read", EgretWire(E::Memory::Read::Command(0x1234, 16)), "46 00 10 34 12 00 00"},
        {"finalize programs", EgretWire(E::Finalize::Command(231)), "E7 00"},
        {"finalize sports", EgretWire(E::Finalize::Command(232)), "E8 00"},
        {"vo2 write", EgretWire(E::Vo2::Write::Command(52)), "41 00 34"},
        {"logo read", EgretWire(E::Logo::Read::Command()), "0C 00"},
        {"tests", EgretWire(E::Aptrix::Command()), "01 00"},
    };
    // The limits are six 16-bit words, low byte first, for 50 to 100 percent of the maximum in
    // steps of 10. For 185 they are 92.5, 111, 129.5, 148, 166.5 and 185, sent as 93, 111, 130,
    // 148, 167 and 185, which is 5D, 6F, 82, 94, A7 and B9. A maximum of 0 gives six zero words.
    for (Case const& c : cases)
        EXPECT_EQ(c.wire, c.expected) << c.name;
    // The wire shows nothing of the flag, as "E7 00" is the bare code, so it is asked of the
    // command itself.
    EXPECT_TRUE(E::Finalize::Command(231).flagged());
}

TEST(EgretCommands, WritesOfDerivedValuesReadTheirSourceBack) {
    // Gives the code of the one follower. It gives 0 when there is none, more than one, or one
    // that is not a Petrel command, so each of these fails against the codes expected below.
    auto const code = [](O::Petrel::Command const& command) {
        auto const& followers = command.followers();
        auto const* const first =
            followers.size() == 1 ? dynamic_cast<O::Petrel::Command const*>(followers.front())
                                  : nullptr;
        return first ? unsigned(first->code()) : 0u;
    };
    // The followers are the matching reads: 41 is 0x29 for the limits, 64 is 0x40 for the vo2
    // value and 12 is 0x0C for the logo. The temporary command outlives the call, and the lambda
    // hands back a number rather than a pointer into it.
    EXPECT_EQ(code(E::HRLimits::Write::Command(180)), 41u);
    EXPECT_EQ(code(E::Vo2::Write::Command(40)), 64u);
    EXPECT_EQ(code(E::Logo::Write::Command(O::Logo::Monochrome(64, 30))), 12u);
    // Finalizing changes no value that could be read back, so nothing follows it.
    EXPECT_TRUE(E::Finalize::Command(231).followers().empty());
}

TEST(EgretCommands, AWeightReplyGivesWholePounds) {
    E::User::Weight::Read::Command const command;
    E::User::Weight::Read::Reply reply(command);
    // The weight is the first payload word, low byte first: 4B 01 is 0x014B, 331 pounds. The other
    // five bytes hold the time of the last change.
    reply.parse({0x31, 0x00, 0x4B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(reply.weight(), 331.0);
    EXPECT_EQ(reply.timestamp(), O::DateTime()); // date word 0: never changed
}

TEST(EgretCommands, TheLogoTravelsBottomRowFirstMostSignificantBitLeftmost) {
    O::Logo::Monochrome picture(64, 30);
    // Two opposite corners: the first pixel of the bottom row and the last of the top row. Any
    // mix-up of row or bit order would move at least one of the two bits.
    picture.pixel(0, 29, true);
    picture.pixel(63, 0, true);
    E::Logo::Write::Command const command(picture);
    O::Gannet::Bytes bytes;
    command.serialize(bytes);
    // 2 code bytes, one each for width and height, then 30 rows of 64 / 8 = 8 bytes: 4 + 240 =
    // 244.
    ASSERT_EQ(bytes.size(), 244u);
    // 40 and 1E are the size, 64 by 30. The 80 after them is pixel (0, 29): the bottom row leads
    // and column 0 is the top bit.
    EXPECT_EQ(EgretHex(O::Gannet::Bytes(bytes.begin(), bytes.begin() + 5)), "09 00 40 1E 80");
    EXPECT_EQ(bytes[243], 0x01); // (63, 0): the last byte of the last row
    // The two corner bytes and the four before the picture are left out, so the remaining 244 - 6
    // = 238 bytes must be zero.
    EXPECT_EQ(std::count(bytes.begin() + 5, bytes.end() - 1, 0), 238);

    // What is written reads back the same.
    E::Logo::Read::Command const read;
    E::Logo::Read::Reply reply(read);
    O::Gannet::Bytes message{0x0C, 0x00};
    // The read reply has the layout of the write payload, width, height and rows, so only the two
    // code bytes are exchanged for those of the read.
    message.insert(message.end(), bytes.begin() + 2, bytes.end());
    reply.parse(message);
    EXPECT_TRUE(reply.picture() == picture);

    // A picture smaller than the unit's is refused by its pixels.
    EXPECT_THROW(E::Logo::Write::Command(O::Logo::Monochrome(63, 30)),
                 O::Exception::Argument<unsigned int>);
}

TEST(EgretCommands, ANarrowerLogoIsCentredAndAnImpossibleOneRefused) {
    E::Logo::Read::Command const read;
    struct Case {
        // The picture is always 64 wide, and `left` is half the spare width in whole numbers: 48
        // leaves 16 and starts at column 8, while 63 leaves 1 and starts at 0.
        unsigned width, left;
    } const cases[] = {{48, 8}, {56, 4}, {60, 2}, {63, 0}, {64, 0}};
    for (Case const& c : cases) {
        E::Logo::Read::Reply reply(read);
        // The picture bits are all set, including those a narrow logo does not use. A column
        // outside the logo can therefore be clear only because the width was respected.
        O::Gannet::Bytes message(244, 0xFF);
        message[0] = 0x0C;
        message[1] = 0x00;
        message[2] = static_cast<unsigned char>(c.width);
        message[3] = 30;
        reply.parse(message);
        O::Logo::Monochrome const picture = reply.picture();
        for (unsigned x = 0; x < 64; ++x) {
            bool const inside = x >= c.left && x < c.left + c.width;
            // The bottom row and the top row, the first and the last one sent.
            EXPECT_EQ(picture.pixel(x, 29), inside) << "width " << c.width << ", column " << x;
            EXPECT_EQ(picture.pixel(x, 0), inside) << "width " << c.width << ", column " << x;
        }
    }
    // One column too wide, one row too few, one row too many, and the largest values a byte can
    // hold. Only the width may be smaller than the unit's; the height has to be exactly 30.
    for (auto const& size : {std::pair<int, int>{65, 30}, {64, 29}, {64, 31}, {255, 255}}) {
        E::Logo::Read::Reply reply(read);
        O::Gannet::Bytes message(244, 0xFF);
        message[0] = 0x0C;
        message[1] = 0x00;
        message[2] = static_cast<unsigned char>(size.first);
        message[3] = static_cast<unsigned char>(size.second);
        // The message has the right length, so parse accepts it. The size is judged only when the
        // picture is asked for.
        reply.parse(message);
        EXPECT_THROW(reply.picture(), O::Petrel::Corrupted) << size.first << " x " << size.second;
    }
}

TEST(EgretCommands, FitnessTestsTakeOneToFourHundredEightyOneBytes) {
    E::Aptrix::Command const command;
    {
        E::Aptrix::Reply reply(command);
        // The code alone is too short, because the byte with the number of tests has to be there.
        // The upper limit is 481, that byte and room for 60 results of 8 bytes.
        EXPECT_THROW(reply.parse({0x01, 0x00}), O::Petrel::Underflow);
        EXPECT_THROW(reply.parse(EgretMessage(reply, 482)), O::Petrel::Overflow);
        ASSERT_NO_THROW(reply.parse({0x01, 0x00, 0x00}));
        // The list starts with an entry on purpose: a reply with a count of 0 must replace what
        // was there, not merely add nothing.
        std::vector<O::Aptrix::Test> tests{O::Aptrix::Test(O::DateTime(2010, 1, 1, 0, 0, 0), 40)};
        reply.tests(tests);
        EXPECT_TRUE(tests.empty());
    }
    E::Aptrix::Reply reply(command);
    // Two results of 8 bytes after the count. The date is a word, low byte first: 6F B6 is 0xB66F,
    // with day 15 in the low 5 bits, month 3 in the next 4 and 91 above them, giving 2011 when
    // counted from 1920. The index follows, 0x34 = 52, then minute and hour with one decimal digit
    // to each half byte, so 30 07 is 7:30.
    reply.parse({0x01, 0x00, 0x02, 0x00, 0x6F, 0xB6, 0x34, 0x30, 0x07, 0x00, 0x00,
                 0x00, 0xA4, 0x14, 0x2D, 0x30, 0x18, 0x00, 0x00});
    std::vector<O::Aptrix::Test> tests;
    reply.tests(tests);
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0].date(), O::Date(2011, 3, 15));
    EXPECT_EQ(tests[0].time().value(), O::Time(7, 30, 0));
    EXPECT_EQ(tests[0].index(), 52);
    // The reply has nothing for this value, so it stays unset rather than reading as 0.
    EXPECT_FALSE(tests[0].hrmaxp().valid());
    // The word 0x14A4 holds 10 above the month: an early year, 1930, is taken as it stands.
    EXPECT_EQ(tests[1].date(), O::Date(1930, 5, 4));
    EXPECT_EQ(tests[1].time().value(), O::Time(18, 30, 0));
    EXPECT_EQ(tests[1].index(), 45);

    // Two results counted, one and a half received: nothing is read past
    // the payload and the list is left as it was.
    E::Aptrix::Reply cut(command);
    // Its 12 payload bytes lie within the 1 to 481 that parse allows, so the mismatch with the
    // count shows up only in tests(), where two results would need 17.
    cut.parse({0x01, 0x00, 0x02, 0x00, 0x6F, 0xB6, 0x34, 0x30, 0x07, 0x00, 0x00, 0x00, 0xA4, 0x14});
    EXPECT_THROW(cut.tests(tests), O::Petrel::Corrupted);
    // Still the two results of the complete reply above.
    EXPECT_EQ(tests.size(), 2u);
}
