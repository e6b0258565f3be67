// Phase programs: loops, visit counts, resizing and the all-or-nothing
// assignment that re-links the other's loops under this program's checks.
#include "liborvo/phase/program.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace Orvo {
namespace Phase {
namespace {

Exception::OutOfRange<unsigned int> Beyond(unsigned int value, unsigned int bound) {
    return Exception::OutOfRange<unsigned int>(value, Limit<unsigned int>(0, bound));
}

// The most visits a phase may count: what `visits` can answer.
constexpr std::uint64_t MostVisits = std::numeric_limits<unsigned int>::max();

// How often each of `phases` phases is run under `links`: from the last
// phase down, so an outer loop multiplies what the inner ones already made
// of the phases it spans. In 64 bits, and held at MostVisits + 1 once
// beyond, so that no product wraps.
std::vector<std::uint64_t> PhaseVisits(std::size_t phases, std::map<unsigned int, Loop> const& links) {
    std::vector<std::uint64_t> visits(phases, 1);
    for (auto at = links.rbegin(); at != links.rend(); ++at) {
        Loop const& loop = at->second;
        if (!loop.set())
            continue;
        for (unsigned int k = loop.destination(); k <= at->first; ++k)
            visits[k] = std::min(visits[k] * loop.repeat(), MostVisits + 1);
    }
    return visits;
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
        // `link` keeps every count within MostVisits.
        std::vector<std::uint64_t> const counted = PhaseVisits(targets_.size(), links_);
        visits_.assign(counted.begin(), counted.end());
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
    // A phase may be run no more often than `visits` can count: the repeat
    // is refused above the largest that keeps every phase it spans within
    // that.
    std::map<unsigned int, Loop> linked(links_);
    linked[index] = Loop(loop.destination(), 1);
    std::vector<std::uint64_t> const once = PhaseVisits(targets_.size(), linked);
    std::uint64_t const most =
        *std::max_element(once.begin() + loop.destination(), once.begin() + index + 1);
    if (most * loop.repeat() > MostVisits)
        refuse(Beyond(loop.repeat(), static_cast<unsigned int>(MostVisits / most)));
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
