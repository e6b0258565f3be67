// A unit served by the device service's simulator and mounted once for a
// benchmark run, with the program's handle on it.
#pragma once

#include "corvid/presence/hrmlocal.h"
#include "liborvo/monitor/tests/connected.h"
#include "tools/orvod-sim/simulator.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct BenchSimUnit {
    QTemporaryDir registry;
    std::unique_ptr<orvodsim::Simulator> sim;
    std::unique_ptr<MountTest::Connected> mounter;
    std::unique_ptr<HRMLocal> handle;

    ~BenchSimUnit() { close(); }
    // The handle goes before the link that holds its unit.
    void close() {
        if (handle)
            handle->invalidate();
        handle.reset();
        mounter.reset();
    }

    // Serves `device` for link type 1 and `monitorType` and mounts it as
    // unit 1 at `address`; false when any step failed.
    bool open(const std::shared_ptr<orvodsim::Device>& device, std::uint32_t monitorType,
              const orvodsim::Bytes& address, const std::string& identifier,
              const orvodsim::Bytes& identification) {
        qputenv("ORVO_REGISTRY_ROOT", registry.path().toLocal8Bit());
        orvodsim::Options options;
        options.registryRoot = registry.path().toStdString();
        sim = std::make_unique<orvodsim::Simulator>(options);
        sim->setEmulator(1, monitorType, [device](const orvodsim::Mount&) {
            return std::make_unique<orvodsim::SharedDevice>(device);
        });
        sim->start();
        mounter = std::make_unique<MountTest::Connected>(std::chrono::seconds(30));
        if (!mounter->startup() || !sim->waitForClient(std::chrono::seconds(30)))
            return false;
        if (!sim->available({1, "Transfer", "usb:1"}))
            return false;
        orvodsim::Unit unit;
        unit.session = 1;
        unit.address = address;
        unit.identifier = identifier;
        orvodsim::Mount mount;
        mount.session = 1;
        mount.key[7] = 1;
        mount.linkType = 1;
        mount.monitorType = monitorType;
        mount.address = unit.address;
        mount.identification = identification;
        if (!sim->appear(unit) || !sim->attach(mount))
            return false;
        Orvo::Monitor::Abstract* monitor = mounter->monitor(1);
        if (!monitor)
            return false;
        handle = std::make_unique<HRMLocal>(monitor);
        return true;
    }
};
