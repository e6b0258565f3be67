// The Linux platform object shared by the frameworks' two kinds: the set of
// known HID devices (the hidraw entries of the device folder, watched with
// inotify), the device-change and power-event steps that call the
// program's notifications, and the injectable source of power events.
#pragma once

#include "liborvo/system/log/log.h"
#include "liborvo/system/process/process.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace Orvo {
namespace System {

namespace Linux {

// The folder whose hidraw entries are the devices: ORVO_DEVICE_FOLDER, or
// /dev when that is not set.
std::string DeviceFolder();

// Where power events come from: a descriptor from which each event is read
// as a 32-bit number in the machine's byte order (0 query suspend, 4
// suspend, 18 resume). -1, the start, means none. The frameworks take the
// source in force when their run starts.
void PowerEvents(int descriptor) noexcept;
int PowerEvents() noexcept;

// Reads one event from a power source; false at its end or on a failure,
// after which it is not asked again.
bool ReadPowerEvent(int descriptor, std::uint32_t& event);

// Whether an entry of the device folder is a HID device.
bool HidDevice(char const* entry);

} // namespace Linux

class Process::Platform {
public:
    // Device changes and power events, with the values of the frameworks'
    // own vocabulary.
    static constexpr std::uint32_t Arrival = 32768;
    static constexpr std::uint32_t RemovalComplete = 32772;
    static constexpr std::uint32_t QuerySuspend = 0;
    static constexpr std::uint32_t Suspend = 4;
    static constexpr std::uint32_t AutomaticResume = 18;

    // Throws Orvo::System::Exception when the device watch cannot be made.
    Platform();
    Platform(Platform const&) = delete;
    Platform& operator=(Platform const&) = delete;
    virtual ~Platform();

    virtual int run(int count, char16_t const* const* arguments) = 0;
    virtual int run(int count, char const* const* arguments) = 0;
    virtual Process& owner() const = 0;

    std::atomic<std::int32_t> references{1};

protected:
    // The devices present now: adds each to the known set and calls
    // present() for every known device, in order. False, with the last
    // system error set, when the folder cannot be read.
    bool enumerate();
    // An arrival or complete removal of `device`; false for another event.
    bool change(std::uint32_t event, IO::File const& device);
    // released() for every known device, each then forgotten.
    void release();
    // A power event; false when it is not one handled here.
    bool power(std::uint32_t event);

    // Starts and stops the reports of device changes. Registering fails
    // with the last system error set.
    bool registerDevices();
    void unregisterDevices() noexcept;
    // Readable when device changes wait; handle them with changes().
    int devices() const noexcept { return watch_; }
    void changes();

    // Makes `sink` the library's log sink; Uninstall takes it out again,
    // unless another one has taken its place meanwhile.
    static void Install(Log::Abstract& sink);
    static void Uninstall(Log::Abstract& sink) noexcept;

    // Logs the owner's tag and the library's build tag when the owner has a
    // tag.
    void announce();

    // The owner's operations, reachable from the platforms of both kinds.
    int main(std::vector<std::u16string> const& arguments) { return owner().main(arguments); }
    void halt() { owner().halt(); }

    // The program's name as the log shows it: `path` without its folder
    // and without its extension.
    static std::u16string Identity(std::u16string const& path);
    // Narrow arguments are read as UTF-8.
    static std::vector<std::u16string> Arguments(int count, char const* const* arguments);
    static std::vector<std::u16string> Arguments(int count, char16_t const* const* arguments);

private:
    IO::File file(char const* entry) const;

    std::string const folder_;
    // Guards the set: start-up, the end of a run and the changes may come
    // from different threads.
    std::recursive_mutex lock_;
    std::set<IO::File> devices_;
    int watch_;
    std::atomic<int> watched_{-1};
};

} // namespace System
} // namespace Orvo
