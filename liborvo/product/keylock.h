// Orvo::Product::Keylock: the key lock of a training computer: locked by
// hand or automatically, and whether it is on, each with the model's
// choices.
#pragma once

#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <cstdint>

namespace Orvo {
namespace Product {

class ORVO_EXPORT Keylock {
public:
    enum Type : std::uint32_t { Manual = 0, Automatic = 1 };
    enum State : std::uint32_t { Disabled = 0, Enabled = 1 };

    // Both 0 with no values allowed.
    Keylock();
    Keylock(Enum<Type> const& type, Enum<State> const& state);
    Keylock(Keylock const& other);
    ~Keylock();

    Enum<Type> const& type() const noexcept { return type_; }
    Enum<State> const& state() const noexcept { return state_; }
    // Exception::Argument<Type &> (<State &>) caused by NotFound.
    void type(Type const& type);
    void state(State const& state);

    // The values only; the allowed sets play no part.
    bool operator==(Keylock const& other) const;
    bool operator!=(Keylock const& other) const;

    // All or nothing: the type, then the state, each within this object's
    // own choices. A refusal puts both back and is thrown as
    // Exception::Argument<Keylock &> over `other`.
    Keylock& operator=(Keylock const& other);

private:
    Enum<Type> type_;
    Enum<State> state_;
};

} // namespace Product

#define ORVO_PRODUCT_KEYLOCK_INSTANCES(Extern)                                                     \
    Extern template class Optional<Product::Keylock>;                                              \
    Extern template class Exception::NotFound<Product::Keylock::Type>;                             \
    Extern template class Exception::NotFound<Product::Keylock::State>;                            \
    Extern template class Exception::Argument<Product::Keylock::Type&>;                            \
    Extern template class Exception::Argument<Product::Keylock::State&>;                           \
    Extern template class Exception::Argument<Enum<Product::Keylock::Type>&>;                      \
    Extern template class Exception::Argument<Enum<Product::Keylock::State>&>;                     \
    Extern template class Exception::Argument<Product::Keylock&>;                                  \
    Extern template class Exception::Argument<Optional<Product::Keylock>&>;

ORVO_PRODUCT_KEYLOCK_INSTANCES(extern)

} // namespace Orvo
