// Construction, copying and cloning of the zone objects.
#include "corvid/web/objects/zones.h"

namespace Corvid {
namespace Object {
namespace Zones {

Focus::Focus()
    : m_belowZone(Duration::zero()), m_inZone(Duration::zero()), m_aboveZone(Duration::zero()) {}

// QObject cannot be copied, so the copy starts as a fresh one: no parent, no object name, no
// connections, just the three times.
Focus::Focus(const Focus& other)
    : QObject(), m_belowZone(other.m_belowZone), m_inZone(other.m_inZone),
      m_aboveZone(other.m_aboveZone) {}

Focus* Focus::clone() const {
    return new Focus(*this);
}

Base::Base() : m_inZone(Duration::zero()) {}

Base::Base(const Base& other) : QObject(), m_inZone(other.m_inZone) {}

Base* Base::clone() const {
    return new Base(*this);
}

ActivityZone::ActivityZone() {
    setObjectName(QStringLiteral("ActivityZone"));
}

// Base's copy constructor leaves the object name empty, so it has to be set again here.
ActivityZone::ActivityZone(const ActivityZone& other) : Base(other) {
    setObjectName(QStringLiteral("ActivityZone"));
}

// Without this override, Base::clone would return a plain, unnamed Base.
Base* ActivityZone::clone() const {
    return new ActivityZone(*this);
}

Zone::Zone() : Zone(Duration::zero(), 0, 0, nullptr) {}

Zone::Zone(const Duration& inZone) : Zone(inZone, 0, 0, nullptr) {}

Zone::Zone(const Duration& inZone, int lower, int upper) : Zone(inZone, lower, upper, nullptr) {}

Zone::Zone(const Duration& inZone, int lower, int upper, const int* calories)
    : QObject(), Limit<int>(lower, upper), m_inZone(inZone), m_calories(calories) {}

Zone::Zone(const Zone& other)
    : QObject(), Limit<int>(other), m_inZone(other.m_inZone), m_calories(other.m_calories) {}

// QObject has no assignment, so each part is assigned by hand; this object's parent and
// connections stay as they are. The name comes along: a plain Zone assigned from a FitnessZone is
// then named "FitnessZone".
Zone& Zone::operator=(const Zone& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    m_inZone = other.m_inZone;
    Limit<int>::operator=(other);
    m_calories = other.m_calories;
    return *this;
}

// FitnessZone and HealthZone inherit this, so their clones have an empty object name as well as
// the plain type.
Zone* Zone::clone() const {
    return new Zone(*this);
}

namespace Activity {

FitnessZone::FitnessZone() {
    setObjectName(QStringLiteral("FitnessZone"));
}

FitnessZone::FitnessZone(const FitnessZone& other) : Zone(other) {
    setObjectName(QStringLiteral("FitnessZone"));
}

HealthZone::HealthZone() {
    setObjectName(QStringLiteral("HealthZone"));
}

HealthZone::HealthZone(const HealthZone& other) : Zone(other) {
    setObjectName(QStringLiteral("HealthZone"));
}

// The zones' own copy constructors name the copies again.
ActivityInfo::ActivityInfo(const ActivityInfo& other)
    : QObject(), m_steps(other.m_steps), m_fitnessZone(other.m_fitnessZone),
      m_healthZone(other.m_healthZone) {}

} // namespace Activity

// The inner zone gets bounds 0 and 0 and no calories.
SummaryZone::SummaryZone(const Duration& inZone) : m_zone(inZone) {}

SummaryZone::SummaryZone(const SummaryZone& other) : QObject(), m_zone(other.m_zone) {}

// Self-assignment is caught in Zone's operator. This object's own name is kept; only the inner
// zone takes a name.
SummaryZone& SummaryZone::operator=(const SummaryZone& other) {
    m_zone = other.m_zone;
    return *this;
}

SummaryZone* SummaryZone::clone() const {
    return new SummaryZone(*this);
}

} // namespace Zones
} // namespace Object
} // namespace Corvid
