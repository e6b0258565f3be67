// The scripted service peer over plain POSIX sockets.
#include "peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace Peer {

// Plays the service side of a connection with blocking sockets, polling before it accepts or reads
// so that a silent peer ends in a timeout. A test gets the port from a Listener and hands the
// accepted socket to a Script, which then owns and closes it. Hex and Text convert between bytes
// and readable text, so frames can be written and compared as hex.
Listener::Listener() : fd_(::socket(AF_INET, SOCK_STREAM, 0)), port_(0) {
    if (fd_ < 0)
        throw std::runtime_error("socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Zero asks bind for a free port. getsockname has to follow, as it overwrites `a` with the
    // port that was chosen.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("listen");
    port_ = ntohs(a.sin_port);
}

Listener::~Listener() {
    ::close(fd_);
}

int Listener::accept(int milliseconds) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, milliseconds) != 1)
        return -1;
    return ::accept(fd_, nullptr, nullptr);
}

Script::Script(int fd) : fd_(fd) {
    timeval t{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
}

Script::~Script() {
    close();
}

void Script::send(Bytes const& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // One call may take only part of the bytes, so the next starts at the new offset.
        // MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE that would end the test
        // program.
        ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        at += static_cast<std::size_t>(n);
    }
}

Bytes Script::receive(std::size_t count, int milliseconds) {
    Bytes out(count, 0);
    std::size_t at = 0;
    while (at < count) {
        // The time limit starts anew for each piece, so the whole read may take longer than
        // `milliseconds`.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) != 1)
            break;
        ssize_t n = ::recv(fd_, &out[at], count - at, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        at += static_cast<std::size_t>(n);
    }
    // Drops the zero bytes that were never filled: 8 asked for and 5 read gives 5.
    out.resize(at);
    return out;
}

void Script::finish() {
    ::shutdown(fd_, SHUT_WR);
}

void Script::reset() {
    // Lingering for zero seconds makes close discard unsent data and reset the connection.
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close();
}

void Script::close() {
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second close harmless, such as the destructor's after reset().
    fd_ = -1;
}

Bytes Hex(std::string const& text) {
    Bytes out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        // Spaces are skipped only between pairs: "01 00ff" gives 01, 00 and ff.
        out.push_back(static_cast<unsigned char>(std::stoul(text.substr(at, 2), nullptr, 16)));
        at += 2;
    }
    return out;
}

std::string Text(unsigned char const* bytes, std::size_t count) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

} // namespace Peer
