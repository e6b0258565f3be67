// The look-up of the pictograms made at build time.
#include "tools/orvod-sim/pictograms.h"

#include <stdexcept>

namespace orvodsim {

Pictogram const& sportPictogram(std::string const& name) {
    for (std::size_t i = 0; i < kSportPictogramCount; ++i)
        if (name == kSportPictograms[i].name)
            return kSportPictograms[i];
    throw std::out_of_range("no sport pictogram " + name);
}

} // namespace orvodsim
