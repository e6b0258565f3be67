// The unit conversions of the C interface. Speeds, weights, heights and
// distances are the library's own functions. Heart rates, energies and paces
// keep the low bits of their rounded value, as C clients have always
// received them, where the library's functions saturate; a value that is not
// finite or does not fit the integer it is formed in gives 0, never
// undefined behaviour.
#include "liborvo/capi/guard.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/measure.h"

#include <cmath>
#include <cstdint>

namespace {

// x + 0.5 truncated toward zero as a signed integer of `bits` bits; 0 when
// that integer cannot hold it.
std::int64_t RoundedConversion(double x, int bits) {
    double const r = x + 0.5;
    double const limit = std::ldexp(1.0, bits - 1);
    if (!(r >= -limit && r < limit))
        return 0;
    return static_cast<std::int64_t>(r);
}

// The total of a pace in milliseconds; false for null or invalid fields.
bool PaceMilliseconds(const OrvoDuration* pace, ::Orvo::Duration& out) {
    if (!pace)
        return false;
    try {
        out = ::Orvo::Duration(pace->days, pace->hours, pace->minutes, pace->seconds,
                               pace->milliseconds);
        return true;
    } catch (...) {
        return false;
    }
}

OrvoDuration DurationOf(std::int64_t milliseconds) {
    ::Orvo::Duration const d(static_cast<unsigned int>(static_cast<std::uint64_t>(milliseconds)));
    OrvoDuration out;
    out.days = d.days();
    out.hours = d.hours();
    out.minutes = d.minutes();
    out.seconds = d.seconds();
    out.milliseconds = d.milliseconds();
    return out;
}

OrvoDuration PaceOfSpeed(float speed) {
    return DurationOf(RoundedConversion(3600000.0 / static_cast<double>(speed), 64));
}

unsigned char HeartRateOf(float product) {
    return static_cast<unsigned char>(RoundedConversion(static_cast<double>(product), 32) & 0xFF);
}

unsigned int EnergyOf(double product) {
    return static_cast<unsigned int>(RoundedConversion(product, 64) & 0xFFFFFFFF);
}

constexpr double MileKilometres = 1.609344;

} // namespace

extern "C" {

float OrvoMph2Kmh(float mph) {
    return ::Orvo::Speed::Mph2Kmh(mph);
}

float OrvoKmh2Mph(float kmh) {
    return ::Orvo::Speed::Kmh2Mph(kmh);
}

float OrvoPerMile2Mph(const OrvoDuration* pace) {
    ::Orvo::Duration d;
    return PaceMilliseconds(pace, d) ? ::Orvo::Speed::PerMile2Mph(d) : 0.0f;
}

float OrvoPerKm2Kmh(const OrvoDuration* pace) {
    ::Orvo::Duration d;
    return PaceMilliseconds(pace, d) ? ::Orvo::Speed::PerKm2Kmh(d) : 0.0f;
}

OrvoDuration Mph2PerMile(float mph) {
    return PaceOfSpeed(mph);
}

OrvoDuration Kmh2PerKm(float kmh) {
    return PaceOfSpeed(kmh);
}

OrvoDuration PerMile2PerKm(const OrvoDuration* pace) {
    ::Orvo::Duration d;
    if (!PaceMilliseconds(pace, d))
        return DurationOf(0);
    return DurationOf(RoundedConversion(static_cast<double>(static_cast<long long>(d)) /
                                            MileKilometres,
                                        64));
}

OrvoDuration PerKm2PerMile(const OrvoDuration* pace) {
    ::Orvo::Duration d;
    if (!PaceMilliseconds(pace, d))
        return DurationOf(0);
    return DurationOf(RoundedConversion(static_cast<double>(static_cast<long long>(d)) *
                                            MileKilometres,
                                        64));
}

unsigned char OrvoReserve2Bpm(unsigned char maximum, unsigned char sitting, float fraction) {
    std::int32_t const reserve = static_cast<std::int32_t>(maximum) - sitting;
    return HeartRateOf(static_cast<float>(reserve) * fraction);
}

float OrvoBpm2Reserve(unsigned char maximum, unsigned char sitting, unsigned char bpm) {
    std::int32_t const reserve = static_cast<std::int32_t>(maximum) - sitting;
    return static_cast<float>(bpm) / static_cast<float>(reserve);
}

unsigned char OrvoPercent2Bpm(unsigned char maximum, float fraction) {
    return HeartRateOf(static_cast<float>(maximum) * fraction);
}

float OrvoBpm2Percent(unsigned char maximum, unsigned char bpm) {
    return ::Orvo::Heartrate::Bpm2Percent(maximum, bpm);
}

double OrvoPounds2Kilograms(double pounds) {
    return ::Orvo::Weight::Pounds2Kilograms(pounds);
}

double OrvoKilograms2Pounds(double kilograms) {
    return ::Orvo::Weight::Kilograms2Pounds(kilograms);
}

double OrvoInches2Centimeters(double inches) {
    return ::Orvo::Height::Inches2Centimeters(inches);
}

double OrvoCentimeters2Inches(double centimeters) {
    return ::Orvo::Height::Centimeters2Inches(centimeters);
}

double OrvoKilometers2Miles(double kilometers) {
    return ::Orvo::Distance::Kilometers2Miles(kilometers);
}

double OrvoMiles2Kilometers(double miles) {
    return ::Orvo::Distance::Miles2Kilometers(miles);
}

unsigned int OrvoJoules2Calories(unsigned int joules) {
    return EnergyOf(static_cast<double>(joules) * 0.2388459);
}

unsigned int OrvoCalories2Joules(unsigned int calories) {
    return EnergyOf(static_cast<double>(calories) * 4.1868);
}

} // extern "C"
