// The fill steps that carry the time-bound parts of a downloaded exercise
// into a web exercise or a sport result: the user values in force when it
// was recorded, the sample lists with the recording rate, the manual and
// automatic laps, and the strength moves. Device exceptions pass to the
// caller.
#pragma once

#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/exercisedata.h"
#include "corvid/web/objects/strength.h"
#include "corvid/web/objects/usertype.h"

#include "liborvo/circuit/lap.h"
#include "liborvo/strength/strength.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include <vector>

class QObject;

namespace Orvo {
namespace Exercise {
class Abstract;
class Monitor;
} // namespace Exercise
namespace Monitor {
class Abstract;
}
namespace User {
class Recorder;
}
} // namespace Orvo

namespace Converters {
namespace UnitConverters {
class UnitConverter;
}
} // namespace Converters

namespace Common {

// The user values recorded with the exercise, converted with the model's
// unit converter in the given unit system (0 metric, else imperial). The
// birthday and the "gender" (a dynamic property) travel with the object but
// are not among its declared properties. The caller owns the result.
Corvid::Object::UserSettings* userSettingsFromRecorder(Orvo::User::Recorder& recorder,
                                                       const Orvo::Exercise::Abstract& exercise,
                                                       const QString& model, int unitSystem);

} // namespace Common

namespace ExeSyncPhaseConverter {

using Converters::UnitConverters::UnitConverter;

// The summary fill steps: each sets its values on an exercise or a sport
// result (any other target is left alone) when the monitor records that
// kind, converted with the model's converter.
// The first four identifier bytes, little-endian; a shorter identifier as
// if padded with zero bytes, an empty one gives no hash. Exercises only.
void fillHash(QObject* target, const Orvo::Exercise::Abstract& exercise);
// The user values recorded with the exercise, when the device monitor
// records them; a sport result gets its own object.
void fillUserSettings(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Monitor::Abstract& deviceMonitor, const QString& model, int unitSystem);
void fillHeartrate(QObject* target, const Orvo::Exercise::Abstract& exercise,
                   Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
void fillSpeed(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
void fillCadence(QObject* target, const Orvo::Exercise::Abstract& exercise,
                 Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// Exercises only.
void fillPower(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// The range on both; ascent and descent (0.0 when not recorded) on an
// exercise only.
void fillAltitude(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// Exercises only.
void fillTemperature(QObject* target, const Orvo::Exercise::Abstract& exercise,
                     Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// Metres, when recorded.
void fillDistance(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// Kilocalories and the fat share in percent.
void fillConsumption(QObject* target, const Orvo::Exercise::Abstract& exercise,
                     Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);

// The sport of the exercise as a web sport, on both targets (each its own).
void fillSport(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// The sport's name, when not empty. Exercises only.
void fillSingleSportShortName(QObject* target, const Orvo::Exercise::Abstract& exercise,
                              Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// Every heart-rate and speed limit of the exercise's focus list, appended.
void fillLimits(QObject* target, const Orvo::Exercise::Abstract& exercise,
                Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// The phase results of the device monitor, also when there are none.
void fillPhaseResults(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Exercise::Monitor& monitor, Orvo::Monitor::Abstract& deviceMonitor,
                      const UnitConverter& converter);
// The race pace when recorded. Exercises only.
void fillRacePace(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// The feedback whenever the monitor records it. Exercises only.
void fillFeedback(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);

// Each only when recorded, on both targets: the equipment's name (from the
// device monitor), the running index, the average stride length (cm), the
// riding time and the pace statistics.
void fillEquipment(QObject* target, const Orvo::Exercise::Abstract& exercise,
                   Orvo::Monitor::Abstract& deviceMonitor);
void fillRunningIndex(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
void fillStrideLength(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
void fillRidingTime(QObject* target, const Orvo::Exercise::Abstract& exercise,
                    Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
void fillPace(QObject* target, const Orvo::Exercise::Abstract& exercise,
              Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);

// A web zone per heart-rate zone (its base limits, when it has them, as a
// zone of `baseZones`) and per MET zone, appended in the device's order.
void fillZones(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
// The fitness and health zone times and the steps, only when the exercise
// has an activity zone. Exercises only.
void fillActivityInfo(QObject* target, const Orvo::Exercise::Abstract& exercise,
                      Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);

// Every recorded sample list of the exercise (as the device gives it,
// metric, distance in metres) on an exercise or a sport result (any other
// target is left alone). Returns the recording rate in seconds: the gap of
// the first two heart-rate samples, else of the first later kind that has
// one; 5 for a lone sample; 0 when nothing tells.
int fillSamples(QObject* target, const Orvo::Exercise::Abstract& exercise,
                Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);

// One web lap per device lap, in order, with the values of every lap kind
// the device lap is.
QList<Corvid::Object::Lap> convertLaps(const Orvo::Circuit::Collection& laps,
                                       const UnitConverter& converter,
                                       const Orvo::Exercise::Abstract& exercise,
                                       Orvo::Exercise::Monitor& monitor);
// The manual (automatic) laps on an exercise or a sport result, when the
// monitor records laps.
void fillLaps(QObject* target, const Orvo::Exercise::Abstract& exercise,
              Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);
void fillAutolaps(QObject* target, const Orvo::Exercise::Abstract& exercise,
                  Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);

// The device's strength results, last first. The caller owns the results.
QList<Corvid::Object::Strength::StrengthResult*>
convertStrengthResults(const std::vector<Orvo::Strength::Result>& results,
                       const UnitConverter& converter);
// The moves of an exercise (not a sport result) whose monitor records
// strength results; each move's offset and length leave out the pauses
// before and within it. Without recorded pauses no move is made.
void fillMoves(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);

// What one exercise conversion needs of its sync run besides the exercise:
// the device monitor (the user, equipment, phase and multisport values come
// from it), the model's name and the web side's unit system for the user
// values, the "Reading training" text and where its progress goes.
struct ExerciseConversion {
    Orvo::Monitor::Abstract& deviceMonitor;
    QString model;
    int unitSystem = 0;
    QString readingText;
    std::function<void(const QString&)> miniMessage;
};

// The whole web exercise, its summary steps in order with the progress
// texts between them; a device that splits exercises into sports gives it
// one sport result per sport (one from the exercise itself when it has no
// sports), which then carry the route, sport, riding time and pace.
std::unique_ptr<Corvid::Object::Exercises::Exercise> createCorvidExerciseFromOrvoExMonitor(
    const ExerciseConversion& conversion, Orvo::Exercise::Monitor& monitor,
    const Orvo::Exercise::Abstract& exercise, const UnitConverter& converter);
// Fills one sport result from the exercise or one of its sports. With
// `convertedExercise`, the web exercise already converted from this same
// device exercise, its samples and laps are taken over rather than
// converted again.
void createSportResult(const ExerciseConversion& conversion, QObject* target,
                       const Orvo::Exercise::Abstract& exercise, Orvo::Exercise::Monitor& monitor,
                       const UnitConverter& converter,
                       const Corvid::Object::Exercises::Exercise* convertedExercise = nullptr);

} // namespace ExeSyncPhaseConverter
