// Construction, copying and ownership of the conditions, guidance limits,
// phases, phase results, race pace and calendar events.
#include "corvid/web/objects/phases.h"

#include "corvid/web/objects/members.h"

namespace Corvid {
namespace Object {

namespace Conditions {

// Gives the phase objects copies of their own although they are QObjects, which Qt does not let be
// copied: the copy constructors start a fresh QObject and carry the members over. Objects held by
// pointer belong to their holder. Copying goes through copyOwned, which makes a separate object or
// keeps null; the setters go through replaceOwned, which frees the object held before; the
// destructors delete what is left. A member added to a class has to be added to its copying code
// here, and to its destructor if it is an owned pointer.
DurationEndingCondition::DurationEndingCondition() : m_duration(Duration::zero()) {}

DurationEndingCondition::DurationEndingCondition(const Duration& duration)
    : m_duration(duration) {}

// The QObject base is constructed anew, so the parent, the object name and the signal connections
// of the other condition stay behind.
DurationEndingCondition::DurationEndingCondition(const DurationEndingCondition& other)
    : QObject(), m_duration(other.m_duration) {}

DurationEndingCondition* DurationEndingCondition::clone() const {
    return new DurationEndingCondition(*this);
}

DistanceEndingCondition::DistanceEndingCondition(double distance) : m_distance(distance) {}

DistanceEndingCondition::DistanceEndingCondition(const DistanceEndingCondition& other)
    : QObject(), m_distance(other.m_distance) {}

DistanceEndingCondition* DistanceEndingCondition::clone() const {
    return new DistanceEndingCondition(*this);
}

ManualEndingCondition::ManualEndingCondition() : m_duration(Duration::zero()) {}

ManualEndingCondition::ManualEndingCondition(const Duration& duration) : m_duration(duration) {}

ManualEndingCondition::ManualEndingCondition(const ManualEndingCondition& other)
    : QObject(), m_duration(other.m_duration) {}

ManualEndingCondition* ManualEndingCondition::clone() const {
    return new ManualEndingCondition(*this);
}

// A condition that is set gets its own copy and an unset one stays null, so both objects can be
// changed and destroyed independently. copyOwned uses the copy constructor of the declared pointer
// type, not the virtual clone().
EndingCondition::EndingCondition(const EndingCondition& other)
    : QObject(), m_duration(copyOwned(other.m_duration)), m_distance(copyOwned(other.m_distance)),
      m_manual(copyOwned(other.m_manual)) {}

// Deleting a null pointer does nothing, so unset conditions need no check.
EndingCondition::~EndingCondition() {
    delete m_duration;
    delete m_distance;
    delete m_manual;
}

EndingCondition* EndingCondition::clone() const {
    return new EndingCondition(*this);
}

// Takes over a condition made with new. The same object must not be given to two owners, since
// both destructors would delete it.
void EndingCondition::setDurationEndingCondition(DurationEndingCondition* condition) {
    replaceOwned(m_duration, condition);
}

void EndingCondition::setDistanceEndingCondition(DistanceEndingCondition* condition) {
    replaceOwned(m_distance, condition);
}

void EndingCondition::setManualEndingCondition(ManualEndingCondition* condition) {
    replaceOwned(m_manual, condition);
}

} // namespace Conditions

namespace Guidance {

GuidanceLimit::GuidanceLimit(const GuidanceLimit& other)
    : QObject(), m_heartRate(copyOwned(other.m_heartRate)), m_speed(copyOwned(other.m_speed)),
      m_sportZone(copyOwned(other.m_sportZone)) {}

GuidanceLimit::~GuidanceLimit() {
    delete m_heartRate;
    delete m_speed;
    delete m_sportZone;
}

GuidanceLimit* GuidanceLimit::clone() const {
    return new GuidanceLimit(*this);
}

// The other two limits stay as they are. To go from a heart-rate target to a speed target alone, a
// caller also has to set the heart-rate limit to null.
void GuidanceLimit::setHeartRateLimit(Zones::HeartRateLimit* limit) {
    replaceOwned(m_heartRate, limit);
}

void GuidanceLimit::setSpeedLimit(Zones::SpeedLimit* limit) {
    replaceOwned(m_speed, limit);
}

void GuidanceLimit::setSportzoneLimit(Zones::SportZoneLimit* limit) {
    replaceOwned(m_sportZone, limit);
}

} // namespace Guidance

namespace Phases {

Phase::Phase(const Phase& other)
    : QObject(), m_shortName(other.m_shortName), m_repetitions(other.m_repetitions),
      m_nextPhase(other.m_nextPhase), m_limit(copyOwned(other.m_limit)),
      m_endingCondition(copyOwned(other.m_endingCondition)) {}

Phase& Phase::operator=(const Phase& other) {
    // Going on would replace both owned objects with copies of themselves; returning here keeps
    // pointers handed out by limit() and endingCondition() valid.
    if (this == &other)
        return *this;
    m_shortName = other.m_shortName;
    m_repetitions = other.m_repetitions;
    m_nextPhase = other.m_nextPhase;
    // The copy is complete before setLimit deletes the old limit. A null limit in the other phase
    // clears this one.
    setLimit(copyOwned(other.m_limit));
    setEndingCondition(copyOwned(other.m_endingCondition));
    return *this;
}

Phase::~Phase() {
    delete m_limit;
    delete m_endingCondition;
}

void Phase::setLimit(Guidance::GuidanceLimit* limit) {
    replaceOwned(m_limit, limit);
}

void Phase::setEndingCondition(Conditions::EndingCondition* condition) {
    replaceOwned(m_endingCondition, condition);
}

PhaseResult::PhaseResult() : m_duration(Duration::zero()) {}

// The initialisers in the class have already set the owned pointers to null, so the setters called
// by copyValues find nothing to delete.
PhaseResult::PhaseResult(const PhaseResult& other) : QObject() {
    copyValues(other);
}

PhaseResult& PhaseResult::operator=(const PhaseResult& other) {
    if (this != &other)
        copyValues(other);
    return *this;
}

// Owned members go through the setters, which free what this result held before. Assigning the
// plain pointers would leak those objects and leave two results deleting the same one.
void PhaseResult::copyValues(const PhaseResult& other) {
    m_name = other.m_name;
    m_distance = other.m_distance;
    m_duration = other.m_duration;
    setHeartRate(copyOwned(other.m_heartRate));
    setSpeed(copyOwned(other.m_speed));
    setCadence(copyOwned(other.m_cadence));
    setEnd(copyOwned(other.m_end));
    m_strideLengthAvg = other.m_strideLengthAvg;
    setLimit(copyOwned(other.m_limit));
    setEndingCondition(copyOwned(other.m_endingCondition));
    m_startTime = other.m_startTime;
}

PhaseResult::~PhaseResult() {
    delete m_heartRate;
    delete m_speed;
    delete m_cadence;
    delete m_end;
    delete m_limit;
    delete m_endingCondition;
}

void PhaseResult::setHeartRate(HeartRateRange* range) {
    replaceOwned(m_heartRate, range);
}

void PhaseResult::setSpeed(SpeedRange* range) {
    replaceOwned(m_speed, range);
}

void PhaseResult::setCadence(CadenceRange* range) {
    replaceOwned(m_cadence, range);
}

void PhaseResult::setEnd(End* end) {
    replaceOwned(m_end, end);
}

void PhaseResult::setLimit(Guidance::GuidanceLimit* limit) {
    replaceOwned(m_limit, limit);
}

void PhaseResult::setEndingCondition(Conditions::EndingCondition* condition) {
    replaceOwned(m_endingCondition, condition);
}

} // namespace Phases

namespace RacePace {

RacePaceInfo::RacePaceInfo(const RacePaceInfo& other)
    : QObject(), m_duration(other.m_duration), m_distance(other.m_distance) {}

RacePaceInfo* RacePaceInfo::clone() const {
    return new RacePaceInfo(*this);
}

} // namespace RacePace

namespace Calendar {

// The members are default-constructed and then assigned, so the list of what is copied stands only
// in operator=.
Event::Event(const Event& other) : QObject() {
    *this = other;
}

// Needs no check for self-assignment: no owned raw pointer is replaced here, and Nullable's
// assignment returns at once when given itself.
Event& Event::operator=(const Event& other) {
    setObjectName(other.objectName());
    m_id = other.m_id;
    m_date = other.m_date;
    m_name = other.m_name;
    return *this;
}

} // namespace Calendar

} // namespace Object
} // namespace Corvid
