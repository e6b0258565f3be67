// The unit conversions: exact factors, "round" as adding 0.5 and truncating,
// and saturation where the spelled-out rule would wrap.
#include "liborvo/system/measure.h"

#include <cmath>

namespace Orvo {

Measure::~Measure() {}

namespace {

// Adds 0.5 and truncates, staying within 0 to `most`; not a number gives 0.
unsigned long long Rounded(double x, unsigned long long most) {
    double const r = x + 0.5;
    if (!(r >= 1.0))
        return 0;
    if (r >= static_cast<double>(most))
        return most;
    // `most` as a double may lie above `most` itself.
    unsigned long long const truncated = static_cast<unsigned long long>(r);
    return truncated < most ? truncated : most;
}

// The total of a duration of `milliseconds`, rounded; beyond the greatest
// duration it is the greatest. Decoders convert a pace for every sample and
// nearly every pace fits 32 bits: those are split without a lookup of the
// greatest duration or a range check.
Duration PaceOf(double milliseconds) {
    double const rounded = milliseconds + 0.5;
    if (rounded >= 1.0 && rounded < 4294967296.0)
        return Duration(static_cast<unsigned int>(rounded));
    long long const last = static_cast<long long>(Duration::Span().maximum()) - 1;
    return Duration(static_cast<long long>(Rounded(milliseconds, last)));
}

// A pace for a speed: none for standing still, refused for a speed below 0.
Duration PaceOfSpeed(float speed) {
    if (speed == 0.0f)
        return Duration();
    if (!(speed > 0.0f))
        throw Exception::Argument<float>(speed);
    return PaceOf(3600000.0 / speed);
}

constexpr double MileInKilometers = 1.609344;

} // namespace

namespace Weight {
double Pounds2Kilograms(double pounds) {
    return pounds * 0.45359237;
}
double Kilograms2Pounds(double kilograms) {
    return kilograms * 2.20462262;
}
} // namespace Weight

namespace Height {
double Inches2Centimeters(double inches) {
    return inches * 2.54 + 0.5;
}
double Centimeters2Inches(double centimeters) {
    return centimeters * 0.393700787 + 0.5;
}
} // namespace Height

namespace Length {
double Centimeters2Inches(double centimeters) {
    return centimeters * 0.3937;
}
double Inches2Centimeters(double inches) {
    return inches * 2.54;
}
} // namespace Length

namespace Distance {
double Kilometers2Miles(double kilometers) {
    return kilometers * MilesPerKilometer;
}
double Miles2Kilometers(double miles) {
    return miles * MileInKilometers;
}
} // namespace Distance

namespace Temperature {
double CelsiusToFahrenheit(double celsius) {
    return celsius * 1.8 + 32;
}
double FahrenheitToCelsius(double fahrenheit) {
    return (fahrenheit - 32) / 1.8;
}
} // namespace Temperature

namespace Speed {
// In single precision, factor included.
float Mph2Kmh(float mph) {
    return mph * static_cast<float>(MileInKilometers);
}
float Kmh2Mph(float kmh) {
    return kmh * MphPerKmh;
}
float PerMile2Mph(Duration const& pace) {
    return static_cast<float>(3600000.0 / static_cast<double>(static_cast<long long>(pace)));
}
float PerKm2Kmh(Duration const& pace) {
    return static_cast<float>(3600000.0 / static_cast<double>(static_cast<long long>(pace)));
}
} // namespace Speed

namespace Pace {
Duration Mph2PerMile(float mph) {
    return PaceOfSpeed(mph);
}
Duration Kmh2PerKm(float kmh) {
    return PaceOfSpeed(kmh);
}
Duration PerKm2PerMile(Duration const& pace) {
    return PaceOf(static_cast<double>(static_cast<long long>(pace)) * MileInKilometers);
}
Duration PerMile2PerKm(Duration const& pace) {
    return PaceOf(static_cast<double>(static_cast<long long>(pace)) / MileInKilometers);
}
} // namespace Pace

namespace Heartrate {
unsigned char Percent2Bpm(unsigned char maximum, float fraction) {
    return static_cast<unsigned char>(Rounded(maximum * static_cast<double>(fraction), 255));
}
float Bpm2Percent(unsigned char maximum, unsigned char bpm) {
    return static_cast<float>(static_cast<double>(bpm) / maximum);
}
unsigned char Reserve2Bpm(unsigned char a, unsigned char b, float fraction) {
    int const reserve = static_cast<int>(a) - static_cast<int>(b);
    return static_cast<unsigned char>(Rounded(reserve * static_cast<double>(fraction), 255));
}
float Bpm2Reserve(unsigned char a, unsigned char b, unsigned char bpm) {
    int const reserve = static_cast<int>(a) - static_cast<int>(b);
    return static_cast<float>(static_cast<double>(bpm) / reserve);
}
} // namespace Heartrate

namespace Consumption {
unsigned int Joules2Calories(unsigned int joules) {
    return static_cast<unsigned int>(Rounded(joules * 0.2388459, 0xFFFFFFFFu));
}
unsigned int Calories2Joules(unsigned int calories) {
    return static_cast<unsigned int>(Rounded(calories * 4.1868, 0xFFFFFFFFu));
}
} // namespace Consumption

template class Exception::Argument<float>;

} // namespace Orvo
