// The Egret's program slots: the Heron's, with the Egret's sport record
// read beside the limits.
#include "liborvo/egret/commands.h"
#include "liborvo/egret/features.h"

namespace Orvo {
namespace Egret {
namespace Exercise {

::Orvo::Exercise::Setup const& Scheduler::Default() {
    return ::Orvo::Heron::Exercise::Scheduler::Default();
}

Scheduler::Scheduler() : ::Orvo::Heron::Exercise::Scheduler(true) {}

Scheduler::~Scheduler() {}

void Scheduler::limits(std::uint8_t& maximum, bool& imperial) {
    Sport::Read::Command sportRead(0);
    Sport::Read::Reply sportReply(sportRead);
    readLimits(maximum, imperial, sportRead, sportReply);
}

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
