// The debugger trace lines: prefix, line feed, the 1024-byte limit with its
// "...\n" mark, the assertion line, and the file output.
#include "liborvo/system/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Debugger = Orvo::System::Debugger;

namespace {

// Kept at namespace scope because the sink receives nothing but the text and has no other place to
// put it.
std::vector<std::string> lines;

void keep(char const* text) {
    // Stores a copy, so the line can be inspected after the trace call has returned.
    lines.emplace_back(text);
}

class Trace : public ::testing::Test {
protected:
    void SetUp() override {
        lines.clear();
        // Capture() hands back the sink it replaces. TearDown() puts that one back, so later tests
        // that do not use this fixture trace as before.
        previous_ = Debugger::Capture(&keep);
    }
    void TearDown() override { Debugger::Capture(previous_); }

    // Expects exactly one line, so tests clear `lines` between traces. The size check does not
    // stop the test, hence the static empty string: back() on an empty vector would be undefined,
    // and the returned reference must stay valid.
    std::string const& only() {
        EXPECT_EQ(lines.size(), 1u);
        static std::string const none;
        return lines.empty() ? none : lines.back();
    }

private:
    Debugger::Sink previous_ = nullptr;
};

} // namespace

TEST_F(Trace, PrefixAndOneLineFeed) {
    // The file name starts after the last slash or backslash. A line feed is added when the
    // message lacks one and is not doubled when it has one.
    orvo_trace("C:\\work\\io\\reader", 12, "Reader::read", "done");
    EXPECT_EQ(only(), "reader@12 Reader::read - done\n");
    lines.clear();
    orvo_trace(".\\src\\a\\b.cpp", 7, "f", "%d items\n", 3);
    EXPECT_EQ(only(), "b.cpp@7 f - 3 items\n");
    lines.clear();
    orvo_trace("/home/dev/src/b.cpp", 7, "f", "%s", "x");
    EXPECT_EQ(only(), "b.cpp@7 f - x\n");
    lines.clear();
    orvo_trace("plain.cpp", 1, "f", "%s", "x");
    EXPECT_EQ(only(), "plain.cpp@1 f - x\n");
}

TEST_F(Trace, EmptyMessageSendsThePrefixAlone) {
    // No line feed is added to an empty message.
    orvo_trace("a\\b.cpp", 3, "g", "%s", "");
    EXPECT_EQ(only(), "b.cpp@3 g - ");
}

TEST_F(Trace, LongTextsAreCutTo1023CharactersWithAMark) {
    std::string const prefix = "b.cpp@1 f - ";
    // Gives a message that brings prefix and message to `total` characters. The prefix has 12, so
    // xs(1022) is 1010 characters long; with the line feed that makes 1023, the most that fits.
    // One more, and 1019 characters are kept before the four of the mark.
    auto xs = [&](std::size_t total) { return std::string(total - prefix.size(), 'x'); };
    struct Case {
        std::string message;
        std::string expected;
    } const cases[] = {
        // The largest text that fits: 1022 characters and its line feed.
        {xs(1022), prefix + xs(1022) + "\n"},
        // A message that already ends in a line feed at the very limit.
        {xs(1021) + "\n", prefix + xs(1021) + "\n"},
        {xs(1023), prefix + xs(1019) + "...\n"},
        {xs(5000), prefix + xs(1019) + "...\n"},
    };
    for (auto const& c : cases) {
        lines.clear();
        orvo_trace("a\\b.cpp", 1, "f", "%s", c.message.c_str());
        EXPECT_EQ(only(), c.expected) << c.message.size();
    }
}

TEST_F(Trace, PrefixTooLongIsCutTheSameWay) {
    std::string function(1500, 'F');
    // The prefix alone is over the limit, so the message is lost entirely and the mark still ends
    // the line at 1023 characters.
    orvo_trace("a\\b.cpp", 1, function.c_str(), "%s", "tail");
    std::string const& text = only();
    // Fatal because substr(1019) below throws on a shorter text.
    ASSERT_EQ(text.size(), 1023u);
    EXPECT_EQ(text.substr(0, 8), "b.cpp@1 ");
    EXPECT_EQ(text.substr(1019), "...\n");
}

TEST_F(Trace, AssertionLineHasNoLengthLimit) {
    orvo_trace_assertion_failure("count > 0", ".\\src\\a\\b.cpp", 42);
    EXPECT_EQ(only(), "Assertion would have failed: count > 0, file b.cpp, line 42\n");
    lines.clear();
    std::string expression(3000, 'e');
    // The line number is above the signed 32-bit range, so it must be printed as unsigned.
    orvo_trace_assertion_failure(expression.c_str(), "x\\y.cpp", 4000000000u);
    EXPECT_EQ(only(),
              "Assertion would have failed: " + expression + ", file y.cpp, line 4000000000\n");
}

TEST(TraceOutput, GoesToTheFileNamedByTheEnvironment) {
    // A writable array, because mkstemp replaces the X's in place. It also creates the file, and
    // the descriptor is closed at once since the trace gets the path by name.
    char path[] = "/tmp/orvo-trace-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("ORVO_TRACE_FILE", path, 1);
    orvo_trace("a\\b.cpp", 1, "f", "%s", "first");
    orvo_trace_assertion_failure("x", "a\\b.cpp", 2);
    unsetenv("ORVO_TRACE_FILE");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Both lines are there in order, so the second trace added to the file instead of overwriting
    // it.
    EXPECT_EQ(text.str(),
              "b.cpp@1 f - first\nAssertion would have failed: x, file b.cpp, line 2\n");
    std::remove(path);
}
