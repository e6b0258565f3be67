// The device-service link on loopback against a minimal in-process service:
// one transaction of 1, 16 and 256 items, and a Synchronize hint followed
// by a transaction of one item, each beside a raw blocking TCP ping-pong of
// the same bytes with the same service. Raw and link run in alternating
// slices of exchanges, each slice timed whole, so that work the link's
// threads leave behind after an answer (and its cost to the next exchange)
// is paid inside the link's own slice. The reported time is that of the
// link's slices; "link_us" and "raw_us" are the medians per exchange, "x_raw"
// the median of the slices' ratios. The table at the end repeats them with the figures measured
// before the link's hand-overs were reworked.
//
// scripts/bench.sh runs the program twice: unpinned, and with every thread
// on one CPU (taskset), where each hand-over between threads is a context
// switch on that CPU; the table says which of the two it shows.
#include "bench/checks.h"
#include "liborvo/constants/constants.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/request.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/monitor/notifications.h"
#include "liborvo/net/address.h"
#include "liborvo/net/tcp.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <sched.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Bench {

using Bytes = std::basic_string<unsigned char>;
using Clock = std::chrono::steady_clock;

// Bytes of each request message and each reply message.
constexpr std::size_t RequestSize = 8;
constexpr std::size_t ReplySize = 32;
// Bytes of a record header, an Exchange header and a Synchronize hint.
constexpr std::size_t RecordHead = 25;
constexpr std::size_t ExchangeHead = 29;
constexpr std::size_t HintSize = 19;

void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<unsigned char>(v >> shift);
}

std::uint32_t Get32(unsigned char const* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void Fail(char const* what) {
    throw std::runtime_error(std::string(what) + " failed");
}

void Immediate(int fd) {
    int const yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void SendAll(int fd, unsigned char const* data, std::size_t size) {
    while (size > 0) {
        ssize_t const n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            Fail("send");
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Blocking reads through a buffer of its own; false at the end of the stream.
class Reader {
public:
    explicit Reader(int fd) : fd_(fd), buffer_(64 * 1024) {}

    bool read(unsigned char* out, std::size_t count) {
        while (count > 0) {
            if (begin_ == end_) {
                ssize_t const n = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
                if (n <= 0)
                    return false;
                begin_ = 0;
                end_ = static_cast<std::size_t>(n);
            }
            std::size_t const take = std::min(count, end_ - begin_);
            std::copy(buffer_.begin() + begin_, buffer_.begin() + begin_ + take, out);
            begin_ += take;
            out += take;
            count -= take;
        }
        return true;
    }

private:
    int fd_;
    std::vector<unsigned char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

// The service: answers every exchange with one reply of ReplySize bytes per
// request record, echoing the exchange's id and identity; a hint gets no
// answer. Frames are read by their layout, not with the library's codec.
class Service {
public:
    Service() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            Fail("listen");
        port_ = ntohs(address.sin_port);
    }
    ~Service() {
        for (auto& t : threads_)
            t.join();
        ::close(listener_);
    }

    unsigned short port() const { return port_; }

    // Takes the next connection and serves it on a thread of its own; with
    // `handshake`, the version handshake comes first.
    void serve(bool handshake) {
        int const fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            Fail("accept");
        Immediate(fd);
        threads_.emplace_back([fd, handshake] {
            try {
                Converse(fd, handshake);
            } catch (...) {
            }
            ::close(fd);
        });
    }

private:
    static void Converse(int fd, bool handshake) {
        Reader in(fd);
        if (handshake) {
            Bytes hello{1, 0};
            Put32(hello, ::Orvo::Gannet::CurrentVersion());
            SendAll(fd, hello.data(), hello.size());
            unsigned char theirs[6];
            if (!in.read(theirs, sizeof theirs))
                return;
        }
        Bytes frame(ExchangeHead, 0);
        Bytes record;
        Bytes reply;
        Bytes answer; // one reply record: never failed, ReplySize bytes
        answer += static_cast<unsigned char>(0);
        Put32(answer, 0xFFFFFFFF);
        Put32(answer, 0);
        Put32(answer, ReplySize);
        Put32(answer, 0);
        Put32(answer, 0);
        Put32(answer, 0);
        answer.append(ReplySize, 0x5A);
        for (;;) {
            if (!in.read(&frame[0], 1))
                return;
            if (frame[0] == 4) { // a hint: no answer
                if (!in.read(&frame[1], HintSize - 1))
                    return;
                continue;
            }
            if (frame[0] != 3 || !in.read(&frame[1], ExchangeHead - 1))
                return;
            std::uint32_t const count = Get32(&frame[25]);
            reply.assign(frame.begin(), frame.end());
            for (std::uint32_t i = 0; i < count; ++i) {
                record.resize(RecordHead);
                if (!in.read(&record[0], RecordHead))
                    return;
                std::uint32_t followers = Get32(&record[21]);
                record.resize(Get32(&record[9]));
                if (!in.read(&record[0], record.size()))
                    return;
                while (followers-- > 0) {
                    unsigned char size[4];
                    if (!in.read(size, 4))
                        return;
                    record.resize(Get32(size));
                    if (!in.read(&record[0], record.size()))
                        return;
                }
                reply += answer;
            }
            SendAll(fd, reply.data(), reply.size());
        }
    }

    int listener_;
    unsigned short port_ = 0;
    std::vector<std::thread> threads_;
};

class Silent : public ::Orvo::Monitor::Notifications {
public:
    void available(::Orvo::Monitor::Channel const*) override {}
    void unavailable(::Orvo::Monitor::Channel const*) override {}
    void appeared(::Orvo::Monitor::Description const*) override {}
    void reappeared(::Orvo::Monitor::Description const*) override {}
    void disappeared(::Orvo::Monitor::Description const*) override {}
    void connected(::Orvo::Monitor::Abstract*) override {}
    void disconnected(::Orvo::Monitor::Abstract*) override {}
    void offline(::Orvo::Monitor::Abstract*) override {}
    void online(::Orvo::Monitor::Abstract*) override {}
};

// A mounted monitor as far as the link needs one: its identity.
class Mounted : public ::Orvo::Gannet::Monitor {
public:
    explicit Mounted(::Orvo::Gannet::Connection& connection)
        : connection_(connection), info_(u"Bench", u"Bench", u"", 0) {
        identity_[7] = 1;
        identity_[15] = 2;
    }
    ::Orvo::Gannet::Connection& connection() const override { return connection_; }
    ::Orvo::Gannet::Identity const& identity() const override { return identity_; }
    std::uint64_t session() const override { return ::Orvo::Gannet::Session(identity_); }
    ::Orvo::Monitor::Info const& info() const override { return info_; }
    ::Orvo::Optional<std::vector<unsigned char>> const& address() const override {
        return address_;
    }
    ::Orvo::Optional<std::u16string> const& identifier() const override { return identifier_; }

private:
    ::Orvo::Gannet::Connection& connection_;
    ::Orvo::Gannet::Identity identity_{};
    ::Orvo::Monitor::Info info_;
    ::Orvo::Optional<std::vector<unsigned char>> address_;
    ::Orvo::Optional<std::u16string> identifier_;
};

class Command : public ::Orvo::Gannet::Request {
public:
    void serialize(Bytes& bytes) const override { bytes.append(RequestSize, 0xA5); }
};

class Answer : public ::Orvo::Gannet::Response {
public:
    void parse(Bytes const& message) override { size = message.size(); }
    std::size_t size = 0;
};

// The request bytes of an exchange of `items` as the link sends them, and
// the size of the service's reply.
Bytes ExchangeBytes(std::size_t items) {
    Bytes out(ExchangeHead, 0);
    out[0] = 3;
    out.resize(ExchangeHead - 4);
    Put32(out, static_cast<std::uint32_t>(items));
    for (std::size_t i = 0; i < items; ++i) {
        out += static_cast<unsigned char>(0);
        Put32(out, 0xFFFFFFFF);
        Put32(out, 0);
        Put32(out, RequestSize);
        Put32(out, 0);
        Put32(out, 0xFFFFFFFF);
        Put32(out, 0);
        out.append(RequestSize, 0xA5);
    }
    return out;
}

std::size_t ReplyBytes(std::size_t items) {
    return ExchangeHead + items * (RecordHead + ReplySize);
}

// Both clients of the service: the link, and a blocking socket that sends
// the same bytes.
class Rig {
public:
    Rig() {
        ::Orvo::Net::IP::V4::Endpoint const at(::Orvo::Net::IP::V4::Address::Loopback(),
                                                service_.port());
        client_ = std::make_unique<::Orvo::Net::TCP::Client>(at);
        client_->connect();
        service_.serve(true);
        link_ = std::make_unique<::Orvo::Gannet::Connection>(silent_, *client_);
        link_->start();
        monitor_ = std::make_unique<Mounted>(*link_);

        raw_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(service_.port());
        if (raw_ < 0 || ::connect(raw_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            Fail("connect");
        Immediate(raw_);
        service_.serve(false);
        rawIn_ = std::make_unique<Reader>(raw_);
    }
    ~Rig() {
        monitor_.reset();
        link_.reset();
        client_.reset();
        ::close(raw_);
    }

    // One transaction of `items` through the link, optionally after a hint.
    void link(std::size_t items, bool hint) {
        if (commands_.size() < items) {
            commands_.resize(items);
            answers_.resize(items);
        }
        std::vector<::Orvo::Gannet::Transaction::Item> list;
        list.reserve(items);
        for (std::size_t i = 0; i < items; ++i)
            list.emplace_back(commands_[i], answers_[i]);
        ::Orvo::Gannet::Transaction transaction(monitor_.get(), list);
        if (hint)
            monitor_->synchronize(1);
        monitor_->perform(transaction);
        if (answers_[items - 1].size != ReplySize)
            Fail("the link's exchange");
    }

    // The same bytes over the blocking socket.
    void raw(Bytes const& request, std::size_t replySize, bool hint) {
        if (hint) {
            Bytes const sync(HintSize, 4);
            SendAll(raw_, sync.data(), sync.size());
        }
        SendAll(raw_, request.data(), request.size());
        reply_.resize(replySize);
        if (!rawIn_->read(&reply_[0], replySize))
            Fail("the raw exchange");
    }

private:
    Service service_;
    Silent silent_;
    std::unique_ptr<::Orvo::Net::TCP::Client> client_;
    std::unique_ptr<::Orvo::Gannet::Connection> link_;
    std::unique_ptr<Mounted> monitor_;
    std::vector<Command> commands_;
    std::vector<Answer> answers_;
    int raw_ = -1;
    std::unique_ptr<Reader> rawIn_;
    Bytes reply_;
};

Rig* rig = nullptr;

// Exchanges per slice.
constexpr int Slice = 100;

struct Figures {
    double linkUs = 0;
    double rawUs = 0;
    double ratio = 0;
};

std::map<std::string, Figures>& Table() {
    static std::map<std::string, Figures> table;
    return table;
}

double Seconds(Clock::time_point begin) {
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::size_t const middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    return values[middle];
}

void Alternate(benchmark::State& state, std::string const& name, std::size_t items, bool hint) {
    Bytes const request = ExchangeBytes(items);
    std::size_t const replySize = ReplyBytes(items);
    std::vector<double> links;
    std::vector<double> raws;
    std::vector<double> ratios;
    for (auto _ : state) {
        auto begin = Clock::now();
        for (int i = 0; i < Slice; ++i)
            rig->raw(request, replySize, hint);
        double const raw = Seconds(begin);
        begin = Clock::now();
        for (int i = 0; i < Slice; ++i)
            rig->link(items, hint);
        double const link = Seconds(begin);
        state.SetIterationTime(link);
        links.push_back(link / Slice);
        raws.push_back(raw / Slice);
        ratios.push_back(link / raw);
    }
    Figures& figures = Table()[name];
    figures.linkUs = Median(links) * 1e6;
    figures.rawUs = Median(raws) * 1e6;
    figures.ratio = Median(ratios);
    state.counters["link_us"] = figures.linkUs;
    state.counters["raw_us"] = figures.rawUs;
    state.counters["x_raw"] = figures.ratio;
}

void BM_Transaction(benchmark::State& state) {
    std::size_t const items = static_cast<std::size_t>(state.range(0));
    Alternate(state, "transaction of " + std::to_string(items), items, false);
}

void BM_HintThenExchange(benchmark::State& state) {
    Alternate(state, "hint, then a transaction of 1", 1, true);
}

// Every case's exchange once, through both clients: each ends with the
// service's whole reply, or the case would time a failed exchange.
bool ExchangesComplete() {
    try {
        for (std::size_t items : {1, 16, 256}) {
            rig->raw(ExchangeBytes(items), ReplyBytes(items), false);
            rig->link(items, false);
        }
        rig->raw(ExchangeBytes(1), ReplyBytes(1), true);
        rig->link(1, true);
        return true;
    } catch (std::exception const& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

bool Pinned() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) == 1;
}

// Medians of the same slices measured on this machine (8 shared cores,
// loaded) before the link's hand-overs were reworked: pinned, unpinned.
struct Before {
    char const* name;
    double pinned;
    double unpinned;
};
Before const Earlier[] = {
    {"hint, then a transaction of 1", 2.65, 2.95},
    {"transaction of 1", 3.49, 3.64},
    {"transaction of 16", 3.72, 3.95},
    {"transaction of 256", 6.15, 6.76},
};

} // namespace Bench

BENCHMARK(Bench::BM_Transaction)
    ->Arg(1)
    ->Arg(16)
    ->Arg(256)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Bench::BM_HintThenExchange)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bool const checksOnly = BenchChecks::Asked(argc, argv);
    if (!checksOnly)
        benchmark::Initialize(&argc, argv);
    bool const pinned = Bench::Pinned();
    Bench::Rig rig;
    Bench::rig = &rig;
    if (checksOnly)
        return BenchChecks::Outcome(Bench::ExchangesComplete());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nlink over raw ping-pong, %s, medians of slices of %d exchanges\n",
                pinned ? "every thread on one CPU" : "unpinned", Bench::Slice);
    std::printf("(goal, pinned: at most 2x at 1 and 16 items and for the hint, 3.5x at 256)\n");
    std::printf("  %-32s %9s %9s %7s %8s\n", "", "link us", "raw us", "ratio", "before");
    for (auto const& [name, figures] : Bench::Table()) {
        double before = 0;
        for (Bench::Before const& earlier : Bench::Earlier)
            if (name == earlier.name)
                before = pinned ? earlier.pinned : earlier.unpinned;
        std::printf("  %-32s %9.1f %9.1f %6.2fx %7.2fx\n", name.c_str(), figures.linkUs,
                    figures.rawUs, figures.ratio, before);
    }
    return 0;
}
