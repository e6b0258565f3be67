// The library's constants exist before a program's own static objects are
// built: one is read here from a static initializer, before main, and the
// log can be used there too; the values themselves are checked afterwards.
#include "liborvo/constants/constants.h"
#include "liborvo/system/build.h"
#include "liborvo/system/log/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Log = Orvo::System::Log;
namespace C = Orvo::Constants;

namespace {

// Records formatted narrow messages.
class Recorder : public Log::Abstract {
public:
    void write(unsigned int, char16_t const*, std::va_list) override {}
    void write(unsigned int level, char const* format, std::va_list args) override {
        char text[128];
        std::vsnprintf(text, sizeof text, format, args);
        lines.push_back(std::to_string(level) + " " + text);
    }
    void write(unsigned int, std::u16string const&, std::u16string const&) override {}
    void write(unsigned int, std::string const&, std::string const&) override {}
    void write(unsigned int, std::u16string const&) override {}

    std::vector<std::string> lines;
};

// What a static initializer of a program sees of the library.
struct Early {
    bool slotEmpty = false;
    bool identity = false;
    std::vector<std::string> logged;
    std::uint32_t version = 0;
    std::string loopback;
    std::u16string tag;
    unsigned int siskinMaximumHeartrate = 0;
    long long spanMaximum = 0;

    Early() {
        slotEmpty = *Log::sink().lock() == nullptr;
        identity = Log::Identity(std::string("early"));
        Log::Error("before any sink");
        Recorder recorder;
        *Log::sink().lock() = &recorder;
        Log::Warning("at load %d", 1);
        *Log::sink().lock() = nullptr;
        logged = recorder.lines;

        version = Orvo::Gannet::CurrentVersion();
        loopback = static_cast<std::string>(Orvo::Gannet::Loopback());
        tag = Orvo::Build::Tag();
        siskinMaximumHeartrate = C::Siskin::User().maximumHeartrate->maximum();
        spanMaximum = Orvo::Duration::Span().maximum();
    }
};

Early const early;

} // namespace

TEST(LoadTime, ConstantsAndTheLogSlotExistBeforeMain) {
    EXPECT_TRUE(early.slotEmpty);
    EXPECT_TRUE(early.identity);
    EXPECT_EQ(early.logged, std::vector<std::string>{"4 at load 1"});
    EXPECT_EQ(early.version, 22u);
    EXPECT_EQ(early.loopback, "127.0.0.1");
    EXPECT_EQ(early.tag, Orvo::Build::Tag());
    EXPECT_EQ(early.siskinMaximumHeartrate, 255u);
    // 4294967295 days 23:59:59.999.
    EXPECT_EQ(early.spanMaximum, 371085174374399999LL);
}

TEST(LoadTime, TheSameObjectOnEveryCall) {
    EXPECT_EQ(&Orvo::Gannet::Loopback(), &Orvo::Gannet::Loopback());
    EXPECT_EQ(&C::Heron::Sport(), &C::Heron::Sport());
    EXPECT_EQ(Orvo::Gannet::Loopback(), Orvo::Net::IP::V4::Address::Loopback());
}
