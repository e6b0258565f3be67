// The platform object that the copies of an Orvo::HID::Device share: the
// open device under its mutex, the cancel and synchronize events as event
// descriptors, the parsed report descriptor and the backend it came from.
#pragma once

#include "liborvo/hid/backend.h"
#include "liborvo/hid/descriptor.h"
#include "liborvo/hid/device.h"
#include "liborvo/system/mutex/synced.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Orvo {
namespace HID {

class Device::Platform {
public:
    explicit Platform(std::shared_ptr<Backend> backend) : backend(std::move(backend)) {}
    Platform(Platform const&) = delete;
    Platform& operator=(Platform const&) = delete;
    // Closes the device under its mutex, then both events.
    ~Platform();

    enum class Operation { Read, Watch, Write };
    // The one procedure of reading, watching and writing.
    unsigned int transfer(Operation operation, unsigned char* report, std::size_t length,
                          unsigned int timeout);

    std::atomic<std::int32_t> references{1};
    System::Synced<int> handle{-1};
    // Set until reset; set until a watch consumes it.
    int cancel = -1;
    int synchronize = -1;
    Descriptor descriptor;
    std::shared_ptr<Backend> backend;
};

} // namespace HID
} // namespace Orvo
