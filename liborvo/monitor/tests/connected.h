// A mounter for the model tests: it keeps the monitors the link reports
// connected, in order, and lets a test wait for the n-th of them. Each
// model's test fixture mounts its units through one.
#pragma once

#include "liborvo/monitor/mounter.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace MountTest {

class Connected : public Orvo::Monitor::Mounter {
public:
    explicit Connected(std::chrono::seconds patience) : patience_(patience) {}
    ~Connected() override { shutdown(); }
    void available(Orvo::Monitor::Channel const*) override {}
    void unavailable(Orvo::Monitor::Channel const*) override {}
    void appeared(Orvo::Monitor::Description const*) override {}
    void reappeared(Orvo::Monitor::Description const*) override {}
    void disappeared(Orvo::Monitor::Description const*) override {}
    void connected(Orvo::Monitor::Abstract* monitor) override {
        std::lock_guard<std::mutex> hold(lock_);
        monitors_.push_back(monitor);
        changed_.notify_all();
    }
    void disconnected(Orvo::Monitor::Abstract*) override {}
    void offline(Orvo::Monitor::Abstract*) override {}
    void online(Orvo::Monitor::Abstract*) override {}

    // The n-th connected monitor (from 1); null when none came in time.
    Orvo::Monitor::Abstract* monitor(std::size_t n) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait_for(hold, patience_, [&] { return monitors_.size() >= n; });
        return monitors_.size() >= n ? monitors_[n - 1] : nullptr;
    }
    std::size_t count() {
        std::lock_guard<std::mutex> hold(lock_);
        return monitors_.size();
    }

private:
    std::chrono::seconds const patience_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Orvo::Monitor::Abstract*> monitors_;
};

} // namespace MountTest
