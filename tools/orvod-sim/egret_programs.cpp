// The emulated Egret's training programs, kept in the family's program
// store.
#include "tools/orvod-sim/egret.h"

namespace orvodsim {

std::vector<StoredProgram> EgretDevice::programs() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return programs_.programs();
}

void EgretDevice::setPrograms(std::vector<StoredProgram> const& programs) {
    std::lock_guard<std::mutex> hold(mutex_);
    programs_.set(programs);
}

} // namespace orvodsim
