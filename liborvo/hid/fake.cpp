// The fake HID backend: a packet socket pair as the device, with staged
// open contention, transfer failures and removal. A closed far end shows
// as hidraw shows a removed device: writes fail with ENODEV, and poll
// reports a hang-up.
#include "liborvo/hid/fake.h"

#include "liborvo/system/platform_linux.h"
#include "liborvo/system/process/platform_linux.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace Orvo {
namespace HID {

std::vector<unsigned char> const& Fake::Canned() {
    static std::vector<unsigned char> const canned = {
        0x06, 0x00, 0xFF, // usage page 0xFF00
        0x09, 0x01,       // usage 1
        0xA1, 0x01,       // collection (application)
        0x85, 0x01,       //   report id 1
        0x75, 0x08, 0x95, 0x04, 0x09, 0x01, 0x81, 0x02, // 4 x 8 bits, usage 1, input
        0x75, 0x10, 0x95, 0x01, 0x09, 0x02, 0x81, 0x02, // 1 x 16 bits, usage 2, input
        0x75, 0x04, 0x95, 0x02, 0x09, 0x05, 0x81, 0x02, // 2 x 4 bits, usage 5, input
        0x75, 0x08, 0x95, 0x08, 0x09, 0x03, 0x91, 0x02, // 8 x 8 bits, usage 3, output
        0x75, 0x04, 0x95, 0x02, 0x09, 0x07, 0x91, 0x02, // 2 x 4 bits, usage 7, output
        0x75, 0x10, 0x95, 0x01, 0x09, 0x08, 0x91, 0x02, // 1 x 16 bits, usage 8, output
        0x85, 0x02,       //   report id 2
        0x75, 0x08, 0x95, 0x02, 0x09, 0x04, 0x81, 0x02, // 2 x 8 bits, usage 4, input
        0x85, 0x03,       //   report id 3
        0x75, 0x08, 0x95, 0x02, 0x09, 0x06, 0xB1, 0x02, // 2 x 8 bits, usage 6, feature
        0xC0,             // end collection
    };
    return canned;
}

Fake::Fake(std::uint16_t vendor, std::uint16_t product, std::vector<unsigned char> descriptor,
           std::string node)
    : vendor_(vendor), product_(product), descriptor_(std::move(descriptor)),
      node_(node.empty() ? System::Linux::DeviceFolder() + "/hidraw0" : std::move(node)) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        System::Linux::Fail(errno);
    device_ = ends[0];
    peer_ = ends[1];
}

Fake::~Fake() {
    ::close(device_);
    if (peer_ >= 0)
        ::close(peer_);
}

void Fake::unplug() {
    std::lock_guard<std::mutex> hold(lock_);
    if (peer_ >= 0)
        ::close(peer_);
    peer_ = -1;
}

void Fake::hold(unsigned int attempts) {
    std::lock_guard<std::mutex> hold(lock_);
    held_ = attempts;
}

void Fake::fail(int errnum) {
    std::lock_guard<std::mutex> hold(lock_);
    failure_ = errnum;
}

std::vector<unsigned int> Fake::sleeps() const {
    std::lock_guard<std::mutex> hold(lock_);
    return sleeps_;
}

std::vector<bool> Fake::locks() const {
    std::lock_guard<std::mutex> hold(lock_);
    return locks_;
}

int Fake::failure() {
    std::lock_guard<std::mutex> hold(lock_);
    int staged = failure_;
    failure_ = 0;
    return staged;
}

std::string Fake::node(std::uint16_t vendor, std::uint16_t product) {
    return vendor == vendor_ && product == product_ ? node_ : std::string();
}

int Fake::open(std::string const& node, bool exclusive) {
    if (int staged = failure()) {
        errno = staged;
        return -1;
    }
    std::lock_guard<std::mutex> hold(lock_);
    if (node != node_) {
        errno = ENOENT;
        return -1;
    }
    locks_.push_back(exclusive);
    if (held_ > 0) {
        --held_;
        errno = EWOULDBLOCK;
        return -1;
    }
    int fd = ::fcntl(device_, F_DUPFD_CLOEXEC, 0);
    return fd;
}

bool Fake::identify(int, std::uint16_t& vendor, std::uint16_t& product) {
    vendor = vendor_;
    product = product_;
    return true;
}

bool Fake::describe(int, std::vector<unsigned char>& bytes) {
    bytes = descriptor_;
    return true;
}

ssize_t Fake::read(int descriptor, unsigned char* report, std::size_t length) {
    if (int staged = failure()) {
        errno = staged;
        return -1;
    }
    ssize_t n = ::recv(descriptor, report, length, MSG_DONTWAIT);
    if (n < 0 && errno == ECONNRESET)
        errno = ENODEV;
    return n;
}

ssize_t Fake::write(int descriptor, unsigned char const* report, std::size_t length) {
    if (int staged = failure()) {
        errno = staged;
        return -1;
    }
    ssize_t n = ::send(descriptor, report, length, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0 && (errno == EPIPE || errno == ECONNRESET))
        errno = ENODEV;
    return n;
}

void Fake::close(int descriptor) {
    ::close(descriptor);
}

void Fake::sleep(unsigned int milliseconds) {
    std::lock_guard<std::mutex> hold(lock_);
    sleeps_.push_back(milliseconds);
}

} // namespace HID
} // namespace Orvo
