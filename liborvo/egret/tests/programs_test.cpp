// The Egret's training-program messages byte for byte under the Egret's
// names: distances, speeds, loops and the phase record on the wire, the
// header's duration, identifier and description, what the readers make of
// the records, and the setups the header write refuses.
#include "liborvo/egret/commands.h"
#include "liborvo/egret/features.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/text/charset.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace O = Orvo;
namespace EP = Orvo::Egret::Program;
using EgretBytes = std::vector<unsigned char>;

namespace {

// What the phase messages take and return as the destination when there is no loop. On the wire it
// becomes 255 in the byte for the next phase.
constexpr unsigned int EgretNoLoop = std::numeric_limits<unsigned int>::max();

// The payload without the message code. A phase write begins with two bytes, program and phase,
// and a header write with one, so the tests add 2 or 1 to the offsets within a record.
EgretBytes EgretPayload(O::Petrel::Command const& command) {
    return EgretBytes(command.data(), command.data() + command.length());
}

// Shows the whole message, code included, which the payload alone would hide. Each byte gives its
// high digit first, so code 206 appears as CE 00.
std::string EgretProgramHex(O::Petrel::Command const& command) {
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

// Builds what the device would send: the reply's code, low byte first, then the payload. Taking
// the code from the reply itself means that these tests exercise the reading of the record and not
// a mismatch of codes.
void EgretFeed(O::Petrel::Reply& reply, EgretBytes const& payload) {
    O::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                             static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.data(), payload.size());
    reply.parse(message);
}

O::Exercise::Setup EgretSetup() {
    return O::Egret::Exercise::Scheduler::Default();
}

// The template phase of the Egret's programs.
O::Phase::Target EgretPhase() {
    // The setup is a temporary that ends with this statement, so the program is copied before it
    // is cut to one phase. The target is returned by value for the same reason.
    O::Phase::Program program(*EgretSetup().interval());
    program.targets(1);
    return program.target(0);
}

} // namespace

TEST(EgretProgramMessages, ThePhaseRecordGoesOnTheWireAndReadsBack) {
    // 0:05:00 at 10 to 12 km/h as speed, the last phase, no loop, no name.
    O::Phase::Target target = EgretPhase();
    target.set(O::Limit<O::Speed::Sample>(O::Speed::Sample(10.0f), O::Speed::Sample(12.0f)),
               O::Duration(0u, 5, 0, 0));
    EP::Phase::Write::Command write(0, 1, 0, EgretNoLoop, 0, 1, target, 0, false);
    // After the code come program 0 and phase 1, counted from one. The record holds the duration
    // as hundredths, seconds, minutes and hours, then the upper bound 0x0600 before the lower
    // 0x0500. Speeds are in 1/128 km/h: 12 x 128 = 1536 and 10 x 128 = 1280. 2D is 1 + 4 x 3 + 32,
    // and the next two FF mean no repeat and no next phase.
    std::string wire = "CE 00 00 01 00 00 05 00 00 06 00 05 01 00 2D FF FF FF";
    for (int i = 0; i < 14; ++i)
        wire += " 00";
    wire += " FF";
    for (int i = 0; i < 15; ++i)
        wire += " 00";
    EXPECT_EQ(EgretProgramHex(write), wire);
    EXPECT_EQ(write.secondary(), 0u);
    ASSERT_EQ(write.followers().size(), 1u);
    // The write brings its own read-back as a follower, naming the same program and phase as the
    // write, so its payload is the 00 01 that opened the message.
    auto const& back = *static_cast<O::Petrel::Command const*>(write.followers()[0]);
    EXPECT_EQ(back.code(), 235u);
    EXPECT_EQ(EgretPayload(back), (EgretBytes{0, 1}));

    EP::Phase::Read::Command read(0, 0);
    EXPECT_EQ(read.secondary(), 0xFFFFFFFFu);
    EP::Phase::Read::Reply reply(read);
    EgretBytes const bytes = EgretPayload(write);
    // The reply holds the record alone, so the program and phase bytes that lead the write are
    // dropped.
    EgretFeed(reply, EgretBytes(bytes.begin() + 2, bytes.end()));
    EXPECT_EQ(reply.kind(), 0x14u);
    EXPECT_EQ(reply.duration(), O::Duration(0u, 5, 0, 0));
    EXPECT_EQ(reply.lower(), 1280u);
    EXPECT_EQ(reply.upper(), 1536u);
    EXPECT_EQ(reply.repeat(), 0u);
    EXPECT_EQ(reply.destination(), EgretNoLoop);
    EXPECT_EQ(reply.name(), u"");
}

TEST(EgretProgramMessages, SpeedBoundsAreCutForSpeedAndRoundedForPace) {
    struct Case {
        float kmh;
        std::uint32_t unit;
        std::uint16_t bound;
        unsigned char kind; // record byte 10: duration end, 4 x guidance, 32
    };
    // 4.25 x 128 is exactly 544. 10.004 x 128 is 1280.512, which is cut to 1280 for speed and
    // rounded to 1281 for pace. The kind differs in its guidance: 0x2D is 1 + 4 x 3 + 32 and 0x31
    // is 1 + 4 x 4 + 32.
    for (Case const& c : {Case{4.25f, 0, 544, 0x2D}, Case{10.004f, 0, 1280, 0x2D},
                          Case{10.004f, 1, 1281, 0x31}}) {
        O::Phase::Target target = EgretPhase();
        target.set(O::Limit<O::Speed::Sample>(O::Speed::Sample(c.kmh), O::Speed::Sample(c.kmh)),
                   O::Duration(0u, 1, 0, 0));
        EgretBytes const bytes =
            EgretPayload(EP::Phase::Write::Command(0, 1, 0, EgretNoLoop, 0, 1, target, c.unit, false));
        // Both ends of the limit have the same speed, so the lower bound here and the upper one
        // below must agree.
        EXPECT_EQ(bytes[2 + 6] | bytes[2 + 7] << 8, c.bound) << c.kmh << " " << c.unit;
        EXPECT_EQ(bytes[2 + 4] | bytes[2 + 5] << 8, c.bound) << c.kmh << " " << c.unit;
        EXPECT_EQ(bytes[2 + 10], c.kind);
    }
}

TEST(EgretProgramMessages, TheNextPhaseFollowsLoopsAndTheRepeatCount) {
    struct Case {
        std::uint32_t phase, phases, destination, repeat;
        unsigned char next, repeatByte;
    };
    // The next phase is counted from one on the wire, so destination 0 becomes 1. The repeat byte
    // is one less than the count: 2 becomes 1, and 0 wraps to 255.
    for (Case const& c : {
             Case{2, 3, 0, 2, 1, 1},             // loops back to the first phase
             Case{1, 3, EgretNoLoop, 0, 3, 255}, // on to the next
             Case{2, 3, EgretNoLoop, 0, 255, 255}, // the last ends the program
             Case{2, 3, 2, 2, 3, 1},             // the last repeats itself
         }) {
        EgretBytes const bytes = EgretPayload(EP::Phase::Write::Command(
            4, c.phases, c.phase, c.destination, c.repeat, 1, EgretPhase(), 0, false));
        EXPECT_EQ(bytes[1], c.phase + 1);
        EXPECT_EQ(bytes[2 + 12], c.next) << c.phase << " " << c.destination;
        EXPECT_EQ(bytes[2 + 11], c.repeatByte) << c.phase << " " << c.destination;
        EP::Phase::Read::Command read(4, c.phase);
        EP::Phase::Read::Reply reply(read);
        EgretFeed(reply, EgretBytes(bytes.begin() + 2, bytes.end()));
        // Reading adds the one back, so 255 wraps to 0 again.
        EXPECT_EQ(reply.repeat(), c.repeat);
        // A plain step to the next phase also reads back as a destination: next 3 gives 2, with a
        // repeat of 0. Only 255 gives the no-loop value, so a reader needs the repeat count to
        // tell a loop from a step.
        EXPECT_EQ(reply.destination(), c.next == 255 ? EgretNoLoop : c.next - 1u);
    }
}

TEST(EgretProgramMessages, DistancesAreSixteenthsOfAMetreAndMilesAreRoundedFirst) {
    struct Case {
        double value;
        bool imperial;
        EgretBytes wire;
    };
    // 5 km is 5000 x 16 = 80000, or 0x00013880, sent low byte first. 3.107 miles is first rounded
    // to 3.11, about 5005 m, and 5005 x 16 = 80080 is 0x000138D0. Without the rounding the result
    // would be near 80004.
    for (Case const& c : {Case{5.0, false, {0x80, 0x38, 0x01, 0x00}},
                          Case{3.107, true, {0xD0, 0x38, 0x01, 0x00}}}) {
        O::Distance::Sample distance;
        if (c.imperial)
            distance.miles(c.value);
        else
            distance.kilometers(c.value);
        O::Exercise::Setup setup = EgretSetup();
        setup.racepace(O::Duration(0u, 25, 0, 0), distance);
        EgretBytes const bytes =
            EgretPayload(EP::Header::Write::Command(0, 0, 4, 0, 4, setup, c.imperial));
        // Skips the program number and the four identifier bytes to reach the distance.
        EXPECT_EQ(EgretBytes(bytes.begin() + 1 + 4, bytes.begin() + 1 + 8), c.wire) << c.value;
    }
}

TEST(EgretProgramMessages, TheHeaderKeepsHundredthsTheIdentifierAndTheDescription) {
    O::Exercise::Setup setup = EgretSetup();
    setup.identifier({0x11, 0x22, 0x33});
    setup.name(u"Tempo");
    // The 456 ms don't fit the record, which keeps hundredths: 45 is sent and 450 ms is read back.
    setup.racepace(O::Duration(0u, 25, 30, 456), O::Distance::Sample(5.0));
    EP::Header::Write::Command write(2, 2, 1, 0, 4, setup, false);
    EgretBytes const bytes = EgretPayload(write);
    // One byte for the program number and a record of 112.
    ASSERT_EQ(bytes.size(), 113u);
    EXPECT_EQ(bytes[0], 2);
    // A three-byte identifier is filled up with a zero and reads back as four bytes, so it doesn't
    // compare equal to the one that was set.
    EXPECT_EQ(EgretBytes(bytes.begin() + 1, bytes.begin() + 5), (EgretBytes{0x11, 0x22, 0x33, 0}));
    // Hundredths, seconds, minutes and hours as decimal digit pairs, so 25:30.45 reads as 45 30 25
    // 00 in hex.
    EXPECT_EQ(EgretBytes(bytes.begin() + 9, bytes.begin() + 13), (EgretBytes{0x45, 0x30, 0x25, 0}));
    // Day, month and year, where a year byte of 80 reads back as 2000.
    EXPECT_EQ(EgretBytes(bytes.begin() + 13, bytes.begin() + 16), (EgretBytes{1, 1, 80}));
    EXPECT_EQ(bytes[1 + 30], 1);
    EXPECT_EQ(bytes[1 + 31], 0xFF); // no description
    EXPECT_EQ(bytes[1 + 108], 0x01);

    EP::Header::Read::Command read(2);
    EXPECT_EQ(read.secondary(), 0xFFFFFFFFu);
    EP::Header::Read::Reply reply(read);
    EgretFeed(reply, EgretBytes(bytes.begin() + 1, bytes.end()));
    EXPECT_EQ(reply.identifier(), (EgretBytes{0x11, 0x22, 0x33, 0}));
    EXPECT_EQ(reply.duration(), O::Duration(0u, 25, 30, 450));
    EXPECT_EQ(reply.distance().kilometers(), 5.0);
    EXPECT_EQ(reply.date(), O::Date(2000, 1, 1));
    EXPECT_EQ(reply.name(), u"Tempo");
    EXPECT_EQ(reply.description(), u"");
    EXPECT_EQ(reply.type(), O::Exercise::Setup::RacePace);

    // The kind: the race-pace flag first, then phases.
    struct Kind {
        unsigned char flags, phases;
        O::Exercise::Setup::Type type;
    };
    // The first row has both the flag and three phases, which proves the order of the checks. The
    // last has neither phases nor the race-pace flag, and its 0x02 only marks the program.
    for (Kind const& k : {Kind{0x01, 3, O::Exercise::Setup::RacePace},
                          Kind{0x00, 3, O::Exercise::Setup::Interval},
                          Kind{0x02, 0, O::Exercise::Setup::Standard}}) {
        // An otherwise empty record, so that the phase count at 107 and the flags at 108 alone
        // decide the kind.
        EgretBytes record(112, 0);
        record[107] = k.phases;
        record[108] = k.flags;
        EP::Header::Read::Reply kind(read);
        EgretFeed(kind, record);
        EXPECT_EQ(kind.type(), k.type) << int(k.flags) << " " << int(k.phases);
        EXPECT_EQ(kind.marked(), (k.flags & 2) != 0);
    }
}

TEST(EgretProgramMessages, AHeaderThatWouldOverrunItsFieldsIsRefusedAsTheSetup) {
    // Looser limits than the Egret's, as another caller's setup may have.
    auto const loose = [] {
        // The Egret's own setup would limit these values before the write saw them. This one
        // allows eight identifier bytes and six lines of twenty characters, so the write has to do
        // its own check.
        O::Exercise::Setup const egret = EgretSetup();
        return O::Exercise::Setup(
            O::Limited<EgretBytes>(O::Limit<unsigned int>(0, 8), EgretBytes()),
            egret.name(), O::Text::Paragraph(6, 20, O::Unicode::Alphanumeric()), egret.date(),
            egret.duration(), egret.distance(), egret.racepace(), *egret.interval());
    };
    struct Case {
        char const* what;
        EgretBytes identifier;
        std::u16string description;
    };
    // Each case breaks one limit and keeps the others: four identifier bytes, five lines, fourteen
    // characters in a line.
    for (Case const& c : {Case{"five identifier bytes", {1, 2, 3, 4, 5}, u""},
                          Case{"six lines", {1, 2, 3}, u"A\nB\nC\nD\nE\nF"},
                          Case{"a line of 15", {1, 2, 3}, u"ABCDEFGHIJKLMNO"}}) {
        O::Exercise::Setup setup = loose();
        setup.identifier(c.identifier);
        // The text is set on a copy of the setup's own paragraph, which carries the loose limits
        // along.
        O::Text::Paragraph text(setup.description());
        text.text(c.description);
        setup.description(text);
        setup.standard(O::Duration(0u, 10, 0, 0));
        try {
            EP::Header::Write::Command refused(0, 0, 4, 0, 4, setup, false);
            ADD_FAILURE() << c.what;
        } catch (O::Exception::Argument<O::Exercise::Setup&> const& e) {
            // The exception must refer to the caller's setup itself, not to a copy. Position 5,
            // counted from zero, is the setup in the constructor's argument list.
            EXPECT_EQ(&e.value(), &setup) << c.what;
            EXPECT_EQ(e.position(), 5u);
        }
    }
    // Five lines of fourteen fill 75 of the 76 bytes.
    O::Exercise::Setup full = loose();
    O::Text::Paragraph text(full.description());
    text.text(u"AAAAAAAAAAAAAA\nBBBBBBBBBBBBBB\nCCCCCCCCCCCCCC\nDDDDDDDDDDDDDD\nEEEEEEEEEEEEEE");
    full.description(text);
    EgretBytes const bytes = EgretPayload(EP::Header::Write::Command(0, 0, 4, 0, 4, full, false));
    // Five lines of 14 are 70 characters, four separators make 74, and the FF that ends the text
    // is the 75th byte. The description starts at 31, so the FF lands on 105, still short of the
    // phase count at 107.
    EXPECT_EQ(bytes[1 + 105], 0xFF);
    EXPECT_EQ(bytes[1 + 108], 0x04);
}
