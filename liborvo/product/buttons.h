// Orvo::Product::Buttons: the button settings of a training computer: the
// key sound, where the model has one.
#pragma once

#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace Product {

class ORVO_EXPORT Buttons {
public:
    // No key sound.
    Buttons();
    explicit Buttons(Optional<bool> const& sound);
    Buttons(Buttons const& other);
    ~Buttons();

    Optional<bool> const& sound() const noexcept { return sound_; }
    // Without a key sound: Exception::Argument<bool &> caused by
    // Exception::Access.
    void sound(bool const& on);

    // No key sound counts as a sound that is off.
    bool operator==(Buttons const& other) const;
    bool operator!=(Buttons const& other) const;

    // The key sound by Optional's rules (a sound cannot be given to buttons
    // without one). A refusal changes nothing and is thrown as
    // Exception::Argument<Buttons &> over `other`.
    Buttons& operator=(Buttons const& other);

private:
    Optional<bool> sound_;
};

} // namespace Product

#define ORVO_PRODUCT_BUTTONS_INSTANCES(Extern)                                                     \
    Extern template class Optional<Product::Buttons>;                                              \
    Extern template class Exception::Argument<Product::Buttons&>;                                  \
    Extern template class Exception::Argument<Optional<Product::Buttons>&>;

ORVO_PRODUCT_BUTTONS_INSTANCES(extern)

} // namespace Orvo
