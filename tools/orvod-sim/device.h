// The device emulators behind mounted monitors: one small interface that
// answers the request records of an exchange, and the raw echo device used
// for every model that has no emulator of its own yet, the adapter
// through which a test shares an emulator with the simulator, and the one
// that holds a shared emulator's answers back while shut, as a slow unit.
#pragma once

#include "tools/orvod-sim/codec.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace orvodsim {

// Emulates one mounted training computer. `answer` is called on the
// simulator's receiving thread, once per request record and in record order;
// it returns the reply record (its message is handed to the library's reply
// object, its words at offsets 1 and 5 become the reply's flags).
class Device {
public:
    virtual ~Device();
    virtual Record answer(Record const& request) = 0;
    // How long the answer to an exchange is held back before it is sent.
    virtual std::chrono::milliseconds latency() const;
    // Where the emulator tells what a program changed on the unit (the
    // simulator puts it into its log); set before the first exchange.
    virtual void setReporter(std::function<void(std::string const&)> reporter) {
        reporter_ = std::move(reporter);
    }

protected:
    void report(std::string const& line) const {
        if (reporter_)
            reporter_(line);
    }
    std::function<void(std::string const&)> const& reporter() const { return reporter_; }

private:
    std::function<void(std::string const&)> reporter_;
};

// Lets a test keep the emulator it hands to the simulator: forwards to a
// shared device.
class SharedDevice : public Device {
public:
    explicit SharedDevice(std::shared_ptr<Device> device) : device_(std::move(device)) {}
    Record answer(Record const& request) override { return device_->answer(request); }
    std::chrono::milliseconds latency() const override { return device_->latency(); }

private:
    std::shared_ptr<Device> device_;
};

// Forwards to a shared device, but holds every answer while shut: a unit
// that is slow for as long as a test (or a picture of the program waiting
// for it) needs. Open at first.
class GatedDevice : public Device {
public:
    explicit GatedDevice(std::shared_ptr<Device> device) : device_(std::move(device)) {}
    Record answer(Record const& request) override;
    std::chrono::milliseconds latency() const override { return device_->latency(); }
    void setOpen(bool open);
    // Whether a request waits for the gate to open.
    bool holding();

private:
    std::shared_ptr<Device> device_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = true;
    int waiting_ = 0;
};

// Replies with the request's own message and follow-up messages, its flag
// byte and its words at offsets 13 and 17; the primary word is 0xFFFFFFFF and
// the secondary word 0 (a plain successful reply).
class EchoDevice : public Device {
public:
    Record answer(Record const& request) override;
};

// Builds the emulator of a newly attached monitor from its Attach values.
using DeviceFactory = std::function<std::unique_ptr<Device>(Mount const& mount)>;

} // namespace orvodsim
