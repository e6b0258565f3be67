// The emulated Egret's training programs, kept in the family's program
// store, and the records of its four sport profiles, which the program
// writes read beside the settings (all zero here: no sport is set up).
#include "tools/orvod-sim/egret.h"

namespace orvodsim {

namespace {
constexpr std::uint16_t EgretSportRead = 203;
constexpr std::size_t EgretSports = 4;
constexpr std::size_t EgretSportRecord = 256;
} // namespace

std::optional<std::optional<Bytes>> EgretDevice::keepPrograms(std::uint16_t code,
                                                              Bytes const& payload) {
    if (code == EgretSportRead) {
        if (payload.size() != 1 || payload[0] >= EgretSports)
            return std::optional<Bytes>();
        return std::optional<Bytes>(Bytes(EgretSportRecord, 0));
    }
    return programs_.answer(code, payload);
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
