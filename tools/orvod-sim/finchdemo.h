// The Finch the demo mounts: the emulator with its fixed rider and bikes
// and three rides made by the file writer.
#pragma once

#include "tools/orvod-sim/finch.h"

#include <cstdint>
#include <memory>

namespace orvodsim {

// The firmware release the rides were written for: BCD digits of bytes 2-5
// of the Attach identification, least significant first.
constexpr std::uint8_t DemoFinchRelease[4] = {0x01, 0x02, 0x03, 0x04};

std::unique_ptr<FinchDevice> DemoFinch();

} // namespace orvodsim
