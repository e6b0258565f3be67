// The platform-neutral side of Orvo::HID::Device: the path forms that name
// a device, the report helpers over the parsed report descriptor with the
// error codes of their statuses, and sharing the platform object between
// copies. Opening and the transfers are in platform_linux.cpp.
#include "liborvo/hid/device.h"

#include "liborvo/hid/internal.h"
#include "liborvo/hid/platform.h"
#include "liborvo/system/error.h"
#include "liborvo/system/process/platform_linux.h"

namespace Orvo {
namespace HID {

namespace {

// The six characters that isspace accepts in the C locale. Number skips them before a field and
// ends a field at one.
bool Blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Matches `text` at `at`, moving past it.
bool Literal(std::u16string const& path, std::size_t& at, std::u16string const& text) {
    // Case counts here, so "VID_" does not match "vid_". A path that ends early compares unequal,
    // and since at never passes path.size(), compare cannot throw.
    if (path.compare(at, text.size(), text) != 0)
        return false;
    at += text.size();
    return true;
}

// A number field: optional blanks, then one to four non-blank characters,
// whose leading hex digits give the value.
bool Number(std::u16string const& path, std::size_t& at, std::uint16_t& value) {
    while (at < path.size() && Blank(path[at]))
        ++at;
    std::size_t start = at;
    // Four characters at most keep the value within 16 bits. The width counts non-digits too, so
    // in InterfaceNumbers the vendor field must fill all four: "12&pid_" is taken as "12&p", and
    // the literal that follows no longer matches.
    while (at < path.size() && at - start < 4 && !Blank(path[at]))
        ++at;
    // Only the end of the path leaves the field empty, as the blanks are already skipped.
    if (at == start)
        return false;
    value = 0;
    for (std::size_t i = start; i < at; ++i) {
        char16_t c = path[i];
        unsigned digit = c >= u'0' && c <= u'9'   ? c - u'0'
                         : c >= u'a' && c <= u'f' ? c - u'a' + 10
                         : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                  : 16;
        // A non-digit ends the value but not the field: "04g1" gives 4 with at past all four
        // characters, and "zzzz" gives 0 and still succeeds.
        if (digit == 16)
            break;
        value = static_cast<std::uint16_t>(value * 16 + digit);
    }
    return true;
}

void Throw(Status status, Helper helper) {
    if (status != Status::Success)
        throw System::Exception(static_cast<int>(HelperError(status, helper)));
}

} // namespace

// The outputs are written only after the whole pattern matched, so a failed call leaves them
// alone. Text after the product field is ignored: "\\?\hid#vid_1234&pid_00ab#x" gives 0x1234 and
// 0x00AB.
bool InterfaceNumbers(std::u16string const& path, std::uint16_t& vendor, std::uint16_t& product) {
    std::size_t at = 0;
    std::uint16_t v = 0, p = 0;
    if (!Literal(path, at, u"\\\\?\\hid#vid_") || !Number(path, at, v) ||
        !Literal(path, at, u"&pid_") || !Number(path, at, p))
        return false;
    vendor = v;
    product = p;
    return true;
}

bool FolderNode(std::string const& path, std::string const& folder) {
    std::string prefix = folder;
    // The closing slash keeps folder "/dev" from matching "/devices/x".
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    if (path.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string entry = path.substr(prefix.size());
    // Only direct entries of the folder count, and HidDevice gets the bare name: "/dev/hidraw0" in
    // "/dev" leaves "hidraw0".
    return !entry.empty() && entry.find('/') == std::string::npos &&
           System::Linux::HidDevice(entry.c_str());
}

// The same status can give different codes per helper: BufferTooSmall is 1287 in column 2 and 1629
// in the others. The columns are the numeric values of Helper, so reordering that enum changes the
// codes.
std::uint32_t HelperError(Status status, Helper helper) noexcept {
    int column = static_cast<int>(helper);
    switch (status) {
    case Status::Success:
        return 0;
    case Status::InvalidPreparsedData:
        return 1;
    case Status::InvalidReportType:
    case Status::InvalidReportLength:
        return 87;
    case Status::UsageNotFound:
        return column == 2 ? 1287 : 87;
    case Status::BufferTooSmall:
    case Status::NotValueArray:
        return column == 2 ? 1287 : 1629;
    case Status::IncompatibleReportId:
        return column == 2 ? 1287 : 1630;
    case Status::ReportDoesNotExist:
        return column == 0 ? 1287 : 87;
    case Status::NotImplemented:
        return column == 1 ? 1630 : 1287;
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new Status is not handled above.
    return 1287;
}

Device::Device(Device const& other) = default;
Device& Device::operator=(Device const& other) = default;
Device::~Device() = default;

unsigned int Device::read(Report& report, unsigned int timeout) {
    return platform_->transfer(Platform::Operation::Read, &report[0], report.size(), timeout);
}

unsigned int Device::watch(Report& report, unsigned int timeout) {
    return platform_->transfer(Platform::Operation::Watch, &report[0], report.size(), timeout);
}

unsigned int Device::write(Report const& report, unsigned int timeout) {
    // transfer takes one non-const buffer for every operation, hence the cast. The Write path must
    // not modify these bytes.
    return platform_->transfer(Platform::Operation::Write, const_cast<unsigned char*>(report.data()),
                               report.size(), timeout);
}

unsigned char Device::id(Report const& report) const {
    if (report.empty())
        throw System::Exception(87);
    return report[0];
}

void Device::init(Report& report, unsigned char id, Facility facility) const {
    int kind = static_cast<int>(facility);
    // Checked before the descriptor lookup, with the code HelperError gives InvalidReportType for
    // every helper.
    if (kind < 0 || kind >= Descriptor::Kinds)
        throw System::Exception(87);
    // The report must already have the descriptor's length for this kind. On success all its bytes
    // are zeroed and the id goes into the first.
    Throw(platform_->descriptor.init(kind, id, &report[0], report.size()), Helper::Init);
}

// The length goes to the helpers as a 16-bit number.
void Device::get(Report const& report, std::uint16_t page, std::uint16_t usage, void* buffer,
                 unsigned int length) const {
    // Values come from input reports only, and the report's first byte selects which report's
    // field is used. A length of 65540 arrives as 4, so a longer value array is then refused as
    // BufferTooSmall.
    Throw(platform_->descriptor.get(Input, page, usage, report.data(), report.size(),
                                    static_cast<unsigned char*>(buffer),
                                    static_cast<std::uint16_t>(length)),
          Helper::Get);
}

void Device::set(Report& report, std::uint16_t page, std::uint16_t usage, void const* values,
                 unsigned int length) const {
    // The first byte must already hold the id of an output report with this usage, which init can
    // put there. Only the field's own bits change, so several calls can fill one report, and a
    // refused call leaves it as it was.
    Throw(platform_->descriptor.set(Output, page, usage, &report[0], report.size(),
                                    static_cast<unsigned char const*>(values),
                                    static_cast<std::uint16_t>(length)),
          Helper::Set);
}

} // namespace HID
} // namespace Orvo
