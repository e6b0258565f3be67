// Training program objects: a program's identity, kind, period and goal; a
// cardio program's totals and zone times; and per week the planned and
// achieved totals with the program's advice and feedback.
#pragma once

#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/keeper.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/zones.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>

namespace Corvid {
namespace Object {
namespace Program {

// Identity, kind, period and goal of a program. The id, type and goal are nullable and the two
// times start invalid, so each of the five can be missing independently of the others.
class TrainingProgramInfo : public QObject {
    Q_OBJECT
    Q_ENUMS(ProgramType Goal)
    Q_PROPERTY(Corvid::Nullable<int> id READ id WRITE setId)
    Q_PROPERTY(Corvid::Nullable<ProgramType> type READ type WRITE setType)
    Q_PROPERTY(QDateTime start READ start WRITE setStart)
    Q_PROPERTY(QDateTime end READ end WRITE setEnd)
    Q_PROPERTY(Corvid::Nullable<Goal> goal READ goal WRITE setGoal)
public:
    // Fixed to int: a nullable may hold a value without a key (-1).
    enum ProgramType : int {
        // Shares its name with the class CardioProgram of this namespace. Inside
        // TrainingProgramInfo the plain name means this enumerator; the class needs its namespace
        // in front.
        CardioProgram = 0,
        FitnessProgram = 1,
        RunningProgram = 2,
        CyclingProgram = 3
    };
    // The numbers are positions, not the figures in the keys: T90 is stored as 1, not 90. Cast to
    // int only where the position is wanted.
    enum Goal : int { T60 = 0, T90 = 1, T120 = 2 };

    TrainingProgramInfo() = default;
    // Written by hand because QObject cannot be copied; it leaves the object name unset.
    TrainingProgramInfo(const TrainingProgramInfo& other);
    TrainingProgramInfo& operator=(const TrainingProgramInfo& other);

    // An id of 0 is a present value, so test for presence and not for nonzero.
    Nullable<int> id() const { return m_id; }
    void setId(const Nullable<int>& id) { m_id = id; }
    Nullable<ProgramType> type() const { return m_type; }
    void setType(const Nullable<ProgramType>& type) { m_type = type; }
    // Invalid until set, which serves as the absent state. Start and end are stored separately,
    // and setting one does not adjust the other.
    QDateTime start() const { return m_start; }
    void setStart(const QDateTime& start) { m_start = start; }
    QDateTime end() const { return m_end; }
    void setEnd(const QDateTime& end) { m_end = end; }
    Nullable<Goal> goal() const { return m_goal; }
    void setGoal(const Nullable<Goal>& goal) { m_goal = goal; }

private:
    Nullable<int> m_id;
    Nullable<ProgramType> m_type;
    QDateTime m_start;
    QDateTime m_end;
    Nullable<Goal> m_goal;
};

// The zones are shared by copies and freed with the last of them.
class CardioProgram : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId)
    Q_PROPERTY(bool active READ active WRITE setActive)
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(int exercises READ exercises WRITE setExercises)
    Q_PROPERTY(int calories READ calories WRITE setCalories)
    Q_PROPERTY(List<Corvid::Object::Zones::Zone*> zones READ zones)
public:
    // Cannot be defaulted, because the view has to be given the address of m_zones.
    CardioProgram();
    // Takes the object name; assignment does not.
    CardioProgram(const CardioProgram& other);
    // The zones held before are handed to the old keeper first, then list and keeper are replaced
    // together. Assigning an object to itself changes nothing.
    CardioProgram& operator=(const CardioProgram& other);
    // Hands the zones still listed to the keeper before the members are destroyed, so that zones
    // inserted through the view are owned too.
    ~CardioProgram() override;

    // Plain int, so 0 is also what an id that was never set reads as.
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    // No unit present until set: not written.
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    int exercises() const { return m_exercises; }
    void setExercises(int exercises) { m_exercises = exercises; }
    int calories() const { return m_calories; }
    void setCalories(int calories) { m_calories = calories; }
    // Elements inserted through the view land in m_zones without passing the keeper. The keeper
    // learns of them at the next setZones, at assignment to this program or at its destruction.
    List<Zones::Zone*> zones() const { return m_zonesView; }
    // The pointers stay owned by the program and its copies: callers must not delete the zones,
    // nor use them after the last of these objects is gone.
    const QList<Zones::Zone*>& zoneList() const { return m_zones; }
    // Keeps the given zones themselves, not copies, and takes them over.
    void setZones(const QList<Zones::Zone*>& zones);

private:
    int m_id = 0;
    bool m_active = false;
    Duration m_duration;
    int m_exercises = 0;
    int m_calories = 0;
    // Bare pointers that own nothing by themselves; it must come before the view, which is built
    // from its address.
    QList<Zones::Zone*> m_zones;
    // Owns the zones for this program and its copies. Any new code that drops pointers from
    // m_zones has to hand them over here first.
    Keeper m_keeper;
    // Bound to m_zones for the life of the object, so copying and assignment must never take it
    // from another program.
    List<Zones::Zone*> m_zonesView;
};

} // namespace Program

namespace Summary {

// Totals of a week: duration, calories, exercises, distance and zone times.
// Copies share the zone list until one of them changes it.
class SummaryData : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(int calories READ calories WRITE setCalories)
    Q_PROPERTY(int exercises READ exercises WRITE setExercises)
    Q_PROPERTY(int distance READ distance WRITE setDistance)
    Q_PROPERTY(List<Corvid::Object::Zones::SummaryZone> zones READ zones)
public:
    // Gives the duration a zero value and binds the view to the zone list; the counts start at 0.
    SummaryData();
    // Takes the totals and zones but not the object name, and builds a view onto its own list.
    SummaryData(const SummaryData& other);
    SummaryData& operator=(const SummaryData& other);

    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    int calories() const { return m_calories; }
    void setCalories(int calories) { m_calories = calories; }
    int exercises() const { return m_exercises; }
    void setExercises(int exercises) { m_exercises = exercises; }
    // A whole number, so any fraction is lost when a double is passed to setDistance.
    int distance() const { return m_distance; }
    void setDistance(int distance) { m_distance = distance; }
    // Shows m_zones itself and not a snapshot, so it must not outlive this object.
    List<Zones::SummaryZone> zones() const { return m_zonesView; }
    const QList<Zones::SummaryZone>& zoneList() const { return m_zones; }
    // Replaces the zones with copies of the given ones.
    void setZones(const QList<Zones::SummaryZone>& zones);

private:
    Duration m_duration;
    int m_calories = 0;
    int m_exercises = 0;
    int m_distance = 0;
    // Holds the zones by value, so no keeper is needed, unlike in CardioProgram.
    QList<Zones::SummaryZone> m_zones;
    List<Zones::SummaryZone> m_zonesView;
};

// One week of a program: its dates, the planned and the achieved totals, and the advice and
// feedback given for it. The two totals are held by value, so a copied week shares no later change
// with its source.
class Week : public QObject {
    Q_OBJECT
    Q_ENUMS(WeekAdvice WeekFeedback)
    Q_PROPERTY(int id READ id WRITE setId)
    Q_PROPERTY(QDate startDate READ startDate WRITE setStartDate)
    Q_PROPERTY(QDate endDate READ endDate WRITE setEndDate)
    Q_PROPERTY(WeekAdvice advice READ advice WRITE setAdvice)
    Q_PROPERTY(WeekFeedback feedback READ feedback WRITE setFeedback)
    Q_PROPERTY(Corvid::Object::Summary::SummaryData targets READ targets WRITE setTargets)
    Q_PROPERTY(Corvid::Object::Summary::SummaryData results READ results WRITE setResults)
public:
    // The zone entries run in step with the zone: more training in zone n is n + 2 (zone 3 gives
    // 5) and less is n + 6 (zone 3 gives 9). Only zone 3 also has a stronger form, 10. Inserting
    // an entry would shift the numbers after it.
    enum WeekAdvice : int {
        NO_ADVICE = 0,
        TRAIN_A_LOT_MORE = 1,
        TRAIN_MORE = 2,
        TRAIN_MORE_IN_ZONE_1 = 3,
        TRAIN_MORE_IN_ZONE_2 = 4,
        TRAIN_MORE_IN_ZONE_3 = 5,
        TRAIN_LIKE_LAST_WEEK = 6,
        TRAIN_LESS_IN_ZONE_1 = 7,
        TRAIN_LESS_IN_ZONE_2 = 8,
        TRAIN_LESS_IN_ZONE_3 = 9,
        TRAIN_A_LOT_LESS_IN_ZONE_3 = 10,
        RECOVERY_WEEK_STILL_NEEDED = 11,
        TAKE_A_RECOVERY_WEEK = 12,
        TRAIN_AS_PLANNED = 13
    };
    // Not ordered as a scale: GOOD_RECOVERY_WEEK is 7 but says nothing better than EXCELLENT at 1,
    // so do not compare the numbers.
    enum WeekFeedback : int {
        NO_FEEDBACK = 0,
        EXCELLENT = 1,
        WELL_DONE = 2,
        NICE = 3,
        FITNESS_MAINTAINED = 4,
        GOOD_TRAINING_WEEK = 5,
        INCOMPLETE_TRAINING_WEEK = 6,
        GOOD_RECOVERY_WEEK = 7,
        EXCELLENT_RECOVERY_WEEK = 8
    };

    Week() = default;
    // Default-constructs the week and then assigns, so a new field needs adding in the assignment
    // alone.
    Week(const Week& other);
    Week& operator=(const Week& other);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    // An invalid date until set; the dates are kept as given, without being checked against each
    // other.
    QDate startDate() const { return m_startDate; }
    void setStartDate(const QDate& date) { m_startDate = date; }
    QDate endDate() const { return m_endDate; }
    void setEndDate(const QDate& date) { m_endDate = date; }
    WeekAdvice advice() const { return m_advice; }
    void setAdvice(WeekAdvice advice) { m_advice = advice; }
    WeekFeedback feedback() const { return m_feedback; }
    void setFeedback(WeekFeedback feedback) { m_feedback = feedback; }
    // Planned totals of the week.
    const SummaryData& targets() const { return m_targets; }
    // Copies the totals into the existing member, so a reference obtained earlier from targets()
    // stays valid and shows the new values.
    void setTargets(const SummaryData& targets) { m_targets = targets; }
    // Achieved totals of the week.
    const SummaryData& results() const { return m_results; }
    void setResults(const SummaryData& results) { m_results = results; }

private:
    int m_id = 0;
    QDate m_startDate;
    QDate m_endDate;
    // NO_ADVICE is both the starting value and a value that can be set, so the two cases look
    // alike to a reader.
    WeekAdvice m_advice = NO_ADVICE;
    WeekFeedback m_feedback = NO_FEEDBACK;
    SummaryData m_targets;
    SummaryData m_results;
};

} // namespace Summary
} // namespace Object
} // namespace Corvid
