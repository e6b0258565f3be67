// Corvid::Object::SleepIndex: one sleep period of an activity day, its
// beginning (lower) and end (upper) counted in 30-second steps of the day,
// -1 for an end that is missing. Written only as part of a sleep-index list.
#pragma once

#include "corvid/web/objects/limit.h"

#include <QList>
#include <QObject>

namespace Corvid {
namespace Object {

class SleepIndex : public QObject, public Limit<int> {
    Q_OBJECT
public:
    SleepIndex();
    SleepIndex(int begin, int end);
    SleepIndex(const SleepIndex& other);
    SleepIndex& operator=(const SleepIndex& other);
    // A new copy owned by the caller.
    virtual SleepIndex* clone() const;
};

// The value type of a sleep-marker list: a heap list owned by its holder.
typedef QList<SleepIndex>* SleepIndexes;

} // namespace Object
} // namespace Corvid
