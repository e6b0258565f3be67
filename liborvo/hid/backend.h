// Orvo::HID::Backend: the one interface between the device access and the
// system's HID devices. The Linux backend reaches hidraw nodes; the fake
// backend (fake.h) stands in for a device so that the device access runs
// without hardware. The device access itself waits on the descriptors the
// backend opens, so an open device must be a descriptor that poll serves.
#pragma once

#include "liborvo/system/export.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {
namespace HID {

class ORVO_EXPORT Backend {
public:
    virtual ~Backend();

    // The node of the present device with these numbers; empty when none.
    virtual std::string node(std::uint16_t vendor, std::uint16_t product) = 0;
    // Opens a node for reading and writing, non-blocking, and locks it
    // shared, or exclusively when asked. -1 with errno set on failure;
    // EWOULDBLOCK means the lock is held elsewhere. Only HID devices are
    // opened: anything else fails with ENOTSUP.
    virtual int open(std::string const& node, bool exclusive) = 0;
    // The numbers of an open device; false with errno set on failure.
    virtual bool identify(int descriptor, std::uint16_t& vendor, std::uint16_t& product) = 0;
    // The report descriptor of an open device; false with errno set.
    virtual bool describe(int descriptor, std::vector<unsigned char>& bytes) = 0;
    // One report in or out, without waiting: the byte count, or -1 with
    // errno set (EAGAIN when nothing can move now).
    virtual ssize_t read(int descriptor, unsigned char* report, std::size_t length) = 0;
    virtual ssize_t write(int descriptor, unsigned char const* report, std::size_t length) = 0;
    virtual void close(int descriptor) = 0;
    // The pause between attempts to open a device held elsewhere.
    virtual void sleep(unsigned int milliseconds) = 0;

    // The backend that devices opened from now on use; the Linux one when
    // none is installed. Devices keep the backend they were opened with.
    static std::shared_ptr<Backend> Installed();
    // Installs a backend (null: the Linux one again); returns the previous.
    static std::shared_ptr<Backend> Install(std::shared_ptr<Backend> backend);
};

} // namespace HID
} // namespace Orvo
