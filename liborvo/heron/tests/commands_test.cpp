// Heron commands byte for byte, their attribute words and read-backs, and
// replies decoded from the bytes the unit sends.
#include "liborvo/heron/commands.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace H = Orvo::Heron;
namespace O = Orvo;

namespace {

// The space goes in front of each byte but the first, so the result has no trailing blank and
// compares directly with the literals in the tests.
std::string Hex(Orvo::Gannet::Bytes const& bytes) {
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

// The text starts with the two bytes of the command code, low byte first, and the payload follows:
// code 42 opens with "2A 00".
std::string Wire(Orvo::Petrel::Command const& command) {
    Orvo::Gannet::Bytes bytes;
    command.serialize(bytes);
    return Hex(bytes);
}

// The codes of the read-backs a write carries.
std::vector<unsigned> Followers(Orvo::Gannet::Request const& request) {
    std::vector<unsigned> codes;
    // The cast is unchecked, so this helper fits only requests whose read-backs are all Petrel
    // commands. Codes are copied out, which lets callers pass a temporary command.
    for (Orvo::Gannet::Request const* follower : request.followers())
        codes.push_back(static_cast<Orvo::Petrel::Command const*>(follower)->code());
    return codes;
}

// Puts the reply's own code in front, low byte first, as a message carries it. Payload offsets in
// the tests therefore start at 0 after the code.
void CommandsFeed(Orvo::Petrel::Reply& reply, std::vector<unsigned char> const& payload) {
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.data(), payload.size());
    reply.parse(message);
}

// Builds display settings from bare element types, one inner list for each view. All elements
// share one cell, since the tests look only at the types. The list must not be empty, because the
// first view also seeds the settings.
O::Display::Settings Views(std::vector<std::vector<unsigned int>> const& types) {
    std::set<O::Display::Element::Type> allowed;
    // Allows types past 22 as well, so that a test can hand the command a type without a code of
    // its own.
    for (unsigned int t = 0; t < 32; ++t)
        allowed.insert(static_cast<O::Display::Element::Type>(t));
    std::vector<O::Display::View> views;
    for (auto const& view : types) {
        std::vector<O::Display::Element> elements;
        for (unsigned int type : view)
            elements.emplace_back(O::Point2D<unsigned int>(0, 0), O::Size2D<unsigned int>(1, 1),
                                  O::Enum<O::Display::Element::Type>(
                                      static_cast<O::Display::Element::Type>(type), allowed));
        views.emplace_back(elements);
    }
    // The limit of 9 views lies above the 6 a command can carry, so a list of seven gets through
    // here and the command has to refuse it.
    O::Display::Settings settings(O::Size2D<unsigned int>(2, 2), O::Limit<unsigned int>(1, 9),
                                  views[0]);
    // The count is set before the views are filled in by index.
    settings.views(static_cast<unsigned int>(views.size()));
    for (unsigned int i = 0; i < views.size(); ++i)
        settings.view(i, views[i]);
    return settings;
}

} // namespace

TEST(HeronMessages, ComputedPayloadsSerializeAsTheUnitReadsThem) {
    struct Case {
        char const* what;
        std::string wire;
        std::string expected;
    };
    // Times go out as BCD with the minutes first: 23:05 is 05 23 and 06:45 is 45 06, after the
    // byte 01 for enabled.
    O::PowerSave::Settings night(true, O::Time(23, 5, 0), O::Time(6, 45, 0));
    // The limits run from 50 to 100 percent of the maximum in steps of 10, as 16-bit words with
    // the low byte first. Halves round up: for 185 the first is 92.5, sent as 93 (5D), and the
    // third 129.5, sent as 130 (82). In the memory cases the size byte comes before a four-byte
    // address, also low byte first.
    Case const cases[] = {
        {"limits of 185", Wire(H::HRLimits::Write::Command(185)),
         "2A 00 5D 00 6F 00 82 00 94 00 A7 00 B9 00"},
        {"limits of 100", Wire(H::HRLimits::Write::Command(100)),
         "2A 00 32 00 3C 00 46 00 50 00 5A 00 64 00"},
        {"limits of 200", Wire(H::HRLimits::Write::Command(200)),
         "2A 00 64 00 78 00 8C 00 A0 00 B4 00 C8 00"},
        // 1600, 16000 and 1598400 sixteenths of a metre
        {"autolap 0.05 km", Wire(H::Autolap::Write::Command(2, O::Distance::Sample(0.05))),
         "7C 00 02 40 06 00 00"},
        {"autolap 1 km", Wire(H::Autolap::Write::Command(2, O::Distance::Sample(1.0))),
         "7C 00 02 80 3E 00 00"},
        {"autolap 150 km", Wire(H::Autolap::Write::Command(2, O::Distance::Sample(150.0))),
         "7C 00 02 C0 63 18 00"},
        // second factor first: 900 (0x384) and 1250 (0x4E2)
        {"calibration", Wire(H::Calibration::Write::Command(4, 1.25f, 0.9f)),
         "D7 00 04 84 03 E2 04"},
        {"calibration 0.9 twice", Wire(H::Calibration::Write::Command(4, 0.9f, 0.9f)),
         "D7 00 04 84 03 84 03"},
        {"finalize", Wire(H::Finalize::Command(231)), "E7 00"},
        {"link code", Wire(H::Finalize::Command(256)), "00 01"},
        {"power save", Wire(H::PowerSave::Write::Command(night)), "CA 00 00 00 01 05 23 45 06"},
        {"memory read", Wire(H::Memory::Read::Command(0x1234, 16)), "46 00 10 34 12 00 00"},
        {"memory write", Wire(H::Memory::Write::Command(0xFFFF, 2, {0xAB, 0xCD})),
         "47 00 02 FF FF 00 00 AB CD"},
        {"vo2 write", Wire(H::Vo2::Write::Command(52)), "41 00 34"},
        {"sport byte", Wire(H::SportByte::Write::Command(154, 6, 9)), "9A 00 06 09"},
        {"stamped read", Wire(H::TimestampedByte::Read::Command(226)), "E2 00"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the label tells which case failed.
    for (Case const& c : cases)
        EXPECT_EQ(c.wire, c.expected) << c.what;
}

TEST(HeronMessages, AttributesAndReadBacks) {
    // Reads that name a slot carry an attribute word with all bits set; a memory read carries 0.
    EXPECT_EQ(H::Sport::Read::Command(1).secondary(), 0xFFFFFFFFu);
    EXPECT_EQ(H::Calibration::Read::Command(1).secondary(), 0xFFFFFFFFu);
    EXPECT_EQ(H::Memory::Read::Command(0, 1).secondary(), 0u);

    H::Finalize::Command finalize(232);
    EXPECT_TRUE(finalize.flagged());
    EXPECT_TRUE(finalize.followers().empty());

    // Two objects with different values are needed here, as the check further down compares the
    // addresses of their read-backs, not just the codes.
    H::Vo2::Write::Command one(40), other(41);
    EXPECT_EQ(Followers(one), std::vector<unsigned>{64});
    // One read-back serves every write of the class.
    EXPECT_EQ(one.followers()[0], other.followers()[0]);
    EXPECT_EQ(Followers(H::HRLimits::Write::Command(180)), std::vector<unsigned>{41});
    EXPECT_EQ(Followers(H::PowerSave::Write::Command(O::PowerSave::Settings())),
              std::vector<unsigned>{201});
    H::Calibration::Write::Command calibration(3, 1.0f, 1.0f);
    // The order counts as well as the codes: 203, the read that an autolap write also carries,
    // comes before 230.
    EXPECT_EQ(Followers(calibration), (std::vector<unsigned>{203, 230}));
    // A code alone would not show which slot is read back, so the first read-back is serialized:
    // its payload has to name slot 3, as the write did.
    EXPECT_EQ(Wire(*static_cast<Orvo::Petrel::Command const*>(calibration.followers()[0])),
              "CB 00 03");
    EXPECT_EQ(Followers(H::Autolap::Write::Command(3, O::Distance::Sample(2.0))),
              std::vector<unsigned>{203});
}

TEST(HeronMessages, DisplayViewsAndTheirLimit) {
    H::Display::Write::Command one(5, Views({{3, 8}}));
    // After the code and slot 5 come the view's word 01 00, then type 3 moved up to 04 and type 8
    // as 00. With the 44 zeros added below, the views take 48 bytes, sent in full even for a
    // single view.
    std::string expected = "A2 00 05 01 00 04 00";
    for (int i = 0; i < 44; ++i)
        expected += " 00";
    EXPECT_EQ(Wire(one), expected);

    // Types 3-7 move up by one, 8 and anything past 22 become 0.
    H::Display::Write::Command mapped(0, Views({{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 22, 23}}));
    // Six views of 8 bytes each, a word and six codes. Views the settings don't have stay 0, so
    // only the first two blocks are filled in.
    std::vector<unsigned char> views(48, 0);
    std::vector<unsigned char> const first = {1, 0, 0, 1, 2, 4, 5, 6};
    std::vector<unsigned char> const second = {1, 0, 7, 8, 0, 9, 22, 0};
    std::copy(first.begin(), first.end(), views.begin());
    std::copy(second.begin(), second.end(), views.begin() + 8);
    EXPECT_TRUE(mapped.same(views));
    // The last byte belongs to the unused sixth view, which shows that same() compares the whole
    // block and not just the views in use.
    views[47] = 1;
    EXPECT_FALSE(mapped.same(views));

    // More than 6 views, or 6 elements in a view, would run past the payload.
    EXPECT_THROW(H::Display::Write::Command(0, Views({{1}, {1}, {1}, {1}, {1}, {1}, {1}})),
                 O::Exception::Argument<O::Display::Settings&>);
    // Six elements in a view were accepted above, so seven is the smallest number that has to be
    // refused.
    EXPECT_THROW(H::Display::Write::Command(0, Views({{1, 2, 3, 4, 5, 6, 7}})),
                 O::Exception::Argument<O::Display::Settings&>);
}

TEST(HeronMessages, RepliesDecodeTheirStampsAndValues) {
    H::Vo2::Read::Command vo2;
    H::Vo2::Read::Reply vo2Reply(vo2);
    // The value is the second byte here, and the stamp follows with its seconds first: 05 04 03 is
    // 03:04:05.
    CommandsFeed(vo2Reply, {0x99, 52, 0x05, 0x04, 0x03, 0x21, 0x2A});
    EXPECT_EQ(vo2Reply.vo2max(), 52);
    EXPECT_EQ(vo2Reply.timestamp(), O::DateTime(1941, 1, 1, 3, 4, 5));

    H::TimestampedByte::Read::Command height(51);
    H::TimestampedByte::Read::Reply heightReply(height);
    // In this reply the value comes first. The time bytes are set but both date bytes are 0, and
    // that alone has to make the stamp an empty DateTime.
    CommandsFeed(heightReply, {180, 0x05, 0x04, 0x03, 0, 0});
    EXPECT_EQ(heightReply.value(), 180);
    EXPECT_EQ(heightReply.timestamp(), O::DateTime());

    H::User::Weight::Read::Command weight;
    H::User::Weight::Read::Reply weightReply(weight);
    // The weight is a word with the low byte first: 0x012C is 300.
    CommandsFeed(weightReply, {0x2C, 0x01, 0, 0, 0, 0, 0});
    EXPECT_EQ(weightReply.weight(), 300.0);

    H::PowerSave::Read::Command save;
    H::PowerSave::Read::Reply saveReply(save);
    // The same layout as the power save write: the third byte enables it, then each time with its
    // minutes first, so 30 22 is 22:30.
    CommandsFeed(saveReply, {0x00, 0x00, 0x01, 0x30, 0x22, 0x00, 0x07});
    EXPECT_TRUE(saveReply.enabled());
    EXPECT_EQ(saveReply.lcd_off_time(), O::Time(22, 30, 0));
    EXPECT_EQ(saveReply.lcd_on_time(), O::Time(7, 0, 0));

    // Too short, and a production record of the wrong length.
    EXPECT_THROW(CommandsFeed(vo2Reply, {0, 52}), O::Petrel::Exception);
    H::Production::Read::Command production;
    H::Production::Read::Reply productionReply(production);
    EXPECT_THROW(CommandsFeed(productionReply, std::vector<unsigned char>(75, 0)), O::Petrel::Exception);
    std::vector<unsigned char> record(97, 0);
    // Marks the first and last of the seven serial bytes, offsets 7 and 13, so that a range
    // shifted or cut by one byte fails the comparison.
    record[7] = 0x11;
    record[13] = 0x77;
    CommandsFeed(productionReply, record);
    EXPECT_EQ(productionReply.serial(),
              (std::vector<unsigned char>{0x11, 0, 0, 0, 0, 0, 0x77}));
}
