// Out-of-line parts of the system exceptions, so their type information and
// virtual tables live in the library.
#include "liborvo/system/error.h"

#include <climits>

namespace Orvo {
namespace System {

using Abstract = ::Orvo::Exception::Abstract;

Exception::Exception() : code_(LastError()), message_(ErrorText(code_)) {}

// The error is read before the cause is cloned: cloning a kind sets the last
// error to the kind's code, and the caller meant the error before that.
Exception::Exception(Abstract const& cause) : Exception(static_cast<int>(LastError()), cause) {}

Exception::Exception(int code)
    : code_(static_cast<std::uint32_t>(code)), message_(ErrorText(code_)) {
    SetLastError(code_);
}

Exception::Exception(int code, Abstract const& cause)
    : Abstract(cause), code_(static_cast<std::uint32_t>(code)), message_(ErrorText(code_)) {
    SetLastError(code_);
}

Exception::Exception(Exception const& other)
    : Exception(static_cast<int>(other.code_), static_cast<Abstract const&>(other)) {}

Exception::~Exception() {}

int Exception::code() const noexcept {
    return code_ > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(code_);
}

char const* Exception::name() const noexcept {
    return Demangle(typeid(*this));
}

Abstract* Exception::clone() const {
    int code = static_cast<int>(code_);
    return cause() ? new Exception(code, *cause()) : new Exception(code);
}

#define ORVO_SYSTEM_KIND_BODY(Class)                                                               \
    Class::~Class() {}                                                                             \
    Abstract* Class::clone() const {                                                               \
        return cause() ? new Class(*cause()) : new Class();                                        \
    }

ORVO_SYSTEM_KIND_BODY(Violation)
ORVO_SYSTEM_KIND_BODY(Unsupported)
ORVO_SYSTEM_KIND_BODY(Unresponsive)
ORVO_SYSTEM_KIND_BODY(Unavailable)
ORVO_SYSTEM_KIND_BODY(Suspended)
ORVO_SYSTEM_KIND_BODY(Incapable)
ORVO_SYSTEM_KIND_BODY(Inaccessible)
ORVO_SYSTEM_KIND_BODY(Done)
ORVO_SYSTEM_KIND_BODY(Canceled)
ORVO_SYSTEM_KIND_BODY(Busy)

Timeout::~Timeout() {}

Abstract* Timeout::clone() const {
    return cause() ? new Timeout(elapsed_, *cause()) : new Timeout(elapsed_);
}

} // namespace System
} // namespace Orvo

#undef ORVO_SYSTEM_KIND_BODY
