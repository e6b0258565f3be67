// One command of a family monitor.
#include "liborvo/curlew/exchange.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/guard.h"

namespace Orvo {
namespace Curlew {

void Exchange(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
              ::Orvo::Gannet::Response& response) {
    ::Orvo::Finch::Exchange(monitor, request, response);
    if (response.failed())
        throw ::Orvo::Connection::Exception();
}

} // namespace Curlew
} // namespace Orvo
