// Free functions that turn what a training computer recorded into web
// objects: the sports of its profiles and exercises with their icons, and
// the involved parts of a downloaded exercise (speed range type, phase
// results with their limits and ending conditions, race pace, the GPS route
// and the training feedback). Device exceptions pass to the caller.
#pragma once

#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/phases.h"
#include "corvid/web/objects/sports.h"
#include "corvid/web/objects/valueconverters.h"
#include "corvid/web/objects/zones.h"

#include "liborvo/location/location.h"
#include "liborvo/speed/speed.h"
#include "liborvo/sport/sport.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>

#include <memory>

class QObject;

namespace Orvo {
class Bitmap;
namespace Exercise {
class Abstract;
class Monitor;
} // namespace Exercise
namespace Feedback {
class Recorder;
}
namespace Focus {
class Base;
}
namespace Phase {
class Recorder;
class Result;
} // namespace Phase
namespace RacePace {
class Result;
}
namespace Sport {
class Profile;
class Result;
class Trainer;
} // namespace Sport
} // namespace Orvo

namespace Converters {
namespace UnitConverters {
class UnitConverter;
}
} // namespace Converters

namespace ExeSyncPhaseConverter {

using Converters::UnitConverters::UnitConverter;

// Sports ---------------------------------------------------------------

// Misc, running, cycling and swimming; any other value is running.
Corvid::Nullable<Corvid::Object::Sports::Sport::SportType> convertSportType(Orvo::Sport::Type type);
// Pace for 1, speed for anything else.
Corvid::Nullable<Corvid::Object::Sports::Sport::SpeedUnit>
convertSpeedUnit(Orvo::Sport::Speed::Unit unit);
// Name when not empty, type, speed unit and preset; no icon.
Corvid::Object::Sports::Sport convertSportResultToSport(const Orvo::Sport::Result& result);
// Name when usable and not empty, type and speed unit only when the profile
// has them, preset, the icon, and "image/png" as the icon's type always.
Corvid::Object::Sports::Sport convertSportProfileToSport(const Orvo::Sport::Profile& profile);
// A one-bit image as an 8-bit indexed one: 0 transparent white, 1 opaque
// black for the dark pixels. Any other kind of bitmap gives a null image.
QImage bitmapToImage(const Orvo::Bitmap& bitmap);
// Every profile of the device, in order; by index in the second form.
QList<Corvid::Object::Sports::Sport> getSportsFromMonitor(Orvo::Sport::Trainer& trainer);
QHash<int, Corvid::Object::Sports::Sport>
getIndexedSportsFromMonitor(Orvo::Sport::Trainer& trainer);

// Exercises ------------------------------------------------------------

// 1 (cycling) or 0 (running) from the sport of the exercise where the
// monitor records sports, else the converter's default.
int speedRangeType(const Orvo::Exercise::Abstract& exercise, Orvo::Exercise::Monitor& monitor,
                   const UnitConverter& converter);
// Null unless the entry is a heart-rate focus (speed focus).
std::unique_ptr<Corvid::Object::Zones::HeartRateLimit>
convertHeartrateLimit(const Orvo::Focus::Base* entry);
std::unique_ptr<Corvid::Object::Zones::SpeedLimit>
convertSpeedLimit(const Orvo::Focus::Base* entry, const UnitConverter& converter);
// Duration and distance in metres.
Corvid::Object::RacePace::RacePaceInfo convertRacePace(const Orvo::RacePace::Result& result,
                                                       const UnitConverter& converter);
// One web result per recorded phase, in order.
QList<Corvid::Object::Phases::PhaseResult>
convertPhaseResults(const Orvo::Exercise::Abstract& exercise, Orvo::Exercise::Monitor& monitor,
                    Orvo::Phase::Recorder& recorder, const UnitConverter& converter);
// The ending condition always (empty for an unknown ending) and, when a
// focus was in force, the limit the guidance names.
void createLimitsAndEndingConditions(Corvid::Object::Phases::PhaseResult& target,
                                     const Orvo::Phase::Result& result,
                                     const UnitConverter& converter);

// The location at exactly that offset, or null.
const Orvo::Location::Sample* findLocation(const Orvo::Location::Collection& locations,
                                           const Orvo::Duration& offset);
// One record per speed sample, spaced by the gap between the first two
// located samples (zeros where no location lies at the sample's offset);
// `realStart` the time that many gaps before the second located sample (the
// one location's time when there is only one); `hasFix` whether any record
// came from a location with a fix value.
Location convertRoute(const Orvo::Location::Collection& locations,
                      const Orvo::Speed::Collection& speeds, QDateTime& realStart, bool& hasFix);
// The route and its start on an exercise or a sport result (any other
// target is left alone), when the monitor records locations and speeds and
// the route has records, a start and a fix.
void fillRoute(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& converter);

// The feedback (1 to 20, anything else none) and one zone between each two
// neighbouring heart-rate limits with the time spent in it; without a
// recorder an empty feedback.
Corvid::Object::Exercises::ExerciseFeedback convertOrvoFeedbackToExerciseFeedback(
    const Orvo::Exercise::Abstract& exercise, Orvo::Exercise::Monitor& monitor,
    Orvo::Feedback::Recorder* recorder, const UnitConverter& converter);

} // namespace ExeSyncPhaseConverter
