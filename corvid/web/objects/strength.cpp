// Construction and copying of the strength-training objects.
#include "corvid/web/objects/strength.h"

namespace Corvid {
namespace Object {
namespace Strength {

// Delegates to the two-argument constructor so that the empty range also gets the object name set
// there.
RepetitionsLimit::RepetitionsLimit() : RepetitionsLimit(0, 0) {}

RepetitionsLimit::RepetitionsLimit(int minimum, int maximum) : Limit<int>(minimum, maximum) {
    setObjectName(QStringLiteral("RepetitionsLimit"));
}

// QObject cannot be copied, so its part is built afresh: the copy has no parent and no
// connections, and only the bounds and the name come over.
RepetitionsLimit::RepetitionsLimit(const RepetitionsLimit& other) : QObject(), Limit<int>(other) {
    setObjectName(other.objectName());
}

RepetitionsLimit& RepetitionsLimit::operator=(const RepetitionsLimit& other) {
    Limit<int>::operator=(other);
    return *this;
}

StrengthExercise::StrengthExercise(const QString& name, int sets, double weight,
                                   const RepetitionsLimit& repetitions)
    : m_name(name), m_sets(sets), m_weight(weight), m_repetitions(repetitions) {}

// The object name is not taken over from the source here, unlike in RepetitionsLimit, whose copy
// constructor brings its own name along inside m_repetitions.
StrengthExercise::StrengthExercise(const StrengthExercise& other)
    : QObject(), m_name(other.m_name), m_sets(other.m_sets), m_weight(other.m_weight),
      m_repetitions(other.m_repetitions) {}

StrengthExercise& StrengthExercise::operator=(const StrengthExercise& other) {
    m_name = other.m_name;
    m_sets = other.m_sets;
    m_weight = other.m_weight;
    m_repetitions = other.m_repetitions;
    return *this;
}

namespace {
const char* const kExerciseType = "Corvid::Object::Strength::StrengthExercise";
}

Workout::Workout() : m_strengthExercisesView(kExerciseType, &m_strengthExercises, nullptr) {}

// The view is built over this object's own list instead of being copied. A copied List goes on
// viewing the source's storage, so inserts would land there and the pointer would outlive the
// source.
Workout::Workout(const Workout& other)
    : QObject(), m_id(other.m_id), m_name(other.m_name), m_time(other.m_time),
      m_strengthExercises(other.m_strengthExercises),
      m_strengthExercisesView(kExerciseType, &m_strengthExercises, nullptr) {}

Workout& Workout::operator=(const Workout& other) {
    m_id = other.m_id;
    m_name = other.m_name;
    m_time = other.m_time;
    // The view needs no update: it points at the member m_strengthExercises, whose address stays
    // the same, and so shows the new items at once.
    m_strengthExercises = other.m_strengthExercises;
    return *this;
}

StrengthResult::StrengthResult(const StrengthExercise& exercise, const QDateTime& start,
                               const QDateTime& end, int wid, int index)
    : m_exercise(exercise), m_start(start), m_end(end), m_wid(wid), m_index(index),
      m_timestamp(Duration::zero()), m_duration(Duration::zero()) {}

StrengthResult::StrengthResult(const StrengthResult& other)
    : QObject(), m_exercise(other.m_exercise), m_start(other.m_start), m_end(other.m_end),
      m_wid(other.m_wid), m_index(other.m_index), m_timestamp(other.m_timestamp),
      m_duration(other.m_duration) {}

} // namespace Strength
} // namespace Object
} // namespace Corvid
