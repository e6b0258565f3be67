// The log facade, the sink slot and the exception reports of the sink base.
#include "liborvo/system/log/log.h"

#include "liborvo/system/error.h"
#include "liborvo/system/log/platform_linux.h"
#include "liborvo/system/platform_linux.h"

namespace Orvo {
namespace System {
namespace Log {

namespace {

// Passes log calls on to the one installed sink. Each level function hands its level and arguments
// to deliver(), which holds the slot's lock for the whole sink call, drops the call when no sink
// is installed and swallows what is thrown. Formatting is left to the sink, but an exception is
// first turned into text by the sink base, which walks its causes and then calls a virtual write.
std::u16string wide(char const* text) {
    // A null pointer becomes the empty text; building a std::string from null is undefined.
    return Linux::Utf16(text ? std::string(text) : std::string());
}

std::u16string decimal(int value) {
    return Linux::Utf16(std::to_string(value));
}

// "Caught <name>" and one "...Caused by <name>" line per cause; a system
// exception adds its code and message.
std::u16string reportText(::Orvo::Exception::Abstract const& exception) {
    std::u16string text;
    for (::Orvo::Exception::Abstract const* e = &exception; e; e = e->cause()) {
        // The address tells the caught exception from its causes. The two dots here follow the one
        // that closed the previous entry, so A caused by B reads "Caught A...", then on a new line
        // "...Caused by B."
        text += e == &exception ? u"Caught " : u"..\n...Caused by ";
        text += wide(e->name());
        // The cast gives null for other exception types, which show their name alone. A system
        // exception A with code 2 and message "m" reads "Caught A. 2: m."
        if (auto system = dynamic_cast<System::Exception const*>(e))
            text += u". " + decimal(system->code()) + u": " + system->message();
        text += u'.';
    }
    return text;
}

bool single(std::u16string const& name) {
    return name.find(u'\n') == std::u16string::npos;
}

// Runs `call` on the installed sink under the slot's lock. Whatever the
// sink throws ends here: a log call never throws.
template <typename Call>
void deliver(Call const& call) noexcept {
    // Taking the lock is inside the try as well: an exception that left this noexcept function
    // would end the process. The lock holder is local to the block, so it is destroyed before the
    // handler runs.
    try {
        Locked<Abstract*> slot = sink().lock();
        if (*slot)
            call(**slot);
    } catch (...) {
    }
}

} // namespace

Abstract::~Abstract() {}

// Only judges the name and stores nothing; a sink that wants to keep the name must do so in its
// override.
bool Abstract::identity(std::u16string const& name) {
    return single(name);
}

bool Abstract::identity(std::string const& name) {
    // Searching bytes is enough for UTF-8, where a line feed never occurs inside a longer
    // sequence.
    return name.find('\n') == std::string::npos;
}

void Abstract::report(unsigned int level, ::Orvo::Exception::Abstract const& exception) {
    write(level, reportText(exception));
}

void Abstract::report(unsigned int level, ::Orvo::Exception::Abstract const& exception,
                      std::u16string const& text) {
    write(level, reportText(exception), text);
}

void Abstract::report(unsigned int level, ::Orvo::Exception::Abstract const& exception,
                      std::string const& text) {
    // The report is built in 16-bit units and converted here, so that it matches the caller's
    // narrow text and selects the narrow write.
    write(level, Linux::Utf8(reportText(exception)), text);
}

EventLog::Channel::~Channel() {}

Synced<Abstract*>& sink() {
    // Built by whichever call comes first, so code running before main can already log. The
    // language makes concurrent first calls wait for the one construction.
    static Synced<Abstract*>* const slot = new Synced<Abstract*>(nullptr);
    return *slot;
}

template <typename Name>
bool identity(Name const& name) noexcept {
    // Stays true when deliver() finds no sink to ask.
    bool result = true;
    deliver([&](Abstract& s) {
        // Set before the call, because deliver() swallows a throw from the sink: the name then
        // counts as refused instead of keeping the initial true.
        result = false;
        result = s.identity(name);
    });
    return result;
}

bool Identity(std::u16string const& name) noexcept {
    return identity(name);
}

bool Identity(std::string const& name) noexcept {
    return identity(name);
}

// Defines the five overloads of one level. In the variadic pair va_end is always reached, since
// deliver() lets no exception out. The argument list can be read only once, so it serves a single
// write.
#define ORVO_LOG_FAMILY(Family, Level)                                                             \
    void Family(char16_t const* format, ...) noexcept {                                            \
        std::va_list args;                                                                         \
        va_start(args, format);                                                                    \
        deliver([&](Abstract& s) { s.write(Level, format, args); });                               \
        va_end(args);                                                                              \
    }                                                                                              \
    void Family(char const* format, ...) noexcept {                                                \
        std::va_list args;                                                                         \
        va_start(args, format);                                                                    \
        deliver([&](Abstract& s) { s.write(Level, format, args); });                               \
        va_end(args);                                                                              \
    }                                                                                              \
    void Family(::Orvo::Exception::Abstract const& exception) noexcept {                           \
        deliver([&](Abstract& s) { s.report(Level, exception); });                                 \
    }                                                                                              \
    void Family(::Orvo::Exception::Abstract const& exception,                                      \
                std::u16string const& text) noexcept {                                             \
        deliver([&](Abstract& s) { s.report(Level, exception, text); });                           \
    }                                                                                              \
    void Family(::Orvo::Exception::Abstract const& exception, std::string const& text) noexcept {  \
        deliver([&](Abstract& s) { s.report(Level, exception, text); });                           \
    }

// The number is passed to the sink unchanged and nothing is filtered here: a Warning arrives as
// level 4. Debug has no entry because the header defines it as empty inline functions.
ORVO_LOG_FAMILY(Emergency, 0)
ORVO_LOG_FAMILY(Alert, 1)
ORVO_LOG_FAMILY(Critical, 2)
ORVO_LOG_FAMILY(Error, 3)
ORVO_LOG_FAMILY(Warning, 4)
ORVO_LOG_FAMILY(Notice, 5)
ORVO_LOG_FAMILY(Info, 6)

#undef ORVO_LOG_FAMILY

} // namespace Log
} // namespace System
} // namespace Orvo
