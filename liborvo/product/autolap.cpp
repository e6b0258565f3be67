// The automatic lap's setters and all-or-nothing assignment.
#include "liborvo/product/autolap.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Product {

// Keeps the automatic lap's switch and distance, each with its own limits, and has the setters
// pass new values to those fields for checking. Assignment changes the two in turn and puts both
// back if either is refused.
Autolap::Autolap() : state_(), distance_() {}

Autolap::Autolap(Enum<State> const& state, Limited<Distance::Sample> const& distance)
    : state_(state), distance_(distance) {}

Autolap::Autolap(Autolap const& other) = default;

Autolap::~Autolap() {}

void Autolap::state(State const& state) {
    state_ = state;
}

void Autolap::distance(Distance::Sample const& distance) {
    distance_ = distance;
}

bool Autolap::operator==(Autolap const& other) const {
    return state_.value() == other.state_.value() && distance_.value() == other.distance_.value();
}

bool Autolap::operator!=(Autolap const& other) const {
    return !(*this == other);
}

Autolap& Autolap::operator=(Autolap const& other) {
    if (this == &other)
        return *this;
    Autolap const saved(*this);
    Detail::AssignOrRestore(
        other,
        [&] {
            state_ = other.state_;
            distance_ = other.distance_;
        },
        [&] {
            // If the state went from Off to On and the distance was then out of range, the state
            // returns to Off too.
            Detail::Restore(state_, saved.state_);
            Detail::Restore(distance_, saved.distance_);
        });
    return *this;
}

} // namespace Product

// The empty argument drops extern, so the templates the header declares are instantiated here.
ORVO_PRODUCT_AUTOLAP_INSTANCES()

} // namespace Orvo
