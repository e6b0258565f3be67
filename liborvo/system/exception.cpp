// Out-of-line parts of the core exception kinds, so their type information
// and virtual tables live in the library.
#include "liborvo/system/exception.h"

namespace Orvo {
namespace Exception {

Abstract::~Abstract() {
    delete cause_;
}

Abstract* Clone(Abstract const& e) {
    return e.clone();
}

Argument<void>::~Argument() {}

char const* Argument<void>::name() const noexcept {
    return Demangle(typeid(*this));
}

Abstract* Argument<void>::clone() const {
    return cause() ? new Argument(position_, *cause()) : new Argument(position_);
}

Argument<void> Argument<void>::renumbered(unsigned int offset) const {
    if (cause())
        return Argument(position_ + offset, *cause());
    return Argument(position_ + offset);
}

Conflict<void>::~Conflict() {}

char const* Conflict<void>::name() const noexcept {
    return Demangle(typeid(*this));
}

Abstract* Conflict<void>::clone() const {
    return cause() ? new Conflict(*cause()) : new Conflict();
}

} // namespace Exception
} // namespace Orvo
