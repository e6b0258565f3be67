// The signal mask's sets and the handlers' virtual tables.
#include "liborvo/system/signal/signal.h"

#include "liborvo/system/error.h"

namespace Orvo {
namespace System {
namespace Signal {

Mask::Mask() : signals_(std::make_unique<std::set<int>>()) {}

// Leaves the pointer null, unlike Mask(), whose empty set masks nothing.
Mask::Mask(bool) {}

Mask::Mask(int signal) : signals_(std::make_unique<std::set<int>>()) {
    signals_->insert(signal);
}

Mask::Mask(std::set<int> const& signals) : signals_(std::make_unique<std::set<int>>(signals)) {}

Mask::Mask(int const* first, int const* last)
    : signals_(std::make_unique<std::set<int>>(first, last)) {}

// The delegated constructor has finished by the time check() runs, so when it throws, the
// destructor still runs and frees the set.
Mask::Mask(bool every, How how) : Mask(every) {
    check(how);
}

Mask::Mask(int signal, How how) : Mask(signal) {
    check(how);
}

Mask::Mask(std::set<int> const& signals, How how) : Mask(signals) {
    check(how);
}

Mask::Mask(int const* first, int const* last, How how) : Mask(first, last) {
    check(how);
}

Mask::Mask(Mask const& other)
    : signals_(other.signals_ ? std::make_unique<std::set<int>>(*other.signals_) : nullptr) {}

Mask& Mask::operator=(Mask const& other) {
    // The new set is built before the old one is released, so running out of memory leaves this
    // mask as it was.
    if (this != &other)
        signals_ = other.signals_ ? std::make_unique<std::set<int>>(*other.signals_) : nullptr;
    return *this;
}

Mask::~Mask() {}

// The number isn't checked for being a real signal: a mask without a set answers true even for -1.
bool Mask::masked(int signal) const {
    return !signals_ || signals_->count(signal) != 0;
}

void Mask::check(How how) {
    if (how != 0)
        throw Unsupported();
}

Handler::~Handler() {}

Endure::~Endure() {}

Ignore::~Ignore() {}

} // namespace Signal
} // namespace System
} // namespace Orvo
