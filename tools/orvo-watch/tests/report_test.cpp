// What orvo-watch prints of the energy of the simulator's demo units: each
// model's week, day, activity record, exercise and cardio program shows the
// kilocalories the unit holds, whichever way its protocol counts them, and
// an exercise that holds no energy shows none.
#include "tools/orvo-watch/report.h"

#include "liborvo/monitor/tests/connected.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/curlewdemo.h"
#include "tools/orvod-sim/dunlindemo.h"
#include "tools/orvod-sim/ibis.h"
#include "tools/orvod-sim/ibisdemo.h"
#include "tools/orvod-sim/simulator.h"
#include "tools/orvod-sim/wren.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::chrono::seconds Patience{20};

// The report of the demo unit `demo` mounted under (0, `monitorType`).
std::vector<std::string> ReportOf(std::uint32_t monitorType,
                                  std::unique_ptr<orvodsim::Device> (*demo)(orvodsim::Mount const&),
                                  orvodsim::Bytes const& identification) {
    Scratch registry{"ORVO_REGISTRY_ROOT"};
    orvodsim::Simulator sim;
    sim.setEmulator(0, monitorType, demo);
    sim.start();
    MountTest::Connected mounter(Patience);
    if (!mounter.startup() || !sim.waitForClient(Patience) ||
        !sim.available({1, "Transfer", "usb:0"}))
        return {"the link did not start"};
    orvodsim::Mount mount;
    mount.session = 1;
    mount.key[7] = 1;
    mount.monitorType = monitorType;
    mount.identification = identification;
    if (!sim.attach(mount))
        return {"the unit was not attached"};
    Orvo::Monitor::Abstract* const monitor = mounter.monitor(1);
    if (!monitor)
        return {"no monitor was mounted"};
    return Survey::Report(*monitor);
}

TEST(Report, EachModelShowsTheKilocaloriesItsUnitHolds) {
    struct Case {
        char const* model;
        std::uint32_t monitorType;
        std::unique_ptr<orvodsim::Device> (*demo)(orvodsim::Mount const&);
        orvodsim::Bytes identification;
        std::vector<std::string> lines;  // each part of a line printed
        std::vector<std::string> absent; // parts no line holds
    };
    using orvodsim::CurlewDevice;
    std::vector<Case> const cases = {
        {"Siskin", 2, orvodsim::siskinDemo, CurlewDevice::identification({0x83, 0x06, 0x02, 0}, 2),
         {": 4 exercises, 4:10:00, 2380 kcal, target 4:00:00, complete",
          ": 1 exercises, 0:50:00, 510 kcal, under way",
          // The cardio program's energies travel in whole kilocalories.
          " days, target 18000 kcal, zones 110-130 (6000 kcal) 130-150 (9000 kcal) 150-170 "
          "(3000 kcal)",
          ", 690 kcal, zones "},
         {}},
        {"Dunlin", 3, orvodsim::dunlinDemo, CurlewDevice::identification({0x83, 0x06, 0x02, 0}, 2),
         {": 2 exercises, 1:35:00, 910 kcal, target 4:00:00, under way",
          // So does its cardio program.
          " days, target 15500 kcal, zones 115-135 (5000 kcal) 135-155 (8000 kcal) 155-175 "
          "(2500 kcal)",
          ", 190 kcal, zones ",
          // The morning run: 113 metres in its 40 seconds at 10.2 km/h.
          ", 0:00:40, 0.1 km, "},
         {}},
        {"Wren", 5, orvodsim::wrenDemo, orvodsim::WrenDevice::identification(26182, 3, 4),
         {": 4 exercises, 3:41:20, 2480 kcal, complete",
          ": 3 exercises, 2:26:57, 1562 kcal, under way", ", 512 kcal, zones "},
         {}},
        {"Pipit", 0, orvodsim::pipitDemo, CurlewDevice::identification({0x10, 0x01, 0, 0}, 1),
         {": 3:05:00, energy 1850 kcal", ": 1:40:00, energy 960 kcal"},
         {}},
        {"Ibis", 8, orvodsim::ibisDemo,
         orvodsim::IbisDevice::identification({0x03, 0x02, 0x01, 0x00}, 3),
         {"energy 1650 kcal, 11240 steps, zones 5", "energy 380 kcal, 2050 steps, zones 5",
          // Its exercise files record no energy.
          ", - kcal, zones "},
         {" 0 kcal, zones "}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.model);
        std::vector<std::string> const printed = ReportOf(c.monitorType, c.demo, c.identification);
        for (std::string const& wanted : c.lines) {
            bool const found =
                std::any_of(printed.begin(), printed.end(), [&wanted](std::string const& line) {
                    return line.find(wanted) != std::string::npos;
                });
            EXPECT_TRUE(found) << "no line holds \"" << wanted << "\"; printed:\n"
                               << [&printed] {
                                      std::string all;
                                      for (std::string const& line : printed)
                                          all += "  " + line + "\n";
                                      return all;
                                  }();
        }
        for (std::string const& unwanted : c.absent)
            for (std::string const& line : printed)
                EXPECT_EQ(line.find(unwanted), std::string::npos) << line;
    }
}

} // namespace
