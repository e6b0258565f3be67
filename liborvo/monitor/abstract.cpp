// Out-of-line virtual destructors, so the interfaces' type information lives
// in the library.
#include "liborvo/monitor/abstract.h"
#include "liborvo/monitor/notifications.h"

namespace Orvo {
namespace Monitor {

Abstract::~Abstract() {}

Notifications::~Notifications() {}

} // namespace Monitor
} // namespace Orvo
