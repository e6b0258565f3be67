// Phase programs: loops, visit counts, resizing and the all-or-nothing
// assignment that re-links the other's loops under this program's checks.
#include "liborvo/phase/program.h"

#include <utility>

namespace Orvo {
namespace Phase {
namespace {

Exception::OutOfRange<unsigned int> Beyond(unsigned int value, unsigned int bound) {
    return Exception::OutOfRange<unsigned int>(value, Limit<unsigned int>(0, bound));
}

} // namespace

Loop::Loop(unsigned int destination, unsigned int repeat)
    : destination_(destination), repeat_(repeat) {
    if (repeat == 0)
        throw Exception::Unsupported<unsigned int>(repeat);
}

Loop const& Loop::Void() {
    // Never destroyed: phases may still be read while statics go at exit.
    static Loop const* const unset = new Loop();
    return *unset;
}

Program::Program() : limit_(0, 0), repeat_(0), template_(), targets_(), visits_(), links_() {}

Program::Program(Limit<unsigned int> const& limit, unsigned int repeat, Target const& pattern)
    : limit_(limit), repeat_(repeat), template_(pattern), targets_(), visits_(), links_() {
    if (pattern.type() == 0)
        throw Exception::Argument<Target&>(const_cast<Target&>(pattern), 2);
    targets_.reserve(limit.minimum());
    for (unsigned int i = 0; i < limit.minimum(); ++i)
        targets_.push_back(template_);
}

Program::Program(Program const& other) = default;

Program::~Program() = default;

void Program::check(unsigned int index) const {
    if (index >= targets())
        throw Beyond(index, targets());
}

Target const& Program::target(unsigned int index) const {
    check(index);
    return targets_[index];
}

Loop const& Program::link(unsigned int index) const {
    check(index);
    auto const found = links_.find(index);
    return found == links_.end() ? Loop::Void() : found->second;
}

unsigned int Program::visits(unsigned int index) const {
    check(index);
    if (visits_.empty()) {
        std::vector<unsigned int> visits(targets_.size(), 1);
        // From the last phase down, so an outer loop multiplies what the
        // inner ones already made of the phases it spans.
        for (auto at = links_.rbegin(); at != links_.rend(); ++at) {
            Loop const& loop = at->second;
            if (!loop.set())
                continue;
            for (unsigned int k = loop.destination(); k <= at->first; ++k)
                visits[k] *= loop.repeat();
        }
        visits_.swap(visits);
    }
    return visits_[index];
}

void Program::targets(unsigned int count) {
    if (count < limit_.minimum() || count > limit_.maximum())
        throw Exception::OutOfRange<unsigned int>(count, limit_);
    if (count == targets())
        return;
    if (count > targets()) {
        targets_.reserve(count);
        while (targets() < count)
            targets_.push_back(template_);
    } else {
        links_.erase(links_.lower_bound(count), links_.end());
        while (targets() > count)
            targets_.pop_back();
    }
    visits_.clear();
}

void Program::target(unsigned int index, Target const& target) {
    check(index);
    targets_[index] = target;
    visits_.clear();
}

void Program::link(unsigned int index, Loop const& loop) {
    check(index);
    auto const refuse = [&](Exception::Abstract const& cause) {
        throw Exception::Argument<Loop&>(const_cast<Loop&>(loop), 1, cause);
    };
    if (loop.destination() >= targets())
        refuse(Beyond(loop.destination(), targets()));
    if (loop.repeat() > repeat_)
        refuse(Beyond(loop.repeat(), repeat_));
    if (loop.destination() > index)
        refuse(Beyond(loop.destination(), index));
    if (!loop.set()) {
        links_.erase(index);
        visits_.clear();
        return;
    }
    // No two loops lead back to the same phase; the loop being replaced
    // does not count.
    for (auto const& held : links_)
        if (held.first != index && held.second.destination() == loop.destination())
            refuse(Exception::Exists<unsigned int>(loop.destination()));
    links_[index] = loop;
    visits_.clear();
}

void Program::unlink() {
    links_.clear();
    visits_.assign(targets_.size(), 1);
}

Program& Program::operator=(Program const& other) {
    if (this == &other)
        return *this;
    std::vector<Target> kept(targets_);
    std::map<unsigned int, Loop> keptLinks(links_);
    try {
        targets(other.targets());
        for (unsigned int i = 0; i < targets(); ++i)
            targets_[i] = other.targets_[i];
        links_.clear();
        for (auto const& held : other.links_)
            link(held.first, held.second);
        visits_ = other.visits_;
    } catch (Exception::Abstract const& caught) {
        // Swapped back, not assigned: an assignment would check again.
        targets_.swap(kept);
        links_.swap(keptLinks);
        visits_.clear();
        throw Exception::Argument<Program&>(const_cast<Program&>(other), 0, caught);
    }
    return *this;
}

} // namespace Phase

ORVO_PHASE_PROGRAM_INSTANCES()

} // namespace Orvo
