// Pieces of the device access that its platform code and its tests share:
// the two forms of path that name a device, and the error codes that the
// report helpers report for each status.
#pragma once

#include "liborvo/hid/descriptor.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <string>

namespace Orvo {
namespace HID {

// The vendor and product numbers of a device interface path. The form
// "\\?\hid#vid_" number "&pid_" number is matched character by character
// (so capitals are refused); each number is up to four non-blank
// characters after optional blanks, read as hexadecimal up to the first
// character that is no hex digit. Anything after the product is the path's
// own business. False when the path is not of this form.
ORVO_EXPORT bool InterfaceNumbers(std::u16string const& path, std::uint16_t& vendor,
                                  std::uint16_t& product);

// Whether `path` names a hidraw entry right inside `folder`.
ORVO_EXPORT bool FolderNode(std::string const& path, std::string const& folder);

enum class Helper { Get, Set, Init };

// The error code that a report helper reports for a failure status.
ORVO_EXPORT std::uint32_t HelperError(Status status, Helper helper) noexcept;

} // namespace HID
} // namespace Orvo
