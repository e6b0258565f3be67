// Range objects: the minimum, average and maximum of one quantity over an
// exercise or a lap, each optional.
#pragma once

#include "corvid/web/objects/nullable.h"

#include <QObject>

namespace Corvid {
namespace Object {

// The three statistics; each range class declares them as its properties.
template <typename T>
class Statistics {
public:
    // Absent until set; a minimum of 0 is a present value.
    Nullable<T> minimum() const { return m_minimum; }
    // Stores the value as given. The three statistics are independent: setting one neither
    // recomputes the average nor moves the other bounds, so the caller supplies all that are
    // known.
    void setMinimum(const Nullable<T>& value) { m_minimum = value; }
    Nullable<T> average() const { return m_average; }
    void setAverage(const Nullable<T>& value) { m_average = value; }
    Nullable<T> maximum() const { return m_maximum; }
    void setMaximum(const Nullable<T>& value) { m_maximum = value; }

private:
    // This template holds the values but is no QObject, because moc does not support Q_OBJECT in
    // class templates. That is why each range class repeats the property declarations through the
    // macro.
    Nullable<T> m_minimum;
    Nullable<T> m_average;
    Nullable<T> m_maximum;
};

// The statistics as properties, in their order.
#define CORVID_RANGE_STATISTICS(T)                                                                 \
    Q_PROPERTY(Corvid::Nullable<T> minimum READ minimum WRITE setMinimum)                          \
    Q_PROPERTY(Corvid::Nullable<T> average READ average WRITE setAverage)                          \
    Q_PROPERTY(Corvid::Nullable<T> maximum READ maximum WRITE setMaximum)

// Copies and assignments take the values only.
#define CORVID_RANGE_VALUES(Class, T)                                                              \
public:                                                                                            \
    Class() = default;                                                                             \
    Class(const Class& other) : QObject(), Statistics<T>(other) {}                                 \
    Class& operator=(const Class& other) {                                                         \
        Statistics<T>::operator=(other);                                                           \
        return *this;                                                                              \
    }

// QObject must stay the first base, as moc requires. The accessors named by the properties are
// inherited from Statistics, and the values macro supplies the copying that QObject itself
// forbids.
class HeartRateRange : public QObject, public Statistics<int> {
    Q_OBJECT
    CORVID_RANGE_STATISTICS(int)
    CORVID_RANGE_VALUES(HeartRateRange, int)
};

// A type of its own, although it is built like the heart rate range, so the two cannot be mixed up
// in a signature or a property.
class CadenceRange : public QObject, public Statistics<int> {
    Q_OBJECT
    CORVID_RANGE_STATISTICS(int)
    CORVID_RANGE_VALUES(CadenceRange, int)
};

// Whole numbers: a fractional average has to be rounded by the caller, or the conversion to int
// cuts it off.
class PowerRange : public QObject, public Statistics<int> {
    Q_OBJECT
    CORVID_RANGE_STATISTICS(int)
    CORVID_RANGE_VALUES(PowerRange, int)
};

// Adds no field to the statistics. If it ever gets one, the values macro no longer suffices, since
// it copies the statistics alone.
class PedalIndexRange : public QObject, public Statistics<int> {
    Q_OBJECT
    CORVID_RANGE_STATISTICS(int)
    CORVID_RANGE_VALUES(PedalIndexRange, int)
};

// Speeds of running or of cycling; the kind is declared first.
class SpeedRange : public QObject, public Statistics<double> {
    Q_OBJECT
    Q_ENUMS(Type)
    Q_PROPERTY(Type type READ type WRITE setType)
    CORVID_RANGE_STATISTICS(double)
public:
    // Fixed to int: an empty element reads as -1, the absent value.
    enum Type : int { RUNNING = 0, CYCLING = 1 };

    // Written out instead of using the values macro, whose copies would lose the type.
    SpeedRange() = default;
    // The object name is not taken, in line with the other ranges.
    SpeedRange(const SpeedRange& other)
        : QObject(), Statistics<double>(other), m_type(other.m_type) {}
    // Both steps are needed: the base assignment covers the three statistics, and the type has to
    // follow separately.
    SpeedRange& operator=(const SpeedRange& other) {
        Statistics<double>::operator=(other);
        m_type = other.m_type;
        return *this;
    }

    // Not nullable, so compare it with both keys; a value of -1 matches neither RUNNING nor
    // CYCLING.
    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }

private:
    // A range whose type was never set therefore reads as RUNNING.
    Type m_type = RUNNING;
};

// Uses double, so fractions survive, unlike in the int ranges above.
class PaceRange : public QObject, public Statistics<double> {
    Q_OBJECT
    CORVID_RANGE_STATISTICS(double)
    CORVID_RANGE_VALUES(PaceRange, double)
};

// Values below zero are ordinary here; absence is carried by the Nullable, not by a special
// number.
class TemperatureRange : public QObject, public Statistics<double> {
    Q_OBJECT
    CORVID_RANGE_STATISTICS(double)
    CORVID_RANGE_VALUES(TemperatureRange, double)
};

// Climbing has its own range, apart from the one for descending below, so each direction keeps its
// own minimum, average and maximum.
class VerticalSpeedUpRange : public QObject, public Statistics<double> {
    Q_OBJECT
    CORVID_RANGE_STATISTICS(double)
    CORVID_RANGE_VALUES(VerticalSpeedUpRange, double)
};

// Stores the sign as it is given; nothing here negates or takes the absolute value.
class VerticalSpeedDownRange : public QObject, public Statistics<double> {
    Q_OBJECT
    CORVID_RANGE_STATISTICS(double)
    CORVID_RANGE_VALUES(VerticalSpeedDownRange, double)
};

// The steepest incline and decline follow the statistics.
class AltitudeRange : public QObject, public Statistics<double> {
    Q_OBJECT
    CORVID_RANGE_STATISTICS(double)
    Q_PROPERTY(Corvid::Nullable<double> inclineMax READ inclineMax WRITE setInclineMax)
    Q_PROPERTY(Corvid::Nullable<double> declineMax READ declineMax WRITE setDeclineMax)
public:
    AltitudeRange() = default;
    // The two extra fields have to be listed here and in the assignment, which is why this class
    // does not use the values macro.
    AltitudeRange(const AltitudeRange& other)
        : QObject(), Statistics<double>(other), m_inclineMax(other.m_inclineMax),
          m_declineMax(other.m_declineMax) {}
    AltitudeRange& operator=(const AltitudeRange& other) {
        Statistics<double>::operator=(other);
        m_inclineMax = other.m_inclineMax;
        m_declineMax = other.m_declineMax;
        return *this;
    }

    // Set separately and not derived from the altitudes, so it can be present while minimum and
    // maximum are absent.
    Nullable<double> inclineMax() const { return m_inclineMax; }
    void setInclineMax(const Nullable<double>& value) { m_inclineMax = value; }
    Nullable<double> declineMax() const { return m_declineMax; }
    void setDeclineMax(const Nullable<double>& value) { m_declineMax = value; }

private:
    // Absent until set, like the statistics, so flat ground given as 0 stays distinct from no
    // value.
    Nullable<double> m_inclineMax;
    Nullable<double> m_declineMax;
};

#undef CORVID_RANGE_STATISTICS
#undef CORVID_RANGE_VALUES

} // namespace Object
} // namespace Corvid
