// Construction, copying and ownership of laps, sample lists, sleep markers
// and moves.
#include "corvid/web/objects/exercisedata.h"

namespace Corvid {
namespace Object {

// Lets the parts of an exercise be copied like plain values although QObject itself forbids
// copying: each copy constructor starts a fresh QObject base and hands over to operator=, so the
// copied fields are listed once per class. Plain values are copied one by one and sample lists are
// shared through a keeper, while sleep indexes and strength results are cloned because their
// holders delete them. The lap setters that take a value at the end split their arguments between
// the lap and its end object. A field added to a class must also be added to its operator=, or
// copies lose it.
End::End() {
    setObjectName(QStringLiteral("end"));
}

End::End(const End& other) : QObject() {
    *this = other;
}

End& End::operator=(const End& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    m_heartRate = other.m_heartRate;
    m_speed = other.m_speed;
    m_cadence = other.m_cadence;
    m_power = other.m_power;
    m_altitude = other.m_altitude;
    return *this;
}

Lap::Lap() : m_duration(Duration::zero()) {
    setObjectName(QStringLiteral("lap"));
}

Lap::Lap(const Lap& other) : QObject() {
    *this = other;
}

Lap& Lap::operator=(const Lap& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    m_duration = other.m_duration;
    m_heartRate = other.m_heartRate;
    m_speed = other.m_speed;
    m_cadence = other.m_cadence;
    m_ascent = other.m_ascent;
    m_descent = other.m_descent;
    m_distance = other.m_distance;
    m_power = other.m_power;
    m_temperature = other.m_temperature;
    m_end = other.m_end;
    m_startTime = other.m_startTime;
    m_strideLengthAvg = other.m_strideLengthAvg;
    m_pace = other.m_pace;
    return *this;
}

void Lap::setStartTime(const QDateTime& time) {
    // The year itself must be above 1970: 1 January 1971 is kept, 31 December 1970 becomes a null
    // QDateTime. An invalid time has year 0 and ends the same way.
    m_startTime = time.date().year() > 1970 ? time : QDateTime();
}

void Lap::setDurations(const Duration& lap, const Duration&) {
    m_duration = lap;
}

// Updates the lap's range and the end object together, so both describe the same lap; speed,
// cadence and power below follow the same split.
void Lap::setHeartRate(const Nullable<int>& atEnd, const HeartRateRange& range) {
    m_heartRate = range;
    m_end.setHeartRate(atEnd);
}

void Lap::setSpeed(const Nullable<double>& atEnd, const SpeedRange& range) {
    m_speed = range;
    m_end.setSpeed(atEnd);
}

void Lap::setCadence(const Nullable<int>& atEnd, const CadenceRange& range) {
    m_cadence = range;
    m_end.setCadence(atEnd);
}

void Lap::setPower(const Nullable<int>& atEnd, const PowerRange& range) {
    m_power = range;
    m_end.setPower(atEnd);
}

// Altitude has no range: ascent and descent belong to the lap, and only the last altitude goes to
// the end object.
void Lap::setAltitude(const Nullable<double>& ascent, const Nullable<double>& descent,
                      const Nullable<int>& atEnd) {
    m_ascent = ascent;
    m_descent = descent;
    m_end.setAltitude(atEnd);
}

void Lap::setDistances(const Nullable<double>& lap, const Nullable<double>&) {
    m_distance = lap;
}

// Each list passes through take(), so m_keeper knows it before its pointer is stored, and a fresh
// object has eight empty lists and no null pointer.
Samples::Samples()
    : m_heartRate(take(new QList<quint8>())), m_speed(take(new QList<double>())),
      m_distance(take(new QList<double>())), m_cadence(take(new QList<quint8>())),
      m_altitude(take(new QList<double>())), m_power(take(new QList<quint16>())),
      m_temperature(take(new QList<double>())), m_met(take(new QList<double>())) {
    setObjectName(QStringLiteral("samples"));
}

// The list pointers hold nothing usable until the assignment has run, so operator= must set every
// one of them and read none.
Samples::Samples(const Samples& other) : QObject() {
    *this = other;
}

Samples& Samples::operator=(const Samples& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    // The lists held so far stay with whoever else shares them.
    m_keeper = other.m_keeper;
    // Only pointers are copied, so a value appended through one object shows in the other. The
    // keeper copied above is what ties the lifetime of these lists to this object too.
    m_heartRate = other.m_heartRate;
    m_speed = other.m_speed;
    m_distance = other.m_distance;
    m_cadence = other.m_cadence;
    m_altitude = other.m_altitude;
    m_power = other.m_power;
    m_temperature = other.m_temperature;
    m_met = other.m_met;
    return *this;
}

SamplesInfo::SamplesInfo() {
    setObjectName(QStringLiteral("samplesInfo"));
}

// Delegating first gives the object its name; the assignment then replaces the empty lists of
// m_samples by those of the argument.
SamplesInfo::SamplesInfo(const Samples& samples) : SamplesInfo() {
    m_samples = samples;
}

SamplesInfo::SamplesInfo(const SamplesInfo& other) : QObject() {
    *this = other;
}

SamplesInfo& SamplesInfo::operator=(const SamplesInfo& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    m_samples = other.m_samples;
    m_note = other.m_note;
    return *this;
}

Markers::Markers() {
    setObjectName(QStringLiteral("markers"));
}

Markers::Markers(const Markers& other) : QObject() {
    *this = other;
}

Markers& Markers::operator=(const Markers& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    // The clone is complete before setSleepIndexes frees the current list. A source without a list
    // passes on null, not an empty list.
    setSleepIndexes(other.m_sleepIndexes ? new QList<SleepIndex>(*other.m_sleepIndexes)
                                         : nullptr);
    return *this;
}

Markers::~Markers() {
    delete m_sleepIndexes;
}

void Markers::setSleepIndexes(SleepIndexes list) {
    // Handing back the list already held must do nothing, since the delete below would leave
    // m_sleepIndexes pointing to freed memory.
    if (list == m_sleepIndexes)
        return;
    delete m_sleepIndexes;
    m_sleepIndexes = list;
}

Move::Move()
    : m_activity(QStringLiteral(" ")), m_timestamp(Duration::zero()),
      m_duration(Duration::zero()) {
    setObjectName(QStringLiteral("move"));
}

Move::Move(const Move& other) : QObject() {
    *this = other;
}

Move& Move::operator=(const Move& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    m_activity = other.m_activity;
    m_weight = other.m_weight;
    m_sets = other.m_sets;
    m_repetitions = other.m_repetitions;
    m_timestamp = other.m_timestamp;
    m_duration = other.m_duration;
    QList<Strength::StrengthResult*> results;
    // Null entries stay null, so each result keeps its position from the source list.
    for (const Strength::StrengthResult* result : other.m_results)
        results.append(result ? new Strength::StrengthResult(*result) : nullptr);
    // The clones are all new, so setResults finds none of the held results among them and deletes
    // every old one.
    setResults(results);
    return *this;
}

Move::~Move() {
    qDeleteAll(m_results);
}

void Move::setResults(const QList<Strength::StrengthResult*>& results) {
    // Results found in both lists survive: with A and B held and B and C given, A is deleted, B
    // stays and C is taken over. Passing results() back therefore deletes nothing.
    for (Strength::StrengthResult* held : m_results) {
        if (!results.contains(held))
            delete held;
    }
    m_results = results;
}

} // namespace Object
} // namespace Corvid
