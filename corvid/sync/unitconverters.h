// The unit converters: how each training-computer model rounds the values
// that cross between the device's unit-bearing samples and the plain numbers
// of the web objects, and which user values the model can take at all.
// UnitConverterRegistry finds the converter of a model by its product name.
#pragma once

#include "corvid/web/objects/nullable.h"

#include "liborvo/altitude/altitude.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/distance/length.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/height/height.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/optional.h"
#include "liborvo/temperature/temperature.h"
#include "liborvo/weight/weight.h"

#include <QString>

#include <cstdint>

namespace Converters {
namespace UnitConverters {

// `imperial` 0: the web side of a conversion is metric; any other value:
// imperial. Optional device values are taken by reference and stay the
// caller's; an absent one gives an empty web value or an absent device one.
class UnitConverter {
public:
    virtual ~UnitConverter();

    virtual Corvid::Nullable<double>
    toRemoteAltitude(const Orvo::Optional<Orvo::Altitude::Sample>& sample) const = 0;
    // Metres.
    virtual double toRemoteAltitudeValue(const Orvo::Altitude::Sample& sample) const = 0;
    // Centimetres.
    virtual float toRemoteHeightValue(const Orvo::Height::Sample& sample) const = 0;
    // Centimetres, or inches when imperial; both measures are filled.
    virtual Orvo::Height::Sample toOrvoHeight(double value) const = 0;
    // Kilograms.
    virtual double toRemoteWeightValue(const Orvo::Weight::Sample& sample) const = 0;
    // Kilograms whatever the unit system.
    virtual Orvo::Weight::Sample toOrvoWeight(double kilograms) const = 0;
    // Centimetres.
    virtual double toRemoteLengthValue(const Orvo::Length::Sample& sample) const = 0;
    // Centimetres, or inches when imperial.
    virtual Orvo::Length::Sample toOrvoLength(double value) const = 0;
    virtual Orvo::Optional<Orvo::Speed::Sample>
    toOrvoSpeed(const Orvo::Optional<double>& value) const = 0;
    virtual Corvid::Nullable<double>
    toRemoteSpeed(const Orvo::Optional<Orvo::Speed::Sample>& sample) const = 0;
    // km/h.
    virtual double toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const = 0;
    // km/h, or mph when imperial.
    virtual Orvo::Speed::Sample toOrvoSpeedValue(double value) const = 0;
    // Kilometres.
    virtual double toRemoteDistanceValue(const Orvo::Distance::Sample& sample) const = 0;
    // Kilometres, or miles when imperial.
    virtual Orvo::Distance::Sample toOrvoDistanceValue(double value) const = 0;
    virtual Corvid::Nullable<double>
    toRemoteTemperature(const Orvo::Optional<Orvo::Temperature::Sample>& sample) const = 0;
    // Degrees Celsius.
    virtual double toRemoteTemperatureValue(const Orvo::Temperature::Sample& sample) const = 0;
    virtual Corvid::Nullable<double>
    toRemotePace(const Orvo::Optional<Orvo::Pace::Sample>& sample) const = 0;
    // Milliseconds per kilometre.
    virtual double toRemotePaceValue(const Orvo::Pace::Sample& sample) const = 0;
    // A fraction as whole percent.
    virtual Corvid::Nullable<int> toRemotePercent(const Orvo::Optional<float>& fraction) const = 0;
    virtual Corvid::Nullable<int>
    toRemoteKilocalories(const Orvo::Consumption::Sample& sample) const = 0;
    virtual Orvo::Optional<unsigned char>
    toOrvoByte(const Orvo::Optional<unsigned char>& value) const = 0;
    virtual Corvid::Nullable<int>
    toRemoteByte(const Orvo::Optional<unsigned char>& value) const = 0;
    // A fraction as percent rounded to a whole number.
    virtual Corvid::Nullable<double>
    toRemoteDeclinePercent(const Orvo::Optional<float>& fraction) const = 0;
    virtual Orvo::Optional<Orvo::Heartrate::Sample>
    toOrvoHeartrate(const Orvo::Optional<unsigned char>& bpm) const = 0;
    virtual Corvid::Nullable<int>
    toRemoteHeartrate(const Orvo::Optional<Orvo::Heartrate::Sample>& sample) const = 0;
    virtual Corvid::Nullable<double>
    toRemoteInclinePercent(const Orvo::Optional<float>& fraction) const = 0;
    virtual Orvo::Optional<std::int32_t>
    toOrvoInteger(const Orvo::Optional<std::int32_t>& value) const = 0;
    virtual Corvid::Nullable<int>
    toRemoteInteger(const Orvo::Optional<std::int32_t>& value) const = 0;
    // Whether the user-settings conversions carry these user values.
    virtual bool supportsActivityLevel() const = 0;
    virtual bool supportsSittingHeartrate() const = 0;
    virtual bool supportsVo2max() const = 0;
    // The web speed range type (0 running, 1 cycling) of an exercise whose
    // sport the device does not tell.
    virtual int defaultSpeedRangeType() const = 0;

    std::int32_t imperial = 0;
};

class DefaultUnitConverter : public UnitConverter {
public:
    Corvid::Nullable<double>
    toRemoteAltitude(const Orvo::Optional<Orvo::Altitude::Sample>& sample) const override;
    double toRemoteAltitudeValue(const Orvo::Altitude::Sample& sample) const override;
    float toRemoteHeightValue(const Orvo::Height::Sample& sample) const override;
    Orvo::Height::Sample toOrvoHeight(double value) const override;
    double toRemoteWeightValue(const Orvo::Weight::Sample& sample) const override;
    Orvo::Weight::Sample toOrvoWeight(double kilograms) const override;
    double toRemoteLengthValue(const Orvo::Length::Sample& sample) const override;
    Orvo::Length::Sample toOrvoLength(double value) const override;
    Orvo::Optional<Orvo::Speed::Sample>
    toOrvoSpeed(const Orvo::Optional<double>& value) const override;
    Corvid::Nullable<double>
    toRemoteSpeed(const Orvo::Optional<Orvo::Speed::Sample>& sample) const override;
    double toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const override;
    Orvo::Speed::Sample toOrvoSpeedValue(double value) const override;
    double toRemoteDistanceValue(const Orvo::Distance::Sample& sample) const override;
    Orvo::Distance::Sample toOrvoDistanceValue(double value) const override;
    Corvid::Nullable<double>
    toRemoteTemperature(const Orvo::Optional<Orvo::Temperature::Sample>& sample) const override;
    double toRemoteTemperatureValue(const Orvo::Temperature::Sample& sample) const override;
    Corvid::Nullable<double>
    toRemotePace(const Orvo::Optional<Orvo::Pace::Sample>& sample) const override;
    double toRemotePaceValue(const Orvo::Pace::Sample& sample) const override;
    Corvid::Nullable<int> toRemotePercent(const Orvo::Optional<float>& fraction) const override;
    Corvid::Nullable<int>
    toRemoteKilocalories(const Orvo::Consumption::Sample& sample) const override;
    Orvo::Optional<unsigned char>
    toOrvoByte(const Orvo::Optional<unsigned char>& value) const override;
    Corvid::Nullable<int> toRemoteByte(const Orvo::Optional<unsigned char>& value) const override;
    Corvid::Nullable<double>
    toRemoteDeclinePercent(const Orvo::Optional<float>& fraction) const override;
    Orvo::Optional<Orvo::Heartrate::Sample>
    toOrvoHeartrate(const Orvo::Optional<unsigned char>& bpm) const override;
    Corvid::Nullable<int>
    toRemoteHeartrate(const Orvo::Optional<Orvo::Heartrate::Sample>& sample) const override;
    Corvid::Nullable<double>
    toRemoteInclinePercent(const Orvo::Optional<float>& fraction) const override;
    Orvo::Optional<std::int32_t>
    toOrvoInteger(const Orvo::Optional<std::int32_t>& value) const override;
    Corvid::Nullable<int> toRemoteInteger(const Orvo::Optional<std::int32_t>& value) const override;
    bool supportsActivityLevel() const override { return true; }
    bool supportsSittingHeartrate() const override { return false; }
    bool supportsVo2max() const override { return true; }
    int defaultSpeedRangeType() const override { return 0; }
};

class FinchUnitConverter : public DefaultUnitConverter {
public:
    double toRemoteLengthValue(const Orvo::Length::Sample& sample) const override;
    double toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const override;
    bool supportsActivityLevel() const override { return false; }
    bool supportsSittingHeartrate() const override { return true; }
    bool supportsVo2max() const override { return false; }
    int defaultSpeedRangeType() const override { return 1; }
};

class HeronUnitConverter : public DefaultUnitConverter {
public:
    double toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const override;
    double toRemoteDistanceValue(const Orvo::Distance::Sample& sample) const override;
    bool supportsSittingHeartrate() const override { return true; }
    int defaultSpeedRangeType() const override { return 1; }
};

class WrenUnitConverter : public DefaultUnitConverter {
public:
    bool supportsActivityLevel() const override { return false; }
    bool supportsVo2max() const override { return false; }
};

class PipitUnitConverter : public DefaultUnitConverter {
public:
    bool supportsActivityLevel() const override { return false; }
    bool supportsVo2max() const override { return false; }
};

class IbisUnitConverter : public DefaultUnitConverter {
public:
    bool supportsActivityLevel() const override { return false; }
    bool supportsVo2max() const override { return false; }
};

class SiskinUnitConverter : public DefaultUnitConverter {
public:
    double toRemoteWeightValue(const Orvo::Weight::Sample& sample) const override;
    Orvo::Weight::Sample toOrvoWeight(double kilograms) const override;
    double toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const override;
};

class DunlinUnitConverter : public DefaultUnitConverter {
public:
    double toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const override;
};

class RobinUnitConverter : public DefaultUnitConverter {
public:
    double toRemoteSpeedValue(const Orvo::Speed::Sample& sample) const override;
    double toRemoteDistanceValue(const Orvo::Distance::Sample& sample) const override;
    bool supportsSittingHeartrate() const override { return true; }
};

// The converter of a product display name (compared exactly): each of the
// eight models with a converter of its own by its name, the Egret and the
// Plover the Heron's, every other name (the empty one too) the default.
// Each thread has its own converters, so concurrent sync runs never see
// each other's `imperial`; within a thread a name always gives the same
// object, which lives as long as the thread.
class UnitConverterRegistry {
public:
    static UnitConverter* converterFor(const QString& productName);
};

} // namespace UnitConverters
} // namespace Converters
