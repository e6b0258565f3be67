// Out-of-line parts of the message-layer exceptions. A copy takes its source
// as cause, as every library exception does; a clone keeps the same chain.
#include "liborvo/petrel/exception.h"

namespace Orvo {
namespace Petrel {

using ::Orvo::Exception::Abstract;

// The cast selects the base constructor that takes a cause. Without it, overload resolution would
// prefer Exception's copy constructor, and the source would not be passed as the cause.
Corrupted::Corrupted(Corrupted const& other)
    : Exception(static_cast<Abstract const&>(other)), code_(other.code_) {}
Corrupted::~Corrupted() {}
// typeid on *this yields the dynamic type, so a further derived class is named even without its
// own override.
char const* Corrupted::name() const noexcept {
    return Demangle(typeid(*this));
}
// Built from the fields, since the copy constructor would add this object as one more link.
// cause() can be null, so it is tested before it is dereferenced.
Abstract* Corrupted::clone() const {
    return cause() ? new Corrupted(code_, *cause()) : new Corrupted(code_);
}

Underflow::Underflow(Underflow const& other)
    : Exception(static_cast<Abstract const&>(other)), minimum_(other.minimum_), size_(other.size_) {
}
Underflow::~Underflow() {}
char const* Underflow::name() const noexcept {
    return Demangle(typeid(*this));
}
Abstract* Underflow::clone() const {
    return cause() ? new Underflow(minimum_, size_, *cause()) : new Underflow(minimum_, size_);
}

Overflow::Overflow(Overflow const& other)
    : Exception(static_cast<Abstract const&>(other)), maximum_(other.maximum_), size_(other.size_) {
}
Overflow::~Overflow() {}
char const* Overflow::name() const noexcept {
    return Demangle(typeid(*this));
}
Abstract* Overflow::clone() const {
    return cause() ? new Overflow(maximum_, size_, *cause()) : new Overflow(maximum_, size_);
}

Inconsistency::Inconsistency(Inconsistency const& other)
    : Exception(static_cast<Abstract const&>(other)), expected_(other.expected_),
      received_(other.received_) {}
Inconsistency::~Inconsistency() {}
char const* Inconsistency::name() const noexcept {
    return Demangle(typeid(*this));
}
// Both codes have the same type, so swapping them would still compile but reverse their meaning.
Abstract* Inconsistency::clone() const {
    return cause() ? new Inconsistency(expected_, received_, *cause())
                   : new Inconsistency(expected_, received_);
}

} // namespace Petrel
} // namespace Orvo
