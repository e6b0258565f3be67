// The phases of a planned exercise and the results of the phases of a
// performed one, with what guides a phase (a heart-rate, speed or sport-zone
// limit) and what ends it (a duration, a distance or the user); a race pace
// target; and one calendar event of the user.
#pragma once

#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/exercisedata.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/ranges.h"
#include "corvid/web/objects/zones.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Object {

namespace Conditions {

// Holds planned phases, phase results, race paces and calendar events as QObjects with a property
// for each value, so they can be read and written by property name. Phase and PhaseResult own a
// GuidanceLimit and an EndingCondition, which in turn own up to three limits or conditions; null
// means that part is not set. Pointer getters lend the object, pointer setters take it over, and a
// write through the property calls the same setter. Classes that declare no assignment operator
// can be copied only by constructor or clone(), since QObject itself cannot be assigned.
class DurationEndingCondition : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
public:
    DurationEndingCondition();
    // Explicit, so a Duration passed by mistake is not silently turned into a condition.
    explicit DurationEndingCondition(const Duration& duration);
    DurationEndingCondition(const DurationEndingCondition& other);
    // A new copy owned by the caller.
    virtual DurationEndingCondition* clone() const;

    // Returns a copy; changing it does not reach the condition until it is given back through
    // setDuration().
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }

private:
    Duration m_duration;
};

// Metres.
class DistanceEndingCondition : public QObject {
    Q_OBJECT
    Q_PROPERTY(double distance READ distance WRITE setDistance)
public:
    DistanceEndingCondition() = default;
    explicit DistanceEndingCondition(double distance);
    DistanceEndingCondition(const DistanceEndingCondition& other);
    // The copy has no parent. The caller deletes it or hands it to an EndingCondition, which then
    // owns it.
    virtual DistanceEndingCondition* clone() const;

    double distance() const { return m_distance; }
    void setDistance(double distance) { m_distance = distance; }

private:
    // Has no absent state: a distance that was never set reads the same as one set to 0 metres.
    double m_distance = 0;
};

// The user ends the phase; the duration is what the phase is planned to last.
class ManualEndingCondition : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
public:
    // Starts with a planned duration of Duration::zero().
    ManualEndingCondition();
    explicit ManualEndingCondition(const Duration& duration);
    ManualEndingCondition(const ManualEndingCondition& other);
    virtual ManualEndingCondition* clone() const;

    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }

private:
    Duration m_duration;
};

// Owns its conditions. Any of them may be set, none or several: nothing
// checks that exactly one ends the phase.
class EndingCondition : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Conditions::DurationEndingCondition* durationEndingCondition READ
                   durationEndingCondition WRITE setDurationEndingCondition)
    Q_PROPERTY(Corvid::Object::Conditions::DistanceEndingCondition* distanceEndingCondition READ
                   distanceEndingCondition WRITE setDistanceEndingCondition)
    Q_PROPERTY(Corvid::Object::Conditions::ManualEndingCondition* manualEndingCondition READ
                   manualEndingCondition WRITE setManualEndingCondition)
public:
    EndingCondition() = default;
    // Copies the conditions as well, not just the pointers, so neither object refers to the
    // other's conditions afterwards.
    EndingCondition(const EndingCondition& other);
    ~EndingCondition() override;
    virtual EndingCondition* clone() const;

    // Null when no duration is set. The object stays owned here, and the pointer is good until
    // another condition is set in its place or this object is destroyed.
    DurationEndingCondition* durationEndingCondition() const { return m_duration; }
    // Takes the condition over. With A held, setting B deletes A, setting B again does nothing,
    // and setting null deletes B and leaves none.
    void setDurationEndingCondition(DurationEndingCondition* condition);
    DistanceEndingCondition* distanceEndingCondition() const { return m_distance; }
    void setDistanceEndingCondition(DistanceEndingCondition* condition);
    ManualEndingCondition* manualEndingCondition() const { return m_manual; }
    void setManualEndingCondition(ManualEndingCondition* condition);

private:
    // Each pointer is null or refers to an object that only this EndingCondition may delete.
    DurationEndingCondition* m_duration = nullptr;
    DistanceEndingCondition* m_distance = nullptr;
    ManualEndingCondition* m_manual = nullptr;
};

} // namespace Conditions

namespace Guidance {

// The target of a phase; owns its limits. The sport-zone limit's property
// is spelled with a lower-case z: its element is "sportzone-limit".
class GuidanceLimit : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Zones::HeartRateLimit* heartRateLimit READ heartRateLimit WRITE
                   setHeartRateLimit)
    Q_PROPERTY(Corvid::Object::Zones::SpeedLimit* speedLimit READ speedLimit WRITE setSpeedLimit)
    Q_PROPERTY(Corvid::Object::Zones::SportZoneLimit* sportzoneLimit READ sportzoneLimit WRITE
                   setSportzoneLimit)
public:
    GuidanceLimit() = default;
    // Copies each limit that is set through that limit's own copy constructor; unset limits stay
    // null.
    GuidanceLimit(const GuidanceLimit& other);
    ~GuidanceLimit() override;
    // The caller owns the new limit until it is passed to setLimit() of a Phase or PhaseResult.
    virtual GuidanceLimit* clone() const;

    Zones::HeartRateLimit* heartRateLimit() const { return m_heartRate; }
    void setHeartRateLimit(Zones::HeartRateLimit* limit);
    Zones::SpeedLimit* speedLimit() const { return m_speed; }
    void setSpeedLimit(Zones::SpeedLimit* limit);
    Zones::SportZoneLimit* sportzoneLimit() const { return m_sportZone; }
    void setSportzoneLimit(Zones::SportZoneLimit* limit);

private:
    // The three are independent: setting one does not clear the others, so code that reads a
    // target has to check each for null.
    Zones::HeartRateLimit* m_heartRate = nullptr;
    Zones::SpeedLimit* m_speed = nullptr;
    Zones::SportZoneLimit* m_sportZone = nullptr;
};

} // namespace Guidance

namespace Phases {

// One planned phase; owns its limit and ending condition.
class Phase : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString shortName READ shortName WRITE setShortName)
    Q_PROPERTY(Corvid::Nullable<int> repetitions READ repetitions WRITE setRepetitions)
    Q_PROPERTY(Corvid::Nullable<int> nextPhase READ nextPhase WRITE setNextPhase)
    Q_PROPERTY(Corvid::Object::Guidance::GuidanceLimit* limit READ limit WRITE setLimit)
    Q_PROPERTY(Corvid::Object::Conditions::EndingCondition* endingCondition READ endingCondition
                   WRITE setEndingCondition)
public:
    // A new phase has absent repetitions and next phase, and neither a limit nor an ending
    // condition.
    Phase() = default;
    Phase(const Phase& other);
    // Replaces the limit and the ending condition with new copies, so pointers taken from this
    // phase earlier must not be used afterwards. Assigning a phase to itself leaves them
    // untouched.
    Phase& operator=(const Phase& other);
    ~Phase() override;

    const QString& shortName() const { return m_shortName; }
    void setShortName(const QString& name) { m_shortName = name; }
    // Absent and 0 are different here, but value() returns 0 for both; only isNull() tells them
    // apart.
    Nullable<int> repetitions() const { return m_repetitions; }
    void setRepetitions(const Nullable<int>& count) { m_repetitions = count; }
    // The number of the phase that follows.
    Nullable<int> nextPhase() const { return m_nextPhase; }
    // Stored as a plain number, not a link to a Phase object. Nothing here checks that such a
    // phase exists or adjusts the number when phases are moved.
    void setNextPhase(const Nullable<int>& phase) { m_nextPhase = phase; }
    Guidance::GuidanceLimit* limit() const { return m_limit; }
    // Takes the limit over and deletes the one held before; null removes the limit.
    void setLimit(Guidance::GuidanceLimit* limit);
    Conditions::EndingCondition* endingCondition() const { return m_endingCondition; }
    void setEndingCondition(Conditions::EndingCondition* condition);

private:
    QString m_shortName;
    Nullable<int> m_repetitions;
    Nullable<int> m_nextPhase;
    Guidance::GuidanceLimit* m_limit = nullptr;
    Conditions::EndingCondition* m_endingCondition = nullptr;
};

// What happened in one phase; owns its ranges, end values, limit and ending
// condition.
class PhaseResult : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(Corvid::Nullable<double> distance READ distance WRITE setDistance)
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(Corvid::Object::HeartRateRange* heartRate READ heartRate WRITE setHeartRate)
    Q_PROPERTY(Corvid::Object::SpeedRange* speed READ speed WRITE setSpeed)
    Q_PROPERTY(Corvid::Object::CadenceRange* cadence READ cadence WRITE setCadence)
    Q_PROPERTY(Corvid::Object::End* end READ end WRITE setEnd)
    Q_PROPERTY(Corvid::Nullable<double> strideLengthAvg READ strideLengthAvg WRITE
                   setStrideLengthAvg)
    Q_PROPERTY(Corvid::Object::Guidance::GuidanceLimit* limit READ limit WRITE setLimit)
    Q_PROPERTY(Corvid::Object::Conditions::EndingCondition* endingCondition READ endingCondition
                   WRITE setEndingCondition)
    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime)
public:
    // Sets the duration to Duration::zero(). The distance and stride length start absent and the
    // owned parts null.
    PhaseResult();
    PhaseResult(const PhaseResult& other);
    PhaseResult& operator=(const PhaseResult& other);
    ~PhaseResult() override;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Each call returns a separate Nullable, with its own heap copy of the number when one is
    // present, so keep the result if it is read several times.
    Nullable<double> distance() const { return m_distance; }
    void setDistance(const Nullable<double>& distance) { m_distance = distance; }
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    // May be null, like the other pointer getters of this class; check before reading through it.
    HeartRateRange* heartRate() const { return m_heartRate; }
    void setHeartRate(HeartRateRange* range);
    SpeedRange* speed() const { return m_speed; }
    void setSpeed(SpeedRange* range);
    CadenceRange* cadence() const { return m_cadence; }
    void setCadence(CadenceRange* range);
    // The values at the end of the phase.
    End* end() const { return m_end; }
    // Takes the end values over, under the same rules as the other pointer setters: the old object
    // is deleted, and the same pointer given again changes nothing.
    void setEnd(End* end);
    Nullable<double> strideLengthAvg() const { return m_strideLengthAvg; }
    void setStrideLengthAvg(const Nullable<double>& value) { m_strideLengthAvg = value; }
    Guidance::GuidanceLimit* limit() const { return m_limit; }
    void setLimit(Guidance::GuidanceLimit* limit);
    Conditions::EndingCondition* endingCondition() const { return m_endingCondition; }
    void setEndingCondition(Conditions::EndingCondition* condition);
    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime& time) { m_startTime = time; }

private:
    // Serves both the copy constructor and the assignment, so a member added below must be added
    // there too. The assignment keeps it from running with this object as the source.
    void copyValues(const PhaseResult& other);

    QString m_name;
    Nullable<double> m_distance;
    Duration m_duration;
    // This and the other raw pointers below are owned: they start null, are replaced only through
    // their setters and are deleted in the destructor.
    HeartRateRange* m_heartRate = nullptr;
    SpeedRange* m_speed = nullptr;
    CadenceRange* m_cadence = nullptr;
    End* m_end = nullptr;
    Nullable<double> m_strideLengthAvg;
    Guidance::GuidanceLimit* m_limit = nullptr;
    Conditions::EndingCondition* m_endingCondition = nullptr;
    // A default QDateTime is invalid, which marks a start time that was not set.
    QDateTime m_startTime;
};

} // namespace Phases

namespace RacePace {

// A distance to cover in a duration. Neither is written until set.
class RacePaceInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(Corvid::Nullable<double> distance READ distance WRITE setDistance)
public:
    // Leaves the duration to Duration's default constructor, where PhaseResult sets
    // Duration::zero() explicitly; the distance starts absent.
    RacePaceInfo() = default;
    RacePaceInfo(const RacePaceInfo& other);
    virtual RacePaceInfo* clone() const;

    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    Nullable<double> distance() const { return m_distance; }
    void setDistance(const Nullable<double>& distance) { m_distance = distance; }

private:
    Duration m_duration;
    Nullable<double> m_distance;
};

} // namespace RacePace

namespace Calendar {

// A calendar entry that holds its id, date and name by value, so copying needs no care for
// ownership.
class Event : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Nullable<int> id READ id WRITE setId)
    Q_PROPERTY(QDate date READ date WRITE setDate)
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    Event() = default;
    // Copies and assignments take the object name too.
    Event(const Event& other);
    Event& operator=(const Event& other);

    Nullable<int> id() const { return m_id; }
    // An id of 0 counts as present; a Nullable without a value is what means no id.
    void setId(const Nullable<int>& id) { m_id = id; }
    QDate date() const { return m_date; }
    void setDate(const QDate& date) { m_date = date; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    Nullable<int> m_id;
    // Invalid until set, as Qt's default QDate is.
    QDate m_date;
    QString m_name;
};

} // namespace Calendar

} // namespace Object
} // namespace Corvid
