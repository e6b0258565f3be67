// The packed program store: each code checks its payload's length and the
// slot and phase it names before it reads or changes anything.
#include "tools/orvod-sim/programstore.h"

#include <algorithm>

namespace orvodsim {

namespace {
constexpr std::size_t StoredSportAt = 30; // in the header
} // namespace

std::optional<std::optional<Bytes>> ProgramStore::answer(std::uint16_t code, Bytes const& payload) {
    using Kept = std::optional<std::optional<Bytes>>;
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
                                        : Bytes(StoredProgram::HeaderLength, 0));
    case 235: // phase record
        if (payload.size() != 2 || payload[0] >= Slots || payload[1] == 0 ||
            payload[1] > StoredProgram::Phases)
            return refused;
        return Kept(payload[0] < stored ? programs_[payload[0]].phases[payload[1] - 1]
                                        : Bytes(StoredProgram::PhaseLength, 0));
    case 199: { // header write: the slot, then the header; the slot after the
                // last stored program appends one
        if (payload.size() != 1 + StoredProgram::HeaderLength || payload[0] > stored ||
            payload[0] >= Slots)
            return refused;
        if (payload[0] == stored)
            programs_.emplace_back();
        Bytes& header = programs_[payload[0]].header;
        std::copy(payload.begin() + 1, payload.end(), header.begin());
        return Kept(Bytes());
    }
    case 206: // phase write: the slot, the phase, then the record
        if (payload.size() != 2 + StoredProgram::PhaseLength || payload[0] >= stored ||
            payload[1] == 0 || payload[1] > StoredProgram::Phases)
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
        programs_[payload[0]].header[StoredSportAt] = payload[1];
        return Kept(Bytes());
    case 231: // ends a series of program changes
        if (!payload.empty())
            return refused;
        return Kept(Bytes());
    default:
        return std::nullopt;
    }
}

void ProgramStore::set(std::vector<StoredProgram> const& programs) {
    programs_ = programs;
    if (programs_.size() > Slots)
        programs_.resize(Slots);
}

} // namespace orvodsim
