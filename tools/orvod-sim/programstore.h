// The store of training programs that the units after the Finch keep alike:
// up to 35 programs packed from slot 0 on, each a 112-byte header and up to
// five 44-byte phase records. Amount 200, header read 234 and write 199,
// phase read 235 and write 206, delete 233 (the later programs move down),
// link 256 (the header's sport byte) and the finishing command 231.
// Programs count from 0, phases from 1. The owner locks around it.
#pragma once

#include "tools/orvod-sim/codec.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orvodsim {

// One stored training program: its header and five phase records (those
// beyond the header's phase count unused).
struct StoredProgram {
    static constexpr std::size_t HeaderLength = 112;
    static constexpr std::size_t PhaseLength = 44;
    static constexpr std::size_t Phases = 5;
    Bytes header = Bytes(HeaderLength, 0);
    std::vector<Bytes> phases = std::vector<Bytes>(Phases, Bytes(PhaseLength, 0));
};

class ProgramStore {
public:
    static constexpr std::size_t Slots = 35;

    // What `code` answers: none when the code is not the store's, else the
    // reply payload, or none inside for a failed record (a payload that does
    // not fit, a slot or phase out of place).
    std::optional<std::optional<Bytes>> answer(std::uint16_t code, Bytes const& payload);

    std::vector<StoredProgram> const& programs() const { return programs_; }
    // Beyond 35 programs the rest is dropped.
    void set(std::vector<StoredProgram> const& programs);

private:
    std::vector<StoredProgram> programs_;
};

} // namespace orvodsim
