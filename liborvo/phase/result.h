// Orvo::Phase::Result: what a phase of a training program recorded: its
// name, kind, index and run, the phase's own duration with the running
// total, and the focus that was in force, if any (a heart-rate or a speed
// focus, kept as the result's own copy). Each quantity's phase part derives
// from it virtually.
#pragma once

#include "liborvo/focus/base.h"
#include "liborvo/system/cumulative.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <string>

namespace Orvo {

namespace Heartrate {
class Focus;
}
namespace Speed {
class Focus;
}

namespace Phase {

class ORVO_EXPORT Result {
public:
    // No name, kind, index or run, no focus.
    Result();
    Result(std::u16string const& name, unsigned char type, unsigned int target, unsigned int repeat,
           Cumulative<Duration> const& duration);
    Result(std::u16string const& name, unsigned char type, unsigned int target, unsigned int repeat,
           Cumulative<Duration> const& duration, Heartrate::Focus const& focus);
    Result(std::u16string const& name, unsigned char type, unsigned int target, unsigned int repeat,
           Cumulative<Duration> const& duration, Speed::Focus const& focus);
    // The focus is copied as the heart-rate or speed focus it is.
    Result(Result const& other);
    Result& operator=(Result const& other);
    virtual ~Result();

    std::u16string const& name() const noexcept { return name_; }
    unsigned char type() const noexcept { return type_; }
    unsigned int target() const noexcept { return target_; }
    unsigned int repeat() const noexcept { return repeat_; }
    Cumulative<Duration> const& duration() const noexcept { return duration_; }
    // Empty when no focus was in force.
    Optional<Focus::Base const&> focus() const noexcept {
        return Optional<Focus::Base const&>(focus_);
    }

private:
    std::u16string name_;
    unsigned char type_;
    unsigned int target_;
    unsigned int repeat_;
    Focus::Base* focus_;
    Cumulative<Duration> duration_;
};

} // namespace Phase
} // namespace Orvo
