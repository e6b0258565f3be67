// The device entries of the C interface against the simulator's Dunlin, where
// the test sees what the unit was sent and can make its reads fail: refused
// cardio goals send nothing, failed downloads give the link's codes and
// write nothing, and a first-generation unit lacks the zone trainer.
#include "liborvo/dunlin/tests/mounted.h"
#include "liborvo/orvo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using CapiDunlinDevice = DunlinTest::Mounted;
namespace capidl = orvodsim::dunlin;

// The code of a reply shorter than expected.
constexpr std::uint16_t CapiShortReply = 4002;

const void* CapiDeviceHandle(DunlinTest::O::Monitor::Abstract const& monitor) {
    return &monitor;
}

// A run with two heart-rate samples around a pause.
capidl::Summary CapiDeviceRun(int number) {
    capidl::Summary s;
    s.number = number;
    s.duration = {0, 0, 15};
    s.date = {2026, 12, 14};
    s.start = {7, 0, 0};
    s.end = {7, 0, 30};
    s.endDate = s.date;
    s.zones = {{{0, 0, 5}, {0, 0, 5}, {0, 0, 5}}};
    s.limits = {{{100, 119}, {120, 140}, {141, 180}}};
    s.kilocalories = 20;
    s.average = 130;
    s.highest = 140;
    s.hrmax = 190;
    return s;
}

std::vector<orvodsim::Bytes> CapiDeviceFiles() {
    capidl::Block samples;
    samples.rate(120).pauseStart({2026, 12, 14}, {7, 0, 5}).pauseEnd({2026, 12, 14}, {7, 0, 20});
    samples.rate(130);
    return {capidl::packFile(CapiDeviceRun(0), samples), capidl::packFile(CapiDeviceRun(1))};
}

TEST_F(CapiDunlinDevice, CardioGoalsOutsideTheSetOrRefusedByTheModelSendNothing) {
    DunlinTest::O::Dunlin::Monitor& dunlin = attach(0, 20683);
    const void* const monitor = CapiDeviceHandle(dunlin);
    struct Refusal {
        bool active;
        std::uint8_t goal;
    };
    // 3 to 254 never reach the model; 255 does, and the Dunlin starts with
    // goals 0 to 2 only.
    Refusal const refusals[] = {{true, 3},    {false, 3},  {true, 4},
                                {false, 128}, {true, 254}, {true, 255}};
    for (Refusal const& refusal : refusals) {
        SCOPED_TRACE(static_cast<int>(refusal.goal));
        unit->clearLog();
        OrvoSetLastError(0);
        EXPECT_FALSE(OrvoSetMonitorCardioProgram(monitor, refusal.active, false, refusal.goal));
        EXPECT_EQ(OrvoGetLastError(), 1);
        EXPECT_TRUE(unit->log().empty());
    }
    // A stop takes 255 as it is.
    unit->clearLog();
    EXPECT_TRUE(OrvoSetMonitorCardioProgram(monitor, false, true, 255));
    EXPECT_EQ(unit->count(3), 1u);
    const void* program = nullptr;
    unsigned char status = 9;
    ASSERT_TRUE(OrvoGetMonitorCardioProgram(monitor, &program));
    ASSERT_TRUE(OrvoGetCardioProgramStatus(program, &status));
    EXPECT_EQ(status, 0);
}

TEST_F(CapiDunlinDevice, FailedDownloadsGiveTheLinksCodeAndWriteNothing) {
    unit->setFiles(CapiDeviceFiles());
    unit->failFile(1);
    DunlinTest::O::Dunlin::Monitor& dunlin = attach(2, 20683);
    const void* const monitor = CapiDeviceHandle(dunlin);
    // A failed record carries the code alone: a reply shorter than the
    // command's, which the link passes on as its cause.
    std::uint16_t const failed = CapiShortReply;
    const void* list = &failed;
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetMonitorExerciseCollection(monitor, &list));
    EXPECT_EQ(OrvoGetLastError(), failed);
    EXPECT_EQ(list, &failed);

    // Listed once the unit answers; then the samples' download fails.
    unit->failFile(1, false);
    ASSERT_TRUE(OrvoGetMonitorExerciseCollection(monitor, &list));
    ASSERT_EQ(OrvoGetExerciseCollectionSize(list), 2u);
    const void* run = nullptr;
    ASSERT_EQ(OrvoIterateExerciseCollection(
                  list,
                  [](const void* exercise, void* user) {
                      *static_cast<const void**>(user) = exercise;
                      return 0;
                  },
                  &run),
              0u);
    unit->failFile(0);
    const void* samples = &failed;
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetExerciseHeartrateCollection(monitor, run, &samples));
    EXPECT_EQ(OrvoGetLastError(), failed);
    EXPECT_FALSE(OrvoGetExercisePauseCollection(monitor, run, &samples));
    EXPECT_EQ(OrvoGetLastError(), failed);
    EXPECT_EQ(samples, &failed);

    unit->failFile(0, false);
    ASSERT_TRUE(OrvoGetExerciseHeartrateCollection(monitor, run, &samples));
    EXPECT_EQ(OrvoGetHeartrateCollectionSize(samples), 2u);
    ASSERT_TRUE(OrvoGetExercisePauseCollection(monitor, run, &samples));
    EXPECT_EQ(OrvoGetPauseCollectionSize(samples), 1u);
}

TEST_F(CapiDunlinDevice, FailedSettingReadsAndWritesGiveTheLinksCode) {
    DunlinTest::O::Dunlin::Monitor& dunlin = attach(0, 20683);
    const void* const monitor = CapiDeviceHandle(dunlin);
    const void* settings = nullptr;
    ASSERT_TRUE(OrvoGetMonitorUser(monitor, &settings));
    void* copy = OrvoCopyUser(settings);
    // Every read and write of the unit fails from now on.
    for (std::uint16_t code = 0; code < 64; ++code)
        unit->failCode(code);
    struct Read {
        char const* what;
        bool (*entry)(const void*, const void**);
    };
    Read const reads[] = {
        {"user", OrvoGetMonitorUser},
        {"logo", OrvoGetMonitorLogo},
        {"zone target", OrvoGetMonitorZoneTarget},
        {"cardio program", OrvoGetMonitorCardioProgram},
        {"strength workouts", OrvoGetMonitorStrengthWorkoutCollection},
        {"weeks", OrvoGetMonitorWeekSummaryCollection},
        {"fitness tests", OrvoGetMonitorAptrixCollection},
        {"relaxation tests", OrvoGetMonitorCalmurCollection},
    };
    for (Read const& read : reads) {
        SCOPED_TRACE(read.what);
        const void* out = &reads;
        OrvoSetLastError(0);
        EXPECT_FALSE(read.entry(monitor, &out));
        EXPECT_EQ(OrvoGetLastError(), CapiShortReply);
        EXPECT_EQ(out, &reads);
    }
    // The write fails as the link, whatever the cause.
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoSetMonitorUser(monitor, copy));
    EXPECT_GE(OrvoGetLastError(), 3001);
    EXPECT_LE(OrvoGetLastError(), 5000);
    OrvoDeleteUser(copy);
}

TEST_F(CapiDunlinDevice, AFirstGenerationUnitHasNoZoneTrainer) {
    DunlinTest::O::Dunlin::Monitor& dunlin = attach(0, 20682);
    const void* const monitor = CapiDeviceHandle(dunlin);
    const void* target = nullptr;
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetMonitorZoneTarget(monitor, &target));
    EXPECT_EQ(OrvoGetLastError(), 1);
    void* made = OrvoCopyZoneTarget(nullptr);
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoSetMonitorZoneTarget(monitor, made));
    EXPECT_EQ(OrvoGetLastError(), 1);
    EXPECT_TRUE(unit->log().empty());
    OrvoDeleteZoneTarget(made);
    // Its cardio program is there all the same.
    const void* program = nullptr;
    EXPECT_TRUE(OrvoGetMonitorCardioProgram(monitor, &program));
}

} // namespace
