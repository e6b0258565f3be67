// The emulated Egret's training programs, kept in the family's program
// store, and its four sport profiles, whose records the program writes read
// beside the settings.
#include "tools/orvod-sim/egret.h"

namespace orvodsim {

std::optional<std::optional<Bytes>> EgretDevice::keepPrograms(std::uint16_t code,
                                                              Bytes const& payload) {
    // The units byte 47 is the settings store's.
    if (sports_.handles(code) && !store_.reads(code))
        return std::optional<std::optional<Bytes>>(std::in_place, sports_.respond(code, payload));
    return programs_.answer(code, payload);
}

EgretSports EgretDevice::sports() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return sports_;
}

void EgretDevice::editSports(std::function<void(EgretSports&)> const& edit) {
    std::lock_guard<std::mutex> hold(mutex_);
    edit(sports_);
}

std::vector<StoredProgram> EgretDevice::programs() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return programs_.programs();
}

void EgretDevice::setPrograms(std::vector<StoredProgram> const& programs) {
    std::lock_guard<std::mutex> hold(mutex_);
    programs_.set(programs);
}

void EgretDevice::blankCode(std::uint16_t code, bool blank) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (blank)
        blanking_.insert(code);
    else
        blanking_.erase(code);
}

} // namespace orvodsim
