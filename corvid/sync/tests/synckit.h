// What the sync engine's tests build training computers from: capability
// features that keep their values in memory within a capacity, joined over
// either an unmounted monitor (for what only looks at the interfaces) or a
// link monitor that a creator under a key of its own builds when the
// device-service simulator mounts it (for what the library refuses of an
// unmounted monitor: the Lock and the synchronisation marks). The mounted
// units and the simulator's Finch and Heron become device handles through a
// small Mounter, which invalidates a handle when its unit goes.
#pragma once

// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "tools/orvod-sim/simulator.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "liborvo/activity/activity.h"
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/cardio/program.h"
#include "liborvo/clock/watch.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/memory/memory.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/product/monitor.h"
#include "liborvo/reminder/monitor.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/strength/strength.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"
#include "liborvo/user/monitor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class HRMLocal;

namespace SyncKit {

namespace O = Orvo;

// Slots of one kind up to a capacity; an index past the held ones is
// refused the way the models refuse it.
template <typename T>
class Slots {
public:
    explicit Slots(unsigned int capacity, unsigned int held = 0)
        : capacity_(capacity), items_(held) {}
    unsigned int capacity() const { return capacity_; }
    unsigned int held() const { return static_cast<unsigned int>(items_.size()); }
    T& at(unsigned int index) {
        if (index >= items_.size())
            throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, held()));
        return items_[index];
    }
    // Writes a held slot, or adds one right after the last.
    void put(unsigned int index, const T& item) {
        if (index == items_.size() && index < capacity_)
            items_.push_back(item);
        else
            at(index) = item;
    }
    void erase(unsigned int index) {
        at(index);
        items_.erase(items_.begin() + index);
    }
    void clear() { items_.clear(); }

private:
    unsigned int capacity_;
    std::vector<T> items_;
};

// Writes as a unit does, into the copy whose ranges and change times are
// the unit's; hold() puts other settings in its place.
class UserFeature : public O::User::Monitor {
public:
    void settings(const O::User::Settings& settings) override {
        ++writes_;
        if (failWrite_)
            failWrite_();
        *settings_ = settings;
    }
    const O::User::Settings& settings() override { return *settings_; }
    void hold(const O::User::Settings& settings) { settings_.emplace(settings); }
    std::optional<O::User::Settings> settings_{std::in_place};
    int writes_ = 0;
    // Throws in place of a write while set.
    std::function<void()> failWrite_;
};

// Product settings as a unit keeps them: a write assigns into the held
// copy, whose ranges and sets are the unit's.
class ProductFeature : public O::Product::Monitor {
public:
    void settings(const O::Product::Settings& settings) override {
        ++writes_;
        if (failWrite_)
            failWrite_();
        *settings_ = settings;
    }
    const O::Product::Settings& settings() override {
        if (failRead_)
            failRead_();
        return *settings_;
    }
    const Sensors& sensors() override { return sensors_; }
    void hold(const O::Product::Settings& settings) { settings_.emplace(settings); }
    std::optional<O::Product::Settings> settings_{std::in_place};
    int writes_ = 0;
    // Throw in place of a write or a read while set.
    std::function<void()> failWrite_;
    std::function<void()> failRead_;

private:
    Sensors sensors_;
};

// Reminder slots; a write assigns into the held target within its limits.
class ReminderFeature : public O::Reminder::Monitor {
public:
    const O::Reminder::Collection& results(const O::Exercise::Abstract&) override {
        return results_;
    }
    unsigned int reminders() override { return static_cast<unsigned int>(targets_.size()); }
    void reminder(unsigned int index, const O::Reminder::Target& target) override {
        ++writes_;
        if (failWrite_)
            failWrite_();
        checkedTarget(index) = target;
    }
    O::Reminder::Target reminder(unsigned int index) override { return checkedTarget(index); }
    std::vector<O::Reminder::Target> targets_;
    int writes_ = 0;
    std::function<void()> failWrite_;

private:
    O::Reminder::Target& checkedTarget(unsigned int index) {
        if (index >= targets_.size())
            throw O::Exception::OutOfRange<unsigned int>(index,
                                                         O::Limit<unsigned int>(0, reminders()));
        return targets_[index];
    }
    O::Reminder::Collection results_;
};

class EquipmentFeature : public O::Equipment::Monitor {
public:
    unsigned int capacity() override { return profiles_.capacity(); }
    unsigned int limit() override { return profiles_.capacity(); }
    unsigned int profiles() override { return profiles_.held(); }
    void profile(unsigned int index, const O::Equipment::Profile& profile) override {
        profiles_.put(index, profile);
    }
    const O::Equipment::Profile& profile(unsigned int index) override {
        return profiles_.at(index);
    }
    bool selectable() override { return false; }
    unsigned int current() override { throw O::Exception::Unsupported<>(); }
    void current(unsigned int) override { throw O::Exception::Unsupported<>(); }
    const O::Optional<std::u16string>& equipment(const O::Exercise::Abstract&) override {
        return none_;
    }
    Slots<O::Equipment::Profile> profiles_{3};

private:
    O::Optional<std::u16string> none_;
};

class SportFeature : public O::Sport::Trainer {
public:
    unsigned int capacity() override { return profiles_.capacity(); }
    unsigned int profiles() override { return profiles_.held(); }
    unsigned int presets() override { return 0; }
    void profile(unsigned int index, const O::Sport::Profile& profile) override {
        profiles_.put(index, profile);
    }
    const O::Sport::Profile& profile(unsigned int index) override {
        if (failRead_)
            failRead_();
        return profiles_.at(index);
    }
    void erase(unsigned int index) override { profiles_.erase(index); }
    void clear() override { profiles_.clear(); }
    const O::Sport::Icon& icon(unsigned int index) override {
        if (index >= capacity())
            throw O::Exception::OutOfRange<unsigned int>(index,
                                                         O::Limit<unsigned int>(0, capacity()));
        return icon_;
    }
    Slots<O::Sport::Profile> profiles_{8};
    // Throws in place of a profile read while set.
    std::function<void()> failRead_;

private:
    O::Sport::Icon icon_;
};

class ExerciseFeature : public O::Exercise::Monitor {
public:
    std::vector<O::Exercise::Abstract*> const& exercises() override {
        ++reads_;
        if (failRead_)
            failRead_(reads_);
        return exercises_;
    }
    std::vector<O::Exercise::Abstract*> exercises_;
    int reads_ = 0;
    // Called with the count of reads so far; throws to fail that read.
    std::function<void(int)> failRead_;
};

class SchedulerFeature : public O::Exercise::Scheduler {
public:
    unsigned int capacity() override { return programs_.capacity(); }
    unsigned int programs() override { return programs_.held(); }
    const std::vector<unsigned int>& marked() override { return marked_; }
    void program(unsigned int index, const O::Exercise::Setup& setup) override {
        programs_.put(index, setup);
    }
    // A free slot gives the blank program when one is set, as the units
    // give their empty program with its limits.
    const O::Exercise::Setup& program(unsigned int index) override {
        if (blank_ && index >= programs_.held() && index < programs_.capacity())
            return *blank_;
        return programs_.at(index);
    }
    void erase(unsigned int index) override { programs_.erase(index); }
    void clear() override {
        ++clears_;
        programs_.clear();
        links_.clear();
    }
    void link(unsigned int program, unsigned int sport) override {
        programs_.at(program);
        if (failLink_)
            failLink_();
        links_[program] = sport;
    }
    unsigned int linked(unsigned int program) override {
        if (program >= capacity())
            throw O::Exception::OutOfRange<unsigned int>(program,
                                                         O::Limit<unsigned int>(0, capacity()));
        auto found = links_.find(program);
        return found == links_.end() ? 0 : found->second;
    }
    Slots<O::Exercise::Setup> programs_{5};
    std::vector<unsigned int> marked_;
    std::optional<O::Exercise::Setup> blank_;
    int clears_ = 0;
    std::map<unsigned int, unsigned int> links_;
    // Throws in place of a link while set.
    std::function<void()> failLink_;
};

class ActivityFeature : public O::Activity::Recorder {
public:
    const std::vector<O::Activity::Record>& records() override {
        if (failRead_)
            failRead_();
        return records_;
    }
    unsigned int steps(const O::Exercise::Abstract&) override { return 0; }
    void reset(unsigned char value) override {
        if (failReset_)
            failReset_();
        records_.clear();
        lastReset_ = value;
        resets_.push_back(value);
    }
    std::vector<O::Activity::Record> records_;
    int lastReset_ = -1;
    // Every value sent to the activity store, in order.
    std::vector<int> resets_;
    // Throw in place of a read or a reset while set.
    std::function<void()> failRead_;
    std::function<void()> failReset_;
};

// The activity program: a stop ends the held one.
class TrainerFeature : public O::Activity::Trainer {
public:
    void program(const O::Activity::Program& program) override { program_.emplace(program); }
    const O::Activity::Program& program() override {
        if (failRead_)
            failRead_();
        return *program_;
    }
    void stop() override {
        ++stops_;
        program_->active(false);
    }
    void hold(const O::Activity::Program& program) { program_.emplace(program); }
    std::optional<O::Activity::Program> program_{std::in_place};
    int stops_ = 0;
    // Throws in place of a program read while set.
    std::function<void()> failRead_;
};

// A summary logger, empty unless a test logs weeks: its presence picks
// the flows.
class LoggerFeature : public O::Summary::Logger {
public:
    const std::vector<O::Summary::Week>& weeks() override { return weeks_; }
    const std::vector<O::Summary::Day>& days() override { return days_; }
    std::vector<O::Summary::Week> weeks_;

private:
    std::vector<O::Summary::Day> days_;
};

// Three workout places, 0 to 2; each write is noted in order and throws
// while failWrite_ is set (after the place is checked).
class StrengthFeature : public O::Strength::Trainer {
public:
    const std::map<unsigned int, O::Strength::Workout>& workouts() override { return places_; }
    void workout(int place, const O::Strength::Workout& workout) override {
        if (place < 0 || place > 2)
            throw O::Exception::OutOfRange<int>(place, O::Limit<int>(0, 3));
        if (failWrite_)
            failWrite_();
        places_.insert_or_assign(static_cast<unsigned int>(place), workout);
        writes_.push_back(place);
    }
    const std::vector<O::Strength::Result>& results(const O::Exercise::Abstract&) override {
        throw O::Exception::Unsupported<>();
    }
    const O::Date& date(const O::Exercise::Abstract&) override {
        throw O::Exception::Unsupported<>();
    }
    const O::Time& time(const O::Exercise::Abstract&) override {
        throw O::Exception::Unsupported<>();
    }
    std::map<unsigned int, O::Strength::Workout> places_;
    std::vector<int> writes_;
    std::function<void()> failWrite_;
};

// The cardio program the unit runs: a start or stop sets its active flag;
// each read is counted, and throws while failRead_ is set.
class CardioFeature : public O::Cardio::Trainer {
public:
    void program(bool active, bool, O::Cardio::Goal goal) override {
        program_.active(active);
        program_.goal(goal);
    }
    const O::Cardio::Program& program() override {
        ++reads_;
        if (failRead_)
            failRead_();
        return program_;
    }
    O::Cardio::Program program_;
    int reads_ = 0;
    std::function<void()> failRead_;
};

// A clock that notes the date-times and hour systems written to it; the
// other settings are refused.
class WatchFeature : public O::Clock::Watch {
public:
    void mode(Mode) override { throw O::Exception::Unsupported<>(); }
    const O::Enum<Mode>& mode() override { return mode_; }
    void datetime(const O::DateTime& datetime) override {
        if (failWrite_)
            failWrite_();
        written_.push_back(datetime);
    }
    const O::Limited<O::DateTime>& datetime() override { return datetime_; }
    void dualtime(long long) override { throw O::Exception::Unsupported<>(); }
    const O::Limited<long long>& dualtime() override { return dualtime_; }
    void system(O::Clock::System system) override {
        if (failWrite_)
            failWrite_();
        systems_.push_back(system);
    }
    const O::Enum<O::Clock::System>& system() override { return system_; }
    void firstday(O::DayOfWeek) override { throw O::Exception::Unsupported<>(); }
    const O::Enum<O::DayOfWeek>& firstday() override { return firstday_; }
    void format(const O::Clock::Format&) override { throw O::Exception::Unsupported<>(); }
    const O::Clock::Format& format() override { return format_; }
    unsigned int alarms() override { return 0; }
    void alarm(unsigned int index, const O::Clock::Alarm&) override { alarm(index); }
    const O::Clock::Alarm& alarm(unsigned int index) override {
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, 0));
    }
    std::vector<O::DateTime> written_;
    std::vector<O::Clock::System> systems_;
    // Throws in place of a write while set.
    std::function<void()> failWrite_;

private:
    O::Enum<Mode> mode_;
    O::Limited<O::DateTime> datetime_;
    O::Limited<long long> dualtime_{0, O::Limit<long long>(0, 0)};
    O::Enum<O::Clock::System> system_;
    O::Enum<O::DayOfWeek> firstday_;
    O::Clock::Format format_;
};

// How full the memory is: low the used share, high 1.
class AuditorFeature : public O::Memory::Auditor {
public:
    void allocation(float& low, float& high) override {
        if (failRead_)
            failRead_();
        low = low_;
        high = high_;
    }
    float low_ = 0.5f;
    float high_ = 1.0f;
    std::function<void()> failRead_;
};

class CalendarFeature : public O::Calendar::Monitor {
public:
    unsigned int events() override { return events_.capacity(); }
    void event(unsigned int index, const O::Calendar::Event& event) override {
        ++writes_;
        events_.put(index, event);
    }
    const O::Calendar::Event& event(unsigned int index) override { return events_.at(index); }
    Slots<O::Calendar::Event> events_{4};
    int writes_ = 0;
};

// Fitness test results; a read throws while failRead_ is set.
class AptrixTesterFeature : public O::Aptrix::Tester {
public:
    const std::vector<O::Aptrix::Test>& tests() override {
        if (failRead_)
            failRead_();
        return tests_;
    }
    std::vector<O::Aptrix::Test> tests_;
    std::function<void()> failRead_;
};

// Relaxation test results; a read throws while failRead_ is set.
class CalmurTesterFeature : public O::Calmur::Tester {
public:
    const std::vector<O::Calmur::Test>& tests() override {
        if (failRead_)
            failRead_();
        return tests_;
    }
    std::vector<O::Calmur::Test> tests_;
    std::function<void()> failRead_;
};

// An unmounted unit of the given model with the given features.
template <typename... Features>
class Fake : public CorvidTest::FakeMonitor, public Features... {
public:
    explicit Fake(const std::u16string& model, const std::u16string& identifier = u"KIT1")
        : CorvidTest::FakeMonitor(model, identifier) {}
};

// The key under which the kit's creator builds mounted units: a link type
// no model uses; the monitor type picks the features.
constexpr std::uint32_t KitLinkType = 0x4B17;
enum KitMonitorType : std::uint32_t {
    KitBare = 1,     // no capability interface
    KitTrainer = 2,  // user, equipment, sport, exercise, scheduler, activity
    KitRecorder = 3, // activity and calendar
    KitProduct = 4,  // product settings and reminders
    KitPipit = 5,    // activity records and the user
    KitIbis = 6,     // activity records and program, summaries, product, user, clock, memory,
                     // exercises
    KitTester = 7,   // fitness and relaxation test results
    KitCardio = 8,   // cardio program and summaries
    KitCardioOnly = 9, // cardio program without summaries
    KitStrength = 10,  // strength workouts
};

// A mounted kit unit with the given features, and its creator; a test
// that needs other features registers its own monitor type with them.
template <typename... Features>
class KitUnit : public O::Gannet::Monitor, public Features... {
public:
    KitUnit(O::Gannet::Connection& connection, const O::Gannet::Identity& identity,
            const O::Optional<std::vector<unsigned char>>& address, const std::u16string& model)
        : connection_(connection), identity_(identity), address_(address),
          identifier_(u"KIT-" + model), info_(model, u"Kit " + model, u"", 1) {}

    O::Gannet::Connection& connection() const override { return connection_; }
    const O::Gannet::Identity& identity() const override { return identity_; }
    std::uint64_t session() const override { return O::Gannet::Session(identity_); }
    const O::Monitor::Info& info() const override { return info_; }
    const O::Optional<std::vector<unsigned char>>& address() const override { return address_; }
    const O::Optional<std::u16string>& identifier() const override { return identifier_; }

private:
    O::Gannet::Connection& connection_;
    const O::Gannet::Identity identity_;
    const O::Optional<std::vector<unsigned char>> address_;
    const O::Optional<std::u16string> identifier_;
    const O::Monitor::Info info_;
};

// The kit's Ibis as its creator builds it (KitIbis).
using IbisUnit = KitUnit<ActivityFeature, LoggerFeature, ProductFeature, UserFeature,
                         TrainerFeature, WatchFeature, AuditorFeature, ExerciseFeature>;

// The kit's unit with both testers as its creator builds it (KitTester).
using TesterUnit = KitUnit<AptrixTesterFeature, CalmurTesterFeature>;
// The kit's cardio units (KitCardio, KitCardioOnly).
using CardioUnit = KitUnit<CardioFeature, LoggerFeature>;
using CardioOnlyUnit = KitUnit<CardioFeature>;
// The kit's strength unit (KitStrength).
using StrengthUnit = KitUnit<StrengthFeature>;

template <typename Unit>
O::Gannet::Monitor* mountKitUnit(O::Gannet::Connection& connection,
                                 const O::Gannet::Identity& identity,
                                 O::Optional<std::vector<unsigned char>> address,
                                 const O::Gannet::Bytes& identification) {
    const std::u16string model(identification.begin(), identification.end());
    return new Unit(connection, identity, address, model);
}

// A mount of a kit unit; the identification carries the model name.
orvodsim::Mount kitMount(std::uint64_t session, std::uint8_t key, KitMonitorType type,
                         const std::string& model, const orvodsim::Bytes& address);

// A simulator on a free port with a registry of its own, and a Mounter that
// turns each mounted unit into a device handle on the creating thread's
// side. Handles live as long as the service.
class Service {
public:
    Service();
    ~Service();

    orvodsim::Simulator& sim() { return *sim_; }
    // Starts the link; false when the simulator saw no client in time.
    bool start();
    // Reports a channel, a unit on it and its mount; the handle, or null
    // after the deadline.
    HRMLocal* mount(const orvodsim::Mount& mount);
    // Starts the link, serves `device` for its link and monitor type and
    // mounts it as unit `session` (also the last byte of its key); the
    // handle, or null when any step failed.
    HRMLocal* mountShared(std::shared_ptr<orvodsim::Device> device, std::uint32_t linkType,
                          std::uint32_t monitorType, std::uint64_t session,
                          const orvodsim::Bytes& address, const orvodsim::Bytes& identification);

private:
    class Mounter;
    QTemporaryDir registry_;
    std::unique_ptr<orvodsim::Simulator> sim_;
    std::unique_ptr<Mounter> mounter_;
};

// A test suite whose tests share one kit unit, mounted once on a service of
// the suite's own: `Suite` gives the mount (a static `kitUnitMount()`),
// `Unit` is the kit class its monitor is. A derived SetUp calls this one
// first and stops on its fatal failure.
template <typename Suite, typename Unit>
class KitUnitSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new Service;
        ASSERT_TRUE(service->start());
        handle = service->mount(Suite::kitUnitMount());
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        handle = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(handle, nullptr);
        unit = dynamic_cast<Unit*>(handle->monitor());
        ASSERT_NE(unit, nullptr);
    }

    static inline Service* service = nullptr;
    static inline HRMLocal* handle = nullptr;
    Unit* unit = nullptr;
};

// A fitness result of the simulator's Heron: when it was taken, and its
// index.
struct HeronFitnessResult {
    int year, month, day, hour, minute;
    std::uint8_t index;
};
// The simulator's Heron record of these fitness results.
orvodsim::Bytes heronFitnessResults(const std::vector<HeronFitnessResult>& taken);
// The simulator's Heron record of two fitness results, in March and
// November 2012, each as the unit stores it: a byte it does not use, the
// date word, the index, minute and hour in BCD, two more unused bytes.
orvodsim::Bytes twoHeronFitnessResults();

} // namespace SyncKit
