// Defaults of the request and reply faces.
#include "liborvo/gannet/request.h"

namespace Orvo {
namespace Gannet {

Request::~Request() {}

bool Request::flagged() const {
    return !followers().empty();
}

std::uint32_t Request::primary() const {
    return 0xFFFFFFFFu;
}

std::uint32_t Request::secondary() const {
    return 0;
}

std::vector<Request*> const& Request::followers() const {
    // Never destroyed: link threads may still ask while statics go at exit.
    static std::vector<Request*> const* const none = new std::vector<Request*>();
    return *none;
}

Response::~Response() {}

std::uint32_t Response::minimum() const {
    return 0;
}

std::uint32_t Response::maximum() const {
    return 0xFFFFFFFFu;
}

} // namespace Gannet
} // namespace Orvo
