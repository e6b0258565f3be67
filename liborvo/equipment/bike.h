// The parts of a bike profile: Orvo::Equipment::Wheel (its circumference),
// Orvo::Equipment::Chain (span, length and weight) and
// Orvo::Equipment::Bike (a chain and a wheel), each held within the limits
// the device allows.
#pragma once

#include "liborvo/distance/length.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"
#include "liborvo/weight/weight.h"

namespace Orvo {
namespace Equipment {

class ORVO_EXPORT Wheel {
public:
    Wheel();
    explicit Wheel(Limited<Length::Sample> const& perimeter);
    Wheel(Wheel const& other);
    ~Wheel();

    Limited<Length::Sample> const& perimeter() const noexcept { return perimeter_; }
    // Refused outside the limit with Exception::Argument<Length::Sample &>.
    void perimeter(Length::Sample const& perimeter);

    // A refusal is thrown as Exception::Argument<Wheel &> over `other`.
    Wheel& operator=(Wheel const& other);

private:
    Limited<Length::Sample> perimeter_;
};

class ORVO_EXPORT Chain {
public:
    Chain();
    Chain(Limited<Length::Sample> const& span, Limited<Length::Sample> const& length,
          Limited<Weight::Sample> const& weight);
    Chain(Chain const& other);
    ~Chain();

    Limited<Length::Sample> const& span() const noexcept { return span_; }
    Limited<Length::Sample> const& length() const noexcept { return length_; }
    Limited<Weight::Sample> const& weight() const noexcept { return weight_; }

    // Refused outside the limit with Exception::Argument over the sample.
    void span(Length::Sample const& span);
    void length(Length::Sample const& length);
    void weight(Weight::Sample const& weight);

    // All or nothing: span, length, weight. A refusal puts span and length
    // back and is thrown as Exception::Argument<Chain &> over `other`.
    Chain& operator=(Chain const& other);

private:
    Limited<Length::Sample> span_;
    Limited<Length::Sample> length_;
    Limited<Weight::Sample> weight_;
};

class ORVO_EXPORT Bike {
public:
    Bike();
    explicit Bike(Wheel const& wheel);
    Bike(Chain const& chain, Wheel const& wheel);
    Bike(Bike const& other);
    ~Bike();

    Chain const& chain() const noexcept { return chain_; }
    Wheel const& wheel() const noexcept { return wheel_; }
    // By the part's own assignment.
    void chain(Chain const& chain);
    void wheel(Wheel const& wheel);

    // All or nothing: chain, then wheel. A refusal puts the chain back and
    // is thrown as Exception::Argument<Bike &> over `other`.
    Bike& operator=(Bike const& other);

private:
    Chain chain_;
    Wheel wheel_;
};

// Marks a profile as a pair of shoes; it holds nothing.
class ORVO_EXPORT Shoes {
public:
    Shoes() noexcept {}
    Shoes(Shoes const&) noexcept {}
    Shoes& operator=(Shoes const&) noexcept { return *this; }
    ~Shoes() {}
};

} // namespace Equipment

#define ORVO_EQUIPMENT_BIKE_INSTANCES(Extern)                                                      \
    Extern template class Optional<Equipment::Bike>;                                               \
    Extern template class Optional<Equipment::Shoes>;                                              \
    Extern template class Exception::Argument<Equipment::Wheel&>;                                  \
    Extern template class Exception::Argument<Equipment::Chain&>;                                  \
    Extern template class Exception::Argument<Equipment::Bike&>;                                   \
    Extern template class Exception::Argument<Equipment::Shoes&>;                                  \
    Extern template class Exception::Argument<Optional<Equipment::Bike>&>;                         \
    Extern template class Exception::Argument<Optional<Equipment::Shoes>&>;

ORVO_EQUIPMENT_BIKE_INSTANCES(extern)

} // namespace Orvo
