// The sport pictograms the emulated units' preset sports show: the program's
// own sport icons, read from their pictures when the simulator is built (see
// pictograms/make-pictograms.cpp), one bit per pixel. The units' icon
// records are made from them here, with the simulator's own code.
#pragma once

#include "tools/orvod-sim/codec.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvodsim {

struct Pictogram {
    static constexpr unsigned Height = 43;
    static constexpr unsigned MaxWidth = 61;

    char const* name; // the icon's name in the program's icon set ("running")
    unsigned width;
    // Row y (0 at the top): bit x is column x, set where the picture has ink.
    std::uint64_t rows[Height];

    bool pixel(unsigned x, unsigned y) const {
        return x < width && y < Height && ((rows[y] >> x) & 1) != 0;
    }
};

// The table make-pictograms writes into the build folder.
extern Pictogram const kSportPictograms[];
extern std::size_t const kSportPictogramCount;

// The pictogram of that name; throws std::out_of_range for a name the
// simulator was not built with.
Pictogram const& sportPictogram(std::string const& name);

} // namespace orvodsim
