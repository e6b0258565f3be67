// The Egret's alarm, power-save and calendar messages and its stamped byte
// byte for byte: what each write puts on the wire and how each reply reads.
#include "liborvo/egret/commands.h"
#include "liborvo/egret/features.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace O = Orvo;
namespace E = Orvo::Egret;

namespace {

// Writes bytes as two uppercase digits each, joined by single spaces: 0x45 then 0x06 gives "45
// 06", and no bytes give "". The wire strings below are compared as text, so they must keep this
// exact form.
std::string RecordsHex(O::Gannet::Bytes const& bytes) {
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        // High half first: 0x5C gives digits[5] and digits[12], "5C".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Serializes into an empty buffer, so the text starts with the command's code, low byte first, and
// the payload follows at once.
std::string RecordsWire(O::Petrel::Command const& command) {
    O::Gannet::Bytes bytes;
    command.serialize(bytes);
    return RecordsHex(bytes);
}

// Hands `reply` a received message of its code and `payload`.
void RecordsFeed(O::Petrel::Reply& reply, std::vector<unsigned char> const& payload) {
    // The code takes two bytes, low byte first, the order the commands are written in.
    O::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                             static_cast<unsigned char>(reply.code() >> 8)};
    message.insert(message.end(), payload.begin(), payload.end());
    reply.parse(message);
}

// Sundays is among the repeats handed to the alarm so that a repeat without a code can reach the
// write command. The seconds are zero because the wire carries only minute and hour.
O::Clock::Alarm RecordsAlarm(bool on, O::Clock::Alarm::Repeat repeat, unsigned char hour,
                             unsigned char minute) {
    O::Clock::Alarm alarm(O::Duration(60000u), {O::Clock::Alarm::Once, O::Clock::Alarm::Daily,
                                                O::Clock::Alarm::Workdays, O::Clock::Alarm::Sundays});
    alarm.active(on);
    alarm.repeat(repeat);
    alarm.moment(O::Time(hour, minute, 0));
    return alarm;
}

} // namespace

// After the code come the repeat byte, the minute and the hour, each decimal digit in its own half
// byte: 6:45 goes as 45 06. An alarm that is off sends repeat byte 0 whatever its repeat, but
// still its time.
TEST(EgretRecords, AlarmWritesCarryTheCodeOfTheRepeatAndTheBcdTime) {
    struct Case {
        bool on;
        O::Clock::Alarm::Repeat repeat;
        unsigned char hour, minute;
        char const* wire;
    } const cases[] = {
        {false, O::Clock::Alarm::Daily, 6, 45, "45 00 00 45 06"},
        {true, O::Clock::Alarm::Workdays, 23, 5, "45 00 02 05 23"},
        {true, O::Clock::Alarm::Once, 0, 0, "45 00 01 00 00"},
        {true, O::Clock::Alarm::Daily, 7, 30, "45 00 03 30 07"},
        // A repeat the unit has no code for goes as off.
        {true, O::Clock::Alarm::Sundays, 12, 59, "45 00 00 59 12"},
    };
    for (Case const& c : cases) {
        E::Alarm::Write::Command const command(RecordsAlarm(c.on, c.repeat, c.hour, c.minute));
        EXPECT_EQ(RecordsWire(command), c.wire) << c.wire;
        // Unlike the power-save and calendar writes, an alarm write brings no read of its own
        // along.
        EXPECT_TRUE(command.followers().empty());
    }
}

TEST(EgretRecords, AnAlarmReplyGivesItsCodeAndItsBcdTime) {
    E::Alarm::Read::Command command;
    E::Alarm::Read::Reply reply(command);
    // 0xEE is no pair of decimal digits, so a time taken from a wrong offset cannot pass. Only
    // offsets 0 (code), 6 (minute) and 7 (hour) are given real values.
    std::vector<unsigned char> record(13, 0xEE);
    record[0] = 3;
    record[6] = 0x30;
    record[7] = 0x07;
    RecordsFeed(reply, record);
    EXPECT_EQ(reply.code(), 3);
    EXPECT_EQ(reply.time(), O::Time(7, 30, 0));
    // An hour of 24 is none.
    record[7] = 0x24;
    // Parsing accepts the bad hour; the refusal comes only when time() decodes it.
    RecordsFeed(reply, record);
    EXPECT_THROW(reply.time(), O::Exception::Abstract);
}

// The payload is two bytes, the on flag, then minute and hour of the switch-off time and of the
// switch-on time. 22:00 to 7:15 goes as 00 22 15 07.
TEST(EgretRecords, APowerSaveWriteCarriesTheScheduleAndReadsItBack) {
    struct Case {
        O::PowerSave::Settings settings;
        char const* wire;
    } const cases[] = {
        {O::PowerSave::Settings(true, O::Time(22, 0, 0), O::Time(7, 15, 0)),
         "CA 00 00 00 01 00 22 15 07"},
        {O::PowerSave::Settings(false, O::Time(23, 5, 0), O::Time(6, 40, 0)),
         "CA 00 00 00 00 05 23 40 06"},
    };
    for (Case const& c : cases) {
        E::PowerSave::Write::Command const command(c.settings);
        EXPECT_EQ(RecordsWire(command), c.wire);
        // Must stop the test on failure, since the next check indexes the first follower.
        ASSERT_EQ(command.followers().size(), 1u);
        EXPECT_EQ(RecordsWire(dynamic_cast<O::Petrel::Command const&>(*command.followers()[0])),
                  "C9 00");
    }
    E::PowerSave::Read::Command read;
    E::PowerSave::Read::Reply reply(read);
    RecordsFeed(reply, {0x00, 0x00, 0x01, 0x30, 0x22, 0x15, 0x07});
    EXPECT_TRUE(reply.enabled());
    EXPECT_EQ(reply.lcd_off_time(), O::Time(22, 30, 0));
    EXPECT_EQ(reply.lcd_on_time(), O::Time(7, 15, 0));
    // The two leading bytes do not count towards the flag, which is the third byte.
    RecordsFeed(reply, {0xFF, 0xFF, 0x00, 0x30, 0x22, 0x15, 0x07});
    EXPECT_FALSE(reply.enabled());
}

TEST(EgretRecords, ACalendarWriteCarriesTheEncodedNameAndTheDateAndSharesItsReadBack) {
    O::Calendar::Event event = E::Calendar::Monitor::Prototype();
    event.active(true);
    event.date(O::Date(2012, 12, 24));
    event.name(u"Race");
    E::Calendar::Write::Command const command(event);
    // The name fills ten bytes: four encoded letters, FF as the end mark, then zeros. Day, month,
    // year and the active flag follow. The year counts from 1920: 0x5C is 92, so 2012.
    EXPECT_EQ(RecordsWire(command), "AD 00 33 42 44 46 FF 00 00 00 00 00 18 0C 5C 01");
    E::Calendar::Write::Command const another(E::Calendar::Monitor::Prototype());
    ASSERT_EQ(command.followers().size(), 1u);
    // Both commands return the very same list object, so a change to it would show in every
    // calendar write that shares it.
    EXPECT_EQ(&command.followers(), &another.followers());
    EXPECT_EQ(RecordsWire(dynamic_cast<O::Petrel::Command const&>(*command.followers()[0])),
              "AE 00");
    // Off, 1970, no name.
    EXPECT_EQ(RecordsWire(another), "AD 00 FF 00 00 00 00 00 00 00 00 00 01 01 32 00");
}

TEST(EgretRecords, ACalendarRecordHoldsAnEventUnlessAllItsBytesAreZero) {
    E::Calendar::Read::Command command;
    E::Calendar::Read::Reply reply(command);
    // For an empty record the date is the default one rather than an error, and the name ends
    // without any FF.
    RecordsFeed(reply, std::vector<unsigned char>(19, 0));
    EXPECT_FALSE(reply.defined());
    EXPECT_FALSE(reply.enabled());
    EXPECT_EQ(reply.date(), O::Date());
    EXPECT_EQ(reply.name(), u"");

    // Only a byte the unit keeps for itself: still an event, whose date is
    // none.
    std::vector<unsigned char> record(19, 0);
    record[18] = 1;
    RecordsFeed(reply, record);
    EXPECT_TRUE(reply.defined());
    // Day 0 of month 0 counts as an error once the record is defined, where the all-zero record
    // gave a default date.
    EXPECT_THROW(reply.date(), O::Exception::Abstract);

    // The first fourteen bytes are the payload written for this event above, the date in decimal;
    // five zeros fill the record up to 19.
    std::vector<unsigned char> race{0x33, 0x42, 0x44, 0x46, 0xFF, 0, 0, 0, 0, 0, 24, 12, 92, 1,
                                    0, 0, 0, 0, 0};
    RecordsFeed(reply, race);
    EXPECT_TRUE(reply.defined());
    EXPECT_TRUE(reply.enabled());
    EXPECT_EQ(reply.date(), O::Date(2012, 12, 24));
    EXPECT_EQ(reply.name(), u"Race");
}

TEST(EgretRecords, AStampedByteGivesItsValueInEveryViewAndItsChangeTime) {
    E::TimestampedByte::Read::Command command(21);
    E::TimestampedByte::Read::Reply reply(command);
    RecordsFeed(reply, {0xFE, 0x05, 0x04, 0x03, 0x2A, 0xB3});
    EXPECT_EQ(reply.value(), 0xFE);
    EXPECT_TRUE(reply.enabled());
    EXPECT_EQ(reply.measure(), 254.0);
    // Second, minute and hour are plain bytes; the date is packed into 0xB32A, low byte first. The
    // low five bits give day 10, the next four month 9, and the top seven 89 years after 1920,
    // 2009.
    EXPECT_EQ(reply.timestamp(), O::DateTime(2009, 9, 10, 3, 4, 5));
    RecordsFeed(reply, {0x00, 0x05, 0x04, 0x03, 0x00, 0x00});
    EXPECT_FALSE(reply.enabled());
    // A zero date makes the whole stamp the default one, even though the time bytes still say
    // 3:04:05.
    EXPECT_EQ(reply.timestamp(), O::DateTime());
}
