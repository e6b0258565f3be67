// Linux side of Orvo::HID::Device: opening through the installed backend
// (with the retries while another holder keeps a device locked), the
// transfers as non-blocking calls with poll waits on the device, the cancel
// event and the synchronize event, and the hidraw backend that reaches real
// devices through sysfs and the hidraw ioctls.
#include "liborvo/hid/platform.h"

#include "liborvo/hid/internal.h"
#include "liborvo/io/file.h"
#include "liborvo/system/error.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/process/platform_linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

namespace Orvo {
namespace HID {

namespace {

// Codes the transfers turn into exception kinds.
constexpr std::uint32_t FileNotFound = 2, NotConnected = 1167, GeneralFailure = 31;
constexpr std::uint32_t Unidentified = 1287;
// A device that fails a transfer with EIO is not working, as the system
// reports a failing HID transfer; files keep EIO's own code.
[[noreturn]] void Failed(int errnum) {
    std::uint32_t code = errnum == EIO ? GeneralFailure : System::ErrorCode(errnum);
    if (code == FileNotFound || code == NotConnected)
        throw System::Done();
    if (code == GeneralFailure)
        throw System::Unresponsive();
    throw System::Exception(static_cast<int>(code));
}

// Whether an event descriptor is set, without waiting.
bool Set(int event) {
    pollfd f{event, POLLIN, 0};
    int r;
    do
        r = ::poll(&f, 1, 0);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        System::Linux::Fail(errno);
    return r > 0;
}

void Raise(int event) {
    std::uint64_t one = 1;
    if (::write(event, &one, sizeof one) != static_cast<ssize_t>(sizeof one))
        System::Linux::Fail(errno);
}

void Clear(int event) {
    std::uint64_t value;
    if (::read(event, &value, sizeof value) < 0 && errno != EAGAIN)
        System::Linux::Fail(errno);
}

// --- The hidraw backend ---

constexpr char const* Classes = "/sys/class/hidraw";

// Whether a character device number belongs to a hidraw node.
bool HidrawNumber(dev_t device) {
    std::string link = "/sys/dev/char/" + std::to_string(major(device)) + ":" +
                       std::to_string(minor(device)) + "/subsystem";
    char target[PATH_MAX];
    ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return false;
    std::string subsystem(target, static_cast<std::size_t>(n));
    std::size_t slash = subsystem.rfind('/');
    return subsystem.substr(slash == std::string::npos ? 0 : slash + 1) == "hidraw";
}

// The vendor and product of a "HID_ID=bus:vendor:product" line of a uevent
// file, the numbers in hexadecimal.
bool UeventNumbers(std::string const& file, std::uint32_t& vendor, std::uint32_t& product) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 7, "HID_ID=") != 0)
            continue;
        char const* at = line.c_str() + 7;
        char* end = nullptr;
        std::strtoul(at, &end, 16);
        if (end == at || *end != ':')
            return false;
        at = end + 1;
        unsigned long v = std::strtoul(at, &end, 16);
        if (end == at || *end != ':')
            return false;
        at = end + 1;
        unsigned long p = std::strtoul(at, &end, 16);
        if (end == at)
            return false;
        vendor = static_cast<std::uint32_t>(v);
        product = static_cast<std::uint32_t>(p);
        return v <= 0xFFFFFFFFul && p <= 0xFFFFFFFFul;
    }
    return false;
}

class Hidraw : public Backend {
public:
    std::string node(std::uint16_t vendor, std::uint16_t product) override {
        std::vector<std::string> names;
        if (DIR* folder = ::opendir(Classes)) {
            while (dirent* entry = ::readdir(folder))
                if (System::Linux::HidDevice(entry->d_name))
                    names.push_back(entry->d_name);
            ::closedir(folder);
        }
        // hidraw2 before hidraw10.
        std::sort(names.begin(), names.end(), [](std::string const& a, std::string const& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        for (std::string const& name : names) {
            std::uint32_t v = 0, p = 0;
            if (UeventNumbers(std::string(Classes) + "/" + name + "/device/uevent", v, p) &&
                v == vendor && p == product) {
                std::string folder = System::Linux::DeviceFolder();
                if (folder.empty() || folder.back() != '/')
                    folder += '/';
                return folder + name;
            }
        }
        return std::string();
    }

    // The node is looked at before it is opened, and the opened file is
    // checked to be that node: a path never opens anything but a hidraw
    // character device.
    int open(std::string const& node, bool exclusive) override {
        struct stat named;
        if (::stat(node.c_str(), &named) != 0)
            return -1;
        if (!S_ISCHR(named.st_mode) || !HidrawNumber(named.st_rdev)) {
            errno = ENOTSUP;
            return -1;
        }
        int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !S_ISCHR(opened.st_mode) ||
            opened.st_rdev != named.st_rdev) {
            ::close(fd);
            errno = ENOTSUP;
            return -1;
        }
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }

    bool identify(int descriptor, std::uint16_t& vendor, std::uint16_t& product) override {
        hidraw_devinfo info{};
        if (::ioctl(descriptor, HIDIOCGRAWINFO, &info) != 0)
            return false;
        vendor = static_cast<std::uint16_t>(info.vendor);
        product = static_cast<std::uint16_t>(info.product);
        return true;
    }

    bool describe(int descriptor, std::vector<unsigned char>& bytes) override {
        int size = 0;
        if (::ioctl(descriptor, HIDIOCGRDESCSIZE, &size) != 0)
            return false;
        if (size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
            errno = EINVAL;
            return false;
        }
        std::unique_ptr<hidraw_report_descriptor> d(new hidraw_report_descriptor{});
        d->size = static_cast<__u32>(size);
        if (::ioctl(descriptor, HIDIOCGRDESC, d.get()) != 0)
            return false;
        bytes.assign(d->value, d->value + std::min<__u32>(d->size, HID_MAX_DESCRIPTOR_SIZE));
        return true;
    }

    ssize_t read(int descriptor, unsigned char* report, std::size_t length) override {
        return ::read(descriptor, report, length);
    }

    ssize_t write(int descriptor, unsigned char const* report, std::size_t length) override {
        return ::write(descriptor, report, length);
    }

    void close(int descriptor) override { ::close(descriptor); }

    void sleep(unsigned int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

// The installed backend; never destroyed, so that devices closed by static
// destructors still find it.
struct Installation {
    std::mutex lock;
    std::shared_ptr<Backend> backend;
};

Installation& Current() {
    static Installation* installation = new Installation;
    return *installation;
}

Device::Platform* Open(System::Resource const& resource,
                       std::pair<std::uint16_t, std::uint16_t> const& ids, bool exclusive) {
    auto const* file = dynamic_cast<IO::File const*>(&resource);
    if (!file)
        throw System::Unsupported();
    std::unique_ptr<Device::Platform> platform(new Device::Platform(Backend::Installed()));
    Backend& backend = *platform->backend;
    platform->cancel = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (platform->cancel < 0)
        System::Linux::Fail(errno);
    platform->synchronize = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (platform->synchronize < 0)
        System::Linux::Fail(errno);

    std::string node;
    std::uint16_t vendor = 0, product = 0;
    if (InterfaceNumbers(file->name(), vendor, product)) {
        if (vendor != ids.first || product != ids.second)
            throw System::Unsupported();
        node = backend.node(vendor, product);
        if (node.empty())
            throw System::Exception(static_cast<int>(FileNotFound));
    } else {
        node = System::Linux::Utf8(file->name());
        if (!FolderNode(node, System::Linux::DeviceFolder()))
            throw System::Unsupported();
    }

    // Another holder's lock is waited out: four attempts, each failure
    // followed by a second's pause.
    int fd = -1, error = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        fd = backend.open(node, exclusive);
        if (fd >= 0)
            break;
        error = errno;
        if (error != EWOULDBLOCK)
            break;
        backend.sleep(1000);
    }
    if (fd < 0) {
        if (error == EWOULDBLOCK)
            throw System::Busy();
        std::uint32_t code = System::ErrorCode(error);
        if (code == System::Inaccessible::Value)
            throw System::Inaccessible();
        if (code == System::Unsupported::Value)
            throw System::Unsupported();
        throw System::Exception(static_cast<int>(code));
    }
    *platform->handle.lock() = fd;

    // A device that cannot say what it is, or whose reports cannot be
    // made out, is of no use: both fail alike.
    std::uint16_t actualVendor = 0, actualProduct = 0;
    if (!backend.identify(fd, actualVendor, actualProduct))
        throw System::Exception(static_cast<int>(Unidentified));
    if (actualVendor != ids.first || actualProduct != ids.second)
        throw System::Unsupported();
    std::vector<unsigned char> bytes;
    if (!backend.describe(fd, bytes) || !platform->descriptor.parse(bytes.data(), bytes.size()))
        throw System::Exception(static_cast<int>(Unidentified));
    return platform.release();
}

} // namespace

Backend::~Backend() = default;

std::shared_ptr<Backend> Backend::Installed() {
    Installation& current = Current();
    std::lock_guard<std::mutex> hold(current.lock);
    if (!current.backend)
        current.backend = std::make_shared<Hidraw>();
    return current.backend;
}

std::shared_ptr<Backend> Backend::Install(std::shared_ptr<Backend> backend) {
    Installation& current = Current();
    std::lock_guard<std::mutex> hold(current.lock);
    std::swap(current.backend, backend);
    return backend;
}

Device::Platform::~Platform() {
    {
        auto hold = handle.lock();
        if (*hold >= 0)
            backend->close(*hold);
        *hold = -1;
    }
    if (cancel >= 0)
        ::close(cancel);
    if (synchronize >= 0)
        ::close(synchronize);
}

// A transfer first tries at once; while nothing can move it waits for the
// device, the cancel event and (watching) the synchronize event, in that
// order of precedence: a report that is ready is taken even when the device
// was cancelled or synchronized meanwhile.
unsigned int Device::Platform::transfer(Operation operation, unsigned char* report,
                                        std::size_t length, unsigned int timeout) {
    auto hold = handle.lock();
    int fd = *hold;
    if (Set(cancel))
        throw System::Canceled();
    // hidraw leaves out the id byte of devices without numbered reports;
    // the report gets 0 there, so that its first byte is its id either way.
    bool prefix = operation != Operation::Write && !descriptor.numbered();
    if (length < (prefix ? 2u : 1u))
        throw System::Exception(87);

    using Clock = std::chrono::steady_clock;
    auto const start = Clock::now();
    bool const infinite = timeout == Device::Infinite();
    for (;;) {
        ssize_t n = operation == Operation::Write
                        ? backend->write(fd, report, length)
                        : backend->read(fd, report + prefix, length - prefix);
        if (n >= 0) {
            // A device read yields a report or an error; nothing is its end.
            if (operation != Operation::Write && n == 0)
                throw System::Done();
            if (prefix) {
                report[0] = 0;
                ++n;
            }
            return static_cast<unsigned int>(n);
        }
        int error = errno;
        if (error == EINTR)
            continue;
        if (error != EAGAIN && error != EWOULDBLOCK)
            Failed(error);

        pollfd waits[3] = {
            {fd, static_cast<short>(operation == Operation::Write ? POLLOUT : POLLIN), 0},
            {cancel, POLLIN, 0},
            {synchronize, POLLIN, 0},
        };
        nfds_t count = operation == Operation::Watch ? 3 : 2;
        int wait = -1;
        if (!infinite) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                             .count();
            long long left = static_cast<long long>(timeout) - spent;
            wait = static_cast<int>(std::min<long long>(std::max<long long>(left, 0), INT_MAX));
        }
        int r = ::poll(waits, count, wait);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            System::Linux::Fail(errno);
        }
        if (r == 0) {
            if (!infinite && wait > 0 && Clock::now() - start < std::chrono::milliseconds(timeout))
                continue;
            if (infinite)
                throw System::Exception(System::Timeout::Value);
            if (operation == Operation::Watch)
                throw System::Timeout(timeout);
            return 0;
        }
        if (waits[0].revents & (POLLIN | POLLOUT))
            continue;
        if (waits[0].revents & (POLLHUP | POLLERR))
            throw System::Done();
        if (waits[0].revents & POLLNVAL)
            Failed(EBADF);
        if (waits[1].revents)
            throw System::Canceled();
        if (count == 3 && waits[2].revents) {
            Clear(synchronize);
            return 0;
        }
    }
}

Device::Device(System::Resource const& resource, std::pair<std::uint16_t, std::uint16_t> const& ids,
               bool exclusive)
    : platform_(Open(resource, ids, exclusive)) {}

void Device::cancel() {
    Raise(platform_->cancel);
}

void Device::reset() {
    Clear(platform_->cancel);
}

void Device::sync() {
    Raise(platform_->synchronize);
}

// Reports are read and dropped until the device has none; a device that
// keeps sending is not waited out beyond a bound.
void Device::flush() {
    auto hold = platform_->handle.lock();
    std::vector<unsigned char> sink(Descriptor::MaximumReport);
    for (int i = 0; i < 4096; ++i) {
        ssize_t n = platform_->backend->read(*hold, sink.data(), sink.size());
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        throw System::Exception(static_cast<int>(Unidentified));
    }
}

} // namespace HID
} // namespace Orvo
