// The Egret's sport-profile messages byte for byte, the sport record's
// fields as the trainer reads them, and the sport icon drawn into the
// 61 x 43 picture.
#include "liborvo/egret/commands.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/con7.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace O = Orvo;
namespace E = Orvo::Egret;

namespace {

using EgretSportBytes = std::vector<unsigned char>;

// Gives the serialized command as upper-case hex pairs with single spaces between them. The
// request code leads, low byte first, so 278 (0x0116) starts "16 01".
std::string EgretSportWire(O::Petrel::Command const& command) {
    O::Gannet::Bytes bytes;
    command.serialize(bytes);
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

// Lists the codes of the queued follow-up requests in their order. The cast is unchecked, so it
// relies on each follower being a Petrel command.
std::vector<unsigned> EgretSportFollowers(O::Petrel::Command const& command) {
    std::vector<unsigned> codes;
    for (O::Gannet::Request const* request : command.followers())
        codes.push_back(static_cast<O::Petrel::Command const*>(request)->code());
    return codes;
}

// Puts the reply's own code, low byte first, before the payload, so that a test using it exercises
// the payload checks and not the code check. What parse throws reaches the caller.
void EgretSportFeed(O::Petrel::Reply& reply, EgretSportBytes const& payload) {
    O::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                             static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.data(), payload.size());
    reply.parse(message);
}

// A sport record of zeros but for the given bytes.
EgretSportBytes EgretRecord(std::vector<std::pair<std::size_t, unsigned char>> const& bytes) {
    // The offsets are not checked, so each must be below 256.
    EgretSportBytes record(256, 0);
    for (auto const& b : bytes)
        record[b.first] = b.second;
    return record;
}

// An icon of `width` x `height` whose stored rows are all set.
EgretSportBytes EgretFullIcon(unsigned int width, unsigned int height) {
    // 346 bytes are the two size bytes and 43 rows of 8 bytes, which is what a width of 61 takes:
    // (61 + 7) / 8 = 8.
    EgretSportBytes icon(346, 0);
    icon[0] = static_cast<unsigned char>(width);
    icon[1] = static_cast<unsigned char>(height);
    unsigned int const row = (width + 7) / 8;
    // 43 rows are filled whatever the height byte says, so icons of 42 and 44 lines differ from a
    // fitting one in that byte alone. The size check ends the fill for wide icons: at 255 columns
    // a row takes 32 bytes and the eleventh row no longer fits.
    for (unsigned int r = 0; r < 43; ++r)
        for (unsigned int c = 0; c < width && 2 + r * row + c / 8 < icon.size(); ++c)
            icon[2 + r * row + c / 8] |= static_cast<unsigned char>(0x80 >> (c % 8));
    return icon;
}

// The columns of line `y` that are set.
std::vector<unsigned int> EgretSetColumns(O::Logo::Monochrome const& picture, unsigned int y) {
    std::vector<unsigned int> columns;
    for (unsigned int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y))
            columns.push_back(x);
    return columns;
}

} // namespace

TEST(EgretSportMessages, CommandsOnTheWireWithTheirReadBacks) {
    E::Sport::Read::Command const sport(2);
    EXPECT_EQ(EgretSportWire(sport), "CB 00 02");
    E::Icon::Read::Command const icon(1);
    EXPECT_EQ(EgretSportWire(icon), "D4 00 01");
    E::Calibration::Read::Command const calibration(3);
    EXPECT_EQ(EgretSportWire(calibration), "E6 00 03");
    // The reads report all ones as their second word, the writes 0.
    for (O::Petrel::Command const* read :
         std::vector<O::Petrel::Command const*>{&sport, &icon, &calibration})
        EXPECT_EQ(read->secondary(), 0xFFFFFFFFu) << read->code();

    // The single-byte write takes its code as an argument, then the sport and the value. Its
    // follower reads back the record of the same sport, here 1.
    E::SportByte::Write::Command const unit(222, 1, 1);
    EXPECT_EQ(EgretSportWire(unit), "DE 00 01 01");
    EXPECT_EQ(EgretSportFollowers(unit), std::vector<unsigned>{203});
    EXPECT_EQ(EgretSportWire(*static_cast<O::Petrel::Command const*>(unit.followers()[0])),
              "CB 00 01");
    EXPECT_EQ(unit.secondary(), 0u);
    EXPECT_EQ(EgretSportWire(E::SportByte::Write::Command(278, 0, 2)), "16 01 00 02");

    // 0.9996 rounds to 1000 in both words, the second factor first.
    E::Calibration::Write::Command const factor(1, 0.9996f, 0.9996f);
    // Factors travel as thousandths in two bytes, low byte first: 1000 is 0x03E8, hence E8 03.
    EXPECT_EQ(EgretSportWire(factor), "D7 00 01 E8 03 E8 03");
    // Two different factors show the order, which the equal ones above cannot: 0.5 gives 500 (F4
    // 01) and goes first, 1.25 gives 1250 (E2 04) and goes last.
    EXPECT_EQ(EgretSportWire(E::Calibration::Write::Command(1, 1.25f, 0.5f)),
              "D7 00 01 F4 01 E2 04");
    EXPECT_EQ(EgretSportFollowers(factor), (std::vector<unsigned>{203, 230}));
    EXPECT_EQ(factor.secondary(), 0u);
}

TEST(EgretSportMessages, ADeleteReReadsTheSportsThatMoveOnlyBelowTheCount) {
    E::Sport::Delete::Command const inside(1, 4, {0, 3});
    EXPECT_EQ(EgretSportWire(inside), "E1 00 01");
    EXPECT_EQ(inside.secondary(), 0u);
    // Index 1 of 4 sports gives 4 - 1 = 3 pairs of 203 and 230 after the 247. Then each entry of
    // the list adds a 234 with its run of 235s.
    EXPECT_EQ(EgretSportFollowers(inside),
              (std::vector<unsigned>{247, 203, 230, 203, 230, 203, 230, 234, 235, 235, 235, 235,
                                     234, 235, 235, 235, 235}));
    // An index equal to the count leaves out the 247 and the pairs; just the list's entry is read
    // again.
    EXPECT_EQ(EgretSportFollowers(E::Sport::Delete::Command(4, 4, {2})),
              (std::vector<unsigned>{234, 235, 235, 235, 235}));
}

TEST(EgretSportMessages, RepliesCheckTheirLengthBeforeTakingAnything) {
    E::Sport::Read::Command const sport(0);
    E::Sport::Read::Reply shortRecord(sport);
    // The payload is filled with 7 so that even a partial copy would show in the zeros expected
    // next.
    EXPECT_THROW(EgretSportFeed(shortRecord, EgretSportBytes(255, 7)), O::Petrel::Underflow);
    EXPECT_EQ(shortRecord.payload(), EgretSportBytes(256, 0));
    // Longer records are taken, their first 256 bytes kept.
    E::Sport::Read::Reply longRecord(sport);
    EgretSportBytes longer(298, 0);
    longer[187] = 3;
    // This byte lies past the 256 that are kept, while the volume at 187 lies within them.
    longer[297] = 9;
    ASSERT_NO_THROW(EgretSportFeed(longRecord, longer));
    EXPECT_EQ(longRecord.payload().size(), 256u);
    EXPECT_EQ(longRecord.volume(), 3u);

    E::Icon::Read::Command const icon(0);
    E::Icon::Read::Reply image(icon);
    EXPECT_THROW(EgretSportFeed(image, EgretSportBytes(345, 0)), O::Petrel::Underflow);
    // Unlike the sport record, an icon must have its exact length: one byte more is refused as
    // well.
    EXPECT_THROW(EgretSportFeed(image, EgretSportBytes(347, 0)), O::Petrel::Overflow);
    EXPECT_NO_THROW(EgretSportFeed(image, EgretSportBytes(346, 0)));

    E::Calibration::Read::Command const calibration(0);
    E::Calibration::Read::Reply record(calibration);
    // The calibration record is exact too, at 15 bytes.
    EXPECT_THROW(EgretSportFeed(record, EgretSportBytes(14, 0)), O::Petrel::Underflow);
    EXPECT_THROW(EgretSportFeed(record, EgretSportBytes(16, 0)), O::Petrel::Overflow);
    EXPECT_NO_THROW(EgretSportFeed(record, EgretSportBytes(15, 0)));

    E::Sport::Read::Reply other(sport);
    // The message is built by hand because the feed helper would insert the matching code. 0xCC is
    // 204 where 203 is expected; the length is right, so only the code can be at fault.
    O::Gannet::Bytes wrong{0xCC, 0x00};
    wrong.append(EgretSportBytes(256, 0).data(), 256);
    EXPECT_THROW(other.parse(wrong), O::Petrel::Inconsistency);
}

TEST(EgretSportMessages, RecordFieldsMapEveryByte) {
    E::Sport::Read::Command const command(0);
    // Each call fills a new reply, so no field carries over from one record to the next.
    auto const read = [&](EgretSportBytes const& record) {
        auto reply = std::make_unique<E::Sport::Read::Reply>(command);
        EgretSportFeed(*reply, record);
        return reply;
    };

    struct Factor {
        unsigned int word;
        float factor;
    };
    // Bytes 242 and 243 hold thousandths, low byte first. A word under 500 reads as 1.0, so 499
    // gives 1.0 while 500 gives 0.5.
    for (Factor const& c : {Factor{0, 1.0f}, Factor{499, 1.0f}, Factor{500, 0.5f},
                            Factor{1234, 1.234f}}) {
        auto const r = read(EgretRecord({{242, c.word & 0xFF}, {243, c.word >> 8}}));
        EXPECT_EQ(r->calibration(), c.factor) << c.word;
    }

    struct Lap {
        std::uint32_t sixteenths;
        double km;
    };
    // The distance is in sixteenths of a metre: 16000 / 16 = 1000 m. Anything under 1600 (100 m)
    // reads as 0.1 km. The upper end is not a plain clamp: 1599056 still gives 99.941 km, but one
    // more drops to 99.9.
    for (Lap const& c : {Lap{0, 0.1}, Lap{1599, 0.1}, Lap{1600, 0.1}, Lap{16000, 1.0},
                         Lap{1599056, 99.941}, Lap{1599057, 99.9}}) {
        auto const r = read(EgretRecord({{160, c.sixteenths & 0xFF},
                                         {161, (c.sixteenths >> 8) & 0xFF},
                                         {162, (c.sixteenths >> 16) & 0xFF},
                                         {163, c.sixteenths >> 24}}));
        EXPECT_DOUBLE_EQ(r->distance().kilometers(), c.km) << c.sixteenths;
    }

    struct Kind {
        unsigned char code;
        O::Sport::Type type;
    };
    // Codes 3 and 4 both read as Misc, so the type alone does not tell which code the record held.
    for (Kind const& c : {Kind{0, O::Sport::Running}, Kind{1, O::Sport::Cycling},
                          Kind{2, O::Sport::Swimming}, Kind{3, O::Sport::Misc},
                          Kind{4, O::Sport::Misc}})
        EXPECT_EQ(read(EgretRecord({{68, c.code}}))->type(), c.type) << int(c.code);

    // Sensor bytes know three outcomes: 0 is off, 1 is on, and a value such as 7 is kept apart as
    // Other instead of falling back to either.
    auto const sensors = read(EgretRecord({{145, 7}, {175, 1}, {181, 0}}));
    EXPECT_EQ(sensors->hr(), O::Sport::Sensor::Other);
    EXPECT_EQ(sensors->gps(), O::Sport::Sensor::On);
    EXPECT_EQ(sensors->stride(), O::Sport::Sensor::Off);

    // Unknown choices fall back to a default, but the volume comes out as stored, even at 200. Its
    // range is enforced later, when the trainer takes the value into a profile.
    auto const odd = read(EgretRecord({{169, 5}, {66, 9}, {193, 2}, {205, 2}, {187, 200}}));
    EXPECT_EQ(odd->in_start_list(), O::Sport::Shown);
    EXPECT_EQ(odd->equipment(), O::Sport::Equipment(0));
    EXPECT_EQ(odd->speed_unit(), O::Sport::Speed::AsSpeed);
    EXPECT_EQ(odd->autolap(), O::Product::Autolap::Off);
    EXPECT_EQ(odd->volume(), 200u);
    EXPECT_EQ(odd->pulsetap(), O::Sport::PulseTap(0));

    // These are the values that differ from the fallbacks above, so a reader that returned its
    // default could not pass. In the start list it is 0 that hides the sport.
    auto const set = read(EgretRecord({{169, 0}, {66, 3}, {193, 1}, {205, 1}}));
    EXPECT_EQ(set->in_start_list(), O::Sport::Hidden);
    EXPECT_EQ(set->equipment(), O::Sport::Equipment(3));
    EXPECT_EQ(set->speed_unit(), O::Sport::Speed::AsPace);
    EXPECT_EQ(set->autolap(), O::Product::Autolap::On);

    // Fifteen characters come back as fourteen.
    EgretSportBytes named(256, 0);
    O::Text::Con7().encode(u"ABCDEFGHIJKLMNO", named.data(), 15);
    EXPECT_EQ(read(named)->name(), u"ABCDEFGHIJKLMN");
}

TEST(EgretSportMessages, SensorMarksMoveWithTheSportsIcon) {
    E::Sport::Read::Command const command(0);
    E::Sport::Read::Reply reply(command);
    // Types 0, 2, 4, 5, 6 at 32 + 2k; the pair of type 1 is not read.
    EgretSportFeed(reply, EgretRecord({{32, 1}, {33, 2}, {34, 50}, {36, 3}, {37, 4}, {40, 5},
                                       {41, 6}, {42, 7}, {43, 8}, {44, 9}, {45, 10}}));
    using Type = O::Sport::Sensor::Type;
    // Index 3 adds 3 to each x and leaves y alone: the mark stored at (1, 2) comes out at (4, 2).
    O::Sport::Icon::Sensors const third = reply.sensors(3, 61);
    O::Sport::Icon::Sensors const expected{{Type(0), {4, 2}},  {Type(2), {6, 4}},
                                           {Type(4), {8, 6}},  {Type(5), {10, 8}},
                                           {Type(6), {12, 10}}};
    EXPECT_EQ(third, expected);
    EXPECT_EQ(reply.sensors(3, 5), expected); // whatever the width
    // The margins here are 18 and 21, giving 1 + 18 = 19 and 1 + 21 = 22. Were the width of 0 used
    // instead, centring would give 1 + 30 = 31.
    EXPECT_EQ(reply.sensors(0, 0).at(Type(0)).x(), 19u);
    EXPECT_EQ(reply.sensors(4, 0).at(Type(0)).x(), 22u);
    // Index 6 has no fixed margin: its marks follow the centred icon, so the width passed in must
    // be that of the icon.
    EXPECT_EQ(reply.sensors(6, 41).at(Type(0)).x(), 11u); // (61 - 41) / 2 = 10
    EXPECT_EQ(reply.sensors(6, 22).at(Type(0)).x(), 20u); // 39 / 2 = 19
}

TEST(EgretSportMessages, IconsAreCentredWithTheOddColumnRight) {
    E::Icon::Read::Command const command(0);
    // Both columns are inclusive.
    struct Width {
        unsigned int width;
        unsigned int first;
        unsigned int last;
    };
    // The left margin is (61 - width) / 2 rounded down: width 22 gives 19, so columns 19 to 40 are
    // set, with 19 free on the left and 20 on the right.
    for (Width const& c : {Width{21, 20, 40}, Width{22, 19, 40}, Width{61, 0, 60}}) {
        E::Icon::Read::Reply reply(command);
        EgretSportFeed(reply, EgretFullIcon(c.width, 43));
        EXPECT_EQ(reply.width(), c.width);
        // The picture gets only its width; the height of 43 follows from the number of bits in the
        // bitmap.
        O::Logo::Monochrome const picture(61, reply.bitmap());
        ASSERT_EQ(picture.height(), 43u);
        std::vector<unsigned int> columns;
        for (unsigned int x = c.first; x <= c.last; ++x)
            columns.push_back(x);
        for (unsigned int y : {0u, 42u})
            EXPECT_EQ(EgretSetColumns(picture, y), columns) << c.width << " line " << y;
    }

    // The first stored row is the bottom line.
    EgretSportBytes bottom(346, 0);
    bottom[0] = 8;
    bottom[1] = 43;
    // 0x81 sets the outer columns 0 and 7 of an icon 8 wide. Its margin is (61 - 8) / 2 = 26, so
    // they land on 26 and 33.
    bottom[2] = 0x81;
    E::Icon::Read::Reply low(command);
    EgretSportFeed(low, bottom);
    O::Logo::Monochrome const drawn(61, low.bitmap());
    EXPECT_EQ(EgretSetColumns(drawn, 42), (std::vector<unsigned int>{26, 33}));
    EXPECT_TRUE(EgretSetColumns(drawn, 41).empty());

    // An empty icon is a blank picture.
    E::Icon::Read::Reply blank(command);
    EgretSportFeed(blank, EgretFullIcon(0, 43));
    EXPECT_EQ(blank.bitmap(), std::vector<bool>(61 * 43, false));
}

TEST(EgretSportMessages, IconsThatLeaveThePictureAreRefusedWhereTheyLeaveIt) {
    E::Icon::Read::Command const command(0);
    struct Off {
        unsigned int width;
        unsigned int height;
        unsigned int value;    // the column or line refused
        unsigned int position; // 0 a column, 1 a line
    };
    for (Off const& c : {Off{21, 42, 0xFFFFFFFFu, 1}, Off{21, 44, 43, 1}, Off{62, 43, 61, 0},
                         Off{255, 43, 0xFFFFFFFFu - 96, 0}}) {
        E::Icon::Read::Reply reply(command);
        EgretSportFeed(reply, EgretFullIcon(c.width, c.height));
        try {
            (void)reply.bitmap();
            // Without this, a bitmap drawn with no exception would let the case pass unnoticed.
            ADD_FAILURE() << c.width << " x " << c.height << " drawn";
        } catch (O::Exception::Argument<unsigned int> const& refused) {
            EXPECT_EQ(refused.value(), c.value) << c.width << " x " << c.height;
            EXPECT_EQ(refused.position(), c.position) << c.width << " x " << c.height;
        }
    }
}
