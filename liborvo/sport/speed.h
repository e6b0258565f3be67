// Orvo::Sport::Speed::Unit: whether a sport shows its speed as a speed or as
// a pace. Phase targets and sport profiles hold it as an Enum of the units
// the device offers.
#pragma once

#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"

#include <cstdint>

namespace Orvo {
namespace Sport {
namespace Speed {

enum Unit : std::uint32_t {
    AsSpeed = 0,
    AsPace = 1,
};

} // namespace Speed
} // namespace Sport

#define ORVO_SPORT_SPEED_INSTANCES(Extern)                                                         \
    Extern template class Exception::NotFound<Sport::Speed::Unit>;                                 \
    Extern template class Exception::Argument<Sport::Speed::Unit&>;                                \
    Extern template class Exception::Argument<Enum<Sport::Speed::Unit>&>;

ORVO_SPORT_SPEED_INSTANCES(extern)

} // namespace Orvo
