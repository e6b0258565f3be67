// Replies that keep their length and code but lose their content (every
// payload byte zeroed, or every one inverted), for each model mounted with
// its demo unit from the device-service simulator, and for the models whose
// files are decoded on demand, whole replies of files that hold one record
// with a value of the right form that forms no value: whatever a read of
// the monitor's features makes of them, a failure reaches the caller as the
// link's connection exception, and through the C interface as a link code,
// never as a decoder's own refusal.
#include "liborvo/calendar/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/clock/watch.h"
#include "liborvo/connection/exception.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/orvo.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/powersave/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/production/monitor.h"
#include "liborvo/reminder/monitor.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/tests/scratch.h"
#include "liborvo/usage/monitor.h"
#include "liborvo/user/monitor.h"
#include "liborvo/zone/monitor.h"
#include "tools/orvod-sim/curlewdemo.h"
#include "tools/orvod-sim/dunlindemo.h"
#include "tools/orvod-sim/egretdemo.h"
#include "tools/orvod-sim/finchdemo.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/herondemo.h"
#include "tools/orvod-sim/heronfile.h"
#include "tools/orvod-sim/heronsamples.h"
#include "tools/orvod-sim/ibisdemo.h"
#include "tools/orvod-sim/linnetdemo.h"
#include "tools/orvod-sim/ploverdemo.h"
#include "tools/orvod-sim/robin.h"
#include "tools/orvod-sim/simulator.h"
#include "tools/orvod-sim/wren.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace O = Orvo;

constexpr std::chrono::seconds SpoiledPatience{30};
constexpr std::uint64_t SpoiledChannel = 0x0B0C;

// Record: the replies pass as they are, and the unit is the model's spoiled
// one, whose files each hold a spoiled record.
enum class Spoil { None, Zeroed, Inverted, Record };

// The model's emulator behind a switch: while it is set, every successful
// reply keeps its code and length and has its payload zeroed or inverted.
class Spoiling : public orvodsim::Device {
public:
    Spoiling(std::unique_ptr<orvodsim::Device> unit, std::shared_ptr<std::atomic<Spoil>> spoil)
        : unit_(std::move(unit)), spoil_(std::move(spoil)) {}

    orvodsim::Record answer(orvodsim::Record const& request) override {
        orvodsim::Record reply = unit_->answer(request);
        Spoil const spoil = *spoil_;
        if (spoil == Spoil::None || spoil == Spoil::Record || reply.secondary != 0)
            return reply;
        for (std::size_t at = 2; at < reply.message.size(); ++at)
            reply.message[at] = spoil == Spoil::Zeroed ? 0 : static_cast<std::uint8_t>(~reply.message[at]);
        return reply;
    }

private:
    std::unique_ptr<orvodsim::Device> unit_;
    std::shared_ptr<std::atomic<Spoil>> spoil_;
};

// The demo Heron whose files each have a first lap that lasts 75 minutes: a
// minute byte of valid BCD, which forms no time.
std::unique_ptr<orvodsim::Device> SpoiledLapHeron(orvodsim::Mount const& mount) {
    namespace file = orvodsim::heronfile;
    auto lapOf75Minutes = [](orvodsim::Bytes bytes) {
        // The first sport's laps follow its record, a lap's time lies at 44
        // (hundredths, seconds, minutes, hours).
        bytes[file::HeaderSize + file::RecordSize + 44 + 2] = 0x75;
        return bytes;
    };
    std::unique_ptr<orvodsim::Device> unit = orvodsim::heronDemo(mount);
    static_cast<orvodsim::HeronDevice&>(*unit).setFiles(
        {lapOf75Minutes(file::example(3, 1, 150, true)),
         lapOf75Minutes(file::example(1, 0, 120, false))});
    return unit;
}

// An identification record: the release digits (BCD, lowest first) in
// bytes 2 to 5, the number of stored files in byte 6, the colour in 49.
orvodsim::Bytes SpoiledIdentification(std::array<std::uint8_t, 4> const& release,
                                      std::uint8_t files) {
    orvodsim::Bytes record(59, 0);
    std::copy(release.begin(), release.end(), record.begin() + 2);
    record[6] = files;
    record[49] = 1;
    return record;
}

struct SpoiledModel {
    char const* name;
    std::uint32_t linkType;
    std::uint32_t monitorType;
    orvodsim::Bytes identification;
    orvodsim::DeviceFactory demo;
    // The watch of the Egret family passes a time of day or an alarm time
    // that forms no time as the calendar refuses it, as its clock's
    // failure mapping says.
    bool watchPasses = false;
    // The demo unit with a spoiled record in each exercise file; none: the
    // model is not tried so.
    orvodsim::DeviceFactory spoiledRecord = nullptr;
};

std::vector<SpoiledModel> SpoiledModels() {
    using orvodsim::Mount;
    return {
        {"Pipit", 0, 0, SpoiledIdentification({0x05, 0x04, 0x03, 0x02}, 1), orvodsim::pipitDemo},
        {"Linnet", 0, 1, SpoiledIdentification({0x05, 0x04, 0x03, 0x02}, 2), orvodsim::linnetDemo},
        {"Siskin", 0, 2, SpoiledIdentification({0x83, 0x06, 0x02, 0x00}, 2), orvodsim::siskinDemo},
        {"Dunlin", 0, 3, SpoiledIdentification({0x83, 0x06, 0x02, 0x00}, 2), orvodsim::dunlinDemo},
        {"Robin", 0, 4, SpoiledIdentification({0x05, 0x04, 0x03, 0x02}, 3), orvodsim::robinDemo},
        {"Wren", 0, 5, SpoiledIdentification({0x81, 0x61, 0x02, 0x00}, 3), orvodsim::wrenDemo},
        {"Ibis", 0, 8, SpoiledIdentification({0x20, 0x01, 0x00, 0x00}, 3), orvodsim::ibisDemo},
        {"Finch", 1, 6, SpoiledIdentification({0x01, 0x02, 0x03, 0x04}, 3),
         [](Mount const&) -> std::unique_ptr<orvodsim::Device> { return orvodsim::DemoFinch(); }},
        {"Heron", 1, 7, SpoiledIdentification({0x05, 0x04, 0x03, 0x02}, 2), orvodsim::heronDemo,
         true, SpoiledLapHeron},
        {"Egret", 1, 9, SpoiledIdentification({0x04, 0x12, 0x07, 0x00}, 3), orvodsim::egretDemo,
         true},
        {"Plover", 2, 10, SpoiledIdentification({0x03, 0x12, 0x07, 0x00}, 2), orvodsim::ploverDemo,
         true},
        {"Avocet", 2, 10, SpoiledIdentification({0x04, 0x12, 0x07, 0x00}, 2), orvodsim::ploverDemo,
         true},
    };
}

// One read of a feature, when the monitor has it.
struct SpoiledRead {
    char const* name;
    std::function<void(O::Monitor::Abstract&)> read;
    bool watch = false;
};

template <typename Feature, typename Call>
SpoiledRead Reading(char const* name, Call call, bool watch = false) {
    return {name,
            [call](O::Monitor::Abstract& monitor) {
                if (auto* const feature = dynamic_cast<Feature*>(&monitor))
                    call(*feature);
            },
            watch};
}

// The reads of the unit's own settings and records.
std::vector<SpoiledRead> SpoiledUnitReads() {
    return {
        Reading<O::Production::Monitor>("production", [](auto& f) { f.data(); }),
        Reading<O::Monitor::Abstract>("identifier", [](auto& f) { f.identifier(); }),
        Reading<O::User::Monitor>("user", [](auto& f) { f.settings(); }),
        Reading<O::Product::Monitor>("product", [](auto& f) { f.settings(); }),
        Reading<O::Product::Monitor>("sensors", [](auto& f) { f.sensors(); }),
        Reading<O::Usage::Monitor>("usage", [](auto& f) { f.counters(); }),
        Reading<O::Logo::Monitor>("logo", [](auto& f) { f.logo(); }),
        Reading<O::Clock::Watch>("clock", [](auto& f) { f.datetime(); }, true),
        Reading<O::Clock::Watch>(
            "alarm",
            [](auto& f) {
                if (f.alarms() > 0)
                    f.alarm(0);
            },
            true),
        Reading<O::Calendar::Monitor>("calendar", [](auto& f) {
            if (f.events() > 0)
                f.event(0);
        }),
        Reading<O::PowerSave::Monitor>("power save", [](auto& f) { f.settings(); }),
        Reading<O::Reminder::Monitor>("reminders", [](auto& f) {
            if (f.reminders() > 0)
                f.reminder(0);
        }),
        Reading<O::Zone::Trainer>("zone target", [](auto& f) { f.target(); }),
        Reading<O::Sport::Trainer>("sport", [](auto& f) {
            if (f.capacity() > 0) {
                f.profile(0);
                f.icon(0);
            }
        }),
        Reading<O::Exercise::Scheduler>("programs", [](auto& f) {
            if (f.programs() > 0)
                f.program(0);
            f.marked();
        }),
        Reading<O::Equipment::Monitor>("equipment", [](auto& f) {
            if (f.profiles() > 0)
                f.profile(0);
        }),
        Reading<O::Exercise::Monitor>("exercises", [](auto& f) { f.exercises(); }),
    };
}

// The reads of one recorded exercise, the decoded ones among them.
std::vector<SpoiledRead> SpoiledExerciseReads(O::Exercise::Abstract const& e) {
    return {
        Reading<O::Heartrate::Monitor>("heart rate", [&e](auto& f) { f.heartrate(e); }),
        Reading<O::Heartrate::Monitor>("heart-rate samples", [&e](auto& f) { f.samples(e); }),
        Reading<O::Zone::Monitor>("zones", [&e](auto& f) { f.zones(e); }),
        Reading<O::Consumption::Monitor>("consumption", [&e](auto& f) { f.consumption(e); }),
        Reading<O::Circuit::Timer>("laps", [&e](auto& f) { f.laps(e); }),
        Reading<O::Location::Recorder>("track", [&e](auto& f) { f.samples(e); }),
        Reading<O::Phase::Recorder>("phases", [&e](auto& f) { f.phases(e); }),
        Reading<O::Multisport::Monitor>("sports", [&e](auto& f) { f.sports(e); }),
    };
}

class SpoiledReplies : public ::testing::TestWithParam<SpoiledModel> {
protected:
    void SetUp() override {
        SpoiledModel const& model = GetParam();
        sim.setEmulator(model.linkType, model.monitorType,
                        [spoil = spoil, demo = model.demo,
                         spoiled = model.spoiledRecord](orvodsim::Mount const& mount) {
                            bool const record = *spoil == Spoil::Record;
                            return std::make_unique<Spoiling>(
                                record ? spoiled(mount) : demo(mount), spoil);
                        });
        sim.start();
        mounter = std::make_unique<MountTest::Connected>(SpoiledPatience);
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(SpoiledPatience));
        ASSERT_TRUE(sim.available({SpoiledChannel, "Transfer", "usb:0"}));
    }
    void TearDown() override { mounter.reset(); }

    // A fresh monitor of the row's model, the n-th of the test (from 1).
    O::Monitor::Abstract& attach(std::uint8_t n) {
        SpoiledModel const& model = GetParam();
        orvodsim::Unit seen;
        seen.session = SpoiledChannel;
        seen.address = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, n};
        seen.identifier = model.name;
        EXPECT_TRUE(sim.appear(seen));
        orvodsim::Mount mount;
        mount.session = SpoiledChannel;
        mount.key[7] = n;
        mount.linkType = model.linkType;
        mount.monitorType = model.monitorType;
        mount.address = seen.address;
        mount.identification = model.identification;
        EXPECT_TRUE(sim.attach(mount));
        O::Monitor::Abstract* const monitor = mounter->monitor(n);
        if (!monitor)
            throw std::runtime_error("nothing mounted");
        return *monitor;
    }

    // Runs the read; what it throws must be a connection exception, or one
    // of the two refusals that no reply causes: a read the model refuses
    // outright sends nothing, and an exercise that a spoiled listing no
    // longer holds is not the monitor's own. True when it threw.
    bool Expect(SpoiledRead const& read, O::Monitor::Abstract& monitor, char const* spoil) {
        try {
            read.read(monitor);
            return false;
        } catch (O::Connection::Exception const&) {
        } catch (O::Exception::Unsupported<void> const&) {
        } catch (O::Exception::Argument<O::Exercise::Abstract&> const&) {
        } catch (O::Exception::Argument<void> const& e) {
            if (!(read.watch && GetParam().watchPasses))
                ADD_FAILURE() << read.name << " over " << spoil << " replies threw " << e.name();
        } catch (O::Exception::Abstract const& e) {
            ADD_FAILURE() << read.name << " over " << spoil << " replies threw " << e.name()
                          << (e.cause() ? " over " + std::string(e.cause()->name()) : std::string());
        }
        return true;
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<std::atomic<Spoil>> spoil = std::make_shared<std::atomic<Spoil>>(Spoil::None);
    orvodsim::Simulator sim;
    std::unique_ptr<MountTest::Connected> mounter;
};

TEST_P(SpoiledReplies, FailAsTheLinkAndGiveTheCInterfaceALinkCode) {
    struct Kind {
        Spoil spoil;
        char const* name;
    };
    std::uint8_t n = 0;
    for (Kind const kind : {Kind{Spoil::Zeroed, "zeroed"}, Kind{Spoil::Inverted, "inverted"},
                            Kind{Spoil::Record, "file-record"}}) {
        if (kind.spoil == Spoil::Record && !GetParam().spoiledRecord)
            continue;
        SCOPED_TRACE(kind.name);
        // Listed through the C interface first, so that the listing meets
        // the spoiled records.
        *spoil = kind.spoil;
        O::Monitor::Abstract& listed = attach(++n);
        void const* collection = nullptr;
        OrvoSetLastError(0);
        if (dynamic_cast<O::Exercise::Monitor*>(&listed) &&
            !OrvoGetMonitorExerciseCollection(&listed, &collection)) {
            std::uint16_t const code = OrvoGetLastError();
            EXPECT_TRUE(code > 1000 && code <= 5000) << "C listing code " << code;
        }
        for (SpoiledRead const& read : SpoiledUnitReads())
            Expect(read, listed, kind.name);

        // Listed whole, then each exercise's values read from spoiled
        // downloads.
        // The list is read again, unspoiled, before each read, since a
        // failed listing may take the exercises with it.
        O::Monitor::Abstract& recorded = attach(++n);
        auto* const exercises = dynamic_cast<O::Exercise::Monitor*>(&recorded);
        *spoil = Spoil::None;
        std::size_t const count = exercises ? exercises->exercises().size() : 0;
        std::size_t const reads = count ? SpoiledExerciseReads(*exercises->exercises()[0]).size() : 0;
        for (std::size_t i = 0; i < count; ++i) {
            bool failed = false;
            for (std::size_t r = 0; r < reads; ++r) {
                *spoil = Spoil::None;
                std::vector<O::Exercise::Abstract*> const& list = exercises->exercises();
                ASSERT_EQ(list.size(), count);
                SpoiledRead const read = SpoiledExerciseReads(*list[i])[r];
                *spoil = kind.spoil;
                failed = Expect(read, recorded, kind.name) || failed;
            }
            // Each file holds a spoiled record: its decoding meets it.
            if (kind.spoil == Spoil::Record) {
                EXPECT_TRUE(failed) << "exercise " << i << " read whole";
            }
            // The laps through the C interface, from a unit whose replies
            // pass as they are: a listing of spoiled replies may no longer
            // hold the exercise, which the C interface tells by a code of
            // its own.
            if (kind.spoil == Spoil::Record && dynamic_cast<O::Circuit::Timer*>(&recorded)) {
                O::Exercise::Abstract* const exercise = exercises->exercises().at(i);
                void const* laps = nullptr;
                OrvoSetLastError(0);
                if (!OrvoGetExerciseLapCollection(&recorded, exercise, &laps)) {
                    std::uint16_t const code = OrvoGetLastError();
                    EXPECT_TRUE(code > 1000 && code <= 5000) << "C laps code " << code;
                }
            }
        }
        *spoil = Spoil::None;
    }
}

void PrintTo(SpoiledModel const& model, std::ostream* out) {
    *out << model.name;
}

INSTANTIATE_TEST_SUITE_P(Models, SpoiledReplies, ::testing::ValuesIn(SpoiledModels()),
                         [](::testing::TestParamInfo<SpoiledModel> const& info) {
                             return std::string(info.param.name);
                         });

} // namespace
