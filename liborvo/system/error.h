// The platform layer's exceptions: Orvo::System::Exception with its error
// code and English text, the kinds that fix the code, and the calling
// thread's last system error that the codes travel through.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <string>

namespace Orvo {
namespace System {

// The calling thread's last system error (a Windows error code). Each
// thread starts with 0.
ORVO_EXPORT std::uint32_t LastError() noexcept;
ORVO_EXPORT void SetLastError(std::uint32_t code) noexcept;

// The library's code for a C library error number (errno).
ORVO_EXPORT std::uint32_t ErrorCode(int errnum) noexcept;

// The English text of a code, without its final full stop; the text of
// code 1287 for a code the library has no text for.
ORVO_EXPORT std::u16string ErrorText(std::uint32_t code);

class ORVO_EXPORT Exception : public ::Orvo::Exception::Abstract {
public:
    // The code is the calling thread's last system error.
    Exception();
    explicit Exception(::Orvo::Exception::Abstract const& cause);
    // The given code, which also becomes the thread's last system error.
    explicit Exception(int code);
    Exception(int code, ::Orvo::Exception::Abstract const& cause);
    Exception(Exception const& other);
    ~Exception() override;

    // Codes above the int range read as 2147483647.
    int code() const noexcept;
    std::u16string const& message() const noexcept { return message_; }
    char const* name() const noexcept override;

private:
    ::Orvo::Exception::Abstract* clone() const override;
    std::uint32_t code_;
    std::u16string message_;
};

// A kind of Exception that fixes its code and adds nothing else.
#define ORVO_SYSTEM_KIND(Class, Code)                                                              \
    class ORVO_EXPORT Class : public ::Orvo::System::Exception {                                   \
    public:                                                                                        \
        static constexpr int Value = Code;                                                         \
        Class() : Exception(Code) {}                                                               \
        explicit Class(::Orvo::Exception::Abstract const& cause) : Exception(Code, cause) {}       \
        Class(Class const& other)                                                                  \
            : Exception(Code, static_cast<::Orvo::Exception::Abstract const&>(other)) {}           \
        ~Class() override;                                                                         \
                                                                                                   \
    private:                                                                                       \
        ::Orvo::Exception::Abstract* clone() const override;                                       \
    };

// An exception escaped a thread's body, or a thread's terminate() threw.
ORVO_SYSTEM_KIND(Violation, 1)
// A registry key or value is missing or of another type; a request the
// platform cannot serve.
ORVO_SYSTEM_KIND(Unsupported, 50)
ORVO_SYSTEM_KIND(Unresponsive, 31)
ORVO_SYSTEM_KIND(Unavailable, 21)
// A thread was not started yet; a mutex was released by a non-owner.
ORVO_SYSTEM_KIND(Suspended, 21)
ORVO_SYSTEM_KIND(Incapable, 120)
ORVO_SYSTEM_KIND(Inaccessible, 5)
// A thread has already ended; the peer closed a connection.
ORVO_SYSTEM_KIND(Done, 1931)
// An event was cancelled; a socket direction was stopped. Not to be
// confused with Orvo::Exception::Cancelled, which nothing throws.
ORVO_SYSTEM_KIND(Canceled, 1223)
// A resource is in use elsewhere or would block.
ORVO_SYSTEM_KIND(Busy, 170)

#undef ORVO_SYSTEM_KIND

// A wait ran out; carries the time it took.
class ORVO_EXPORT Timeout : public Exception {
public:
    static constexpr int Value = 1460;
    explicit Timeout(unsigned int elapsed) : Exception(Value), elapsed_(elapsed) {}
    Timeout(unsigned int elapsed, ::Orvo::Exception::Abstract const& cause)
        : Exception(Value, cause), elapsed_(elapsed) {}
    Timeout(Timeout const& other)
        : Exception(Value, static_cast<::Orvo::Exception::Abstract const&>(other)),
          elapsed_(other.elapsed_) {}
    ~Timeout() override;

    unsigned int elapsed() const noexcept { return elapsed_; }

private:
    ::Orvo::Exception::Abstract* clone() const override;
    unsigned int elapsed_;
};

} // namespace System
} // namespace Orvo
