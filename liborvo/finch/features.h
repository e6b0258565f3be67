// The Finch capabilities that are not built yet, one class per interface so
// that operations of the same name in different interfaces stay apart. Each
// operation throws Exception::Unsupported<void>; the monitor already derives
// from every class, so that the casts an application makes hold from now on.
#pragma once

#include "liborvo/altitude/altimeter.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/pace/counter.h"
#include "liborvo/power/monitor.h"
#include "liborvo/reminder/monitor.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/temperature/thermometer.h"

namespace Orvo {
namespace Finch {

namespace Pending {

using Exercise = ::Orvo::Exercise::Abstract;

class ORVO_EXPORT Beeper : public ::Orvo::Sound::Beeper {
public:
    void beep(unsigned char sound) override;
};

class ORVO_EXPORT Logo : public ::Orvo::Logo::Monitor {
public:
    void logo(Bitmap const& logo) override;
    Bitmap const& logo() override;
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;
};

class ORVO_EXPORT Exercises : public ::Orvo::Exercise::Monitor {
public:
    std::vector<Exercise*> const& exercises() override;
};

class ORVO_EXPORT Focus : public ::Orvo::Focus::Monitor {
public:
    ::Orvo::Focus::Collection const& focuses(Exercise const& exercise) override;
    ::Orvo::Focus::Base const& focus(Exercise const& exercise) override;
};

class ORVO_EXPORT Consumption : public ::Orvo::Consumption::Monitor {
public:
    ::Orvo::Consumption::Sample const& consumption(Exercise const& exercise) override;
    Optional<float> const& fat(Exercise const& exercise) override;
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

class ORVO_EXPORT Circuit : public ::Orvo::Circuit::Timer {
public:
    ::Orvo::Circuit::Collection const& laps(Exercise const& exercise) override;
    ::Orvo::Circuit::Collection const& autolaps(Exercise const& exercise) override;
};

class ORVO_EXPORT Heartrate : public ::Orvo::Heartrate::Monitor {
public:
    Range<Optional<::Orvo::Heartrate::Sample>> const& heartrate(Exercise const& exercise) override;
    ::Orvo::Heartrate::Collection const& samples(Exercise const& exercise) override;
    ::Orvo::Heartrate::Series const& series(Exercise const& exercise) override;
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

class ORVO_EXPORT Power : public ::Orvo::Power::Monitor {
public:
    Range<Optional<unsigned int>> const& power(Exercise const& exercise) override;
    ::Orvo::Power::Collection const& samples(Exercise const& exercise) override;
};

class ORVO_EXPORT Reminder : public ::Orvo::Reminder::Monitor {
public:
    ::Orvo::Reminder::Collection const& results(Exercise const& exercise) override;
    unsigned int reminders() override;
    void reminder(unsigned int index, ::Orvo::Reminder::Target const& target) override;
    ::Orvo::Reminder::Target reminder(unsigned int index) override;
};

} // namespace Pending

namespace Equipment {
// The link's monitor joined with the equipment capability: the three bike
// profiles (not built yet: every operation throws Unsupported<void>).
class ORVO_EXPORT Monitor : public ::Orvo::Gannet::Monitor, public ::Orvo::Equipment::Monitor {
public:
    ~Monitor() override;
    unsigned int capacity() override;
    unsigned int limit() override;
    unsigned int profiles() override;
    void profile(unsigned int index, ::Orvo::Equipment::Profile const& profile) override;
    ::Orvo::Equipment::Profile const& profile(unsigned int index) override;
    bool selectable() override;
    unsigned int current() override;
    void current(unsigned int index) override;
    Optional<std::u16string> const& equipment(::Orvo::Exercise::Abstract const& exercise) override;
};
} // namespace Equipment

} // namespace Finch
} // namespace Orvo
