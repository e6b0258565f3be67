// The whole-file download of a Heron exercise: its size in one exchange,
// then every chunk of it in a second one.
#pragma once

#include "liborvo/system/export.h"

#include <vector>

namespace Orvo {
namespace Gannet {
class Monitor;
}
namespace Heron {
namespace Exercise {

// Appends file `file` of the unit to `bytes`. Failures leave as the
// exchanges of the Heron monitor report them; a size whose chunks would not
// fit one exchange is refused with Orvo::Connection::Exception before
// anything is asked for.
ORVO_EXPORT void Download(Gannet::Monitor const& monitor, unsigned int file,
                          std::vector<unsigned char>& bytes);

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
