// The common base of every web monitor.
#include "corvid/web/monitor/abstract.h"

namespace Corvid {
namespace Monitor {

Abstract::Abstract() : QObject(nullptr) {}

Abstract::~Abstract() {
    disconnect();
}

} // namespace Monitor
} // namespace Corvid
