// Construction and copying of the program and summary objects, and the
// ownership of a cardio program's zones.
#include "corvid/web/objects/program.h"

namespace Corvid {
namespace Object {

namespace Program {

// Starts from absent values and leaves the copying to assignment, so a new field needs adding only
// there. The object name is not taken.
TrainingProgramInfo::TrainingProgramInfo(const TrainingProgramInfo& other) : QObject() {
    *this = other;
}

TrainingProgramInfo& TrainingProgramInfo::operator=(const TrainingProgramInfo& other) {
    m_id = other.m_id;
    m_type = other.m_type;
    m_start = other.m_start;
    m_end = other.m_end;
    m_goal = other.m_goal;
    return *this;
}

namespace {
// The star matters: this list holds pointers, while the summary's list further down holds values.
const char* const kZoneType = "Corvid::Object::Zones::Zone*";
}

// The view gets the address of this object's own list, so it shows whatever m_zones holds later.
CardioProgram::CardioProgram() : m_zonesView(kZoneType, &m_zones, "zone") {}

// Copies the pointers, not the zones, together with the keeper that shares their ownership. The
// view is built anew, as a copied one would point at the other program's list.
CardioProgram::CardioProgram(const CardioProgram& other)
    : QObject(), m_id(other.m_id), m_active(other.m_active), m_duration(other.m_duration),
      m_exercises(other.m_exercises), m_calories(other.m_calories), m_zones(other.m_zones),
      m_keeper(other.m_keeper), m_zonesView(kZoneType, &m_zones, "zone") {
    setObjectName(other.objectName());
}

CardioProgram& CardioProgram::operator=(const CardioProgram& other) {
    if (this == &other)
        return *this;
    m_id = other.m_id;
    m_active = other.m_active;
    m_duration = other.m_duration;
    m_exercises = other.m_exercises;
    m_calories = other.m_calories;
    // The zones held so far go with the keeper that owns them.
    m_keeper.keepAll(m_zones);
    m_zones = other.m_zones;
    // Replaces the old keeper, so the former zones must have been handed over before this line.
    // The view is not assigned: it already points at m_zones.
    m_keeper = other.m_keeper;
    return *this;
}

CardioProgram::~CardioProgram() {
    // Zones that came from a document were inserted straight into the list.
    m_keeper.keepAll(m_zones);
}

void CardioProgram::setZones(const QList<Zones::Zone*>& zones) {
    // The outgoing zones may have come from a document and be unknown to the keeper; once they
    // leave the list, nothing else here would own them.
    m_keeper.keepAll(m_zones);
    m_keeper.keepAll(zones);
    m_zones = zones;
}

} // namespace Program

namespace Summary {

namespace {
const char* const kSummaryZoneType = "Corvid::Object::Zones::SummaryZone";
}

// Starts at zero rather than without units, unlike the duration of a cardio program.
SummaryData::SummaryData()
    : m_duration(Duration::zero()), m_zonesView(kSummaryZoneType, &m_zones, "zone") {}

SummaryData::SummaryData(const SummaryData& other)
    : QObject(), m_duration(other.m_duration), m_calories(other.m_calories),
      m_exercises(other.m_exercises), m_distance(other.m_distance), m_zones(other.m_zones),
      m_zonesView(kSummaryZoneType, &m_zones, "zone") {}

// Leaves the view alone, since it is bound to this object's list and shows the new zones at once.
SummaryData& SummaryData::operator=(const SummaryData& other) {
    m_duration = other.m_duration;
    m_calories = other.m_calories;
    m_exercises = other.m_exercises;
    m_distance = other.m_distance;
    m_zones = other.m_zones;
    return *this;
}

void SummaryData::setZones(const QList<Zones::SummaryZone>& zones) {
    m_zones.clear();
    for (const Zones::SummaryZone& zone : zones)
        m_zones.append(zone);
}

Week::Week(const Week& other) : QObject() {
    *this = other;
}

// Targets and results go through the assignment of SummaryData, so each keeps the view onto its
// own zones.
Week& Week::operator=(const Week& other) {
    m_id = other.m_id;
    m_startDate = other.m_startDate;
    m_endDate = other.m_endDate;
    m_advice = other.m_advice;
    m_feedback = other.m_feedback;
    m_targets = other.m_targets;
    m_results = other.m_results;
    return *this;
}

} // namespace Summary

} // namespace Object
} // namespace Corvid
