// The key lock's setters and all-or-nothing assignment.
#include "liborvo/product/keylock.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Product {

// Pairs the lock's type with its state, each checked by its own Enum when written. Assignment
// takes them in that order and undoes both on a refusal.
Keylock::Keylock() : type_(), state_() {}

Keylock::Keylock(Enum<Type> const& type, Enum<State> const& state) : type_(type), state_(state) {}

Keylock::Keylock(Keylock const& other) = default;

Keylock::~Keylock() {}

void Keylock::type(Type const& type) {
    type_ = type;
}

void Keylock::state(State const& state) {
    state_ = state;
}

bool Keylock::operator==(Keylock const& other) const {
    return type_.value() == other.type_.value() && state_.value() == other.state_.value();
}

bool Keylock::operator!=(Keylock const& other) const {
    return !(*this == other);
}

Keylock& Keylock::operator=(Keylock const& other) {
    if (this == &other)
        return *this;
    // Taken before the first change, as the old type is needed again when the type is accepted but
    // the state refused.
    Keylock const saved(*this);
    Detail::AssignOrRestore(
        other,
        [&] {
            type_ = other.type_;
            state_ = other.state_;
        },
        [&] {
            Detail::Restore(type_, saved.type_);
            Detail::Restore(state_, saved.state_);
        });
    return *this;
}

} // namespace Product

// Expands the header's list without extern, which defines the instances in this one place.
ORVO_PRODUCT_KEYLOCK_INSTANCES()

} // namespace Orvo
