// The link's receiving side fed through a socket pair: the input is the
// byte stream the device service sends, from its opening handshake on. The
// receiver must read it to a clean end, whatever it holds; every frame it
// hands over must be one it could have read whole.
#include "liborvo/gannet/receiver.h"
#include "liborvo/net/slave/platform_linux.h"
#include "liborvo/net/tcp.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

namespace Gannet = Orvo::Gannet;
namespace Net = Orvo::Net;

// The library's side of a socket pair.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    int buffer = 1 << 20;
    ::setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    ::setsockopt(pair[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    // The whole input is sent and the sending side closed before the
    // receiver reads, so it meets the end of the stream instead of a wait.
    std::size_t sent = 0;
    while (sent < size) {
        ssize_t const n = ::send(pair[1], data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(pair[1]);
    if (sent < size) {
        ::close(pair[0]);
        return -1; // longer than a socket buffer holds: not worth keeping
    }
    PairEnd end(pair[0]);
    Sink sink(end, size);
    sink.run();
    return 0;
}
