// A loopback peer for the network tests: listens on 127.0.0.1 at a port the
// system chooses, accepts one connection and then, on the test's command,
// sends, reads, stays silent, closes or resets it. Also a library client
// connected to such a peer, and the test clock.
#pragma once

#include "liborvo/net/tcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

class Peer {
public:
    Peer() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        port_ = ntohs(address.sin_port);
    }
    Peer(Peer const&) = delete;
    ~Peer() {
        if (connection_ >= 0)
            ::close(connection_);
        ::close(listener_);
    }

    unsigned short port() const { return port_; }

    // Takes the client's connection (it is queued once connect() returned).
    void accept() { connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); }

    void send(std::string const& bytes) {
        if (::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("peer send");
    }

    // Reads exactly `count` bytes, or fewer when the stream ends.
    std::string receive(std::size_t count) {
        std::string bytes;
        char chunk[4096];
        while (bytes.size() < count) {
            ssize_t n = ::recv(connection_, chunk, std::min(sizeof chunk, count - bytes.size()), 0);
            if (n <= 0)
                break;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        return bytes;
    }

    // Reads and drops everything until the stream ends; returns the count.
    std::size_t drain() {
        std::size_t total = 0;
        char chunk[65536];
        ssize_t n;
        while ((n = ::recv(connection_, chunk, sizeof chunk, 0)) > 0)
            total += static_cast<std::size_t>(n);
        return total;
    }

    // Whether the client's end closed within `milliseconds`.
    bool endedWithin(int milliseconds) {
        pollfd p = {connection_, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) <= 0)
            return false;
        char c;
        return ::recv(connection_, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }

    void close() {
        ::close(connection_);
        connection_ = -1;
    }

    // Closes with a reset instead of an orderly end.
    void reset() {
        linger hard = {1, 0};
        ::setsockopt(connection_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        close();
    }

    // Stops listening, so that connecting to the port is refused.
    void unlisten() {
        ::close(listener_);
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    }

    // Shrinks the receive buffer so that a peer that stops reading fills up
    // soon.
    void shrink() {
        int small = 4096;
        ::setsockopt(connection_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }

private:
    int listener_;
    int connection_ = -1;
    unsigned short port_ = 0;
};

// A client connected to a fresh peer.
struct Connection {
    Peer peer;
    Orvo::Net::TCP::Client client{
        Orvo::Net::IP::V4::Endpoint(Orvo::Net::IP::V4::Address::Loopback(), peer.port())};
    Connection() {
        client.connect();
        peer.accept();
    }
};

// Milliseconds from `begin` to now.
inline long long since(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 begin)
        .count();
}
