// Orvo::Reminder::Monitor: the reminders held by the device itself, and the
// reminder results of a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/reminder/result.h"
#include "liborvo/reminder/target.h"

namespace Orvo {
namespace Reminder {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual Collection const& results(Exercise::Abstract const& exercise) = 0;
    // How many reminder slots the device has.
    virtual unsigned int reminders() = 0;
    // An index at or beyond reminders() throws
    // Exception::OutOfRange<unsigned int>; a target the device cannot store
    // is refused with Exception::Argument<Target &>.
    virtual void reminder(unsigned int index, Target const& target) = 0;
    virtual Target reminder(unsigned int index) = 0;
};

} // namespace Reminder
} // namespace Orvo
