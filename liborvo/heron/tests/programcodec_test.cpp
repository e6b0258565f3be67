// The training-program records byte for byte: header and phase writes with
// their read-backs, the decoders of both records, and phases read back into
// a phase program.
#include "liborvo/heron/programs.h"
#include "liborvo/phase/tests/phases.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/tests/thrown.h"
#include "liborvo/system/text/charset.h"
#include "liborvo/heron/tests/wire.h"
#include "liborvo/text/con7.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace O = Orvo;
namespace P = Orvo::Heron::Program;
using Bytes = std::vector<unsigned char>;
using OrvoTest::Pace;
using OrvoTest::PhaseTemplate;
using OrvoTest::Pulse;
using OrvoTest::Seconds;

namespace {

// Stands for a phase that does not loop. Phase indexes start at 0, so 0 is a real destination and
// cannot mean "none".
constexpr unsigned int NoLoop = std::numeric_limits<unsigned int>::max();

// The codes and payloads of the read-backs a command carries.
std::vector<Bytes> ProgramFollowers(O::Gannet::Request const& request) {
    std::vector<Bytes> out;
    // Each entry is the code, low byte first, followed by the payload, so a re-read of phase 1 in
    // program 2 with code 235 becomes {235, 0, 2, 1}. The cast is unchecked and relies on every
    // follower being a Petrel command.
    for (O::Gannet::Request const* follower : request.followers()) {
        auto const& command = *static_cast<O::Petrel::Command const*>(follower);
        Bytes entry{static_cast<unsigned char>(command.code() & 0xFF),
                    static_cast<unsigned char>(command.code() >> 8)};
        Bytes const payload = Payload(command);
        entry.insert(entry.end(), payload.begin(), payload.end());
        out.push_back(entry);
    }
    return out;
}

// A Heron-like setup: 4 identifier bytes, 14-letter names, 5 x 14 lines,
// 1 s to 100 h, 0.1 to 1000 km, race pace, up to 5 phases repeating 9 times.
O::Exercise::Setup Template() {
    using namespace O;
    // The result has no kind yet. A test that needs a duration or distance written has to call
    // standard(), interval() or racepace() first.
    return Exercise::Setup(
        Limited<Bytes>(Limit<unsigned int>(0, 4), Bytes()),
        Limited<std::u16string>(14u, Unicode::Alphanumeric()),
        Text::Paragraph(5, 15, Unicode::Alphanumeric()),
        Limited<Date>(Date(2010, 1, 1), Limit<Date>(Date(2000, 1, 1), Date(2100, 1, 1))),
        Limited<Duration>(Limit<Duration>(Seconds(1), Seconds(360000))),
        Limited<Distance::Sample>(Limit<Distance::Sample>(Distance::Sample(0.1), Distance::Sample(1000.0))),
        Optional<bool>(false), Phase::Program(Limit<unsigned int>(0, 5), 9, PhaseTemplate()));
}

// Write offsets of the header: record offset + 1.
Bytes Field(Bytes const& payload, std::size_t record, std::size_t count) {
    // Byte 0 of the payload is the program's index and the record follows it, which is why offsets
    // move by one. The range must stay inside the payload, as nothing checks it here.
    return Bytes(payload.begin() + 1 + record, payload.begin() + 1 + record + count);
}

} // namespace

// Checks the header at fixed offsets and then feeds the written record to the decoder, so an
// offset moved in both encoder and decoder would still be noticed.
TEST(HeronProgramCodec, HeaderWriteHoldsTheSetupAndItsDistanceInSixteenths) {
    O::Exercise::Setup setup = Template();
    setup.identifier({0xA1, 0xB2, 0xC3});
    setup.name(u"Tempo");
    setup.date(O::Date(2011, 4, 9));
    setup.racepace(O::Duration(1, 2, 3, 450), O::Distance::Sample(2.0));

    // Program 3 of 7, sport 2. The last argument selects imperial units.
    P::Header::Write::Command metric(3, 7, 2, 0, 4, setup, false);
    Bytes const bytes = Payload(metric);
    // One index byte and a record of 112.
    ASSERT_EQ(bytes.size(), 113u);
    EXPECT_EQ(metric.code(), 199);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(Field(bytes, 0, 4), (Bytes{0xA1, 0xB2, 0xC3, 0}));
    // 2 km is 2000 m, or 32000 sixteenths of a metre, which is 0x7D00 sent low byte first.
    EXPECT_EQ(Field(bytes, 4, 4), (Bytes{0x00, 0x7D, 0x00, 0x00})); // 2 km
    // Hundredths, seconds, minutes, hours in BCD; then day, month, year.
    EXPECT_EQ(Field(bytes, 8, 7), (Bytes{0x45, 0x03, 0x02, 0x01, 9, 4, 91}));
    EXPECT_EQ(bytes[1 + 30], 2);                 // sport
    EXPECT_EQ(bytes[1 + 31], 0xFF);              // empty description
    // Bit 0 marks race pace and bit 2 a description. The mask covers both, so this also shows that
    // an empty description leaves bit 2 clear.
    EXPECT_EQ(bytes[1 + 108] & 0x05, 0x01);      // race pace, no text
    O::Text::Con7 const con7;
    EXPECT_EQ(con7.decode(bytes.data() + 16, 15), u"Tempo");

    setup.racepace(O::Duration(0, 10, 0, 0), O::Distance::Sample(O::Distance::Miles2Kilometers(1.0)));
    P::Header::Write::Command imperial(3, 7, 2, 0, 4, setup, true);
    // One mile is 1609.344 m, or 25749.5 sixteenths. The fraction is cut, giving 25749, which is
    // 0x6495; rounding would give 25750.
    EXPECT_EQ(Field(Payload(imperial), 4, 4), (Bytes{0x95, 0x64, 0x00, 0x00})); // 25749

    // Read back, the header gives what was written; the first duration byte
    // counts hundredths both ways.
    setup.racepace(O::Duration(0, 0, 1, 500), O::Distance::Sample(2.0));
    P::Header::Write::Command again(3, 7, 2, 0, 4, setup, false);
    P::Header::Read::Command read(3);
    P::Header::Read::Reply header(read);
    Bytes const written = Payload(again);
    // The decoder takes the bare record, so the leading index byte is dropped.
    Feed(header, Bytes(written.begin() + 1, written.end()));
    EXPECT_EQ(header.duration(), O::Duration(0, 0, 1, 500));
    EXPECT_DOUBLE_EQ(header.distance().kilometers(), 2.0);
    // Three bytes were set, but the record has room for four, so the padding zero comes back with
    // them.
    EXPECT_EQ(header.identifier(), (Bytes{0xA1, 0xB2, 0xC3, 0}));
    EXPECT_EQ(header.name(), u"Tempo");
    EXPECT_EQ(header.sport(), 2);
    EXPECT_TRUE(header.date() == O::Date(2011, 4, 9));
    EXPECT_EQ(header.type(), O::Exercise::Setup::RacePace);
}

// Goes through no kind, standard, interval and race pace. The distance is at record offset 4 and
// the duration at 8, four bytes each, so the eight bytes compared here cover both.
TEST(HeronProgramCodec, TheKindOfSetupDecidesWhatIsWritten) {
    O::Exercise::Setup setup = Template();
    // No kind: neither duration nor distance.
    P::Header::Write::Command none(0, 1, 4, 0, 4, setup, false);
    EXPECT_EQ(Field(Payload(none), 4, 8), Bytes(8, 0));

    setup.standard(O::Duration(2, 0, 0, 0));
    P::Header::Write::Command standard(0, 1, 4, 0, 4, setup, false);
    // Only the duration is filled in. Two hours appear in the last byte because hours come last.
    EXPECT_EQ(Field(Payload(standard), 4, 8), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x02}));

    // An interval setup without phases and without the race-pace flag reads
    // back as a standard program.
    O::Exercise::Setup interval = Template();
    interval.interval(interval.interval().value(), O::Duration(0, 30, 0, 0),
                      O::Distance::Sample(5.0));
    P::Header::Write::Command plain(0, 1, 4, 0, 4, interval, false);
    Bytes const flat = Payload(plain);
    EXPECT_EQ(flat[1 + 108] & 0x01, 0);
    // 5 km is 80000 sixteenths of a metre, 0x13880. The distance is written for an interval setup
    // too, although the kind is lost on the way back.
    EXPECT_EQ(Field(flat, 4, 4), (Bytes{0x80, 0x38, 0x01, 0x00})); // 80000
    P::Header::Read::Command readPlain(0);
    P::Header::Read::Reply plainReply(readPlain);
    Feed(plainReply, Bytes(flat.begin() + 1, flat.end()));
    EXPECT_EQ(plainReply.type(), O::Exercise::Setup::Standard);

    // The same duration and distance as above, now as race pace. Bit 0 of byte 108 is what makes
    // the decoder return a different type.
    O::Exercise::Setup racing = Template();
    racing.racepace(O::Duration(0, 30, 0, 0), O::Distance::Sample(5.0));
    P::Header::Write::Command race(0, 1, 4, 0, 4, racing, false);
    Bytes const bytes = Payload(race);
    EXPECT_EQ(bytes[1 + 108] & 0x01, 1);
    P::Header::Read::Command read(0);
    P::Header::Read::Reply reply(read);
    Feed(reply, Bytes(bytes.begin() + 1, bytes.end()));
    EXPECT_EQ(reply.type(), O::Exercise::Setup::RacePace);
}

// A description starts at record offset 31 and holds up to 75 bytes: text, 0xFE between lines, and
// 0xFF at the end.
TEST(HeronProgramCodec, DescriptionsAreLinesBetweenLinefeedsEndedByTheTerminator) {
    O::Exercise::Setup setup = Template();
    O::Text::Paragraph text(setup.description());
    // Five lines of 14 letters and four separators make 74 bytes, and the terminator is the 75th.
    text.text(u"AAAAAAAAAAAAAA\nBBBBBBBBBBBBBB\nCCCCCCCCCCCCCC\nDDDDDDDDDDDDDD\nEEEEEEEEEEEEEE");
    setup.description(text);
    P::Header::Write::Command full(0, 1, 4, 0, 4, setup, false);
    Bytes const bytes = Payload(full);
    // The bytes after each line fall at record offsets 45, 60, 75, 90 and 105. The first four
    // separate lines and the last ends the text.
    for (std::size_t line = 0; line < 5; ++line)
        EXPECT_EQ(bytes[1 + 31 + 15 * line + 14], line < 4 ? 0xFE : 0xFF) << line;
    EXPECT_EQ(bytes[1 + 105], 0xFF); // 75 bytes fill the description
    // The byte after the field stays zero, so a full description does not run over what follows.
    EXPECT_EQ(bytes[1 + 106], 0);
    EXPECT_EQ(bytes[1 + 108] & 0x04, 0x04);

    P::Header::Read::Command read(0);
    P::Header::Read::Reply reply(read);
    Feed(reply, Bytes(bytes.begin() + 1, bytes.end()));
    EXPECT_EQ(reply.description(), text.text());

    // Lines are cut to 14 characters; with no terminator the whole field is
    // read.
    Bytes record(112, 0);
    O::Text::Con7 const con7;
    con7.encode(u"ABCDEFGHIJKLMNOP", record.data() + 31, 16);
    record[31 + 16] = 0xFE;
    con7.encode(u"Q", record.data() + 31 + 17, 1);
    record[31 + 18] = 0xFF;
    P::Header::Read::Reply cut(read);
    Feed(cut, record);
    EXPECT_EQ(cut.description(), u"ABCDEFGHIJKLMN\nQ");
}

// Followers are the reads sent along with a write so that the monitor's copy matches the unit
// again. The test pins which records each kind of change makes stale.
TEST(HeronProgramCodec, HeaderWriteReReadsHeaderFourPhasesAndTheAmountOnlyWhenAppending) {
    O::Exercise::Setup const setup = Template();
    P::Header::Write::Command inside(2, 5, 4, 0, 4, setup, false);
    std::vector<Bytes> const followers = ProgramFollowers(inside);
    // Program 2 of 5 already exists, so the number of programs stays the same and is not read.
    // Phases are numbered from 1 in these requests.
    EXPECT_EQ(followers, (std::vector<Bytes>{{234, 0, 2},
                                             {235, 0, 2, 1},
                                             {235, 0, 2, 2},
                                             {235, 0, 2, 3},
                                             {235, 0, 2, 4}}));
    // Index 5 with five programs present is one past the last, so the write adds a program and the
    // amount (200) is read at the end.
    P::Header::Write::Command appended(5, 5, 4, 0, 4, setup, false);
    ASSERT_EQ(ProgramFollowers(appended).size(), 6u);
    EXPECT_EQ(ProgramFollowers(appended).back(), (Bytes{200, 0}));
    EXPECT_EQ(appended.secondary(), 0u);
    EXPECT_EQ(P::Amount::Read::Command().secondary(), 0xFFFFFFFFu);
    EXPECT_EQ(P::Phase::Read::Command(1, 0).secondary(), 0xFFFFFFFFu);

    // Deleting moves the later programs down by one, and each moved place has to be read again.
    // The places run from the deleted index up to, but not including, the second argument: none
    // for 3 and 3, places 1 and 2 for 1 and 3.
    P::Delete::Command last(3, 3, 4);
    EXPECT_TRUE(ProgramFollowers(last).empty());
    P::Delete::Command middle(1, 3, 4);
    std::vector<Bytes> const moved = ProgramFollowers(middle);
    // The amount, then a header and four phases for each of the two places. Program 1 fills
    // entries 1 to 5 and program 2 entries 6 to 10.
    ASSERT_EQ(moved.size(), 1u + 2u * 5u);
    EXPECT_EQ(moved[0], (Bytes{200, 0}));
    EXPECT_EQ(moved[1], (Bytes{234, 0, 1}));
    EXPECT_EQ(moved[6], (Bytes{234, 0, 2}));
    EXPECT_EQ(moved[10], (Bytes{235, 0, 2, 4}));

    P::Link::Command link(4, 9);
    EXPECT_EQ(link.code(), 256);
    EXPECT_EQ(Payload(link), (Bytes{4, 9}));
    // A link changes only the header of program 4, so its phases are not read again.
    EXPECT_EQ(ProgramFollowers(link), (std::vector<Bytes>{{234, 0, 4}}));
}

// Phase records are checked at fixed offsets for the three ways to end a phase, the kinds of
// guidance and the loop bytes.
TEST(HeronProgramCodec, PhaseWritesEncodeEndGuidanceAndLoops) {
    O::Phase::Target heart = PhaseTemplate();
    heart.name(u"Warm");
    heart.set(Pulse(120, 150), O::Duration(0, 5, 0, 0));
    // Phase index 0 of three in program 1, without a loop and visited once.
    P::Phase::Write::Command first(1, 3, 0, NoLoop, 0, 1, heart, 0, false);
    Bytes bytes = Payload(first);
    ASSERT_EQ(bytes.size(), 46u);
    EXPECT_EQ(first.code(), 206);
    // The phase's index 0 goes out as number 1. These two bytes come before the 44-byte record.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2), (Bytes{1, 1}));
    Bytes const record(bytes.begin() + 2, bytes.end());
    // Ended by duration: hundredths, seconds, minutes and hours, so five minutes fill the third
    // byte.
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 4), (Bytes{0, 0, 0x05, 0}));
    // The upper limit comes first: 0x96 is 150 and 0x78 is 120, two bytes each.
    EXPECT_EQ(Bytes(record.begin() + 4, record.begin() + 8), (Bytes{0x96, 0, 0x78, 0}));
    // The kind byte is the way of ending, plus 4 times the guidance, plus 32. Duration is 1 and
    // heart rate is 1, so 1 + 4 + 32 = 37, or 0x25.
    EXPECT_EQ(record[10], 0x25);
    EXPECT_EQ(record[11], 255); // no loop
    EXPECT_EQ(record[12], 2);   // then the next phase
    O::Text::Con7 const con7;
    // The name is stored twice. The copy at offset 28 keeps the case, and the one at offset 13
    // comes back in capitals.
    EXPECT_EQ(con7.decode(record.data() + 28, 15), u"Warm");
    O::Text::Con5Plus const con5;
    EXPECT_EQ(con5.decode(record.data() + 13, 15), u"WARM");
    EXPECT_EQ(ProgramFollowers(first), (std::vector<Bytes>{{235, 0, 1, 1}}));

    // The next byte is a phase number counted from 1, or 255 at the end of the program. A loop
    // puts its destination there: index 0 becomes 1. The repeat byte is one less than the repeat
    // count, so 3 becomes 2, and 255 means no loop.
    struct Case {
        char const* what;
        unsigned int phases, index, destination, repeat;
        unsigned char next, repeatByte;
    } const cases[] = {
        {"last phase, no loop", 3, 2, NoLoop, 0, 255, 255},
        {"middle phase, no loop", 3, 1, NoLoop, 0, 3, 255},
        {"loop back to the first", 3, 2, 0, 3, 1, 2},
        {"last phase repeating itself", 3, 2, 2, 2, 3, 1},
    };
    for (Case const& c : cases) {
        P::Phase::Write::Command command(1, c.phases, c.index, c.destination, c.repeat, 3, heart, 0,
                                         false);
        Bytes const b = Payload(command);
        EXPECT_EQ(b[2 + 12], c.next) << c.what;
        EXPECT_EQ(b[2 + 11], c.repeatByte) << c.what;
        EXPECT_EQ(b[2 + 8], 3) << c.what; // visits
    }

    // Speed cuts, pace rounds; zones go one up; distance in sixteenths.
    O::Phase::Target speed = PhaseTemplate();
    // Limits are kilometres per hour times 128: 12.25 gives 1568, or 0x0620, and 10.5 gives 1344,
    // or 0x0540.
    speed.set(Pace(10.5f, 12.25f), O::Distance::Sample(2.0));
    bytes = Payload(P::Phase::Write::Command(0, 1, 0, NoLoop, 0, 1, speed, 0, false));
    EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 10),
              (Bytes{0x00, 0x7D, 0, 0, 0x20, 0x06, 0x40, 0x05})); // 1568, 1344
    // Ended by distance (2) with speed guidance (3): 2 + 12 + 32 = 46.
    EXPECT_EQ(bytes[2 + 10], 2 + 4 * 3 + 32);
    // 1280.75 / 128 km/h: speed cuts to 1280, pace rounds to 1281.
    speed.set(Pace(1280.75f / 128.0f, 12.25f), O::Distance::Sample(2.0));
    bytes = Payload(P::Phase::Write::Command(0, 1, 0, NoLoop, 0, 1, speed, 0, false));
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 10), (Bytes{0x00, 0x05}));
    // The argument before the last is now 1, which selects pace. The guidance number rises from 3
    // to 4, and the same lower limit becomes 1281, or 0x0501.
    bytes = Payload(P::Phase::Write::Command(0, 1, 0, NoLoop, 0, 1, speed, 1, false));
    EXPECT_EQ(bytes[2 + 10], 2 + 4 * 4 + 32);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 10), (Bytes{0x01, 0x05}));
    O::Phase::Target zones = PhaseTemplate();
    zones.set(O::Limit<unsigned int>(1, 2));
    bytes = Payload(P::Phase::Write::Command(0, 1, 0, NoLoop, 0, 1, zones, 0, false));
    // Ended by hand, so the first four bytes stay zero. Zones 1 to 2 are sent as 2 and 3, again
    // with the upper limit first.
    EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 10), (Bytes{0, 0, 0, 0, 3, 0, 2, 0}));
    EXPECT_EQ(bytes[2 + 10], 0 + 4 * 2 + 32);
    EXPECT_EQ(bytes[2 + 11], 255); // last phase without a loop
}

// Writes three phases, feeds each record to the decoder and applies it to a program, which must
// then hold the same targets and loops.
TEST(HeronProgramCodec, PhaseRecordsReadBackIntoTheProgram) {
    O::Phase::Program program(O::Limit<unsigned int>(0, 5), 9, PhaseTemplate());
    // The three phases must exist before records are applied, since Apply() fills in a phase by
    // its index.
    program.targets(3);

    O::Phase::Target heart = PhaseTemplate();
    heart.name(u"Warm");
    heart.set(Pulse(120, 150), O::Duration(0, 1, 30, 500));
    O::Phase::Target speed = PhaseTemplate();
    speed.set(Pace(10.5f, 12.25f), O::Distance::Sample(2.0));
    O::Phase::Target zones = PhaseTemplate();
    zones.set(O::Limit<unsigned int>(1, 2));
    // The third phase loops to the first and runs three times. The second is written as pace,
    // which the record tells apart from speed but the program does not.
    struct Written {
        O::Phase::Target target;
        unsigned int destination, repeat;
        unsigned int speedUnit;
    } const written[] = {{heart, NoLoop, 0, 0}, {speed, NoLoop, 0, 1}, {zones, 0, 3, 0}};
    for (unsigned int q = 0; q < 3; ++q) {
        P::Phase::Write::Command write(0, 3, q, written[q].destination, written[q].repeat, 1,
                                       written[q].target, written[q].speedUnit, false);
        P::Phase::Read::Command read(0, q);
        P::Phase::Read::Reply reply(read);
        Bytes const bytes = Payload(write);
        // Leaves out the program and phase numbers, which the decoder does not expect.
        Feed(reply, Bytes(bytes.begin() + 2, bytes.end()));
        P::Apply(reply, q, program);
    }
    O::Phase::Target const& first = program.target(0);
    EXPECT_EQ(first.type(), O::Phase::Target::ByHeartrate | O::Phase::Target::AfterDuration);
    EXPECT_EQ(first.name().value(), u"Warm");
    EXPECT_EQ(first.heartrate().limit().minimum().bpm(), 120);
    EXPECT_EQ(first.heartrate().limit().maximum().bpm(), 150);
    EXPECT_EQ(first.duration().value(), O::Duration(0, 1, 30, 500));
    O::Phase::Target const& second = program.target(1);
    // Pace reads back as speed guidance.
    EXPECT_EQ(second.type(), O::Phase::Target::BySpeed | O::Phase::Target::AfterDistance);
    // 12.25 * 128 is the whole number 1568, so the limit survives the trip without loss.
    EXPECT_FLOAT_EQ(second.velocity().limit().maximum().kmh(), 12.25f);
    EXPECT_DOUBLE_EQ(second.distance().value().kilometers(), 2.0);
    O::Phase::Target const& third = program.target(2);
    EXPECT_EQ(third.type(), O::Phase::Target::BySportzone | O::Phase::Target::ByHand);
    // The decoder takes off the one that was added on writing, so the zones are 1 and 2 again.
    EXPECT_EQ(third.sportzone().limit().minimum(), 1u);
    EXPECT_EQ(third.sportzone().limit().maximum(), 2u);
    EXPECT_EQ(program.link(2).destination(), 0u);
    EXPECT_EQ(program.link(2).repeat(), 3u);
    // The first phase's record names phase 2 as next, but that is just the following phase. Only a
    // record with a repeat count makes a loop.
    EXPECT_FALSE(program.link(0).set());
}

// The refusing exception refers to the offending value. If that value were a local of a function
// already left during unwinding, the handler would read dead stack memory. The test therefore
// checks where the value lives as well as what it holds.
TEST(HeronProgramCodec, APhaseTheProgramRefusesStillHoldsWhatTheUnitSentOnceCaught) {
    // A program of three phases whose loops repeat at most 9 times and whose
    // phases take heart rates of 100 to 150 only.
    O::Phase::Target heart = PhaseTemplate();
    heart.set(Pulse(120, 160), O::Duration(0, 1, 30, 0));
    O::Phase::Target const hand = PhaseTemplate(); // unguided, ended by hand
    struct Case {
        char const* what;
        O::Phase::Target target;
        unsigned int destination, repeat;
        // Whether the refusal holds what the unit sent, outside the frames
        // left below the catching one.
        std::function<bool(O::Exception::Abstract const&, void const*)> refused;
    } const cases[] = {
        {"a loop repeated 12 times", hand, 0, 12,
         [](O::Exception::Abstract const& e, void const* frame) {
             // The cast picks out the refusal of a loop. The place is tested before the contents,
             // so a value in a left frame is never read.
             auto const* loop = dynamic_cast<O::Exception::Argument<O::Phase::Loop&> const*>(&e);
             return loop && !OrvoTest::InLeftFrame(&loop->value(), frame) &&
                    loop->value().destination() == 0 && loop->value().repeat() == 12;
         }},
        {"a heart rate up to 160", heart, NoLoop, 0,
         [](O::Exception::Abstract const& e, void const* frame) {
             using Range = O::Limit<O::Heartrate::Sample>;
             auto const* range = dynamic_cast<O::Exception::Argument<Range&> const*>(&e);
             return range && !OrvoTest::InLeftFrame(&range->value(), frame) &&
                    range->value().minimum().bpm() == 120 && range->value().maximum().bpm() == 160;
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit of 3 to 3 gives the program its three phases from the start, with no call to
        // targets().
        O::Phase::Program program(O::Limit<unsigned int>(3, 3), 9, PhaseTemplate(true));
        P::Phase::Write::Command write(0, 3, 2, c.destination, c.repeat, 1, c.target, 0, false);
        P::Phase::Read::Command read(0, 2);
        P::Phase::Read::Reply reply(read);
        Bytes const bytes = Payload(write);
        Feed(reply, Bytes(bytes.begin() + 2, bytes.end()));
        try {
            P::Apply(reply, 2, program);
            // Without this, an Apply() that accepts the record would let the test pass unnoticed.
            ADD_FAILURE() << "nothing refused";
        } catch (O::Exception::Abstract const& e) {
            // The address is that of the test's own frame, taken inside the handler. Functions
            // that Apply() called had their frames below it, and those are gone by now.
            EXPECT_TRUE(c.refused(e, __builtin_frame_address(0))) << e.name();
        }
    }
}

// The type is a set of flags: 1 heart rate, 2 zone, 4 speed, 8 unguided, 16 duration, 32 distance,
// 64 by hand. For example, 0x25 is duration with heart rate, 16 + 1 = 17.
TEST(HeronProgramCodec, PhaseKindBytesNameTargetTypes) {
    struct Case {
        unsigned char kind;
        unsigned int type;
    } const cases[] = {{0x25, 17}, {0x29, 18}, {0x2D, 20}, {0x31, 20}, {0x21, 24}, {0x26, 33},
                       {0x22, 40}, {0x20, 72}, {0x23, 72}, {0x24, 65}, {0x14, 64}, {0x3E, 32}};
    P::Phase::Read::Command read(0, 0);
    for (Case const& c : cases) {
        Bytes record(44, 0);
        record[10] = c.kind;
        P::Phase::Read::Reply reply(read);
        Feed(reply, record);
        EXPECT_EQ(reply.kind(), c.type) << int(c.kind);
    }
    Bytes record(44, 0);
    // With 255 in both bytes the decoder must not do its usual arithmetic, which would report a
    // repeat of 256 and a destination of 254.
    record[11] = 255;
    record[12] = 255;
    P::Phase::Read::Reply reply(read);
    Feed(reply, record);
    EXPECT_EQ(reply.repeat(), 0u);
    EXPECT_EQ(reply.destination(), NoLoop);
}
