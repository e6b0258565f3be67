// The unit converters of the training-computer models and their registry.
#include "corvid/sync/unitconverters.h"

#include "liborvo/system/measure.h"

#include <cmath>
#include <limits>

namespace Converters {
namespace UnitConverters {

namespace {

// To a 32-bit integer toward zero. The device's values are far inside the
// range; anything outside it (or not a number) saturates instead of being
// undefined.
std::int32_t unitTruncate(double value) {
    // Tested first because a NaN fails both comparisons below and would reach the cast, where the
    // result is undefined.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    // Drops the fraction on either side of zero: 2.9 gives 2 and -2.9 gives -2. The rounding
    // helpers below build on this.
    return static_cast<std::int32_t>(value);
}

// -2.5 gives -3, 2.5 gives 3.
double unitRoundHalfAwayFromZero(double value) {
    // The half is added away from zero before the cut: -2.4 becomes -2.9 and gives -2, while -2.5
    // becomes -3.0 and gives -3.
    return unitTruncate(value >= 0 ? value + 0.5 : value - 0.5);
}

// -2.5 gives -2, 2.5 gives 3.
double unitRoundHalfUp(double value) {
    if (value >= 0)
        return unitTruncate(value + 0.5);
    // Gives a whole number below the value, so the remainder is positive and can be rounded by
    // truncation. For -2.5 it is -3, the remainder 0.5 plus 0.5 gives 1, and the result is -2. For
    // -2.6 the sum is 0.9, which gives 0 and the result -3. A whole -3 starts from -4 and comes
    // back to -3.
    const double floor = unitTruncate(value - 1);
    return floor + unitTruncate(value - floor + 0.5);
}

// The quotient is taken in binary floating point, as the devices' own
// software does: 0.3 km in tenths is 2.9999999999999996 and gives 0.2.
double unitStepTruncate(double value, double step) {
    return unitTruncate(value / step) * step;
}

// Only ever used with tenths.
double unitStepRoundTenth(double value) {
    // Half a tenth is added before the cut: 7.26 becomes 7.31, that is 73 tenths, and gives 7.3.
    return unitTruncate((value + 0.05) / 0.1) * 0.1;
}

// Wraps a value that exists, as opposed to the empty result the converters return for an invalid
// sample.
template <typename T>
Corvid::Nullable<T> unitPresent(T value) {
    return Corvid::Nullable<T>(&value);
}

// Whole units of a height, never below 0.
unsigned int unitWholeHeight(double value) {
    // Values up to 0 are caught before the cast, since a negative number would turn into a huge
    // unsigned one.
    return value <= 0 ? 0u : static_cast<unsigned int>(unitTruncate(value));
}

// The speed to 0.1 of the models that show speeds rounded to the tenth.
double unitSpeedToTenth(const Orvo::Speed::Sample& sample, std::int32_t imperial) {
    // The imperial flag does not change the unit of the result, which stays km/h; it only leaves
    // out the rounding, which could shift the figure once it is turned into miles.
    if (imperial)
        return sample.kmh();
    return unitStepRoundTenth(sample.kmh());
}

// The distance to 0.01 of the models that show hundredths.
double unitDistanceToHundredth(const Orvo::Distance::Sample& sample, std::int32_t imperial) {
    if (imperial)
        return sample.kilometers();
    // Cut, not rounded: 5.678 km gives 5.67.
    return unitStepTruncate(sample.kilometers(), 0.01);
}

} // namespace

UnitConverter::~UnitConverter() = default;

// An invalid sample stays empty instead of becoming 0, which would read as a real altitude at sea
// level.
Corvid::Nullable<double>
DefaultUnitConverter::toRemoteAltitude(const Orvo::Optional<Orvo::Altitude::Sample>& sample) const {
    if (!sample.valid())
        return {};
    return unitPresent(toRemoteAltitudeValue(*sample));
}

double DefaultUnitConverter::toRemoteAltitudeValue(const Orvo::Altitude::Sample& sample) const {
    // Halves go away from zero, so -2.5 m gives -3, unlike heights and lengths, which round half
    // up.
    return imperial ? sample.meter() : unitRoundHalfAwayFromZero(sample.meter());
}

float DefaultUnitConverter::toRemoteHeightValue(const Orvo::Height::Sample& sample) const {
    const double centimeters = sample.metric();
    return static_cast<float>(imperial ? centimeters : unitRoundHalfUp(centimeters));
}

Orvo::Height::Sample DefaultUnitConverter::toOrvoHeight(double value) const {
    // The given unit rounds half up to whole units; the other is derived
    // from the given value with the library's height conversions, which add
    // the half themselves.
    unsigned int centimeters;
    unsigned int inches;
    if (imperial) {
        // 70.6 inches become 71, while the centimeters below start from 70.6 again, so the
        // rounding error is not carried over.
        inches = unitWholeHeight(value + 0.5);
        centimeters = unitWholeHeight(Orvo::Height::Inches2Centimeters(value));
    } else {
        // 175.4 gives 175 and 175.5 gives 176.
        centimeters = unitWholeHeight(value + 0.5);
        inches = unitWholeHeight(Orvo::Height::Centimeters2Inches(value));
    }
    return Orvo::Height::Sample(Orvo::Height::Metric(centimeters), Orvo::Height::Imperial(inches));
}

double DefaultUnitConverter::toRemoteWeightValue(const Orvo::Weight::Sample& sample) const {
    return imperial ? sample.kilograms() : unitTruncate(sample.kilograms() + 0.5);
}

// The parameter is in kilograms in either unit system, so the imperial flag is not consulted. The
// sample is built from whole pounds: 70 kg are about 154.32 pounds and give 154.
Orvo::Weight::Sample DefaultUnitConverter::toOrvoWeight(double kilograms) const {
    return Orvo::Weight::Sample(unitTruncate(Orvo::Weight::Kilograms2Pounds(kilograms) + 0.5));
}

double DefaultUnitConverter::toRemoteLengthValue(const Orvo::Length::Sample& sample) const {
    return imperial ? sample.centimeters() : unitRoundHalfUp(sample.centimeters());
}

// With imperial units the value is taken as inches, although toRemoteLengthValue above returns
// centimeters in both systems. The two are not mirror images.
Orvo::Length::Sample DefaultUnitConverter::toOrvoLength(double value) const {
    return Orvo::Length::Sample(imperial ? Orvo::Length::Inches2Centimeters(value) : value);
}

Orvo::Optional<Orvo::Speed::Sample>
DefaultUnitConverter::toOrvoSpeed(const Orvo::Optional<double>& value) const {
    if (!value.valid())
        return {};
    return Orvo::Optional<Orvo::Speed::Sample>(toOrvoSpeedValue(*value));
}

// Handles only the empty case; the rounding is left to toRemoteSpeedValue, of which Finch, Heron,
// Siskin, Dunlin and Robin have their own version.
Corvid::Nullable<double>
DefaultUnitConverter::toRemoteSpeed(const Orvo::Optional<Orvo::Speed::Sample>& sample) const {
    if (!sample.valid())
        return {};
    return unitPresent(toRemoteSpeedValue(*sample));
}

double DefaultUnitConverter::toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const {
    // Cuts to the tenth: 12.37 km/h gives 12.3, where the models with a rounded speed give 12.4.
    return imperial ? sample.kmh() : unitStepTruncate(sample.kmh(), 0.1);
}

// Reads the value as miles per hour with imperial units, while the opposite direction gives km/h
// in both systems.
Orvo::Speed::Sample DefaultUnitConverter::toOrvoSpeedValue(double value) const {
    float kmh = static_cast<float>(value);
    if (imperial)
        kmh = Orvo::Speed::Mph2Kmh(kmh);
    return Orvo::Speed::Sample(kmh);
}

double DefaultUnitConverter::toRemoteDistanceValue(const Orvo::Distance::Sample& sample) const {
    // 5.67 km gives 5.6; Heron and Robin keep the hundredths instead.
    return imperial ? sample.kilometers() : unitStepTruncate(sample.kilometers(), 0.1);
}

Orvo::Distance::Sample DefaultUnitConverter::toOrvoDistanceValue(double value) const {
    // The sample is filled through the setter of the given unit, which leaves the conversion to
    // the library.
    Orvo::Distance::Sample sample;
    if (imperial)
        sample.miles(value);
    else
        sample.kilometers(value);
    return sample;
}

Corvid::Nullable<double> DefaultUnitConverter::toRemoteTemperature(
    const Orvo::Optional<Orvo::Temperature::Sample>& sample) const {
    if (!sample.valid())
        return {};
    return unitPresent(toRemoteTemperatureValue(*sample));
}

double
DefaultUnitConverter::toRemoteTemperatureValue(const Orvo::Temperature::Sample& sample) const {
    return imperial ? sample.celsius() : unitRoundHalfAwayFromZero(sample.celsius());
}

Corvid::Nullable<double>
DefaultUnitConverter::toRemotePace(const Orvo::Optional<Orvo::Pace::Sample>& sample) const {
    if (!sample.valid())
        return {};
    return unitPresent(toRemotePaceValue(*sample));
}

double DefaultUnitConverter::toRemotePaceValue(const Orvo::Pace::Sample& sample) const {
    // Whole units per kilometer in both unit systems. This cast does not saturate as unitTruncate
    // does, so the pace has to fit a 64-bit integer.
    return static_cast<double>(static_cast<long long>(sample.perkm()));
}

Corvid::Nullable<int>
DefaultUnitConverter::toRemotePercent(const Orvo::Optional<float>& fraction) const {
    if (!fraction.valid())
        return {};
    // Narrowed before the truncation: 0.29 gives 29, not 28.
    const float percent = static_cast<float>(static_cast<double>(*fraction) * 100);
    // Cuts the percentage, whereas the incline and decline below round it: 0.297 gives 29 here and
    // 30 there.
    return unitPresent<int>(unitTruncate(percent));
}

Corvid::Nullable<int>
DefaultUnitConverter::toRemoteKilocalories(const Orvo::Consumption::Sample& sample) const {
    // Only full kilocalories count: 1999 calories give 1. The result is present even when it is 0.
    return unitPresent<int>(static_cast<int>(sample.calories() / 1000u));
}

Orvo::Optional<unsigned char>
DefaultUnitConverter::toOrvoByte(const Orvo::Optional<unsigned char>& value) const {
    return value;
}

Corvid::Nullable<int>
DefaultUnitConverter::toRemoteByte(const Orvo::Optional<unsigned char>& value) const {
    if (!value.valid())
        return {};
    return unitPresent<int>(*value);
}

Corvid::Nullable<double>
DefaultUnitConverter::toRemoteDeclinePercent(const Orvo::Optional<float>& fraction) const {
    if (!fraction.valid())
        return {};
    // The half is added before the cut, which rounds to the nearest percent for the fractions from
    // 0 up that this is meant to take.
    return unitPresent<double>(unitTruncate(static_cast<double>(*fraction) * 100 + 0.5));
}

Orvo::Optional<Orvo::Heartrate::Sample>
DefaultUnitConverter::toOrvoHeartrate(const Orvo::Optional<unsigned char>& bpm) const {
    if (!bpm.valid())
        return {};
    return Orvo::Optional<Orvo::Heartrate::Sample>(Orvo::Heartrate::Sample(*bpm));
}

Corvid::Nullable<int> DefaultUnitConverter::toRemoteHeartrate(
    const Orvo::Optional<Orvo::Heartrate::Sample>& sample) const {
    if (!sample.valid())
        return {};
    return unitPresent<int>((*sample).bpm());
}

Corvid::Nullable<double>
DefaultUnitConverter::toRemoteInclinePercent(const Orvo::Optional<float>& fraction) const {
    // Shares the decline's rounding, so equal slopes up and down show the same figure.
    return toRemoteDeclinePercent(fraction);
}

Orvo::Optional<std::int32_t>
DefaultUnitConverter::toOrvoInteger(const Orvo::Optional<std::int32_t>& value) const {
    return value;
}

Corvid::Nullable<int>
DefaultUnitConverter::toRemoteInteger(const Orvo::Optional<std::int32_t>& value) const {
    if (!value.valid())
        return {};
    return unitPresent<int>(*value);
}

double FinchUnitConverter::toRemoteLengthValue(const Orvo::Length::Sample& sample) const {
    // Here imperial lengths do go out in inches, which matches what toOrvoLength reads; metric
    // ones keep the default rounding.
    return imperial ? sample.inches() : DefaultUnitConverter::toRemoteLengthValue(sample);
}

double FinchUnitConverter::toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const {
    return unitSpeedToTenth(sample, imperial);
}

double HeronUnitConverter::toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const {
    return unitSpeedToTenth(sample, imperial);
}

double HeronUnitConverter::toRemoteDistanceValue(const Orvo::Distance::Sample& sample) const {
    return unitDistanceToHundredth(sample, imperial);
}

double SiskinUnitConverter::toRemoteWeightValue(const Orvo::Weight::Sample& sample) const {
    if (imperial)
        return sample.kilograms();
    // Tenths of a kilogram instead of whole ones: 72.46 kg is 724.6 tenths, rounded to 725, and
    // gives 72.5.
    return unitRoundHalfUp(sample.kilograms() / 0.1) * 0.1;
}

Orvo::Weight::Sample SiskinUnitConverter::toOrvoWeight(double kilograms) const {
    // Rounded to the tenth of a kilogram first, then cut to the tenth of a pound: 70.04 kg becomes
    // 70.0, about 154.32 pounds, and gives 154.3.
    const double tenths = unitStepRoundTenth(kilograms);
    return Orvo::Weight::Sample(unitStepTruncate(Orvo::Weight::Kilograms2Pounds(tenths), 0.1));
}

double SiskinUnitConverter::toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const {
    return unitSpeedToTenth(sample, imperial);
}

double DunlinUnitConverter::toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const {
    return unitSpeedToTenth(sample, imperial);
}

double RobinUnitConverter::toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const {
    return unitSpeedToTenth(sample, imperial);
}

double RobinUnitConverter::toRemoteDistanceValue(const Orvo::Distance::Sample& sample) const {
    return unitDistanceToHundredth(sample, imperial);
}

namespace {

// One converter of each class for the calling thread.
struct ThreadConverters {
    // Serves the product names the registry does not list.
    DefaultUnitConverter fallback;
    FinchUnitConverter finch;
    HeronUnitConverter heron;
    WrenUnitConverter wren;
    PipitUnitConverter pipit;
    IbisUnitConverter ibis;
    SiskinUnitConverter siskin;
    DunlinUnitConverter dunlin;
    RobinUnitConverter robin;
};

} // namespace

// The returned object belongs to the calling thread and ends with it, so the pointer must not be
// kept longer or deleted. Later calls in the same thread get the same object, with whatever was
// set on it before.
UnitConverter* UnitConverterRegistry::converterFor(const QString& productName) {
    // Per thread: several sync runs may convert at once, each with the unit
    // system of its own user.
    thread_local ThreadConverters converters;
    // The names are compared exactly, including case: finch in lower case would get the fallback.
    if (productName == QLatin1String("Finch"))
        return &converters.finch;
    // These three names share one object, so a setting made for one also holds for the other two
    // in this thread.
    if (productName == QLatin1String("Heron") || productName == QLatin1String("Egret") ||
        productName == QLatin1String("Plover"))
        return &converters.heron;
    if (productName == QLatin1String("Wren"))
        return &converters.wren;
    if (productName == QLatin1String("Pipit"))
        return &converters.pipit;
    if (productName == QLatin1String("Ibis"))
        return &converters.ibis;
    if (productName == QLatin1String("Siskin"))
        return &converters.siskin;
    if (productName == QLatin1String("Dunlin"))
        return &converters.dunlin;
    if (productName == QLatin1String("Robin"))
        return &converters.robin;
    // An unknown or empty name ends here, so the caller gets a converter in any case and never
    // null.
    return &converters.fallback;
}

} // namespace UnitConverters
} // namespace Converters
