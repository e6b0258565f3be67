// Orvo::Product::Autolap: the automatic lap of a training computer: whether
// a lap is taken every so many kilometres, and that distance within the
// model's range. Product settings and sport profiles both hold one.
#pragma once

#include "liborvo/distance/distance.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"

#include <cstdint>

namespace Orvo {
namespace Product {

class ORVO_EXPORT Autolap {
public:
    enum State : std::uint32_t { Off = 0, On = 1 };

    // State 0 with no states allowed, a distance with no range.
    Autolap();
    Autolap(Enum<State> const& state, Limited<Distance::Sample> const& distance);
    Autolap(Autolap const& other);
    ~Autolap();

    Enum<State> const& state() const noexcept { return state_; }
    Limited<Distance::Sample> const& distance() const noexcept { return distance_; }

    // Exception::Argument<State &> caused by Exception::NotFound<State>.
    void state(State const& state);
    // Exception::Argument<Distance::Sample &> caused by
    // Exception::OutOfRange<Distance::Sample>.
    void distance(Distance::Sample const& distance);

    // The values only; the allowed states and the range play no part.
    bool operator==(Autolap const& other) const;
    bool operator!=(Autolap const& other) const;

    // All or nothing: the state, then the distance, each within this
    // object's own states and range. A refusal puts both back and is thrown
    // as Exception::Argument<Autolap &> over `other`.
    Autolap& operator=(Autolap const& other);

private:
    Enum<State> state_;
    Limited<Distance::Sample> distance_;
};

} // namespace Product

#define ORVO_PRODUCT_AUTOLAP_INSTANCES(Extern)                                                     \
    Extern template class Optional<Product::Autolap>;                                              \
    Extern template class Exception::NotFound<Product::Autolap::State>;                            \
    Extern template class Exception::Argument<Product::Autolap::State&>;                           \
    Extern template class Exception::Argument<Enum<Product::Autolap::State>&>;                     \
    Extern template class Exception::Argument<Product::Autolap&>;                                  \
    Extern template class Exception::Argument<Optional<Product::Autolap>&>;

ORVO_PRODUCT_AUTOLAP_INSTANCES(extern)

} // namespace Orvo
