// Strength-training objects: the workouts the web service offers for the
// training computer with their exercises and repetition ranges, and one
// performed exercise as the sync engine collects it.
#pragma once

#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/limit.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Object {
namespace Strength {

// Repetitions per set, minimum (lower) to maximum (upper).
class RepetitionsLimit : public QObject, public Limit<int> {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
public:
    RepetitionsLimit();
    RepetitionsLimit(int minimum, int maximum);
    // Takes the source's object name; assignment keeps its own.
    RepetitionsLimit(const RepetitionsLimit& other);
    RepetitionsLimit& operator=(const RepetitionsLimit& other);

    int minimum() const { return lower(); }
    void setMinimum(int minimum) { setLower(minimum); }
    int maximum() const { return upper(); }
    void setMaximum(int maximum) { setUpper(maximum); }
};

class StrengthExercise : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(int sets READ sets WRITE setSets)
    Q_PROPERTY(double weight READ weight WRITE setWeight)
    Q_PROPERTY(Corvid::Object::Strength::RepetitionsLimit repetitions READ repetitions WRITE
                   setRepetitions)
public:
    StrengthExercise() = default;
    // Keeps the number of sets whole.
    StrengthExercise(const QString& name, int sets, double weight,
                     const RepetitionsLimit& repetitions);
    StrengthExercise(const StrengthExercise& other);
    StrengthExercise& operator=(const StrengthExercise& other);

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int sets() const { return m_sets; }
    // Sets are an 8-bit count: 300 keeps 44.
    void setSets(quint8 sets) { m_sets = sets; }
    double weight() const { return m_weight; }
    void setWeight(double weight) { m_weight = weight; }
    const RepetitionsLimit& repetitions() const { return m_repetitions; }
    void setRepetitions(const RepetitionsLimit& repetitions) { m_repetitions = repetitions; }

private:
    QString m_name;
    int m_sets = 0;
    double m_weight = 0;
    RepetitionsLimit m_repetitions;
};

// Copies share the exercise list until one of them changes it.
class Workout : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QDateTime time READ time WRITE setTime)
    Q_PROPERTY(List<Corvid::Object::Strength::StrengthExercise> strengthExercises READ
                   strengthExercises)
public:
    Workout();
    Workout(const Workout& other);
    Workout& operator=(const Workout& other);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QDateTime time() const { return m_time; }
    void setTime(const QDateTime& time) { m_time = time; }
    List<StrengthExercise> strengthExercises() const { return m_strengthExercisesView; }
    const QList<StrengthExercise>& strengthExerciseList() const { return m_strengthExercises; }

private:
    int m_id = 0;
    QString m_name;
    QDateTime m_time;
    QList<StrengthExercise> m_strengthExercises;
    List<StrengthExercise> m_strengthExercisesView;
};

// One performed exercise with its start, end, workout id and index; its
// properties are those of a move. Never written as XML itself.
class StrengthResult : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString activity READ activity WRITE setActivity)
    Q_PROPERTY(double weight READ weight WRITE setWeight)
    Q_PROPERTY(quint8 sets READ sets WRITE setSets)
    Q_PROPERTY(Corvid::Object::Strength::RepetitionsLimit repetitions READ repetitions WRITE
                   setRepetitions)
    Q_PROPERTY(Corvid::Object::Duration timestamp READ timestamp WRITE setTimestamp)
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
public:
    StrengthResult(const StrengthExercise& exercise, const QDateTime& start,
                   const QDateTime& end, int wid, int index);
    StrengthResult(const StrengthResult& other);

    const QString& activity() const { return m_exercise.name(); }
    void setActivity(const QString& activity) { m_exercise.setName(activity); }
    double weight() const { return m_exercise.weight(); }
    void setWeight(double weight) { m_exercise.setWeight(weight); }
    quint8 sets() const { return quint8(m_exercise.sets()); }
    void setSets(quint8 sets) { m_exercise.setSets(sets); }
    const RepetitionsLimit& repetitions() const { return m_exercise.repetitions(); }
    void setRepetitions(const RepetitionsLimit& limit) { m_exercise.setRepetitions(limit); }
    // Offset of the move from the start of the exercise.
    Duration timestamp() const { return m_timestamp; }
    void setTimestamp(const Duration& timestamp) { m_timestamp = timestamp; }
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }

    const StrengthExercise& exercise() const { return m_exercise; }
    const QDateTime& start() const { return m_start; }
    const QDateTime& end() const { return m_end; }
    int wid() const { return m_wid; }
    int index() const { return m_index; }

private:
    StrengthExercise m_exercise;
    QDateTime m_start;
    QDateTime m_end;
    int m_wid;
    int m_index;
    Duration m_timestamp;
    Duration m_duration;
};

} // namespace Strength
} // namespace Object
} // namespace Corvid
