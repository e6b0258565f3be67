// The simulator's script reader: any text either reads as a script or is
// refused with the reader's error naming the script and the line.
#include "tools/orvod-sim/script.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<char const*>(data), size));
    try {
        orvodsim::Script const script = orvodsim::Script::parse(in, "fuzz.sim");
        (void)script.size();
    } catch (std::runtime_error const& e) {
        if (std::string(e.what()).find("fuzz.sim") == std::string::npos)
            std::abort();
    }
    return 0;
}
