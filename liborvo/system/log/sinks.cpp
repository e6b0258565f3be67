// The two sinks of the log: Standard writes lines to standard error and folds
// runs of equal lines; EventLog reports one event per message.
#include "liborvo/system/log/log.h"

#include "liborvo/system/log/platform_linux.h"
#include "liborvo/system/platform_linux.h"

#include <unistd.h>

#include <ctime>

namespace Orvo {
namespace System {
namespace Log {

namespace {

// Both tables below are indexed by level, so each path that reads them first checks that level is
// below this.
constexpr unsigned int Levels = 8;

// Seven characters each: five capitals, a colon and a blank.
constexpr char const* Tags[Levels] = {
    "EMERG: ", "ALERT: ", "CRITL: ", "ERROR: ", "WARNG: ", "NOTIF: ", "INFOR: ", "DEBUG: "};

// Error, warning and information, as the event log numbers them.
constexpr unsigned short Types[Levels] = {1, 1, 1, 1, 2, 4, 4, 4};

// A formatted message keeps this many characters; more are cut and marked.
constexpr std::size_t Room = 2047;

template <typename S>
S cut(S text, std::size_t keep) {
    // The limit tested is Room, but the cut is at keep, before the three dots: 2048 characters
    // become 2050 with keep at Room and 2047 with Room - 3.
    if (text.size() > Room) {
        text.resize(keep);
        for (int i = 0; i < 3; ++i)
            text += static_cast<typename S::value_type>('.');
    }
    return text;
}

template <typename S>
S withText(S report, S const& text) {
    // An empty text adds nothing. Otherwise "Failed" and "x" become "Failed.." and "...x" with a
    // line feed between.
    if (!text.empty()) {
        for (char c : {'.', '.', '\n', '.', '.', '.'})
            report += static_cast<typename S::value_type>(c);
        report += text;
    }
    return report;
}

} // namespace

Standard::Standard() : repeats_(0) {
    // ctime_r, which TimeText calls, isn't required to set up the time zone itself.
    tzset();
}

Standard::~Standard() {}

bool Standard::identity(std::u16string const& name) {
    // A refused name leaves identity_ as it was. While identity_ is empty, each write returns
    // without output.
    if (!Abstract::identity(name))
        return false;
    identity_ = u" " + name + u"[" + Linux::Utf16(std::to_string(getpid())) + u"]: ";
    return true;
}

bool Standard::identity(std::string const& name) {
    if (!Abstract::identity(name))
        return false;
    return identity(Linux::Utf16(name));
}

void Standard::write(unsigned int level, char16_t const* format, std::va_list args) {
    if (identity_.empty() || level >= Levels)
        return;
    lines(level, cut(Linux::Format(format, args), Room), false);
}

void Standard::write(unsigned int level, char const* format, std::va_list args) {
    if (identity_.empty() || level >= Levels)
        return;
    // The cut counts bytes here, before the conversion, so a UTF-8 sequence split by it ends as
    // U+FFFD ahead of the dots.
    lines(level, Linux::Utf16(cut(Linux::Format(format, args), Room)), false);
}

void Standard::write(unsigned int level, std::u16string const& report, std::u16string const& text) {
    if (identity_.empty() || level >= Levels)
        return;
    lines(level, withText(report, text), true);
}

void Standard::write(unsigned int level, std::string const& report, std::string const& text) {
    if (identity_.empty() || level >= Levels)
        return;
    lines(level, Linux::Utf16(withText(report, text)), true);
}

void Standard::write(unsigned int level, std::u16string const& report) {
    write(level, report, std::u16string());
}

// Splits the message at line feeds (a final one opens no empty line) and
// writes each line, all with the same time, through the repeat folding.
// Narrow messages arrive already read as UTF-8, invalid bytes replaced.
void Standard::lines(unsigned int level, std::u16string const& message, bool report) {
    std::string const time = Linux::TimeText();
    std::size_t at = 0;
    while (at < message.size()) {
        std::size_t end = message.find(u'\n', at);
        if (end == std::u16string::npos)
            end = message.size();
        std::u16string line = message.substr(at, end - at);
        at = end + 1;

        // Only the text is compared, not the level. After 16 folded repeats the next equal line
        // writes the count and is then printed again, so a long run still shows up.
        if (line == last_ && repeats_ < 16) {
            ++repeats_;
            continue;
        }
        // The count waits until another line comes, and it carries that line's time.
        if (repeats_ != 0) {
            Linux::StandardError(time + (report ? "" : " ") + "-- last message repeated " +
                                 std::to_string(repeats_) + " times --\n");
            repeats_ = 0;
        }
        Linux::StandardError(time + Linux::Utf8(identity_) + Tags[level] + Linux::Utf8(line) +
                             "\n");
        last_ = std::move(line);
    }
}

// own_ copies channel_, so channel_ must be declared before own_ in the class.
EventLog::EventLog() : channel_(new Linux::SystemLog()), own_(channel_), open_(false) {}

// A channel passed in is only borrowed and must outlive the sink; own_ stays null, so the
// destructor deletes nothing.
EventLog::EventLog(Channel& channel) : channel_(&channel), own_(nullptr), open_(false) {}

EventLog::~EventLog() {
    if (open_)
        channel_->close();
    delete own_;
}

bool EventLog::open(std::string const& name) {
    // If the new name can't be opened, the sink stays closed and drops its messages.
    if (open_) {
        channel_->close();
        open_ = false;
    }
    open_ = channel_->open(name);
    return open_;
}

bool EventLog::identity(std::u16string const& name) {
    // The base class decides first; a refused name leaves the channel untouched.
    return Abstract::identity(name) && open(Linux::Utf8(name));
}

bool EventLog::identity(std::string const& name) {
    // Going through 16 bits and back replaces invalid bytes with U+FFFD before the channel sees
    // the name.
    return Abstract::identity(name) && open(Linux::Utf8(Linux::Utf16(name)));
}

void EventLog::event(unsigned int level, std::string const& message) {
    if (!open_ || level >= Levels)
        return;
    // The level goes out twice: as its coarser type, such as 2 for level 4, and unchanged as the
    // event number.
    channel_->report(Types[level], level, message);
}

void EventLog::write(unsigned int level, char16_t const* format, std::va_list args) {
    // Checked before formatting to spare the work; event checks again. Room - 3 leaves space for
    // the dots, so at most 2047 units go into the conversion.
    if (open_ && level < Levels)
        event(level, Linux::Utf8(cut(Linux::Format(format, args), Room - 3)));
}

void EventLog::write(unsigned int level, char const* format, std::va_list args) {
    if (open_ && level < Levels)
        event(level, Linux::Utf8(Linux::Utf16(cut(Linux::Format(format, args), Room - 3))));
}

void EventLog::write(unsigned int level, std::u16string const& report, std::u16string const& text) {
    if (open_ && level < Levels)
        event(level, Linux::Utf8(withText(report, text)));
}

void EventLog::write(unsigned int level, std::string const& report, std::string const& text) {
    if (open_ && level < Levels)
        event(level, Linux::Utf8(Linux::Utf16(withText(report, text))));
}

void EventLog::write(unsigned int level, std::u16string const& report) {
    write(level, report, std::u16string());
}

} // namespace Log
} // namespace System
} // namespace Orvo
