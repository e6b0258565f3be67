// Linux side of the system errors and the debugger output: the per-thread
// last-error word, the one table from errno to the library's codes, the
// English texts of the codes the library reports, and where trace lines go.
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/error.h"
#include "liborvo/system/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Orvo {
namespace System {

namespace {

// Starts at 0 in every thread, and no function here puts it back to 0 after a success, so the
// value has meaning only straight after a failure on the same thread.
thread_local std::uint32_t lastError = 0;

// The code reported for a result nothing else describes.
constexpr std::uint32_t Unidentified = 1287;

// Several errno values may share one code (EPERM, EACCES and EISDIR all give 5), so the table
// cannot be read backwards.
struct Mapping {
    int errnum;
    std::uint32_t code;
};

// Searched from the front, the first match wins. Each code used here also needs a row in
// CodeTexts, or ErrorText() describes it with the text for Unidentified.
constexpr Mapping Codes[] = {
    {EPERM, 5},          {EACCES, 5},    {ENOENT, 2},      {ENOTDIR, 3},    {ELOOP, 1921},
    {ENAMETOOLONG, 206}, {EEXIST, 183},  {ENOTEMPTY, 145}, {EISDIR, 5},     {EROFS, 19},
    {ENOSPC, 112},       {EIO, 1117},    {EBADF, 6},       {EINVAL, 87},    {EFAULT, 998},
    {ENOMEM, 8},         {EAGAIN, 1450}, {EMFILE, 4},      {ENFILE, 4},     {EBUSY, 170},
    {ETIMEDOUT, 1460},   {ENOSYS, 50},   {ENOTSUP, 50},    {EDEADLK, 1131}, {ECANCELED, 1223},
    {ENODEV, 1167},      {ENXIO, 1167},
};

// The text points at a string literal, so it lives as long as the program and is never freed.
struct CodeText {
    std::uint32_t code;
    char const* text;
};

// The codes the library reports, with the system's US English texts.
constexpr CodeText CodeTexts[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough memory resources are available to process this command."},
    {14, "Not enough memory resources are available to complete this operation."},
    {19, "The media is write protected."},
    {21, "The device is not ready."},
    {31, "A device attached to the system is not functioning."},
    {50, "The request is not supported."},
    {80, "The file exists."},
    {87, "The parameter is incorrect."},
    {112, "There is not enough space on the disk."},
    {120, "This function is not supported on this system."},
    {145, "The directory is not empty."},
    {170, "The requested resource is in use."},
    {183, "Cannot create a file when that file already exists."},
    {206, "The filename or extension is too long."},
    {258, "The wait operation timed out."},
    {288, "Attempt to release mutex not owned by caller."},
    {998, "Invalid access to memory location."},
    {1063, "The service process could not connect to the service controller."},
    {1117, "The request could not be performed because of an I/O device error."},
    {1131, "A potential deadlock condition has been detected."},
    {1167, "The device is not connected."},
    {1223, "The operation was canceled by the user."},
    {1287, "Insufficient information exists to identify the cause of failure."},
    {1450, "Insufficient system resources exist to complete the requested service."},
    {1460, "This operation returned because the timeout period expired."},
    {1629, "The data supplied is of wrong type."},
    {1630, "Data of this type is not supported."},
    {1921, "The name of the file cannot be resolved by the system."},
    {1931, "The context has expired and can no longer be used."},
    {59, "An unexpected network error occurred."},
    {10004, "A blocking operation was interrupted by a call to WSACancelBlockingCall."},
    {10013, "An attempt was made to access a socket in a way forbidden by its access permissions."},
    {10014, "The system detected an invalid pointer address in attempting to use a pointer "
            "argument in a call."},
    {10022, "An invalid argument was supplied."},
    {10024, "Too many open sockets."},
    {10035, "A non-blocking socket operation could not be completed immediately."},
    {10036, "A blocking operation is currently executing."},
    {10037, "An operation was attempted on a non-blocking socket that already had an operation "
            "in progress."},
    {10038, "An operation was attempted on something that is not a socket."},
    {10040, "A message sent on a datagram socket was larger than the internal message buffer or "
            "some other network limit, or the buffer used to receive a datagram into was smaller "
            "than the datagram itself."},
    {10043, "The requested protocol has not been configured into the system, or no "
            "implementation for it exists."},
    {10047, "An address incompatible with the requested protocol was used."},
    {10048, "Only one usage of each socket address (protocol/network address/port) is normally "
            "permitted."},
    {10049, "The requested address is not valid in its context."},
    {10050, "A socket operation encountered a dead network."},
    {10051, "A socket operation was attempted to an unreachable network."},
    {10052, "The connection has been broken due to keep-alive activity detecting a failure while "
            "the operation was in progress."},
    {10053, "An established connection was aborted by the software in your host machine."},
    {10054, "An existing connection was forcibly closed by the remote host."},
    {10055, "An operation on a socket could not be performed because the system lacked "
            "sufficient buffer space or because a queue was full."},
    {10056, "A connect request was made on an already connected socket."},
    {10057, "A request to send or receive data was disallowed because the socket is not "
            "connected and (when sending on a datagram socket using a sendto call) no address "
            "was supplied."},
    {10058, "A request to send or receive data was disallowed because the socket had already "
            "been shut down in that direction with a previous shutdown call."},
    {10060, "A connection attempt failed because the connected party did not properly respond "
            "after a period of time, or established connection failed because connected host has "
            "failed to respond."},
    {10061, "No connection could be made because the target machine actively refused it."},
    {10065, "A socket operation was attempted to an unreachable host."},
};

// A plain scan, so the rows of CodeTexts need no order: 59 stands after 1931 and is still found.
char const* find(std::uint32_t code) {
    for (auto const& t : CodeTexts)
        if (t.code == code)
            return t.text;
    return nullptr;
}

// Null means that no sink is installed and DebugOutput() writes to a descriptor instead. Atomic
// because one thread may swap the sink while others trace.
std::atomic<Debugger::Sink> capture{nullptr};

} // namespace

std::uint32_t LastError() noexcept {
    return lastError;
}

void SetLastError(std::uint32_t code) noexcept {
    lastError = code;
}

// ENOENT gives 2; an errno without a row, 0 included, gives 1287. Only translates: the thread's
// last-error word is left to Fail().
std::uint32_t ErrorCode(int errnum) noexcept {
    for (auto const& m : Codes)
        if (m.errnum == errnum)
            return m.code;
    return Unidentified;
}

// Code 5 gives "Access is denied", without the closing period. Code 7 has no row and gets the text
// of 1287.
std::u16string ErrorText(std::uint32_t code) {
    char const* text = find(code);
    if (!text)
        text = find(Unidentified);
    // The row for Unidentified must stay in CodeTexts: without it the pointer could still be null
    // here, and a std::string cannot be built from null.
    std::string s(text);
    // Cuts from the last period to the end, so a text must not carry on after its final period.
    // One without a period stays whole.
    std::size_t stop = s.rfind('.');
    if (stop != std::string::npos)
        s.erase(stop);
    // Widens each char to one UTF-16 unit, which is right only while the texts are plain ASCII.
    return std::u16string(s.begin(), s.end());
}

namespace Debugger {

// Swaps in one step and returns the sink it replaced, so a caller can put that one back later;
// null ends the capture. A thread already inside DebugOutput() may still call the old sink after
// this returns, so it must stay callable.
Sink Capture(Sink sink) noexcept {
    return capture.exchange(sink);
}

} // namespace Debugger

namespace Linux {

// Never returns. The code is stored before the exception is constructed, so LastError() already
// gives it by then: Fail(ENOENT) sets 2, then throws.
void Fail(int errnum) {
    SetLastError(ErrorCode(errnum));
    throw Exception();
}

// The text must be non-null and end in a zero byte. An exception leaving the sink would end the
// program, since this function is noexcept.
void DebugOutput(char const* text) noexcept {
    // Loaded once, so the pointer tested is the one called even if Capture() swaps it in between.
    if (Debugger::Sink sink = capture.load()) {
        sink(text);
        return;
    }
    int fd = STDERR_FILENO;
    // Looked up on every call; an unset or empty variable leaves the output on stderr.
    char const* path = std::getenv("ORVO_TRACE_FILE");
    // Opened anew for each text. O_APPEND places every write at the current end of the file, so
    // writers do not overwrite each other; O_CLOEXEC keeps the descriptor out of programs started
    // by exec. The mode counts only when the file is created.
    if (path && *path)
        fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // A file that cannot be opened drops the text; it does not fall back to stderr.
    if (fd < 0)
        return;
    std::size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        // A signal arrived before any byte was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // Any other error drops the rest silently. A result of 0 stops too, since repeating it
        // might never make progress.
        if (n <= 0)
            break;
        // A write may take only part: of 100 bytes with 60 written, the next round starts at byte
        // 60 with 40 left.
        text += n;
        left -= static_cast<std::size_t>(n);
    }
    // Only a descriptor opened above is closed; stderr belongs to the whole process.
    if (fd != STDERR_FILENO)
        ::close(fd);
}

} // namespace Linux
} // namespace System
} // namespace Orvo
