// The emulated Heron's store of training programs: up to 35 programs packed
// from slot 0 on, each a header and up to five phase records. Amount 200,
// header read 234 and write 199, phase read 235 and write 206, delete 233
// (the later programs move down), link 256 (the header's sport byte) and the
// finishing command 231. Programs count from 0, phases from 1.
#include "tools/orvod-sim/heron.h"

#include <algorithm>

namespace orvodsim {

namespace {

constexpr std::size_t Slots = 35;
constexpr std::size_t SportAt = 30; // in the header

} // namespace

HeronDevice::Kept HeronDevice::keepPrograms(std::uint16_t code, Bytes const& payload) {
    Kept const refused{std::in_place}; // a failed record
    std::size_t const stored = programs_.size();
    switch (code) {
    case 200: // amount: the count, then a byte the unit leaves 0
        if (!payload.empty())
            return refused;
        return Kept(Bytes{static_cast<std::uint8_t>(stored), 0});
    case 234: // header; an empty slot reads as zeros
        if (payload.size() != 1 || payload[0] >= Slots)
            return refused;
        return Kept(payload[0] < stored ? programs_[payload[0]].header
                                        : Bytes(HeronProgram::HeaderLength, 0));
    case 235: // phase record
        if (payload.size() != 2 || payload[0] >= Slots || payload[1] == 0 ||
            payload[1] > HeronProgram::Phases)
            return refused;
        return Kept(payload[0] < stored ? programs_[payload[0]].phases[payload[1] - 1]
                                        : Bytes(HeronProgram::PhaseLength, 0));
    case 199: { // header write: the slot, then the header; the slot after the
                // last stored program appends one
        if (payload.size() != 1 + HeronProgram::HeaderLength || payload[0] > stored ||
            payload[0] >= Slots)
            return refused;
        if (payload[0] == stored)
            programs_.emplace_back();
        Bytes& header = programs_[payload[0]].header;
        std::copy(payload.begin() + 1, payload.end(), header.begin());
        return Kept(Bytes());
    }
    case 206: // phase write: the slot, the phase, then the record
        if (payload.size() != 2 + HeronProgram::PhaseLength || payload[0] >= stored ||
            payload[1] == 0 || payload[1] > HeronProgram::Phases)
            return refused;
        std::copy(payload.begin() + 2, payload.end(),
                  programs_[payload[0]].phases[payload[1] - 1].begin());
        return Kept(Bytes());
    case 233: // delete
        if (payload.size() != 1 || payload[0] >= stored)
            return refused;
        programs_.erase(programs_.begin() + payload[0]);
        return Kept(Bytes());
    case 256: // link: the slot, then the sport
        if (payload.size() != 2 || payload[0] >= stored)
            return refused;
        programs_[payload[0]].header[SportAt] = payload[1];
        return Kept(Bytes());
    case 231: // ends a series of program changes
        if (!payload.empty())
            return refused;
        return Kept(Bytes());
    default:
        return std::nullopt;
    }
}

std::vector<HeronProgram> HeronDevice::programs() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return programs_;
}

void HeronDevice::setPrograms(std::vector<HeronProgram> const& programs) {
    std::lock_guard<std::mutex> hold(mutex_);
    programs_ = programs;
    if (programs_.size() > Slots)
        programs_.resize(Slots);
}

} // namespace orvodsim
