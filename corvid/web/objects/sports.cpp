// Construction, copying and ownership of sports and sport results.
#include "corvid/web/objects/sports.h"

#include "corvid/web/objects/members.h"

namespace Corvid {
namespace Object {
namespace Sports {

Sport::Sport(const Sport& other) : QObject() {
    *this = other;
}

// Needs no test for self-assignment, since no member is freed before it is read. A member added to
// the class must be added here too; the copy constructor relies on this list.
Sport& Sport::operator=(const Sport& other) {
    setObjectName(other.objectName());
    m_name = other.m_name;
    m_sportType = other.m_sportType;
    m_speedUnit = other.m_speedUnit;
    m_preset = other.m_preset;
    m_sportIcon = other.m_sportIcon;
    m_sportIconMimeType = other.m_sportIconMimeType;
    return *this;
}

// Each view gets the address of the list it stands for, so the lists must be declared before the
// views. Laps and autolaps share an item type but are separate lists, and only the autolaps are
// given an item name here.
SportResult::SportResult()
    : m_duration(Duration::zero()), m_baseZonesView(ItemTypes::kZone, &m_baseZones, "zone"),
      m_zonesView(ItemTypes::kZone, &m_zones, "zone"),
      m_limitsView(ItemTypes::kFocus, &m_limits, nullptr),
      m_phaseResultsView(ItemTypes::kPhaseResult, &m_phaseResults, nullptr),
      m_lapsView(ItemTypes::kLap, &m_laps, nullptr),
      m_autolapsView(ItemTypes::kLap, &m_autolaps, "autolap") {}

// Runs the default constructor first, so that the views are bound to this object's lists and the
// owned pointers are null before copyValues replaces them.
SportResult::SportResult(const SportResult& other) : SportResult() {
    copyValues(other);
}

SportResult& SportResult::operator=(const SportResult& other) {
    if (this != &other)
        copyValues(other);
    return *this;
}

SportResult::~SportResult() {
    // Zones and limits that came from a document were inserted straight
    // into the lists.
    keepListed();
    delete m_sport;
    delete m_userSettings;
    delete m_altitude;
    delete m_samples;
}

// Covers just the three lists of pointers; laps, autolaps and phase results are held by value and
// free themselves. A new list of pointers belongs here as well.
void SportResult::keepListed() {
    m_keeper.keepAll(m_baseZones);
    m_keeper.keepAll(m_zones);
    m_keeper.keepAll(m_limits);
}

// Leaves the views alone: they already stand for this object's lists and show the new items once
// the lists are assigned.
void SportResult::copyValues(const SportResult& other) {
    setObjectName(other.objectName());
    m_route = other.m_route;
    m_startTime = other.m_startTime;
    m_routeStartTime = other.m_routeStartTime;
    // The other result deletes its sport in its destructor, so this one needs a copy; sharing the
    // pointer would free it twice. The same holds for user settings, altitude and samples.
    setSport(copyOwned(other.m_sport));
    setUserSettings(copyOwned(other.m_userSettings));
    m_duration = other.m_duration;
    m_ridingTime = other.m_ridingTime;
    m_distance = other.m_distance;
    m_calories = other.m_calories;
    m_hrMin = other.m_hrMin;
    m_hrAvg = other.m_hrAvg;
    m_hrMax = other.m_hrMax;
    m_recordingRate = other.m_recordingRate;
    m_fatConsumption = other.m_fatConsumption;
    m_runningIndex = other.m_runningIndex;
    m_strideLengthAvg = other.m_strideLengthAvg;
    m_speed = other.m_speed;
    m_cadence = other.m_cadence;
    m_pace = other.m_pace;
    // The zones and limits held so far go with the keeper that owns them.
    keepListed();
    m_baseZones = other.m_baseZones;
    m_zones = other.m_zones;
    m_limits = other.m_limits;
    // The lists above now point to the other's zones and limits; taking its keeper as well gives
    // this copy a share in their ownership.
    m_keeper = other.m_keeper;
    setAltitude(copyOwned(other.m_altitude));
    m_phaseResults = other.m_phaseResults;
    setSamples(copyOwned(other.m_samples));
    m_laps = other.m_laps;
    m_autolaps = other.m_autolaps;
    m_equipmentShortName = other.m_equipmentShortName;
}

QString SportResult::route() const {
    return Converters::ValueConverters::RouteLocationConverter::listToString(m_route);
}

// Replaces the whole route; the text itself is not kept, so route() builds it again from the
// locations.
void SportResult::setRoute(const QString& text) {
    m_route = Converters::ValueConverters::RouteLocationConverter::stringToList(text);
}

void SportResult::setSport(Sport* sport) {
    replaceOwned(m_sport, sport);
}

void SportResult::setUserSettings(UserSettings* settings) {
    replaceOwned(m_userSettings, settings);
}

void SportResult::setAltitude(AltitudeRange* range) {
    replaceOwned(m_altitude, range);
}

void SportResult::setSamples(SamplesInfo* samples) {
    replaceOwned(m_samples, samples);
}

void SportResult::setLaps(const QList<Lap>& laps) {
    // Changes the items inside m_laps rather than binding a new list, so m_lapsView stays valid.
    replaceItems(m_laps, laps);
}

void SportResult::setAutolaps(const QList<Lap>& laps) {
    replaceItems(m_autolaps, laps);
}

void SportResult::setPhaseResults(const QList<Phases::PhaseResult>& results) {
    replaceItems(m_phaseResults, results);
}

void SportResult::addBaseZone(const Zones::Zone* zone) {
    // The keeper makes the clone and appends it, so the list and the ownership are brought up to
    // date in one step.
    m_keeper.appendClone(m_baseZones, zone);
}

void SportResult::addZone(const Zones::Zone* zone) {
    m_keeper.appendClone(m_zones, zone);
}

void SportResult::addLimit(const Zones::Focus* limit) {
    m_keeper.appendClone(m_limits, limit);
}

} // namespace Sports
} // namespace Object
} // namespace Corvid
