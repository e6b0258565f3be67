// An exercise as the sync engine sends it (header, totals, user values,
// zones, laps, ranges, samples, sport results, route, phase results,
// feedback and sport), a planned exercise with its phases, and the training
// benefit verdict of an exercise.
#pragma once

#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/exercisedata.h"
#include "corvid/web/objects/keeper.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/phases.h"
#include "corvid/web/objects/ranges.h"
#include "corvid/web/objects/records.h"
#include "corvid/web/objects/sports.h"
#include "corvid/web/objects/usertype.h"
#include "corvid/web/objects/valueconverters.h"
#include "corvid/web/objects/zones.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Object {
namespace Exercises {

// The sport zones it was judged on are freed with the last copy that
// holds them.
class ExerciseFeedback : public QObject {
    Q_OBJECT
    Q_ENUMS(Feedback)
    Q_PROPERTY(Corvid::Nullable<Feedback> feedback READ feedback WRITE setFeedback)
    Q_PROPERTY(List<Corvid::Object::Zones::Zone*> sportZones READ sportZones)
public:
    // Fixed to int: a nullable may hold a value without a key (-1).
    enum Feedback : int {
        // NONE is a stored verdict with a key of its own, which is not the same as a feedback that
        // holds no value.
        NONE = 0,
        // The values are written out one by one, so reordering the names cannot shift them. From
        // here to 17 they run from maximum training down to recovery: a larger number does not
        // mean a harder session.
        MAXIMUM_TRAINING_PLUS = 1,
        MAXIMUM_TRAINING = 2,
        MAXIMUM_AND_TEMPO_TRAINING = 3,
        TEMPO_AND_MAXIMUM_TRAINING = 4,
        TEMPO_TRAINING_PLUS = 5,
        TEMPO_TRAINING = 6,
        TEMPO_AND_STEADY_STATE_TRAINING = 7,
        STEADY_STATE_AND_TEMPO_TRAINING = 8,
        STEADY_STATE_TRAINING_PLUS = 9,
        STEADY_STATE_TRAINING = 10,
        STEADY_STATE_AND_BASIC_TRAINING_LONG = 11,
        STEADY_STATE_AND_BASIC_TRAINING = 12,
        BASIC_AND_STEADY_STATE_TRAINING_LONG = 13,
        BASIC_AND_STEADY_STATE_TRAINING = 14,
        BASIC_TRAINING_LONG = 15,
        BASIC_TRAINING = 16,
        RECOVERY_TRAINING = 17,
        // The reserved names give 18 to 20 a key in the meta-object, so such a value still
        // converts to a name, whereas 21 has none.
        RESERVED_FOR_FUTURE_USAGE_1 = 18,
        RESERVED_FOR_FUTURE_USAGE_2 = 19,
        RESERVED_FOR_FUTURE_USAGE_3 = 20
    };

    // DefaultFactory makes objects with new T(), so a constructor without arguments has to stay
    // available.
    ExerciseFeedback();
    ExerciseFeedback(const ExerciseFeedback& other);
    // Leaves the view out and lets go of the zones held so far through the keeper before taking
    // the other's.
    ExerciseFeedback& operator=(const ExerciseFeedback& other);
    ~ExerciseFeedback() override;

    Nullable<Feedback> feedback() const { return m_feedback; }
    void setFeedback(const Nullable<Feedback>& feedback) { m_feedback = feedback; }
    // The view is returned by value but works on this object's list, so an insert through it
    // changes the feedback although the method is const. It must not be used after the feedback is
    // destroyed.
    List<Zones::Zone*> sportZones() const { return m_sportZonesView; }
    // For reading in code, without going through QVariant as the view does.
    const QList<Zones::Zone*>& sportZoneList() const { return m_sportZones; }
    // Appends a clone; the given zone stays the caller's.
    void addSportZone(const Zones::Zone* zone) { m_keeper.appendClone(m_sportZones, zone); }

private:
    Nullable<Feedback> m_feedback;
    // Holds plain pointers that copies share, so an element must not be deleted just because one
    // feedback is done with it.
    QList<Zones::Zone*> m_sportZones;
    // Has to be copied whenever the list is, or the copied pointers would have no owner on this
    // side.
    Keeper m_keeper;
    // Holds the address of m_sportZones. Assigning it from another feedback would make this one
    // show and fill the other's list.
    List<Zones::Zone*> m_sportZonesView;
};

// One exercise, named "exercise". It owns its activity info, race pace,
// feedback and sport; copies get their own. The lists and the route are
// shared by copies; the zone and limit objects of the pointer lists are
// freed with the last copy that holds them.
class Exercise : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Exercises::ExerciseHeader exerciseHeader READ exerciseHeader WRITE
                   setExerciseHeader)
    Q_PROPERTY(Corvid::Nullable<double> distance READ distance WRITE setDistance)
    Q_PROPERTY(int calories READ calories WRITE setCalories)
    Q_PROPERTY(Corvid::Nullable<int> fatConsumption READ fatConsumption WRITE setFatConsumption)
    Q_PROPERTY(Corvid::Object::UserSettings userSettings READ userSettings WRITE setUserSettings)
    Q_PROPERTY(List<Corvid::Object::Move> moves READ moves)
    Q_PROPERTY(List<Corvid::Object::Zones::Zone*> zones READ zones)
    Q_PROPERTY(List<Corvid::Object::Zones::Zone*> baseZones READ baseZones)
    Q_PROPERTY(Corvid::Object::HeartRateRange heartRate READ heartRate WRITE setHeartRate)
    Q_PROPERTY(List<Corvid::Object::Lap> laps READ laps)
    Q_PROPERTY(List<Corvid::Object::Lap> autolaps READ autolaps)
    Q_PROPERTY(Corvid::Object::PowerRange power READ power WRITE setPower)
    Q_PROPERTY(Corvid::Object::SpeedRange speed READ speed WRITE setSpeed)
    Q_PROPERTY(Corvid::Object::CadenceRange cadence READ cadence WRITE setCadence)
    Q_PROPERTY(Corvid::Object::PaceRange pace READ pace WRITE setPace)
    Q_PROPERTY(Corvid::Object::AltitudeRange altitude READ altitude WRITE setAltitude)
    Q_PROPERTY(Corvid::Object::TemperatureRange temperature READ temperature WRITE setTemperature)
    Q_PROPERTY(Corvid::Nullable<double> ascent READ ascent WRITE setAscent)
    Q_PROPERTY(Corvid::Nullable<double> descent READ descent WRITE setDescent)
    Q_PROPERTY(List<Corvid::Object::Zones::Focus*> limits READ limits)
    Q_PROPERTY(Corvid::Object::SamplesInfo samples READ samples WRITE setSamples)
    Q_PROPERTY(Corvid::Object::Zones::Activity::ActivityInfo* activityInfo READ activityInfo WRITE
                   setActivityInfo)
    Q_PROPERTY(QString equipmentShortName READ equipmentShortName WRITE setEquipmentShortName)
    Q_PROPERTY(Corvid::Nullable<int> runningIndex READ runningIndex WRITE setRunningIndex)
    Q_PROPERTY(Corvid::Nullable<double> strideLengthAvg READ strideLengthAvg WRITE
                   setStrideLengthAvg)
    Q_PROPERTY(Corvid::Nullable<int> recordingRate READ recordingRate WRITE setRecordingRate)
    Q_PROPERTY(QString singleSportShortName READ singleSportShortName WRITE
                   setSingleSportShortName)
    Q_PROPERTY(List<Corvid::Object::Sports::SportResult> sportResults READ sportResults)
    Q_PROPERTY(QDateTime routeStartTime READ routeStartTime WRITE setRouteStartTime)
    Q_PROPERTY(QString route READ route WRITE setRoute)
    Q_PROPERTY(List<Corvid::Object::Phases::PhaseResult> phaseResults READ phaseResults)
    Q_PROPERTY(Corvid::Nullable<int> hash READ hash WRITE setHash)
    Q_PROPERTY(Corvid::Object::RacePace::RacePaceInfo* racePace READ racePace WRITE setRacePace)
    Q_PROPERTY(Corvid::Object::Exercises::ExerciseFeedback* exerciseFeedback READ
                   exerciseFeedback WRITE setExerciseFeedback)
    Q_PROPERTY(Corvid::Object::Sports::Sport* sport READ sport WRITE setSport)
    Q_PROPERTY(Corvid::Object::Duration ridingTime READ ridingTime WRITE setRidingTime)
public:
    // Looks up the item types of all its views, so the item classes have to be registered before
    // the first exercise is constructed.
    Exercise();
    // Copies and assignments take the object name too.
    Exercise(const Exercise& other);
    // Assigning an exercise to itself does nothing. Otherwise the owned objects are replaced by
    // fresh copies, so pointers fetched from this exercise earlier must not be used afterwards.
    Exercise& operator=(const Exercise& other);
    ~Exercise() override;

    // The reference is to the member itself: it shows later changes and lasts as long as the
    // exercise.
    const ExerciseHeader& exerciseHeader() const { return m_exerciseHeader; }
    void setExerciseHeader(const ExerciseHeader& header) { m_exerciseHeader = header; }
    // Metres.
    Nullable<double> distance() const { return m_distance; }
    void setDistance(const Nullable<double>& distance) { m_distance = distance; }
    // A plain int that starts at 0, so calories never set cannot be told from a true zero, as the
    // nullable totals around it allow.
    int calories() const { return m_calories; }
    void setCalories(int calories) { m_calories = calories; }
    Nullable<int> fatConsumption() const { return m_fatConsumption; }
    void setFatConsumption(const Nullable<int>& value) { m_fatConsumption = value; }
    const UserSettings& userSettings() const { return m_userSettings; }
    void setUserSettings(const UserSettings& settings) { m_userSettings = settings; }
    // The property has no setter; a reader fills the list by inserting into this view. With two
    // moves held, key 2 appends a third and key 1 overwrites the second.
    List<Move> moves() const { return m_movesView; }
    const QList<Move>& moveList() const { return m_moves; }
    // The items are pointers: a zone accepted by the view passes to this exercise, and keepListed
    // later hands it to the keeper.
    List<Zones::Zone*> zones() const { return m_zonesView; }
    const QList<Zones::Zone*>& zoneList() const { return m_zones; }
    // A list apart from zones, though its items carry the same name, "zone"; only the property
    // tells the two apart.
    List<Zones::Zone*> baseZones() const { return m_baseZonesView; }
    const QList<Zones::Zone*>& baseZoneList() const { return m_baseZones; }
    const HeartRateRange& heartRate() const { return m_heartRate; }
    void setHeartRate(const HeartRateRange& range) { m_heartRate = range; }
    // Works on m_laps alone; laps inserted here do not appear among the autolaps.
    List<Lap> laps() const { return m_lapsView; }
    const QList<Lap>& lapList() const { return m_laps; }
    // Its items are named "autolap", while those of laps have no name of their own.
    List<Lap> autolaps() const { return m_autolapsView; }
    const QList<Lap>& autolapList() const { return m_autolaps; }
    const PowerRange& power() const { return m_power; }
    void setPower(const PowerRange& range) { m_power = range; }
    const SpeedRange& speed() const { return m_speed; }
    void setSpeed(const SpeedRange& range) { m_speed = range; }
    const CadenceRange& cadence() const { return m_cadence; }
    void setCadence(const CadenceRange& range) { m_cadence = range; }
    const PaceRange& pace() const { return m_pace; }
    void setPace(const PaceRange& range) { m_pace = range; }
    const AltitudeRange& altitude() const { return m_altitude; }
    void setAltitude(const AltitudeRange& range) { m_altitude = range; }
    const TemperatureRange& temperature() const { return m_temperature; }
    void setTemperature(const TemperatureRange& range) { m_temperature = range; }
    Nullable<double> ascent() const { return m_ascent; }
    void setAscent(const Nullable<double>& value) { m_ascent = value; }
    Nullable<double> descent() const { return m_descent; }
    void setDescent(const Nullable<double>& value) { m_descent = value; }
    // Limits are owned in the same way as zones and go through the same keeper.
    List<Zones::Focus*> limits() const { return m_limitsView; }
    const QList<Zones::Focus*>& limitList() const { return m_limits; }
    const SamplesInfo& samples() const { return m_samples; }
    void setSamples(const SamplesInfo& samples) { m_samples = samples; }
    // Null when there is none. The object stays the exercise's: do not delete it, and do not hold
    // it past the next setter call or assignment.
    Zones::Activity::ActivityInfo* activityInfo() const { return m_activityInfo; }
    // Takes the object over. Handing one object to two exercises would have both destructors
    // delete it; pass a copy to the second.
    void setActivityInfo(Zones::Activity::ActivityInfo* info);
    const QString& equipmentShortName() const { return m_equipmentShortName; }
    void setEquipmentShortName(const QString& name) { m_equipmentShortName = name; }
    Nullable<int> runningIndex() const { return m_runningIndex; }
    void setRunningIndex(const Nullable<int>& index) { m_runningIndex = index; }
    Nullable<double> strideLengthAvg() const { return m_strideLengthAvg; }
    void setStrideLengthAvg(const Nullable<double>& value) { m_strideLengthAvg = value; }
    Nullable<int> recordingRate() const { return m_recordingRate; }
    void setRecordingRate(const Nullable<int>& rate) { m_recordingRate = rate; }
    const QString& singleSportShortName() const { return m_singleSportShortName; }
    void setSingleSportShortName(const QString& name) { m_singleSportShortName = name; }
    List<Sports::SportResult> sportResults() const { return m_sportResultsView; }
    const QList<Sports::SportResult>& sportResultList() const { return m_sportResults; }
    QDateTime routeStartTime() const { return m_routeStartTime; }
    void setRouteStartTime(const QDateTime& time) { m_routeStartTime = time; }
    // The held route locations as text; the empty route is no text.
    QString route() const;
    // Parses the text into the held route locations.
    void setRoute(const QString& text);
    // This is the form the route is stored in; route() builds its text from it on each call.
    const Location& routeLocations() const { return m_route; }
    // Stores the locations as they are, without the detour through text that setRoute takes.
    void setRouteLocations(const Location& route) { m_route = route; }
    List<Phases::PhaseResult> phaseResults() const { return m_phaseResultsView; }
    const QList<Phases::PhaseResult>& phaseResultList() const { return m_phaseResults; }
    // Set by the sync engine.
    Nullable<int> hash() const { return m_hash; }
    // Nothing here computes the hash: the other setters leave it as it was, and copies take it
    // over unchanged.
    void setHash(const Nullable<int>& hash) { m_hash = hash; }
    // Null when there is none; owned like the activity info.
    RacePace::RacePaceInfo* racePace() const { return m_racePace; }
    // Takes the object over and gives up the one held before.
    void setRacePace(RacePace::RacePaceInfo* racePace);
    ExerciseFeedback* exerciseFeedback() const { return m_exerciseFeedback; }
    // Takes the feedback over; the zones inside it are looked after by the feedback's own keeper,
    // not by the exercise's.
    void setExerciseFeedback(ExerciseFeedback* feedback);
    Sports::Sport* sport() const { return m_sport; }
    // Takes the sport over; the destructor deletes it.
    void setSport(Sports::Sport* sport);
    // No unit present until set: not written.
    Duration ridingTime() const { return m_ridingTime; }
    // Copies sign, flags and counts only; the QObject side of the given duration, such as its name
    // or parent, is not taken.
    void setRidingTime(const Duration& time) { m_ridingTime = time; }

    // Each empties its list, then appends copies of the given items.
    void setMoves(const QList<Move>& moves);
    void setLaps(const QList<Lap>& laps);
    void setAutolaps(const QList<Lap>& laps);
    void setSportResults(const QList<Sports::SportResult>& results);
    void setPhaseResults(const QList<Phases::PhaseResult>& results);
    // Each appends a clone; the given object stays the caller's.
    void addZone(const Zones::Zone* zone);
    // Clones into the base zones only; a zone that belongs in both lists has to be added to each.
    void addBaseZone(const Zones::Zone* zone);
    void addLimit(const Zones::Focus* limit);

private:
    // Shared by the copy constructor and the assignment. A new data member has to be added there,
    // or copies silently lose it; a new view must not be.
    void copyValues(const Exercise& other);
    // A further list of pointers has to be added there too, or objects inserted through its view
    // would never reach the keeper.
    void keepListed();

    ExerciseHeader m_exerciseHeader;
    Nullable<double> m_distance;
    int m_calories = 0;
    Nullable<int> m_fatConsumption;
    UserSettings m_userSettings;
    QList<Move> m_moves;
    // Copies of the exercise hold the same zone objects, so a change made to one zone is seen
    // through all of them.
    QList<Zones::Zone*> m_zones;
    QList<Zones::Zone*> m_baseZones;
    HeartRateRange m_heartRate;
    QList<Lap> m_laps;
    QList<Lap> m_autolaps;
    PowerRange m_power;
    SpeedRange m_speed;
    CadenceRange m_cadence;
    PaceRange m_pace;
    AltitudeRange m_altitude;
    TemperatureRange m_temperature;
    Nullable<double> m_ascent;
    Nullable<double> m_descent;
    QList<Zones::Focus*> m_limits;
    SamplesInfo m_samples;
    // Null until set. Unlike the zones it is never shared: each copy of the exercise gets its own.
    Zones::Activity::ActivityInfo* m_activityInfo = nullptr;
    QString m_equipmentShortName;
    Nullable<int> m_runningIndex;
    Nullable<double> m_strideLengthAvg;
    Nullable<int> m_recordingRate;
    QString m_singleSportShortName;
    QList<Sports::SportResult> m_sportResults;
    QDateTime m_routeStartTime;
    // Only the parsed locations are kept, not the text they came from, so route() returns what the
    // converter writes, not necessarily the text given to setRoute.
    Location m_route;
    QList<Phases::PhaseResult> m_phaseResults;
    Nullable<int> m_hash;
    RacePace::RacePaceInfo* m_racePace = nullptr;
    ExerciseFeedback* m_exerciseFeedback = nullptr;
    Sports::Sport* m_sport = nullptr;
    // Starts without units, so its text is the null string, not "PT0S".
    Duration m_ridingTime;
    // One keeper for zones, base zones and limits. It is destroyed after the destructor's body,
    // which is why keepListed can still use it there.
    Keeper m_keeper;

    // This view and those below point at the lists above and stay bound to them for the object's
    // whole life. Were m_lapsView copied from another exercise, laps() would append to that
    // exercise's laps.
    List<Move> m_movesView;
    List<Zones::Zone*> m_zonesView;
    List<Zones::Zone*> m_baseZonesView;
    List<Lap> m_lapsView;
    List<Lap> m_autolapsView;
    List<Zones::Focus*> m_limitsView;
    List<Sports::SportResult> m_sportResultsView;
    List<Phases::PhaseResult> m_phaseResultsView;
};

// A planned exercise with its phases; owns its sport. Has no object name
// and copies none.
class ExerciseTarget : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Nullable<int> id READ id WRITE setId)
    Q_PROPERTY(Corvid::Nullable<int> hash READ hash WRITE setHash)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QDateTime timestamp READ timestamp WRITE setTimestamp)
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(Corvid::Nullable<double> distance READ distance WRITE setDistance)
    Q_PROPERTY(Corvid::Nullable<bool> racePace READ racePace WRITE setRacePace)
    Q_PROPERTY(List<Corvid::Object::Phases::Phase> phases READ phases)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(Corvid::Object::Sports::Sport* sport READ sport WRITE setSport)
public:
    // Sets the duration to zero seconds and binds the phases view to this target's list.
    ExerciseTarget();
    ExerciseTarget(const ExerciseTarget& other);
    // Every data member but the view is taken, and the sport is copied so that each target deletes
    // its own.
    ExerciseTarget& operator=(const ExerciseTarget& other);
    ~ExerciseTarget() override;

    Nullable<int> id() const { return m_id; }
    void setId(const Nullable<int>& id) { m_id = id; }
    Nullable<int> hash() const { return m_hash; }
    void setHash(const Nullable<int>& hash) { m_hash = hash; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QDateTime timestamp() const { return m_timestamp; }
    void setTimestamp(const QDateTime& timestamp) { m_timestamp = timestamp; }
    // Returned as a copy, so changing the result does not change the target; setDuration does.
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    Nullable<double> distance() const { return m_distance; }
    void setDistance(const Nullable<double>& distance) { m_distance = distance; }
    // A flag that may be absent, whereas the property of the same name in Exercise is an owned
    // object.
    Nullable<bool> racePace() const { return m_racePace; }
    void setRacePace(const Nullable<bool>& racePace) { m_racePace = racePace; }
    // There is no setter for the phases: they are added through this view, which writes straight
    // into the target's list.
    List<Phases::Phase> phases() const { return m_phasesView; }
    const QList<Phases::Phase>& phaseList() const { return m_phases; }
    const QString& description() const { return m_description; }
    void setDescription(const QString& text) { m_description = text; }
    // Null when no sport is set; the target keeps ownership.
    Sports::Sport* sport() const { return m_sport; }
    // Takes the sport over, so it must be allocated with new and not be owned elsewhere.
    void setSport(Sports::Sport* sport);

private:
    Nullable<int> m_id;
    Nullable<int> m_hash;
    QString m_name;
    QDateTime m_timestamp;
    Duration m_duration;
    Nullable<double> m_distance;
    Nullable<bool> m_racePace;
    // The phases are values, so a phase changed in one target leaves its copies as they were.
    QList<Phases::Phase> m_phases;
    QString m_description;
    Sports::Sport* m_sport = nullptr;
    // Bound to m_phases of this target; the assignment leaves it alone for that reason.
    List<Phases::Phase> m_phasesView;
};

} // namespace Exercises
} // namespace Object
} // namespace Corvid
