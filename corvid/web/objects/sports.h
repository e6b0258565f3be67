// A sport profile as the web service knows it, and the part of an exercise
// that belongs to one sport of a multisport exercise.
#pragma once

#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/exercisedata.h"
#include "corvid/web/objects/keeper.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/phases.h"
#include "corvid/web/objects/ranges.h"
#include "corvid/web/objects/usertype.h"
#include "corvid/web/objects/valueconverters.h"
#include "corvid/web/objects/zones.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Object {
namespace Sports {

// A sport profile held by value except for its meta-object side. Q_ENUMS makes the keys of both
// enumerations known to the meta object, which is where registerNullableEnum has them looked up by
// name.
class Sport : public QObject {
    Q_OBJECT
    Q_ENUMS(SportType SpeedUnit)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(Corvid::Nullable<SportType> sportType READ sportType WRITE setSportType)
    Q_PROPERTY(Corvid::Nullable<SpeedUnit> speedUnit READ speedUnit WRITE setSpeedUnit)
    Q_PROPERTY(Corvid::Nullable<bool> preset READ preset WRITE setPreset)
    Q_PROPERTY(QImage sportIcon READ sportIcon WRITE setSportIcon)
    Q_PROPERTY(QString sportIconMimeType READ sportIconMimeType WRITE setSportIconMimeType)
public:
    // Fixed to int: a nullable may hold a value without a key (-1).
    enum SportType : int { RUNNING = 0, CYCLING = 1, SWIMMING = 2, MISC = 3 };
    // Fixed to int for the same reason as SportType.
    enum SpeedUnit : int { SPEED = 0, PACE = 1 };

    // The copy constructor below suppresses the implicit default constructor, so it is asked for
    // here.
    Sport() = default;
    // Copies and assignments take the object name too.
    Sport(const Sport& other);
    Sport& operator=(const Sport& other);

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Nullable because 0 is a real value: RUNNING is 0, so a plain enumeration could not tell a
    // missing type from running.
    Nullable<SportType> sportType() const { return m_sportType; }
    void setSportType(const Nullable<SportType>& type) { m_sportType = type; }
    // SPEED is 0, so here too a missing unit needs a state of its own.
    Nullable<SpeedUnit> speedUnit() const { return m_speedUnit; }
    void setSpeedUnit(const Nullable<SpeedUnit>& unit) { m_speedUnit = unit; }
    // Has three states: true, false and not given. Callers should not take a missing value for
    // false.
    Nullable<bool> preset() const { return m_preset; }
    void setPreset(const Nullable<bool>& preset) { m_preset = preset; }
    // Returned by value at little cost, as QImage shares its pixels until one of the copies is
    // changed.
    QImage sportIcon() const { return m_sportIcon; }
    void setSportIcon(const QImage& icon) { m_sportIcon = icon; }
    const QString& sportIconMimeType() const { return m_sportIconMimeType; }
    // Stored apart from the icon: setting one does not change the other, so a caller that replaces
    // the icon sets both.
    void setSportIconMimeType(const QString& type) { m_sportIconMimeType = type; }

private:
    QString m_name;
    Nullable<SportType> m_sportType;
    Nullable<SpeedUnit> m_speedUnit;
    Nullable<bool> m_preset;
    QImage m_sportIcon;
    QString m_sportIconMimeType;
};

// One sport of a multisport exercise. It owns its sport, user settings,
// altitude range and samples; copies get their own. The lists and the route
// are shared by copies; the zone and limit objects of the pointer lists are
// freed with the last copy that holds them.
class SportResult : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString route READ route WRITE setRoute)
    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime)
    Q_PROPERTY(QDateTime routeStartTime READ routeStartTime WRITE setRouteStartTime)
    Q_PROPERTY(Corvid::Object::Sports::Sport* sport READ sport WRITE setSport)
    Q_PROPERTY(Corvid::Object::UserSettings* userSettings READ userSettings WRITE setUserSettings)
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(Corvid::Object::Duration ridingTime READ ridingTime WRITE setRidingTime)
    Q_PROPERTY(Corvid::Nullable<double> distance READ distance WRITE setDistance)
    Q_PROPERTY(Corvid::Nullable<int> calories READ calories WRITE setCalories)
    Q_PROPERTY(Corvid::Nullable<int> hrMin READ hrMin WRITE setHrMin)
    Q_PROPERTY(Corvid::Nullable<int> hrAvg READ hrAvg WRITE setHrAvg)
    Q_PROPERTY(Corvid::Nullable<int> hrMax READ hrMax WRITE setHrMax)
    Q_PROPERTY(Corvid::Nullable<int> recordingRate READ recordingRate WRITE setRecordingRate)
    Q_PROPERTY(Corvid::Nullable<int> fatConsumption READ fatConsumption WRITE setFatConsumption)
    Q_PROPERTY(Corvid::Nullable<int> runningIndex READ runningIndex WRITE setRunningIndex)
    Q_PROPERTY(Corvid::Nullable<double> strideLengthAvg READ strideLengthAvg WRITE
                   setStrideLengthAvg)
    Q_PROPERTY(Corvid::Object::SpeedRange speed READ speed WRITE setSpeed)
    Q_PROPERTY(Corvid::Object::CadenceRange cadence READ cadence WRITE setCadence)
    Q_PROPERTY(Corvid::Object::PaceRange pace READ pace WRITE setPace)
    Q_PROPERTY(List<Corvid::Object::Zones::Zone*> baseZones READ baseZones)
    Q_PROPERTY(List<Corvid::Object::Zones::Zone*> zones READ zones)
    Q_PROPERTY(Corvid::Object::AltitudeRange* altitude READ altitude WRITE setAltitude)
    Q_PROPERTY(List<Corvid::Object::Zones::Focus*> limits READ limits)
    Q_PROPERTY(List<Corvid::Object::Phases::PhaseResult> phaseResults READ phaseResults)
    Q_PROPERTY(Corvid::Object::SamplesInfo* samples READ samples WRITE setSamples)
    Q_PROPERTY(List<Corvid::Object::Lap> laps READ laps)
    Q_PROPERTY(List<Corvid::Object::Lap> autolaps READ autolaps)
    Q_PROPERTY(QString equipmentShortName READ equipmentShortName WRITE setEquipmentShortName)
public:
    // Starts with a zero duration, null owned pointers and empty lists, with the views bound to
    // those lists.
    SportResult();
    // Copies and assignments take the object name too.
    SportResult(const SportResult& other);
    // Frees the sport, user settings, altitude and samples held before, so pointers got from this
    // object earlier must not be used afterwards.
    SportResult& operator=(const SportResult& other);
    // Deletes the four owned objects itself and leaves zones and limits to the keeper, which other
    // copies may share.
    ~SportResult() override;

    // The held route locations as text; the empty route is no text.
    QString route() const;
    // Parses the text into the held route locations.
    void setRoute(const QString& text);
    // The parsed form of the same route that route() gives as text. The reference is good only
    // while this object lives.
    const Location& routeLocations() const { return m_route; }
    // Sets the same member as setRoute() but without parsing, so the later of the two calls wins.
    void setRouteLocations(const Location& route) { m_route = route; }
    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime& time) { m_startTime = time; }
    // Independent of startTime: neither setter changes the other value.
    QDateTime routeStartTime() const { return m_routeStartTime; }
    void setRouteStartTime(const QDateTime& time) { m_routeStartTime = time; }
    // Stays owned by this object and may be null. Do not delete it or hold on to it across
    // setSport() or an assignment.
    Sport* sport() const { return m_sport; }
    // Takes the sport over, so it must be a heap object that nothing else deletes; a caller that
    // wants to keep its own passes a copy.
    void setSport(Sport* sport);
    UserSettings* userSettings() const { return m_userSettings; }
    // Takes the settings over under the same terms as setSport().
    void setUserSettings(UserSettings* settings);
    // Starts as Duration::zero(), unlike the riding time below.
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    // No unit present until set: not written.
    Duration ridingTime() const { return m_ridingTime; }
    void setRidingTime(const Duration& time) { m_ridingTime = time; }
    // Metres.
    Nullable<double> distance() const { return m_distance; }
    void setDistance(const Nullable<double>& distance) { m_distance = distance; }
    Nullable<int> calories() const { return m_calories; }
    void setCalories(const Nullable<int>& calories) { m_calories = calories; }
    // The three heart rates are separate values; setting one does not work out the others.
    Nullable<int> hrMin() const { return m_hrMin; }
    void setHrMin(const Nullable<int>& rate) { m_hrMin = rate; }
    Nullable<int> hrAvg() const { return m_hrAvg; }
    void setHrAvg(const Nullable<int>& rate) { m_hrAvg = rate; }
    Nullable<int> hrMax() const { return m_hrMax; }
    void setHrMax(const Nullable<int>& rate) { m_hrMax = rate; }
    Nullable<int> recordingRate() const { return m_recordingRate; }
    void setRecordingRate(const Nullable<int>& rate) { m_recordingRate = rate; }
    Nullable<int> fatConsumption() const { return m_fatConsumption; }
    void setFatConsumption(const Nullable<int>& value) { m_fatConsumption = value; }
    Nullable<int> runningIndex() const { return m_runningIndex; }
    void setRunningIndex(const Nullable<int>& index) { m_runningIndex = index; }
    Nullable<double> strideLengthAvg() const { return m_strideLengthAvg; }
    void setStrideLengthAvg(const Nullable<double>& value) { m_strideLengthAvg = value; }
    // Speed and pace are stored side by side; neither is derived from the other here. The
    // reference is good while this object lives.
    const SpeedRange& speed() const { return m_speed; }
    void setSpeed(const SpeedRange& range) { m_speed = range; }
    const CadenceRange& cadence() const { return m_cadence; }
    void setCadence(const CadenceRange& range) { m_cadence = range; }
    const PaceRange& pace() const { return m_pace; }
    void setPace(const PaceRange& range) { m_pace = range; }
    // The property has no WRITE function, so a reader fills the list through this view. Zones
    // inserted that way bypass the keeper until keepListed() hands them over.
    List<Zones::Zone*> baseZones() const { return m_baseZonesView; }
    // Gives the list itself for reading without going through the view. The zones still belong to
    // this object and its copies, so callers must not delete them.
    const QList<Zones::Zone*>& baseZoneList() const { return m_baseZones; }
    List<Zones::Zone*> zones() const { return m_zonesView; }
    const QList<Zones::Zone*>& zoneList() const { return m_zones; }
    AltitudeRange* altitude() const { return m_altitude; }
    // Takes the range over; the destructor deletes the one held last.
    void setAltitude(AltitudeRange* range);
    // Works like baseZones(): limits inserted through the view reach the keeper in keepListed().
    List<Zones::Focus*> limits() const { return m_limitsView; }
    const QList<Zones::Focus*>& limitList() const { return m_limits; }
    // Phase results are values, so items added through this view need no keeper.
    List<Phases::PhaseResult> phaseResults() const { return m_phaseResultsView; }
    const QList<Phases::PhaseResult>& phaseResultList() const { return m_phaseResults; }
    SamplesInfo* samples() const { return m_samples; }
    // Takes the samples over; copies of the result get samples of their own.
    void setSamples(SamplesInfo* samples);
    List<Lap> laps() const { return m_lapsView; }
    const QList<Lap>& lapList() const { return m_laps; }
    List<Lap> autolaps() const { return m_autolapsView; }
    const QList<Lap>& autolapList() const { return m_autolaps; }
    const QString& equipmentShortName() const { return m_equipmentShortName; }
    void setEquipmentShortName(const QString& name) { m_equipmentShortName = name; }

    // Each empties its list, then appends copies of the given items.
    void setLaps(const QList<Lap>& laps);
    // Fills a list separate from the one of setLaps(); neither call touches the other list.
    void setAutolaps(const QList<Lap>& laps);
    void setPhaseResults(const QList<Phases::PhaseResult>& results);
    // Each appends a clone; the given object stays the caller's.
    void addBaseZone(const Zones::Zone* zone);
    void addZone(const Zones::Zone* zone);
    void addLimit(const Zones::Focus* limit);

private:
    // Shared by copy constructor and assignment, and expects the views to be bound already. Each
    // new data member must be added to it, or copies lose the value without notice.
    void copyValues(const SportResult& other);
    // Hands the listed zones and limits to the keeper. It must run before the lists are
    // overwritten or destroyed, since afterwards the pointers inserted by a reader would be lost.
    void keepListed();

    Location m_route;
    QDateTime m_startTime;
    QDateTime m_routeStartTime;
    // The raw pointers start as null because the setters and the destructor act on the old value.
    // This one, the user settings, altitude and samples are each deleted by this object alone.
    Sport* m_sport = nullptr;
    UserSettings* m_userSettings = nullptr;
    Duration m_duration;
    Duration m_ridingTime;
    Nullable<double> m_distance;
    Nullable<int> m_calories;
    Nullable<int> m_hrMin;
    Nullable<int> m_hrAvg;
    Nullable<int> m_hrMax;
    Nullable<int> m_recordingRate;
    Nullable<int> m_fatConsumption;
    Nullable<int> m_runningIndex;
    Nullable<double> m_strideLengthAvg;
    SpeedRange m_speed;
    CadenceRange m_cadence;
    PaceRange m_pace;
    // Holds plain pointers: copying or clearing the list neither clones nor frees a zone. Freeing
    // is the keeper's part.
    QList<Zones::Zone*> m_baseZones;
    QList<Zones::Zone*> m_zones;
    AltitudeRange* m_altitude = nullptr;
    QList<Zones::Focus*> m_limits;
    QList<Phases::PhaseResult> m_phaseResults;
    SamplesInfo* m_samples = nullptr;
    QList<Lap> m_laps;
    QList<Lap> m_autolaps;
    QString m_equipmentShortName;
    // Must be assigned together with the three pointer lists, as copyValues() does, so that the
    // objects they point to stay alive as long as this copy.
    Keeper m_keeper;

    // The views are declared after the lists they point into: members are built in order of
    // declaration and destroyed in reverse, so a view never outlives its list.
    List<Zones::Zone*> m_baseZonesView;
    List<Zones::Zone*> m_zonesView;
    List<Zones::Focus*> m_limitsView;
    List<Phases::PhaseResult> m_phaseResultsView;
    List<Lap> m_lapsView;
    List<Lap> m_autolapsView;
};

} // namespace Sports
} // namespace Object
} // namespace Corvid
