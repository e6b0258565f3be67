// Linux sockets behind Orvo::Net::Socket: creation of a non-blocking,
// close-on-exec system socket, its closing with the last handle, and the
// errno to Windows Sockets code table.
#include "liborvo/net/socket/platform_linux.h"

#include "liborvo/net/order.h"
#include "liborvo/system/error.h"
#include "liborvo/system/trace.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace Orvo {
namespace Net {

namespace Linux {

// Scans the table from the top and returns the first match. Several errno values may share a code:
// EACCES and EPERM both give 10013. ECONNREFUSED gives 10061, which the TCP client reports as
// Refused.
std::uint32_t SocketError(int errnum) noexcept {
    static struct {
        int errnum;
        std::uint32_t code;
    } const table[] = {
        {EINTR, 10004},        {EACCES, 10013},          {EPERM, 10013},
        {EFAULT, 10014},       {EINVAL, 10022},          {EMFILE, 10024},
        {ENFILE, 10024},       {EAGAIN, 10035},          {EINPROGRESS, 10036},
        {EALREADY, 10037},     {ENOTSOCK, 10038},        {EBADF, 10038},
        {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},
        {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
        {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},
        {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},
        {ENETUNREACH, 10051},  {ENETRESET, 10052},       {ECONNABORTED, 10053},
        {ECONNRESET, 10054},   {EPIPE, 10054},           {ENOBUFS, 10055},
        {ENOMEM, 10055},       {EISCONN, 10056},         {ENOTCONN, 10057},
        {ESHUTDOWN, 10058},    {ETIMEDOUT, 10060},       {ECONNREFUSED, 10061},
        {EHOSTDOWN, 10064},    {EHOSTUNREACH, 10065},
    };
    for (auto const& entry : table)
        if (entry.errnum == errnum)
            return entry.code;
    return System::ErrorCode(errnum);
}

sockaddr_in ToRecord(IP::V4::Endpoint const& endpoint) noexcept {
    sockaddr_in record = {};
    record.sin_family = AF_INET;
    // Both numbers go into the record in network byte order: on a little-endian host port 22,
    // 0x0016, is stored as 0x1600.
    record.sin_port = FromHost(endpoint.port());
    record.sin_addr.s_addr = FromHost(endpoint.address().binary());
    return record;
}

IP::V4::Endpoint FromRecord(sockaddr_in const& record) noexcept {
    return IP::V4::Endpoint(
        IP::V4::Address(ToHost(static_cast<unsigned int>(record.sin_addr.s_addr))),
        ToHost(static_cast<unsigned short>(record.sin_port)));
}

} // namespace Linux

namespace {

int open(int family, int type, int protocol) {
    // With both flags in the creating call, no other thread can start a program in between that
    // inherits the descriptor.
    int fd = ::socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    if (fd >= 0)
        return fd;
    std::uint32_t code = Linux::SocketError(errno);
    if (code == 10043)
        throw System::Unsupported();
    if (code == 10047)
        throw System::Incapable();
    throw System::Exception(static_cast<int>(code));
}

} // namespace

// When open throws, the object was never constructed, so the destructor does not run on a
// descriptor that does not exist.
Socket::Platform::Platform(int family, int type, int protocol)
    : socket(open(family, type, protocol)) {}

Socket::Platform::~Platform() {
    if (::close(socket) != 0)
        ORVO_TRACE("Failed on unhandled error %lu.",
                   static_cast<unsigned long>(Linux::SocketError(errno)));
}

Socket::Socket(Socket const& other) noexcept : platform_(other.platform_) {
    if (platform_)
        platform_->references++;
}

Socket& Socket::operator=(Socket const& other) noexcept {
    // Covers self-assignment and two handles that already share one platform object: the count
    // stays as it is.
    if (platform_ != other.platform_) {
        if (other.platform_)
            other.platform_->references++;
        release();
        platform_ = other.platform_;
    }
    return *this;
}

Socket::~Socket() {
    release();
}

void Socket::release() noexcept {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last handle.
    // With two handles the first release sees 2 and leaves the object alone.
    if (platform_ && platform_->references.fetch_sub(1) == 1)
        delete platform_;
    platform_ = nullptr;
}

} // namespace Net
} // namespace Orvo
