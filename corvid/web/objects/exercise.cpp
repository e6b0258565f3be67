// Construction, copying and ownership of exercises, exercise targets and
// exercise feedback.
#include "corvid/web/objects/exercise.h"

#include "corvid/web/objects/members.h"

namespace Corvid {
namespace Object {
namespace Exercises {

// The view keeps the address of this object's own list and looks its item type up now. Zones must
// be registered before the first feedback is made, or its view refuses every insert.
ExerciseFeedback::ExerciseFeedback()
    : m_sportZonesView(ItemTypes::kZone, &m_sportZones, "sport-zone") {}

// Going through the default constructor binds the view to the new object's list; the assignment
// then fills that list.
ExerciseFeedback::ExerciseFeedback(const ExerciseFeedback& other) : ExerciseFeedback() {
    *this = other;
}

ExerciseFeedback& ExerciseFeedback::operator=(const ExerciseFeedback& other) {
    if (this == &other)
        return *this;
    m_feedback = other.m_feedback;
    // The zones held so far go with the keeper that owns them.
    m_keeper.keepAll(m_sportZones);
    // List and keeper are taken together: the copied list holds the same zone pointers as the
    // other one, and the keeper is what owns them.
    m_sportZones = other.m_sportZones;
    m_keeper = other.m_keeper;
    return *this;
}

ExerciseFeedback::~ExerciseFeedback() {
    // Zones that came from a document were inserted straight into the list.
    m_keeper.keepAll(m_sportZones);
}

// Each view is bound to the list of this very object. Laps and autolaps hold the same item type
// and differ in the item name.
Exercise::Exercise()
    : m_movesView("Corvid::Object::Move", &m_moves, nullptr),
      m_zonesView(ItemTypes::kZone, &m_zones, "zone"),
      m_baseZonesView(ItemTypes::kZone, &m_baseZones, "zone"),
      m_lapsView(ItemTypes::kLap, &m_laps, nullptr),
      m_autolapsView(ItemTypes::kLap, &m_autolaps, "autolap"),
      m_limitsView(ItemTypes::kFocus, &m_limits, nullptr),
      m_sportResultsView("Corvid::Object::Sports::SportResult", &m_sportResults, "sportResult"),
      m_phaseResultsView(ItemTypes::kPhaseResult, &m_phaseResults, nullptr) {
    setObjectName(QStringLiteral("exercise"));
}

Exercise::Exercise(const Exercise& other) : Exercise() {
    copyValues(other);
}

Exercise& Exercise::operator=(const Exercise& other) {
    if (this != &other)
        copyValues(other);
    return *this;
}

// The keeper is a member and so is still alive while this body runs; it can take the listed
// objects over before it is destroyed itself.
Exercise::~Exercise() {
    // Zones and limits that came from a document were inserted straight
    // into the lists.
    keepListed();
    delete m_activityInfo;
    delete m_racePace;
    delete m_exerciseFeedback;
    delete m_sport;
}

// Has to run before any of these three lists is overwritten or destroyed, since a list of pointers
// frees nothing by itself.
void Exercise::keepListed() {
    m_keeper.keepAll(m_zones);
    m_keeper.keepAll(m_baseZones);
    m_keeper.keepAll(m_limits);
}

// The views are left out on purpose: they already look at this object's lists, and copying them
// would make them look at the other's.
void Exercise::copyValues(const Exercise& other) {
    setObjectName(other.objectName());
    m_exerciseHeader = other.m_exerciseHeader;
    m_distance = other.m_distance;
    m_calories = other.m_calories;
    m_fatConsumption = other.m_fatConsumption;
    m_userSettings = other.m_userSettings;
    m_moves = other.m_moves;
    // The zones and limits held so far go with the keeper that owns them.
    keepListed();
    // Only pointers are copied here, so both exercises then list the same zones and limits; the
    // keeper assigned below has to come along with them.
    m_zones = other.m_zones;
    m_baseZones = other.m_baseZones;
    m_limits = other.m_limits;
    m_keeper = other.m_keeper;
    m_heartRate = other.m_heartRate;
    m_laps = other.m_laps;
    m_autolaps = other.m_autolaps;
    m_power = other.m_power;
    m_speed = other.m_speed;
    m_cadence = other.m_cadence;
    m_pace = other.m_pace;
    m_altitude = other.m_altitude;
    m_temperature = other.m_temperature;
    m_ascent = other.m_ascent;
    m_descent = other.m_descent;
    m_samples = other.m_samples;
    // The destructor deletes this object, so each exercise needs one of its own; sharing the
    // pointer would delete it twice. The same holds for race pace, feedback and sport below.
    setActivityInfo(copyOwned(other.m_activityInfo));
    m_equipmentShortName = other.m_equipmentShortName;
    m_runningIndex = other.m_runningIndex;
    m_strideLengthAvg = other.m_strideLengthAvg;
    m_recordingRate = other.m_recordingRate;
    m_singleSportShortName = other.m_singleSportShortName;
    m_sportResults = other.m_sportResults;
    m_routeStartTime = other.m_routeStartTime;
    m_route = other.m_route;
    m_phaseResults = other.m_phaseResults;
    m_hash = other.m_hash;
    setRacePace(copyOwned(other.m_racePace));
    setExerciseFeedback(copyOwned(other.m_exerciseFeedback));
    setSport(copyOwned(other.m_sport));
    m_ridingTime = other.m_ridingTime;
}

QString Exercise::route() const {
    return Converters::ValueConverters::RouteLocationConverter::listToString(m_route);
}

void Exercise::setRoute(const QString& text) {
    m_route = Converters::ValueConverters::RouteLocationConverter::stringToList(text);
}

// The given object becomes the exercise's and is deleted with it, so it must come from new and
// belong to nobody else.
void Exercise::setActivityInfo(Zones::Activity::ActivityInfo* info) {
    replaceOwned(m_activityInfo, info);
}

void Exercise::setRacePace(RacePace::RacePaceInfo* racePace) {
    replaceOwned(m_racePace, racePace);
}

void Exercise::setExerciseFeedback(ExerciseFeedback* feedback) {
    replaceOwned(m_exerciseFeedback, feedback);
}

void Exercise::setSport(Sports::Sport* sport) {
    replaceOwned(m_sport, sport);
}

// The same list object is refilled, so views handed out earlier show the new moves.
void Exercise::setMoves(const QList<Move>& moves) {
    replaceItems(m_moves, moves);
}

void Exercise::setLaps(const QList<Lap>& laps) {
    replaceItems(m_laps, laps);
}

void Exercise::setAutolaps(const QList<Lap>& laps) {
    replaceItems(m_autolaps, laps);
}

void Exercise::setSportResults(const QList<Sports::SportResult>& results) {
    replaceItems(m_sportResults, results);
}

void Exercise::setPhaseResults(const QList<Phases::PhaseResult>& results) {
    replaceItems(m_phaseResults, results);
}

// One keeper serves zones, base zones and limits alike.
void Exercise::addZone(const Zones::Zone* zone) {
    m_keeper.appendClone(m_zones, zone);
}

void Exercise::addBaseZone(const Zones::Zone* zone) {
    m_keeper.appendClone(m_baseZones, zone);
}

void Exercise::addLimit(const Zones::Focus* limit) {
    m_keeper.appendClone(m_limits, limit);
}

// The duration starts as zero seconds, not absent, so a target whose duration was never set gives
// the text "PT0S".
ExerciseTarget::ExerciseTarget()
    : m_duration(Duration::zero()),
      m_phasesView("Corvid::Object::Phases::Phase", &m_phases, nullptr) {}

ExerciseTarget::ExerciseTarget(const ExerciseTarget& other) : ExerciseTarget() {
    *this = other;
}

// The copy constructor goes through here as well, so a member missing from this list is lost in
// both kinds of copy.
ExerciseTarget& ExerciseTarget::operator=(const ExerciseTarget& other) {
    if (this == &other)
        return *this;
    m_id = other.m_id;
    m_hash = other.m_hash;
    m_name = other.m_name;
    m_timestamp = other.m_timestamp;
    m_duration = other.m_duration;
    m_distance = other.m_distance;
    m_racePace = other.m_racePace;
    // Phases are held by value, so no keeper is needed for them.
    m_phases = other.m_phases;
    m_description = other.m_description;
    setSport(copyOwned(other.m_sport));
    return *this;
}

ExerciseTarget::~ExerciseTarget() {
    delete m_sport;
}

void ExerciseTarget::setSport(Sports::Sport* sport) {
    replaceOwned(m_sport, sport);
}

} // namespace Exercises
} // namespace Object
} // namespace Corvid
