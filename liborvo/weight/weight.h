// Orvo::Weight: a body weight (or a strength exercise's load) kept in
// kilograms and pounds at once; pounds are the primary unit, which the
// one-argument constructor takes and samples are ordered by.
#pragma once

#include "liborvo/exercise/converting.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace Weight {

class Sample;

class ORVO_EXPORT Converter {
public:
    Converter() noexcept {}
    Converter(Converter const&) noexcept {}
    Converter& operator=(Converter const&) noexcept { return *this; }
    virtual ~Converter();

    virtual Converter* clone() const;
    // A weight in pounds, in kilograms.
    virtual double kilograms(double pounds) const;
    // A weight in kilograms, in pounds.
    virtual double pounds(double kilograms) const;
    virtual int compare(Sample const& a, Sample const& b) const;
};

class ORVO_EXPORT Sample : public Detail::Converting<Sample, Converter, double> {
public:
    Sample();
    explicit Sample(double pounds);
    Sample(double pounds, Converter const& converter);
    Sample(Sample const& other);
    Sample& operator=(Sample const& other);
    ~Sample();

    double kilograms() const noexcept { return first_; }
    double pounds() const noexcept { return second_; }
    // Store the value, then the other unit's as the converter gives it.
    void kilograms(double value);
    void pounds(double value);
};

} // namespace Weight

#define ORVO_WEIGHT_INSTANCES(Extern)                                                              \
    Extern template class Optional<Weight::Sample>;                                                \
    Extern template class Exception::Argument<Weight::Sample&>;                                    \
    Extern template class Exception::Argument<Optional<Weight::Sample>&>;                          \
    Extern template class Exception::Argument<Limited<Weight::Sample>&>;                           \
    Extern template class Exception::OutOfRange<Weight::Sample>;

ORVO_WEIGHT_INSTANCES(extern)

} // namespace Orvo
