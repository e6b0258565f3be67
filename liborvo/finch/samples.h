// The Finch answers to the sample interfaces, one class per interface so
// that operations of the same name in different interfaces stay apart. Each
// takes only an exercise of its own monitor's list: a summary comes from the
// exercise header, a collection from the file, downloaded and decoded on
// first use, and what the Finch does not record is the shared empty value.
#pragma once

#include "liborvo/altitude/altimeter.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/pace/counter.h"
#include "liborvo/power/monitor.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/temperature/thermometer.h"
#include "liborvo/user/recorder.h"

namespace Orvo {
namespace Finch {
namespace Feature {

using Exercise = ::Orvo::Exercise::Abstract;

class ORVO_EXPORT Heartrate : public ::Orvo::Heartrate::Monitor {
public:
    Range<Optional<::Orvo::Heartrate::Sample>> const& heartrate(Exercise const& exercise) override;
    ::Orvo::Heartrate::Collection const& samples(Exercise const& exercise) override;
    // The Finch records no heart-rate states: empty for any exercise,
    // without asking the unit.
    ::Orvo::Heartrate::Series const& series(Exercise const& exercise) override;
};

class ORVO_EXPORT Speed : public ::Orvo::Speed::Velocimeter {
public:
    Optional<::Orvo::Speed::Sensor> const& sensor(Exercise const& exercise) override;
    Range<Optional<::Orvo::Speed::Sample>> const& speed(Exercise const& exercise) override;
    ::Orvo::Speed::Collection const& samples(Exercise const& exercise) override;
};

class ORVO_EXPORT Pace : public ::Orvo::Pace::Counter {
public:
    Optional<::Orvo::Pace::Sensor> const& sensor(Exercise const& exercise) override;
    Range<Optional<::Orvo::Pace::Sample>> const& pace(Exercise const& exercise) override;
    ::Orvo::Pace::Collection const& samples(Exercise const& exercise) override;
};

class ORVO_EXPORT Distance : public ::Orvo::Distance::Odometer {
public:
    Optional<::Orvo::Distance::Sample> const& distance(Exercise const& exercise) override;
    ::Orvo::Distance::Collection const& samples(Exercise const& exercise) override;
};

class ORVO_EXPORT Cadence : public ::Orvo::Cadence::Monitor {
public:
    Range<Optional<unsigned char>> const& cadence(Exercise const& exercise) override;
    ::Orvo::Cadence::Collection const& samples(Exercise const& exercise) override;
};

class ORVO_EXPORT Power : public ::Orvo::Power::Monitor {
public:
    Range<Optional<unsigned int>> const& power(Exercise const& exercise) override;
    ::Orvo::Power::Collection const& samples(Exercise const& exercise) override;
};

class ORVO_EXPORT Altitude : public ::Orvo::Altitude::Altimeter {
public:
    Range<Optional<::Orvo::Altitude::Sample>> const& altitude(Exercise const& exercise) override;
    ::Orvo::Altitude::Collection const& samples(Exercise const& exercise) override;
    Optional<::Orvo::Altitude::Sample> const& ascent(Exercise const& exercise) override;
    Optional<::Orvo::Altitude::Sample> const& descent(Exercise const& exercise) override;
    Optional<float> const& incline(Exercise const& exercise) override;
    Optional<float> const& decline(Exercise const& exercise) override;
};

class ORVO_EXPORT Temperature : public ::Orvo::Temperature::Thermometer {
public:
    Range<Optional<::Orvo::Temperature::Sample>> const& temperature(
        Exercise const& exercise) override;
    ::Orvo::Temperature::Collection const& samples(Exercise const& exercise) override;
};

class ORVO_EXPORT Consumption : public ::Orvo::Consumption::Monitor {
public:
    ::Orvo::Consumption::Sample const& consumption(Exercise const& exercise) override;
    Optional<float> const& fat(Exercise const& exercise) override;
};

class ORVO_EXPORT Focus : public ::Orvo::Focus::Monitor {
public:
    ::Orvo::Focus::Collection const& focuses(Exercise const& exercise) override;
    ::Orvo::Focus::Base const& focus(Exercise const& exercise) override;
};

class ORVO_EXPORT Circuit : public ::Orvo::Circuit::Timer {
public:
    ::Orvo::Circuit::Collection const& laps(Exercise const& exercise) override;
    ::Orvo::Circuit::Collection const& autolaps(Exercise const& exercise) override;
};

// Of the rider's values only the maximum heart rate is in the file.
class ORVO_EXPORT UserRecords : public ::Orvo::User::Recorder {
public:
    Optional<Date> const& birthday(Exercise const& exercise) override;
    Optional<Gender> const& gender(Exercise const& exercise) override;
    Optional<::Orvo::Weight::Sample> const& weight(Exercise const& exercise) override;
    Optional<::Orvo::Height::Sample> const& height(Exercise const& exercise) override;
    Optional<unsigned int> const& hrmax(Exercise const& exercise) override;
    Optional<unsigned int> const& hrsit(Exercise const& exercise) override;
    Optional<unsigned int> const& vo2max(Exercise const& exercise) override;
};

} // namespace Feature
} // namespace Finch
} // namespace Orvo
