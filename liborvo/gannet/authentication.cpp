// The authentication request's payload, outcome and wait.
#include "liborvo/gannet/authentication.h"

#include "liborvo/gannet/handover.h"

#include "liborvo/system/error.h"
#include "liborvo/system/uptime.h"

namespace Orvo {
namespace Gannet {

Authentication::Authentication(std::uint64_t session, std::vector<unsigned char> const& address,
                               std::string const& password, std::string const& code)
    : session_(session), address_(address), password_(password), code_(code), status_(0),
      queued_(0), elapsed_(0), id_(0) {}

Authentication::~Authentication() {}

Bytes Authentication::prepare(std::uint64_t id) {
    done_.reset();
    auto hold = mutex_.lock();
    id_ = id;
    payload_.assign(address_.begin(), address_.end());
    payload_.append(code_.begin(), code_.end());
    payload_.append(password_.begin(), password_.end());
    elapsed_ = 0;
    queued_ = ::Orvo::System::Uptime();
    return payload_;
}

void Authentication::stop() {
    elapsed_ = queued_ > 0 ? ::Orvo::System::Uptime() - queued_ : 0;
}

// Under the lock, for a waiter that sees the status without the event (see
// Await).
void Authentication::fail(std::uint32_t status) {
    auto hold = mutex_.lock();
    stop();
    status_ = status;
    done_.cancel();
}

void Authentication::succeed(std::string const& password) {
    {
        auto hold = mutex_.lock();
        stop();
        password_ = password;
    }
    // The last touch: the waiter returns only through the event.
    done_.signal();
}

void Authentication::wait() {
    Await(mutex_, status_, done_, ::Orvo::System::Event::Infinite());
}

long long Authentication::elapsed() const {
    auto hold = mutex_.lock();
    return elapsed_;
}

} // namespace Gannet
} // namespace Orvo
