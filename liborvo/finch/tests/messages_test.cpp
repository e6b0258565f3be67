// Finch commands byte for byte, their attribute words and read-backs, and
// replies decoded from bytes packed by the simulator's own Finch codec.
#include "liborvo/finch/commands.h"
#include "liborvo/finch/generic.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/finch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace F = Orvo::Finch;
namespace O = Orvo;
using orvodsim::Civil;

namespace {

// Two uppercase digits for each byte, high half first, so 0x2F gives "2F". No bytes give an empty
// string.
std::string Hex(Orvo::Gannet::Bytes const& bytes) {
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        // The space goes before each byte except the first, which leaves none at the end to upset
        // the string comparisons.
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Turns a command into text, code included: the code is the first two bytes, low byte first, so
// 179 starts the string with "B3 00".
std::string Wire(Orvo::Petrel::Command const& command) {
    Orvo::Gannet::Bytes bytes;
    command.serialize(bytes);
    return Hex(bytes);
}

// Hands `payload` to `reply` as an answer with the reply's own code.
void Feed(Orvo::Petrel::Reply& reply, orvodsim::Bytes const& payload) {
    // The code goes in front, low byte first, because parse checks it before the payload can count
    // as an answer. Taking it from the reply means Feed can test lengths and contents but not a
    // wrong code.
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.data(), payload.size());
    reply.parse(message);
}

// Builds display settings from bare type numbers, one inner list for each view. Positions and
// sizes are the same dummy values throughout, since only the types matter here. The outer list
// must not be empty, because its first view is passed to the constructor.
O::Display::Settings Views(std::vector<std::vector<unsigned int>> const& types) {
    std::vector<O::Display::View> views;
    for (auto const& view : types) {
        std::vector<O::Display::Element> elements;
        for (unsigned int type : view) {
            // Allows types 0 to 31, which covers the numbers used in these tests; the highest is
            // 20.
            std::set<O::Display::Element::Type> allowed;
            for (unsigned int t = 0; t < 32; ++t)
                allowed.insert(static_cast<O::Display::Element::Type>(t));
            elements.emplace_back(O::Point2D<unsigned int>(0, 0), O::Size2D<unsigned int>(1, 1),
                                  O::Enum<O::Display::Element::Type>(
                                      static_cast<O::Display::Element::Type>(type), allowed));
        }
        views.emplace_back(elements);
    }
    O::Display::Settings settings(O::Size2D<unsigned int>(2, 2), O::Limit<unsigned int>(1, 8),
                                  views[0]);
    // The count is set before the loop so that each index lies inside it when its view is stored.
    // View 0, already given to the constructor, is stored once more.
    settings.views(static_cast<unsigned int>(views.size()));
    for (unsigned int i = 0; i < views.size(); ++i)
        settings.view(i, views[i]);
    return settings;
}

} // namespace

TEST(FinchMessages, CommandsSerializeAsTheUnitReadsThem) {
    O::Logo::Monochrome logo(47, 8);
    logo.pixel(46, 0, true); // rightmost column, top row: byte 1 bit 0
    logo.pixel(0, 6, true);  // leftmost column, row 6: byte 47 bit 6
    logo.pixel(3, 7, true);  // row 7 is not sent
    // Columns travel right to left: column c lands in byte 47 - c after the code. 2F is byte 0, 01
    // is column 46, the 45 zeros are columns 45 down to 1, and 40 is column 0. Column 3 is among
    // the zeros, which proves that its row 7 pixel was dropped.
    std::string logoBytes = "09 00 2F 01";
    for (int i = 0; i < 45; ++i)
        logoBytes += " 00";
    logoBytes += " 40";

    // Holds a factory rather than a command, so that commands of different classes fit in one
    // table and each is built only when its row is compared.
    struct Case {
        char const* what;
        std::function<std::unique_ptr<O::Petrel::Command>()> make;
        std::string bytes;
    };
    // Numbers go out low byte first: 74565 is 0x12345 and becomes 45 23 01 00, and 110 becomes 6E
    // 00. Weights lose their fraction and keep only 16 bits, so 71.9 gives 71 (47 00) and 65537
    // wraps to 1. The sensor row's third and fourth arguments, 5 and 135, do not appear in its
    // bytes.
    Case const cases[] = {
        {"file chunk", [] { return std::make_unique<F::File::Command>(3, 74565, 110); },
         "B3 00 03 45 23 01 00 6E 00"},
        {"file size", [] { return std::make_unique<F::FileSize::Command>(7); }, "B2 00 07"},
        {"autolap 0.05 mi",
         [] {
             // 0.05 miles is about 80.47 m, and the first four-byte word carries 80, which is
             // 0x50.
             O::Distance::Sample distance;
             distance.miles(0.05);
             return std::make_unique<F::Autolap::Write::Command>(distance);
         },
         "7C 00 50 00 00 00 64 00 00 00"},
        {"12-hour clock", [] { return std::make_unique<F::TimeDateFormat::Write::Command>(true); },
         "2E 00 01 00 00 00"},
        {"24-hour clock", [] { return std::make_unique<F::TimeDateFormat::Write::Command>(false); },
         "2E 00 00 00 00 00"},
        {"weight 71.9", [] { return std::make_unique<F::Weight::Write::Command>(71.9); },
         "32 00 47 00"},
        {"weight 65537", [] { return std::make_unique<F::Weight::Write::Command>(65537.0); },
         "32 00 01 00"},
        {"face mode 4",
         [] { return std::make_unique<F::Byte::Write::Command>(F::Byte::Write::FaceMode{4}); },
         "96 00 00"},
        {"face mode 6",
         [] { return std::make_unique<F::Byte::Write::Command>(F::Byte::Write::FaceMode{6}); },
         "96 00 02"},
        {"autolap on",
         [] { return std::make_unique<F::Byte::Write::Command>(F::Byte::Write::AutolapState{1}); },
         "7A 00 01"},
        {"clock",
         [] {
             // Seconds, minutes and hours go out as decimal digits in hex, 56 34 12, followed by
             // the day and month. The year is a plain binary count from 1920: 2009 gives 89, which
             // is 0x59, just as the birthday's 1980 gives 60, or 0x3C.
             return std::make_unique<F::TimeOfDay::Write::Command>(
                 O::DateTime(2009, 5, 1, 12, 34, 56));
         },
         "1B 00 56 34 12 01 05 59"},
        {"birthday",
         [] { return std::make_unique<F::Birthday::Write::Command>(O::Date(1980, 1, 2)); },
         "39 00 02 01 3C"},
        {"sensor", [] { return std::make_unique<F::Sensor::Write::Command>(136, 2, 5, 135, 1); },
         "88 00 02 01"},
        {"logo", [logo] { return std::make_unique<F::Logo::Write::Command>(logo); }, logoBytes},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Wire(*c.make()), c.bytes) << c.what;

    // The size must be exactly 47 by 8: one column or one row more is refused in the constructor,
    // so no command exists that could be sent.
    EXPECT_THROW(F::Logo::Write::Command(O::Logo::Monochrome(48, 8)),
                 O::Exception::Argument<O::Logo::Monochrome&>);
    EXPECT_THROW(F::Logo::Write::Command(O::Logo::Monochrome(47, 9)),
                 O::Exception::Argument<O::Logo::Monochrome&>);
}

TEST(FinchMessages, AttributeWordsAndReadBacks) {
    constexpr std::uint32_t All = 0xFFFFFFFFu;
    // The stamped read's flag never travels: only its secondary word shows it.
    F::TimestampedByte::Read::Command const plain(149, 0), flagged(149, 1);
    EXPECT_EQ(Wire(plain), Wire(flagged));
    EXPECT_EQ(plain.secondary(), 0u);
    EXPECT_EQ(flagged.secondary(), All);
    EXPECT_EQ(F::Byte::Read::Command(5).secondary(), All);
    EXPECT_EQ(F::File::Command(1, 0, 2).secondary(), All);
    EXPECT_EQ(F::FileSize::Command(1).secondary(), All);
    EXPECT_EQ(F::Bikechain::Read::Command(131, 1).secondary(), All);
    EXPECT_EQ(F::Weight::Write::Command(1).secondary(), 0u);

    // The face mode write has code 150 and brings its own read-back, the stamped read of code 149
    // (95 00). The write built from a bare code and value further down is not flagged.
    F::Byte::Write::Command const face(F::Byte::Write::FaceMode{3});
    ASSERT_EQ(face.followers().size(), 1u);
    EXPECT_TRUE(face.flagged());
    // The inner cast has no run-time check, so the follower must really be a stamped read. The
    // size assertion above also guards the index.
    EXPECT_EQ(Wire(*static_cast<O::Petrel::Command*>(
                  static_cast<F::TimestampedByte::Read::Command*>(face.followers()[0]))),
              "95 00");
    EXPECT_FALSE(F::Byte::Write::Command(5, 1).flagged());

    // Class-wide read-backs: one list for every instance.
    F::TimeDateFormat::Write::Command const a(true), b(false);
    ASSERT_EQ(a.followers().size(), 1u);
    // Compares addresses, not contents: both instances return the same list object, so a change to
    // it would show in every write of this class.
    EXPECT_EQ(&a.followers(), &b.followers());

    // The two commands differ in their third and fifth arguments; with both zero, one read-back is
    // left out.
    F::Sensor::Write::Command const withDisplay(134, 1, 1, 133, 1);
    EXPECT_EQ(withDisplay.followers().size(), 2u);
    F::Sensor::Write::Command const alone(134, 1, 0, 133, 0);
    EXPECT_EQ(alone.followers().size(), 1u);
}

TEST(FinchMessages, StampsAgreeWithTheSimulatorCodec) {
    // Date word 0x2A21: day 1, month 1, year 1920 + 21.
    orvodsim::Bytes const stamp{0x56, 0x34, 0x12, 0x21, 0x2A};
    // The last two bytes are the date word, low byte first. Bits 0 to 4 are the day, 5 to 8 the
    // month and 9 to 15 the years since 1920, so 0x2A21 gives 1, 1 and 21. The time bytes are read
    // as decimal digits, seconds first.
    EXPECT_EQ(F::Stamp(stamp.data()), O::DateTime(1941, 1, 1, 12, 34, 56));
    EXPECT_EQ(*orvodsim::unpackStamp(stamp.data()), (Civil{1941, 1, 1, 12, 34, 56}));
    // A zero date word is "never changed", whatever the time bytes say.
    orvodsim::Bytes const never{0x59, 0x59, 0x23, 0, 0};
    // Without the special case the word would decode to day 0 of month 0 in 1920, so the decoder
    // returns a default DateTime instead.
    EXPECT_EQ(F::Stamp(never.data()), O::DateTime());

    // This overload packs into the caller's array, which must have room for five bytes. Comparing
    // with the simulator's packer checks two separate implementations against each other.
    unsigned char packed[5];
    F::Stamp(O::DateTime(2010, 12, 31, 23, 59, 58), packed);
    EXPECT_EQ(orvodsim::Bytes(packed, packed + 5), orvodsim::packStamp({2010, 12, 31, 23, 59, 58}));
}

TEST(FinchMessages, StampedByteDecoders) {
    F::TimestampedByte::Read::Command const command(149, 0);
    // One byte is read in three ways at once, and the reply does not say which applies: offset()
    // takes it as a time shift, faceMode() as a face and enabled() as a switch.
    struct Case {
        std::uint8_t byte;
        long long offset;
        std::uint32_t face;
    };
    // The offset is (byte - 48) half hours in milliseconds: 50 gives 2 * 1800000 = 3600000, and 0
    // gives -48 half hours, a full day back. For the face, 1 means 3 and 2 means 6, while the
    // other bytes here give 0.
    Case const cases[] = {{48, 0, 0}, {50, 3600000, 0}, {0, -86400000, 0},
                          {1, -47 * 1800000LL, 3}, {2, -46 * 1800000LL, 6}, {3, -45 * 1800000LL, 0}};
    for (Case const& c : cases) {
        F::TimestampedByte::Read::Reply reply(command);
        orvodsim::Bytes payload{c.byte};
        orvodsim::Bytes const stamp = orvodsim::packStamp({2011, 2, 3, 4, 5, 6});
        // The stamp follows the value byte, which makes the payload six bytes long.
        payload.insert(payload.end(), stamp.begin(), stamp.end());
        Feed(reply, payload);
        EXPECT_EQ(reply.offset(), c.offset) << int(c.byte);
        EXPECT_EQ(reply.faceMode(), c.face) << int(c.byte);
        EXPECT_EQ(reply.enabled(), c.byte != 0);
        EXPECT_EQ(reply.timestamp(), O::DateTime(2011, 2, 3, 4, 5, 6));
    }
}

TEST(FinchMessages, RepliesTakeExactlyTheirLengthAndCode) {
    F::File::Command const command(3, 0, 4);
    {
        F::File::Reply reply(command, 4);
        Feed(reply, {1, 2, 3, 4});
        EXPECT_EQ(reply.data(), (std::vector<unsigned char>{1, 2, 3, 4}));
    }
    // Each failure gets its own reply, so that no check depends on what an earlier parse left
    // behind.
    F::File::Reply shortReply(command, 4), longReply(command, 4), other(command, 4);
    EXPECT_THROW(Feed(shortReply, {1, 2, 3}), O::Petrel::Underflow);
    EXPECT_THROW(Feed(longReply, {1, 2, 3, 4, 5}), O::Petrel::Overflow);
    // Parsed directly, because Feed would supply the right code. B4 is 180 where the command has
    // 179; the length is correct, so only the code can be the cause.
    EXPECT_THROW(other.parse(Orvo::Gannet::Bytes{0xB4, 0x00, 1, 2, 3, 4}), O::Petrel::Inconsistency);

    F::Production::Read::Command const production;
    F::Production::Read::Reply record(production);
    EXPECT_EQ(record.size(), 77u);
}

TEST(FinchMessages, DisplayWriteChangesOnlyWhatDiffers) {
    // Each bike: view 0 holds types 1 and 4 (codes 14 and 3) and two empty
    // places; slot 1 ends the list.
    orvodsim::Bytes payload(116, 0);
    // Three leading bytes, one for each bike, are followed by 36 bytes per bike, starting at 3, 39
    // and 75. A block is nine slots of four bytes, so block + 4 is the start of slot 1, where 255
    // ends the list, and block + 32 is the start of slot 8.
    for (int bike = 0; bike < 3; ++bike) {
        std::size_t const block = 3 + 36 * static_cast<std::size_t>(bike);
        payload[block] = 14;
        payload[block + 1] = 3;
        payload[block + 4] = 255;
        payload[block + 32] = 7; // slot 8 not yet a terminator
    }
    F::Display::Read::Command const read;
    F::Display::Read::Reply reply(read);
    Feed(reply, payload);
    EXPECT_EQ(reply.views(0), 1u);
    EXPECT_EQ(reply.type(0, 0, 0), 1u);
    EXPECT_EQ(reply.type(0, 0, 1), 4u);

    F::Display::Write::Command const same(1, reply, Views({{1, 4, 0, 0}}));
    // Unchanged is judged by the views, not by the bytes: the data still differs from the reply,
    // because slot 8 is turned from 7 into 255 for all three bikes.
    EXPECT_FALSE(same.changed());
    // The write carries 3 + 3 * 36 = 111 bytes; the reply's last five are not sent back.
    orvodsim::Bytes expected(payload.begin(), payload.begin() + 111);
    for (int bike = 0; bike < 3; ++bike) {
        std::size_t const slot8 = 3 + 36 * static_cast<std::size_t>(bike) + 32;
        expected[slot8] = 255;
    }
    EXPECT_EQ(orvodsim::Bytes(same.data(), same.data() + 111), expected);

    F::Display::Write::Command const more(1, reply, Views({{1, 4, 0, 0}, {20, 1, 6, 20}}));
    EXPECT_TRUE(more.changed());
    ASSERT_EQ(more.followers().size(), 1u);
    orvodsim::Bytes const sent(more.data(), more.data() + 111);
    EXPECT_EQ(sent[1], 1);                    // bike 1 flagged
    EXPECT_EQ(sent[0], 0);                    // bike 0 untouched
    // Slot 1 of bike 1, byte 43, which held the old terminator. Codes depend on the position: type
    // 20 is 9 at position 0 but 1 at position 3, and type 1 is 14 at position 0 but 2 at position
    // 1. A code cannot be decoded without its place.
    std::size_t const view1 = 3 + 36 + 4;
    EXPECT_EQ(sent[view1], 9);                // type 20 at position 0
    EXPECT_EQ(sent[view1 + 1], 2);            // type 1 at position 1
    EXPECT_EQ(sent[view1 + 2], 1);            // type 6 at position 2
    EXPECT_EQ(sent[view1 + 3], 1);            // type 20 at position 3
    EXPECT_EQ(sent[view1 + 4], 255);          // terminator after the last view
}

TEST(FinchMessages, SensorAddressWriteReplacesPresentKindsOnly) {
    orvodsim::Bytes payload(45, 0);
    // Bytes 1 to 3 are one mask for each bike, and 36 address bytes follow from byte 4. These are
    // grouped by kind and then by bike, three bytes each, so kind 1 of bike 1 starts at 4 + 3 = 7.
    payload[1 + 1] = 0x01 | 0x08;               // bike 1 holds kinds 1 and 8
    payload[4 + 3] = 0xAA;                      // its kind-1 address begins AA
    F::SensorAddresses::Read::Command const read;
    F::SensorAddresses::Read::Reply reply(read);
    Feed(reply, payload);
    EXPECT_TRUE(reply.present(1, 8));
    EXPECT_FALSE(reply.present(1, 2));
    // 3 shares a bit with the mask 9, yet it is not a kind the bike holds, so a plain test for a
    // common bit would be wrong here.
    EXPECT_FALSE(reply.present(1, 3));
    EXPECT_EQ(reply.address(1, 1), (std::vector<unsigned char>{0xAA, 0, 0}));
    EXPECT_TRUE(reply.address(1, 5).empty());

    auto const sensor = [](std::vector<unsigned char> const& address) {
        return O::Equipment::Sensor(
            O::Limited<O::Equipment::Sensor::Address>(O::Limit<unsigned int>(0, 3), address),
            O::Enum<O::Equipment::Sensor::State>(), O::Optional<O::DateTime>());
    };
    std::vector<unsigned char> const kept{0xAA, 0, 0}, fresh{1, 2, 3};
    // The two middle sensors are new addresses for kinds that bike 1 lacks, so they are ignored.
    // The first and last match what the reply holds, which leaves nothing to change.
    F::SensorAddresses::Write::Command const same(1, reply, sensor(kept), sensor(fresh),
                                                  sensor(fresh), sensor({0, 0, 0}));
    EXPECT_FALSE(same.changed());
    // The write starts with two bytes of its own and then takes reply bytes 1 to 39, so reply byte
    // n becomes write byte n + 1.
    orvodsim::Bytes expected{1, 1};
    expected.insert(expected.end(), payload.begin() + 1, payload.begin() + 40);
    EXPECT_EQ(orvodsim::Bytes(same.data(), same.data() + 41), expected);

    F::SensorAddresses::Write::Command const changed(1, reply, sensor(kept), sensor(fresh),
                                                     sensor(fresh), sensor(fresh));
    EXPECT_TRUE(changed.changed());
    // Kind 8 of bike 1 (reply byte 34, write byte 35), the only present kind
    // that differs.
    expected[35] = 1;
    // Kind 8 is the fourth group of nine bytes: 4 + 27 + 3 gives reply byte 34, hence write bytes
    // 35 to 37.
    expected[36] = 2;
    expected[37] = 3;
    EXPECT_EQ(orvodsim::Bytes(changed.data(), changed.data() + 41), expected);
}
