// Orvo::Build: the library's own build data, fixed when it was built, and
// the one-line identity that the service and console-program frameworks
// write to the log when they start. Each value is made at its first use
// and kept for the life of the process.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/export.h"
#include "liborvo/system/version.h"

#include <string>

namespace Orvo {
namespace Build {

// The toolchain that built the library, between a back-quote and an
// apostrophe.
ORVO_EXPORT std::u16string const& Compiler();
// 2013-02-26 16:11:10.
ORVO_EXPORT DateTime const& Timestamp();
// 3.5.0, read from the library's location in its repository.
ORVO_EXPORT ::Orvo::Version const& Version();
// 4:1583M.
ORVO_EXPORT ::Orvo::Revision const& Revision();
// "Distribution build of liborvo-3.5.0-r1583 (modified) / <compiler>
// (2013-02-26 16:11:10)".
ORVO_EXPORT std::u16string const& Tag();

} // namespace Build
} // namespace Orvo
