// TCP input and output and the client: the platform results and system
// exceptions become the network exceptions that callers catch.
#include "liborvo/net/tcp.h"

#include "liborvo/net/exception.h"
#include "liborvo/net/slave/platform_linux.h"
#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/uptime.h"

#include <sys/socket.h>

namespace Orvo {
namespace Net {
namespace TCP {

namespace {

// Gives each handle an endpoint of its own; a null pointer, meaning not connected, stays null.
std::unique_ptr<IP::V4::Endpoint> copy(std::unique_ptr<IP::V4::Endpoint> const& endpoint) {
    return endpoint ? std::make_unique<IP::V4::Endpoint>(*endpoint) : nullptr;
}

// Runs one receive or send and reports its failures as network exceptions.
template <typename Step>
unsigned int transfer(Step step, bool receiving) {
    Net::Slave::Platform::Result result;
    // Failures arrive in two ways: thrown by the step, translated here, or as a code in the
    // result, translated by the switch below.
    try {
        result = step();
    } catch (System::Busy const& e) {
        throw Net::Busy(e);
    } catch (System::Done const& e) {
        throw Net::Reset(e);
    } catch (System::Canceled const& e) {
        throw Net::Shutdown(e);
    } catch (System::Inaccessible const& e) {
        throw ::Orvo::Exception::Argument<void>(0, e);
    } catch (System::Exception const& e) {
        throw Net::Exception(e);
    }
    switch (result.error) {
    case 0:
        // A count of 0 is passed on as it is: that is how a time-out that ran out reaches the
        // caller.
        return result.count;
    case 10050:
    case 10052:
    case 10053:
        throw Net::Unreachable();
    case 10060:
        // On a receive this is the connection itself timing out, not the caller's time-out, which
        // comes back as a count of 0 without an error.
        if (receiving)
            throw Net::Unreachable();
        break;
    case 10054:
        throw Net::Reset();
    case 10057:
        throw Net::Unbound();
    }
    // Takes the codes without a case, such as 10040, and 10060 on a send.
    throw Net::Exception(System::Exception(static_cast<int>(result.error)));
}

} // namespace

Slave::Slave(Slave const& other) : Net::Slave(other), endpoint_(copy(other.endpoint_)) {}

Slave& Slave::operator=(Slave const& other) {
    if (this != &other) {
        // The copy comes first because its allocation may throw; this handle then still has its
        // old endpoint and socket. The base assignment that follows cannot throw.
        endpoint_ = copy(other.endpoint_);
        Net::Slave::operator=(other);
    }
    return *this;
}

Slave::~Slave() {}

unsigned int Slave::receive(void* buffer, unsigned int size, unsigned int timeout) {
    Platform* p = slave();
    if (!p)
        throw Unbound();
    // The lambda may capture by reference since transfer runs it before returning. The flag marks
    // a receive, which decides how 10060 is reported.
    return transfer([&] { return p->receive(buffer, size, timeout); }, true);
}

unsigned int Slave::send(void const* data, unsigned int size, unsigned int timeout) {
    Platform* p = slave();
    if (!p)
        throw Unbound();
    return transfer([&] { return p->send(data, size, timeout); }, false);
}

// The reference points into this handle's own endpoint, so it lasts only until the handle is
// assigned to, connects anew or is destroyed.
IP::Endpoint const& Slave::remote() const {
    if (!endpoint_)
        throw Unbound();
    return *endpoint_;
}

void Slave::remote(IP::V4::Endpoint const& peer) {
    endpoint_ = std::make_unique<IP::V4::Endpoint>(peer);
}

Client::Client(IP::Endpoint const& destination) {
    // The check precedes the creation of the socket, so a refused endpoint costs no system call.
    auto const* v4 = dynamic_cast<IP::V4::Endpoint const*>(&destination);
    if (!v4)
        throw Net::Unsupported();
    Linux::OpenTcp([&] {
        // Once adopted, the platform object belongs to the base class: if the next allocation
        // throws, the base destructor releases it and closes the socket.
        adopt(new Net::Slave::Platform(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        destination_ = std::make_unique<IP::V4::Endpoint>(*v4);
    });
}

Client::Client(Client const& other)
    : Slave(other), destination_(copy(other.destination_)), local_(copy(other.local_)) {}

Client& Client::operator=(Client const& other) {
    if (this != &other) {
        destination_ = copy(other.destination_);
        local_ = copy(other.local_);
        Slave::operator=(other);
    }
    return *this;
}

Client::~Client() {}

void Client::connect() {
    IP::V4::Address const& to = destination_->address();
    // The record works both ways: it carries the destination into the platform's connect and comes
    // back holding the socket's own address.
    sockaddr_in address = Linux::ToRecord(*destination_);
    long long start = System::Uptime();
    Net::Slave::Platform::Result result;
    try {
        result = slave()->connect(address);
        // Only a new connection sets the two addresses. On a socket that is already connected the
        // platform returns 10056, so the earlier ones stay and Bound is thrown below.
        if (result.error == 0) {
            local_ = std::make_unique<IP::V4::Endpoint>(Linux::FromRecord(address));
            remote(Linux::FromRecord(slave()->peer()));
        }
    } catch (System::Busy const& e) {
        throw Net::Busy(e);
    } catch (System::Inaccessible const& e) {
        throw IP::V4::Unavailable(to, e);
    } catch (System::Exception const& e) {
        throw Net::Exception(e);
    }
    switch (result.error) {
    case 0:
        return;
    case 10037:
    case 10056:
        throw Bound();
    case 10049:
        throw IP::V4::Unavailable(to);
    case 10050:
    case 10051:
        throw Unreachable();
    case 10060:
        // The system sets the limit, so the time reported is the one measured since just before
        // the attempt.
        throw Net::Timeout(Duration(System::Uptime() - start));
    case 10061:
        throw Refused();
    case 10065:
        throw IP::V4::Unreachable(to);
    }
    // Each code that the platform's connect returns has its case above; this keeps an unexpected
    // one from passing as success.
    throw Net::Exception(System::Exception(59));
}

IP::Endpoint const& Client::local() const {
    if (!local_)
        throw Unbound();
    return *local_;
}

} // namespace TCP
} // namespace Net
} // namespace Orvo
