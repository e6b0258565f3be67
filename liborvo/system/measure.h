// Unit conversions of the quantities a training computer records, grouped by
// quantity, and Orvo::Measure, the base of the data model's measure classes.
// Results that cannot be represented saturate at the nearest end rather than
// wrap: a heart rate stays within 0 to 255, an energy within 32 bits, a pace
// within the durations.
#pragma once

#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

namespace Orvo {

class ORVO_EXPORT Measure {
public:
    Measure() {}
    Measure(Measure const&) {}
    virtual ~Measure() = 0;
};

namespace Weight {
ORVO_EXPORT double Pounds2Kilograms(double pounds);
ORVO_EXPORT double Kilograms2Pounds(double kilograms);
} // namespace Weight

// Half a unit is added so that the caller's truncation rounds half up.
namespace Height {
ORVO_EXPORT double Inches2Centimeters(double inches);
ORVO_EXPORT double Centimeters2Inches(double centimeters);
} // namespace Height

// With the factors 0.3937 and 2.54, which are not each other's inverse.
namespace Length {
ORVO_EXPORT double Centimeters2Inches(double centimeters);
ORVO_EXPORT double Inches2Centimeters(double inches);
} // namespace Length

namespace Distance {
// Kilometers2Miles multiplies by it.
constexpr double MilesPerKilometer = 0.621371192;
ORVO_EXPORT double Kilometers2Miles(double kilometers);
ORVO_EXPORT double Miles2Kilometers(double miles);
} // namespace Distance

namespace Temperature {
ORVO_EXPORT double CelsiusToFahrenheit(double celsius);
ORVO_EXPORT double FahrenheitToCelsius(double fahrenheit);
} // namespace Temperature

namespace Speed {
// Kmh2Mph multiplies by it, in single precision.
constexpr float MphPerKmh = static_cast<float>(Distance::MilesPerKilometer);
ORVO_EXPORT float Mph2Kmh(float mph);
ORVO_EXPORT float Kmh2Mph(float kmh);
// A zero pace gives positive infinity.
ORVO_EXPORT float PerMile2Mph(Duration const& pace);
ORVO_EXPORT float PerKm2Kmh(Duration const& pace);
} // namespace Speed

namespace Pace {
// A speed of 0 gives the zero duration (no pace). A negative speed, or one
// that is not a number, is refused with Exception::Argument<float>.
ORVO_EXPORT Duration Mph2PerMile(float mph);
ORVO_EXPORT Duration Kmh2PerKm(float kmh);
ORVO_EXPORT Duration PerKm2PerMile(Duration const& pace);
ORVO_EXPORT Duration PerMile2PerKm(Duration const& pace);
} // namespace Pace

// Heart rates as fractions of a maximum (1.0 is the maximum), or of the
// reserve between two rates; results in beats per minute stay within 0 to
// 255.
namespace Heartrate {
ORVO_EXPORT unsigned char Percent2Bpm(unsigned char maximum, float fraction);
ORVO_EXPORT float Bpm2Percent(unsigned char maximum, unsigned char bpm);
ORVO_EXPORT unsigned char Reserve2Bpm(unsigned char a, unsigned char b, float fraction);
ORVO_EXPORT float Bpm2Reserve(unsigned char a, unsigned char b, unsigned char bpm);
} // namespace Heartrate

namespace Consumption {
ORVO_EXPORT unsigned int Joules2Calories(unsigned int joules);
ORVO_EXPORT unsigned int Calories2Joules(unsigned int calories);
} // namespace Consumption

extern template class Exception::Argument<float>;

} // namespace Orvo
