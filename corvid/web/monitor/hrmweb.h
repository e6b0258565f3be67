// The web side of one training computer during a synchronisation: the web
// monitors of the run, which it owns, and the computer's identifier.
#pragma once

#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/records.h"

#include <QList>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Monitor {
class Abstract;
}
namespace User {
class Monitor;
}
namespace Program {
class Monitor;
}
namespace Product {
class Monitor;
}
namespace Equipment {
class Monitor;
}
namespace Sport {
class Monitor;
}
} // namespace Corvid

class HRMWeb : public QObject {
    Q_OBJECT
public:
    // Keeps the list in its order and deletes every monitor with itself.
    HRMWeb(const QList<Corvid::Monitor::Abstract*>& monitors, QObject* parent,
           const QString& identifier);
    ~HRMWeb() override;

    const QList<Corvid::Monitor::Abstract*>& monitors() const { return m_monitors; }
    const QString& identifier() const { return m_identifier; }
    // The web user's unit system (0 metric, otherwise imperial), carried to
    // a retry of the run.
    int unitSystem() const { return m_unitSystem; }
    void setUnitSystem(int unitSystem) { m_unitSystem = unitSystem; }

    // The exercise headers the web service stores, and the exercises of the
    // next save request, kept between the passes of the exercise phase.
    const QList<Corvid::Object::Exercises::ExerciseHeader>& exerciseHeaders() const {
        return m_exerciseHeaders;
    }
    void setExerciseHeaders(const QList<Corvid::Object::Exercises::ExerciseHeader>& headers) {
        m_exerciseHeaders = headers;
    }
    const QList<Corvid::Object::Exercises::Exercise>& exercises() const { return m_exercises; }
    void setExercises(const QList<Corvid::Object::Exercises::Exercise>& exercises) {
        m_exercises = exercises;
    }

    // The activity days of the next save request.
    const QList<Corvid::Object::Activity::ActivityRecord>& activityRecords() const {
        return m_activityRecords;
    }
    void setActivityRecords(const QList<Corvid::Object::Activity::ActivityRecord>& records) {
        m_activityRecords = records;
    }

    // The first monitor of the kind in the list, or null; still owned here.
    Corvid::User::Monitor* userMonitor() const;
    Corvid::Program::Monitor* programMonitor() const;
    Corvid::Product::Monitor* productMonitor() const;
    Corvid::Equipment::Monitor* equipmentMonitor() const;
    Corvid::Sport::Monitor* sportMonitor() const;

private:
    QList<Corvid::Monitor::Abstract*> m_monitors;
    QString m_identifier;
    int m_unitSystem = 0;
    QList<Corvid::Object::Exercises::ExerciseHeader> m_exerciseHeaders;
    QList<Corvid::Object::Exercises::Exercise> m_exercises;
    QList<Corvid::Object::Activity::ActivityRecord> m_activityRecords;
};
