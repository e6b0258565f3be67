// What the Mounter tests share: a device-service simulator started on a free
// loopback port with its own registry store, and a Mounter that records
// every notification as one line.
#pragma once

#include "liborvo/monitor/mounter.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/simulator.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Service {

using Lines = std::vector<std::string>;

// Generous limits for waits that only fail on a hung link, never on a slow
// machine.
constexpr std::chrono::seconds Patience{20};

// Polls `condition` until it holds; false after Patience.
bool Eventually(std::function<bool()> const& condition);

// What an authentication through `mounter` ends with: "true", "false", or
// the exception's class with what it carries ("... by" its cause's class;
// for a refused argument its position and the value it names).
std::string Outcome(Orvo::Monitor::Mounter& mounter, std::uint64_t session,
                    std::vector<unsigned char> const& address, std::u16string const& code,
                    std::u16string& password);

// A simulator publishing its port in a registry store of its own, which
// ORVO_REGISTRY_ROOT names while the object lives.
class Simulated {
public:
    Simulated();
    ~Simulated();

    orvodsim::Simulator& sim() { return sim_; }
    std::string root() const { return registry_.folder().string(); }

private:
    Scratch registry_;
    orvodsim::Simulator sim_;
};

// A Mounter whose notifications become lines: the notification's name and
// what it names (the channel session, the unit's identifier, the monitor's
// session). Its destructor closes the link first, as the Mounter's rule
// asks; every notification that reaches it after that is counted in Late().
class Listener : public Orvo::Monitor::Mounter {
public:
    using Mounter::Mounter;
    ~Listener() override;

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
    // Waits until `count` lines were recorded; false after Patience.
    bool until(std::size_t count) const;
    // Called on the notification's thread before its line is recorded,
    // with the object the notification was given.
    std::function<void(std::string const&, void const*)> also;

    static int Late();

private:
    void note(std::string const& line, void const* object);

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    Lines lines_;
    bool gone_ = false;
};

} // namespace Service
