// The sport record and icon byte for byte: the write of a user sport and of
// a preset, the decoders with their fallbacks, the icon cut to its columns
// and centred again, and the read-backs of writes and deletes.
#include "liborvo/heron/sport.h"
#include "liborvo/heron/sportcodec.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"
#include "liborvo/heron/tests/wire.h"
#include "liborvo/text/con7.h"

#include <gtest/gtest.h>

#include <vector>

namespace O = Orvo;
namespace H = Orvo::Heron;
using Bytes = std::vector<unsigned char>;

namespace {

std::vector<unsigned> Codes(O::Gannet::Request const& request) {
    std::vector<unsigned> codes;
    for (O::Gannet::Request const* follower : request.followers())
        codes.push_back(static_cast<O::Petrel::Command const*>(follower)->code());
    return codes;
}

// A sport reply holding `record` (zero-padded to 244 bytes).
struct SportRecord {
    explicit SportRecord(Bytes record = Bytes()) : command(3), reply(command) {
        record.resize(244, 0);
        Feed(reply, record);
    }
    H::Sport::Read::Command command;
    H::Sport::Read::Reply reply;
};

Bytes With(std::initializer_list<std::pair<std::size_t, unsigned char>> bytes) {
    Bytes record(244, 0);
    for (auto const& b : bytes)
        record[b.first] = b.second;
    return record;
}

O::Logo::Monochrome Columns(unsigned int from, unsigned int to, unsigned int row = 10) {
    O::Logo::Monochrome icon(61, 43);
    icon.pixel(from, row, true);
    icon.pixel(to, row, true);
    return icon;
}

// A user sport of the given name and icon, with one sensor mark.
O::Sport::Profile User(std::u16string const& name, O::Logo::Monochrome const& icon,
                       unsigned int sensorX) {
    O::Sport::Profile profile = H::Sport::Trainer::Default();
    profile.name(name);
    O::Sport::Icon::Sensors sensors;
    sensors[static_cast<O::Sport::Sensor::Type>(2)] = O::Point2D<unsigned int>(sensorX, 20);
    sensors[static_cast<O::Sport::Sensor::Type>(1)] = O::Point2D<unsigned int>(30, 30);
    profile.icon(O::Sport::Icon(icon, sensors));
    return profile;
}

} // namespace

TEST(HeronSportCodec, AUserSportIsWrittenFromTheProfile) {
    O::Sport::Profile profile = User(u"Rowing", Columns(3, 40), 10);
    profile.type(O::Sport::Cycling);
    O::Reminder::Target reminder = profile.reminder(0);
    reminder.name(u"Eat");
    reminder.active(true);
    reminder.consumption(O::Consumption::Sample(O::Consumption::Calories2Joules(987000)));
    profile.reminder(0, reminder);
    O::Sport::SpeedLock lock = profile.speedlock().value();
    lock.enabled(true);
    lock.tolerance(O::Speed::Sample(1.3f));
    profile.speedlock(lock);

    SportRecord original(With({{30, 64}, {69, 9}}));
    H::Sport::Write::Command write(7, 7, original.reply, profile, 0);
    Bytes const bytes = Payload(write);
    ASSERT_EQ(bytes.size(), 71u);
    EXPECT_EQ(write.code(), 204);
    EXPECT_EQ(bytes[0], 7);
    Bytes const record(bytes.begin() + 1, bytes.end());
    O::Text::Con7 const con7;
    EXPECT_EQ(con7.decode(record.data(), 15), u"Rowing");
    EXPECT_EQ(O::Text::Con5Plus().decode(record.data() + 15, 15), u"ROWING");
    EXPECT_EQ(record[68], 1);   // cycling
    EXPECT_EQ(record[66], 1);   // its equipment
    EXPECT_EQ(record[69], 0);   // only a preset keeps the unit's byte
    // Type 2 at 36: x less the left margin of 3; type 1 is not stored.
    EXPECT_EQ(record[36], 7);
    EXPECT_EQ(record[37], 20);
    EXPECT_EQ(record[34], 0);
    EXPECT_EQ(Bytes(record.begin() + 46, record.begin() + 48), (Bytes{0x87, 0x09}));
    EXPECT_EQ(record[65], 1); // calories
    EXPECT_EQ(record[51], 1);
    EXPECT_EQ(record[50], 0);
    EXPECT_EQ(con7.decode(record.data() + 52, 10), u"Eat");
    // 1 h in BCD: the default reminder duration is still there.
    EXPECT_EQ(Bytes(record.begin() + 62, record.begin() + 65), (Bytes{0, 0, 1}));
    EXPECT_EQ(record[30] | (record[31] << 8), 166); // 1.3 x 128 + 0.5, cut
    EXPECT_EQ(record[67], 1);
    // A new sport re-reads the count as well.
    EXPECT_EQ(Codes(write), (std::vector<unsigned>{203, 230, 247}));
    EXPECT_EQ(Codes(H::Sport::Write::Command(7, 8, original.reply, profile, 0)),
              (std::vector<unsigned>{203, 230}));

    // With the leftmost pixel in column 0 the mark keeps its column; a
    // tolerance equal to the unit's keeps the unit's word.
    O::Sport::Profile plain = User(u"Walk", Columns(0, 40), 10);
    SportRecord odd(With({{30, 65}}));
    Bytes const kept = Payload(H::Sport::Write::Command(7, 7, odd.reply, plain, 0));
    EXPECT_EQ(kept[1 + 36], 10);
    EXPECT_EQ(kept[1 + 30], 64); // 0.5 differs from the unit's 65 / 128: rewritten
    // The word 25 reads as 0.5, the profile's tolerance: the word stays.
    SportRecord low(With({{30, 25}}));
    Bytes const same = Payload(H::Sport::Write::Command(7, 7, low.reply, plain, 0));
    EXPECT_EQ(same[1 + 30], 25);
    EXPECT_EQ(same[1 + 52], 0xFF); // no reminder: the empty name
    EXPECT_EQ(same[1 + 65], 0);
}

TEST(HeronSportCodec, PresetsKeepWhatTheUnitHolds) {
    Bytes unit = With({{68, 2}, {69, 0x5A}, {32, 4}, {33, 5}, {44, 6}, {45, 7}, {34, 9}});
    O::Text::Con7().encode(u"Swim", unit.data(), 15);
    SportRecord original(unit);
    O::Sport::Profile preset = H::Sport::Trainer::Default();
    O::Sport::Profile named = H::Sport::Trainer::Default();
    named.name(u"Bike 2 x");
    // A preset is a profile the trainer built so; copy one through the
    // constructor of the data model.
    auto const asPreset = [](O::Sport::Profile const& p) {
        return O::Sport::Profile(true, p.name(), p.type(), p.speed_unit(), p.icon(),
                                 {p.reminder(0)}, p.equipment(), p.in_start_list(), p.gps(),
                                 p.hr(), p.stride(), p.pulsetap(), p.speedlock(), p.autolap(),
                                 p.volume(), p.calibration(), p.display());
    };
    Bytes const one = Payload(H::Sport::Write::Command(1, 8, original.reply, asPreset(named), 0));
    EXPECT_EQ(Bytes(one.begin() + 1, one.begin() + 31), Bytes(unit.begin(), unit.begin() + 30));
    EXPECT_EQ(one[1 + 68], 2);
    EXPECT_EQ(one[1 + 69], 0x5A);
    EXPECT_EQ(Bytes(one.begin() + 33, one.begin() + 35), (Bytes{4, 5}));
    EXPECT_EQ(Bytes(one.begin() + 45, one.begin() + 47), (Bytes{6, 7}));
    EXPECT_EQ(one[1 + 34], 0); // type 1's pair is never written

    Bytes const two = Payload(H::Sport::Write::Command(2, 8, original.reply, asPreset(named), 0));
    EXPECT_EQ(O::Text::Con7().decode(two.data() + 1, 15), u"Bike x");
    EXPECT_EQ(O::Text::Con5Plus().decode(two.data() + 16, 15), u"BIKE X");
}

TEST(HeronSportCodec, RecordsDecodeWithTheUnitsFallbacks) {
    struct Tolerance {
        unsigned int word;
        float kmh;
    } const tolerances[] = {{64, 0.5f}, {128, 1.0f}, {25, 0.5f}, {384, 0.5f}, {383, 383 / 128.0f}};
    for (Tolerance const& t : tolerances) {
        SportRecord r(With({{30, static_cast<unsigned char>(t.word & 0xFF)},
                       {31, static_cast<unsigned char>(t.word >> 8)}}));
        EXPECT_FLOAT_EQ(r.reply.tolerance(), t.kmh) << t.word;
    }
    struct Autolap {
        std::uint32_t word;
        double km;
    } const autolaps[] = {{1599, 0.1}, {1600, 0.1}, {1598400, 99.9}, {1700000, 99.9}, {32000, 2.0}};
    for (Autolap const& a : autolaps) {
        Bytes record(244, 0);
        for (int i = 0; i < 4; ++i)
            record[152 + i] = static_cast<unsigned char>(a.word >> (8 * i));
        SportRecord r(record);
        EXPECT_NEAR(r.reply.autolapDistance().kilometers(), a.km, 1e-9) << a.word;
    }
    EXPECT_FLOAT_EQ(SportRecord(With({{234, 0xF3}, {235, 0x01}})).reply.calibration(), 1.0f); // 499
    EXPECT_FLOAT_EQ(SportRecord().reply.calibration(), 1.0f);
    EXPECT_FLOAT_EQ(SportRecord(With({{234, 0x1A}, {235, 0x04}})).reply.calibration(), 1.05f);

    SportRecord none;
    EXPECT_EQ(none.reply.reminderDuration(), O::Duration(1, 0, 0, 0));
    EXPECT_EQ(none.reply.reminderCalories(), 100000u);
    EXPECT_DOUBLE_EQ(none.reply.reminderDistance(0).kilometers(), 0.1);
    EXPECT_EQ(none.reply.reminderName(), u"");
    EXPECT_EQ(none.reply.type(), O::Sport::Running);
    SportRecord calories(With({{46, 0x05}, {47, 0x01}, {48, 123}, {65, 1}}));
    EXPECT_EQ(calories.reply.reminderCalories(), 105000u);
    EXPECT_EQ(calories.reply.reminderType(), O::Reminder::Target::ByConsumption);
    EXPECT_DOUBLE_EQ(calories.reply.reminderDistance(0).kilometers(), 12.3);
    EXPECT_DOUBLE_EQ(calories.reply.reminderDistance(1).kilometers(),
                     O::Distance::Miles2Kilometers(12.3));

    Bytes named(244, 0);
    O::Text::Con7().encode(u"ABCDEFGHIJKLMNO", named.data(), 15);
    named[72] = 3;
    named[73] = 8;
    named[74] = 22;
    named[75] = 23;
    named[137] = 1;
    named[167] = 1;
    named[173] = 7;
    SportRecord r(named);
    EXPECT_EQ(r.reply.name(), u"ABCDEFGHIJKLMN");
    EXPECT_EQ(r.reply.element(0, 0), 0u); // code 3 names nothing
    EXPECT_EQ(r.reply.element(0, 1), 7u);
    EXPECT_EQ(r.reply.element(0, 2), 22u);
    EXPECT_EQ(r.reply.element(0, 3), 0u);
    EXPECT_EQ(r.reply.sensorFlags(), 17u);
    EXPECT_EQ(r.reply.stride(), O::Sport::Sensor::Other);

    // Sensor marks move by the preset's offset or by the centring margin.
    SportRecord marks(With({{32, 1}, {33, 2}, {36, 3}, {34, 50}}));
    O::Sport::Icon::Sensors const preset = marks.reply.sensors(0, 25);
    EXPECT_EQ(preset.size(), 5u);
    EXPECT_EQ(preset.at(static_cast<O::Sport::Sensor::Type>(0)), O::Point2D<unsigned int>(19, 2));
    EXPECT_EQ(marks.reply.sensors(7, 21).at(static_cast<O::Sport::Sensor::Type>(2)),
              O::Point2D<unsigned int>(23, 0));
}

TEST(HeronSportCodec, SportRepliesOfAnyLengthFrom244AreKept) {
    H::Sport::Read::Command command(0);
    H::Sport::Read::Reply longer(command);
    Bytes record(250, 0);
    record[243] = 9;
    Feed(longer, record);
    EXPECT_EQ(longer.payload().size(), 244u);
    EXPECT_EQ(longer.payload()[243], 9);
    H::Sport::Read::Reply shorter(command);
    EXPECT_THROW(Feed(shorter, Bytes(243, 0)), O::Petrel::Underflow);
    H::Icon::Read::Command icon(0);
    H::Icon::Read::Reply wide(icon);
    EXPECT_THROW(Feed(wide, Bytes(347, 0)), O::Petrel::Overflow);
    EXPECT_EQ(icon.secondary(), 0xFFFFFFFFu);
    EXPECT_EQ(command.secondary(), 0xFFFFFFFFu);
}

TEST(HeronSportCodec, IconsAreCutToTheirColumnsAndCentredAgain) {
    O::Logo::Monochrome picture = Columns(20, 40, 0);
    picture.pixel(21, 42, true);
    H::Icon::Write::Command write(6, picture);
    Bytes const bytes = Payload(write);
    ASSERT_EQ(bytes.size(), 347u);
    EXPECT_EQ(write.code(), 213);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), (Bytes{6, 21, 43}));
    // Bottom row first, three bytes a row, most significant bit left.
    EXPECT_EQ(Bytes(bytes.begin() + 3, bytes.begin() + 6), (Bytes{0x40, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 3 + 42 * 3, bytes.begin() + 6 + 42 * 3),
              (Bytes{0x80, 0x00, 0x08}));
    EXPECT_EQ(Codes(write), (std::vector<unsigned>{212}));

    H::Icon::Read::Command read(6);
    H::Icon::Read::Reply reply(read);
    Feed(reply, Bytes(bytes.begin() + 1, bytes.end()));
    EXPECT_EQ(reply.width(), 21u);
    EXPECT_EQ(O::Logo::Monochrome(61, reply.pixels()), picture); // (61 - 21) / 2 = 20

    // Only one row set still gives the width of its columns.
    H::Icon::Write::Command low(6, Columns(5, 9, 42));
    EXPECT_EQ(Payload(low)[1], 5);
    // Nothing set: refused before anything is sent.
    EXPECT_THROW(H::Icon::Write::Command(6, O::Logo::Monochrome(61, 43)),
                 O::Exception::Argument<O::Logo::Monochrome&>);

    // A stored size that would index past the rows is corrupt.
    for (Bytes const& size : {Bytes{0, 43}, Bytes{62, 43}, Bytes{255, 43}, Bytes{21, 42}}) {
        Bytes image(346, 0);
        image[0] = size[0];
        image[1] = size[1];
        H::Icon::Read::Reply bad(read);
        Feed(bad, image);
        EXPECT_THROW(bad.pixels(), O::Petrel::Corrupted) << int(size[0]) << " x " << int(size[1]);
    }
}

TEST(HeronSportCodec, DeletesReReadTheSlotsThatMoveAndTheProgramsOfTheSport) {
    H::Sport::Delete::Command remove(6, 15, {2});
    EXPECT_EQ(Payload(remove), Bytes{6});
    EXPECT_EQ(remove.code(), 225);
    std::vector<unsigned> const codes = Codes(remove);
    ASSERT_EQ(codes.size(), 1u + 18u + 5u);
    EXPECT_EQ(codes[0], 247u);
    EXPECT_EQ(codes[1], 203u);
    EXPECT_EQ(codes[2], 230u);
    EXPECT_EQ(codes[19], 234u);
    EXPECT_EQ(codes[23], 235u);
    EXPECT_EQ(Codes(H::Sport::Delete::Command(6, 0, {})), std::vector<unsigned>{});
}
