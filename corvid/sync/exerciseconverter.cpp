// The involved parts of a downloaded exercise as web objects: speed range
// type, limits, race pace, phase results, the GPS route and the feedback.
#include "corvid/sync/exesyncphaseconverter.h"

#include "corvid/web/soap/common.h"
#include "corvid/sync/unitconverters.h"

#include "liborvo/cadence/cadence.h"
#include "liborvo/distance/distance.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/feedback/recorder.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/location/recorder.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/racepace/result.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"

#include <QObject>

namespace ExeSyncPhaseConverter {

namespace Web = Corvid::Object;

namespace {

// The high nibble of a phase result's type byte: how the phase ends; the
// low nibble: what guided it.
constexpr unsigned char kPhaseEndingMask = 0xF0;
// The switch compares the whole nibble, so just one ending can match. A type byte of 0x21 ends by
// distance and is guided by heart rate; 0x30 would match no ending at all.
constexpr unsigned char kPhaseEndsByDuration = 0x10;
constexpr unsigned char kPhaseEndsByDistance = 0x20;
constexpr unsigned char kPhaseEndsManually = 0x40;
constexpr unsigned char kPhaseGuidanceMask = 0x0F;
constexpr unsigned char kPhaseGuidedByHeartrate = 0x1;
// Shares its case with heart-rate guidance, as both are converted to a heart-rate limit.
constexpr unsigned char kPhaseGuidedBySportZone = 0x2;
constexpr unsigned char kPhaseGuidedBySpeed = 0x4;

// Nullable is built from an address. Taking the value as a parameter gives it one, so that callers
// can pass the result of an expression directly.
template <typename T>
Corvid::Nullable<T> phaseValue(T value) {
    return Corvid::Nullable<T>(&value);
}

void phaseFocusTimes(Web::Zones::Focus& target, const Orvo::Focus::Base& focus) {
    target.setBelowZone(Web::Duration(focus.below()));
    target.setInZone(Web::Duration(focus.inside()));
    target.setAboveZone(Web::Duration(focus.above()));
}

// Milliseconds since 1970 of a date-time, whole seconds and milliseconds.
qint64 routeMilliseconds(const QDateTime& time) {
    return time.toSecsSinceEpoch() * 1000 + time.time().msec();
}

QDateTime routeUtc(const Orvo::Location::Sample& location) {
    // Made in UTC from the start: a local time first costs a time-zone
    // lookup for every point of a route.
    const Orvo::DateTime& utc = location.utc().value();
    return QDateTime(Common::toQDate(utc.date()), Common::toQTime(utc.time()), Qt::UTC);
}

} // namespace

// The sport decides when it is known: 1 for cycling, 0 for any other. A monitor without sports, or
// a sport without a type, falls back to the converter's default. Callers cast the number to
// SpeedRange::Type.
int speedRangeType(const Orvo::Exercise::Abstract& exercise, Orvo::Exercise::Monitor& monitor,
                   const UnitConverter& converter) {
    if (auto* sports = dynamic_cast<Orvo::Sport::Monitor*>(&monitor)) {
        const Web::Sports::Sport sport = convertSportResultToSport(sports->sport(exercise));
        if (!sport.sportType().isNull())
            return sport.sportType().value() == Web::Sports::Sport::CYCLING ? 1 : 0;
    }
    return converter.defaultSpeedRangeType();
}

// Null, for no entry or for a focus of another kind, is a normal answer: fillLimits tries this and
// convertSpeedLimit on each entry and adds what is not null. The caller owns the result.
std::unique_ptr<Web::Zones::HeartRateLimit> convertHeartrateLimit(const Orvo::Focus::Base* entry) {
    const auto* focus = dynamic_cast<const Orvo::Heartrate::Focus*>(entry);
    if (!focus)
        return nullptr;
    auto limit = std::make_unique<Web::Zones::HeartRateLimit>();
    limit->setLimits(focus->limit().minimum().bpm(), focus->limit().maximum().bpm());
    phaseFocusTimes(*limit, *focus);
    return limit;
}

std::unique_ptr<Web::Zones::SpeedLimit> convertSpeedLimit(const Orvo::Focus::Base* entry,
                                                          const UnitConverter& converter) {
    const auto* focus = dynamic_cast<const Orvo::Speed::Focus*>(entry);
    if (!focus)
        return nullptr;
    auto limit = std::make_unique<Web::Zones::SpeedLimit>();
    // Both ends go through the converter that also makes the phase's speed values, so limits and
    // speeds are in the same unit.
    limit->setLimits(converter.toRemoteSpeedValue(focus->limit().minimum()),
                     converter.toRemoteSpeedValue(focus->limit().maximum()));
    phaseFocusTimes(*limit, *focus);
    return limit;
}

Web::RacePace::RacePaceInfo convertRacePace(const Orvo::RacePace::Result& result,
                                            const UnitConverter& converter) {
    Web::RacePace::RacePaceInfo info;
    info.setDuration(Web::Duration(result.duration()));
    // The factor of 1000 turns the converter's distance into metres, as for the phases: a
    // converted 10.5 becomes 10500.
    info.setDistance(phaseValue(converter.toRemoteDistanceValue(result.distance()) * 1000));
    return info;
}

// The upper nibble of the type byte picks the ending, the lower one the guidance. An ending
// condition is set in every case, a limit only for a phase with a focus.
void createLimitsAndEndingConditions(Web::Phases::PhaseResult& target,
                                     const Orvo::Phase::Result& result,
                                     const UnitConverter& converter) {
    // The phase's own time, not the running total; it serves the duration ending and the manual
    // ending alike.
    const Web::Duration own(result.duration().value());
    Web::Conditions::EndingCondition condition;
    switch (result.type() & kPhaseEndingMask) {
    case kPhaseEndsByDuration:
        condition.setDurationEndingCondition(new Web::Conditions::DurationEndingCondition(own));
        break;
    case kPhaseEndsByDistance: {
        // Stays 0 for a phase that ends by distance but carries no distance part.
        double metres = 0;
        if (const auto* distance = dynamic_cast<const Orvo::Distance::Phase*>(&result))
            metres = converter.toRemoteDistanceValue(distance->distance().value()) * 1000;
        condition.setDistanceEndingCondition(new Web::Conditions::DistanceEndingCondition(metres));
        break;
    }
    case kPhaseEndsManually:
        condition.setManualEndingCondition(new Web::Conditions::ManualEndingCondition(own));
        break;
    default:
        break;
    }
    // The condition is a local that dies with this call, so the target is given a clone. For an
    // unmatched nibble the clone holds no ending.
    target.setEndingCondition(condition.clone());

    const Orvo::Optional<const Orvo::Focus::Base&> focus = result.focus();
    if (!focus.valid())
        return;
    auto limit = std::make_unique<Web::Guidance::GuidanceLimit>();
    // The nibble, not the kind of the focus, chooses the converter. If the two disagree, the
    // converter returns null and the limit is set without content; the same goes for a nibble that
    // matches no case.
    switch (result.type() & kPhaseGuidanceMask) {
    case kPhaseGuidedByHeartrate:
    case kPhaseGuidedBySportZone:
        limit->setHeartRateLimit(convertHeartrateLimit(&*focus).release());
        break;
    case kPhaseGuidedBySpeed:
        limit->setSpeedLimit(convertSpeedLimit(&*focus, converter).release());
        break;
    default:
        break;
    }
    target.setLimit(limit.release());
}

// Gives the phases in the recorder's order and leaves out null entries. What a phase carries is
// found by casting it to each kind in turn; a part that it lacks stays unset in the web object.
QList<Web::Phases::PhaseResult> convertPhaseResults(const Orvo::Exercise::Abstract& exercise,
                                                    Orvo::Exercise::Monitor& monitor,
                                                    Orvo::Phase::Recorder& recorder,
                                                    const UnitConverter& converter) {
    QList<Web::Phases::PhaseResult> converted;
    // The same for every phase of the exercise: looked up once, when a
    // phase has a speed.
    int speedType = -1;
    for (const Orvo::Phase::Result* result : recorder.phases(exercise)) {
        if (!result)
            continue;
        Web::Phases::PhaseResult web;
        if (!result->name().empty())
            web.setName(QString::fromStdU16String(result->name()));

        const Orvo::Cumulative<Orvo::Duration>& duration = result->duration();
        web.setDuration(Web::Duration(duration.value()));
        // The running total includes the phase itself, so its own time is taken off again. With
        // two phases of 300 s, the second has a total of 600 s and starts 600 - 300 = 300 s after
        // the exercise. The casts to signed come first so that the subtraction cannot wrap.
        const long long start = static_cast<long long>(exercise.start()) +
                                static_cast<long long>(duration.cumulative()) -
                                static_cast<long long>(duration.value());
        web.setStartTime(Common::toQDateTime(Orvo::DateTime(start)));

        if (const auto* distance = dynamic_cast<const Orvo::Distance::Phase*>(result)) {
            web.setDistance(
                phaseValue(converter.toRemoteDistanceValue(distance->distance().value()) * 1000));
            if (distance->stride().valid())
                web.setStrideLengthAvg(
                    phaseValue(converter.toRemoteLengthValue(*distance->stride())));
        }

        // Gathers the values at the end of the phase while the blocks below fill the ranges. It is
        // handed over even when the phase has none of the three.
        auto end = std::make_unique<Web::End>();
        if (const auto* heartrate = dynamic_cast<const Orvo::Heartrate::Phase*>(result)) {
            const Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>>& range =
                heartrate->heartrate().range();
            auto web_range = std::make_unique<Web::HeartRateRange>();
            web_range->setMinimum(converter.toRemoteHeartrate(range.minimum()));
            web_range->setAverage(converter.toRemoteHeartrate(range.average()));
            web_range->setMaximum(converter.toRemoteHeartrate(range.maximum()));
            web.setHeartRate(web_range.release());
            end->setHeartRate(phaseValue<int>(heartrate->heartrate().value().bpm()));
        }
        if (const auto* speed = dynamic_cast<const Orvo::Speed::Phase*>(result)) {
            const Orvo::Range<Orvo::Optional<Orvo::Speed::Sample>>& range = speed->speed().range();
            auto web_range = std::make_unique<Web::SpeedRange>();
            web_range->setMinimum(converter.toRemoteSpeed(range.minimum()));
            web_range->setAverage(converter.toRemoteSpeed(range.average()));
            web_range->setMaximum(converter.toRemoteSpeed(range.maximum()));
            // A negative value means not looked up yet. The first phase with a speed pays for the
            // lookup, and an exercise without speeds pays nothing.
            if (speedType < 0)
                speedType = speedRangeType(exercise, monitor, converter);
            web_range->setType(static_cast<Web::SpeedRange::Type>(speedType));
            web.setSpeed(web_range.release());
            end->setSpeed(phaseValue(
                converter.toRemoteSpeedValue(Orvo::Speed::Sample(speed->speed().value().kmh()))));
        }
        if (const auto* cadence = dynamic_cast<const Orvo::Cadence::Phase*>(result)) {
            const Orvo::Range<Orvo::Optional<unsigned char>>& range = cadence->cadence().range();
            auto web_range = std::make_unique<Web::CadenceRange>();
            web_range->setMinimum(converter.toRemoteByte(range.minimum()));
            web_range->setAverage(converter.toRemoteByte(range.average()));
            web_range->setMaximum(converter.toRemoteByte(range.maximum()));
            web.setCadence(web_range.release());
            end->setCadence(phaseValue<int>(cadence->cadence().value()));
        }
        web.setEnd(end.release());

        createLimitsAndEndingConditions(web, *result, converter);
        converted.append(web);
    }
    return converted;
}

// Finds an exact offset, not the nearest one. With locations at 0 s and 5 s, a search for 3 s
// lands on the one at 5 s and gives null. The pointer refers into the collection and is good only
// as long as that is unchanged.
const Orvo::Location::Sample* findLocation(const Orvo::Location::Collection& locations,
                                           const Orvo::Duration& offset) {
    const auto found = locations.lower_bound(offset);
    if (found == locations.end() || found->first != offset)
        return nullptr;
    return &found->second;
}

namespace {

// Walks the locations beside the speed samples, both ordered by offset: the
// location at each sample's offset, if any, without a search per sample.
class RouteCursor {
public:
    // Holds iterators into the collection, which must outlive the cursor and stay unchanged
    // meanwhile.
    explicit RouteCursor(const Orvo::Location::Collection& locations)
        : next_(locations.begin()), end_(locations.end()) {}

    // Offsets must be asked for in rising order, since the cursor never goes back. With locations
    // at 2 s and 4 s, asking for 3 s moves on to 4 s and gives null; the 4 s location then waits
    // for its own offset.
    const Orvo::Location::Sample* at(const Orvo::Duration& offset) {
        while (next_ != end_ && next_->first < offset)
            ++next_;
        if (next_ == end_ || offset < next_->first)
            return nullptr;
        return &next_->second;
    }

private:
    Orvo::Location::Collection::const_iterator next_;
    Orvo::Location::Collection::const_iterator end_;
};

} // namespace

// Makes one record per speed sample, with or without a location, so that records and samples share
// their index. A first pass finds the start and the gap, a second builds the records. A null start
// tells the caller that no sample had a location.
Location convertRoute(const Orvo::Location::Collection& locations,
                      const Orvo::Speed::Collection& speeds, QDateTime& realStart, bool& hasFix) {
    hasFix = false;

    // The device keeps locations by offset only: the real time of the route
    // comes from the UTC times of the first two located speed samples (the
    // first two whose times differ).
    QDateTime first;
    QDateTime start;
    qint32 gap = 0;
    // Counts every speed sample, located or not, because the way back to the start is measured in
    // samples.
    qint64 index = 0;
    {
        RouteCursor cursor(locations);
        for (const auto& speed : speeds) {
            if (const Orvo::Location::Sample* location = cursor.at(speed.first)) {
                const QDateTime time = routeUtc(*location);
                if (first.isNull()) {
                    first = time;
                } else {
                    // Times equal to the first give no gap: the start then
                    // stays at the latest of them, and the search goes on.
                    gap = static_cast<qint32>(routeMilliseconds(time) - routeMilliseconds(first));
                    // Steps back from this sample to sample 0. If samples 3 and 4 are the first
                    // located ones, at 10:00:15 and 10:00:20, the gap is 5000 ms and the start is
                    // 10:00:20 less 4 times 5 s, which is 10:00:00.
                    start = time.addMSecs(-static_cast<qint64>(gap) * index);
                    if (gap != 0)
                        break;
                }
            }
            ++index;
        }
    }
    // One location gives no second time and so no gap. Its own time becomes the start, or null if
    // its offset matched no speed sample.
    if (locations.size() == 1)
        start = first;

    Location records;
    records.reserve(static_cast<int>(speeds.size()));
    // A new cursor is needed, as the first has already moved past the beginning.
    RouteCursor cursor(locations);
    qint64 offset = 0;
    for (const auto& speed : speeds) {
        RoutePoint record;
        if (const Orvo::Location::Sample* location = cursor.at(speed.first)) {
            record.latitude = location->latitude();
            record.longitude = location->longitude();
            record.timeOffset = static_cast<qint32>(offset);
            // A part that this location lacks keeps the previous record's.
            quint8 flags = records.isEmpty() ? 0 : records.constLast().fixAndSatellites;
            if (location->fix().valid()) {
                // The fix takes the upper two bits and the satellites the lower six: fix 2 with 9
                // satellites gives 128 + 9 = 137. The masks let each part be replaced without
                // touching the other.
                flags = static_cast<quint8>((flags & 0x3F) | ((*location->fix() & 0x3u) << 6));
                // It is enough that the location has a fix part; its value is not looked at.
                hasFix = true;
            }
            if (location->satellites().valid())
                flags = static_cast<quint8>((flags & 0xC0) | (*location->satellites() & 0x3Fu));
            record.fixAndSatellites = flags;
        }
        records.append(record);
        // Grows for samples without a location too, so that a later record keeps its true place:
        // with a gap of 5000 the third sample stands at 10000.
        offset += gap;
    }

    realStart = start;
    return records;
}

void fillRoute(QObject* target, const Orvo::Exercise::Abstract& exercise,
               Orvo::Exercise::Monitor& monitor, const UnitConverter& /*converter*/) {
    auto* velocimeter = dynamic_cast<Orvo::Speed::Velocimeter*>(&monitor);
    auto* recorder = dynamic_cast<Orvo::Location::Recorder*>(&monitor);
    if (!velocimeter || !recorder)
        return;
    const Orvo::Location::Collection& locations = recorder->samples(exercise);
    if (locations.empty())
        return;
    QDateTime start;
    bool hasFix = false;
    const Location records = convertRoute(locations, velocimeter->samples(exercise), start, hasFix);
    // The start and the records are set together or not at all; a route without a start or without
    // any fix part leaves the target untouched.
    if (records.isEmpty() || start.isNull() || !hasFix)
        return;
    if (auto* whole = qobject_cast<Web::Exercises::Exercise*>(target)) {
        whole->setRouteStartTime(start);
        whole->setRouteLocations(records);
    } else if (auto* sport = qobject_cast<Web::Sports::SportResult*>(target)) {
        sport->setRouteStartTime(start);
        sport->setRouteLocations(records);
    }
}

Web::Exercises::ExerciseFeedback convertOrvoFeedbackToExerciseFeedback(
    const Orvo::Exercise::Abstract& exercise, Orvo::Exercise::Monitor& /*monitor*/,
    Orvo::Feedback::Recorder* recorder, const UnitConverter& /*converter*/) {
    using Feedback = Web::Exercises::ExerciseFeedback::Feedback;
    Web::Exercises::ExerciseFeedback converted;
    if (!recorder)
        return converted;
    const unsigned int index = recorder->feedback(exercise);
    // The device's index is used directly as the enum's value from 1 to 20; 0, or 21 and above,
    // becomes NONE.
    const Feedback feedback = index >= 1 && index <= 20 ? static_cast<Feedback>(index)
                                                        : Web::Exercises::ExerciseFeedback::NONE;
    converted.setFeedback(Corvid::Nullable<Feedback>(&feedback));

    const std::set<Orvo::Heartrate::Sample>& limits = recorder->limits(exercise);
    const std::vector<Orvo::Duration>& times = recorder->inzone(exercise);
    std::size_t taken = 0;
    const Orvo::Heartrate::Sample* lower = nullptr;
    // The set is sorted and free of duplicates, so each neighbouring pair bounds one zone: 100,
    // 120 and 140 give 100-120 and 120-140. Fewer than two limits give no zone.
    for (const Orvo::Heartrate::Sample& limit : limits) {
        if (lower) {
            // The times go by position, the first to the lowest zone. A zone without a time gets
            // an empty duration, and times beyond the last zone are ignored.
            const Orvo::Duration inZone = taken < times.size() ? times[taken] : Orvo::Duration();
            ++taken;
            const Web::Zones::Zone zone(Web::Duration(inZone), lower->bpm(), limit.bpm());
            converted.addSportZone(&zone);
        }
        lower = &limit;
    }
    return converted;
}

} // namespace ExeSyncPhaseConverter
