// Orvo::User::Recorder: the capability of a training computer that stores
// the owner's values in force with each recorded exercise. Each is empty
// when the exercise carries none; an exercise that is not one of this
// monitor's own is refused with Exception::Argument<Exercise::Abstract &>.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/height/height.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"

namespace Orvo {
namespace User {

class ORVO_EXPORT Recorder : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual Optional<Date> const& birthday(Exercise::Abstract const& exercise) = 0;
    virtual Optional<Gender> const& gender(Exercise::Abstract const& exercise) = 0;
    virtual Optional<Weight::Sample> const& weight(Exercise::Abstract const& exercise) = 0;
    virtual Optional<Height::Sample> const& height(Exercise::Abstract const& exercise) = 0;
    // Beats per minute.
    virtual Optional<unsigned int> const& hrmax(Exercise::Abstract const& exercise) = 0;
    virtual Optional<unsigned int> const& hrsit(Exercise::Abstract const& exercise) = 0;
    virtual Optional<unsigned int> const& vo2max(Exercise::Abstract const& exercise) = 0;
};

} // namespace User
} // namespace Orvo
