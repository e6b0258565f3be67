// The library's process-wide log: the facade by syslog level (0 Emergency to
// 7 Debug), the one sink slot it writes through, the sink interface with its
// exception reports, and the two sinks: Standard (lines on standard error,
// repeats folded) and EventLog (events in the system log).
//
// Formats follow the library's printf conventions: in a narrow format "%s"
// takes a narrow and "%S" a 16-bit string; in a 16-bit format "%s" takes a
// 16-bit and "%S" a narrow string. Narrow texts are UTF-8. A log call never
// throws.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/export.h"
#include "liborvo/system/mutex/synced.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace Orvo {
namespace System {
namespace Log {

class ORVO_EXPORT Abstract {
public:
    Abstract() noexcept {}
    virtual ~Abstract();

    // False, and nothing changes, when the name holds a line feed.
    virtual bool identity(std::u16string const& name);
    virtual bool identity(std::string const& name);

    // A formatted message.
    virtual void write(unsigned int level, char16_t const* format, std::va_list args) = 0;
    virtual void write(unsigned int level, char const* format, std::va_list args) = 0;
    // An exception report with the caller's text (which may be empty).
    virtual void write(unsigned int level, std::u16string const& report,
                       std::u16string const& text) = 0;
    virtual void write(unsigned int level, std::string const& report, std::string const& text) = 0;
    // An exception report alone.
    virtual void write(unsigned int level, std::u16string const& report) = 0;

    // Build the report of `exception` and its causes, one line each, and
    // hand it to the matching write.
    void report(unsigned int level, ::Orvo::Exception::Abstract const& exception);
    void report(unsigned int level, ::Orvo::Exception::Abstract const& exception,
                std::u16string const& text);
    void report(unsigned int level, ::Orvo::Exception::Abstract const& exception,
                std::string const& text);

protected:
    Abstract(Abstract const&) noexcept {}
    Abstract& operator=(Abstract const&) noexcept { return *this; }
};

// Writes to standard error, once an identity is set: the local time, a
// blank, the name with the process id, the level's tag and one line of the
// message. Runs of equal lines are folded into a repeat notice.
class ORVO_EXPORT Standard : public Abstract {
public:
    Standard();
    ~Standard() override;

    bool identity(std::u16string const& name) override;
    bool identity(std::string const& name) override;
    void write(unsigned int level, char16_t const* format, std::va_list args) override;
    void write(unsigned int level, char const* format, std::va_list args) override;
    void write(unsigned int level, std::u16string const& report,
               std::u16string const& text) override;
    void write(unsigned int level, std::string const& report, std::string const& text) override;
    void write(unsigned int level, std::u16string const& report) override;

private:
    Standard(Standard const&) = delete;
    Standard& operator=(Standard const&) = delete;

    void lines(unsigned int level, std::u16string const& message, bool report);

    std::uint32_t repeats_;
    std::u16string last_;
    std::u16string identity_;
};

// Reports one event per message to the system log, once identity() has
// registered an event source.
class ORVO_EXPORT EventLog : public Abstract {
public:
    // Where the events go.
    class ORVO_EXPORT Channel {
    public:
        virtual ~Channel();
        // Registers the event source `name`; false when that failed.
        virtual bool open(std::string const& name) = 0;
        // Gives up the source that open() registered.
        virtual void close() = 0;
        // One event: type 1 (error), 2 (warning) or 4 (information), the
        // event identifier (the level) and the UTF-8 message.
        virtual void report(unsigned short type, std::uint32_t event,
                            std::string const& message) = 0;
    };

    // Writes to the system log (syslog).
    EventLog();
    // Writes to `channel`, which must outlive the sink.
    explicit EventLog(Channel& channel);
    ~EventLog() override;

    bool identity(std::u16string const& name) override;
    bool identity(std::string const& name) override;
    void write(unsigned int level, char16_t const* format, std::va_list args) override;
    void write(unsigned int level, char const* format, std::va_list args) override;
    void write(unsigned int level, std::u16string const& report,
               std::u16string const& text) override;
    void write(unsigned int level, std::string const& report, std::string const& text) override;
    void write(unsigned int level, std::u16string const& report) override;

private:
    EventLog(EventLog const&) = delete;
    EventLog& operator=(EventLog const&) = delete;

    bool open(std::string const& name);
    void event(unsigned int level, std::string const& message);

    Channel* channel_;
    Channel* own_;
    bool open_;
};

// The sink slot: null until a framework installs its sink (an assignment
// under the slot's lock) and null again after it clears it. The slot does
// not own the sink. Built before anything in the library can use it and
// never destroyed, so logging stays safe while the process exits.
ORVO_EXPORT Synced<Abstract*>& sink();

// Hands the name to the installed sink; true when none is installed.
ORVO_EXPORT bool Identity(std::u16string const& name) noexcept;
ORVO_EXPORT bool Identity(std::string const& name) noexcept;

#define ORVO_LOG_FAMILY(Family)                                                                    \
    ORVO_EXPORT void Family(char16_t const* format, ...) noexcept;                                 \
    ORVO_EXPORT void Family(char const* format, ...) noexcept;                                     \
    ORVO_EXPORT void Family(::Orvo::Exception::Abstract const& exception) noexcept;                \
    ORVO_EXPORT void Family(::Orvo::Exception::Abstract const& exception,                          \
                            std::u16string const& text) noexcept;                                  \
    ORVO_EXPORT void Family(::Orvo::Exception::Abstract const& exception,                          \
                            std::string const& text) noexcept;

ORVO_LOG_FAMILY(Emergency)
ORVO_LOG_FAMILY(Alert)
ORVO_LOG_FAMILY(Critical)
ORVO_LOG_FAMILY(Error)
ORVO_LOG_FAMILY(Warning)
ORVO_LOG_FAMILY(Notice)
ORVO_LOG_FAMILY(Info)

#undef ORVO_LOG_FAMILY

// Debug messages are compiled out.
inline void Debug(char16_t const*, ...) noexcept {}
inline void Debug(char const*, ...) noexcept {}
inline void Debug(::Orvo::Exception::Abstract const&) noexcept {}
inline void Debug(::Orvo::Exception::Abstract const&, std::u16string const&) noexcept {}
inline void Debug(::Orvo::Exception::Abstract const&, std::string const&) noexcept {}

} // namespace Log
} // namespace System
} // namespace Orvo
