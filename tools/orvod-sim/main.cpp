// orvod-sim: the device-service simulator as a program for the demo and for
// manual runs. Serves until SIGTERM or SIGINT, or until its script has run.
#include "tools/orvod-sim/curlewdemo.h"
#include "tools/orvod-sim/dunlindemo.h"
#include "tools/orvod-sim/egretdemo.h"
#include "tools/orvod-sim/finchdemo.h"
#include "tools/orvod-sim/herondemo.h"
#include "tools/orvod-sim/ibisdemo.h"
#include "tools/orvod-sim/linnetdemo.h"
#include "tools/orvod-sim/ploverdemo.h"
#include "tools/orvod-sim/robin.h"
#include "tools/orvod-sim/script.h"
#include "tools/orvod-sim/simulator.h"
#include "tools/orvod-sim/wren.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string>
#include <tuple>

namespace {

int usage() {
    std::cerr << "usage: orvod-sim [--port N] [--registry-root DIR] [--script FILE] [--version N]\n";
    return 2;
}

void log(std::string const& line) {
    std::cerr << "orvod-sim: " << line << std::endl;
}

// One attach of a unit that may come again: the unit itself outlives the
// attach, and what it tells goes to the log under the attach of the moment.
class AttachedUnit : public orvodsim::Device {
public:
    explicit AttachedUnit(std::shared_ptr<orvodsim::Device> unit) : unit_(std::move(unit)) {}
    orvodsim::Record answer(orvodsim::Record const& request) override {
        return unit_->answer(request);
    }
    std::chrono::milliseconds latency() const override { return unit_->latency(); }
    void setReporter(std::function<void(std::string const&)> reporter) override {
        unit_->setReporter(std::move(reporter));
    }

private:
    std::shared_ptr<orvodsim::Device> unit_;
};

// A unit the script attaches again after it left (the same model with the
// same address and identification) is the unit that left, holding what it
// held: the clock a sync set, the settings and records written to it, as a
// real unit back on the dock does. A unit attached without an address is
// made anew each time.
orvodsim::DeviceFactory keptUnits(orvodsim::DeviceFactory make) {
    using Key = std::tuple<std::uint32_t, std::uint32_t, orvodsim::Bytes, orvodsim::Bytes>;
    struct Units {
        std::mutex lock;
        std::map<Key, std::shared_ptr<orvodsim::Device>> held;
    };
    auto units = std::make_shared<Units>();
    return [make = std::move(make),
            units](orvodsim::Mount const& mount) -> std::unique_ptr<orvodsim::Device> {
        if (mount.address.empty())
            return make(mount);
        std::lock_guard<std::mutex> hold(units->lock);
        Key const key{mount.linkType, mount.monitorType, mount.address, mount.identification};
        std::shared_ptr<orvodsim::Device>& unit = units->held[key];
        if (!unit)
            unit = make(mount);
        if (!unit)
            return nullptr;
        return std::make_unique<AttachedUnit>(unit);
    };
}

} // namespace

int main(int argc, char** argv) {
    orvodsim::Options options;
    options.log = log;
    std::string scriptFile;
    std::optional<std::uint32_t> version;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        std::string const value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            unsigned long const port = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port > 65535)
                return usage();
            options.port = static_cast<std::uint16_t>(port);
        } else if (arg == "--registry-root") {
            options.registryRoot = value;
        } else if (arg == "--script") {
            scriptFile = value;
        } else if (arg == "--version") {
            // Another protocol version in the opening handshake, for clients'
            // tests of a service they cannot speak with.
            char* end = nullptr;
            unsigned long const number = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || number > 0xFFFFFFFFul)
                return usage();
            version = static_cast<std::uint32_t>(number);
        } else {
            return usage();
        }
    }

    std::optional<orvodsim::Script> script;
    if (!scriptFile.empty()) {
        std::ifstream in(scriptFile);
        if (!in) {
            log("cannot open " + scriptFile);
            return 1;
        }
        try {
            script = orvodsim::Script::parse(in, scriptFile);
        } catch (std::exception const& e) {
            log(e.what());
            return 1;
        }
    }

    // Blocked before any thread starts, so every thread inherits the mask and
    // only the waits below take the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    orvodsim::Simulator simulator(options);
    // A Finch, a Heron or an Egret attached by the script is the demo's.
    simulator.setEmulator(
        1, 6, keptUnits([](orvodsim::Mount const&) -> std::unique_ptr<orvodsim::Device> {
            return orvodsim::DemoFinch();
        }));
    simulator.setEmulator(1, 7, keptUnits(orvodsim::heronDemo));
    // And an Egret (1, 9).
    simulator.setEmulator(1, 9, keptUnits(orvodsim::egretDemo));
    // And a Plover or an Avocet (2, 10), by the release it is attached with.
    simulator.setEmulator(2, 10, keptUnits(orvodsim::ploverDemo));
    // And so is a Linnet (link type 0, monitor type 1).
    simulator.setEmulator(0, 1, keptUnits(orvodsim::linnetDemo));
    // A Siskin (0, 2) and a Pipit (0, 0) too.
    simulator.setEmulator(0, 2, keptUnits(orvodsim::siskinDemo));
    simulator.setEmulator(0, 0, keptUnits(orvodsim::pipitDemo));
    // And a Wren Mk2 (0, 5), a Dunlin (0, 3) and the Ibis (0, 8).
    simulator.setEmulator(0, 5, keptUnits(orvodsim::wrenDemo));
    simulator.setEmulator(0, 3, keptUnits(orvodsim::dunlinDemo));
    simulator.setEmulator(0, 8, keptUnits(orvodsim::ibisDemo));
    // And a Robin (0, 4).
    simulator.setEmulator(0, 4, keptUnits(orvodsim::robinDemo));
    if (version)
        simulator.setVersion(*version);
    try {
        simulator.start();
    } catch (std::exception const& e) {
        log(std::string("cannot start: ") + e.what());
        return 1;
    }
    std::cout << "listening on 127.0.0.1:" << simulator.port() << std::endl;

    int status = 0;
    if (script) {
        auto const sleep = [&](std::chrono::milliseconds pause) {
            timespec wait{static_cast<time_t>(pause.count() / 1000),
                          static_cast<long>(pause.count() % 1000) * 1000000L};
            for (;;) {
                int const got = sigtimedwait(&stopSignals, nullptr, &wait);
                if (got > 0)
                    return false;
                if (errno == EAGAIN)
                    return true;
                // EINTR: another signal; the remaining time is not tracked,
                // which only lengthens the pause.
            }
        };
        if (script->run(simulator, sleep, log) == orvodsim::Script::Outcome::Failed)
            status = 1;
    } else {
        int signal = 0;
        while (sigwait(&stopSignals, &signal) != 0) {
        }
    }
    simulator.stop();
    log("stopped");
    return status;
}
