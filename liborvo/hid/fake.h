// Orvo::HID::Fake: a backend that stands in for one HID device, so that
// the device access can be run without hardware. The device is one end of
// a packet socket pair, which keeps report boundaries as a hidraw node
// does; whoever drives the fake sends input reports into the other end and
// receives the output reports there. Opens held elsewhere, failing
// transfers and the removal of the device can be staged, and the pauses
// between open attempts are recorded instead of slept.
#pragma once

#include "liborvo/hid/backend.h"
#include "liborvo/system/export.h"

#include <mutex>

namespace Orvo {
namespace HID {

class ORVO_EXPORT Fake : public Backend {
public:
    // A device of vendor-defined usages with numbered reports:
    // input report 1 holds a 4-byte array (usage 1), a 16-bit value
    // (usage 2) and two 4-bit values (usage 5); input report 2 a 2-byte
    // array (usage 4); output report 1 an 8-byte array (usage 3), two
    // 4-bit values (usage 7) and a 16-bit value (usage 8); feature report 3
    // a 2-byte array (usage 6). All on usage page 0xFF00. Reports with
    // their id byte: input 8 bytes, output 12, feature 3.
    static std::vector<unsigned char> const& Canned();

    // A device with these numbers and report descriptor, found at `node`
    // (by default the entry "hidraw0" of the device folder).
    Fake(std::uint16_t vendor, std::uint16_t product,
         std::vector<unsigned char> descriptor = Canned(), std::string node = std::string());
    Fake(Fake const&) = delete;
    Fake& operator=(Fake const&) = delete;
    ~Fake() override;

    std::string const& path() const noexcept { return node_; }
    // The far end of the device.
    int peer() const noexcept { return peer_; }
    // Closes the far end: the device is gone.
    void unplug();
    // The next `attempts` opens find the device held elsewhere.
    void hold(unsigned int attempts);
    // The next open, read or write fails with this error number.
    void fail(int errnum);
    // The pauses asked for, in milliseconds.
    std::vector<unsigned int> sleeps() const;
    // The locks that opens asked for: true for exclusive.
    std::vector<bool> locks() const;

    std::string node(std::uint16_t vendor, std::uint16_t product) override;
    int open(std::string const& node, bool exclusive) override;
    bool identify(int descriptor, std::uint16_t& vendor, std::uint16_t& product) override;
    bool describe(int descriptor, std::vector<unsigned char>& bytes) override;
    ssize_t read(int descriptor, unsigned char* report, std::size_t length) override;
    ssize_t write(int descriptor, unsigned char const* report, std::size_t length) override;
    void close(int descriptor) override;
    void sleep(unsigned int milliseconds) override;

private:
    // The staged failure, taken by the next call that can fail; 0 for none.
    int failure();

    std::uint16_t const vendor_;
    std::uint16_t const product_;
    std::vector<unsigned char> const descriptor_;
    std::string const node_;
    int device_ = -1;
    int peer_ = -1;
    mutable std::mutex lock_;
    unsigned int held_ = 0;
    int failure_ = 0;
    std::vector<unsigned int> sleeps_;
    std::vector<bool> locks_;
};

} // namespace HID
} // namespace Orvo
