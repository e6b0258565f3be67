// The user values, samples, laps and strength moves of a downloaded exercise
// as web objects.
#include "corvid/sync/exercisefill.h"

#include "corvid/web/soap/common.h"
#include "corvid/sync/exesyncphaseconverter.h"
#include "corvid/sync/unitconverters.h"
#include "corvid/web/objects/sports.h"

#include "liborvo/activity/activity.h"
#include "liborvo/altitude/altimeter.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/cycling/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/feedback/recorder.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/met/met.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/pace/counter.h"
#include "liborvo/pace/pace.h"
#include "liborvo/pause/recorder.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/power/monitor.h"
#include "liborvo/racepace/recorder.h"
#include "liborvo/running/monitor.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/temperature/thermometer.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <QObject>
#include <QVariant>

#include <deque>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Common {

// Returns a new object that the caller must delete; fillUserSettings puts it straight into a
// unique_ptr. A value that the recorder does not have is left unset and not written as zero.
Corvid::Object::UserSettings* userSettingsFromRecorder(Orvo::User::Recorder& recorder,
                                                       const Orvo::Exercise::Abstract& exercise,
                                                       const QString& model, int unitSystem) {
    auto* settings = new Corvid::Object::UserSettings();
    Converters::UnitConverters::UnitConverter* converter =
        Converters::UnitConverters::UnitConverterRegistry::converterFor(model);
    // The unit system is kept on the converter object itself, so it has to be set before the
    // height and weight below are converted.
    converter->imperial = unitSystem;
    // Exercise-time values are what the device recorded: unlike the user
    // conversion, no capability of the model filters them.
    if (const auto& height = recorder.height(exercise); height.valid()) {
        const double value = converter->toRemoteHeightValue(height.value());
        settings->setHeight(Corvid::Nullable<double>(&value));
    }
    if (const auto& weight = recorder.weight(exercise); weight.valid()) {
        const double value = converter->toRemoteWeightValue(weight.value());
        settings->setWeight(Corvid::Nullable<double>(&value));
    }
    if (const auto& birthday = recorder.birthday(exercise); birthday.valid())
        settings->setBirthday(Common::toQDate(birthday.value()));
    if (const auto& hrmax = recorder.hrmax(exercise); hrmax.valid()) {
        const int value = static_cast<int>(hrmax.value());
        settings->setHrMax(Corvid::Nullable<int>(&value));
    }
    if (const auto& hrsit = recorder.hrsit(exercise); hrsit.valid()) {
        const int value = static_cast<int>(hrsit.value());
        settings->setHrRest(Corvid::Nullable<int>(&value));
    }
    // The device's number is passed on as it stands; no table translates between the two sides.
    if (const auto& gender = recorder.gender(exercise); gender.valid())
        settings->setProperty("gender", static_cast<int>(gender.value()));
    if (const auto& vo2max = recorder.vo2max(exercise); vo2max.valid()) {
        const int value = static_cast<int>(vo2max.value());
        settings->setVo2max(Corvid::Nullable<int>(&value));
    }
    return settings;
}

} // namespace Common

namespace ExeSyncPhaseConverter {

namespace Web = Corvid::Object;

namespace {

// Gives an expression's result the address that Nullable is built from, as phaseValue does for the
// phases.
template <typename T>
Corvid::Nullable<T> fillValue(T value) {
    return Corvid::Nullable<T>(&value);
}

// Offsets are read as a time of day: the day part of an offset takes no
// part in the gap.
long long fillTimeOfDayMs(const Orvo::Duration& offset) {
    // An offset of 1:02:03.500 gives 3600000 + 120000 + 3000 + 500 = 3723500. The LL factors make
    // the sum a 64-bit one.
    return offset.hours() * 3600000LL + offset.minutes() * 60000LL + offset.seconds() * 1000LL +
           offset.milliseconds();
}

// Reads one kind's collection into a new list; updates the rate and the
// lone-sample flag as every kind does.
template <typename Interface, typename Value, typename Take>
QList<Value>* fillSampleList(Orvo::Exercise::Monitor& monitor,
                             const Orvo::Exercise::Abstract& exercise, bool rateFromThis, int& rate,
                             bool& lone, Take take) {
    // Null means either that the monitor does not record this kind or that the exercise has no
    // samples of it; the caller then leaves the kind unset. A list that is returned was made with
    // new and has to be handed on.
    auto* source = dynamic_cast<Interface*>(&monitor);
    if (!source)
        return nullptr;
    const auto& collection = source->samples(exercise);
    // The rate comes from the first two offsets only, cut to whole seconds: 0 s and 5 s give 5, a
    // gap of 500 ms gives 0. A gap that comes out negative, as when the second offset falls on the
    // next day, gives 0 as well.
    if (collection.size() > 1) {
        auto second = std::next(collection.begin());
        const long long gap =
            (fillTimeOfDayMs(second->first) - fillTimeOfDayMs(collection.begin()->first)) / 1000;
        const int seconds = gap <= 0 ? 0 : static_cast<int>(gap);
        // The kind marked to set the rate always does so; the others only while none of at least
        // one second is known. Heart rate every 5 s and speed every 1 s give 5; if heart rate
        // yields 0, the 1 from speed is taken.
        if (rateFromThis || rate < 1)
            rate = seconds;
    } else if (collection.size() == 1) {
        // Only ever raised, never cleared, so one kind with a single sample is enough for the
        // fallback at the end of fillSamples.
        lone = true;
    }
    if (collection.empty())
        return nullptr;
    auto* list = new QList<Value>();
    list->reserve(static_cast<qsizetype>(collection.size()));
    for (const auto& entry : collection)
        list->append(take(entry.second));
    return list;
}

// A web range of a device range's minimum, average and maximum, each taken
// through `convert`.
template <typename WebRange, typename DeviceRange, typename Convert>
WebRange fillRange(const DeviceRange& range, Convert convert) {
    // The device's three values may be missing one by one; what becomes of a missing one is left
    // to the callable that is passed in.
    WebRange web;
    web.setMinimum(convert(range.minimum()));
    web.setAverage(convert(range.average()));
    web.setMaximum(convert(range.maximum()));
    return web;
}

// The device's power statistics are unsigned; the converter takes them as the
// 32-bit integers the web side holds.
Orvo::Optional<std::int32_t> fillAsInteger(const Orvo::Optional<unsigned int>& value) {
    // A missing value must stay missing: read as a number, it would reach the web as a power that
    // was never measured.
    if (!value.valid())
        return Orvo::Optional<std::int32_t>();
    return Orvo::Optional<std::int32_t>(static_cast<std::int32_t>(value.value()));
}

// Hands the value to whichever of the two targets it is.
template <typename Set>
void fillEither(QObject* target, Set set) {
    // The callable is compiled for both types, so a setter used through here must exist under the
    // same name in Exercise and in SportResult. A target that is neither is left alone.
    if (auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target))
        set(*webExercise);
    else if (auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target))
        set(*sportResult);
}

Web::Duration fillLapDuration(const Orvo::Duration& duration) {
    return Web::Duration(duration);
}

// A lap has one base and optional parts, each found by a cast; a part that the lap lacks leaves
// its web values unset. The speed type is passed in because it is the same for all laps of an
// exercise.
Web::Lap convertOneLap(const Orvo::Circuit::Lap& lap, const UnitConverter& converter,
                       int speedType) {
    Web::Lap web;
    web.setProperty("index", lap.index());
    web.setStartTime(Common::toQDateTime(lap.start()));
    // The lap's own time comes first and the running total second; the distances below keep the
    // same order.
    web.setDurations(fillLapDuration(lap.duration().value()),
                     fillLapDuration(lap.duration().cumulative()));
    if (const auto* distance = dynamic_cast<const Orvo::Distance::Lap*>(&lap)) {
        // Kilometres become metres here, without the converter: 1.5 gives 1500.
        web.setDistances(fillValue(distance->distance().value().kilometers() * 1000.0),
                         fillValue(distance->distance().cumulative().kilometers() * 1000.0));
        if (distance->stride().valid())
            web.setStrideLengthAvg(
                fillValue(converter.toRemoteLengthValue(distance->stride().value())));
    }
    if (const auto* heart = dynamic_cast<const Orvo::Heartrate::Lap*>(&lap)) {
        Web::HeartRateRange range =
            fillRange<Web::HeartRateRange>(heart->heartrate().range(), [&](const auto& value) {
                return converter.toRemoteHeartrate(value);
            });
        web.setHeartRate(fillValue(static_cast<int>(heart->heartrate().value().bpm())), range);
    }
    if (const auto* speed = dynamic_cast<const Orvo::Speed::Lap*>(&lap)) {
        Web::SpeedRange range =
            fillRange<Web::SpeedRange>(speed->speed().range(), [&](const auto& value) {
                return converter.toRemoteSpeed(value);
            });
        // The type has to be on the range before the range is handed to the lap below.
        range.setType(static_cast<Web::SpeedRange::Type>(speedType));
        // Made anew from its km/h as a Speed::Sample, the type that the speed samples have, and
        // then converted like the other speeds.
        const Orvo::Speed::Sample atEnd(speed->speed().value().kmh());
        web.setSpeed(fillValue(converter.toRemoteSpeedValue(atEnd)), range);
    }
    if (const auto* cadence = dynamic_cast<const Orvo::Cadence::Lap*>(&lap)) {
        Web::CadenceRange range =
            fillRange<Web::CadenceRange>(cadence->cadence().range(), [&](const auto& value) {
                return converter.toRemoteByte(value);
            });
        web.setCadence(fillValue(static_cast<int>(cadence->cadence().value())), range);
    }
    if (const auto* power = dynamic_cast<const Orvo::Power::Lap*>(&lap)) {
        Web::PowerRange range =
            fillRange<Web::PowerRange>(power->power().range(), [&](const auto& value) {
                return converter.toRemoteInteger(fillAsInteger(value));
            });
        web.setPower(fillValue(static_cast<int>(power->power().value())), range);
    }
    if (const auto* temperature = dynamic_cast<const Orvo::Temperature::Lap*>(&lap))
        web.setTemperature(
            fillValue(converter.toRemoteTemperatureValue(temperature->temperature().value())));
    if (const auto* altitude = dynamic_cast<const Orvo::Altitude::Lap*>(&lap)) {
        // A lap with an altitude but no ascent or descent reports 0 metres for it, not a missing
        // value.
        const double ascent = altitude->ascent().valid() ? altitude->ascent().value().meter() : 0.0;
        const double descent =
            altitude->descent().valid() ? altitude->descent().value().meter() : 0.0;
        // The altitude is cut to a whole number toward zero: 123.9 becomes 123.
        web.setAltitude(fillValue(ascent), fillValue(descent),
                        fillValue(static_cast<int>(
                            converter.toRemoteAltitudeValue(altitude->altitude().value()))));
    }
    if (const auto* pace = dynamic_cast<const Orvo::Pace::Lap*>(&lap))
        web.setPace(fillValue(converter.toRemotePaceValue(pace->pace().value())));
    return web;
}

// Serves manual and automatic laps alike. The member pointer says which of the timer's lists is
// read and the flag which setter gets it, so the two arguments must be changed together.
template <typename Laps>
void fillLapList(QObject* target, const Orvo::Exercise::Abstract& exercise,
                 Orvo::Exercise::Monitor& monitor, const UnitConverter& converter, Laps laps,
                 bool automatic) {
    auto* timer = dynamic_cast<Orvo::Circuit::Timer*>(&monitor);
    if (!timer)
        return;
    // The target is checked before the conversion, so that no laps are converted for an object
    // that cannot take them.
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target);
    if (!webExercise && !sportResult)
        return;
    const QList<Web::Lap> converted =
        convertLaps((timer->*laps)(exercise), converter, exercise, monitor);
    if (webExercise)
        automatic ? webExercise->setAutolaps(converted) : webExercise->setLaps(converted);
    else
        automatic ? sportResult->setAutolaps(converted) : sportResult->setLaps(converted);
}

// Calendar-exact milliseconds from one recorded wall-clock time to another:
// both are read as UTC so that neither a month end nor a daylight-saving
// change in the local zone bends the difference.
qint64 fillWallClockMs(const QDateTime& from, const QDateTime& to) {
    // Only the date and clock reading are taken over, so 23:59:00 on 31 January to 00:01:00 on 1
    // February is 120000 ms. The result is negative when the second time is the earlier one.
    const QDateTime a(from.date(), from.time(), Qt::UTC);
    const QDateTime b(to.date(), to.time(), Qt::UTC);
    return a.msecsTo(b);
}

// The cast to int holds for times up to about 24 days in milliseconds.
Web::Duration fillMoveDuration(qint64 milliseconds) {
    return Web::Duration(static_cast<int>(milliseconds));
}

} // namespace

// Made only for a whole exercise; a SportResult has no hash set here. An empty identifier leaves
// the hash unset, so it cannot be mistaken for one with a value.
void fillHash(QObject* target, const Orvo::Exercise::Abstract& exercise) {
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    const std::vector<unsigned char>& identifier = exercise.identifier();
    if (!webExercise || identifier.empty())
        return;
    const std::deque<unsigned char> bytes(identifier.begin(), identifier.end());
    webExercise->setHash(fillValue(static_cast<int>(Common::wordFromBytes(bytes))));
}

// The recorder is looked for on the device monitor, not on the exercise monitor that most of the
// fill methods use. fillEquipment and fillPhaseResults do the same.
void fillUserSettings(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Monitor::Abstract& deviceMonitor, const QString& model,
                      int unitSystem) {
    auto* recorder = dynamic_cast<Orvo::User::Recorder*>(&deviceMonitor);
    if (!recorder)
        return;
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target);
    if (!webExercise && !sportResult)
        return;
    // The pointer owns the settings until the end. An Exercise is given a reference and the object
    // is deleted here; a SportResult is given the pointer itself, so it has to be released.
    std::unique_ptr<Web::UserSettings> settings(
        Common::userSettingsFromRecorder(*recorder, exercise, model, unitSystem));
    if (webExercise)
        webExercise->setUserSettings(*settings);
    else
        sportResult->setUserSettings(settings.release());
}

// The same range goes out in two shapes: as one range object for an Exercise and as three separate
// values for a SportResult.
void fillHeartrate(QObject* target, const Orvo::Exercise::Abstract& exercise,
                   Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* heart = dynamic_cast<Orvo::Heartrate::Monitor*>(&monitor);
    if (!heart)
        return;
    const auto& range = heart->heartrate(exercise);
    if (auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target)) {
        Web::HeartRateRange web = fillRange<Web::HeartRateRange>(
            range, [&](const auto& value) { return converter.toRemoteHeartrate(value); });
        webExercise->setHeartRate(web);
    } else if (auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target)) {
        sportResult->setHrMin(converter.toRemoteHeartrate(range.minimum()));
        sportResult->setHrAvg(converter.toRemoteHeartrate(range.average()));
        sportResult->setHrMax(converter.toRemoteHeartrate(range.maximum()));
    }
}

void fillSpeed(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* velocimeter = dynamic_cast<Orvo::Speed::Velocimeter*>(&monitor);
    if (!velocimeter)
        return;
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target);
    if (!webExercise && !sportResult)
        return;
    const auto& range = velocimeter->speed(exercise);
    Web::SpeedRange web = fillRange<Web::SpeedRange>(
        range, [&](const auto& value) { return converter.toRemoteSpeed(value); });
    // The type depends on the sport, so it is looked up per exercise. In a multisport exercise
    // each part therefore gets the type of its own sport.
    web.setType(static_cast<Web::SpeedRange::Type>(speedRangeType(exercise, monitor, converter)));
    webExercise ? webExercise->setSpeed(web) : sportResult->setSpeed(web);
}

void fillCadence(QObject* target, const Orvo::Exercise::Abstract& exercise,
                 Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* cadence = dynamic_cast<Orvo::Cadence::Monitor*>(&monitor);
    if (!cadence)
        return;
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target);
    if (!webExercise && !sportResult)
        return;
    const auto& range = cadence->cadence(exercise);
    Web::CadenceRange web = fillRange<Web::CadenceRange>(
        range, [&](const auto& value) { return converter.toRemoteByte(value); });
    webExercise ? webExercise->setCadence(web) : sportResult->setCadence(web);
}

// Power goes to a whole exercise only; any other target is left unchanged. fillTemperature has the
// same rule.
void fillPower(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* power = dynamic_cast<Orvo::Power::Monitor*>(&monitor);
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    if (!power || !webExercise)
        return;
    const auto& range = power->power(exercise);
    Web::PowerRange web = fillRange<Web::PowerRange>(
        range, [&](const auto& value) { return converter.toRemoteInteger(fillAsInteger(value)); });
    webExercise->setPower(web);
}

// The range with its steepest incline and decline goes to either target, but total ascent and
// descent go to a whole exercise only.
void fillAltitude(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* altimeter = dynamic_cast<Orvo::Altitude::Altimeter*>(&monitor);
    if (!altimeter)
        return;
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target);
    if (!webExercise && !sportResult)
        return;
    const auto& range = altimeter->altitude(exercise);
    Web::AltitudeRange web = fillRange<Web::AltitudeRange>(
        range, [&](const auto& value) { return converter.toRemoteAltitude(value); });
    // Incline and decline are put on the range before the two targets part, since each of them
    // then takes the range as it is.
    web.setInclineMax(converter.toRemoteInclinePercent(altimeter->incline(exercise)));
    web.setDeclineMax(converter.toRemoteDeclinePercent(altimeter->decline(exercise)));
    if (sportResult) {
        // A SportResult is given a pointer, so it needs a heap copy; the local range ends with
        // this method.
        sportResult->setAltitude(new Web::AltitudeRange(web));
        return;
    }
    webExercise->setAltitude(web);
    const auto& ascent = altimeter->ascent(exercise);
    const auto& descent = altimeter->descent(exercise);
    // A missing ascent or descent is sent as 0 metres, the same as in the laps.
    webExercise->setAscent(fillValue(ascent.valid() ? ascent.value().meter() : 0.0));
    webExercise->setDescent(fillValue(descent.valid() ? descent.value().meter() : 0.0));
}

void fillTemperature(QObject* target, const Orvo::Exercise::Abstract& exercise,
                     Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* thermometer = dynamic_cast<Orvo::Temperature::Thermometer*>(&monitor);
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    if (!thermometer || !webExercise)
        return;
    const auto& range = thermometer->temperature(exercise);
    Web::TemperatureRange web = fillRange<Web::TemperatureRange>(
        range, [&](const auto& value) { return converter.toRemoteTemperature(value); });
    webExercise->setTemperature(web);
}

void fillDistance(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* odometer = dynamic_cast<Orvo::Distance::Odometer*>(&monitor);
    if (!odometer)
        return;
    const auto& distance = odometer->distance(exercise);
    // An exercise without a distance keeps the web's value unset, which differs from a distance of
    // 0.
    if (!distance.valid())
        return;
    // A converted 12.3 becomes 12300.
    const auto metres = fillValue(converter.toRemoteDistanceValue(distance.value()) * 1000.0);
    if (auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target))
        webExercise->setDistance(metres);
    else if (auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target))
        sportResult->setDistance(metres);
}

// Fat percentage and energy come from the same monitor. The energy takes two ways: it is divided
// here for an Exercise and goes through the converter for a SportResult.
void fillConsumption(QObject* target, const Orvo::Exercise::Abstract& exercise,
                     Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* consumption = dynamic_cast<Orvo::Consumption::Monitor*>(&monitor);
    if (!consumption)
        return;
    const Orvo::Consumption::Sample& energy = consumption->consumption(exercise);
    const auto fat = converter.toRemotePercent(consumption->fat(exercise));
    if (auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target)) {
        webExercise->setFatConsumption(fat);
        // The integer division drops the rest: 523900 gives 523.
        webExercise->setCalories(static_cast<int>(energy.calories() / 1000u));
    } else if (auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target)) {
        sportResult->setFatConsumption(fat);
        sportResult->setCalories(converter.toRemoteKilocalories(energy));
    }
}

// Each target gets a newly made Sport of its own, converted from the device's sport for the
// exercise passed in.
void fillSport(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter&) {
    auto* sports = dynamic_cast<Orvo::Sport::Monitor*>(&monitor);
    if (!sports)
        return;
    if (auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target))
        webExercise->setSport(
            new Web::Sports::Sport(convertSportResultToSport(sports->sport(exercise))));
    else if (auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target))
        sportResult->setSport(
            new Web::Sports::Sport(convertSportResultToSport(sports->sport(exercise))));
}

void fillSingleSportShortName(QObject* target, const Orvo::Exercise::Abstract& exercise,
                              Orvo::Exercise::Monitor& monitor, const UnitConverter&) {
    auto* sports = dynamic_cast<Orvo::Sport::Monitor*>(&monitor);
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    if (!sports || !webExercise)
        return;
    const std::u16string& name = sports->sport(exercise).sport();
    // An empty name leaves the field unset and does not overwrite it with an empty text.
    if (!name.empty())
        webExercise->setSingleSportShortName(QString::fromStdU16String(name));
}

void fillLimits(QObject* target, const Orvo::Exercise::Abstract& exercise,
                Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* focus = dynamic_cast<Orvo::Focus::Monitor*>(&monitor);
    if (!focus)
        return;
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target);
    if (!webExercise && !sportResult)
        return;
    // Accepts null, because each entry below is tried as both kinds and at least one of the two
    // conversions gives none.
    auto add = [&](const Web::Zones::Focus* limit) {
        if (!limit)
            return;
        webExercise ? webExercise->addLimit(limit) : sportResult->addLimit(limit);
    };
    for (const Orvo::Focus::Base* entry : focus->focuses(exercise)) {
        // The limit is destroyed at the end of this statement, so addLimit must be done with the
        // pointer when it returns. An entry that is neither kind adds nothing.
        add(convertHeartrateLimit(entry).get());
        add(convertSpeedLimit(entry, converter).get());
    }
}

void fillPhaseResults(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Exercise::Monitor& monitor, Orvo::Monitor::Abstract& deviceMonitor,
                      const UnitConverter& converter) {
    // The phases come from the device monitor, while the exercise monitor is passed along too: the
    // conversion needs it to find the speed type.
    auto* recorder = dynamic_cast<Orvo::Phase::Recorder*>(&deviceMonitor);
    if (!recorder)
        return;
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target);
    if (!webExercise && !sportResult)
        return;
    const QList<Web::Phases::PhaseResult> results =
        convertPhaseResults(exercise, monitor, *recorder, converter);
    webExercise ? webExercise->setPhaseResults(results) : sportResult->setPhaseResults(results);
}

void fillRacePace(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* recorder = dynamic_cast<Orvo::RacePace::Recorder*>(&monitor);
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    if (!recorder || !webExercise)
        return;
    const auto& result = recorder->racepace(exercise);
    // An exercise without a race pace gets no object at all, rather than one with zero time and
    // distance.
    if (result.valid())
        webExercise->setRacePace(
            new Web::RacePace::RacePaceInfo(convertRacePace(result.value(), converter)));
}

void fillFeedback(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* recorder = dynamic_cast<Orvo::Feedback::Recorder*>(&monitor);
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    if (!recorder || !webExercise)
        return;
    // An object is set whenever the monitor records feedback, even if the exercise has none; its
    // value is then NONE.
    webExercise->setExerciseFeedback(new Web::Exercises::ExerciseFeedback(
        convertOrvoFeedbackToExerciseFeedback(exercise, monitor, recorder, converter)));
}

void fillEquipment(QObject* target, const Orvo::Exercise::Abstract& exercise,
                   Orvo::Monitor::Abstract& deviceMonitor) {
    auto* equipment = dynamic_cast<Orvo::Equipment::Monitor*>(&deviceMonitor);
    if (!equipment)
        return;
    const auto& name = equipment->equipment(exercise);
    // An exercise recorded without equipment leaves the name unset.
    if (!name.valid())
        return;
    const QString text = QString::fromStdU16String(name.value());
    fillEither(target, [&](auto& web) { web.setEquipmentShortName(text); });
}

// The index is optional in the device's data. It is passed on as a whole number when present, and
// 0 is not used to stand for a missing one.
void fillRunningIndex(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Exercise::Monitor& monitor, const UnitConverter&) {
    auto* running = dynamic_cast<Orvo::Running::Monitor*>(&monitor);
    if (!running)
        return;
    const auto& index = running->index(exercise);
    if (!index.valid())
        return;
    const auto value = fillValue(static_cast<int>(index.value()));
    fillEither(target, [&](auto& web) { web.setRunningIndex(value); });
}

void fillStrideLength(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* running = dynamic_cast<Orvo::Running::Monitor*>(&monitor);
    if (!running)
        return;
    const auto& stride = running->stride(exercise);
    if (!stride.valid())
        return;
    // Converted once, outside the callable, so that the same value serves whichever target it
    // turns out to be.
    const auto value = fillValue(converter.toRemoteLengthValue(stride.value()));
    fillEither(target, [&](auto& web) { web.setStrideLengthAvg(value); });
}

void fillRidingTime(QObject* target, const Orvo::Exercise::Abstract& exercise,
                    Orvo::Exercise::Monitor& monitor, const UnitConverter&) {
    auto* cycling = dynamic_cast<Orvo::Cycling::Monitor*>(&monitor);
    if (!cycling)
        return;
    const auto& riding = cycling->riding(exercise);
    // A missing riding time is left unset and not replaced by the exercise's full duration.
    if (!riding.valid())
        return;
    const Web::Duration time(riding.value());
    fillEither(target, [&](auto& web) { web.setRidingTime(time); });
}

void fillPace(QObject* target, const Orvo::Exercise::Abstract& exercise,
              Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* counter = dynamic_cast<Orvo::Pace::Counter*>(&monitor);
    if (!counter)
        return;
    const auto& range = counter->pace(exercise);
    Web::PaceRange web = fillRange<Web::PaceRange>(
        range, [&](const auto& value) { return converter.toRemotePace(value); });
    fillEither(target, [&](auto& result) { result.setPace(web); });
}

// Heart-rate zones carry time and limits, MET zones only time, and a zone of neither kind is
// passed over. Zones are added in the device's order.
void fillZones(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter&) {
    auto* zones = dynamic_cast<Orvo::Zone::Monitor*>(&monitor);
    if (!zones)
        return;
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target);
    if (!webExercise && !sportResult)
        return;
    for (const Orvo::Zone::Base* zone : zones->zones(exercise)) {
        if (const auto* heart = dynamic_cast<const Orvo::Heartrate::Zone*>(zone)) {
            const Web::Zones::Zone web(Web::Duration(zone->inside()),
                                       heart->limit().minimum().bpm(),
                                       heart->limit().maximum().bpm());
            webExercise ? webExercise->addZone(&web) : sportResult->addZone(&web);
            // The base limits are optional for each zone and go into a list of their own without a
            // time. That list can be shorter than the list of zones, so the two must not be
            // matched by position.
            if (heart->base().valid()) {
                Web::Zones::Zone base;
                base.setLimits(heart->base().value().minimum().bpm(),
                               heart->base().value().maximum().bpm());
                webExercise ? webExercise->addBaseZone(&base) : sportResult->addBaseZone(&base);
            }
        } else if (dynamic_cast<const Orvo::Met::Zone*>(zone)) {
            const Web::Zones::Zone web{Web::Duration(zone->inside())};
            webExercise ? webExercise->addZone(&web) : sportResult->addZone(&web);
        }
    }
}

// Collects the times of the activity zones into one object, which is made at the first such zone.
// Zones with an effect other than fitness or health set no time.
void fillActivityInfo(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Exercise::Monitor& monitor, const UnitConverter&) {
    auto* zones = dynamic_cast<Orvo::Zone::Monitor*>(&monitor);
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    if (!zones || !webExercise)
        return;
    std::unique_ptr<Web::Zones::Activity::ActivityInfo> info;
    for (const Orvo::Zone::Base* zone : zones->zones(exercise)) {
        const auto* activity = dynamic_cast<const Orvo::Activity::Zone*>(zone);
        if (!activity)
            continue;
        if (!info)
            info = std::make_unique<Web::Zones::Activity::ActivityInfo>();
        if (activity->effect() == Orvo::Activity::Zone::Fitness)
            info->setInFitnessZone(Web::Duration(zone->inside()));
        else if (activity->effect() == Orvo::Activity::Zone::Health)
            info->setInHealthZone(Web::Duration(zone->inside()));
    }
    // Without any activity zone nothing is set, not even the steps: they are read only after this
    // check.
    if (!info)
        return;
    if (auto* recorder = dynamic_cast<Orvo::Activity::Recorder*>(&monitor))
        info->setSteps(static_cast<int>(recorder->steps(exercise)));
    webExercise->setActivityInfo(info.release());
}

// Collects the kinds one after another and returns the recording rate in seconds. The caller must
// store the rate, as it is not set on the target here. Values are taken in the device's metric
// units, without the converter.
int fillSamples(QObject* target, const Orvo::Exercise::Abstract& exercise,
                Orvo::Exercise::Monitor& monitor, const UnitConverter&) {
    Web::Samples samples;
    int rate = 0;
    bool lone = false;
    // Heart rate goes first and is the one kind whose gap always sets the rate. The kinds after it
    // fill the rate in their order here, each only while it is still below 1, so moving them can
    // change the result.
    if (auto* list = fillSampleList<Orvo::Heartrate::Monitor, quint8>(
            monitor, exercise, true, rate, lone,
            [](const Orvo::Heartrate::Sample& sample) { return quint8(sample.bpm()); }))
        samples.setHeartRate(list);
    // Null means that the kind is missing and the setter is skipped, so an absent kind stays unset
    // and is not an empty list.
    if (auto* list = fillSampleList<Orvo::Speed::Velocimeter, double>(
            monitor, exercise, false, rate, lone,
            [](const Orvo::Speed::Sample& sample) { return double(sample.kmh()); }))
        samples.setSpeed(list);
    if (auto* list = fillSampleList<Orvo::Cadence::Monitor, quint8>(
            monitor, exercise, false, rate, lone, [](unsigned char value) { return value; }))
        samples.setCadence(list);
    if (auto* list = fillSampleList<Orvo::Power::Monitor, quint16>(
            monitor, exercise, false, rate, lone, [](unsigned short value) { return value; }))
        samples.setPower(list);
    if (auto* list = fillSampleList<Orvo::Altitude::Altimeter, double>(
            monitor, exercise, false, rate, lone,
            [](const Orvo::Altitude::Sample& sample) { return sample.meter(); }))
        samples.setAltitude(list);
    if (auto* list = fillSampleList<Orvo::Temperature::Thermometer, double>(
            monitor, exercise, false, rate, lone,
            [](const Orvo::Temperature::Sample& sample) { return sample.celsius(); }))
        samples.setTemperature(list);
    // Kilometres to metres: 0.25 becomes 250.
    if (auto* list = fillSampleList<Orvo::Distance::Odometer, double>(
            monitor, exercise, false, rate, lone,
            [](const Orvo::Distance::Sample& sample) { return sample.kilometers() * 1000.0; }))
        samples.setDistance(list);

    if (auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target))
        webExercise->setSamples(Web::SamplesInfo(samples));
    else if (auto* sportResult = qobject_cast<Web::Sports::SportResult*>(target))
        sportResult->setSamples(new Web::SamplesInfo(samples));
    // A single sample has no neighbour to measure a gap from, so 5 is used when no kind gave a
    // rate. Without any samples the result is 0, which fillRate turns into no value.
    return rate < 1 && lone ? 5 : rate;
}

QList<Web::Lap> convertLaps(const Orvo::Circuit::Collection& laps, const UnitConverter& converter,
                            const Orvo::Exercise::Abstract& exercise,
                            Orvo::Exercise::Monitor& monitor) {
    QList<Web::Lap> converted;
    // Returns before the speed type is looked up, as an exercise without laps has no use for it.
    if (laps.empty())
        return converted;
    // Looked up once for the list: the sport belongs to the exercise and does not change from lap
    // to lap.
    const int speedType = speedRangeType(exercise, monitor, converter);
    for (const Orvo::Circuit::Lap* lap : laps)
        converted.append(convertOneLap(*lap, converter, speedType));
    return converted;
}

void fillLaps(QObject* target, const Orvo::Exercise::Abstract& exercise,
              Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    fillLapList(target, exercise, monitor, converter, &Orvo::Circuit::Timer::laps, false);
}

void fillAutolaps(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    fillLapList(target, exercise, monitor, converter, &Orvo::Circuit::Timer::autolaps, true);
}

// The results are made with new and belong to the caller, who has to delete them, as fillMoves
// does with qDeleteAll.
QList<Web::Strength::StrengthResult*>
convertStrengthResults(const std::vector<Orvo::Strength::Result>& results,
                       const UnitConverter& converter) {
    QList<Web::Strength::StrengthResult*> converted;
    // Runs backwards, so the device's last result comes first in the list and later in the
    // exercise's moves.
    for (auto it = results.rbegin(); it != results.rend(); ++it) {
        const Web::Strength::StrengthExercise strengthExercise(
            QString::fromStdU16String(it->name()), static_cast<int>(it->sets()),
            converter.toRemoteWeightValue(it->weight()),
            Web::Strength::RepetitionsLimit(static_cast<int>(it->repetitions().minimum()),
                                            static_cast<int>(it->repetitions().maximum())));
        converted.append(new Web::Strength::StrengthResult(
            strengthExercise, Common::toQDateTime(it->start()), Common::toQDateTime(it->end()),
            static_cast<int>(it->wid()), static_cast<int>(it->index())));
    }
    return converted;
}

// Turns strength results into moves whose times leave out the pauses. The timestamp is the time
// from the exercise's start to the move less the pauses before it; the duration is the move's
// length less the pauses within it.
void fillMoves(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& converter) {
    auto* trainer = dynamic_cast<Orvo::Strength::Trainer*>(&monitor);
    auto* webExercise = qobject_cast<Web::Exercises::Exercise*>(target);
    if (!trainer || !webExercise)
        return;
    const QList<Web::Strength::StrengthResult*> results =
        convertStrengthResults(trainer->results(exercise), converter);
    auto* recorder = dynamic_cast<Orvo::Pause::Recorder*>(&monitor);
    const QDateTime exerciseStart = Common::toQDateTime(exercise.start());
    // The pauses' times, made once for all results: a local time costs a
    // time-zone lookup.
    std::vector<std::pair<QDateTime, QDateTime>> pauses;
    if (recorder) {
        const Orvo::Pause::Collection& recorded = recorder->pauses(exercise);
        pauses.reserve(recorded.size());
        for (const auto& entry : recorded)
            pauses.emplace_back(Common::toQDateTime(entry.second.start()),
                                Common::toQDateTime(entry.second.end()));
    }
    QList<Web::Move> moves;
    for (Web::Strength::StrengthResult* result : results) {
        // Without a pause recorder no move is made and an empty list is set below. The loop goes
        // on instead of returning, so that the results are still deleted.
        if (!recorder)
            continue;
        qint64 pausedBefore = 0;
        for (const auto& [pauseStart, pauseEnd] : pauses) {
            // Stops at the first pause that starts after the move, which relies on the pauses
            // being in order of time.
            if (pauseStart > result->start())
                break;
            pausedBefore += fillWallClockMs(pauseStart, pauseEnd);
        }
        qint64 pausedWithin = 0;
        for (const auto& [pauseStart, pauseEnd] : pauses) {
            if (pauseStart < result->start())
                continue;
            // Only pauses that lie wholly within the move are taken off its length; the first one
            // that ends after the move ends the search.
            if (pauseEnd > result->end())
                break;
            pausedWithin += fillWallClockMs(pauseStart, pauseEnd);
        }
        // With a start at 10:00, a pause from 10:05 to 10:07 and a move at 10:12, the timestamp is
        // 12 - 2 = 10 minutes.
        result->setTimestamp(
            fillMoveDuration(fillWallClockMs(exerciseStart, result->start()) - pausedBefore));
        // A move from 10:12 to 10:16 with a pause from 10:13 to 10:14 lasts 4 - 1 = 3 minutes.
        result->setDuration(
            fillMoveDuration(fillWallClockMs(result->start(), result->end()) - pausedWithin));
        Web::Move move;
        move.setActivity(result->activity());
        move.setWeight(result->weight());
        move.setSets(result->sets());
        move.setRepetitions(result->repetitions());
        // Read back from the result, so the two lines above that set its timestamp and duration
        // must come first.
        move.setTimestamp(result->timestamp());
        move.setDuration(result->duration());
        moves.append(move);
    }
    // Ends the ownership taken over from convertStrengthResults. It has to come after the loop,
    // which reads every move's values from these objects.
    qDeleteAll(results);
    webExercise->setMoves(moves);
}

namespace {

// The callback is optional. The growing number of dots shows how far one conversion has come; the
// text before them stays the same.
void fillProgress(const ExerciseConversion& conversion, const char* dots) {
    if (conversion.miniMessage)
        conversion.miniMessage(conversion.readingText + QLatin1String(dots));
}

// Keeps an unknown rate apart from a real one: 5 stays 5, while 0 becomes no value.
Corvid::Nullable<int> fillRate(int rate) {
    return rate > 0 ? fillValue(rate) : Corvid::Nullable<int>();
}

} // namespace

// Fills one sport's part of an exercise. The last argument is the whole exercise when that is the
// only sport, and null for a part of a multisport exercise, whose samples and laps are its own.
void createSportResult(const ExerciseConversion& conversion, QObject* target,
                       const Orvo::Exercise::Abstract& exercise, Orvo::Exercise::Monitor& monitor,
                       const UnitConverter& converter,
                       const Web::Exercises::Exercise* convertedExercise) {
    auto* result = qobject_cast<Web::Sports::SportResult*>(target);
    if (!result)
        return;
    result->setStartTime(Common::toQDateTime(exercise.start()));
    fillRoute(target, exercise, monitor, converter);
    fillSport(target, exercise, monitor, converter);
    fillUserSettings(target, exercise, conversion.deviceMonitor, conversion.model,
                     conversion.unitSystem);
    result->setDuration(Web::Duration(exercise.duration()));
    fillRidingTime(target, exercise, monitor, converter);
    fillProgress(conversion, ".");
    fillDistance(target, exercise, monitor, converter);
    fillHeartrate(target, exercise, monitor, converter);
    // A single sport's result holds the samples and laps its exercise has:
    // made from the same device data by the same steps, they are taken over
    // from the exercise converted just before instead of converted again.
    if (convertedExercise) {
        // Samples, rate and laps are read from the converted exercise, so the caller must have
        // filled all of these before it calls this method.
        result->setSamples(new Web::SamplesInfo(convertedExercise->samples()));
        result->setRecordingRate(convertedExercise->recordingRate());
    } else {
        // One call does two things: fillSamples sets the samples on the target and returns the
        // rate that is stored here.
        result->setRecordingRate(fillRate(fillSamples(target, exercise, monitor, converter)));
    }
    fillConsumption(target, exercise, monitor, converter);
    fillProgress(conversion, "..");
    fillRunningIndex(target, exercise, monitor, converter);
    fillSpeed(target, exercise, monitor, converter);
    fillCadence(target, exercise, monitor, converter);
    fillPace(target, exercise, monitor, converter);
    fillZones(target, exercise, monitor, converter);
    fillAltitude(target, exercise, monitor, converter);
    fillProgress(conversion, "...");
    fillLimits(target, exercise, monitor, converter);
    if (convertedExercise) {
        result->setLaps(convertedExercise->lapList());
        result->setAutolaps(convertedExercise->autolapList());
    } else {
        fillLaps(target, exercise, monitor, converter);
        fillAutolaps(target, exercise, monitor, converter);
    }
    // Equipment and phase results are read for the exercise passed in, so a part of a multisport
    // exercise gets its own and not those of the whole.
    fillEquipment(target, exercise, conversion.deviceMonitor);
    fillPhaseResults(target, exercise, monitor, conversion.deviceMonitor, converter);
    fillStrideLength(target, exercise, monitor, converter);
}

// Builds the whole web exercise and gives it to the caller. The fill methods take it as a QObject
// and each finds out for itself whether the device and the target support its values, so none of
// them needs a check here.
std::unique_ptr<Web::Exercises::Exercise> createCorvidExerciseFromOrvoExMonitor(
    const ExerciseConversion& conversion, Orvo::Exercise::Monitor& monitor,
    const Orvo::Exercise::Abstract& exercise, const UnitConverter& converter) {
    fillProgress(conversion, "");
    auto web = std::make_unique<Web::Exercises::Exercise>();
    QObject* target = web.get();
    // This is a copy. The changes reach the exercise only when the header is set back below.
    Web::Exercises::ExerciseHeader header = web->exerciseHeader();
    // A missing name gives a null QString, which can still be told from a name that is empty.
    header.setName(exercise.name().valid() ? QString::fromStdU16String(exercise.name().value())
                                           : QString());
    header.setTimestamp(Common::toQDateTime(exercise.start()));
    header.setDuration(Web::Duration(exercise.duration()));
    header.setWristUnit(QString::fromStdU16String(conversion.deviceMonitor.info().model()));
    web->setExerciseHeader(header);

    fillHash(target, exercise);
    fillUserSettings(target, exercise, conversion.deviceMonitor, conversion.model,
                     conversion.unitSystem);
    fillHeartrate(target, exercise, monitor, converter);
    fillSpeed(target, exercise, monitor, converter);
    fillCadence(target, exercise, monitor, converter);
    fillPower(target, exercise, monitor, converter);
    fillAltitude(target, exercise, monitor, converter);
    fillTemperature(target, exercise, monitor, converter);
    fillDistance(target, exercise, monitor, converter);
    fillConsumption(target, exercise, monitor, converter);
    fillProgress(conversion, ".");
    fillActivityInfo(target, exercise, monitor, converter);
    fillZones(target, exercise, monitor, converter);
    fillProgress(conversion, "..");
    fillLimits(target, exercise, monitor, converter);
    const int rate = fillSamples(target, exercise, monitor, converter);
    fillProgress(conversion, "...");
    // The rate has to be stored before the sport results are made, since a single sport's result
    // takes it over from this exercise.
    web->setRecordingRate(fillRate(rate));
    fillMoves(target, exercise, monitor, converter);
    // Both kinds of laps must also be in place before the sport results, which copy them.
    fillLaps(target, exercise, monitor, converter);
    fillAutolaps(target, exercise, monitor, converter);
    fillEquipment(target, exercise, conversion.deviceMonitor);
    fillSingleSportShortName(target, exercise, monitor, converter);
    fillRunningIndex(target, exercise, monitor, converter);
    fillPhaseResults(target, exercise, monitor, conversion.deviceMonitor, converter);
    fillRacePace(target, exercise, monitor, converter);
    fillProgress(conversion, "....");
    fillStrideLength(target, exercise, monitor, converter);
    fillFeedback(target, exercise, monitor, converter);

    // On a device with multisport support, the route, sport, riding time and pace go into the
    // sport results and not onto the exercise itself.
    if (auto* multisport = dynamic_cast<Orvo::Multisport::Monitor*>(&conversion.deviceMonitor)) {
        const std::vector<Orvo::Exercise::Abstract*>& sports = multisport->sports(exercise);
        QList<Web::Sports::SportResult> results;
        // An empty list means a single sport. It still gets one result, made from the same device
        // exercise, with this web exercise as the source of its samples and laps. The loop below
        // then has nothing to do.
        if (sports.empty()) {
            fillProgress(conversion, "");
            Web::Sports::SportResult result;
            createSportResult(conversion, &result, exercise, monitor, converter, web.get());
            results.append(result);
        }
        for (const Orvo::Exercise::Abstract* sport : sports) {
            Web::Sports::SportResult result;
            // Null makes the samples and laps be converted from the sport's own recording; those
            // of the whole exercise would not fit one part of it.
            createSportResult(conversion, &result, *sport, monitor, converter, nullptr);
            results.append(result);
        }
        web->setSportResults(results);
    } else {
        // Without multisport support there are no sport results, so the values that would go there
        // are set on the exercise itself.
        fillRoute(target, exercise, monitor, converter);
        fillSport(target, exercise, monitor, converter);
        fillRidingTime(target, exercise, monitor, converter);
        fillPace(target, exercise, monitor, converter);
    }
    return web;
}

} // namespace ExeSyncPhaseConverter
