// Orvo::Activity::Level: how active its owner is in the long run, as a
// training computer keeps it with the user's settings.
#pragma once

#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"

#include <cstdint>

namespace Orvo {
namespace Activity {

enum Level : std::uint32_t { Low = 0, Moderate = 1, High = 2, Top = 3 };

} // namespace Activity

#define ORVO_ACTIVITY_LEVEL_INSTANCES(Extern)                                                      \
    Extern template class Exception::NotFound<Activity::Level>;                                    \
    Extern template class Exception::Argument<Activity::Level&>;                                   \
    Extern template class Exception::Argument<Enum<Activity::Level>&>;

ORVO_ACTIVITY_LEVEL_INSTANCES(extern)

} // namespace Orvo
