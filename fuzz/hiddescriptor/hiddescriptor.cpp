// HID report descriptors as a device hands them over, and the report
// helpers that work from what the parser made of them.
//
// Input: the descriptor itself. Its last four bytes also name the usage
// page and usage (little-endian) that the helpers look up in a report of
// each kind, filled from the input.
#include "liborvo/hid/descriptor.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace HID = Orvo::HID;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    HID::Descriptor descriptor;
    bool const parsed = descriptor.parse(data, size);
    for (int kind = 0; kind <= HID::Descriptor::Kinds; ++kind) {
        std::size_t const length = descriptor.length(kind);
        // A refused descriptor leaves nothing behind; a taken one gives
        // reports no longer than the limit.
        if ((!parsed && length != 0) || length > HID::Descriptor::MaximumReport)
            std::abort();
    }
    if (!parsed && descriptor.numbered())
        std::abort();
    if (!parsed || size < 4)
        return 0;

    std::uint16_t const page = static_cast<std::uint16_t>(data[size - 4] | data[size - 3] << 8);
    std::uint16_t const usage = static_cast<std::uint16_t>(data[size - 2] | data[size - 1] << 8);
    for (int kind = 0; kind < HID::Descriptor::Kinds; ++kind) {
        std::size_t const length = descriptor.length(kind);
        if (length == 0)
            continue;
        // Exactly as long as the kind's reports: a vector of that size, so
        // that a helper reaching past it is caught.
        std::vector<unsigned char> report(length);
        for (std::size_t i = 0; i < length; ++i)
            report[i] = data[i % size];
        std::uint8_t const id = report[0];
        (void)descriptor.init(kind, id, report.data(), report.size());
        report[0] = id;
        for (std::uint16_t const wanted : {std::uint16_t(1), std::uint16_t(8), std::uint16_t(64)}) {
            std::vector<unsigned char> buffer(wanted, 0);
            if (descriptor.get(kind, page, usage, report.data(), report.size(), buffer.data(),
                               wanted) == HID::Status::Success)
                (void)descriptor.set(kind, page, usage, report.data(), report.size(), buffer.data(),
                                     wanted);
        }
        // A report one byte short is refused, never read.
        if (descriptor.init(kind, id, report.data(), report.size() - 1) == HID::Status::Success)
            std::abort();
    }
    return 0;
}
