// The Ibis's commands byte for byte and its replies decoded from records
// packed by the simulator's own codec of the Ibis.
#include "liborvo/ibis/commands.h"
#include "liborvo/ibis/monitor.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/ibis.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace I = Orvo::Ibis;
namespace O = Orvo;
namespace ib = orvodsim::ibis;

namespace {

// Bytes come out as two upper-case digits each, parted by single spaces, so {0x0B, 0x07} gives "0B
// 07" and no bytes give an empty string. The expected wire strings in the tests depend on exactly
// this spelling.
std::string IbisHex(std::vector<unsigned char> const& bytes) {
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

// The payload of `command`, without its code.
orvodsim::Bytes IbisPayload(O::Petrel::Command const& command) {
    // The bytes are copied out, so the result stays usable after a temporary command is gone, as
    // in the calls that build the command inside the argument.
    return orvodsim::Bytes(command.data(), command.data() + command.length());
}

std::string IbisWire(O::Petrel::Command const& command) {
    return IbisHex(IbisPayload(command));
}

// Codes keep the order of the followers, and the callers compare that order too. The cast is to a
// reference: a follower that is no Petrel command throws std::bad_cast and fails the test instead
// of being skipped.
std::vector<unsigned> FollowerCodes(O::Petrel::Command const& command) {
    std::vector<unsigned> codes;
    for (O::Gannet::Request* follower : command.followers())
        codes.push_back(dynamic_cast<O::Petrel::Command&>(*follower).code());
    return codes;
}

// Hands `payload` to `reply` as an answer under the reply's own code.
void IbisFeed(O::Petrel::Reply& reply, orvodsim::Bytes const& payload) {
    // The code goes in front, low byte first: code 17 becomes 11 00. Taking it from the reply
    // itself means that a test of a payload cannot fail over a mismatched code. What parse()
    // throws passes through to the caller, which the length tests rely on.
    O::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                             static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.data(), payload.size());
    reply.parse(message);
}

} // namespace

TEST(IbisName, LengthAndCharacters) {
    EXPECT_EQ(I::User_name::Characters().size(), 120u);
    // Ten characters fill the payload, the last one with the end mark.
    I::User_name::Write::Command ten(u"ABCDEFGHIJ");
    orvodsim::Bytes const full = IbisPayload(ten);
    EXPECT_EQ(full.size(), 10u);
    // A non-zero last byte shows that the tenth character is still there and was not given up for
    // a terminator.
    EXPECT_NE(full[9], 0);
    EXPECT_EQ(FollowerCodes(ten), std::vector<unsigned>{32});
    // An empty name is still sent at full width, as ten zero bytes.
    EXPECT_EQ(IbisWire(I::User_name::Write::Command(u"")), "00 00 00 00 00 00 00 00 00 00");

    try {
        // The constructor itself has to refuse, before there is anything to send. FAIL() is
        // reached only when it does not throw, and then leaves the test at once. The exception
        // carries the length, 11, with the accepted range 0 to 10.
        I::User_name::Write::Command eleven(u"ABCDEFGHIJK");
        FAIL() << "eleven characters taken";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.value(), 11u);
        EXPECT_EQ(refused.limit().minimum(), 0u);
        EXPECT_EQ(refused.limit().maximum(), 10u);
    }
    try {
        // Here the refused value is the offending character, not its position or the whole name.
        I::User_name::Write::Command underscore(u"AB_C");
        FAIL() << "an underscore taken";
    } catch (O::Exception::Unsupported<unsigned short> const& refused) {
        EXPECT_EQ(refused.value(), u'_');
        // The name is compared as text, including the leading "class", so it has to be the same on
        // every platform whatever the compiler's own type names look like.
        EXPECT_STREQ(refused.name(), "class Orvo::Exception::Unsupported<unsigned short>");
    }

    // Accented letters of the set travel and read back.
    I::User_name::Write::Command accented(u"\u00C4R\u00D1E");
    I::User_name::Read::Command read;
    // Feeding the write's payload straight into the read's reply checks that both directions use
    // the same character table and the same padding.
    I::User_name::Read::Reply reply(read);
    IbisFeed(reply, IbisPayload(accented));
    EXPECT_EQ(reply.name(), u"\u00C4R\u00D1E");
}

TEST(IbisIdentifier, SixteenBytesWhateverTheLength) {
    // One byte short of the full width: the write fills the sixteenth place with 0x00.
    std::vector<unsigned char> fifteen(15, 0xAB);
    EXPECT_EQ(IbisPayload(I::User_identifier::Write::Command(fifteen)),
              orvodsim::Bytes({0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB,
                               0xAB, 0xAB, 0xAB, 0xAB, 0x00}));
    std::vector<unsigned char> seventeen(17, 0x11);
    // The seventeenth byte differs from the rest, so the comparison would show it if it replaced
    // one of the sixteen that are kept.
    seventeen[16] = 0x99;
    orvodsim::Bytes const cut = IbisPayload(I::User_identifier::Write::Command(seventeen));
    EXPECT_EQ(cut, orvodsim::Bytes(16, 0x11));
}

TEST(IbisLabel, WrittenAndRead) {
    // The letter travels as its place in the alphabet plus ten and the number as a plain binary
    // byte: Z99 is 10 + 25 = 35 = 0x23, then 99 = 0x63. A letter without digits is sent with
    // number 0, the same form as a letter followed by 0.
    struct Case {
        std::u16string label;
        char const* wire;
    } const written[] = {
        {u"B7", "0B 07"}, {u"Z99", "23 63"}, {u"B12", "0B 0C"}, {u"C", "0C 00"}, {u"A0", "0A 00"},
    };
    for (Case const& c : written) {
        I::Word::Write::Command command(c.label);
        EXPECT_EQ(command.code(), 190u);
        EXPECT_EQ(IbisWire(command), c.wire);
        EXPECT_EQ(FollowerCodes(command), std::vector<unsigned>{191});
    }
    // Number 0 reads back with its digit, as A0. A label written as a bare letter therefore does
    // not return in the spelling it was given.
    struct Read {
        char letter;
        int number;
        std::u16string text;
    } const reads[] = {{'A', 3, u"A3"}, {'C', 17, u"C17"}, {'A', 0, u"A0"}, {'Z', 99, u"Z99"}};
    for (Read const& r : reads) {
        // This reply type is built from a command that is told its code; 191 is the one the
        // label's write names as its follower.
        I::Word::Read::Command command(191);
        I::Word::Read::Reply reply(command);
        IbisFeed(reply, ib::packLabel(r.letter, r.number));
        EXPECT_EQ(reply.label(), r.text);
    }
}

TEST(IbisBytes, FaceModesAndGoals) {
    using Face = O::Product::Face;
    // Modes 0 and 5 have bytes of their own, 1 and 2; the other modes tried here all go out as 0.
    // The modes are plain numbers cast to the enumeration so that the table can hold them beside
    // their bytes.
    struct Write {
        std::uint32_t mode;
        unsigned char byte;
    } const writes[] = {{0, 1}, {4, 0}, {5, 2}, {3, 0}, {1, 0}};
    for (Write const& w : writes) {
        I::Byte::Write::Command command(static_cast<Face::Mode>(w.mode));
        EXPECT_EQ(command.code(), 150u);
        EXPECT_EQ(IbisPayload(command), orvodsim::Bytes{w.byte}) << w.mode;
        EXPECT_EQ(FollowerCodes(command), std::vector<unsigned>{149});
    }
    // One reply type reads a single byte either as a face mode or as a goal, and both readings are
    // checked for each byte. Byte 2 is mode 5 or Goal90. Bytes without a meaning of their own,
    // such as 3 and 255, fall back to mode 4 and Goal60 and are not refused.
    struct Read {
        unsigned char byte;
        std::uint32_t mode;
        O::Activity::Goal goal;
    } const reads[] = {{0, 4, O::Activity::Goal60}, {1, 0, O::Activity::Goal60},
                       {2, 5, O::Activity::Goal90}, {4, 4, O::Activity::Goal120},
                       {3, 4, O::Activity::Goal60}, {255, 4, O::Activity::Goal60}};
    for (Read const& r : reads) {
        I::Byte::Read::Command command(149);
        I::Byte::Read::Reply reply(command);
        IbisFeed(reply, {r.byte});
        EXPECT_EQ(static_cast<std::uint32_t>(reply.face()), r.mode) << int(r.byte);
        EXPECT_EQ(reply.goal(), r.goal) << int(r.byte);
    }
    // The general form takes the code, the value and the code of the read that follows. Without
    // the third argument nothing follows the write.
    I::Byte::Write::Command goal(184, 4, 185);
    EXPECT_EQ(FollowerCodes(goal), std::vector<unsigned>{185});
    EXPECT_TRUE(FollowerCodes(I::Byte::Write::Command(186, 1)).empty());
}

TEST(IbisClock, ReadAndBothWrites) {
    I::Clock::Read::Command read;
    I::Clock::Read::Reply reply(read);
    // Day, month and year are binary, the year counted from 2000: 0x1F, 0x0C, 0x09 is 31 December
    // 2009. The time is packed decimal with the hour last, so 0x23 is 23 and not 35. The seventh
    // byte is the 12-hour flag.
    IbisFeed(reply, {0x1F, 0x0C, 0x09, 0x59, 0x59, 0x23, 0x01});
    EXPECT_EQ(reply.datetime(), O::DateTime(2009, 12, 31, 23, 59, 59));
    EXPECT_TRUE(reply.twelveHour());

    // A given date-time keeps the unit's 12-hour flag.
    I::Clock::Write::Command given(reply, O::DateTime(2011, 3, 4, 5, 6, 7));
    EXPECT_EQ(given.code(), 23u);
    EXPECT_EQ(IbisPayload(given), ib::packClock(orvodsim::Civil{2011, 3, 4, 5, 6, 7}, true));
    EXPECT_EQ(FollowerCodes(given), std::vector<unsigned>{73});

    // The unit's own time moved on, with the flag from the clock system.
    I::Clock::Write::Command advanced(reply, 1500u, O::Clock::H24);
    // 1500 milliseconds after 23:59:59 on 31 December 2009 is half a second into 2010. The carry
    // has to run through to the year, and the half second is dropped because the record holds
    // whole seconds. The flag follows H24 here although the reply still says 12-hour.
    EXPECT_EQ(IbisPayload(advanced), ib::packClock(orvodsim::Civil{2010, 1, 1, 0, 0, 0}, false));
    I::Clock::Write::Command twelve(reply, 0u, O::Clock::H12);
    EXPECT_EQ(IbisPayload(twelve)[6], 1);

    IbisFeed(reply, ib::packClock(orvodsim::Civil{2020, 2, 29, 7, 8, 9}, false));
    EXPECT_EQ(reply.datetime(), O::DateTime(2020, 2, 29, 7, 8, 9));
    EXPECT_FALSE(reply.twelveHour());
}

TEST(IbisPreferences, BitsAndLanguages) {
    // The position in this list is the language's number on the wire. The loop goes two past the
    // end, to 8 and 9, to show that an unknown number reads as English.
    std::vector<std::u16string> const codes{u"de", u"en", u"es", u"fr", u"it", u"pt", u"fi", u"sv"};
    for (unsigned char byte = 0; byte < 10; ++byte) {
        I::Preferences::Read::Command read;
        I::Preferences::Read::Reply reply(read);
        IbisFeed(reply, {0, 0, byte});
        EXPECT_EQ(reply.language(), byte < 8 ? codes[byte] : u"en") << int(byte);
    }

    O::Product::Settings settings = I::Monitor::HeldProduct();
    settings.language(u"fi");
    settings.units(O::Product::Settings::Imperial);
    settings.state(O::Product::Settings::Locked);
    // The keylock, like the buttons below, is changed as a copy and has to be assigned back,
    // otherwise the write would still carry the default.
    O::Product::Keylock keylock = settings.keylock().value().value();
    keylock.state(O::Product::Keylock::Enabled);
    settings.keylock(keylock);
    O::Product::Buttons buttons = settings.buttons().value().value();
    buttons.sound(true);
    settings.buttons(buttons);
    I::Preferences::Write::Command command(settings);
    EXPECT_EQ(command.code(), 24u);
    ib::Preferences expected;
    // "fi" stands at position 6 in the list above.
    expected.language = 6;
    expected.imperial = true;
    expected.locked = true;
    expected.keylockState = true;
    expected.sound = true;
    // The held face's first component starts switched off: hidden.
    expected.faceHidden = true;
    EXPECT_EQ(IbisPayload(command), ib::packPreferences(expected));
    EXPECT_EQ(FollowerCodes(command), std::vector<unsigned>{74});

    I::Preferences::Read::Command read;
    I::Preferences::Read::Reply reply(read);
    // The write's payload serves as the read's record, so each bit must sit in the same place both
    // ways. The face bit is stored as hidden but reported as active, which is why hidden = true
    // reads back as false.
    IbisFeed(reply, IbisPayload(command));
    EXPECT_FALSE(reply.keylockType());
    EXPECT_TRUE(reply.keylockState());
    EXPECT_TRUE(reply.locked());
    EXPECT_TRUE(reply.imperial());
    EXPECT_FALSE(reply.faceActive());
    EXPECT_TRUE(reply.sound());
    EXPECT_EQ(reply.language(), u"fi");
}

TEST(IbisProgram, RecordBothWays) {
    I::Activity::Read::Command read;
    I::Activity::Read::Reply reply(read);
    // Zeros in the first three bytes are enough to mean that there is no start, even though the
    // last two are not zero here. The result is the default date-time, not an error.
    IbisFeed(reply, {0, 0, 0, 0x45, 0x23});
    EXPECT_EQ(reply.start(), O::DateTime());
    IbisFeed(reply, ib::packProgram(orvodsim::Civil{2012, 9, 3, 8, 30, 0}));
    EXPECT_EQ(reply.start(), O::DateTime(2012, 9, 3, 8, 30, 0));

    // The record has no room for seconds, so the 59 given here is dropped and the program starts
    // at 8:30.
    I::Activity::Write::Command on(O::DateTime(2012, 9, 3, 8, 30, 59), false);
    EXPECT_EQ(on.code(), 189u);
    EXPECT_EQ(IbisPayload(on), ib::packProgram(orvodsim::Civil{2012, 9, 3, 8, 30, 0}));
    EXPECT_EQ(FollowerCodes(on), std::vector<unsigned>{193});
    // With the flag set the start is ignored and five zeros go out, which the read above takes as
    // no start.
    EXPECT_EQ(IbisWire(I::Activity::Write::Command(O::DateTime(2012, 9, 3, 8, 30, 0), true)),
              "00 00 00 00 00");
}

TEST(IbisResults, LengthsAgainstTheCount) {
    ib::Day first;
    first.date = {2013, 4, 5};
    first.kilocalories = 300;
    // The two bytes of 0x1234 differ, so reading them in the wrong order would give another
    // number.
    first.steps = 0x1234;
    first.active = {1, 2, 3};
    first.zones = {{{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}}};
    ib::Day second;
    second.date = {2013, 4, 6};
    orvodsim::Bytes const two = ib::packResults({first, second});
    // One count byte and 25 bytes for each day: 1 + 2 * 25 = 51. The lengths refused further down
    // are measured against this.
    ASSERT_EQ(two.size(), 51u);

    I::Activity::Result::Command command;
    EXPECT_EQ(command.code(), 17u);
    I::Activity::Result::Reply reply(command);
    IbisFeed(reply, two);
    EXPECT_EQ(reply.count(), 2u);
    EXPECT_EQ(reply.zones(), 5u);
    EXPECT_EQ(reply.date(0), O::Date(2013, 4, 5));
    EXPECT_EQ(reply.date(1), O::Date(2013, 4, 6));
    EXPECT_EQ(reply.kilocalories(0), 300u);
    EXPECT_EQ(reply.steps(0), 0x1234u);
    EXPECT_EQ(reply.active(0), O::Duration(1u, 2, 3, 0));
    EXPECT_EQ(reply.zone(0, 4), O::Duration(0u, 5, 0, 0));
    // Only zones 0 to 4 exist; an index past them gives a zero duration and does not throw.
    EXPECT_EQ(reply.zone(0, 5), O::Duration());
    // The total is the sum of the day's zones, 1 + 2 + 3 + 4 + 5 = 15 minutes.
    EXPECT_EQ(reply.total(0), O::Duration(0u, 15, 0, 0));
    // Past the count: nothing, never the bytes beyond.
    EXPECT_EQ(reply.date(2), O::Date());
    EXPECT_EQ(reply.kilocalories(2), 0u);
    EXPECT_EQ(reply.active(2), O::Duration());

    orvodsim::Bytes longer = two;
    longer.push_back(0);
    EXPECT_THROW(IbisFeed(reply, longer), O::Petrel::Overflow);
    // 26 bytes hold exactly one complete day, yet the count byte still promises two. The length is
    // judged by the count, not by whether it ends on a whole day.
    EXPECT_THROW(IbisFeed(reply, orvodsim::Bytes(two.begin(), two.begin() + 26)),
                 O::Petrel::Underflow);
    // A refused reply keeps what it held.
    EXPECT_EQ(reply.count(), 2u);
    // Without even the count byte the reply is refused, while a lone count of 0 is a valid answer
    // with no days.
    EXPECT_THROW(IbisFeed(reply, {}), O::Petrel::Underflow);
    IbisFeed(reply, {0});
    EXPECT_EQ(reply.count(), 0u);
}

TEST(IbisUser, PersonWrittenWithTwoReadBacks) {
    O::User::Settings settings = I::Monitor::HeldUser();
    // The fraction is cut off, not rounded: 180.9 is sent as 180, and the read below returns
    // 180.0.
    settings.weight(O::Weight::Sample(180.9));
    settings.birthday(O::Date(1985, 6, 7));
    settings.gender(O::Female);
    I::User::Write::Command command(settings);
    EXPECT_EQ(command.code(), 13u);
    orvodsim::Bytes const payload = IbisPayload(command);
    ib::Person person;
    person.pounds = 180;
    // The height is not set above, so this 90 is the default of HeldUser(). A change of that
    // default has to be made here as well.
    person.centimetres = 90;
    person.day = 7;
    person.month = 6;
    person.year = 85;
    person.gender = 1;
    orvodsim::Bytes const record = ib::packPerson(person);
    EXPECT_EQ(payload, orvodsim::Bytes(record.begin(), record.begin() + 7));
    // The second follower, 149, is also the code that reads the face mode back after its own
    // write. The parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(FollowerCodes(command), (std::vector<unsigned>{14, 149}));

    I::User::Read::Command read;
    I::User::Read::Reply reply(read);
    IbisFeed(reply, ib::packPerson(person));
    EXPECT_EQ(reply.weight(), 180.0);
    EXPECT_EQ(reply.birthday(), O::Date(1985, 6, 7));
    // The year travels as two digits, and the century is chosen on reading: 85 gave 1985 above, 20
    // gives 2020.
    person.year = 20;
    IbisFeed(reply, ib::packPerson(person));
    EXPECT_EQ(reply.birthday(), O::Date(2020, 6, 7));
}

TEST(IbisFile, HeaderAndSamples) {
    // Twenty bytes are the whole header. Duration and time of day are packed decimal in the order
    // seconds, minutes, hours, so 0x45 is 45 minutes and not 69; the date between them is binary,
    // with the year counted from 2000.
    orvodsim::Bytes header(20, 0);
    header[0] = 3;
    header[3] = 0x05;
    header[4] = 0x10;
    header[5] = 0x01; // 1:10:05
    header[6] = 14;
    header[7] = 2;
    header[8] = 11; // 2011-02-14
    header[9] = 0x30;
    header[10] = 0x45;
    header[11] = 0x09; // 09:45:30

    // The second byte of the request is the reverse of the flag: 1 asks for the header alone, 0
    // for the body as well.
    I::File::Command headerOnly(3, false);
    EXPECT_EQ(IbisWire(headerOnly), "03 01");
    I::File::Reply reply(headerOnly);
    IbisFeed(reply, header);
    EXPECT_EQ(reply.index(), 3u);
    EXPECT_EQ(reply.date(), O::Date(2011, 2, 14));
    EXPECT_EQ(reply.time(), O::Time(9, 45, 30));
    EXPECT_EQ(reply.duration(), O::Duration(1u, 10, 5, 0));
    orvodsim::Bytes longer = header;
    longer.push_back(7);
    // The same extra byte would be accepted as body by a reply whose command asked for the data.
    // The reply judges the length by its command.
    EXPECT_THROW(IbisFeed(reply, longer), O::Petrel::Overflow);

    I::File::Command withData(3, true);
    EXPECT_EQ(IbisWire(withData), "03 00");
    I::File::Reply full(withData);
    orvodsim::Bytes body = header;
    body.insert(body.end(), {16, 255, 24});
    IbisFeed(full, body);
    // samples() gives the bytes behind the header untouched, marker bytes such as 255 included;
    // decode() is what sorts them.
    EXPECT_EQ(full.samples(), (std::vector<unsigned char>{16, 255, 24}));
    EXPECT_THROW(IbisFeed(full, orvodsim::Bytes(19, 0)), O::Petrel::Underflow);
}

namespace {

struct IbisBody {
    char const* what;
    orvodsim::Bytes body;
    orvodsim::curlew::Hms start;
    // A value byte counts eighths of a MET, so 24 is 3.0 and 9 is 1.125. Eighths are exact in a
    // float, which is why the tests can compare without a tolerance.
    std::vector<float> mets;
    // Seconds after the start, and the state there.
    std::vector<std::pair<long long, O::Activity::State>> markers;
};

} // namespace

TEST(IbisFile, BodiesDecodeIntoSamplesAndMarkers) {
    // Byte 0 is the first sample and byte 1 the state at the start, 255 for asleep and 0 for
    // awake. After them 0 and 255 are markers and other bytes are samples, 30 seconds apart. In
    // {16, 255, 24, 0, 8} the 0 follows the second sample, so it marks awake at 30 seconds. In a
    // file that starts at midnight that marker time lies one interval earlier, at 0, where the
    // start state already stands. A body of a single byte gives no sample.
    IbisBody const cases[] = {
        {"a marker consumed after its sample",
         {16, 255, 24, 0, 8},
         {10, 0, 0},
         {2.0f, 3.0f, 1.0f},
         {{0, O::Activity::Asleep}, {30, O::Activity::Awake}}},
        {"marker bytes add no sample; the pending one waits for the next",
         {16, 0, 0, 0, 8},
         {10, 0, 0},
         {2.0f, 1.0f},
         {{0, O::Activity::Awake}, {30, O::Activity::Awake}}},
        {"at midnight the second marker falls on the first, which stays",
         {16, 255, 0, 0, 8},
         {0, 0, 0},
         {2.0f, 1.0f},
         {{0, O::Activity::Asleep}}},
        {"byte 1 neither marker nor sample; byte 0 a sample even when 0",
         {0, 7, 255, 9},
         {10, 0, 0},
         {0.0f, 1.125f},
         {}},
        {"one byte", {16}, {10, 0, 0}, {}, {}},
        {"no body", {}, {10, 0, 0}, {}, {}},
    };
    for (IbisBody const& c : cases) {
        SCOPED_TRACE(c.what);
        ib::File file;
        file.date = {2012, 3, 1};
        file.start = c.start;
        I::File::Command command(0, true);
        I::File::Reply reply(command);
        orvodsim::Bytes payload = ib::packHeader(file);
        payload.insert(payload.end(), c.body.begin(), c.body.end());
        IbisFeed(reply, payload);
        std::vector<float> mets;
        for (O::Met::Sample const& sample : reply.decode())
            mets.push_back(sample.met());
        EXPECT_EQ(mets, c.mets);
        O::DateTime const start(2012, 3, 1, static_cast<unsigned char>(c.start.hours),
                                static_cast<unsigned char>(c.start.minutes),
                                static_cast<unsigned char>(c.start.seconds));
        std::vector<std::pair<long long, O::Activity::State>> markers;
        // Date-times differ by milliseconds; the tables hold seconds.
        for (auto const& marker : reply.states())
            markers.emplace_back((marker.first - start) / 1000, marker.second);
        EXPECT_EQ(markers, c.markers);
    }

    // The header alone has no body to decode.
    ib::File file;
    file.date = {2012, 3, 1};
    I::File::Command headerOnly(0, false);
    I::File::Reply header(headerOnly);
    IbisFeed(header, ib::packHeader(file));
    EXPECT_TRUE(header.decode().empty());
    EXPECT_TRUE(header.states().empty());
}

TEST(IbisFile, TheSimulatorsBodyWriterAgrees) {
    ib::File file;
    file.date = {2012, 3, 1};
    file.start = {8, 0, 0};
    // Each marker names the index of the value it follows, and its time is that index times 30
    // seconds: 1 gives 30 and 3 gives 90. The 255 before the list is the state at the start, which
    // makes the third entry.
    file.body = ib::packBody({1.5, 2.0, 4.25, 1.0}, 255, {{1, 0}, {3, 255}});
    I::File::Command command(0, true);
    I::File::Reply reply(command);
    orvodsim::Bytes payload = ib::packHeader(file);
    payload.insert(payload.end(), file.body.begin(), file.body.end());
    IbisFeed(reply, payload);
    std::vector<float> mets;
    for (O::Met::Sample const& sample : reply.decode())
        mets.push_back(sample.met());
    EXPECT_EQ(mets, (std::vector<float>{1.5f, 2.0f, 4.25f, 1.0f}));
    O::DateTime const start(2012, 3, 1, 8, 0, 0);
    // The number is asserted first because at() throws for a key that is missing.
    ASSERT_EQ(reply.states().size(), 3u);
    EXPECT_EQ(reply.states().at(start), O::Activity::Asleep);
    EXPECT_EQ(reply.states().at(O::DateTime(start + 30000LL)), O::Activity::Awake);
    EXPECT_EQ(reply.states().at(O::DateTime(start + 90000LL)), O::Activity::Asleep);

    // A long body whose values come in runs of every length between its
    // markers, markers after neighbouring values among them, and one after
    // the last value.
    std::vector<double> values;
    std::vector<ib::Marker> changes;
    std::size_t run = 0;
    for (std::size_t k = 0; k < 3000; ++k) {
        // The remainder is taken before the 1 is added, so the values run from 1 to 250 eighths.
        // They stay clear of 0 and 255, which would be read as markers inside the body.
        values.push_back(0.125 * static_cast<double>(1 + k * 7 % 250));
        if (k > 0 && (run == k % 37 || k == 2999)) {
            // The states alternate, beginning with 255, because this body starts in state 0; each
            // marker is then a real change.
            changes.push_back({k, static_cast<std::uint8_t>(changes.size() % 2 ? 0 : 255)});
            run = 0;
        } else {
            ++run;
        }
    }
    file.body = ib::packBody(values, 0, changes);
    payload = ib::packHeader(file);
    payload.insert(payload.end(), file.body.begin(), file.body.end());
    // The reply is the one that decoded the short body. Its start was asleep and this one's is
    // awake, so markers left over from the first body would break the comparison at the end.
    IbisFeed(reply, payload);
    std::vector<float> expected;
    for (double value : values)
        expected.push_back(static_cast<float>(value));
    mets.clear();
    for (O::Met::Sample const& sample : reply.decode())
        mets.push_back(sample.met());
    EXPECT_EQ(mets, expected);
    std::map<O::DateTime, O::Activity::State> states{{start, O::Activity::Awake}};
    for (ib::Marker const& change : changes)
        states.emplace(O::DateTime(start + 30000LL * static_cast<long long>(change.after)),
                       change.state ? O::Activity::Asleep : O::Activity::Awake);
    EXPECT_EQ(reply.states(), states);
}

TEST(IbisProduction, IdentifierAndLength) {
    I::Production::Read::Command command;
    I::Production::Read::Reply reply(command);
    IbisFeed(reply, ib::production());
    EXPECT_EQ(reply.identifier(), u"!N,ntz!!!");
    // Another seven bytes in the record must change the identifier, which shows that it is worked
    // out from the record.
    IbisFeed(reply, ib::production({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_NE(reply.identifier(), u"!N,ntz!!!");
    // The record has a fixed range of acceptable length: 74 bytes are too few and 82 too many,
    // whatever they contain.
    EXPECT_THROW(IbisFeed(reply, orvodsim::Bytes(74, 0)), O::Petrel::Underflow);
    EXPECT_THROW(IbisFeed(reply, orvodsim::Bytes(82, 0)), O::Petrel::Overflow);
}
