// The kit's mounted units, their creator, and the Mounter that makes device
// handles of what the simulator mounts.
#include "corvid/sync/tests/synckit.h"

#include "corvid/presence/hrmlocal.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>

namespace SyncKit {

namespace {

// Registers a builder for each kit monitor type under KitLinkType during static initialisation,
// and drives the simulator so that a test gets an HRMLocal for a unit it mounts. Service::start()
// has to succeed before mount(), since the Mounter exists only from then on. mount() announces
// channel, unit and mount in that order, then blocks in waitFor() until connected(), on the
// library's thread, has filed the new handle by session. The two threads share the handle maps
// under one mutex.
const O::Gannet::Factory::Registration kitBareRegistration({KitLinkType, KitBare},
                                                           &mountKitUnit<KitUnit<>>);
const O::Gannet::Factory::Registration kitTrainerRegistration(
    {KitLinkType, KitTrainer},
    &mountKitUnit<KitUnit<UserFeature, EquipmentFeature, SportFeature, ExerciseFeature,
                          SchedulerFeature, ActivityFeature>>);
const O::Gannet::Factory::Registration kitRecorderRegistration(
    {KitLinkType, KitRecorder}, &mountKitUnit<KitUnit<ActivityFeature, CalendarFeature>>);
const O::Gannet::Factory::Registration kitProductRegistration(
    {KitLinkType, KitProduct}, &mountKitUnit<KitUnit<ProductFeature, ReminderFeature>>);
const O::Gannet::Factory::Registration kitPipitRegistration(
    {KitLinkType, KitPipit}, &mountKitUnit<KitUnit<ActivityFeature, UserFeature>>);
const O::Gannet::Factory::Registration kitIbisRegistration(
    {KitLinkType, KitIbis}, &mountKitUnit<IbisUnit>);
const O::Gannet::Factory::Registration kitTesterRegistration(
    {KitLinkType, KitTester}, &mountKitUnit<TesterUnit>);
const O::Gannet::Factory::Registration kitCardioRegistration(
    {KitLinkType, KitCardio}, &mountKitUnit<CardioUnit>);
const O::Gannet::Factory::Registration kitCardioOnlyRegistration(
    {KitLinkType, KitCardioOnly}, &mountKitUnit<CardioOnlyUnit>);
const O::Gannet::Factory::Registration kitStrengthRegistration(
    {KitLinkType, KitStrength}, &mountKitUnit<StrengthUnit>);

// Bounds the wait for the client and the wait for a handle separately, so mountShared(), which
// does both, can block for up to twice this.
constexpr std::chrono::seconds kitPatience{30};

} // namespace

orvodsim::Mount kitMount(std::uint64_t session, std::uint8_t key, KitMonitorType type,
                         const std::string& model, const orvodsim::Bytes& address) {
    orvodsim::Mount mount;
    mount.session = session;
    mount.key[7] = key;
    mount.linkType = KitLinkType;
    mount.monitorType = type;
    mount.address = address;
    // One byte per character: mountKitUnit() widens each byte back to a char16_t, so the name
    // should be ASCII.
    mount.identification = orvodsim::Bytes(model.begin(), model.end());
    return mount;
}

// Makes the handle on the library's thread, as the program's listener does,
// and hands it to the thread that made the service; invalidates it when
// the unit goes, which waits for whoever holds it.
class Service::Mounter : public O::Monitor::Mounter {
public:
    explicit Mounter(QThread* home) : home_(home) {}
    ~Mounter() override {
        // Comes first because the loop below walks handles_ without the mutex, so no callback may
        // still be changing the map.
        close();
        for (auto& entry : handles_) {
            entry.second->invalidate();
            delete entry.second;
        }
    }

    HRMLocal* waitFor(std::uint64_t session) {
        std::unique_lock<std::mutex> hold(mutex_);
        // The predicate is tested before sleeping, so a handle filed before this call is found at
        // once.
        changed_.wait_for(hold, kitPatience, [&] { return bySession_.count(session) > 0; });
        auto found = bySession_.find(session);
        return found == bySession_.end() ? nullptr : found->second;
    }

    void available(const O::Monitor::Channel*) override {}
    void unavailable(const O::Monitor::Channel*) override {}
    void appeared(const O::Monitor::Description*) override {}
    void reappeared(const O::Monitor::Description*) override {}
    void disappeared(const O::Monitor::Description*) override {}
    void offline(O::Monitor::Abstract*) override {}
    void online(O::Monitor::Abstract*) override {}
    void connected(O::Monitor::Abstract* monitor) override {
        HRMLocal* handle = nullptr;
        try {
            handle = new HRMLocal(monitor);
        } catch (...) {
            // Nothing is filed for this monitor, so waitFor() runs to its deadline and returns
            // null.
            return;
        }
        // Qt lets an object be pushed only from the thread it lives on, so the move is made here,
        // and before the handle is published to the waiter.
        handle->moveToThread(home_);
        std::lock_guard<std::mutex> hold(mutex_);
        handles_[monitor] = handle;
        // Entries stay after a disconnect, so each mount on a service needs a session of its own;
        // otherwise waitFor() would return the earlier handle.
        bySession_[monitor->session()] = handle;
        changed_.notify_all();
    }
    void disconnected(O::Monitor::Abstract* monitor) override {
        HRMLocal* handle = nullptr;
        {
            // The lock covers only the lookup: invalidate() may wait for a holder, and must not
            // block connected() or waitFor() meanwhile. The entry stays, leaving the deletion to
            // the destructor.
            std::lock_guard<std::mutex> hold(mutex_);
            auto found = handles_.find(monitor);
            if (found == handles_.end())
                return;
            handle = found->second;
        }
        handle->invalidate();
    }

private:
    QThread* home_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<O::Monitor::Abstract*, HRMLocal*> handles_;
    std::map<std::uint64_t, HRMLocal*> bySession_;
};

Service::Service() {
    orvodsim::Options options;
    options.registryRoot = registry_.path().toStdString();
    // The environment is process-wide, so of two services alive together the later one's registry
    // would apply to both.
    qputenv("ORVO_REGISTRY_ROOT", registry_.path().toLocal8Bit());
    sim_ = std::make_unique<orvodsim::Simulator>(options);
    sim_->start();
}

Service::~Service() {
    // Handles are invalidated and deleted while the simulator still runs; left to member
    // destruction, this would come after stop().
    mounter_.reset();
    sim_->stop();
    qunsetenv("ORVO_REGISTRY_ROOT");
}

bool Service::start() {
    // The calling thread becomes the home of the handles. A second call would replace the Mounter
    // and delete all handles given out so far.
    mounter_ = std::make_unique<Mounter>(QThread::currentThread());
    return mounter_->startup() && sim_->waitForClient(kitPatience);
}

HRMLocal* Service::mount(const orvodsim::Mount& mount) {
    if (!sim_->available({mount.session, "Transfer", "usb:" + std::to_string(mount.session)}))
        return nullptr;
    orvodsim::Unit unit;
    unit.session = mount.session;
    unit.address = mount.address;
    unit.identifier = "KIT";
    if (!sim_->appear(unit) || !sim_->attach(mount))
        return nullptr;
    // KitUnit::session() derives its value from the identity in the same way, so this matches the
    // key connected() files under.
    return mounter_->waitFor(O::Gannet::Session(mount.identity()));
}

HRMLocal* Service::mountShared(std::shared_ptr<orvodsim::Device> device, std::uint32_t linkType,
                               std::uint32_t monitorType, std::uint64_t session,
                               const orvodsim::Bytes& address,
                               const orvodsim::Bytes& identification) {
    // Set before the link starts. Each mount gets a new wrapper round the same device, which the
    // lambda keeps alive.
    sim_->setEmulator(linkType, monitorType, [device](const orvodsim::Mount&) {
        return std::make_unique<orvodsim::SharedDevice>(device);
    });
    if (!start())
        return nullptr;
    orvodsim::Mount unit;
    unit.session = session;
    // Keeps the low byte only: session 300 gives 44.
    unit.key[7] = static_cast<std::uint8_t>(session);
    unit.linkType = linkType;
    unit.monitorType = monitorType;
    unit.address = address;
    unit.identification = identification;
    return mount(unit);
}

namespace {

orvodsim::Bytes kitHeronFitnessResult(int year, int month, int day, int hour, int minute,
                                      std::uint8_t index) {
    // Day in bits 0 to 4, month in 5 to 8, years since 1920 from bit 9, so 1920 to 2047 fit. 4
    // March 2012 is 4 + 96 + 47104 = 0xB864, stored as 0x64, 0xB8.
    const unsigned word = unsigned(day) | unsigned(month) << 5 | unsigned(year - 1920) << 9;
    // Two decimal digits, one per nibble: 45 becomes 0x45.
    const auto bcd = [](int value) { return std::uint8_t((value / 10) << 4 | value % 10); };
    return {0x00, std::uint8_t(word & 0xff), std::uint8_t(word >> 8), index, bcd(minute),
            bcd(hour), 0x00, 0x00};
}

} // namespace

orvodsim::Bytes heronFitnessResults(const std::vector<HeronFitnessResult>& taken) {
    // A count byte, then eight bytes per result: two results make 17 bytes, none a single zero.
    // The count holds at most 255.
    orvodsim::Bytes results{std::uint8_t(taken.size())};
    for (const HeronFitnessResult& at : taken) {
        const orvodsim::Bytes result =
            kitHeronFitnessResult(at.year, at.month, at.day, at.hour, at.minute, at.index);
        results.insert(results.end(), result.begin(), result.end());
    }
    return results;
}

orvodsim::Bytes twoHeronFitnessResults() {
    // November shifted by five is 352, so its top bit falls in the high byte of the date word;
    // March stays within the low byte.
    return heronFitnessResults({{2012, 3, 4, 7, 45, 48}, {2012, 11, 29, 18, 5, 52}});
}

} // namespace SyncKit
