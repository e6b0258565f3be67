// The device emulators behind mounted monitors: one small interface that
// answers the request records of an exchange, and the raw echo device used
// for every model that has no emulator of its own yet, and the adapter
// through which a test shares an emulator with the simulator.
#pragma once

#include "tools/orvod-sim/codec.h"

#include <chrono>
#include <functional>
#include <memory>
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
    void setReporter(std::function<void(std::string const&)> reporter) { reporter_ = std::move(reporter); }

protected:
    void report(std::string const& line) const {
        if (reporter_)
            reporter_(line);
    }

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
