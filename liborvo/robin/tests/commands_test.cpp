// The Robin's commands byte for byte with their request words and
// read-backs, and its replies decoded from records the simulator packs.
#include "liborvo/constants/constants.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/robin/commands.h"
#include "liborvo/robin/tests/wire.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/user/held.h"
#include "tools/orvod-sim/robin.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace R = Orvo::Robin;
namespace O = Orvo;
namespace rb = orvodsim::robin;
using RobinWire::Feed;
using RobinWire::Hex;
using RobinWire::Payload;

namespace {

// All 32 bits set. The cases below compare it with a command's primary and secondary words; sleep
// alone expects a primary word of zero.
constexpr std::uint32_t RobinOnes = 0xFFFFFFFFu;

// Starts from the Robin's own limits and fixes everything except weight, activity and gender, so
// the other bytes of a user write are the same in each case: 13 08 4B for the 19th, month 8 and
// year 75, then BE 34 3A for 190, 52 and 58.
O::User::Settings RobinUser(double pounds, O::Activity::Level level, O::Gender gender) {
    O::User::Settings settings = O::User::HeldSettings(O::Constants::Robin::User());
    settings.weight(O::Weight::Sample(pounds));
    // The metric pair is 82 centimetres and 1 metre, which the write sends as the single byte B6,
    // or 182.
    settings.height(O::Height::Sample(O::Height::Metric(82, 1), O::Height::Imperial(0, 6)));
    settings.birthday(O::Date(1975, 8, 19));
    settings.gender(gender);
    settings.hrmax(190);
    settings.vo2max(52);
    settings.hrsit(58);
    settings.activity(level);
    return settings;
}

} // namespace

TEST(RobinMessages, EveryClassGivesItsCodeLengthWordsAndReadBacks) {
    struct Case {
        char const* what;
        // The commands differ in type, so each case builds its own behind the common base class.
        std::function<std::unique_ptr<O::Petrel::Command>()> make;
        unsigned code;
        // Counts the payload alone; size() gives two more.
        std::uint32_t length;
        std::uint32_t primary;
        std::uint32_t retention;
        // The codes of the follower commands, in the order they are listed.
        std::vector<unsigned> readBacks;
    };
    // The user and logo cases capture these two by reference, so both must outlive the loop that
    // calls the closures.
    O::User::Settings const user = RobinUser(150.0, O::Activity::Low, O::Male);
    O::Logo::Monochrome const logo(64, 24);
    // Some lengths follow from the arguments: the memory write has 4 bytes of fields and 3 of
    // data, 7 in all, and the logo 1 width byte and 64 x 24 / 8 = 192 picture bytes. Preferences,
    // settings, sleep and reset take their code as an argument, and the two writes among them also
    // take their read-back's: Write(201, 200) has code 201 and lists 200.
    Case const cases[] = {
        {"memory read", [] { return std::make_unique<R::Memory::Read::Command>(R::Memory::Ram, 0, 55); },
         70, 4, RobinOnes, 0, {}},
        {"memory write",
         [] { return std::make_unique<R::Memory::Write::Command>(R::Memory::Eeprom, 0, orvodsim::Bytes(3, 1)); },
         71, 7, RobinOnes, 0, {}},
        {"clock read", [] { return std::make_unique<R::Clock::Read::Command>(); }, 73, 0, RobinOnes, 0, {}},
        {"clock write", [] { return std::make_unique<R::Clock::Write::Command>(); }, 23, 21, RobinOnes, 0, {}},
        {"beep", [] { return std::make_unique<R::Beep::Command>(); }, 22, 0, RobinOnes, 0, {}},
        {"production", [] { return std::make_unique<R::Production::Read::Command>(); }, 16, 0, RobinOnes,
         RobinOnes, {}},
        {"user read", [] { return std::make_unique<R::User::Read::Command>(); }, 14, 0, RobinOnes, RobinOnes, {}},
        {"user write", [&] { return std::make_unique<R::User::Write::Command>(user); }, 13, 11, RobinOnes, 0,
         {14}},
        {"logo read", [] { return std::make_unique<R::Logo::Read::Command>(); }, 12, 0, RobinOnes, RobinOnes, {}},
        {"logo write", [&] { return std::make_unique<R::Logo::Write::Command>(logo); }, 9, 193, RobinOnes, 0,
         {12}},
        {"fitness tests", [] { return std::make_unique<R::Aptrix::Command>(); }, 1, 0, RobinOnes, RobinOnes, {}},
        {"own-zone read", [] { return std::make_unique<R::Varnel::Read::Command>(); }, 39, 0, RobinOnes,
         RobinOnes, {}},
        {"own-zone write", [] { return std::make_unique<R::Varnel::Write::Command>(); }, 38, 30, RobinOnes, 0,
         {39, 75}},
        {"own-zone result", [] { return std::make_unique<R::Varnel::Result::Command>(); }, 75, 0, RobinOnes,
         RobinOnes, {}},
        {"file", [] { return std::make_unique<R::File::Command>(7); }, 6, 2, RobinOnes, RobinOnes, {}},
        {"preferences read", [] { return std::make_unique<R::Preferences::Read::Command>(200); }, 200, 0,
         RobinOnes, RobinOnes, {}},
        {"preferences write", [] { return std::make_unique<R::Preferences::Write::Command>(201, 200); }, 201,
         27, RobinOnes, 0, {200}},
        {"settings read", [] { return std::make_unique<R::ExeSet::Read::Command>(202); }, 202, 1, RobinOnes, 0,
         {}},
        {"settings write", [] { return std::make_unique<R::ExeSet::Write::Command>(203, 202); }, 203, 40,
         RobinOnes, 0, {202}},
        {"sleep", [] { return std::make_unique<R::Sleep::Command>(204); }, 204, 0, 0, 0, {}},
        {"reset", [] { return std::make_unique<R::Reset::Command>(205); }, 205, 0, RobinOnes, 0, {}},
    };
    for (Case const& c : cases) {
        std::unique_ptr<O::Petrel::Command> const command = c.make();
        EXPECT_EQ(command->code(), c.code) << c.what;
        EXPECT_EQ(command->size(), 2 + c.length) << c.what;
        EXPECT_EQ(command->primary(), c.primary) << c.what;
        EXPECT_EQ(command->secondary(), c.retention) << c.what;
        std::vector<unsigned> readBacks;
        // Followers come as plain requests. The cast to a reference throws if one is not a Petrel
        // command, which fails the test instead of reading through a bad pointer.
        for (O::Gannet::Request* follower : command->followers())
            readBacks.push_back(dynamic_cast<O::Petrel::Command&>(*follower).code());
        EXPECT_EQ(readBacks, c.readBacks) << c.what;
    }
}

TEST(RobinMessages, MemoryAndFileCommandsCarryTheirFields) {
    R::Memory::Read::Command read(R::Memory::Ram, 0x1234, 55);
    // The count comes first (55 is 37), then the address with its low byte first, then the bank.
    EXPECT_EQ(Hex(Payload(read)), "37 34 12 01");
    read.count(45);
    // These are the steps of a 100-byte read: after 55 bytes the address is 0x1234 + 0x37 =
    // 0x126B, and 45 bytes (2D) remain. The same command object serves both chunks.
    read.address(0x126B);
    EXPECT_EQ(Hex(Payload(read)), "2D 6B 12 01");
    R::Memory::Read::Reply reply(read);
    // The reply is made after the count was changed and expects the 45 bytes now asked for, so 44
    // are too few.
    EXPECT_THROW(Feed(reply, orvodsim::Bytes(44, 0)), O::Petrel::Underflow);
    EXPECT_NO_THROW(Feed(reply, orvodsim::Bytes(45, 0)));

    // The write has the same four leading bytes as the read, here with bank 0, and the data
    // follows them.
    R::Memory::Write::Command write(R::Memory::Eeprom, 0x0102, {0xAA, 0xBB});
    EXPECT_EQ(Hex(Payload(write)), "02 02 01 00 AA BB");
    // The file number takes two bytes, low byte first, even when it fits in one.
    EXPECT_EQ(Hex(Payload(R::File::Command(255))), "FF 00");
}

TEST(RobinMessages, TheUserWriteRoundsTenthsAndUsesItsOwnOrder) {
    struct Case {
        double pounds;
        O::Activity::Level level;
        O::Gender gender;
        char const* bytes;
    };
    // Weight, height, day, month, year, gender, hrmax, VO2max, hrsit, code.
    Case const cases[] = {
        {154.34, O::Activity::Low, O::Male, "07 06 B6 13 08 4B 00 BE 34 3A 03"},
        {154.36, O::Activity::Top, O::Female, "08 06 B6 13 08 4B 01 BE 34 3A 00"},
        {44.0, O::Activity::Moderate, O::Male, "B8 01 B6 13 08 4B 00 BE 34 3A 02"},
        {439.0, O::Activity::High, O::Female, "26 11 B6 13 08 4B 01 BE 34 3A 01"},
    };
    // Weight goes out in tenths of a pound, low byte first: 154.34 rounds to 1543 (0x0607, sent 07
    // 06) and 154.36 to 1544 (0x0608). The activity codes run downwards from Low at 3 to Top at 0.
    for (Case const& c : cases) {
        O::User::Settings const settings = RobinUser(c.pounds, c.level, c.gender);
        EXPECT_EQ(Hex(Payload(R::User::Write::Command(settings))), c.bytes) << c.pounds;
    }
}

TEST(RobinMessages, TheUserReadTakesItsOwnLayout) {
    R::User::Read::Command command;
    rb::Person person;
    person.tenths = 1545;
    person.centimetres = 182;
    person.day = 19;
    person.month = 8;
    person.hrmax = 190;
    person.vo2max = 52;
    person.hrsit = 58;
    person.gender = 0xFF; // only bit 0 counts
    struct Case {
        int year, expectedYear, code;
        O::Activity::Level level;
    };
    // The two-digit year turns over between 20 and 21: 20 is read as 2020 and 21 as 1921. The last
    // case gives an activity code beyond the four known ones, and 200 is taken as Low.
    Case const cases[] = {{20, 2020, 0, O::Activity::Top},   {21, 1921, 1, O::Activity::High},
                          {0, 2000, 2, O::Activity::Moderate}, {99, 1999, 3, O::Activity::Low},
                          {75, 1975, 200, O::Activity::Low}};
    for (Case const& c : cases) {
        person.year = c.year;
        person.activity = c.code;
        R::User::Read::Reply reply(command);
        Feed(reply, rb::packPerson(person));
        EXPECT_EQ(reply.birthday(), O::Date(c.expectedYear, 8, 19)) << c.year;
        EXPECT_EQ(reply.activity(), c.level) << c.code;
        // The record holds 1545 tenths, so the reply has already divided by ten.
        EXPECT_DOUBLE_EQ(reply.weight(), 154.5);
        EXPECT_DOUBLE_EQ(reply.height(), 182.0);
        EXPECT_EQ(reply.hrmax(), 190);
        EXPECT_EQ(reply.vo2max(), 52);
        EXPECT_EQ(reply.hrsit(), 58);
        EXPECT_EQ(reply.gender(), 1);
    }
}

TEST(RobinMessages, TheLogoIsPackedByColumnsOfThreeBytes) {
    O::Logo::Monochrome corners(64, 24);
    corners.pixel(0, 0, true);
    corners.pixel(63, 23, true);
    corners.pixel(1, 9, true); // column 1, second group, second bit
    R::Logo::Write::Command write(corners);
    orvodsim::Bytes const payload = Payload(write);
    orvodsim::Bytes expected(193, 0);
    expected[0] = 64;
    expected[1] = 0x80;
    expected[192] = 0x01;
    // A pixel's byte is 1 + 3 * column + row / 8, and its bit is 0x80 shifted right by row % 8.
    // Column 1, row 9 gives byte 5 and 0x40; the far corner, column 63 and row 23, gives byte 192
    // and 0x01.
    expected[1 + 3 * 1 + 1] = 0x40;
    EXPECT_EQ(payload, expected);
    // The simulator's own reading of the bytes gives the same picture.
    EXPECT_EQ(rb::unpackLogo(payload), corners.pixels());

    R::Logo::Read::Command command;
    R::Logo::Read::Reply reply(command);
    // The payload of the write is fed back as the answer to the read, so this holds only while
    // both use one layout.
    Feed(reply, payload);
    EXPECT_EQ(reply.width(), 64u);
    EXPECT_EQ(reply.pixels(), corners.pixels());
}

TEST(RobinMessages, OnlyALogoOfTheFieldsSizeIsWritten) {
    // Each misses 64 x 24 by one in a single dimension, so the width and the height must both be
    // checked.
    O::Logo::Monochrome const narrow(63, 24), low(64, 23), wide(65, 24);
    for (O::Logo::Monochrome const* logo : {&narrow, &low, &wide}) {
        try {
            R::Logo::Write::Command command(*logo);
            ADD_FAILURE() << logo->width() << "x" << logo->height() << " taken";
        } catch (O::Exception::Argument<O::Logo::Monochrome&> const& refused) {
            // Compares addresses: the exception has to refer to the caller's own logo and not to a
            // copy.
            EXPECT_EQ(&refused.value(), logo);
            EXPECT_EQ(refused.position(), 0u);
        }
    }
}

TEST(RobinMessages, ALogoReplyWhoseWidthSplitsNoColumnsIsCorrupted) {
    R::Logo::Read::Command command;
    // The 192 picture bytes hold 1536 pixels, and none of these widths divides that number into
    // whole rows.
    for (unsigned width : {0u, 5u, 7u, 65u, 255u}) {
        R::Logo::Read::Reply reply(command);
        orvodsim::Bytes logo(193, 0xFF);
        logo[0] = static_cast<std::uint8_t>(width);
        try {
            Feed(reply, logo);
            ADD_FAILURE() << "width " << width << " taken";
        } catch (O::Petrel::Corrupted const& corrupted) {
            EXPECT_EQ(corrupted.code(), 12);
        }
        EXPECT_EQ(reply.width(), 0u) << "the refused reply keeps what it held";
    }
    // A width that divides the field gives as many rows as the bytes hold.
    R::Logo::Read::Reply reply(command);
    orvodsim::Bytes logo(193, 0);
    logo[0] = 96;
    logo[1] = 0x80;
    Feed(reply, logo);
    std::vector<bool> const pixels = reply.pixels();
    // Stops the test if the size is wrong, since the next line indexes the vector. The 1536 pixels
    // at width 96 make 16 rows.
    ASSERT_EQ(pixels.size(), 1536u);
    EXPECT_TRUE(pixels[0]);
}

TEST(RobinMessages, FitnessTestsAreReadUpToTheSlotsTheReplyHolds) {
    R::Aptrix::Command command;
    std::vector<rb::Test> tests;
    for (int i = 0; i < 17; ++i)
        tests.push_back({2010 + i, 1 + i % 12, 1 + i, 30 + i});
    struct Case {
        int count;
        unsigned read;
    };
    // The record has room for 17 tests, so claimed counts of 18 and 255 are cut to 17 and nothing
    // is read past the slots.
    for (Case const c : {Case{0, 0}, Case{2, 2}, Case{17, 17}, Case{18, 17}, Case{255, 17}}) {
        R::Aptrix::Reply reply(command);
        Feed(reply, rb::packTests(tests, c.count));
        ASSERT_EQ(reply.count(), c.read) << c.count;
        // With no tests, c.read - 1 would wrap round to the largest unsigned value.
        if (c.read > 0) {
            unsigned const last = c.read - 1;
            EXPECT_EQ(reply.date(last), O::Date(2010 + last, 1 + last % 12, 1 + last));
            EXPECT_EQ(reply.index(last), 30 + last);
        }
        // The index just past the last test is refused, which for an empty reply is index 0.
        EXPECT_THROW(reply.date(c.read), O::Exception::OutOfRange<unsigned int>);
    }
}

TEST(RobinMessages, TheIdentifierIsMadeFromTheProductionSerial) {
    R::Production::Read::Command command;
    struct Case {
        std::array<std::uint8_t, 7> serial;
        // A null pointer marks a case where only the length is checked.
        char16_t const* identifier;
    };
    Case const cases[] = {
        {{0, 0, 0, 0, 0, 0, 0}, u"!=&T)z!!!"},
        // 01 07 00 12 | 34 56 78 9A | BC DE
        {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE}, nullptr},
    };
    for (Case const& c : cases) {
        R::Production::Read::Reply reply(command);
        Feed(reply, rb::production(c.serial));
        std::u16string const identifier = reply.identifier();
        // Three bytes stand before the seven of the serial, ten in all, split 4, 4 and 2. The
        // whole groups give five characters each and the short one three: 5 + 5 + 3 = 13.
        if (c.identifier)
            EXPECT_EQ(identifier, c.identifier);
        else
            EXPECT_EQ(identifier.size(), 13u); // two whole groups and three characters
    }
}
