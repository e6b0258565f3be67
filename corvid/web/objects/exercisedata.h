// Building blocks of an exercise: the values at the end of a lap, the lap,
// the recorded sample lists, the sleep markers of an activity day and one
// strength-training move.
#pragma once

#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/keeper.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/ranges.h"
#include "corvid/web/objects/sleepindex.h"
#include "corvid/web/objects/strength.h"
#include "corvid/web/objects/valueconverters.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Object {

// The values at the end of a lap.
class End : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Nullable<int> heartRate READ heartRate WRITE setHeartRate)
    Q_PROPERTY(Corvid::Nullable<double> speed READ speed WRITE setSpeed)
    Q_PROPERTY(Corvid::Nullable<int> cadence READ cadence WRITE setCadence)
    Q_PROPERTY(Corvid::Nullable<int> power READ power WRITE setPower)
    Q_PROPERTY(Corvid::Nullable<int> altitude READ altitude WRITE setAltitude)
public:
    // Sets only the object name; the five values stay as Nullable constructs them.
    End();
    // Written by hand because QObject disables its own copying. The copy gets no parent and no
    // signal connections from the source.
    End(const End& other);
    // Copies the object name along with the values, so an assignment can rename the target.
    End& operator=(const End& other);

    Nullable<int> heartRate() const { return m_heartRate; }
    void setHeartRate(const Nullable<int>& value) { m_heartRate = value; }
    Nullable<double> speed() const { return m_speed; }
    void setSpeed(const Nullable<double>& value) { m_speed = value; }
    Nullable<int> cadence() const { return m_cadence; }
    void setCadence(const Nullable<int>& value) { m_cadence = value; }
    Nullable<int> power() const { return m_power; }
    void setPower(const Nullable<int>& value) { m_power = value; }
    Nullable<int> altitude() const { return m_altitude; }
    void setAltitude(const Nullable<int>& value) { m_altitude = value; }

private:
    Nullable<int> m_heartRate;
    Nullable<double> m_speed;
    Nullable<int> m_cadence;
    Nullable<int> m_power;
    // A whole number, unlike the ascent and descent of a lap, which are doubles.
    Nullable<int> m_altitude;
};

// One lap: ranges and totals of its own, plus an End member for the values at its last moment.
// Heart rate, speed, cadence and power have two setters of the same name. The one with a single
// range serves the property and touches the lap alone; the one with two arguments also writes the
// matching value in m_end.
class Lap : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(Corvid::Object::HeartRateRange heartRate READ heartRate WRITE setHeartRate)
    Q_PROPERTY(Corvid::Object::SpeedRange speed READ speed WRITE setSpeed)
    Q_PROPERTY(Corvid::Object::CadenceRange cadence READ cadence WRITE setCadence)
    Q_PROPERTY(Corvid::Nullable<double> ascent READ ascent WRITE setAscent)
    Q_PROPERTY(Corvid::Nullable<double> descent READ descent WRITE setDescent)
    Q_PROPERTY(Corvid::Nullable<double> distance READ distance WRITE setDistance)
    Q_PROPERTY(Corvid::Object::PowerRange power READ power WRITE setPower)
    Q_PROPERTY(Corvid::Nullable<double> temperature READ temperature WRITE setTemperature)
    Q_PROPERTY(Corvid::Object::End end READ end WRITE setEnd)
    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime)
    Q_PROPERTY(Corvid::Nullable<double> strideLengthAvg READ strideLengthAvg WRITE
                   setStrideLengthAvg)
    Q_PROPERTY(Corvid::Nullable<double> pace READ pace WRITE setPace)
public:
    // Only the duration is set to a definite zero. The start time begins as a null QDateTime, so a
    // lap without one can be told from a lap that has one.
    Lap();
    Lap(const Lap& other);
    // Includes m_end and its name. The start time is copied directly, without the year check,
    // because the source has already passed it.
    Lap& operator=(const Lap& other);

    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    const HeartRateRange& heartRate() const { return m_heartRate; }
    // Leaves the heart rate in m_end as it was; use the overload with atEnd when both values
    // change.
    void setHeartRate(const HeartRateRange& range) { m_heartRate = range; }
    const SpeedRange& speed() const { return m_speed; }
    void setSpeed(const SpeedRange& range) { m_speed = range; }
    const CadenceRange& cadence() const { return m_cadence; }
    void setCadence(const CadenceRange& range) { m_cadence = range; }
    Nullable<double> ascent() const { return m_ascent; }
    void setAscent(const Nullable<double>& value) { m_ascent = value; }
    Nullable<double> descent() const { return m_descent; }
    void setDescent(const Nullable<double>& value) { m_descent = value; }
    Nullable<double> distance() const { return m_distance; }
    void setDistance(const Nullable<double>& value) { m_distance = value; }
    const PowerRange& power() const { return m_power; }
    void setPower(const PowerRange& range) { m_power = range; }
    Nullable<double> temperature() const { return m_temperature; }
    void setTemperature(const Nullable<double>& value) { m_temperature = value; }
    // A const reference, so callers change the end values through setEnd or the setters with an
    // atEnd argument. It stays valid only as long as the lap.
    const End& end() const { return m_end; }
    // Replaces all five end values and the object name. Call it before the setters with an atEnd
    // argument, or the values they stored are overwritten.
    void setEnd(const End& end) { m_end = end; }
    QDateTime startTime() const { return m_startTime; }
    // Only times after 1970 are kept; anything else leaves no start time.
    void setStartTime(const QDateTime& time);
    Nullable<double> strideLengthAvg() const { return m_strideLengthAvg; }
    void setStrideLengthAvg(const Nullable<double>& value) { m_strideLengthAvg = value; }
    Nullable<double> pace() const { return m_pace; }
    void setPace(const Nullable<double>& value) { m_pace = value; }

    // Several values at once, as the sync engine has them. The second
    // duration and distance (running totals) are not kept.
    void setDurations(const Duration& lap, const Duration& total);
    // The end value is replaced even when atEnd is null, so a value from an earlier call does not
    // linger.
    void setHeartRate(const Nullable<int>& atEnd, const HeartRateRange& range);
    void setSpeed(const Nullable<double>& atEnd, const SpeedRange& range);
    void setCadence(const Nullable<int>& atEnd, const CadenceRange& range);
    void setPower(const Nullable<int>& atEnd, const PowerRange& range);
    // Ascent and descent are stored as two separate amounts and never netted: 120 up and 80 down
    // stay 120 and 80, not 40.
    void setAltitude(const Nullable<double>& ascent, const Nullable<double>& descent,
                     const Nullable<int>& atEnd);
    // Has the same effect as setDistance(lap); the end object has no distance to update.
    void setDistances(const Nullable<double>& lap, const Nullable<double>& total);

private:
    Duration m_duration;
    HeartRateRange m_heartRate;
    SpeedRange m_speed;
    CadenceRange m_cadence;
    Nullable<double> m_ascent;
    Nullable<double> m_descent;
    Nullable<double> m_distance;
    PowerRange m_power;
    Nullable<double> m_temperature;
    // Held by value, so every lap has its own end values and changing a copy leaves the source
    // alone.
    End m_end;
    // Either null or in the year 1971 or later, because setStartTime and copying another lap are
    // the only ways in.
    QDateTime m_startTime;
    Nullable<double> m_strideLengthAvg;
    Nullable<double> m_pace;
};

// The sample lists of an exercise. Copies point to the same lists; the
// lists (also those given to the setters, which take them over) are freed
// with the last copy. The MET list is no property and never written.
class Samples : public QObject {
    Q_OBJECT
    Q_PROPERTY(HeartRateSamples heartRate READ heartRate WRITE setHeartRate)
    Q_PROPERTY(SpeedSamples speed READ speed WRITE setSpeed)
    Q_PROPERTY(DistanceSamples distance READ distance WRITE setDistance)
    Q_PROPERTY(CadenceSamples cadence READ cadence WRITE setCadence)
    Q_PROPERTY(AltitudeSamples altitude READ altitude WRITE setAltitude)
    Q_PROPERTY(PowerSamples power READ power WRITE setPower)
    Q_PROPERTY(TemperatureSamples temperature READ temperature WRITE setTemperature)
public:
    // Allocates empty lists, so the getters return usable pointers before any setter has run.
    Samples();
    Samples(const Samples& other);
    // Shares the lists instead of cloning them. To change one copy alone, give it a new list
    // through a setter; appending to the list it already points to changes the other copies as
    // well.
    Samples& operator=(const Samples& other);

    // The keeper still owns the list behind this pointer, so callers must not delete it, and may
    // use it only while an object sharing the list is alive.
    HeartRateSamples heartRate() const { return m_heartRate; }
    // The list must come from new, and the caller must not delete it afterwards. Only this object
    // is redirected: if two copies point to X and one is given Y, the other still points to X.
    void setHeartRate(HeartRateSamples list) { m_heartRate = take(list); }
    SpeedSamples speed() const { return m_speed; }
    void setSpeed(SpeedSamples list) { m_speed = take(list); }
    DistanceSamples distance() const { return m_distance; }
    void setDistance(DistanceSamples list) { m_distance = take(list); }
    CadenceSamples cadence() const { return m_cadence; }
    void setCadence(CadenceSamples list) { m_cadence = take(list); }
    AltitudeSamples altitude() const { return m_altitude; }
    void setAltitude(AltitudeSamples list) { m_altitude = take(list); }
    PowerSamples power() const { return m_power; }
    void setPower(PowerSamples list) { m_power = take(list); }
    TemperatureSamples temperature() const { return m_temperature; }
    void setTemperature(TemperatureSamples list) { m_temperature = take(list); }
    MetSamples met() const { return m_met; }
    void setMet(MetSamples list) { m_met = take(list); }

private:
    // A template because the element types differ between lists. It returns its argument so that
    // the call fits into a member initialiser as well as an assignment.
    template <typename T>
    T* take(T* list) {
        // Only adds to the keeper. The list that a member pointed to before is not released here,
        // since other copies may still point to it.
        m_keeper.keep(list);
        return list;
    }

    // Must stay declared ahead of the list pointers. Members are initialised in the order of
    // declaration, and the constructor calls take(), which uses this keeper, while it initialises
    // each of them.
    Keeper m_keeper;
    // The elements are quint8, so a sample can hold 0 to 255. Cadence has the same limit, while
    // power uses quint16 and reaches 65535.
    HeartRateSamples m_heartRate;
    SpeedSamples m_speed;
    DistanceSamples m_distance;
    CadenceSamples m_cadence;
    AltitudeSamples m_altitude;
    PowerSamples m_power;
    TemperatureSamples m_temperature;
    MetSamples m_met;
};

// The sample lists inside one element "samples", then a note.
class SamplesInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Samples Samples READ samples WRITE setSamples)
    Q_PROPERTY(QString note READ note WRITE setNote)
public:
    // The samples member builds its own empty lists, so samples() can be used at once.
    SamplesInfo();
    // Points to the lists of the given samples.
    explicit SamplesInfo(const Samples& samples);
    SamplesInfo(const SamplesInfo& other);
    // After the assignment both objects point to the same lists, whereas the note is a separate
    // value that can change on one side alone.
    SamplesInfo& operator=(const SamplesInfo& other);

    const Samples& samples() const { return m_samples; }
    // Goes through the assignment of Samples: the lists are shared with the argument, and its
    // object name is taken over too.
    void setSamples(const Samples& samples) { m_samples = samples; }
    const QString& note() const { return m_note; }
    void setNote(const QString& note) { m_note = note; }

private:
    Samples m_samples;
    QString m_note;
};

// The sleep markers of an activity day; owns its list.
class Markers : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::SleepIndexes sleepIndexes READ sleepIndexes WRITE setSleepIndexes)
public:
    // Creates no list, so sleepIndexes() returns null until one has been set; callers must allow
    // for that.
    Markers();
    // A new list of copies of every sleep index.
    Markers(const Markers& other);
    // Frees the list held so far, which makes any pointer obtained earlier from sleepIndexes() of
    // this object invalid.
    Markers& operator=(const Markers& other);
    // Deletes the list, which is why copies must clone it: two objects holding one list would free
    // it twice.
    ~Markers() override;

    // The list still belongs to this object. The pointer is valid until another list is set, the
    // object is assigned to or it is destroyed.
    SleepIndexes sleepIndexes() const { return m_sleepIndexes; }
    // Takes the list over and frees the one held before.
    void setSleepIndexes(SleepIndexes list);

private:
    // Has to start as null because the copy constructor runs the assignment, which ends in a
    // delete of this pointer.
    SleepIndexes m_sleepIndexes = nullptr;
};

// One strength-training move; the strength results it came from are kept
// beside it (owned, copied deeply) and never written.
class Move : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString activity READ activity WRITE setActivity)
    Q_PROPERTY(double weight READ weight WRITE setWeight)
    Q_PROPERTY(int sets READ sets WRITE setSets)
    Q_PROPERTY(Corvid::Object::Strength::RepetitionsLimit repetitions READ repetitions WRITE
                   setRepetitions)
    Q_PROPERTY(Corvid::Object::Duration timestamp READ timestamp WRITE setTimestamp)
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
public:
    // The activity starts as a single space, not as an empty string, so isEmpty() is false for a
    // new move. Both durations start at zero and there are no results.
    Move();
    Move(const Move& other);
    // Clones every result, then frees those of the target, so pointers taken from its results()
    // become invalid. Because copying is declared by hand, there is no implicit move, and
    // assigning from a temporary clones as well.
    Move& operator=(const Move& other);
    ~Move() override;

    const QString& activity() const { return m_activity; }
    void setActivity(const QString& activity) { m_activity = activity; }
    double weight() const { return m_weight; }
    void setWeight(double weight) { m_weight = weight; }
    int sets() const { return m_sets; }
    void setSets(int sets) { m_sets = sets; }
    const Strength::RepetitionsLimit& repetitions() const { return m_repetitions; }
    void setRepetitions(const Strength::RepetitionsLimit& limit) { m_repetitions = limit; }
    // Offset of the move from the beginning of the exercise.
    Duration timestamp() const { return m_timestamp; }
    void setTimestamp(const Duration& timestamp) { m_timestamp = timestamp; }
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }

    // The move still owns the results. The reference shows the new list after setResults, and
    // pointers copied out of it earlier may by then be freed.
    const QList<Strength::StrengthResult*>& results() const { return m_results; }
    // Takes the results over and frees those held before.
    void setResults(const QList<Strength::StrengthResult*>& results);

private:
    QString m_activity;
    double m_weight = 0;
    int m_sets = 0;
    Strength::RepetitionsLimit m_repetitions;
    Duration m_timestamp;
    Duration m_duration;
    // The same non-null pointer must not stand here twice, because setResults and the destructor
    // delete entry by entry. Null entries are allowed, as delete ignores them.
    QList<Strength::StrengthResult*> m_results;
};

} // namespace Object
} // namespace Corvid
