// The link's receiving side fed through a loopback connection: the input is
// the byte stream the device service sends, from its opening handshake on. The
// receiver must read it to a clean end, whatever it holds; every frame it
// hands over must be one it could have read whole.
#include "liborvo/gannet/receiver.h"
#include "liborvo/net/slave/platform_linux.h"
#include "liborvo/net/tcp.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

namespace Gannet = Orvo::Gannet;
namespace Net = Orvo::Net;

// The library's side of a connection.
class PairEnd : public Net::TCP::Slave {
public:
    explicit PairEnd(int descriptor) { adopt(new Net::Slave::Platform(descriptor)); }
};

// Takes every frame and report and lets the thread go on; checks what the
// receiver claims about the frames it hands over.
class Sink : public Gannet::Receiver {
public:
    Sink(Net::TCP::Slave& slave, std::size_t input) : Receiver(slave, 16), input_(input) {}

    int run() {
        int const value = initialize();
        return value != 0 ? value : main();
    }

    int match(std::uint32_t) override { return 0; }
    int mismatch(std::uint32_t, std::uint32_t) override { return 0; }

    int received(Gannet::Lock const&) override { return 0; }
    int received(Gannet::Reserved const& h, Gannet::Bytes const& p) override { return payload(h, p); }
    int received(Gannet::Exchange const&, std::vector<Gannet::Bytes> const& records) override {
        std::size_t total = 0;
        for (auto const& r : records)
            total += r.size();
        within(total);
        return 0;
    }
    int received(Gannet::Synchronize const&) override { return 0; }
    int received(Gannet::Authenticate const& h, Gannet::Bytes const& p) override {
        return payload(h, p);
    }
    int received(Gannet::State const&) override { return 0; }
    int received(Gannet::Disappear const& h, Gannet::Bytes const& p) override {
        return payload(h, p);
    }
    int received(Gannet::Appear const& h, Gannet::Bytes const& p) override { return payload(h, p); }
    int received(Gannet::Detach const& h, Gannet::Bytes const& p) override { return payload(h, p); }
    int received(Gannet::Attach const& h, Gannet::Bytes const& p) override { return payload(h, p); }
    int received(Gannet::Unavailable const&) override { return 0; }
    int received(Gannet::Available const& h, Gannet::Bytes const& p) override {
        return payload(h, p);
    }
    int received(Gannet::Handshake const&) override { return 0; }

    int lag(Side, Gannet::Fragment<Gannet::Family::Hint> const& f) override { return fragment(f); }
    int lag(Side, Gannet::Exchange const&, std::vector<Gannet::Bytes> const& records) override {
        std::size_t total = 0;
        for (auto const& r : records)
            total += r.size();
        within(total);
        return 0;
    }
    int lag(Side, Gannet::Fragment<Gannet::Family::Authentication> const& f) override {
        return fragment(f);
    }
    int lag(Side, Gannet::Fragment<Gannet::Family::Control> const& f) override {
        return fragment(f);
    }
    int lag(Side, Gannet::Fragment<Gannet::Family::Header> const& f) override {
        return fragment(f);
    }
    int lag(Side, Gannet::Fragment<Gannet::Family::Failure> const& f) override {
        return fragment(f);
    }
    int busy(Side) override { return 1; }
    int reset(Side) override { return 1; }
    int shutdown(Side) override { return 1; }
    int unhandled(Side, Net::Exception const&) override { return 1; }
    int terminated(Side) override { return 0; }
    int finalized(Side) override { return 0; }

private:
    // Nothing handed over can be longer than what was sent.
    void within(std::size_t count) const {
        if (count > input_)
            std::abort();
    }
    template <typename Header>
    int payload(Header const& header, Gannet::Bytes const& bytes) {
        if (bytes.size() != header.payload())
            std::abort();
        within(bytes.size());
        return 0;
    }
    template <typename F>
    int fragment(Gannet::Fragment<F> const& f) {
        // Every byte of a fragment is read, so that a bad pointer shows.
        unsigned sum = 0;
        for (std::size_t i = 0; i < f.count; ++i)
            sum += f.bytes[i];
        within(f.count);
        return static_cast<int>(sum & 0);
    }

    std::size_t input_;
};

int Listener = -1;
sockaddr_in Address{};

// The target's own loopback pair can fail for reasons of the machine (a
// full backlog, no free port for a moment): that is no finding, so the
// set-up tries again a few times and, failing still, says so and skips the
// input instead of ending the run.
constexpr int Attempts = 50;
bool Told = false;

void Report(char const* what) {
    if (!Told)
        std::fprintf(stderr, "frames: set-up failed (%s: %s); inputs are skipped until it works\n",
                     what, std::strerror(errno));
    Told = true;
}

bool Listen() {
    for (int attempt = 0; attempt < Attempts && Listener < 0; ++attempt) {
        int const listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0)
            continue;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Accepted sockets inherit a receive buffer that holds any input whole.
        int const buffer = 1 << 20;
        ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener, 4) == 0 &&
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            Listener = listener;
            Address = address;
            return true;
        }
        ::close(listener);
    }
    if (Listener < 0)
        Report("listen");
    return Listener >= 0;
}

// Closing with a reset leaves no TIME_WAIT behind on either end, so that a
// long run does not use up the loopback's ports.
void Abort(int descriptor) {
    linger const abort{1, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

// A connected pair: the peer (the service's end) and the library's end.
bool Pair(int& peer, int& library) {
    if (Listener < 0 && !Listen())
        return false;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        peer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (peer < 0)
            continue;
        int const buffer = 1 << 20;
        ::setsockopt(peer, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        Abort(peer);
        if (::connect(peer, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0) {
            library = ::accept4(Listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (library >= 0) {
                Abort(library);
                return true;
            }
        }
        ::close(peer);
    }
    Report("connect");
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Listen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    int peer = -1;
    int library = -1;
    if (!Pair(peer, library))
        return -1;
    // The whole input is sent and the sending side shut before the receiver
    // reads, so it meets the end of the stream instead of a wait.
    std::size_t sent = 0;
    while (sent < size) {
        ssize_t const n = ::send(peer, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(peer, SHUT_WR);
    if (sent < size) {
        ::close(library);
        ::close(peer);
        return -1; // more than the socket buffers hold: not worth keeping
    }
    {
        PairEnd end(library);
        Sink sink(end, size);
        sink.run();
    }
    ::close(peer);
    return 0;
}
