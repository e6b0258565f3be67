// Out-of-line parts of the network exceptions.
#include "liborvo/net/exception.h"

namespace Orvo {
namespace Net {

using Abstract = ::Orvo::Exception::Abstract;

Exception::~Exception() {}

// The typeid of the dereferenced this is the dynamic type, so a derived class that does not
// override name() still reports its own name.
char const* Exception::name() const noexcept {
    return Demangle(typeid(*this));
}

Abstract* Exception::clone() const {
    // The cause can be null, so it is tested before being dereferenced.
    return cause() ? new Exception(*cause()) : new Exception();
}

Timeout::~Timeout() {}

char const* Timeout::name() const noexcept {
    return Demangle(typeid(*this));
}

// Both branches pass elapsed_, so the clone's duration() equals this one's with or without a
// cause.
Abstract* Timeout::clone() const {
    return cause() ? new Timeout(elapsed_, *cause()) : new Timeout(elapsed_);
}

namespace IP {
namespace V4 {

// Expand this only inside IP::V4: Net and Net::IP have an Unreachable of their own, and the bare
// class name must find the one that stores address_.
#define ORVO_NET_ADDRESS_KIND_BODY(Class)                                                          \
    Class::~Class() {}                                                                             \
    char const* Class::name() const noexcept {                                                     \
        return Demangle(typeid(*this));                                                            \
    }                                                                                              \
    Abstract* Class::clone() const {                                                               \
        return cause() ? new Class(address_, *cause()) : new Class(address_);                      \
    }

ORVO_NET_ADDRESS_KIND_BODY(Unreachable)
ORVO_NET_ADDRESS_KIND_BODY(Unavailable)

} // namespace V4
} // namespace IP
} // namespace Net
} // namespace Orvo

#undef ORVO_NET_ADDRESS_KIND_BODY
