// Orvo::Feedback::Recorder: the training feedback a training computer gave
// for a downloaded exercise, with the heart-rate zones it was computed over.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/duration.h"

#include <set>
#include <vector>

namespace Orvo {
namespace Feedback {

class ORVO_EXPORT Recorder : public virtual ::Orvo::Monitor::Abstract {
public:
    // How many feedback texts the device can give.
    virtual unsigned int feedbacks() = 0;
    // The index of the feedback given for the exercise.
    virtual unsigned int feedback(Exercise::Abstract const& exercise) = 0;
    // The lower heart-rate limits of the zones, ascending.
    virtual std::set<Heartrate::Sample> const& limits(Exercise::Abstract const& exercise) = 0;
    // The time in each of those zones, in the order of the limits.
    virtual std::vector<Duration> const& inzone(Exercise::Abstract const& exercise) = 0;
    // A second list of durations the device records for the feedback.
    virtual std::vector<Duration> const& durations(Exercise::Abstract const& exercise) = 0;
};

} // namespace Feedback
} // namespace Orvo
