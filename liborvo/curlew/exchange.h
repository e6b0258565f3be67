// How a Curlew-family monitor runs one command: a transaction of its own,
// under the link guard of the Finch family's framing (finch/guard.h). A
// reply the service marks as failed holds no answer, though a write's
// acknowledgement of the code alone passes every length check: it leaves
// as an Orvo::Connection::Exception as well, so that no failed write is
// taken for done and no failed read is decoded.
#pragma once

#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/request.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Curlew {

ORVO_EXPORT void Exchange(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
                          ::Orvo::Gannet::Response& response);

} // namespace Curlew
} // namespace Orvo
