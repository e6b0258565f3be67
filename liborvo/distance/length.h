// Orvo::Length: a short length (a stride, a wheel or a chain) kept in
// centimetres (the primary unit) and inches at once. The converter's two
// operations are named after the unit of their argument: centimeters(x)
// gives x centimetres in inches (x × 0.3937) and inches(x) gives x inches in
// centimetres (x × 2.54); the two factors are not each other's inverse.
#pragma once

#include "liborvo/exercise/converting.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace Length {

class Sample;

class ORVO_EXPORT Converter {
public:
    Converter() noexcept {}
    Converter(Converter const&) noexcept {}
    Converter& operator=(Converter const&) noexcept { return *this; }
    virtual ~Converter();

    virtual Converter* clone() const;
    // x centimetres in inches.
    virtual double centimeters(double x) const;
    // x inches in centimetres.
    virtual double inches(double x) const;
    virtual int compare(Sample const& a, Sample const& b) const;
};

class ORVO_EXPORT Sample : public Detail::Converting<Sample, Converter, double> {
public:
    Sample();
    explicit Sample(double centimeters);
    Sample(double centimeters, Converter const& converter);
    Sample(Sample const& other);
    Sample& operator=(Sample const& other);
    ~Sample();

    double centimeters() const noexcept { return first_; }
    double inches() const noexcept { return second_; }
    // Store the value, then the other unit's as the converter gives it.
    void centimeters(double value);
    void inches(double value);
};

} // namespace Length

#define ORVO_LENGTH_INSTANCES(Extern)                                                              \
    Extern template class Optional<Length::Sample>;                                                \
    Extern template class Exception::Argument<Length::Sample&>;                                    \
    Extern template class Exception::Argument<Optional<Length::Sample>&>;                          \
    Extern template class Exception::Argument<Limited<Length::Sample>&>;                           \
    Extern template class Exception::OutOfRange<Length::Sample>;

ORVO_LENGTH_INSTANCES(extern)

} // namespace Orvo
