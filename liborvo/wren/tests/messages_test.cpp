// The Wren's messages byte for byte, their retention words and read-backs,
// and its exercise and week records decoded from what the simulator's own
// codec packs.
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/wren/exercise.h"
#include "liborvo/wren/messages.h"
#include "tools/orvod-sim/wren.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace O = Orvo;
namespace W = Orvo::Wren;
namespace wr = orvodsim::wren;

namespace {

// The expected strings in the tests depend on this format: two upper-case digits for each byte,
// the high half first, with single spaces between and none at the ends. No bytes give an empty
// string.
std::string WrenHex(O::Gannet::Bytes const& bytes) {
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

// The text starts with the message code, low byte first, and the payload follows. A weight write
// of 165 shows as "32 00 A5 00": code 0x0032, then 0x00A5.
std::string WrenWire(O::Gannet::Request const& request) {
    O::Gannet::Bytes bytes;
    request.serialize(bytes);
    return WrenHex(bytes);
}

// The codes of a command's read-backs, with their payloads.
std::vector<std::string> ReadBacks(O::Gannet::Request const& command) {
    // Followers are kept in the order the command lists them, so comparing the vectors checks the
    // order of the read-backs as well as their codes.
    std::vector<std::string> wires;
    for (O::Gannet::Request const* follower : command.followers())
        wires.push_back(WrenWire(*follower));
    return wires;
}

// Parses a payload as if the unit had answered. The code comes from the reply itself, so it
// matches and the outcome depends on the payload alone. Parsing throws on a wrong length, and one
// reply may be fed several times.
void WrenFeed(O::Petrel::Reply& reply, orvodsim::Bytes const& payload) {
    O::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                             static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.data(), payload.size());
    reply.parse(message);
}

// The retention word expected of the commands without a payload, and of the file read. The writes
// checked below have 0 instead.
constexpr std::uint32_t AllOnes = 0xFFFFFFFFu;

} // namespace

// Each case pins the code, the byte order and the read-backs that travel with a write. A changed
// conversion shows up here as a different string.
TEST(WrenCommands, WritesCarryTheirPayloadsAndReadBacks) {
    // The fraction is cut, not rounded: 165.9 goes out as 165, which is A5 00 with the low byte
    // first. Rounding would give A6.
    W::Weight::Write::Command weight(165.9);
    EXPECT_EQ(WrenWire(weight), "32 00 A5 00");
    EXPECT_EQ(ReadBacks(weight), std::vector<std::string>{"31 00"});

    W::Vo2::Write::Command vo2(52);
    EXPECT_EQ(WrenWire(vo2), "41 00 34");
    EXPECT_EQ(ReadBacks(vo2), std::vector<std::string>{"40 00"});

    // Day and month are plain binary and the year counts from 1920: 1984 - 1920 = 64 = 0x40.
    // Besides its own read, 0x38, the write also reads back 0x40, the code behind the Vo2 write
    // above, and 0x35.
    W::Birthday::Write::Command birthday(O::Date(1984, 4, 12));
    EXPECT_EQ(WrenWire(birthday), "39 00 0C 04 40");
    EXPECT_EQ(ReadBacks(birthday), (std::vector<std::string>{"38 00", "40 00", "35 00"}));

    // The two halves of this payload are coded differently. Second, minute and hour are decimal
    // digits packed in half bytes, so 23 hours is 0x23; day, month and year are binary, so 14 is
    // 0x0E and 2026 - 1920 = 106 is 0x6A.
    W::TimeOfDay::Write::Command clock(O::DateTime(2026, 12, 14, 23, 5, 9));
    EXPECT_EQ(WrenWire(clock), "1B 00 09 05 23 0E 0C 6A");
    EXPECT_EQ(ReadBacks(clock), std::vector<std::string>{"1C 00"});
}

// The address of a byte write is also its message code, and the read-back depends on that address.
// Many are one below it, as 44 gives 0x2B = 43, but 29 gives 30, 40 gives 53, and 62, 22, 30 and
// 149 share 21. No single formula covers them, so the table has to list each one.
TEST(WrenCommands, ByteWritesReadBackWhereTheUnitShowsTheAddress) {
    struct Case {
        std::uint16_t address;
        std::vector<std::string> readBacks;
    } const cases[] = {
        {29, {"1E 00"}},
        {40, {"35 00"}},
        {44, {"2B 00"}},
        {48, {"2F 00"}},
        {52, {"33 00"}},
        {55, {"36 00"}},
        {59, {"3A 00", "40 00", "35 00"}},
        {62, {"15 00"}},
        {67, {"42 00"}},
        {148, {"93 00"}},
        {156, {"9B 00"}},
        {22, {"15 00"}},
        {30, {"15 00"}},
        {149, {"15 00"}},
    };
    for (Case const& c : cases) {
        // The value plays no part in the choice of read-backs; it just fills the one payload byte
        // that the length check expects.
        unsigned char const value = 7;
        W::Byte::Write::Command command(c.address, value);
        EXPECT_EQ(ReadBacks(command), c.readBacks) << c.address;
        EXPECT_EQ(command.code(), c.address);
        EXPECT_EQ(command.length(), 1u);
    }
}

// A command without a payload has all ones as its retention word, a write has 0. The file read is
// the exception: it carries the file number as payload and still has all ones.
TEST(WrenCommands, RetentionFollowsThePayloadButForTheFileRead) {
    EXPECT_EQ(W::Vo2::Read::Command().secondary(), AllOnes);
    EXPECT_EQ(W::TimestampedByte::Read::Command(53).secondary(), AllOnes);
    EXPECT_EQ(W::Summary::Command().secondary(), AllOnes);
    EXPECT_EQ(W::Weight::Read::Command().secondary(), AllOnes);
    unsigned char const value = 1;
    EXPECT_EQ(W::Byte::Write::Command(22, value).secondary(), 0u);
    EXPECT_EQ(W::Vo2::Write::Command(40).secondary(), 0u);
    EXPECT_EQ(W::File::Command(2).secondary(), AllOnes);
    // Shows that the file read does have a payload, the single byte 02 after code 6, so its
    // all-ones word above can't come from an empty one.
    EXPECT_EQ(WrenWire(W::File::Command(2)), "06 00 02");
}

// The seven bytes are the value, then the change time as packed decimal second, minute and hour,
// then binary day, month and year from 1920. The same reply is fed repeatedly, so each parse must
// replace what the one before left.
TEST(WrenReplies, ChangeTimesAndTheDualTimeByte) {
    W::TimestampedByte::Read::Command command(30);
    W::TimestampedByte::Read::Reply reply(command);
    // The dual time counts half hours from 48: (46 - 48) * 1800000 = -3600000 ms. The time bytes
    // 30 15 07 read as 07:15:30, and 106 is 2026.
    WrenFeed(reply, {46, 0x30, 0x15, 0x07, 24, 12, 106});
    EXPECT_EQ(reply.offset(), -3600000);
    EXPECT_EQ(reply.timestamp(), O::DateTime(2026, 12, 24, 7, 15, 30));
    // Day and month 0 mean no change time, and the result is a default DateTime even though the
    // time and year bytes are filled.
    WrenFeed(reply, {48, 0x30, 0x15, 0x07, 0, 0, 106});
    EXPECT_EQ(reply.offset(), 0);
    EXPECT_EQ(reply.timestamp(), O::DateTime());
    EXPECT_EQ(reply.value(), 48);
    // The upper end of the dual time: (96 - 48) * 1800000 = 86400000 ms, one whole day. Year byte
    // 0 with a real day and month is a valid stamp in 1920, so the year alone does not mark a
    // missing time.
    WrenFeed(reply, {96, 0, 0, 0, 1, 1, 0});
    EXPECT_EQ(reply.offset(), 86400000);
    EXPECT_EQ(reply.timestamp(), O::DateTime(1920, 1, 1, 0, 0, 0));
    // A reply of another length is refused.
    O::Gannet::Bytes shortMessage{30, 0, 1, 2, 3, 4, 5, 6};
    // Two code bytes and six payload bytes: one short of the seven that the value and its change
    // time take.
    EXPECT_THROW(reply.parse(shortMessage), O::Petrel::Underflow);

    W::TimeOfDay::Read::Command clock;
    W::TimeOfDay::Read::Reply time(clock);
    // The clock reply has the layout of the clock write: second, minute, hour, day, month, year.
    // Year byte 0 gives 1920.
    WrenFeed(time, {0x05, 0x04, 0x03, 2, 1, 0});
    EXPECT_EQ(time.time(), O::DateTime(1920, 1, 2, 3, 4, 5));

    W::Weight::Read::Command weight;
    W::Weight::Read::Reply pounds(weight);
    // The weight is in the first two bytes, low byte first. The six bytes behind it must be
    // present for the length but do not affect the value.
    WrenFeed(pounds, {0xA5, 0x00, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(pounds.weight(), 165.0);

    W::Birthday::Read::Command born;
    W::Birthday::Read::Reply birthday(born);
    // 31 February 1984 passes the parse and is refused when the birthday is asked for. The change
    // time behind it decodes on its own, so a bad date does not hide when it was set.
    WrenFeed(birthday, {31, 2, 64, 0, 0, 0, 1, 1, 100});
    EXPECT_THROW(birthday.birthday(), O::Exception::Argument<void>);
    EXPECT_EQ(birthday.timestamp(), O::DateTime(2020, 1, 1, 0, 0, 0));
}

// The payload is the width followed by two bytes for each column, the top pixel in the highest
// bit. Pixel (x, y) is in byte 1 + 2x + y / 8 under mask 0x80 >> (y % 8). For (3, 9) that is byte
// 1 + 6 + 1 = 8 and mask 0x40.
TEST(WrenLogo, PixelsLiveColumnByColumnAndTheFieldIsNeverCentred) {
    struct Case {
        unsigned x, y;
        std::size_t byte;
        unsigned char mask;
    } const cases[] = {{0, 0, 1, 0x80}, {0, 8, 2, 0x80}, {46, 15, 94, 0x01}, {3, 9, 8, 0x40}};
    for (Case const& c : cases) {
        O::Logo::Monochrome logo(47, 16);
        logo.pixel(c.x, c.y, true);
        W::Logo::Write::Command command(logo);
        orvodsim::Bytes const payload(command.data(), command.data() + command.length());
        // One width byte and 47 columns of two bytes make 95. Comparing the whole payload also
        // catches a pixel that lands in a second place.
        orvodsim::Bytes expected(95, 0);
        expected[0] = 47;
        expected[c.byte] = c.mask;
        EXPECT_EQ(payload, expected) << c.x << "," << c.y;
        // The simulator's own reading of the field agrees.
        EXPECT_TRUE(wr::unpackLogo(payload).at(c.x, c.y));

        // The way back changes the order: the wire goes column by column, while pixels() goes row
        // by row at y * 47 + x. Pixel (3, 9) comes from byte 8 and ends at index 9 * 47 + 3 = 426.
        W::Logo::Read::Command read;
        W::Logo::Read::Reply reply(read);
        WrenFeed(reply, payload);
        std::vector<bool> const pixels = reply.pixels();
        ASSERT_EQ(pixels.size(), 752u);
        // Exactly one of the 47 * 16 = 752 pixels may be set; without this count a reader that set
        // extra pixels would pass the next check.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), true), 1);
        EXPECT_TRUE(pixels[c.y * 47 + c.x]);
        EXPECT_EQ(reply.width(), 47u);
    }
}

// A logo too large and one too small fail in different ways. The size check refuses the large one
// as a whole, while a small one gets past it and fails at the first pixel it does not have.
TEST(WrenLogo, OnlyAWholeFieldIsSent) {
    O::Logo::Monochrome wide(48, 16);
    try {
        W::Logo::Write::Command command(wide);
        FAIL() << "a logo of 48 columns was taken";
    } catch (O::Exception::Argument<O::Logo::Monochrome&> const& refused) {
        // Addresses are compared because the exception must refer to the caller's own logo, not to
        // a copy.
        EXPECT_EQ(&refused.value(), &wide);
    }
    O::Logo::Monochrome high(47, 17);
    // The braces matter: with parentheses this statement would declare a variable named high
    // rather than build a command from the logo.
    EXPECT_THROW(W::Logo::Write::Command{high}, O::Exception::Argument<O::Logo::Monochrome&>);

    struct Case {
        unsigned width, height;
        unsigned value, position;
    } const smaller[] = {{40, 16, 40, 0}, {47, 10, 10, 1}};
    for (Case const& c : smaller) {
        O::Logo::Monochrome logo(c.width, c.height);
        try {
            W::Logo::Write::Command command(logo);
            FAIL() << c.width << "x" << c.height << " was taken";
        } catch (O::Exception::Argument<unsigned int> const& outside) {
            EXPECT_EQ(outside.value(), c.value);
            EXPECT_EQ(outside.position(), c.position);
        }
    }
}

// A summary is one count byte and 14 bytes for each week, so a count of 2 requires 1 + 2 * 14 = 29
// bytes. A payload that is longer or shorter is refused.
TEST(WrenSummary, TheCountFixesTheLength) {
    W::Summary::Command command;
    W::Summary::Reply reply(command);
    WrenFeed(reply, {0});
    EXPECT_EQ(reply.count(), 0u);

    wr::Week week;
    week.date = {2026, 12, 9};
    orvodsim::Bytes longer = wr::packSummary({week, week});
    longer.push_back(0);
    try {
        WrenFeed(reply, longer);
        FAIL() << "a longer summary was taken";
    } catch (O::Petrel::Overflow const& overflow) {
        // The sizes in the exception cover the payload without the two code bytes: 30 given where
        // 29 fit.
        EXPECT_EQ(overflow.maximum(), 29u);
        EXPECT_EQ(overflow.size(), 30u);
    }
    orvodsim::Bytes shorter = wr::packSummary({week, week});
    shorter.pop_back();
    EXPECT_THROW(WrenFeed(reply, shorter), O::Petrel::Underflow);
    // The refused payload announced two weeks, but none of them may show: after a failed parse the
    // reply counts 0 and index 0 is out of range.
    EXPECT_EQ(reply.count(), 0u);
    EXPECT_THROW(reply.date(0), O::Exception::OutOfRange<unsigned int>);
}

// A week with a last day starts six days before it. A week without one is still running, so it is
// marked incomplete and spans Monday to Sunday around its own date.
TEST(WrenSummary, WeeksAreDatedByTheirLastDayOrTheirMonday) {
    wr::Week finished;
    finished.duration = {107, 15, 30};
    finished.date = {2026, 12, 3};
    finished.end = orvodsim::curlew::Ymd{2026, 12, 6}; // a Sunday
    finished.exercises = 4;
    finished.kilocalories = 2480;
    // No last day is set, which is what makes this week incomplete. Wednesday 9 December falls in
    // the week from Monday the 7th to Sunday the 13th.
    wr::Week running;
    running.duration = {2, 0, 1};
    running.date = {2026, 12, 9}; // a Wednesday
    running.exercises = 1;

    W::Summary::Command command;
    W::Summary::Reply reply(command);
    orvodsim::Bytes const payload = wr::packSummary({finished, running});
    // The duration follows the count byte as packed decimal: 30 seconds, 15 minutes, then the
    // hours in two bytes, low first. 107 hours is 0107, sent as 07 01, so more than 99 hours fit.
    EXPECT_EQ(WrenHex(O::Gannet::Bytes(payload.begin() + 1, payload.begin() + 5)), "30 15 07 01");
    WrenFeed(reply, payload);
    ASSERT_EQ(reply.count(), 2u);

    O::Summary::Week const first = W::WeekOf(reply, 0);
    EXPECT_EQ(first.start(), O::Date(2026, 11, 30));
    EXPECT_EQ(first.end(), O::Date(2026, 12, 6));
    EXPECT_FALSE(first.incomplete());
    EXPECT_EQ(first.results().duration(), O::Duration(107u, 15, 30, 0));
    EXPECT_EQ(first.results().exercises(), 4u);
    // Kilocalories become calories: 2480 * 1000. The week has a single zone, which holds its whole
    // duration.
    EXPECT_EQ(first.results().consumption().calories(), 2480000u);
    EXPECT_EQ(first.results().zones(), std::vector<O::Duration>{O::Duration(107u, 15, 30, 0)});

    O::Summary::Week const second = W::WeekOf(reply, 1);
    EXPECT_EQ(second.start(), O::Date(2026, 12, 7));
    EXPECT_EQ(second.end(), O::Date(2026, 12, 13));
    EXPECT_TRUE(second.incomplete());

    // The week's own date must be a date even beside a valid last day.
    wr::Week broken = finished;
    broken.date = {2026, 13, 1};
    // The record has the right length, so parsing accepts month 13; the date is checked when the
    // week is built from the reply.
    WrenFeed(reply, wr::packSummary({broken}));
    EXPECT_THROW(W::WeekOf(reply, 0), O::Exception::Argument<void>);
}

namespace {

// The base record that the tests vary. The highest rate, 200, is deliberately above the stored
// maximum of 190, and the two zone times, 0:20:05 and 0:41:58, add up to the duration of 1:02:03.
wr::Exercise Recorded() {
    wr::Exercise e;
    e.index = 3;
    e.duration = {1, 2, 3};
    e.start = {7, 30, 15};
    e.date = {2026, 12, 8};
    e.upper = {0, 20, 5};
    e.lower = {0, 41, 58};
    e.kilocalories = 300;
    e.average = 140;
    e.highest = 200;
    e.hrmax = 190;
    e.limit = 150;
    return e;
}

// The percent is a fraction, 0.75 for three quarters. A missing one becomes NaN, which equals
// nothing, so a comparison fails instead of passing by chance.
float Percent(O::Heartrate::Sample const& sample) {
    return sample.percent().valid() ? sample.percent().value() : NAN;
}

} // namespace

// Two maxima are at work here. The average and highest rates are related to the stored 190, while
// hrmax() and the zone limits use the maximum raised to the highest rate, 200.
TEST(WrenExercise, RecordGivesStatisticsZonesAndEnergy) {
    W::File::Command command(3);
    W::File::Reply reply(command);
    WrenFeed(reply, wr::packExercise(Recorded()));
    W::Exercise const exercise(reply);

    EXPECT_EQ(exercise.index(), 3u);
    EXPECT_EQ(exercise.start(), O::DateTime(2026, 12, 8, 7, 30, 15));
    EXPECT_EQ(exercise.duration(), O::Duration(1u, 2, 3, 0));
    EXPECT_TRUE(exercise.identifier().empty());
    EXPECT_FALSE(exercise.name().valid());
    EXPECT_EQ(exercise.consumption().calories(), 300000u);
    // 300000 calories at 4.1868 joules each make 1256040.
    EXPECT_EQ(exercise.consumption().joules(), 1256040u);

    auto const& range = exercise.heartrate().range();
    EXPECT_FALSE(range.minimum().valid());
    EXPECT_EQ(range.average().value().bpm(), 140);
    EXPECT_FLOAT_EQ(Percent(range.average().value()), 140.0f / 190.0f);
    EXPECT_EQ(range.maximum().value().bpm(), 200);
    // A fraction above 1 is expected here, since 200 is divided by the stored 190 and not by the
    // raised maximum.
    EXPECT_FLOAT_EQ(Percent(range.maximum().value()), 200.0f / 190.0f);
    EXPECT_EQ(exercise.hrmax().value(), 200u);

    // The lower zone comes first in the list, although its effect is Second and the upper zone's
    // is First.
    ASSERT_EQ(exercise.zones().size(), 2u);
    auto const* lower = dynamic_cast<O::Heartrate::Zone const*>(exercise.zones()[0]);
    auto const* upper = dynamic_cast<O::Heartrate::Zone const*>(exercise.zones()[1]);
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(exercise.zones()[0]->inside(), O::Duration(0u, 41, 58, 0));
    EXPECT_EQ(exercise.zones()[1]->inside(), O::Duration(0u, 20, 5, 0));
    EXPECT_EQ(lower->effect().value(), O::Heartrate::Zone::Second);
    EXPECT_EQ(upper->effect().value(), O::Heartrate::Zone::First);
    EXPECT_EQ(lower->limit().minimum().bpm(), 0);
    EXPECT_FLOAT_EQ(Percent(lower->limit().minimum()), 0.0f);
    EXPECT_EQ(lower->limit().maximum().bpm(), 150);
    EXPECT_FLOAT_EQ(Percent(lower->limit().maximum()), 0.75f);
    // The upper zone begins one beat above the limit, 150 + 1, and its fraction is 151 / 200 =
    // 0.755.
    EXPECT_EQ(upper->limit().minimum().bpm(), 151);
    EXPECT_FLOAT_EQ(Percent(upper->limit().minimum()), 0.755f);
    EXPECT_EQ(upper->limit().maximum().bpm(), 200);
    // The top of the upper zone is the raised maximum itself: a fraction of 1.
    EXPECT_FLOAT_EQ(Percent(upper->limit().maximum()), 1.0f);
}

// Each case changes one edge of the base record and feeds it to the same reply.
TEST(WrenExercise, EdgesOfTheZoneLimitAndTheMaximum) {
    W::File::Command command(0);
    W::File::Reply reply(command);

    wr::Exercise top = Recorded();
    // The upper zone starts at the limit plus one, held in a byte: 255 + 1 wraps to 0.
    top.limit = 255;
    WrenFeed(reply, wr::packExercise(top));
    W::Exercise const wrapped(reply);
    auto const* upper = dynamic_cast<O::Heartrate::Zone const*>(wrapped.zones()[1]);
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->limit().minimum().bpm(), 0);

    // No maximum at all: samples without a percent rather than infinities.
    wr::Exercise none = Recorded();
    // Both must be 0: a highest rate above the stored maximum would raise it and give the percents
    // a divisor again.
    none.hrmax = 0;
    none.highest = 0;
    WrenFeed(reply, wr::packExercise(none));
    W::Exercise const unknown(reply);
    EXPECT_FALSE(unknown.heartrate().range().average().value().percent().valid());
    auto const* lower = dynamic_cast<O::Heartrate::Zone const*>(unknown.zones()[0]);
    ASSERT_TRUE(lower);
    EXPECT_FALSE(lower->limit().maximum().percent().valid());

    wr::Exercise broken = Recorded();
    broken.date = {2026, 2, 30};
    WrenFeed(reply, wr::packExercise(broken));
    // The record parses, and 30 February is refused when the exercise is built. Braces keep the
    // statement from declaring a variable named reply.
    EXPECT_THROW(W::Exercise{reply}, O::Exception::Argument<void>);
}

// The backslash in the expected text is just the C++ escape for a quotation mark, which Ascii85
// may produce; it is not part of the identifier.
TEST(WrenProduction, IdentifierIsTheAscii85OfTheModelAndSevenBytes) {
    W::Production::Read::Command command;
    W::Production::Read::Reply reply(command);
    WrenFeed(reply, wr::production({0x00, 0x26, 0x18, 0x77, 0x10, 0x04, 0x31}));
    EXPECT_EQ(reply.identifier(), u"!=8`+-5^q<\">K");
}
