// What the connection tests share: a recording receiver of the link's
// notifications, a monitor for tests with the creator that mounts it, and a
// connection to a device-service simulator started on a free loopback port.
#pragma once

#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/monitor/notifications.h"
#include "liborvo/net/tcp.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/simulator.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Link {

using Lines = std::vector<std::string>;

// Every notification becomes one line: its name and what it names (the
// channel session, the unit's identifier, the monitor's session). A line
// that starts with `throws` makes the notification throw after recording.
class Recorder : public Orvo::Monitor::Notifications {
public:
    void available(Orvo::Monitor::Channel const* channel) override;
    void unavailable(Orvo::Monitor::Channel const* channel) override;
    void appeared(Orvo::Monitor::Description const* description) override;
    void reappeared(Orvo::Monitor::Description const* description) override;
    void disappeared(Orvo::Monitor::Description const* description) override;
    void connected(Orvo::Monitor::Abstract* monitor) override;
    void disconnected(Orvo::Monitor::Abstract* monitor) override;
    void offline(Orvo::Monitor::Abstract* monitor) override;
    void online(Orvo::Monitor::Abstract* monitor) override;

    Lines lines() const;
    // Waits until `count` lines were recorded; false after a generous limit
    // (a hung link, not a slow one).
    bool until(std::size_t count) const;

    std::string throws = "-";
    // Called with each line before it is recorded, on the notification's
    // thread: a test holds a notification there, or looks at the link
    // while the application is being told.
    std::function<void(std::string const&)> during;
    // The objects that `available` and `appeared` were given, by line.
    std::vector<void const*> objects;

    // Copies of the descriptions of `appeared`, `reappeared` and
    // `disappeared`, in the order told.
    std::vector<Orvo::Monitor::Description> descriptions() const;
    // The monitor that the notification of line `at` (one about a monitor)
    // named.
    Orvo::Monitor::Abstract* monitor(std::size_t at) const;

private:
    void note(std::string const& line, void const* object = nullptr,
              Orvo::Monitor::Description const* description = nullptr);
    void seen(std::string const& what, Orvo::Monitor::Description const* description,
              void const* key);

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    Lines lines_;
    std::vector<Orvo::Monitor::Description> descriptions_;
};

// A gate that holds the threads that pass it until it opens.
class Gate {
public:
    void pass() const;
    void open();

private:
    mutable std::mutex lock_;
    mutable std::condition_variable opened_;
    bool open_ = false;
};

// Opens the gate when the test ends, so that no notification stays held
// while the link winds down. Made after the Wire, it goes before it.
struct Opening {
    Gate& gate;
    ~Opening() { gate.open(); }
};

// A mounted monitor as a test builds it: an identity and an optional
// address.
class Probe : public Orvo::Gannet::Monitor {
public:
    Probe(Orvo::Gannet::Connection& connection, Orvo::Gannet::Identity const& identity,
          Orvo::Optional<std::vector<unsigned char>> const& address = {});
    ~Probe() override;

    Orvo::Gannet::Connection& connection() const override { return connection_; }
    Orvo::Gannet::Identity const& identity() const override { return identity_; }
    std::uint64_t session() const override;
    Orvo::Monitor::Info const& info() const override { return info_; }
    Orvo::Optional<std::vector<unsigned char>> const& address() const override { return address_; }
    Orvo::Optional<std::u16string> const& identifier() const override { return identifier_; }

    // Counts the probes alive, so that a test sees the link delete them.
    static int Alive();

private:
    Orvo::Gannet::Connection& connection_;
    Orvo::Gannet::Identity identity_;
    Orvo::Optional<std::vector<unsigned char>> address_;
    Orvo::Optional<std::u16string> identifier_;
    Orvo::Monitor::Info info_;
};

// A simulator and a started connection to it. The connection is made by
// `make`, so that a test can use a connection class of its own.
class Wire {
public:
    template <typename C = Orvo::Gannet::Connection>
    explicit Wire(Recorder& recorder, C* = nullptr) : registry_("ORVO_REGISTRY_ROOT") {
        sim_.start();
        client_ = std::make_unique<Orvo::Net::TCP::Client>(endpoint());
        client_->connect();
        connection_ = std::make_unique<C>(recorder, *client_);
        connection_->start();
        sim_.waitForClient(Patience);
    }
    ~Wire();

    orvodsim::Simulator& sim() { return sim_; }
    Orvo::Gannet::Connection& connection() { return *connection_; }
    // Waits for the end of both link threads.
    void ended();

    static constexpr std::chrono::seconds Patience{20};

private:
    Orvo::Net::IP::V4::Endpoint endpoint() const;

    // The store the simulator publishes its port in, as the library reads it.
    Scratch registry_;
    orvodsim::Simulator sim_;
    std::unique_ptr<Orvo::Net::TCP::Client> client_;
    std::unique_ptr<Orvo::Gannet::Connection> connection_;
};

// The identity of monitor `key` on channel `session`.
Orvo::Gannet::Identity Identify(std::uint64_t session, std::uint8_t key);

// The key under which the tests' creator mounts a Probe for every attached
// unit, and the Attach report of such a unit.
constexpr std::uint32_t ProbeLink = 0x7E57;
constexpr std::uint32_t ProbeType = 1;
orvodsim::Mount Mountable(std::uint64_t session, std::uint8_t key, orvodsim::Bytes const& address);

// Where `line` stands in `lines`; the end when it is not there.
std::size_t At(Lines const& lines, std::string const& line);

// Reports channel `session` available and waits until the application has
// heard it, so that every report sent before it has been handled. False
// when it was not heard in time.
bool Mark(Wire& wire, Recorder& recorder, std::uint64_t session);

// A unit that channel `session` sees.
orvodsim::Unit Seen(std::uint64_t session, orvodsim::Bytes const& address,
                    std::string const& identifier);

} // namespace Link
