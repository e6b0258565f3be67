// Orvo::HID::Descriptor: what the device access needs of a HID report
// descriptor (the value fields of each report with their usages, bit
// positions and sizes, and the report lengths of each kind) and the report
// helpers that work on it: an empty report for an id, and the copying of a
// value array out of a report or into it. Everything a device sends is
// checked before use: a malformed descriptor is refused, and no field is
// read or written outside its report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Orvo {
namespace HID {

// Outcome of a report helper; the device turns it into its error code.
enum class Status {
    Success,
    InvalidPreparsedData,
    InvalidReportType,
    InvalidReportLength,
    UsageNotFound,
    BufferTooSmall,
    IncompatibleReportId,
    NotValueArray,
    ReportDoesNotExist,
    NotImplemented,
};

class Descriptor {
public:
    // Report kinds: input, output, feature.
    static constexpr int Kinds = 3;

    // The longest descriptor taken, the largest report (with its id byte)
    // and the widest field element, as the kernel's HID layer limits them.
    static constexpr std::size_t MaximumLength = 4096;
    static constexpr std::size_t MaximumReport = 16384;
    static constexpr std::uint32_t MaximumSize = 256;

    // False when the bytes are not a descriptor this parser can follow; the
    // object is then left empty.
    bool parse(unsigned char const* bytes, std::size_t length);

    // Whether reports carry an id byte of their own on the wire.
    bool numbered() const noexcept { return numbered_; }
    // The length of a report of a kind with its leading id byte: that of
    // the longest report of the kind, 0 when the kind has none.
    std::size_t length(int kind) const noexcept;

    Status init(int kind, std::uint8_t id, unsigned char* report, std::size_t length) const;
    Status get(int kind, std::uint16_t page, std::uint16_t usage, unsigned char const* report,
               std::size_t length, unsigned char* buffer, std::uint16_t size) const;
    Status set(int kind, std::uint16_t page, std::uint16_t usage, unsigned char* report,
               std::size_t length, unsigned char const* values, std::uint16_t size) const;

private:
    // A run of report elements of one usage.
    struct Field {
        int kind;
        std::uint8_t id;
        std::uint16_t page;
        std::uint16_t usage;
        std::uint32_t offset; // bits, from the first byte after the id
        std::uint32_t size;   // bits of one element
        std::uint32_t count;
    };

    // Whether a report has the length of its kind, or why not.
    Status fits(int kind, unsigned char const* report, std::size_t length) const;
    // The field of a usage for a report, or the status that says why none
    // can be used with the report and the buffer of `size` bytes.
    Status find(int kind, std::uint16_t page, std::uint16_t usage, unsigned char const* report,
                std::size_t length, void const* buffer, std::uint16_t size,
                Field const*& found) const;

    bool numbered_ = false;
    std::vector<Field> fields_;
    // Bits of each report by kind and id.
    std::map<std::pair<int, std::uint8_t>, std::uint32_t> bits_;
};

} // namespace HID
} // namespace Orvo
