// The Curlew family's commands byte for byte, their retention words and
// read-backs, and replies decoded from records packed by the simulator's
// own codec of the family.
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/production.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/curlew.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace C = Orvo::Curlew;
namespace O = Orvo;
namespace cw = orvodsim::curlew;

namespace {

// A template because both the library's byte strings and the simulator's byte vectors are printed
// with it. Bytes come out as upper-case pairs with one space between them, and no bytes give an
// empty string.
template <typename Bytes>
std::string CurlewHex(Bytes const& bytes) {
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        // The byte is unsigned, so both indexes stay within 0 to 15: 0xFE picks digits 15 and 14,
        // "FE". A signed byte could index before the array.
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The whole message as sent: the two code bytes, low byte first, then the payload. CurlewPayload
// gives the payload alone, which is the form the simulator's pack functions produce.
std::string CurlewWire(O::Petrel::Command const& command) {
    O::Gannet::Bytes bytes;
    command.serialize(bytes);
    return CurlewHex(bytes);
}

// The bytes are copied, so the result stays valid when the command is a temporary that dies at the
// end of the calling expression.
orvodsim::Bytes CurlewPayload(O::Petrel::Command const& command) {
    return orvodsim::Bytes(command.data(), command.data() + command.length());
}

// Hands `payload` to `reply` as an answer under the reply's own code.
void CurlewFeed(O::Petrel::Reply& reply, orvodsim::Bytes const& payload) {
    // Low byte first, as commands are serialized: code 12 becomes 0C 00. Taking the code from the
    // reply means that a test feeding bad bytes fails on the payload and not on a mismatched code.
    O::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                             static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.data(), payload.size());
    reply.parse(message);
}

// The duration is left at zero because these tests look at the two limits alone.
O::Zone::Zone Band(unsigned char lower, unsigned char upper) {
    return O::Zone::Zone(
        O::Duration(),
        O::Limit<O::Heartrate::Sample>(O::Heartrate::Sample(lower), O::Heartrate::Sample(upper)));
}

constexpr std::uint32_t AllOnes = 0xFFFFFFFFu;

} // namespace

// Each row names a command's code, the word its secondary() must return and the read that must
// follow it. In this table the writes are the rows with a follower, and the follower is the read
// command of the same data.
TEST(CurlewMessages, RetentionWordsAndReadBacks) {
    struct Case {
        char const* what;
        // A factory and not a finished command, because the loop builds a second command from the
        // same row to compare the followers of the two.
        std::function<std::unique_ptr<O::Petrel::Command>()> make;
        unsigned code;
        std::uint32_t retention;
        int readBack; // the code of the one read-back, or -1 for none
    };
    // The write rows capture these three locals by reference, so they have to be declared before
    // the table and outlive the loop that calls the factories.
    O::Zone::ZoneTarget const target({Band(100, 119), Band(120, 139), Band(140, 160)});
    O::User::Settings const settings;
    O::Logo::Monochrome const logo(3, 3);
    Case const cases[] = {
        {"dual time read", [] { return std::make_unique<C::DualTime::Read::Command>(); }, 30,
         AllOnes, -1},
        {"dual time write", [] { return std::make_unique<C::DualTime::Write::Command>(0); }, 29, 0,
         30},
        {"clock read", [] { return std::make_unique<C::TimeOfDay::Read::Command>(); }, 28, AllOnes,
         -1},
        {"clock write",
         [] {
             return std::make_unique<C::TimeOfDay::Write::Command>(
                 O::DateTime(2020, 1, 2, 3, 4, 5));
         },
         27, 0, 28},
        {"zones read", [] { return std::make_unique<C::Zones::Read::Command>(); }, 41, AllOnes, -1},
        {"zones write", [&] { return std::make_unique<C::Zones::Write::Command>(target); }, 42, 0,
         41},
        {"first day", [] { return std::make_unique<C::Fdow::Command>(); }, 21, AllOnes, -1},
        {"cardio read", [] { return std::make_unique<C::Cardio::Read::Command>(); }, 4, 0, -1},
        {"sound", [] { return std::make_unique<C::Sound::Command>(1); }, 22, 0, -1},
        {"summary", [] { return std::make_unique<C::Summary::Command>(); }, 20, 0, -1},
        {"user read", [] { return std::make_unique<C::User::Read::Command>(); }, 14, AllOnes, -1},
        {"user write", [&] { return std::make_unique<C::User::Write::Command>(settings); }, 13, 0,
         14},
        {"logo read", [] { return std::make_unique<C::Logo::Read::Command>(); }, 12, AllOnes, -1},
        {"logo write", [&] { return std::make_unique<C::Logo::Write::Command>(logo); }, 9, 0, 12},
        {"tests", [] { return std::make_unique<C::Aptrix::Command>(); }, 1, AllOnes, -1},
        {"production", [] { return std::make_unique<C::Production::Read::Command>(); }, 16, AllOnes,
         -1},
        {"file", [] { return std::make_unique<C::File::Command>(3); }, 6, AllOnes, -1},
    };
    for (Case const& c : cases) {
        std::unique_ptr<O::Petrel::Command> const command = c.make();
        EXPECT_EQ(command->code(), c.code) << c.what;
        EXPECT_EQ(command->secondary(), c.retention) << c.what;
        EXPECT_EQ(command->primary(), AllOnes) << c.what;
        auto const& followers = command->followers();
        if (c.readBack < 0) {
            EXPECT_TRUE(followers.empty()) << c.what;
            continue;
        }
        // Fatal on purpose: the next lines index the first follower, which must not happen on an
        // empty list.
        ASSERT_EQ(followers.size(), 1u) << c.what;
        O::Gannet::Bytes read;
        followers[0]->serialize(read);
        // A read-back is its code and no payload, so the dual time write, for example, must be
        // followed by exactly 1E 00, code 30.
        EXPECT_EQ(read, (O::Gannet::Bytes{static_cast<unsigned char>(c.readBack), 0})) << c.what;
        // One shared read-back for every write of the class.
        EXPECT_EQ(c.make()->followers()[0], followers[0]) << c.what;
    }
}

// Four bytes carry three zones: the three lower limits and the last upper limit. The upper limits
// between them are not sent, and a reader rebuilds each as the next lower limit minus one, so 100,
// 120, 140, 160 gives 100-119, 120-139 and 140-160.
TEST(CurlewMessages, ZoneLimitsBothWays) {
    O::Zone::ZoneTarget const target({Band(100, 119), Band(120, 139), Band(140, 160)});
    std::array<cw::Band, 3> const bands{{{100, 119}, {120, 139}, {140, 160}}};
    C::Zones::Write::Command const write(target);
    EXPECT_EQ(CurlewWire(write), "2A 00 64 78 8C A0");
    EXPECT_EQ(CurlewPayload(write), cw::packZones(bands));

    struct Case {
        orvodsim::Bytes bytes;
    };
    // The second row is out of order on purpose. By the minus-one rule it reads as 50-255, 0-199
    // and 200-210: the reply passes such limits on without refusing or sorting them.
    Case const cases[] = {{{0x64, 0x78, 0x8C, 0xA0}}, {{50, 0, 200, 210}}, {{0, 0, 0, 0}}};
    for (Case const& c : cases) {
        C::Zones::Read::Command command;
        C::Zones::Read::Reply reply(command);
        CurlewFeed(reply, c.bytes);
        std::array<cw::Band, 3> const shown = cw::unpackZones(c.bytes);
        ASSERT_EQ(reply.count(), 3u);
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_EQ(reply.limit(i).minimum(), shown[i].lower)
                << CurlewHex(c.bytes) << " zone " << i;
            EXPECT_EQ(reply.limit(i).maximum(), shown[i].upper)
                << CurlewHex(c.bytes) << " zone " << i;
        }
    }
    C::Zones::Read::Command command;
    C::Zones::Read::Reply reply(command);
    CurlewFeed(reply, {50, 0, 200, 210});
    EXPECT_EQ(reply.limit(0).maximum(), 255); // 0 - 1 in eight bits
    // Three zones, so 2 is the last index and 3 the first one refused.
    EXPECT_THROW(reply.limit(3), O::Exception::OutOfRange<unsigned int>);

    // Each zone's upper limit but the last is overwritten by the next one.
    O::Zone::ZoneTarget const gaps({Band(90, 95), Band(110, 130), Band(150, 170)});
    // The bytes are 90, 110, 150 and 170. The limits 95 and 130 are lost, so a target with gaps
    // reads back as 90-109, 110-149 and 150-170.
    EXPECT_EQ(CurlewWire(C::Zones::Write::Command(gaps)), "2A 00 5A 6E 96 AA");
}

TEST(CurlewMessages, AZoneTargetOfOtherThanThreeZonesIsRefusedBeforeAnyByteIsSet) {
    O::Zone::ZoneTarget const two({Band(100, 119), Band(120, 139)});
    O::Zone::ZoneTarget const four({Band(1, 2), Band(3, 4), Band(5, 6), Band(7, 8)});
    O::Zone::ZoneTarget const none;
    // The targets are held by address so that the handler can check that the exception refers to
    // the caller's own object and not to a copy.
    for (O::Zone::ZoneTarget const* target : {&two, &four, &none}) {
        try {
            // The constructor itself must throw; the line after it runs only if the target was
            // taken.
            C::Zones::Write::Command const command(*target);
            ADD_FAILURE() << target->zones().size() << " zones taken";
        } catch (O::Exception::Argument<O::Zone::ZoneTarget&> const& refused) {
            EXPECT_EQ(&refused.value(), target);
            EXPECT_EQ(refused.position(), 0u);
        }
    }
}

// Offsets are in milliseconds and travel as one signed byte of half hours, 1800000 milliseconds
// each. Both directions are compared with the simulator's codec, and minus one hour is also
// checked as a literal byte.
TEST(CurlewMessages, DualTimeHalfHoursAreSignedBothWays) {
    constexpr long long HalfHour = 1800000;
    struct Case {
        long long offset;
        int halfHours;
    };
    // The division drops the remainder towards zero on both sides: 1799999 and -1799999 both give
    // 0, and 3600001 gives 2. Rounding down would turn -1799999 into -1.
    Case const cases[] = {
        {-3600000, -2}, {19800000, 11}, {-1799999, 0},  {1799999, 0},
        {-1800000, -1}, {3600001, 2},   {-5400000, -3},
    };
    for (Case const& c : cases) {
        C::DualTime::Write::Command const write(c.offset);
        ASSERT_EQ(write.length(), 1u);
        EXPECT_EQ(write.data()[0], cw::packDualTime(c.halfHours)) << c.offset;
    }
    // Minus one hour is -2 half hours, which is FE in two's complement; 1D is code 29.
    EXPECT_EQ(CurlewWire(C::DualTime::Write::Command(-3600000)), "1D 00 FE");

    // The bytes sit on both sides of the sign change: 0x7F is 127 half hours and 0x80 is -128.
    // HalfHour is a long long, so the expected product is computed in that type.
    for (int byte : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
        C::DualTime::Read::Command command;
        C::DualTime::Read::Reply reply(command);
        CurlewFeed(reply, {static_cast<std::uint8_t>(byte)});
        EXPECT_EQ(reply.offset(), cw::unpackDualTime(static_cast<std::uint8_t>(byte)) * HalfHour)
            << byte;
    }
    // What was written as minus one hour reads back as minus one hour.
    C::DualTime::Read::Command command;
    C::DualTime::Read::Reply reply(command);
    CurlewFeed(reply, {0xFE});
    EXPECT_EQ(reply.offset(), -3600000);
}

TEST(CurlewMessages, TheClockFirstDayAndSound) {
    // Seconds, minutes, hours, day and month are sent as decimal digit pairs, so 56 seconds is
    // 0x56. The year is a plain binary count from 1920: 2009 - 1920 = 89, which is 0x59.
    EXPECT_EQ(CurlewWire(C::TimeOfDay::Write::Command(O::DateTime(2009, 5, 1, 12, 34, 56))),
              "1B 00 56 34 12 01 05 59");
    C::TimeOfDay::Read::Command clock;
    C::TimeOfDay::Read::Reply time(clock);
    // The same order read back: second 5, minute 4, hour 3, day 2, month 1. Year byte 0 is 1920,
    // the earliest year the field can hold.
    CurlewFeed(time, {0x05, 0x04, 0x03, 2, 1, 0});
    EXPECT_EQ(time.time(), O::DateTime(1920, 1, 2, 3, 4, 5));

    // The top two byte values are included with the small ones, so the day given for a large byte
    // is held to the simulator's rule as well.
    for (int byte : {0, 1, 2, 3, 4, 5, 254, 255}) {
        C::Fdow::Command command;
        C::Fdow::Reply reply(command);
        CurlewFeed(reply, {static_cast<std::uint8_t>(byte)});
        EXPECT_EQ(static_cast<int>(reply.day()), cw::firstDayOf(static_cast<std::uint8_t>(byte)))
            << byte;
    }

    // Both results are the two lowest bits of the argument: 7 gives 3, and 0x102 gives 2.
    EXPECT_EQ(CurlewWire(C::Sound::Command(7)), "16 00 03");
    EXPECT_EQ(CurlewWire(C::Sound::Command(0x102)), "16 00 02");
}

TEST(CurlewMessages, WeeklySummariesReadEveryField) {
    cw::Week week;
    week.duration = {5, 43, 21};
    week.date = {2021, 3, 8};
    week.end = {2021, 3, 14};
    week.target = {6, 0, 0};
    week.exercises = 4;
    week.kilocalories = 2345;
    week.targetKilocalories = 3000;
    week.metres = 0x0186A0; // 100 km
    week.zones = {{{1, 2, 3}, {2, 3, 4}, {0, 59, 58}}};
    week.targetZones = {{{2, 0, 0}, {3, 0, 0}, {1, 0, 0}}};
    week.targeted = true;
    week.feedback = 7;
    week.advice = 9;
    // Copying the first week and changing a few fields shows that each getter uses its record
    // index: the date must match in both records while the end, distance and targeted flag differ.
    cw::Week endless = week; // its last day is no date
    endless.end = {2009, 2, 31};
    // The largest distance three bytes can hold, 16777215 metres, expected below as 16777.215
    // kilometres.
    endless.metres = 0xFFFFFF;
    endless.targeted = false;

    C::Summary::Command command;
    C::Summary::Reply reply(command);
    CurlewFeed(reply, cw::packSummary({week, endless}));
    ASSERT_EQ(reply.count(), 2u);
    EXPECT_EQ(reply.duration(0), O::Duration(5u, 43, 21, 0));
    EXPECT_EQ(reply.date(0), O::Date(2021, 3, 8));
    EXPECT_EQ(reply.end(0).value(), O::Date(2021, 3, 14));
    EXPECT_EQ(reply.target(0), O::Duration(6u, 0, 0, 0));
    EXPECT_EQ(reply.exercises(0), 4u);
    // The week built above sets no target for the number of exercises, and the reply gives 0.
    EXPECT_EQ(reply.targetExercises(0), 0u);
    EXPECT_EQ(reply.calories(0), 2345u);
    EXPECT_EQ(reply.targetCalories(0), 3000u);
    EXPECT_EQ(reply.kilometers(0), 100.0);
    EXPECT_EQ(reply.zone(0, 0), O::Duration(1u, 2, 3, 0));
    EXPECT_EQ(reply.zone(0, 2), O::Duration(0u, 59, 58, 0));
    EXPECT_EQ(reply.targetZone(0, 1), O::Duration(3u, 0, 0, 0));
    EXPECT_TRUE(reply.targeted(0));
    EXPECT_EQ(reply.feedback(0), 7);
    EXPECT_EQ(reply.advice(0), 9);
    // An impossible last day makes only the end invalid. It does not throw, and the rest of the
    // record still reads, as the next lines check.
    EXPECT_FALSE(reply.end(1).valid());
    EXPECT_EQ(reply.date(1), O::Date(2021, 3, 8));
    EXPECT_EQ(reply.kilometers(1), 16777.215);
    EXPECT_FALSE(reply.targeted(1));
    // Record and zone indexes are checked separately: with two records and three zones, 2 and 3
    // are the first values refused.
    EXPECT_THROW(reply.duration(2), O::Exception::OutOfRange<unsigned int>);
    EXPECT_THROW(reply.zone(0, 3), O::Exception::OutOfRange<unsigned int>);
}

// The first payload byte is the record count and fixes the length at 1 + count * record size. A
// full summary is 1 + 17 * 41 = 698 bytes and a full test list 1 + 60 * 6 = 361. One byte more or
// less must be refused, with the exact sizes in the exception.
TEST(CurlewMessages, SummaryAndTestPayloadsMustHoldExactlyTheirCount) {
    struct Case {
        char const* what;
        std::function<std::unique_ptr<O::Petrel::Reply>(O::Petrel::Command const&)> make;
        std::uint32_t record;
        unsigned most;
    };
    C::Summary::Command summary;
    C::Aptrix::Command tests;
    Case const cases[] = {
        {"summary",
         [](O::Petrel::Command const& c) { return std::make_unique<C::Summary::Reply>(c); }, 41,
         17},
        {"tests", [](O::Petrel::Command const& c) { return std::make_unique<C::Aptrix::Reply>(c); },
         6, 60},
    };
    // Paired with the cases by index, so the two arrays must keep the same order.
    O::Petrel::Command const* const commands[] = {&summary, &tests};
    for (std::size_t i = 0; i < 2; ++i) {
        Case const& c = cases[i];
        std::unique_ptr<O::Petrel::Reply> reply = c.make(*commands[i]);
        CurlewFeed(*reply, {0}); // no records
        for (unsigned n : {1u, c.most}) {
            orvodsim::Bytes payload(1 + n * c.record, 0);
            payload[0] = static_cast<std::uint8_t>(n);
            // Records of zeros are enough here, because parsing checks the count against the
            // length and leaves dates to the getters.
            CurlewFeed(*reply, payload);
            EXPECT_EQ(reply->length(), 1 + n * c.record) << c.what;
            payload.push_back(0);
            try {
                CurlewFeed(*reply, payload);
                ADD_FAILURE() << c.what << " took one byte more";
            } catch (O::Petrel::Overflow const& e) {
                // Past the last record the message's own bound is the one
                // broken, counted with the code.
                std::uint32_t const lead = n == c.most ? 2 : 0;
                // One summary record and a spare byte report 43 against 42. With 17 records the
                // message bound reports 701 against 700, since both figures then include the two
                // code bytes.
                EXPECT_EQ(e.maximum(), lead + 1 + n * c.record) << c.what;
                EXPECT_EQ(e.size(), lead + 2 + n * c.record) << c.what;
            }
            // The payload has one byte too many at this point, so this cuts two and leaves it one
            // short of what its count byte declares: 41 bytes for a single summary.
            payload.resize(n * c.record);
            try {
                CurlewFeed(*reply, payload);
                ADD_FAILURE() << c.what << " took one byte less";
            } catch (O::Petrel::Underflow const& e) {
                EXPECT_EQ(e.minimum(), 1 + n * c.record) << c.what;
                EXPECT_EQ(e.size(), n * c.record) << c.what;
            }
        }
        // Messages outside the reply's bounds are refused before the payload
        // is looked at: an empty payload, and one record past the last.
        EXPECT_THROW(CurlewFeed(*reply, {}), O::Petrel::Underflow) << c.what;
        // Count and length agree here, so the cap on records is the only rule broken: 18 summaries
        // in 739 bytes, or 61 tests in 367.
        orvodsim::Bytes past(1 + (c.most + 1) * c.record, 0);
        past[0] = static_cast<std::uint8_t>(c.most + 1);
        EXPECT_THROW(CurlewFeed(*reply, past), O::Petrel::Overflow) << c.what;
    }

    // A refused payload leaves the reply as it was.
    C::Summary::Reply kept(summary);
    CurlewFeed(kept, cw::packSummary({cw::Week{}}));
    // Two records that claim to be three: 83 bytes where the count asks for 124. The reply must
    // still show the single week it parsed before.
    orvodsim::Bytes lying = cw::packSummary({cw::Week{}, cw::Week{}});
    lying[0] = 3;
    EXPECT_THROW(CurlewFeed(kept, lying), O::Petrel::Underflow);
    EXPECT_EQ(kept.count(), 1u);
    EXPECT_EQ(kept.date(0), O::Date(2000, 1, 1));
}

TEST(CurlewMessages, FitnessTestRecords) {
    C::Aptrix::Command command;
    C::Aptrix::Reply reply(command);
    // The count comes first, then the packed records back to back; it must match the number of
    // records the loop appends.
    orvodsim::Bytes payload{2};
    for (cw::Test const& test :
         {cw::Test{{2020, 3, 4}, 45, 18, 30}, cw::Test{{2009, 12, 31}, 60, 7, 5}}) {
        orvodsim::Bytes const record = cw::packTest(test);
        payload.insert(payload.end(), record.begin(), record.end());
    }
    CurlewFeed(reply, payload);
    ASSERT_EQ(reply.count(), 2u);
    EXPECT_EQ(reply.date(0), O::Date(2020, 3, 4));
    EXPECT_EQ(reply.time(0), O::Time(18, 30, 0));
    EXPECT_EQ(reply.index(0), 45);
    EXPECT_EQ(reply.date(1), O::Date(2009, 12, 31));
    EXPECT_EQ(reply.time(1), O::Time(7, 5, 0));
    EXPECT_THROW(reply.index(2), O::Exception::OutOfRange<unsigned int>);

    payload[1] = 0; // day 0
    // A bad day does not stop the parse. The date is built when it is asked for, so the exception
    // comes from the getter, and a caller must expect it there.
    CurlewFeed(reply, payload);
    EXPECT_THROW(reply.date(0), O::Exception::Argument<void>);
}

TEST(CurlewMessages, TheUserRecordBothWays) {
    struct Case {
        int year;
        int full;
    };
    // The record keeps two digits of the year, and these rows fix where the century turns: 20 is
    // still 2020, while 21 is already 1921.
    Case const cases[] = {{0, 2000}, {20, 2020}, {21, 1921}, {99, 1999}};
    for (Case const& c : cases) {
        cw::Person person;
        // More than one byte can hold: if the high byte were dropped, 300 would read as 44.
        person.pounds = 300;
        person.centimetres = 201;
        person.day = 29;
        person.month = 2;
        person.year = c.year;
        // 29 February exists only in the leap years of the table, 2000 and 2020. The other two
        // rows need the 28th, or the expected date would itself be invalid.
        person.day = c.year % 4 == 0 ? 29 : 28;
        person.gender = 1;
        person.activity = 3;
        person.vo2max = 61;
        person.hrmax = 201;
        person.hrsit = 45;
        C::User::Read::Command command;
        C::User::Read::Reply reply(command);
        CurlewFeed(reply, cw::packPerson(person));
        EXPECT_EQ(reply.birthday(), O::Date(c.full, 2, static_cast<unsigned short>(person.day)))
            << c.year;
        EXPECT_EQ(reply.weight(), 300.0);
        EXPECT_EQ(reply.height(), 201.0);
        EXPECT_EQ(reply.gender(), 1);
        EXPECT_EQ(reply.activity(), 3);
        EXPECT_EQ(reply.vo2max(), 61);
        EXPECT_EQ(reply.hrmax(), 201);
        EXPECT_EQ(reply.hrsit(), 45);
    }

    using O::Height::Imperial;
    using O::Height::Metric;
    // The limits are wide so that the values below pass through unclipped and the narrowing seen
    // is that of the command: 65537.5 pounds has to fit.
    O::Limit<O::Weight::Sample> const weights(O::Weight::Sample(1.0), O::Weight::Sample(70000.0));
    O::Height::Sample const low(Metric(1), Imperial(1)), high(Metric(300), Imperial(100));
    // Weight, height in centimetres and gender vary; the rest is fixed, so one set of expected
    // values serves all the rows. The inches stay at 70 throughout, which shows that the command
    // takes the metric height.
    auto const settings = [&](double pounds, unsigned centimeters, O::Optional<O::Gender> gender) {
        return O::User::Settings(
            O::Limited<O::Date>(O::Date(2004, 7, 9),
                                O::Limit<O::Date>(O::Date(1900, 1, 1), O::Date(2100, 1, 1))),
            gender, O::Limited<O::Weight::Sample>(O::Weight::Sample(pounds), weights),
            O::Limited<O::Height::Sample>(O::Height::Sample(Metric(centimeters), Imperial(70)),
                                          O::Limit<O::Height::Sample>(low, high)),
            O::Limited<unsigned char>(190, O::Limit<unsigned char>(0, 255)),
            O::Limited<unsigned char>(50, O::Limit<unsigned char>(0, 255)),
            O::Limited<unsigned char>(44, O::Limit<unsigned char>(0, 255)),
            O::Enum<O::Activity::Level>(O::Activity::Moderate,
                                        {O::Activity::Low, O::Activity::Moderate}));
    };
    struct Write {
        char const* what;
        O::User::Settings settings;
        unsigned pounds, centimetres;
        int gender;
    };
    // Fractions are cut off and high bits dropped: 165.9 becomes 165, 65537.5 becomes 65537 -
    // 65536 = 1, and 290 centimetres becomes 34. An unset gender is sent as 0, the same byte as
    // male.
    Write const writes[] = {
        {"female", settings(165.9, 178, O::Optional<O::Gender>(O::Female)), 165, 178, 1},
        {"male", settings(65537.5, 120, O::Optional<O::Gender>(O::Male)), 1, 120, 0},
        {"no gender", settings(100.0, 290, O::Optional<O::Gender>()), 100, 290 - 256, 0},
    };
    for (Write const& w : writes) {
        C::User::Write::Command const command(w.settings);
        ASSERT_EQ(command.length(), 12u);
        std::uint8_t flags = 0;
        // The simulator unpacks the write, so the test checks each field by name and not by its
        // offset in the payload.
        cw::Person const sent = cw::unpackPersonWrite(CurlewPayload(command), &flags);
        EXPECT_EQ(sent.pounds, w.pounds) << w.what;
        EXPECT_EQ(sent.centimetres, w.centimetres) << w.what;
        EXPECT_EQ(sent.day, 9) << w.what;
        EXPECT_EQ(sent.month, 7) << w.what;
        EXPECT_EQ(sent.year, 4) << w.what;
        EXPECT_EQ(sent.gender, w.gender) << w.what;
        EXPECT_EQ(sent.activity, 1) << w.what;
        EXPECT_EQ(sent.vo2max, 44) << w.what;
        EXPECT_EQ(sent.hrmax, 190) << w.what;
        EXPECT_EQ(sent.hrsit, 50) << w.what;
        EXPECT_EQ(flags, 0x06) << w.what;
    }
}

namespace {

// A one-bit-per-pixel logo that says it has more bits.
class DeepLogo : public O::Logo::Monochrome {
public:
    using Monochrome::Monochrome;
    unsigned int bpp() const override { return 2; }
};

cw::Picture CurlewPicture(unsigned width, unsigned height) {
    cw::Picture p;
    p.width = width;
    p.height = height;
    p.dark.assign(width * height, false);
    // The first condition holds where x and y are equal modulo 5, so neighbouring rows differ by
    // one column and a picture placed one row too high or low does not match. Pixels are stored
    // row by row.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            p.dark[y * width + x] = (x * 7 + y * 3) % 5 == 0 || x == y;
    return p;
}

} // namespace

TEST(CurlewMessages, TheLogoIsCentredInItsSixteenRowsBothWays) {
    // The sizes cover an even number of spare rows, the full 47 x 16 field, a single pixel, and an
    // odd height whose spare rows cannot be split evenly.
    for (auto size : {std::make_pair(40u, 10u), std::make_pair(47u, 16u), std::make_pair(1u, 1u),
                      std::make_pair(13u, 7u)}) {
        cw::Picture const picture = CurlewPicture(size.first, size.second);
        O::Logo::Monochrome const logo(picture.width, picture.dark);
        C::Logo::Write::Command const write(logo);
        EXPECT_EQ(CurlewPayload(write), cw::packLogo(picture)) << size.first << "x" << size.second;

        // Read back: the whole field, the picture in its rows.
        C::Logo::Read::Command command;
        C::Logo::Read::Reply reply(command);
        CurlewFeed(reply, cw::packLogo(picture));
        // The expected field has all sixteen rows, since the reply returns the stored field and
        // does not trim the blank rows around the picture.
        cw::Picture const field = cw::unpackLogo(cw::packLogo(picture));
        EXPECT_EQ(reply.width(), size.first);
        EXPECT_EQ(reply.pixels(), field.dark) << size.first << "x" << size.second;
    }
    // 40 x 10 lands in rows 3 to 12.
    cw::Picture const picture = CurlewPicture(40, 10);
    cw::Picture const field = cw::unpackLogo(
        CurlewPayload(C::Logo::Write::Command(O::Logo::Monochrome(40, picture.dark))));
    // (16 - 10) / 2 = 3 blank rows lie above the picture. The row tests come first because y - 3
    // is unsigned: for rows 0 to 2 it would wrap to a huge index, and past row 12 it would leave
    // the picture.
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 40; ++x)
            EXPECT_EQ(field.at(x, y), y >= 3 && y <= 12 && picture.at(x, y - 3)) << x << "," << y;

    C::Logo::Read::Command command;
    C::Logo::Read::Reply reply(command);
    orvodsim::Bytes wide(cw::kLogoLength, 0);
    // The width is the first byte. The payload length is right, so one column over the limit of 47
    // is the only ground for refusal.
    wide[0] = 48;
    try {
        CurlewFeed(reply, wide);
        ADD_FAILURE() << "a width of 48 taken";
    } catch (O::Petrel::Corrupted const& e) {
        EXPECT_EQ(e.code(), 12u);
    }
    // Nothing was parsed into this reply before, so a width still at 0 shows that the refused byte
    // was not stored.
    EXPECT_EQ(reply.width(), 0u);
}

TEST(CurlewMessages, ALogoTooWideTooHighOrTooDeepIsRefused) {
    // Each logo breaks one limit by one step: 48 columns, 17 rows, or two bits per pixel. The deep
    // one has the largest size that is accepted, so its depth alone can be the reason.
    O::Logo::Monochrome const wide(48, 8), high(47, 17);
    DeepLogo const deep(47, 16);
    for (O::Logo::Monochrome const* logo :
         std::initializer_list<O::Logo::Monochrome const*>{&wide, &high, &deep}) {
        try {
            C::Logo::Write::Command const command(*logo);
            ADD_FAILURE() << logo->width() << "x" << logo->height() << " taken";
        } catch (O::Exception::Argument<O::Logo::Monochrome&> const& refused) {
            EXPECT_EQ(&refused.value(), logo);
            EXPECT_EQ(refused.position(), 0u);
        }
    }
}

TEST(CurlewMessages, TheProductionRecordAndTheUnitIdentifier) {
    struct Case {
        unsigned model;
        char16_t const* identifier;
    };
    Case const cases[] = {
        {C::Production::Model::Pipit, u"!<E0#z!!"},
        {C::Production::Model::Siskin, u"!<N6$z!!"},
        {C::Production::Model::Linnet, u"!<W<%z!!"},
        {C::Production::Model::Dunlin, u"!<`B&z!!"},
    };
    C::Production::Read::Command command;
    C::Production::Read::Reply reply(command);
    // An all-zero record of the shorter length, so the differences between the identifiers below
    // come from the model argument alone.
    CurlewFeed(reply, orvodsim::Bytes(75, 0));
    for (Case const& c : cases)
        EXPECT_EQ(reply.identifier(c.model), c.identifier) << c.model;

    // Bytes 7-10 and 16-17 of either length, nothing else.
    for (std::size_t length : {75u, 82u}) {
        C::Production::Read::Reply record(command);
        CurlewFeed(record, cw::production({0xDE, 0xAD, 0xBE, 0xEF}, {0xCA, 0xFE}, length));
        // Both lengths must give the same identifier: the seven further bytes of the longer record
        // play no part in it.
        EXPECT_EQ(record.identifier(3), u"!<W>YXhO8HrV") << length;
    }

    // A length between the two is corrupted, and the record kept.
    CurlewFeed(reply, cw::production({0xDE, 0xAD, 0xBE, 0xEF}, {0xCA, 0xFE}, 82));
    // The two ends of the gap between the accepted lengths, 75 and 82. The record parsed just
    // above must still answer after each refusal.
    for (std::size_t length : {76u, 81u}) {
        try {
            CurlewFeed(reply, orvodsim::Bytes(length, 0));
            ADD_FAILURE() << length << " bytes taken";
        } catch (O::Petrel::Corrupted const& e) {
            EXPECT_EQ(e.code(), 16u);
        }
        EXPECT_EQ(reply.identifier(3), u"!<W>YXhO8HrV") << length;
    }
    // Outside the range the exceptions differ: under 75 bytes is an underflow and over 82 an
    // overflow, while a wrong length between them counts as corrupted.
    EXPECT_THROW(CurlewFeed(reply, orvodsim::Bytes(74, 0)), O::Petrel::Underflow);
    EXPECT_THROW(CurlewFeed(reply, orvodsim::Bytes(83, 0)), O::Petrel::Overflow);
}
