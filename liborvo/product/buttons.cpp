// The button settings' setter and all-or-nothing assignment.
#include "liborvo/product/buttons.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Product {

// Holds the optional key sound and leaves its rules to Optional: the setter and the assignment
// both go through it, and a refused assignment puts the earlier sound back.
Buttons::Buttons() : sound_() {}

Buttons::Buttons(Optional<bool> const& sound) : sound_(sound) {}

Buttons::Buttons(Buttons const& other) = default;

Buttons::~Buttons() {}

void Buttons::sound(bool const& on) {
    sound_ = on;
}

bool Buttons::operator==(Buttons const& other) const {
    return sound_.value() == other.sound_.value();
}

bool Buttons::operator!=(Buttons const& other) const {
    return !(*this == other);
}

Buttons& Buttons::operator=(Buttons const& other) {
    if (this == &other)
        return *this;
    // A copy of this one field is enough for the restore, as it is the whole state.
    Optional<bool> const sound(sound_);
    Detail::AssignOrRestore(
        other, [&] { sound_ = other.sound_; }, [&] { Detail::Restore(sound_, sound); });
    return *this;
}

} // namespace Product

// With no argument the macro defines the instances that the header only declares extern.
ORVO_PRODUCT_BUTTONS_INSTANCES()

} // namespace Orvo
