// Copying of sleep periods.
#include "corvid/web/objects/sleepindex.h"

namespace Corvid {
namespace Object {

SleepIndex::SleepIndex() : QObject(), Limit<int>(0, 0) {}

SleepIndex::SleepIndex(int begin, int end) : QObject(), Limit<int>(begin, end) {}

SleepIndex::SleepIndex(const SleepIndex& other) : QObject(), Limit<int>(other) {}

SleepIndex& SleepIndex::operator=(const SleepIndex& other) {
    if (this != &other) {
        // QObject cannot be assigned, so the limits go through their own base class and the object
        // name is copied by hand. Parent and connections stay as they are.
        Limit<int>::operator=(other);
        setObjectName(other.objectName());
    }
    return *this;
}

SleepIndex* SleepIndex::clone() const {
    return new SleepIndex(*this);
}

} // namespace Object
} // namespace Corvid
