// Records exchanged in lists: one day of activity data, fitness and
// relaxation test results, and the header that identifies an exercise.
#pragma once

#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/exercisedata.h"
#include "corvid/web/objects/keeper.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/valueconverters.h"
#include "corvid/web/objects/zones.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>

namespace Corvid {
namespace Object {

namespace Activity {

// One day of activity. Its one "samples" element holds the MET list or, on
// a day without MET values, the text the record was given (the empty text,
// so that the element is written either way); a reader fills the MET list
// alone. The record owns its MET list and markers; its zones are shared by
// copies and freed with the last.
class ActivityRecord : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Nullable<int> id READ id WRITE setId)
    Q_PROPERTY(QDate date READ date WRITE setDate)
    Q_PROPERTY(QTime time READ time WRITE setTime)
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(int calories READ calories WRITE setCalories)
    Q_PROPERTY(Corvid::Nullable<int> activeSteps READ activeSteps WRITE setActiveSteps)
    Q_PROPERTY(List<Corvid::Object::Zones::Base*> activityZones READ activityZones)
    Q_PROPERTY(QString samples READ samplesElement WRITE setSamplesElement)
    Q_PROPERTY(Corvid::Object::Markers* sampleMarkers READ sampleMarkers WRITE setSampleMarkers)
public:
    ActivityRecord();
    ActivityRecord(const ActivityRecord& other);
    ActivityRecord& operator=(const ActivityRecord& other);
    ~ActivityRecord() override;

    Nullable<int> id() const { return m_id; }
    void setId(const Nullable<int>& id) { m_id = id; }
    QDate date() const { return m_date; }
    void setDate(const QDate& date) { m_date = date; }
    QTime time() const { return m_time; }
    void setTime(const QTime& time) { m_time = time; }
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    int calories() const { return m_calories; }
    void setCalories(int calories) { m_calories = calories; }
    Nullable<int> activeSteps() const { return m_activeSteps; }
    void setActiveSteps(const Nullable<int>& steps) { m_activeSteps = steps; }
    List<Zones::Base*> activityZones() const { return m_activityZonesView; }
    const QList<Zones::Base*>& activityZoneList() const { return m_activityZones; }
    // Takes the zones over; copies of the record share them.
    void setActivityZones(const QList<Zones::Base*>& zones);
    MetSamples samples() const { return m_samples; }
    // Takes the list over and frees the one held before.
    void setSamples(MetSamples samples);
    const QString& samplesText() const { return m_samplesText; }
    void setSamplesText(const QString& text) { m_samplesText = text; }
    // The "samples" element: the MET list when it holds values, else the
    // text; reading sets the MET list.
    QString samplesElement() const;
    void setSamplesElement(const QString& text);
    Markers* sampleMarkers() const { return m_sampleMarkers; }
    // Takes the markers over and frees those held before.
    void setSampleMarkers(Markers* markers);

private:
    Nullable<int> m_id;
    QDate m_date;
    QTime m_time;
    Duration m_duration;
    int m_calories = 0;
    Nullable<int> m_activeSteps;
    QList<Zones::Base*> m_activityZones;
    Keeper m_keeper;
    MetSamples m_samples = nullptr;
    QString m_samplesText;
    Markers* m_sampleMarkers = nullptr;
    List<Zones::Base*> m_activityZonesView;
};

} // namespace Activity

namespace Tests {

// A test result; tests are the same when they were made at the same time.
class Test : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId)
    Q_PROPERTY(QDateTime timestamp READ timestamp WRITE setTimestamp)
public:
    Test() = default;
    Test(int id, const QDateTime& timestamp);
    Test(const Test& other);
    // A new copy of the same class, owned by the caller.
    virtual Test* clone() const;
    bool operator==(const Test& other) const { return m_timestamp == other.m_timestamp; }

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    QDateTime timestamp() const { return m_timestamp; }
    void setTimestamp(const QDateTime& timestamp) { m_timestamp = timestamp; }

private:
    int m_id = 0;
    QDateTime m_timestamp;
};

// A fitness test result.
class Aptrix : public Test {
    Q_OBJECT
    Q_PROPERTY(int vo2max READ vo2max WRITE setVo2max)
public:
    Aptrix() = default;
    Aptrix(int id, const QDateTime& timestamp, int vo2max);
    Aptrix(const Aptrix& other) = default;
    Test* clone() const override { return new Aptrix(*this); }

    int vo2max() const { return m_vo2max; }
    void setVo2max(int vo2max) { m_vo2max = vo2max; }

private:
    int m_vo2max = 0;
};

// A relaxation test result.
class Calmur : public Test {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int heartRate READ heartRate WRITE setHeartRate)
public:
    Calmur() = default;
    Calmur(int id, const QDateTime& timestamp, int value, int heartRate);
    Calmur(const Calmur& other) = default;
    Test* clone() const override { return new Calmur(*this); }

    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }
    int heartRate() const { return m_heartRate; }
    void setHeartRate(int heartRate) { m_heartRate = heartRate; }

private:
    int m_value = 0;
    int m_heartRate = 0;
};

} // namespace Tests

namespace Exercises {

// Identifies an exercise; name and wrist unit are written even when empty.
class ExerciseHeader : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId)
    Q_PROPERTY(QDateTime timestamp READ timestamp WRITE setTimestamp)
    Q_PROPERTY(Corvid::Object::Duration duration READ duration WRITE setDuration)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString wristUnit READ wristUnit WRITE setWristUnit)
public:
    ExerciseHeader();
    ExerciseHeader(const ExerciseHeader& other);
    ExerciseHeader& operator=(const ExerciseHeader& other);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    // When the exercise started.
    QDateTime timestamp() const { return m_timestamp; }
    void setTimestamp(const QDateTime& timestamp) { m_timestamp = timestamp; }
    Duration duration() const { return m_duration; }
    void setDuration(const Duration& duration) { m_duration = duration; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The training computer that recorded it.
    const QString& wristUnit() const { return m_wristUnit; }
    void setWristUnit(const QString& unit) { m_wristUnit = unit; }

private:
    int m_id = 0;
    QDateTime m_timestamp;
    Duration m_duration;
    QString m_name;
    QString m_wristUnit;
};

} // namespace Exercises

} // namespace Object
} // namespace Corvid
