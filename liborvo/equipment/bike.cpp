// The bike parts' setters and all-or-nothing assignments.
#include "liborvo/equipment/bike.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Equipment {

// Sets and copies wheels, chains and the bikes made of them, where a field or part may refuse a
// value by throwing. Setters hand the value straight to the field's own assignment. Whole
// assignments work upwards: a bike assigns its chain, then its wheel, through their operators, and
// undoes the chain if the wheel is refused.
Wheel::Wheel() : perimeter_() {}

Wheel::Wheel(Limited<Length::Sample> const& perimeter) : perimeter_(perimeter) {}

Wheel::Wheel(Wheel const& other) = default;

Wheel::~Wheel() {}

void Wheel::perimeter(Length::Sample const& perimeter) {
    perimeter_ = perimeter;
}

Wheel& Wheel::operator=(Wheel const& other) {
    if (this != &other)
        Detail::AssignOrRefuse(other, [&] { perimeter_ = other.perimeter_; });
    return *this;
}

Chain::Chain() : span_(), length_(), weight_() {}

Chain::Chain(Limited<Length::Sample> const& span, Limited<Length::Sample> const& length,
             Limited<Weight::Sample> const& weight)
    : span_(span), length_(length), weight_(weight) {}

Chain::Chain(Chain const& other) = default;

Chain::~Chain() {}

void Chain::span(Length::Sample const& span) {
    span_ = span;
}

void Chain::length(Length::Sample const& length) {
    length_ = length;
}

void Chain::weight(Weight::Sample const& weight) {
    weight_ = weight;
}

Chain& Chain::operator=(Chain const& other) {
    if (this == &other)
        return *this;
    // Only fields that a later refusal could leave changed are saved. weight_ is assigned last and
    // needs no copy; a field assigned after it would make one necessary.
    Limited<Length::Sample> const span(span_);
    Limited<Length::Sample> const length(length_);
    Detail::AssignOrRestore(
        other,
        [&] {
            span_ = other.span_;
            length_ = other.length_;
            weight_ = other.weight_;
        },
        [&] {
            Detail::Restore(span_, span);
            Detail::Restore(length_, length);
        });
    return *this;
}

Bike::Bike() : chain_(), wheel_() {}

Bike::Bike(Wheel const& wheel) : chain_(), wheel_(wheel) {}

Bike::Bike(Chain const& chain, Wheel const& wheel) : chain_(chain), wheel_(wheel) {}

Bike::Bike(Bike const& other) = default;

Bike::~Bike() {}

void Bike::chain(Chain const& chain) {
    chain_ = chain;
}

void Bike::wheel(Wheel const& wheel) {
    wheel_ = wheel;
}

Bike& Bike::operator=(Bike const& other) {
    if (this == &other)
        return *this;
    // Chain's assignment undoes only its own failures, so a wheel refused after the chain was
    // accepted needs this copy.
    Chain const chain(chain_);
    Detail::AssignOrRestore(
        other,
        [&] {
            chain_ = other.chain_;
            wheel_ = other.wheel_;
        },
        [&] { Detail::Restore(chain_, chain); });
    return *this;
}

} // namespace Equipment

// The empty argument drops extern, which turns the header's list of declarations into the
// instantiations themselves.
ORVO_EQUIPMENT_BIKE_INSTANCES()

} // namespace Orvo
