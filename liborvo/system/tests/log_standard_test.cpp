// The standard-error sink: the line layout, splitting, repeat folding, the
// 2047-character cut, exception reports with their causes, and narrow text
// that is not valid UTF-8.
#include "liborvo/system/error.h"
#include "liborvo/system/log/log.h"

#include "log_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <sstream>
#include <vector>

namespace Log = Orvo::System::Log;

namespace {

// A final line break adds no empty line: "a\n" gives one line, and an empty text gives none.
std::vector<std::string> split(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A line: the 24-character time text, then what follows it.
struct Line {
    std::string time;
    std::string rest;
};

std::vector<Line> parse(std::string const& text) {
    // The text always has 24 characters: weekday, month, a day padded with a space or digit, the
    // clock time and the year. Seconds up to 69 pass, which leaves room for a leap second.
    static std::regex const time(R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun) )"
                                 R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) )"
                                 R"([ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4})");
    std::vector<Line> lines;
    for (auto const& line : split(text)) {
        // A failed EXPECT does not stop the function, so the code below must cope with a short
        // line. Taking the first 24 characters does, and the rest is then left empty instead of
        // throwing.
        EXPECT_GE(line.size(), 24u) << line;
        std::string head = line.substr(0, 24);
        EXPECT_TRUE(std::regex_match(head, time)) << line;
        lines.push_back({head, line.size() > 24 ? line.substr(24) : std::string()});
    }
    return lines;
}

std::vector<std::string> rests(std::string const& text) {
    std::vector<std::string> out;
    for (auto const& line : parse(text))
        out.push_back(line.rest);
    return out;
}

class Standard : public ::testing::Test {
protected:
    // A sink without a name stays silent, so each test of this fixture needs one first.
    // StandardSilence tests the unnamed state and does without the fixture.
    void SetUp() override { ASSERT_TRUE(sink.identity(std::string("svc"))); }

    // What a message line of the sink reads after the time text.
    static std::string line(char const* tag, std::string const& message) {
        return " svc[" + std::to_string(getpid()) + "]: " + tag + message;
    }

    // Members are destroyed in reverse order, so standard error is restored before the sink goes.
    Log::Standard sink;
    StandardErrorCapture captured;
};

} // namespace

TEST_F(Standard, EachLineCarriesTheTimeNameProcessTagAndText) {
    put(sink, 6, "%s\n%s", "a", "b");
    auto lines = parse(captured.text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rest, line("INFOR: ", "a"));
    EXPECT_EQ(lines[1].rest, line("INFOR: ", "b"));
    // Both lines come from one write and must carry the same time, even if a second passes between
    // them.
    EXPECT_EQ(lines[0].time, lines[1].time);
}

TEST_F(Standard, EveryLevelHasItsTagAndNoneAboveSeven) {
    char const* const tags[] = {
        "EMERG: ", "ALERT: ", "CRITL: ", "ERROR: ", "WARNG: ", "NOTIF: ", "INFOR: ", "DEBUG: "};
    // Ten writes give eight lines, as levels 8 and 9 have no tag and are dropped. The level in
    // each message keeps the lines different, so none is folded.
    for (unsigned int level = 0; level < 10; ++level)
        put(sink, level, "level %u", level);
    auto lines = rests(captured.text());
    ASSERT_EQ(lines.size(), 8u);
    for (unsigned int level = 0; level < 8; ++level)
        EXPECT_EQ(lines[level], line(tags[level], "level " + std::to_string(level)));
}

TEST_F(Standard, SplitsLikeGetline) {
    // The empty line in the middle is kept, while the break at the end adds nothing. The second
    // write, with an empty message, gives no line at all.
    put(sink, 3, "one\n\nthree\n");
    put(sink, 3, "");
    EXPECT_EQ(rests(captured.text()),
              (std::vector<std::string>{line("ERROR: ", "one"), line("ERROR: ", ""),
                                        line("ERROR: ", "three")}));
}

TEST_F(Standard, EighteenEqualLinesFoldSixteenOfThem) {
    // The first line is written, the next 16 are counted, and the 18th is written in full again
    // after the notice: 1 + 16 + 1 = 18.
    for (int i = 0; i < 18; ++i)
        put(sink, 6, "same");
    std::vector<std::string> const folded = {
        line("INFOR: ", "same"), " -- last message repeated 16 times --", line("INFOR: ", "same")};
    EXPECT_EQ(rests(captured.text()), folded);

    // The 19th is held back until a different line arrives.
    put(sink, 6, "same");
    EXPECT_EQ(rests(captured.text()), folded);
    // A different line ends the run: the notice for the one held-back repeat comes first, then the
    // new line.
    put(sink, 6, "other");
    auto lines = rests(captured.text());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], " -- last message repeated 1 times --");
    EXPECT_EQ(lines[4], line("INFOR: ", "other"));
}

// The second message differs in level and in character type but has the same text, so it counts as
// a repeat. It is held back, and no ERROR line appears.
TEST_F(Standard, LevelTakesNoPartInTheComparison) {
    put(sink, 6, "disk full");
    put(sink, 3, u"disk full");
    EXPECT_EQ(rests(captured.text()), std::vector<std::string>{line("INFOR: ", "disk full")});
}

// The sink compares against an empty text before anything was written. A leading empty line is
// therefore counted as a repeat, and its notice appears when "next" arrives, with no line before
// it.
TEST_F(Standard, AFirstEmptyLineEqualsTheInitialLastLine) {
    put(sink, 6, "\nnext");
    EXPECT_EQ(rests(captured.text()),
              (std::vector<std::string>{" -- last message repeated 1 times --",
                                        line("INFOR: ", "next")}));
}

// The mark is added after the cut, so a long message takes 2047 + 3 = 2050 characters. Exactly
// 2047 characters pass unmarked. Each message uses another letter, which keeps folding out of the
// test.
TEST_F(Standard, AMessageOverTheLimitIsCutAndMarked) {
    std::string const long_(3000, 'x');
    put(sink, 4, "%s", long_.c_str());
    std::u16string const wide(3000, u'y');
    put(sink, 4, u"%s", wide.c_str());
    std::string const fits(2047, 'z');
    put(sink, 4, "%s", fits.c_str());
    auto lines = rests(captured.text());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], line("WARNG: ", std::string(2047, 'x') + "..."));
    EXPECT_EQ(lines[1], line("WARNG: ", std::string(2047, 'y') + "..."));
    EXPECT_EQ(lines[2], line("WARNG: ", fits));
}

TEST(StandardSilence, NothingWithoutAnIdentityOrWithABadOne) {
    StandardErrorCapture captured;
    Log::Standard sink;
    put(sink, 0, "lost");
    sink.write(0, std::u16string(u"report"));
    EXPECT_FALSE(sink.identity(std::u16string(u"two\nlines")));
    EXPECT_FALSE(sink.identity(std::string("two\nlines")));
    put(sink, 0, "lost");
    EXPECT_EQ(captured.text(), "");
    EXPECT_TRUE(sink.identity(std::u16string(u"ok")));
    // A refused name does not replace the accepted one: the line below still carries "ok".
    EXPECT_FALSE(sink.identity(std::u16string(u"x\n")));
    put(sink, 0, "kept");
    EXPECT_EQ(rests(captured.text()),
              std::vector<std::string>{" ok[" + std::to_string(getpid()) + "]: EMERG: kept"});
}

TEST_F(Standard, ReportsCarryTheCauseChainAndTheText) {
    Orvo::Exception::Timeout inner;
    // Busy takes the Timeout as its cause. The report then needs three lines: each one that is
    // continued ends in "...", and each continuation starts with it.
    Orvo::System::Busy outer(inner);
    sink.report(4, outer, std::string("while saving"));
    std::string const busy = Orvo::System::Busy().name();
    std::string const timeout = inner.name();
    EXPECT_EQ(rests(captured.text()),
              (std::vector<std::string>{
                  line("WARNG: ", "Caught " + busy + ". 170: The requested resource is in use..."),
                  line("WARNG: ", "...Caused by " + timeout + "..."),
                  line("WARNG: ", "...while saving")}));
    // The expected lines above are built from name() itself, so the literal spelling is checked
    // once here.
    EXPECT_EQ(busy, "class Orvo::System::Busy");
}

TEST_F(Standard, AReportWithoutCauseOrTextIsOneLine) {
    sink.report(3, Orvo::Exception::Cancelled());
    // An empty text counts as no text: the line keeps its single full stop and nothing follows.
    // The two exceptions differ in name, so the second is not taken for a repeat.
    sink.report(3, Orvo::Exception::Timeout(), std::u16string());
    EXPECT_EQ(
        rests(captured.text()),
        (std::vector<std::string>{line("ERROR: ", "Caught class Orvo::Exception::Cancelled."),
                                  line("ERROR: ", "Caught class Orvo::Exception::Timeout.")}));
}

TEST_F(Standard, ReportRepeatsFoldWithTheirOwnNotice) {
    Orvo::Exception::Cancelled e;
    sink.report(3, e);
    sink.report(3, e);
    // With a text to follow, the first line ends in "..." instead of a full stop. That makes it
    // differ from the two before it, so the pending notice is written. This notice has no leading
    // space, unlike the one for plain messages.
    sink.report(3, e, std::u16string(u"after"));
    EXPECT_EQ(
        rests(captured.text()),
        (std::vector<std::string>{line("ERROR: ", "Caught class Orvo::Exception::Cancelled."),
                                  "-- last message repeated 1 times --",
                                  line("ERROR: ", "Caught class Orvo::Exception::Cancelled..."),
                                  line("ERROR: ", "...after")}));
}

// A narrow line that is not valid UTF-8 is written with the bad bytes
// replaced, and no exception leaves the sink.
TEST_F(Standard, InvalidNarrowTextIsReplacedNotThrown) {
    EXPECT_NO_THROW(put(sink, 6, "caf\xC3 %s", "\xFF ok"));
    // E2 82 is the start of a three-byte sequence that breaks off, and both bytes together give
    // one replacement. The sink adds two dots to a report that is continued; one ending in a full
    // stop thus shows three. C0 never occurs in valid UTF-8.
    EXPECT_NO_THROW(sink.write(6, std::string("bad \xE2\x82"), std::string("x\xC0y")));
    EXPECT_NO_THROW(put(sink, 6, "caf\xC3\xA9"));
    EXPECT_EQ(rests(captured.text()),
              (std::vector<std::string>{line("INFOR: ", "caf\xEF\xBF\xBD \xEF\xBF\xBD ok"),
                                        line("INFOR: ", "bad \xEF\xBF\xBD.."),
                                        line("INFOR: ", "...x\xEF\xBF\xBD"
                                                        "y"),
                                        line("INFOR: ", "caf\xC3\xA9")}));
}

TEST_F(Standard, WideTextIsWrittenAsUtf8) {
    // In a wide format %S takes narrow UTF-8 text, the reverse of a narrow format. The last
    // character is a surrogate pair in UTF-16 and must come out as one four-byte sequence, not as
    // two halves.
    put(sink, 5, u"caf\u00e9 %S \U0001F600", "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(rests(captured.text()),
              std::vector<std::string>{
                  line("NOTIF: ", "caf\xC3\xA9 \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80")});
}
