// Linux side of the frameworks' shared platform: the hidraw entries of the
// device folder as the known devices, their arrival and removal from
// inotify, the order of the power-event notifications, and the injectable
// power source.
#include "liborvo/system/process/platform_linux.h"

#include "liborvo/system/build.h"
#include "liborvo/system/error.h"
#include "liborvo/system/log/log.h"
#include "liborvo/system/log/platform_linux.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/thread/thread.h"
#include "liborvo/system/trace.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Orvo {
namespace System {

namespace Linux {

namespace {
// The descriptor of the injected power source, -1 for none. The run loops copy it once when they
// begin, so a descriptor set later is first used by the next run.
std::atomic<int> power{-1};
} // namespace

// An empty variable counts as unset.
std::string DeviceFolder() {
    char const* folder = std::getenv("ORVO_DEVICE_FOLDER");
    return folder && *folder ? folder : "/dev";
}

void PowerEvents(int descriptor) noexcept {
    power = descriptor;
}

int PowerEvents() noexcept {
    return power;
}

// Collects the event's four bytes, in the machine's byte order, over as many reads as it takes. At
// end of file or on an error other than an interruption it returns false and leaves event
// untouched.
bool ReadPowerEvent(int descriptor, std::uint32_t& event) {
    unsigned char bytes[sizeof event];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::read(descriptor, bytes + got, sizeof bytes - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
    std::memcpy(&event, bytes, sizeof event);
    return true;
}

bool HidDevice(char const* entry) {
    return ::fnmatch("hidraw*", entry, FNM_PERIOD) == 0;
}

} // namespace Linux

// The folder is settled here for the object's whole life. The inotify descriptor is non-blocking
// because changes() reads it until nothing is left.
Process::Platform::Platform()
    : folder_(Linux::DeviceFolder()), watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (watch_ < 0)
        Linux::Fail(errno);
}

Process::Platform::~Platform() {
    ::close(watch_);
}

// Enumeration and change events both build their paths here, so one entry gives the same path in
// either case and is found again in devices_: "/dev" and "hidraw0" give "/dev/hidraw0".
IO::File Process::Platform::file(char const* entry) const {
    std::string path = folder_;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += entry;
    return IO::File(Linux::Utf16(path));
}

bool Process::Platform::enumerate() {
    // The lock stays held during the owner's callbacks; being recursive, it lets a callback on
    // this thread come back into these methods.
    std::lock_guard<std::recursive_mutex> hold(lock_);
    DIR* folder = ::opendir(folder_.c_str());
    if (!folder) {
        SetLastError(ErrorCode(errno));
        return false;
    }
    for (;;) {
        // readdir() returns null both at the end and on failure, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        dirent* entry = ::readdir(folder);
        if (!entry)
            break;
        if (Linux::HidDevice(entry->d_name))
            devices_.insert(file(entry->d_name));
    }
    // Saved before closedir(), which may change errno.
    int error = errno;
    ::closedir(folder);
    if (error != 0) {
        SetLastError(ErrorCode(error));
        return false;
    }
    for (IO::File const& device : devices_)
        owner().present(device);
    return true;
}

bool Process::Platform::change(std::uint32_t event, IO::File const& device) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    switch (event) {
    case Arrival:
        // An arrival of a device already in the set means that its removal went unseen. The owner
        // is told of the removal first, so it never gets two arrivals in a row for one device.
        if (!devices_.insert(device).second)
            owner().removed(device);
        owner().arrived(device);
        return true;
    case RemovalComplete:
        // Removal of an unknown device is passed over in silence but still counts as handled.
        if (devices_.count(device) != 0) {
            owner().removed(device);
            devices_.erase(device);
        }
        return true;
    }
    return false;
}

void Process::Platform::release() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    while (!devices_.empty()) {
        // A copy, because erase() destroys the element in the set. Taking the first element anew
        // each time also keeps the loop valid if a callback changes the set.
        IO::File device = *devices_.begin();
        owner().released(device);
        devices_.erase(device);
    }
}

// Returns whether the event is one it knows. On suspend the devices are released between
// suspending() and suspended(); on resume they are enumerated between waking() and resumed(). The
// calls run on the caller's thread, so the pause on resume holds up its other notifications.
bool Process::Platform::power(std::uint32_t event) {
    switch (event) {
    case QuerySuspend:
        return true;
    case Suspend:
        // Linux has no execution state to ask for while the devices are let
        // go: the request always holds, and there is nothing to restore.
        owner().suspending();
        release();
        owner().suspended();
        owner().sleeping();
        return true;
    case AutomaticResume:
        owner().resuming();
        // The devices come back a while after the system does.
        Thread::Sleep(2000);
        owner().waking();
        // A failure is only traced, and the owner still gets resumed(), possibly without devices.
        if (!enumerate())
            ORVO_TRACE("Failed to enumerate the devices on resume, error %lu.",
                       static_cast<unsigned long>(LastError()));
        owner().resumed();
        return true;
    }
    return false;
}

// Creation and renaming into the folder count as arrival, deletion and renaming out of it as
// removal. IN_ONLYDIR makes the call fail when the path is not a folder.
bool Process::Platform::registerDevices() {
    int watched = ::inotify_add_watch(
        watch_, folder_.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
    if (watched < 0) {
        SetLastError(ErrorCode(errno));
        return false;
    }
    watched_ = watched;
    return true;
}

void Process::Platform::unregisterDevices() noexcept {
    // watched_ is cleared before the watch goes, so changes() ignores events still queued. A
    // second call finds -1 and does nothing.
    int watched = watched_;
    watched_ = -1;
    if (watched >= 0)
        ::inotify_rm_watch(watch_, watched);
}

void Process::Platform::changes() {
    // Aligned because the events are read in place through inotify_event pointers.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = ::read(watch_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The normal end: the queue is empty and the read fails with EAGAIN.
        if (n <= 0)
            return;
        for (char* at = buffer; at < buffer + n;) {
            auto const* event = reinterpret_cast<inotify_event const*>(at);
            // Records vary in length, since len counts the name with its NUL padding: a 16-byte
            // header with len 16 moves on by 32. Stepping before the checks lets continue go on to
            // the next record.
            at += sizeof(inotify_event) + event->len;
            // Changes that were queued before the watch went are dropped.
            if (watched_ < 0 || event->wd != watched_ || event->len == 0 ||
                !Linux::HidDevice(event->name))
                continue;
            if (event->mask & (IN_CREATE | IN_MOVED_TO))
                change(Arrival, file(event->name));
            else if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                change(RemovalComplete, file(event->name));
        }
    }
}

// Only the pointer is kept, so the sink must live until Uninstall().
void Process::Platform::Install(Log::Abstract& sink) {
    *Log::sink().lock() = &sink;
}

void Process::Platform::Uninstall(Log::Abstract& sink) noexcept {
    try {
        Locked<Log::Abstract*> slot = Log::sink().lock();
        // Only its own sink is taken out; one that another caller has installed since stays.
        if (*slot == &sink)
            *slot = nullptr;
    } catch (...) {
    }
}

void Process::Platform::announce() {
    // No tag silences both lines; an empty tag drops only the first.
    Optional<std::u16string> const& tag = owner().tag();
    if (!tag.valid())
        return;
    if (!(*tag).empty())
        Log::Info("Running: %S.", (*tag).c_str());
    Log::Info("Using: %S.", Build::Tag().c_str());
}

// With '/' as separator, "/opt/a.b/tool.bin" gives "tool". In "/opt/a.b/tool" the last dot, at 6,
// lies before the name's start at 9, so it belongs to a folder and the whole name is kept. A name
// whose only dot comes first, such as ".tool", gives an empty text.
std::u16string Process::Platform::Identity(std::u16string const& path) {
    std::size_t slash = path.rfind(static_cast<char16_t>(IO::Directory::Separator()));
    std::size_t start = slash == std::u16string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind(u'.');
    std::size_t end = dot == std::u16string::npos || dot < start ? path.size() : dot;
    return path.substr(start, end - start);
}

// A count of zero gives an empty list without touching the array.
std::vector<std::u16string> Process::Platform::Arguments(int count, char const* const* arguments) {
    std::vector<std::u16string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Linux::Utf16(arguments[i]));
    return out;
}

// The texts are copied, so the list does not depend on the caller's array afterwards.
std::vector<std::u16string> Process::Platform::Arguments(int count,
                                                         char16_t const* const* arguments) {
    std::vector<std::u16string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(arguments[i]);
    return out;
}

} // namespace System
} // namespace Orvo
