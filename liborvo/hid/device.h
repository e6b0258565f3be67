// Orvo::HID::Device: direct access to one HID device for clients of the
// library. It opens the device after checking its vendor and product
// numbers, reads and writes whole reports with a time-out, can be
// interrupted from another thread, and packs and unpacks value arrays of
// reports through the device's report descriptor. Copies share one open
// device, which closes when the last copy goes.
#pragma once

#include "liborvo/system/counted.h"
#include "liborvo/system/export.h"
#include "liborvo/system/resource.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Orvo {
namespace HID {

class ORVO_EXPORT Device {
public:
    // Report kinds, numbered as HID numbers them.
    enum Facility { Input = 0, Output = 1, Feature = 2 };

    using Report = std::basic_string<unsigned char>;

    // The resource must be an Orvo::IO::File naming either a device
    // interface path ("\\?\hid#vid_XXXX&pid_XXXX...") or a hidraw node of
    // the device folder; the device must carry the pair's numbers (vendor,
    // then product). Exclusive access waits up to four seconds for other
    // holders to let go, then throws Orvo::System::Busy.
    Device(System::Resource const& resource, std::pair<std::uint16_t, std::uint16_t> const& ids,
           bool exclusive);
    Device(Device const& other);
    Device& operator=(Device const& other);
    ~Device();

    // The time-out that means none.
    static unsigned int Infinite() noexcept { return 0xFFFFFFFF; }

    // Reads one report into the report's storage, which keeps its size;
    // returns the bytes read, 0 when the time ran out.
    unsigned int read(Report& report, unsigned int timeout);
    // As read, but sync() ends it with 0, and running out of time throws
    // Orvo::System::Timeout.
    unsigned int watch(Report& report, unsigned int timeout);
    // Writes the report (its first byte is the report id); returns the
    // bytes written, 0 when the time ran out.
    unsigned int write(Report const& report, unsigned int timeout);

    // Until reset(), every read, watch and write throws
    // Orvo::System::Canceled, a pending one included. These three take no
    // lock, so another thread may call them while an operation waits.
    void cancel();
    void reset();
    // Ends a pending watch, or the next one, with 0 bytes.
    void sync();

    // Discards the input reports the device has queued.
    void flush();

    // The report's id: its first byte.
    unsigned char id(Report const& report) const;
    // Makes the report an empty report of the kind for the id; the report
    // must have the kind's length.
    void init(Report& report, unsigned char id, Facility facility) const;
    // Copies the value array of a usage out of an input report.
    void get(Report const& report, std::uint16_t page, std::uint16_t usage, void* buffer,
             unsigned int length) const;
    // Copies a value array into an output report.
    void set(Report& report, std::uint16_t page, std::uint16_t usage, void const* values,
             unsigned int length) const;

    class Platform;

private:
    System::Counted<Platform> platform_;
};

} // namespace HID
} // namespace Orvo
