// The event-log sink through an injected channel: sources, the mapping of
// levels to event types and identifiers, the 2044-character cut, reports as
// one event, and the formatting conventions for 16-bit strings.
#include "liborvo/system/error.h"
#include "liborvo/system/log/log.h"

#include "log_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace Log = Orvo::System::Log;

namespace {

// Compared as a whole, so that checking a vector of these also checks the number and order of the
// events.
struct Event {
    unsigned short type;
    std::uint32_t id;
    std::string message;
    bool operator==(Event const& other) const {
        return type == other.type && id == other.id && message == other.message;
    }
};

// Lets a failed comparison print readable events. It has to stand in the same namespace as Event
// for the test library to find it.
std::ostream& operator<<(std::ostream& out, Event const& e) {
    return out << "{" << e.type << ", " << e.id << ", \"" << e.message << "\"}";
}

// Records what the sink asks for instead of logging. Calls and events go into separate lists, so
// the order of an open relative to a report is not kept.
class Channel : public Log::EventLog::Channel {
public:
    bool open(std::string const& name) override {
        // Noted before the answer is given, so a refused open shows up in calls as well.
        calls.push_back("open " + name);
        return accept;
    }
    void close() override { calls.push_back("close"); }
    void report(unsigned short type, std::uint32_t event, std::string const& message) override {
        events.push_back({type, event, message});
    }

    bool accept = true;
    std::vector<std::string> calls;
    std::vector<Event> events;
};

class EventLog : public ::testing::Test {
protected:
    // Every test on this fixture therefore starts with "open svc" in channel.calls. The ASSERT
    // keeps the test body from running when the source could not be opened.
    void SetUp() override { ASSERT_TRUE(sink.identity(std::u16string(u"svc"))); }

    // The messages reported so far, then forgotten.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (auto const& e : channel.events)
            out.push_back(e.message);
        channel.events.clear();
        return out;
    }

    // Must stay declared before the sink, which uses it up to its own destruction, where it closes
    // the source; members are destroyed in reverse order.
    Channel channel;
    Log::EventLog sink{channel};
};

} // namespace

TEST_F(EventLog, LevelsMapToEventTypesWithTheLevelAsIdentifier) {
    // Nine levels are put but only eight events expected: 0 to 3 become type 1, 4 becomes type 2,
    // 5 to 7 become type 4, and level 8 is dropped without a report.
    for (unsigned int level = 0; level < 9; ++level)
        put(sink, level, "m%u", level);
    std::vector<Event> const expected = {{1, 0, "m0"}, {1, 1, "m1"}, {1, 2, "m2"}, {1, 3, "m3"},
                                         {2, 4, "m4"}, {4, 5, "m5"}, {4, 6, "m6"}, {4, 7, "m7"}};
    EXPECT_EQ(channel.events, expected);
}

TEST_F(EventLog, IdentityReplacesTheSourceAndAFailureSilencesTheSink) {
    EXPECT_TRUE(sink.identity(std::string("other")));
    // A name with a line break fails before the channel is asked, so no open for it appears in the
    // list below.
    EXPECT_FALSE(sink.identity(std::string("bad\nname")));
    channel.accept = false;
    EXPECT_FALSE(sink.identity(std::u16string(u"refused")));
    put(sink, 3, "lost");
    sink.write(3, std::u16string(u"lost"));
    EXPECT_TRUE(channel.events.empty());
    // The old source is closed before the next is opened. No close follows "open refused", since a
    // refused source is not held, and the sink stays silent from there on.
    EXPECT_EQ(channel.calls, (std::vector<std::string>{"open svc", "close", "open other", "close",
                                                       "open refused"}));
}

TEST(EventLogSource, ClosedWithTheSinkOnlyWhenHeld) {
    Channel channel;
    {
        // The inner blocks end the sink's life before the calls are checked, as the close comes
        // from its destructor. Without an identity the message is dropped and there is nothing to
        // close.
        Log::EventLog sink(channel);
        put(sink, 3, "nothing before identity");
    }
    EXPECT_TRUE(channel.calls.empty());
    EXPECT_TRUE(channel.events.empty());
    {
        Log::EventLog sink(channel);
        EXPECT_TRUE(sink.identity(std::string("svc")));
    }
    EXPECT_EQ(channel.calls, (std::vector<std::string>{"open svc", "close"}));
}

TEST_F(EventLog, AMessageOverTheLimitKeeps2044Characters) {
    // The cut starts above 2047 characters, not above 2044: 2047 pass whole, while 2048 and 3000
    // become 2044 and three dots, which is 2047 again.
    std::string const long_(3000, 'x');
    put(sink, 6, "%s", long_.c_str());
    std::u16string const wide(2048, u'y');
    put(sink, 6, u"%s", wide.c_str());
    std::string const fits(2047, 'z');
    put(sink, 6, "%s", fits.c_str());
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(2044, 'x') + "...",
                                                    std::string(2044, 'y') + "...", fits}));
}

TEST_F(EventLog, AReportIsOneEventWithItsCausesAndText) {
    // Built with a cause, so the report has to follow the chain: the exception, its cause and the
    // closing text come out as lines of a single event.
    Orvo::System::Done done(Orvo::Exception::Timeout{});
    sink.report(2, done, std::u16string(u"closing"));
    sink.report(4, Orvo::Exception::Cancelled(), std::string("x"));
    sink.report(4, Orvo::Exception::Cancelled());
    std::string const code = std::to_string(Orvo::System::Done::Value);
    // Event type and identifier follow the level as for plain messages: level 2 gives type 1,
    // level 4 type 2. A part ends in "..." when another follows and in a single full stop when it
    // is the last, as the report without a text shows.
    EXPECT_EQ(
        channel.events,
        (std::vector<Event>{{1, 2,
                             "Caught class Orvo::System::Done. " + code +
                                 ": The context has expired and can no longer be used...\n"
                                 "...Caused by class Orvo::Exception::Timeout...\n...closing"},
                            {2, 4, "Caught class Orvo::Exception::Cancelled...\n...x"},
                            {2, 4, "Caught class Orvo::Exception::Cancelled."}}));
}

TEST_F(EventLog, InvalidNarrowTextIsReplaced) {
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    put(sink, 6,
        "a\xFF"
        "b");
    // EF BF BD is U+FFFD in UTF-8. A lone C3 gives one of them; E0 80 gives two, since 80 cannot
    // follow E0 and each byte is replaced by itself.
    sink.write(6, std::string("r\xC3"), std::string("t\xE0\x80"));
    EXPECT_NO_THROW(sink.identity(std::string("n\xFE")));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"a\xEF\xBF\xBD"
                                        "b",
                                        "r\xEF\xBF\xBD..\n...t\xEF\xBF\xBD\xEF\xBF\xBD"}));
    EXPECT_EQ(channel.calls.back(), "open n\xEF\xBF\xBD");
}

// Strings and characters follow the library's conventions; numbers follow
// the C library.
TEST_F(EventLog, NarrowFormats) {
    char16_t const wide[] = u"w\u00e9";
    char const* none = nullptr;
    // In a narrow format %s is narrow and %S is 16-bit; the prefix h forces narrow, and l or w
    // forces 16-bit. The next line shows the same for characters.
    put(sink, 6, "%s|%S|%hs|%ls|%ws", "n", wide, "h", wide, wide);
    put(sink, 6, "%c|%C|%lc|%hc", 'a', u'\u00e9', u'b', 'c');
    // Width and precision count characters, not UTF-8 bytes: the two characters of wide are padded
    // to 3 with one blank, although they take three bytes.
    put(sink, 6, "[%5s][%-4s][%.2s][%*s][%-*S][%.*S]", "ab", "c", "xyz", 3, "d", 3, wide, 1, wide);
    put(sink, 6, "%d %i %u %x %X %o %5.2f %e %g %%", -7, 8, 9u, 255u, 255u, 8u, 3.14159, 1.5, 0.25);
    // The short sizes cut the number down: 70000 - 65536 = 4464 for %hd, and 300 - 256 = 44 for
    // %hhu.
    put(sink, 6, "%ld %lld %I64d %lu %llu %zu %I32d %hd %hhu", LONG_MIN, -5LL, 1LL << 40, ULONG_MAX,
        7ULL, std::size_t{42}, -3, 70000, 300);
    // The cast gives the null a 16-bit string type, as %S expects. Both widths print (null)
    // instead of reading through the pointer.
    put(sink, 6, "%s %S", none, static_cast<char16_t const*>(nullptr));
    int stored = 5;
    // The %n prints nothing and must not write to stored, while the unknown %q and a lone % at the
    // end are passed on as they stand.
    put(sink, 6, "a%nb %q %", &stored);
    EXPECT_EQ(stored, 5);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "n|w\xC3\xA9|h|w\xC3\xA9|w\xC3\xA9",
                              "a|\xC3\xA9|b|c",
                              "[   ab][c   ][xy][  d][w\xC3\xA9 ][w]",
                              "-7 8 9 ff FF 10  3.14 1.500000e+00 0.25 %",
                              std::to_string(LONG_MIN) + " -5 1099511627776 " +
                                  std::to_string(ULONG_MAX) + " 7 42 -3 4464 44",
                              "(null) (null)",
                              "ab %q %",
                          }));
}

TEST_F(EventLog, WideFormats) {
    char16_t const wide[] = u"\u0416x";
    // In a 16-bit format %s and %S change places: %s now takes the 16-bit string and %S the narrow
    // one. The prefixed forms mean the same as in a narrow format.
    put(sink, 6, u"%s|%S|%hs|%ls|%ws", wide, "n\xC3\xA9", "h", wide, wide);
    put(sink, 6, u"%c|%C|%hc|%lc", u'\u0416', 'a', 'b', u'c');
    // A precision of 1 keeps one whole character, here two bytes in UTF-8, so the cut cannot split
    // it.
    put(sink, 6, u"[%4s][%-3S][%.1s] %d %08.3f %#x %p", u"ab", "c", wide, 12, 2.5, 255u,
        static_cast<void*>(nullptr));
    put(sink, 6, u"%s", static_cast<char16_t const*>(nullptr));
    char buffer[32];
    // The text for a null pointer is left to the C library, so the expected one is produced by it
    // at run time.
    std::snprintf(buffer, sizeof buffer, "%p", static_cast<void*>(nullptr));
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "\xD0\x96x|n\xC3\xA9|h|\xD0\x96x|\xD0\x96x",
                              "\xD0\x96|a|b|c",
                              "[  ab][c  ][\xD0\x96] 12 0002.500 0xff " + std::string(buffer),
                              "(null)",
                          }));
}
