// Construction, copying and ownership of activity records, test results and
// exercise headers.
#include "corvid/web/objects/records.h"

#include "corvid/web/objects/valueconverters.h"

namespace Corvid {
namespace Object {

namespace Activity {

namespace {
const char* const kBaseZoneType = "Corvid::Object::Zones::Base*";
}

ActivityRecord::ActivityRecord()
    : m_activityZonesView(kBaseZoneType, &m_activityZones, "activity-zone") {}

// The view is bound anew to this record's list, because a copy of the other's view would be tied
// to the other's list. The owned pointers start as null, so the assignment finds nothing to free.
ActivityRecord::ActivityRecord(const ActivityRecord& other)
    : QObject(), m_activityZonesView(kBaseZoneType, &m_activityZones, "activity-zone") {
    *this = other;
}

ActivityRecord& ActivityRecord::operator=(const ActivityRecord& other) {
    if (this == &other)
        return *this;
    m_id = other.m_id;
    m_date = other.m_date;
    m_time = other.m_time;
    m_duration = other.m_duration;
    m_calories = other.m_calories;
    m_activeSteps = other.m_activeSteps;
    // The zones held so far go with the keeper that owns them.
    m_keeper.keepAll(m_activityZones);
    m_activityZones = other.m_activityZones;
    // List and keeper are taken from the same record, so that this copy has a share in the
    // ownership of the zones it now points to.
    m_keeper = other.m_keeper;
    // The MET values are copied so that each record frees a list of its own; a null list is passed
    // on as null and clears the one held here.
    setSamples(other.m_samples ? new QList<double>(*other.m_samples) : nullptr);
    m_samplesText = other.m_samplesText;
    setSampleMarkers(other.m_sampleMarkers ? new Markers(*other.m_sampleMarkers) : nullptr);
    return *this;
}

ActivityRecord::~ActivityRecord() {
    // Zones that came from a document were inserted straight into the list.
    m_keeper.keepAll(m_activityZones);
    delete m_samples;
    delete m_sampleMarkers;
}

void ActivityRecord::setSamples(MetSamples samples) {
    // Without this test, setting the list already held would free it and then keep the dangling
    // pointer.
    if (samples == m_samples)
        return;
    delete m_samples;
    m_samples = samples;
}

QString ActivityRecord::samplesElement() const {
    const QString met =
        m_samples ? Converters::ValueConverters::MetSamplesConverter::join(*m_samples) : QString();
    // The test is for null, not for emptiness: with m_samples null and the text "rest", the result
    // is "rest".
    return met.isNull() ? m_samplesText : met;
}

void ActivityRecord::setSamplesElement(const QString& text) {
    // The split list passes to the record; m_samplesText keeps its value.
    setSamples(Converters::ValueConverters::MetSamplesConverter::split(text));
}

void ActivityRecord::setActivityZones(const QList<Zones::Base*>& zones) {
    m_keeper.keepAll(m_activityZones);
    m_keeper.keepAll(zones);
    m_activityZones = zones;
}

void ActivityRecord::setSampleMarkers(Markers* markers) {
    if (markers == m_sampleMarkers)
        return;
    delete m_sampleMarkers;
    m_sampleMarkers = markers;
}

} // namespace Activity

namespace Tests {

Test::Test(int id, const QDateTime& timestamp) : m_id(id), m_timestamp(timestamp) {}

// Written out because QObject cannot be copied; the defaulted copy constructors of the subclasses
// go through it. Parent and object name are not taken over.
Test::Test(const Test& other) : QObject(), m_id(other.m_id), m_timestamp(other.m_timestamp) {}

Test* Test::clone() const {
    return new Test(*this);
}

Aptrix::Aptrix(int id, const QDateTime& timestamp, int vo2max)
    : Test(id, timestamp), m_vo2max(vo2max) {}

Calmur::Calmur(int id, const QDateTime& timestamp, int value, int heartRate)
    : Test(id, timestamp), m_value(value), m_heartRate(heartRate) {}

} // namespace Tests

namespace Exercises {

ExerciseHeader::ExerciseHeader()
    : m_duration(Duration::zero()), m_name(QStringLiteral("")),
      m_wristUnit(QStringLiteral("")) {
    setObjectName(QStringLiteral("exerciseHeader"));
}

// The copy gets the other's object name through the assignment, not the "exerciseHeader" that the
// default constructor sets.
ExerciseHeader::ExerciseHeader(const ExerciseHeader& other) : QObject() {
    *this = other;
}

ExerciseHeader& ExerciseHeader::operator=(const ExerciseHeader& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    m_id = other.m_id;
    m_timestamp = other.m_timestamp;
    m_duration = other.m_duration;
    m_name = other.m_name;
    m_wristUnit = other.m_wristUnit;
    return *this;
}

} // namespace Exercises

} // namespace Object
} // namespace Corvid
