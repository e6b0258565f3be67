// The whole-file download of the models after the Finch: the file's size in
// one exchange, then every chunk of it in a second one. The models differ
// only in the chunk length.
#pragma once

#include "liborvo/system/export.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Gannet {
class Monitor;
}
namespace Finch {

// Appends file `file` of the unit to `bytes`, asked for in chunks of
// `chunk` bytes while more than a chunk is left, then the rest (a file of
// no bytes is one chunk of none). Failures leave as the link guard reports
// them, each with the status of the transaction that failed; a size whose
// chunks would not fit one exchange is refused with
// Orvo::Connection::Exception before anything is asked for.
ORVO_EXPORT void Download(::Orvo::Gannet::Monitor const& monitor, unsigned int file,
                          std::uint32_t chunk, std::vector<unsigned char>& bytes);

} // namespace Finch
} // namespace Orvo
