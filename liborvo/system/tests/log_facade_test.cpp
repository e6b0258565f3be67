// The facade: nothing happens without a sink, calls reach the installed sink
// with their level, Debug never does, and no call throws.
#include "liborvo/system/log/log.h"

#include "log_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Log = Orvo::System::Log;

namespace {

// Records what reaches it; can be made to throw.
class Recorder : public Log::Abstract {
public:
    // The name is narrowed one unit at a time, which keeps ASCII names readable. It is stored
    // before the base class judges it, so a refused name is recorded too.
    bool identity(std::u16string const& name) override {
        names.push_back(std::string(name.begin(), name.end()));
        return Abstract::identity(name);
    }
    // The arguments are ignored and the format itself is recorded, so a wide call shows up
    // unexpanded. The units are narrowed one by one, which suits ASCII formats.
    void write(unsigned int level, char16_t const* format, std::va_list) override {
        record(level,
               "wide " + std::string(format, format + std::char_traits<char16_t>::length(format)));
    }
    // Formats for real, so the tests can see that the arguments arrived. Text over 255 characters
    // would be cut to fit the buffer.
    void write(unsigned int level, char const* format, std::va_list args) override {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        record(level, std::string("narrow ") + text);
    }
    void write(unsigned int level, std::u16string const& report,
               std::u16string const& text) override {
        record(level, "report+wide " + std::string(report.begin(), report.end()) + " / " +
                          std::string(text.begin(), text.end()));
    }
    void write(unsigned int level, std::string const& report, std::string const& text) override {
        record(level, "report+narrow " + report + " / " + text);
    }
    void write(unsigned int level, std::u16string const& report) override {
        record(level, "report " + std::string(report.begin(), report.end()));
    }

    // All write overloads end here. The throw comes before the entry is added, so a failing call
    // leaves no trace in calls.
    void record(unsigned int level, std::string const& what) {
        if (fail)
            throw std::runtime_error("sink failed");
        calls.push_back(std::to_string(level) + " " + what);
    }

    bool fail = false;
    std::vector<std::string> names;
    std::vector<std::string> calls;
};

class Installed : public ::testing::Test {
protected:
    // The facade holds a plain pointer to the recorder, which belongs to the fixture. TearDown
    // must clear it before the fixture is destroyed, or later tests would log through a dangling
    // pointer.
    void SetUp() override { *Log::sink().lock() = &recorder; }
    void TearDown() override { *Log::sink().lock() = nullptr; }

    Recorder recorder;
};

} // namespace

TEST(Facade, WithoutASinkNothingIsWrittenAndIdentityIsTrue) {
    StandardErrorCapture captured;
    // A sink left installed by an earlier test would make the checks below meaningless, so the
    // test stops here in that case.
    ASSERT_EQ(*Log::sink().lock(), nullptr);
    Log::Error("lost %d", 1);
    Log::Error(u"lost");
    Log::Error(Orvo::Exception::Timeout());
    // With a sink installed a name with a line break is refused, as IdentityGoesToTheSink shows.
    // Without one nobody judges it and the answer is true.
    EXPECT_TRUE(Log::Identity(std::string("bad\nname")));
    EXPECT_TRUE(Log::Identity(std::u16string(u"name")));
    EXPECT_EQ(captured.text(), "");
}

TEST_F(Installed, EachFamilyWritesAtItsLevel) {
    Log::Emergency("e%d", 0);
    Log::Alert("a%d", 1);
    Log::Critical("c%d", 2);
    Log::Error("e%d", 3);
    Log::Warning("w%d", 4);
    Log::Notice("n%d", 5);
    Log::Info("i%d", 6);
    Log::Debug("d%d", 7);
    Log::Debug(u"d");
    Log::Debug(Orvo::Exception::Timeout());
    // Ten calls give seven entries: Debug is dropped in its narrow, wide and exception forms
    // alike.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"0 narrow e0", "1 narrow a1", "2 narrow c2", "3 narrow e3",
                                        "4 narrow w4", "5 narrow n5", "6 narrow i6"}));
}

TEST_F(Installed, EachFormOfCallReachesItsOperation) {
    Orvo::Exception::Cancelled e;
    Log::Warning(u"wide");
    Log::Warning(e);
    Log::Warning(e, std::u16string(u"text"));
    Log::Warning(e, std::string("text"));
    // The recorder never sees the exception object, just this text made from it. The text has the
    // same full stop with and without a message following it.
    std::string const caught = "Caught class Orvo::Exception::Cancelled.";
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"4 wide wide", "4 report " + caught,
                                                        "4 report+wide " + caught + " / text",
                                                        "4 report+narrow " + caught + " / text"}));
}

TEST_F(Installed, IdentityGoesToTheSink) {
    EXPECT_TRUE(Log::Identity(std::u16string(u"svc")));
    EXPECT_FALSE(Log::Identity(std::u16string(u"a\nb")));
    EXPECT_FALSE(Log::Identity(std::string("a\nb")));
    // Three calls leave two names. Recorder overrides just the wide overload, and the narrow call,
    // though refused as well, does not pass through it.
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"svc", "a\nb"}));
}

TEST_F(Installed, ASinkThatThrowsDoesNotReachTheCaller) {
    recorder.fail = true;
    EXPECT_NO_THROW(Log::Error("x"));
    EXPECT_NO_THROW(Log::Error(u"x"));
    EXPECT_NO_THROW(Log::Error(Orvo::Exception::Timeout(), std::string("t")));
    recorder.fail = false;
    Log::Info("after");
    // The three failed calls recorded nothing. The one entry shows that a throwing sink stays
    // installed and that its lock is free again for the next call.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"6 narrow after"});
}

// The standard sink behind the facade, with narrow text that is not UTF-8.
TEST(FacadeStandard, InvalidNarrowTextThroughTheFacadeIsWritten) {
    StandardErrorCapture captured;
    Log::Standard standard;
    *Log::sink().lock() = &standard;
    EXPECT_TRUE(Log::Identity(std::string("svc")));
    // In a narrow format %S takes a UTF-16 string, so U+00E9 must come out as the two bytes C3 A9.
    EXPECT_NO_THROW(Log::Info("Running: %S.", u"\u00e9"));
    // C3 opens a two-byte sequence, but the parenthesis cannot continue it. Just the C3 becomes
    // the replacement character EF BF BD, and the parenthesis survives.
    EXPECT_NO_THROW(Log::Info("bad \xC3("));
    EXPECT_NO_THROW(Log::Info(Orvo::Exception::Timeout(), std::string("\xFF")));
    *Log::sink().lock() = nullptr;
    std::string const text = captured.text();
    EXPECT_NE(text.find("INFOR: Running: \xC3\xA9.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("INFOR: bad \xEF\xBF\xBD(\n"), std::string::npos) << text;
    EXPECT_NE(text.find("INFOR: ...\xEF\xBF\xBD\n"), std::string::npos) << text;
}

// Calls from several threads are serialised: every line comes out whole.
TEST(FacadeStandard, LinesFromManyThreadsStayWhole) {
    StandardErrorCapture captured;
    Log::Standard standard;
    *Log::sink().lock() = &standard;
    // The name must be set before the threads start, because the standard sink writes nothing
    // without one.
    ASSERT_TRUE(Log::Identity(std::u16string(u"svc")));
    constexpr int Threads = 4, Lines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t] {
            // The line number changes with every call and the thread number differs between
            // threads, so no two messages are equal. Repeat folding therefore cannot shorten the
            // output.
            for (int i = 0; i < Lines; ++i)
                Log::Notice(u"thread %d line %d", t, i);
        });
    // The threads must be done before the sink is removed and destroyed, since they log through a
    // pointer to this local object.
    for (auto& thread : threads)
        thread.join();
    *Log::sink().lock() = nullptr;

    std::istringstream text(captured.text());
    // The pattern has to match the entire line, so a line torn apart or run together with another
    // fails. The first 24 characters are the time text.
    std::regex const whole(R"(.{24} svc\[\d+\]: NOTIF: thread \d line \d+)");
    int count = 0;
    for (std::string line; std::getline(text, line); ++count)
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
    // 4 threads with 200 lines each give 800. The count catches lines that were lost, which the
    // pattern alone would not notice.
    EXPECT_EQ(count, Threads * Lines);
}
