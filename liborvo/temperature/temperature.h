// The temperature family: a temperature in degrees Celsius and Fahrenheit,
// two values that whoever builds a sample supplies (nothing converts or
// orders them), the time-keyed samples of an exercise and the temperature
// part of laps.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/exercise/part.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <map>

namespace Orvo {
namespace Temperature {

class ORVO_EXPORT Sample {
public:
    Sample() : celsius_(0.0), fahrenheit_(0.0) {}
    Sample(double celsius, double fahrenheit) : celsius_(celsius), fahrenheit_(fahrenheit) {}

    double celsius() const noexcept { return celsius_; }
    double fahrenheit() const noexcept { return fahrenheit_; }
    void celsius(double value) noexcept { celsius_ = value; }
    void fahrenheit(double value) noexcept { fahrenheit_ = value; }

private:
    double celsius_;
    double fahrenheit_;
};

// Samples by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, Sample>;

class ORVO_EXPORT Lap : public Detail::Part<Lap, ::Orvo::Circuit::Lap, Essential<Sample>> {
public:
    Lap();
    explicit Lap(Essential<Sample> const& temperature);
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Essential<Sample> const& temperature);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;

    Essential<Sample> const& temperature() const noexcept { return part_; }
};

} // namespace Temperature

#define ORVO_TEMPERATURE_INSTANCES(Extern)                                                         \
    Extern template class Optional<Temperature::Sample>;                                           \
    Extern template class Exception::Argument<Optional<Temperature::Sample>&>;

ORVO_TEMPERATURE_INSTANCES(extern)

} // namespace Orvo
