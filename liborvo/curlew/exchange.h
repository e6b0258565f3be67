// How a Curlew-family monitor runs one command: a transaction of its own,
// under the link guard of the Finch family's framing, refusing a reply the
// service marks as failed (finch/guard.h, Answer).
#pragma once

#include "liborvo/finch/guard.h"

namespace Orvo {
namespace Curlew {

inline void Exchange(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
                     ::Orvo::Gannet::Response& response) {
    ::Orvo::Finch::Answer(monitor, request, response);
}

} // namespace Curlew
} // namespace Orvo
