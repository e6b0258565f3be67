// Zone objects: time spent in target zones with their bounds and calories,
// time below, in and above a target, time in zones without bounds, and the
// fitness and health zone times of an activity day.
#pragma once

#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/limit.h"
#include "corvid/web/objects/nullable.h"

#include <QObject>

namespace Corvid {
namespace Object {
namespace Zones {

// Time below, in and above a target.
class Focus : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Duration belowZone READ belowZone WRITE setBelowZone)
    Q_PROPERTY(Corvid::Object::Duration inZone READ inZone WRITE setInZone)
    Q_PROPERTY(Corvid::Object::Duration aboveZone READ aboveZone WRITE setAboveZone)
public:
    Focus();
    Focus(const Focus& other);
    // A new copy of the same class, owned by the caller.
    virtual Focus* clone() const;

    Duration belowZone() const { return m_belowZone; }
    void setBelowZone(const Duration& time) { m_belowZone = time; }
    Duration inZone() const { return m_inZone; }
    void setInZone(const Duration& time) { m_inZone = time; }
    Duration aboveZone() const { return m_aboveZone; }
    void setAboveZone(const Duration& time) { m_aboveZone = time; }

private:
    Duration m_belowZone;
    Duration m_inZone;
    Duration m_aboveZone;
};

// A target whose bounds are T: the time around it, then lower and upper.
template <typename T>
class FocusLimit : public Focus, public Limit<T> {
public:
    FocusLimit() = default;
    FocusLimit(const FocusLimit& other) : Focus(other), Limit<T>(other) {}
    void setLimits(const T& lower, const T& upper) {
        this->setLower(lower);
        this->setUpper(upper);
    }
};

// The bounds as properties after the time around the target, and a clone
// of the class's own.
#define CORVID_FOCUS_LIMIT(Class, T)                                                               \
    Q_PROPERTY(T lower READ lower WRITE setLower)                                                  \
    Q_PROPERTY(T upper READ upper WRITE setUpper)                                                  \
public:                                                                                            \
    Class() = default;                                                                             \
    Class(const Class& other) = default;                                                           \
    Focus* clone() const override { return new Class(*this); }

// Heart rate in beats per minute.
class HeartRateLimit : public FocusLimit<int> {
    Q_OBJECT
    CORVID_FOCUS_LIMIT(HeartRateLimit, int)
};

// Speed in kilometres per hour.
class SpeedLimit : public FocusLimit<double> {
    Q_OBJECT
    CORVID_FOCUS_LIMIT(SpeedLimit, double)
};

class CadenceLimit : public FocusLimit<int> {
    Q_OBJECT
    CORVID_FOCUS_LIMIT(CadenceLimit, int)
};

// Sport zone numbers, counted from 1.
class SportZoneLimit : public FocusLimit<int> {
    Q_OBJECT
    CORVID_FOCUS_LIMIT(SportZoneLimit, int)
};

#undef CORVID_FOCUS_LIMIT

// Time in a zone without bounds.
class Base : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Duration inZone READ inZone WRITE setInZone)
public:
    Base();
    Base(const Base& other);
    virtual Base* clone() const;

    Duration inZone() const { return m_inZone; }
    void setInZone(const Duration& time) { m_inZone = time; }

private:
    Duration m_inZone;
};

class ActivityZone : public Base {
    Q_OBJECT
public:
    ActivityZone();
    ActivityZone(const ActivityZone& other);
    Base* clone() const override;
};

// Time in a zone of bounds (stored lower, then upper) and the calories
// used in it. Upper is declared first, so it is written first.
class Zone : public QObject, public Limit<int> {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Duration inZone READ inZone WRITE setInZone)
    Q_PROPERTY(int upper READ upper WRITE setUpper)
    Q_PROPERTY(int lower READ lower WRITE setLower)
    Q_PROPERTY(Corvid::Nullable<int> calories READ calories WRITE setCalories)
public:
    Zone();
    explicit Zone(const Duration& inZone);
    Zone(const Duration& inZone, int lower, int upper);
    // Calories absent for a null pointer.
    Zone(const Duration& inZone, int lower, int upper, const int* calories);
    // The object name is not copied; assignment takes it.
    Zone(const Zone& other);
    Zone& operator=(const Zone& other);
    virtual Zone* clone() const;

    Duration inZone() const { return m_inZone; }
    void setInZone(const Duration& time) { m_inZone = time; }
    Nullable<int> calories() const { return m_calories; }
    void setCalories(const Nullable<int>& calories) { m_calories = calories; }
    void setLimits(int lower, int upper) {
        setLower(lower);
        setUpper(upper);
    }

private:
    Duration m_inZone;
    Nullable<int> m_calories;
};

class HeartRateZone : public Zone {
    Q_OBJECT
public:
    HeartRateZone() = default;
    HeartRateZone(const HeartRateZone& other) = default;
    Zone* clone() const override { return new HeartRateZone(*this); }
};

namespace HeartRate {

class CardioZone : public Zone {
    Q_OBJECT
public:
    CardioZone() = default;
    CardioZone(const CardioZone& other) = default;
    Zone* clone() const override { return new CardioZone(*this); }
};

class FatBurnZone : public HeartRateZone {
    Q_OBJECT
public:
    FatBurnZone() = default;
    FatBurnZone(const FatBurnZone& other) = default;
    Zone* clone() const override { return new FatBurnZone(*this); }
};

} // namespace HeartRate

namespace Activity {

// Its clone is a plain Zone.
class FitnessZone : public Zone {
    Q_OBJECT
public:
    FitnessZone();
    FitnessZone(const FitnessZone& other);
};

// Its clone is a plain Zone.
class HealthZone : public Zone {
    Q_OBJECT
public:
    HealthZone();
    HealthZone(const HealthZone& other);
};

} // namespace Activity

// Time in one zone of a week's summary; only the time reaches XML.
class SummaryZone : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Duration inZone READ inZone WRITE setInZone)
public:
    SummaryZone() = default;
    explicit SummaryZone(const Duration& inZone);
    SummaryZone(const SummaryZone& other);
    SummaryZone& operator=(const SummaryZone& other);
    virtual SummaryZone* clone() const;

    Duration inZone() const { return m_zone.inZone(); }
    void setInZone(const Duration& time) { m_zone.setInZone(time); }
    const Zone& zone() const { return m_zone; }

private:
    Zone m_zone;
};

namespace Activity {

// Steps and the fitness and health zone times of an activity day.
class ActivityInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(int steps READ steps WRITE setSteps)
    Q_PROPERTY(Corvid::Object::Duration inFitnessZone READ inFitnessZone WRITE setInFitnessZone)
    Q_PROPERTY(Corvid::Object::Duration inHealthZone READ inHealthZone WRITE setInHealthZone)
public:
    ActivityInfo() = default;
    ActivityInfo(const ActivityInfo& other);

    int steps() const { return m_steps; }
    void setSteps(int steps) { m_steps = steps; }
    Duration inFitnessZone() const { return m_fitnessZone.inZone(); }
    void setInFitnessZone(const Duration& time) { m_fitnessZone.setInZone(time); }
    Duration inHealthZone() const { return m_healthZone.inZone(); }
    void setInHealthZone(const Duration& time) { m_healthZone.setInZone(time); }
    const FitnessZone& fitnessZone() const { return m_fitnessZone; }
    const HealthZone& healthZone() const { return m_healthZone; }

private:
    int m_steps = 0;
    FitnessZone m_fitnessZone;
    HealthZone m_healthZone;
};

} // namespace Activity

} // namespace Zones
} // namespace Object
} // namespace Corvid
