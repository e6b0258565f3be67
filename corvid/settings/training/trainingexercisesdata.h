// The values of the training-data page: one row per exercise recorded in
// the training computer, in the device's order, with the user's check mark.
// The check mark only chooses what the next export writes; it is nothing
// the unit keeps, so it takes no part in comparing rows: ticking never
// makes the page modified, and the same list read again keeps it.
#pragma once

#include "corvid/settings/framework/data.h"
#include "corvid/ground/timespan.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

struct TrainingExerciseItem {
    bool checked = false;
    TimeSpan duration;
    QString sport;
    QDateTime start;

    bool operator==(const TrainingExerciseItem& o) const {
        return duration == o.duration && sport == o.sport && start == o.start;
    }
    bool operator!=(const TrainingExerciseItem& o) const { return !(*this == o); }
};

class TrainingExercisesData : public Data {
    Q_OBJECT
public:
    TrainingExercisesData() = default;
    TrainingExercisesData(const TrainingExercisesData& other)
        : Data(other), exercises(other.exercises), deletable(other.deletable) {}
    TrainingExercisesData& operator=(const TrainingExercisesData& other) {
        exercises = other.exercises;
        deletable = other.deletable;
        return *this;
    }
    bool operator==(const TrainingExercisesData& o) const {
        return deletable == o.deletable && exercises == o.exercises;
    }
    bool operator!=(const TrainingExercisesData& o) const { return !(*this == o); }

    QList<TrainingExerciseItem> exercises;
    // Nothing offers deletion of exercises yet.
    bool deletable = false;
};

Q_DECLARE_METATYPE(TrainingExercisesData)
