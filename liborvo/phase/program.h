// Orvo::Phase::Program: an interval training program, the phases in order
// with the loops that send the user from the end of a phase back to an
// earlier one (Orvo::Phase::Loop), within the device's limits: the number of
// phases, the largest repeat count and the template every new phase copies.
// It answers how often each phase will be run. The limits stay as the model
// built them; every change is checked against them and refused as a whole.
#pragma once

#include "liborvo/phase/target.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/optional.h"

#include <map>
#include <vector>

namespace Orvo {
namespace Phase {

// Back to phase `destination`, `repeat` times. A loop with repeat 0 is unset.
class ORVO_EXPORT Loop {
public:
    Loop() noexcept : destination_(0), repeat_(0) {}
    // Throws Exception::Unsupported<unsigned int> over a repeat of 0.
    Loop(unsigned int destination, unsigned int repeat);
    Loop(Loop const& other) = default;
    Loop& operator=(Loop const& other) = default;
    ~Loop() = default;

    unsigned int destination() const noexcept { return destination_; }
    unsigned int repeat() const noexcept { return repeat_; }
    bool set() const noexcept { return repeat_ > 0; }

    // The one unset loop that every phase without a loop reports.
    static Loop const& Void();

private:
    unsigned int destination_;
    unsigned int repeat_;
};

class ORVO_EXPORT Program {
public:
    // No phase may be held: limit 0 to 0.
    Program();
    // Starts with as many copies of the template as the limit's minimum.
    // Throws Exception::Argument<Target &> when the template is not set.
    Program(Limit<unsigned int> const& limit, unsigned int repeat, Target const& pattern);
    Program(Program const& other);
    ~Program();

    // The allowed number of phases, both ends included.
    Limit<unsigned int> const& limit() const noexcept { return limit_; }
    // The largest repeat count of a loop.
    unsigned int repeat() const noexcept { return repeat_; }
    unsigned int targets() const noexcept { return static_cast<unsigned int>(targets_.size()); }

    // The readers by index throw Exception::OutOfRange<unsigned int> (0 to
    // the phase count) for an index at or beyond the count.
    Target const& target(unsigned int index) const;
    // The loop at the end of the phase, or Loop::Void().
    Loop const& link(unsigned int index) const;
    // How often the phase is run: the product of the repeats of the loops
    // around it.
    unsigned int visits(unsigned int index) const;

    // Within the limit (Exception::OutOfRange<unsigned int> with it): grows
    // by copies of the template, shrinks dropping the loops of the phases
    // that go.
    void targets(unsigned int count);
    // Target assignment into the phase.
    void target(unsigned int index, Target const& target);
    // Sets the loop at the end of the phase, or removes it for an unset loop.
    // An index at or beyond the count throws OutOfRange<unsigned int>; a loop
    // leading beyond the phases, beyond this phase or repeating more than
    // allowed throws Exception::Argument<Loop &> over OutOfRange<unsigned int>,
    // and one leading to a phase that another loop already leads to over
    // Exception::Exists<unsigned int>. So does, over OutOfRange<unsigned int>
    // with the largest repeat that fits, a loop that would make a phase run
    // more often than an unsigned int counts.
    void link(unsigned int index, Loop const& loop);
    // Removes every loop: each phase is run once.
    void unlink();

    // All or nothing, keeping this program's limit, repeat and template: the
    // other's phases by target assignment and its loops by `link`. A refusal
    // throws Exception::Argument<Program &> over the other with the cause.
    Program& operator=(Program const& other);

private:
    void check(unsigned int index) const;

    Limit<unsigned int> limit_;
    unsigned int repeat_;
    Target template_;
    std::vector<Target> targets_;
    // Filled by `visits`, emptied by every change of phases or loops.
    mutable std::vector<unsigned int> visits_;
    std::map<unsigned int, Loop> links_;
};

} // namespace Phase

#define ORVO_PHASE_PROGRAM_INSTANCES(Extern)                                                       \
    Extern template class Optional<Phase::Program>;                                                \
    Extern template class Exception::Argument<Phase::Loop&>;                                       \
    Extern template class Exception::Argument<Phase::Program&>;                                    \
    Extern template class Exception::Argument<Optional<Phase::Program>&>;

ORVO_PHASE_PROGRAM_INSTANCES(extern)

} // namespace Orvo
