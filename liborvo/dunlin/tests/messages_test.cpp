// The Dunlin's messages byte for byte against the simulator's own writer of
// the unit's records: the strength workout record both ways, the result
// records, the file command and reply with its sample block, the logo field,
// the relaxation tests and the cardio program, and the length checks of the
// variable replies.
#include "liborvo/dunlin/tests/mounted.h"

#include "liborvo/dunlin/exercise.h"
#include "liborvo/dunlin/messages.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception.h"

#include <gmock/gmock.h>

#include <string>

namespace DunlinMessagesTest {

using namespace DunlinTest;
namespace D = O::Dunlin;

// What secondary() has to give for the strength read and for both forms of the file command.
constexpr std::uint32_t AllOnes = 0xFFFFFFFFu;

// Repetitions and sets are the same for each lift while name and weight follow the index, so lift
// 2 is "LIFT C" at 52.0 and a lift out of place would show. The 21 lifts of the refusal test still
// end within the alphabet, at "LIFT U".
O::Strength::Workout Gym(std::u16string const& name, std::size_t lifts) {
    std::vector<O::Strength::Exercise> exercises;
    for (std::size_t i = 0; i < lifts; ++i)
        exercises.emplace_back(u"LIFT " + std::u16string(1, char16_t(u'A' + i)),
                               O::Limit<unsigned int>(8, 12), 3, O::Weight::Sample(50.0 + i));
    return O::Strength::Workout(name, exercises);
}

// The same lifts in the simulator's own form, whose fields run name, pounds, lowest and highest
// repetitions, sets; the weight is a whole number here, where Gym passes a double.
dl::Workout SimGym(std::string const& name, std::size_t lifts) {
    dl::Workout workout{name, {}};
    for (std::size_t i = 0; i < lifts; ++i)
        workout.lifts.push_back(
            {"LIFT " + std::string(1, char('A' + i)), static_cast<unsigned>(50 + i), 8, 12, 3});
    return workout;
}

TEST(DunlinStrength, ReadsAndWritesNameTheirWorkout) {
    struct Case {
        unsigned index;
        unsigned char read;
    };
    // A read sends the index modulo the three workouts: 4 becomes 1 and 5 becomes 2, while 0 and 2
    // go out unchanged.
    for (Case const c : {Case{0, 0}, Case{2, 2}, Case{4, 1}, Case{5, 2}}) {
        SCOPED_TRACE(c.index);
        D::Strength::Read::Command read(c.index);
        EXPECT_EQ(read.code(), 18);
        EXPECT_EQ(Sent(read), Bytes{c.read});
        EXPECT_EQ(read.secondary(), AllOnes);

        // The write names the place unreduced; its read-back reduces it.
        D::Strength::Write::Command write(c.index, Gym(u"DAY", 1));
        EXPECT_EQ(write.code(), 5);
        EXPECT_EQ(Sent(write)[0], c.index);
        ASSERT_EQ(write.followers().size(), 1u);
        // The cast is to a reference, so a follower of another type throws std::bad_cast and fails
        // the test instead of giving a null to look through.
        auto const& back = dynamic_cast<D::Strength::Read::Command const&>(*write.followers()[0]);
        EXPECT_EQ(Sent(back), Bytes{c.read});
    }
}

TEST(DunlinStrength, AWriteLaysOutTheWorkoutAsTheUnitStoresIt) {
    // Forty characters are more than one 31-byte name line holds and force a split into 31 and 9;
    // thirtyOne fills a line to its last byte, which is the case without an end byte.
    std::u16string const forty = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ";
    std::u16string const thirtyOne = forty.substr(0, 31);
    std::vector<O::Strength::Exercise> const exercises = {
        {u"BENCH PRESS", O::Limit<unsigned int>(8, 12), 3, O::Weight::Sample(99.9)},
        {thirtyOne, O::Limit<unsigned int>(5, 6), 4, O::Weight::Sample(300.0)},
    };
    D::Strength::Write::Command const write(4, O::Strength::Workout(forty, exercises));
    // The weight 99.9 is expected as 99: the fraction is dropped, not rounded. The place stays 4
    // here too, as a write does not reduce it.
    Bytes const expected =
        dl::packWorkout(4, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ",
                            {{"BENCH PRESS", 99, 8, 12, 3}, {std::string(31, 'X'), 300, 5, 6, 4}}});
    Bytes sent = Sent(write);
    // The head takes 64 bytes: the place, two name lines of 31 and the count at offset 63. Each
    // exercise adds 36, so the second one starts at 64 + 36 = 100 and its weight, after 31 name
    // bytes, at 131.
    ASSERT_EQ(sent.size(), 64u + 2 * 36u);
    EXPECT_EQ(sent[63], 2);
    // Line 1 holds the first 31 characters, line 2 the other 9 and 0xFF.
    EXPECT_EQ(dl::untellik(sent.data() + 1, 31), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_EQ(dl::untellik(sent.data() + 32, 31), "56789WXYZ");
    EXPECT_EQ(sent[32 + 9], 0xFF);
    // A 31-character exercise name has no end byte and leaves the weight.
    EXPECT_EQ(dl::untellik(sent.data() + 100, 31), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    // The weight is stored low byte first: 300 is 0x012C, so 0x2C stands at 131 and 0x01 at 132. A
    // value above 255 is needed to show that the second byte is written.
    EXPECT_EQ(sent[131] | sent[132] << 8, 300);
    // Everything else as the writer lays it out (its second name differs).
    std::copy_n(expected.begin() + 100, 31, sent.begin() + 100);
    // Only bytes 100 to 130 were replaced, so the place, the name lines, the count and the numbers
    // of both exercises are still compared.
    EXPECT_EQ(sent, expected);

    D::Strength::Write::Command const exact(0, O::Strength::Workout(thirtyOne, {}));
    Bytes const line = Sent(exact);
    EXPECT_EQ(Bytes(line.begin() + 32, line.begin() + 63), Bytes(31, 0xFF));
    EXPECT_EQ(line[63], 0);
}

TEST(DunlinStrength, AWorkoutOfMoreThanTwentyExercisesIsRefused) {
    // Twenty is the last count taken: 64 + 20 * 36 = 784 bytes of payload, and size() comes to two
    // more than the payload.
    EXPECT_EQ(D::Strength::Write::Command(0, Gym(u"FULL", 20)).size(), 2u + 784u);
    // A named object, because the exception must refer to this very workout: its address is
    // compared below, which a copy inside the exception would not match.
    O::Strength::Workout const crowded = Gym(u"CROWDED", 21);
    try {
        D::Strength::Write::Command refused(0, crowded);
        FAIL() << "a workout of 21 exercises was taken";
    } catch (O::Exception::Argument<O::Strength::Workout&> const& e) {
        EXPECT_EQ(&e.value(), &crowded);
        EXPECT_EQ(e.position(), 0u);
    }
}

TEST(DunlinStrength, AReadReplyGivesTheStoredWorkout) {
    D::Strength::Read::Command command(1);
    D::Strength::Read::Reply reply(command);
    // The name has 41 characters, so the split after the 31st falls inside "THREE"; the reply has
    // to join "THRE" and "E AND FOUR" without adding or losing anything.
    dl::Workout stored = SimGym("UPPER BODY ONE AND TWO AND THREE AND FOUR", 2);
    stored.lifts[1].name = "row";
    // 1000 is 0x03E8, so both weight bytes count; a reply that read the low byte alone would give
    // 232.
    stored.lifts[1].pounds = 1000;
    Feed(reply, dl::packWorkout(1, stored));
    ASSERT_EQ(reply.count(), 2u);
    EXPECT_EQ(reply.name(), u"UPPER BODY ONE AND TWO AND THREE AND FOUR");
    EXPECT_EQ(reply.name(0), u"LIFT A");
    EXPECT_EQ(reply.name(1), u"row");
    EXPECT_EQ(reply.weight(1), 1000.0);
    EXPECT_EQ(reply.repetitions(1).minimum(), 8u);
    EXPECT_EQ(reply.repetitions(1).maximum(), 12u);
    EXPECT_EQ(reply.sets(1), 3u);
    // Indices run from 0 to count() - 1, so with two exercises the index 2 is the first one
    // refused.
    EXPECT_THROW(reply.name(2), O::Exception::OutOfRange<unsigned int>);
}

// What a variable reply does with a payload of `length` bytes: "" when
// taken, else the refusal with its two lengths.
template <typename Reply, typename Command>
std::string Checked(Command const& command, Bytes const& payload) {
    // Only the two length refusals are turned into text; another exception passes through and
    // fails the calling test. Callers name Reply, and Command is deduced from the argument.
    Reply reply(command);
    try {
        Feed(reply, payload);
    } catch (O::Petrel::Overflow const& e) {
        return "Overflow(" + std::to_string(e.maximum()) + ", " + std::to_string(e.size()) + ")";
    } catch (O::Petrel::Underflow const& e) {
        return "Underflow(" + std::to_string(e.minimum()) + ", " + std::to_string(e.size()) + ")";
    }
    return "";
}

// Cuts the payload or pads it with zeros, on a copy. The count inside stays as it was, which is
// how the tests make the announced and the actual length disagree.
Bytes Resized(Bytes bytes, std::size_t size) {
    bytes.resize(size, 0);
    return bytes;
}

TEST(DunlinReplies, VariableRepliesMustBeAsLongAsTheirCountSays) {
    D::Strength::Read::Command workout(0);
    Bytes const two = dl::packWorkout(0, SimGym("TWO", 2));
    Bytes announcing21 = dl::packWorkout(0, SimGym("MANY", 20));
    // Offset 63 is the exercise count. Raising it alone announces 64 + 21 * 36 = 820 bytes while
    // 784 are there, so the reply must refuse the length before it reads a 21st exercise.
    announcing21[63] = 21;
    D::File::Strength::Command results;
    Bytes const three = dl::packResults(std::vector<dl::Result>(3));
    D::Calmur::Command calmur;
    // One count byte and seven bytes a test: 15 bytes hold exactly two tests, and three would need
    // 1 + 3 * 7 = 22.
    Bytes calmurTwo(15, 0), calmurThree(15, 0);
    calmurTwo[0] = 2;
    calmurThree[0] = 3;
    using W = D::Strength::Read::Reply;
    using R = D::File::Strength::Reply;
    using C = D::Calmur::Reply;
    EXPECT_EQ(Checked<W>(workout, two), "");
    // These refusals give the payload lengths alone, 64 + 2 * 36 = 136 against 137, unlike those
    // of the file and usage replies, which include the code.
    EXPECT_EQ(Checked<W>(workout, Resized(two, 137)), "Overflow(136, 137)");
    EXPECT_EQ(Checked<W>(workout, Resized(two, 135)), "Underflow(136, 135)");
    EXPECT_EQ(Checked<W>(workout, announcing21), "Underflow(820, 784)");
    EXPECT_EQ(Checked<R>(results, three), "");
    // Results take a two-byte count and 13 bytes each, so three make 2 + 3 * 13 = 41.
    EXPECT_EQ(Checked<R>(results, Resized(three, 42)), "Overflow(41, 42)");
    // The count is read low byte first, 0x03E9, and asks for 2 + 1001 * 13 = 13015 bytes. A count
    // above 255 shows that its high byte is used.
    EXPECT_EQ(Checked<R>(results, Bytes{0xE9, 0x03}), "Underflow(13015, 2)"); // 1,001 announced
    EXPECT_EQ(Checked<C>(calmur, calmurTwo), "");
    EXPECT_EQ(Checked<C>(calmur, calmurThree), "Underflow(22, 15)");
}

TEST(DunlinReplies, ResultRecordsGiveWorkoutExerciseAndTimes) {
    // The fields are the workout, the exercise, then the date and time of the start and of the
    // end.
    dl::Result first{2, 4, {2011, 3, 10}, {18, 30, 5}, {2011, 3, 10}, {18, 45, 59}};
    // Seven bits of year: 2111 is written as 111 and read modulo 100.
    dl::Result second{0, 0, {2111, 12, 31}, {23, 59, 58}, {2111, 12, 31}, {23, 59, 59}};
    D::File::Strength::Command command;
    EXPECT_EQ(command.code(), 7);
    D::File::Strength::Reply reply(command);
    Feed(reply, dl::packResults({first, second}));
    ASSERT_EQ(reply.count(), 2u);
    EXPECT_EQ(reply.workout(0), 2u);
    EXPECT_EQ(reply.exercise(0), 4u);
    EXPECT_EQ(reply.start(0), O::DateTime(2011, 3, 10, 18, 30, 5));
    EXPECT_EQ(reply.end(0), O::DateTime(2011, 3, 10, 18, 45, 59));
    EXPECT_EQ(reply.start(1), O::DateTime(2011, 12, 31, 23, 59, 58));
    EXPECT_THROW(reply.start(2), O::Exception::OutOfRange<unsigned int>);
}

// The record shared by the file tests. Its times agree: 18:30:05 plus 26:15:30 ends at 20:45:35
// the next day. The exercise is longer than a day on purpose, so that the end date differs from
// the start date and the hours exceed 23.
dl::Summary Recorded() {
    dl::Summary s;
    s.number = 3;
    s.duration = {26, 15, 30};
    s.date = {2011, 3, 10};
    s.start = {18, 30, 5};
    s.end = {20, 45, 35};
    s.endDate = {2011, 3, 11};
    s.zones = {{{0, 10, 0}, {0, 40, 0}, {1, 15, 30}}};
    s.limits = {{{100, 119}, {120, 140}, {141, 180}}};
    s.kilocalories = 300;
    s.fat = 35;
    s.average = 150;
    s.highest = 190;
    s.hrmax = 200;
    s.averageSpeed = 105;
    s.highestSpeed = 182;
    s.metres = 10000;
    s.sensor = 1;
    return s;
}

TEST(DunlinFiles, TheFileCommandAsksForTheSummaryOrTheWholeFile) {
    // The flag chooses the second byte sent: 1 for the summary alone, 0 for the whole file. The
    // first byte is the file number.
    D::File::Command summary(3, false), whole(3, true);
    EXPECT_EQ(summary.code(), 6);
    EXPECT_EQ(Sent(summary), (Bytes{3, 1}));
    EXPECT_EQ(Sent(whole), (Bytes{3, 0}));
    EXPECT_EQ(summary.secondary(), AllOnes);
    EXPECT_EQ(whole.secondary(), AllOnes);

    Bytes const record = dl::packSummary(Recorded());
    ASSERT_EQ(record.size(), 48u);
    EXPECT_EQ(Checked<D::File::Reply>(summary, record), "");
    // The message checks count the code as well.
    EXPECT_EQ(Checked<D::File::Reply>(summary, Resized(record, 49)), "Overflow(50, 51)");
    // A whole file may be anything from the bare 48-byte record up to 65536 bytes of payload. The
    // lengths in the refusals are two higher for the code, so 65537 bytes show as 65539 against
    // 65538, and 47 as 49 against 50.
    EXPECT_EQ(Checked<D::File::Reply>(whole, Resized(record, 65536)), "");
    EXPECT_EQ(Checked<D::File::Reply>(whole, Resized(record, 65537)), "Overflow(65538, 65539)");
    EXPECT_EQ(Checked<D::File::Reply>(whole, Resized(record, 47)), "Underflow(50, 49)");

    // A whole file that ends with its summary record is valid and has an empty sample block.
    D::File::Reply exact(whole);
    Feed(exact, record);
    EXPECT_TRUE(exact.samples().empty());
    D::File::Reply full(whole);
    // samples() gives the bytes after the record untouched: the filler, 255 and the byte it hides,
    // is still among them and is dropped only when the block is walked.
    Feed(full, dl::packFile(Recorded(), dl::Block().rate(80).filler().rate(81)));
    EXPECT_EQ(full.samples(), (Bytes{80, 255, 0, 81}));
}

TEST(DunlinFiles, TheSummaryRecordDecodes) {
    D::File::Command command(3, false);
    D::File::Reply reply(command);
    dl::Summary s = Recorded();
    s.duration = {26, 15, 30}; // hours 0x26
    Feed(reply, dl::packSummary(s));
    EXPECT_EQ(reply.index(), 3u);
    // Twenty-six hours come out as one day and two hours. The hours byte holds decimal digits:
    // 0x26 taken as a plain number would be 38.
    EXPECT_EQ(reply.duration(), O::Duration(1u, 2, 15, 30, 0));
    EXPECT_EQ(O::DateTime(reply.date(), reply.time()), O::DateTime(2011, 3, 10, 18, 30, 5));
    // The end has a date of its own; joined with the start date, 20:45:35 would fall a whole day
    // short.
    EXPECT_EQ(O::DateTime(reply.endDate(), reply.endTime()), O::DateTime(2011, 3, 11, 20, 45, 35));
    EXPECT_EQ(reply.zone(2), O::Duration(1u, 15, 30, 0));
    EXPECT_EQ(reply.limit(1).minimum(), 120);
    EXPECT_EQ(reply.limit(1).maximum(), 140);
    EXPECT_THROW(reply.zone(3), O::Exception::OutOfRange<unsigned int>);
    EXPECT_EQ(reply.kilocalories(), 300u);
    EXPECT_EQ(reply.hrmax(), 200);
    // 0x10 0x27 0x00: 10,000 metres.
    EXPECT_EQ(reply.meters(), 10000ul);
    EXPECT_EQ(reply.sensor(), 1);
}

// The sample block as the walk reads it: heart rates by second, and pauses
// as (second, position, start, end).
struct Walked {
    // Offsets are kept in whole seconds, and both lists stay in the order in which the walk gives
    // them.
    std::vector<std::pair<long long, int>> rates;
    std::vector<std::tuple<long long, unsigned, O::DateTime, O::DateTime>> pauses;
};

// The rates and the pauses come from two separate passes over the same block, with offsets in
// milliseconds that are divided down here, so 15000 becomes 15.
Walked Walk(Bytes const& block) {
    Walked walked;
    for (auto const& [offset, sample] : D::Heartrates(block))
        walked.rates.emplace_back(static_cast<long long>(offset) / 1000, sample.bpm());
    for (auto const& [offset, pause] : D::Pauses(block))
        walked.pauses.emplace_back(static_cast<long long>(offset) / 1000, pause.position(),
                                   pause.start(), pause.end());
    return walked;
}

TEST(DunlinSamples, TheBlockGivesRatesEveryFiveSecondsAndPausesAtTheirEnd) {
    // 50 51 FF 00 FE 0A 03 0B 00 30 07 52 FD 0A 03 0B 00 35 07 53
    Bytes const block = dl::Block()
                            .rate(80)
                            .rate(81)
                            .filler()
                            .pauseStart({2011, 3, 10}, {7, 30, 0})
                            .rate(82)
                            .pauseEnd({2011, 3, 10}, {7, 35, 0})
                            .rate(83)
                            .bytes();
    // A marker is seven bytes: 0xFE for a start or 0xFD for an end, then day, month, year, second,
    // minute and hour. The date is in plain numbers, 0x0A being the 10th, and the time in decimal
    // digits, 0x30 being minute 30.
    ASSERT_EQ(block, (Bytes{0x50, 0x51, 0xFF, 0x00, 0xFE, 0x0A, 0x03, 0x0B, 0x00, 0x30,
                            0x07, 0x52, 0xFD, 0x0A, 0x03, 0x0B, 0x00, 0x35, 0x07, 0x53}));
    Walked const walked = Walk(block);
    using Rates = std::vector<std::pair<long long, int>>;
    // Only rates advance the clock, by five seconds each. The filler with its hidden byte and the
    // seven-byte markers take no time, so the third rate is at 10 and the fourth at 15.
    EXPECT_EQ(walked.rates, (Rates{{0, 80}, {5, 81}, {10, 82}, {15, 83}}));
    ASSERT_EQ(walked.pauses.size(), 1u);
    auto const& [at, position, start, end] = walked.pauses[0];
    // The pause is filed where its end marker stands: three rates come before it, giving position
    // 3 and 3 * 5 = 15 seconds, though its start marker stood at 10.
    EXPECT_EQ(at, 15);
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(start, O::DateTime(2011, 3, 10, 7, 30, 0));
    EXPECT_EQ(end, O::DateTime(2011, 3, 10, 7, 35, 0));
}

TEST(DunlinSamples, FillersMarkersAndTheBlocksEnd) {
    using Rates = std::vector<std::pair<long long, int>>;
    struct Case {
        char const* what;
        Bytes block;
        Rates rates;
        std::size_t pauses;
    };
    cw::Ymd const day{2011, 3, 10};
    Case const cases[] = {
        {"a filler hides the byte after it", {80, 255, 81, 82}, {{0, 80}, {5, 82}}, 0},
        {"two pauses at one offset keep the first",
         dl::Block()
             .rate(90)
             .pauseStart(day, {7, 0, 0})
             .pauseEnd(day, {7, 1, 0})
             .pauseStart(day, {7, 2, 0})
             .pauseEnd(day, {7, 3, 0})
             .rate(91)
             .bytes(),
         {{0, 90}, {5, 91}},
         1},
        {"a marker cut short ends the walk",
         dl::Block().rate(70).rate(71).raw({254, 10, 3, 11, 0}).bytes(),
         {{0, 70}, {5, 71}},
         0},
        {"a filler in the last byte ends the walk", {60, 255}, {{0, 60}}, 0},
        {"an empty block", {}, {}, 0},
    };
    // The expected rates also show that no byte of a marker is taken for a heart rate: in the
    // block cut short, the 10, 3, 11 and 0 after 254 give none.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Walked const walked = Walk(c.block);
        EXPECT_EQ(walked.rates, c.rates);
        EXPECT_EQ(walked.pauses.size(), c.pauses);
    }
    // Picks the two-pause block by its place in the table, so a case put before it has to move
    // this index. The count alone cannot tell which pause was kept; its start, 7:00 and not 7:02,
    // does.
    Walked const twice = Walk(cases[1].block);
    ASSERT_EQ(twice.pauses.size(), 1u);
    EXPECT_EQ(std::get<2>(twice.pauses[0]), O::DateTime(2011, 3, 10, 7, 0, 0));

    // A marker that is no date leaves as the calendar refuses it.
    Bytes const foreign = dl::Block().rate(70).pauseStart({2011, 13, 10}, {7, 0, 0}).bytes();
    // Month 13 is refused in the rate pass as well, although that pass returns no pauses: both
    // passes decode the markers they meet.
    EXPECT_THROW(D::Heartrates(foreign), O::Exception::Argument<void>);
    EXPECT_THROW(D::Pauses(foreign), O::Exception::Argument<void>);
}

// The walk looks for markers and fillers eight bytes at a time, so each
// kind of byte is tried at every place within a word and across words.
TEST(DunlinSamples, EveryRateValueAndEveryMarkerAtAnyPlaceInTheBlock) {
    using Rates = std::vector<std::pair<long long, int>>;
    // Leading bytes shift the run of values by 0 to 7 places, so each value falls on every place
    // within an eight-byte word.
    for (std::size_t lead = 0; lead < 8; ++lead) {
        SCOPED_TRACE(lead);
        // Every value below the markers is a heart rate, whatever its bits.
        Bytes block(lead, 100);
        // 252 is the highest plain rate, since 253 and 254 are markers and 255 is the filler. Zero
        // counts as a rate too and takes its five seconds.
        for (int value = 0; value <= 252; ++value)
            block.push_back(static_cast<unsigned char>(value));
        Rates expected;
        // With no marker or filler in the block, a byte's index is its rate's number: the byte at
        // index 3 is the rate at 15 seconds.
        for (std::size_t i = 0; i < block.size(); ++i)
            expected.emplace_back(5 * static_cast<long long>(i), block[i]);
        Walked const walked = Walk(block);
        EXPECT_EQ(walked.rates, expected);
        EXPECT_TRUE(walked.pauses.empty());
    }

    cw::Ymd const day{2011, 3, 10};
    constexpr int Count = 20;
    Rates expected;
    for (int i = 0; i < Count; ++i)
        expected.emplace_back(5 * i, 60 + i);
    // `at` runs up to Count itself, which puts the pause or the filler after the last rate, at the
    // very end of the block.
    for (int at = 0; at <= Count; ++at) {
        SCOPED_TRACE(at);
        // A pause before the rate at `at`, and a filler hiding a marker's
        // code there instead.
        dl::Block paused, filled;
        // One turn more than there are rates, so that the insertion at Count is reached; the check
        // on i below keeps that turn from adding a 21st rate.
        for (int i = 0; i <= Count; ++i) {
            if (i == at) {
                // The end second equals `at`, so the times differ on every turn, and 20 at most
                // stays a valid second.
                paused.pauseStart(day, {7, 0, 0}).pauseEnd(day, {7, 1, at});
                // The hidden byte is 253 at odd places and 254 at even ones. If the walk failed to
                // skip it, it would be taken for a marker and the rates after it for a date and
                // time.
                filled.filler(static_cast<std::uint8_t>(i % 2 ? 253 : 254));
            }
            if (i < Count) {
                paused.rate(60 + i);
                filled.rate(60 + i);
            }
        }
        Walked const walkedPaused = Walk(paused.bytes());
        EXPECT_EQ(walkedPaused.rates, expected);
        ASSERT_EQ(walkedPaused.pauses.size(), 1u);
        auto const& [offset, position, start, end] = walkedPaused.pauses[0];
        // The end marker follows `at` rates, so the position is `at` and the offset five seconds
        // for each of them; with `at` 20 the pause lies at 100 seconds, past the last rate at 95.
        EXPECT_EQ(offset, 5 * at);
        EXPECT_EQ(position, static_cast<unsigned>(at));
        EXPECT_EQ(start, O::DateTime(2011, 3, 10, 7, 0, 0));
        EXPECT_EQ(end, O::DateTime(2011, 3, 10, 7, 1, at));

        Walked const walkedFilled = Walk(filled.bytes());
        EXPECT_EQ(walkedFilled.rates, expected);
        EXPECT_TRUE(walkedFilled.pauses.empty());
    }
}

// Pixels lie row by row, so the one at x, y has the index y * width + x.
cw::Picture Plain(unsigned width, unsigned height, bool dark) {
    return cw::Picture{width, height, std::vector<bool>(width * height, dark)};
}

TEST(DunlinLogo, ALogoIsCentredInTheField) {
    struct Case {
        unsigned width, height, left, top;
    };
    // The margin is half the spare room, rounded down: a logo of 60 x 20 gets (62 - 60) / 2 = 1 on
    // both axes, and one of 1 x 1 gets 61 / 2 = 30 and 21 / 2 = 10, the odd column and row being
    // left over at the right and the bottom.
    for (Case const c : {Case{62, 22, 0, 0}, Case{60, 20, 1, 1}, Case{1, 1, 30, 10}}) {
        SCOPED_TRACE(c.width);
        O::Logo::Monochrome logo(c.width, c.height);
        for (unsigned y = 0; y < c.height; ++y)
            for (unsigned x = 0; x < c.width; ++x)
                logo.pixel(x, y, true);
        D::Logo::Write::Command write(logo);
        EXPECT_EQ(write.code(), 9);
        cw::Picture const field = dl::unpackLogo(Sent(write));
        // Goes over the whole field and not just the logo, so a dark pixel in the margin fails as
        // well as a light one inside.
        for (unsigned y = 0; y < dl::kLogoRows; ++y)
            for (unsigned x = 0; x < dl::kLogoColumns; ++x)
                ASSERT_EQ(field.at(x, y),
                          x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height)
                    << x << "," << y;
    }
    // Each is one pixel over in a single direction, so width and height are shown to be checked
    // separately.
    O::Logo::Monochrome const wide(63, 1), high(1, 23);
    // The braces matter: with parentheses the statement would declare a new variable called wide
    // instead of building a command from the logo.
    EXPECT_THROW(D::Logo::Write::Command{wide}, O::Exception::Argument<O::Logo::Monochrome&>);
    EXPECT_THROW(D::Logo::Write::Command{high}, O::Exception::Argument<O::Logo::Monochrome&>);
}

TEST(DunlinLogo, AReadGivesTheFieldRowByRow) {
    // A diagonal crosses both halves of every row.
    cw::Picture picture = Plain(62, 22, false);
    for (unsigned y = 0; y < 22; ++y) {
        // Row 3, for example, gets the pixels 3 * 62 + 3 = 189 and 3 * 62 + 58 = 244, one near
        // each end.
        picture.dark[y * 62 + y] = true;
        picture.dark[y * 62 + 61 - y] = true;
    }
    D::Logo::Read::Command command;
    D::Logo::Read::Reply reply(command);
    Feed(reply, dl::packLogo(picture));
    EXPECT_EQ(reply.pixels(), picture.dark);
}

TEST(DunlinReplies, RelaxationTestsCardioAndUsage) {
    D::Calmur::Command calmur;
    EXPECT_EQ(calmur.code(), 2);
    D::Calmur::Reply tests(calmur);
    Feed(tests,
         dl::packRelaxations({{{2011, 3, 10}, 45, 58, 21, 5}, {{2012, 1, 2}, 255, 60, 7, 59}}));
    ASSERT_EQ(tests.count(), 2u);
    EXPECT_EQ(tests.date(0), O::Date(2011, 3, 10));
    // The record holds an hour and a minute only, so the seconds come back as zero.
    EXPECT_EQ(tests.time(0), O::Time(21, 5, 0));
    EXPECT_EQ(tests.result(0), O::Duration(45u));
    EXPECT_EQ(tests.heartrate(0), 58);
    EXPECT_EQ(tests.time(1), O::Time(7, 59, 0));
    EXPECT_THROW(tests.date(2), O::Exception::OutOfRange<unsigned int>);

    // The Dunlin answers the Curlew family's read command with a reply layout of its own.
    O::Curlew::Cardio::Read::Command read;
    D::Cardio::Read::Reply cardio(read);
    dl::Cardio program;
    program.running = true;
    program.days = 14;
    program.exercises = 9;
    program.goal = 2;
    program.kilocalories = {100, 2000, 300};
    program.targetKilocalories = 65535; // the top of its 16 bits
    program.times = {{{0, 30, 0}, {1, 0, 0}, {2, 5, 9}}};
    // Four bounds make three ranges that share their edges: range i runs from bound i to bound i +
    // 1, so range 1 is 120 to 150. The fourth bound only closes the last range, and limit(3) is
    // refused.
    program.bounds = {90, 120, 150, 190};
    Feed(cardio, dl::packCardio(program));
    EXPECT_TRUE(cardio.active());
    EXPECT_EQ(cardio.duration(), O::Duration(14u, 0, 0, 0, 0));
    EXPECT_EQ(cardio.exercises(), 9u);
    EXPECT_EQ(cardio.goal(), 2);
    EXPECT_EQ(cardio.days(), 14u);
    // Whole kilocalories on the wire, calories (thousandths) read.
    EXPECT_EQ(cardio.energy(0), 100000u);
    EXPECT_EQ(cardio.energy(1), 2000000u);
    EXPECT_EQ(cardio.energy(2), 300000u);
    EXPECT_THROW(cardio.energy(3), O::Exception::OutOfRange<unsigned int>);
    // 65535 * 1000 no longer fits the 16 bits of the wire value, so the product has to be formed
    // in a wider type.
    EXPECT_EQ(cardio.target(), 65535000u);
    EXPECT_EQ(cardio.time(2), O::Duration(2u, 5, 9, 0));
    EXPECT_EQ(cardio.limit(1).minimum(), 120);
    EXPECT_EQ(cardio.limit(1).maximum(), 150);
    EXPECT_THROW(cardio.limit(3), O::Exception::OutOfRange<unsigned int>);

    // A start takes the first three goals; a stop sends any.
    EXPECT_THROW(D::Cardio::Write::Command(true, false, O::Cardio::Goal(3)),
                 O::Exception::Argument<O::Cardio::Goal>);
    // The bytes sent are active, flag and goal in that order; the goal 3 that a start refuses goes
    // out unchanged with a stop.
    D::Cardio::Write::Command const stop(false, true, O::Cardio::Goal(3));
    EXPECT_EQ(Sent(stop), (Bytes{0, 1, 3}));
    ASSERT_EQ(stop.followers().size(), 1u);
    EXPECT_EQ(dynamic_cast<O::Petrel::Command const&>(*stop.followers()[0]).code(), 4);

    D::Usage::Command usage;
    EXPECT_EQ(usage.code(), 8);
    // The usage reply has one fixed length, 22 bytes of payload, and its refusal counts the two of
    // the code: 24 allowed, 25 received.
    EXPECT_EQ(Checked<D::Usage::Reply>(usage, Bytes(22, 1)), "");
    EXPECT_EQ(Checked<D::Usage::Reply>(usage, Bytes(23, 1)), "Overflow(24, 25)");
}

} // namespace DunlinMessagesTest
