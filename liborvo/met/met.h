// Metabolic equivalents (multiples of the resting energy use) as an
// activity monitor measures them: Orvo::Met::Sample, one value;
// Orvo::Met::Zone, a class of MET values with the time spent in it; and
// Orvo::Met::Monitor, the capability that reads the samples of a recorded
// span.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/optional.h"
#include "liborvo/zone/base.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvo {
namespace Met {

class ORVO_EXPORT Sample {
public:
    Sample() noexcept : met_(0.0f) {}
    explicit Sample(float met) noexcept : met_(met) {}

    float met() const noexcept { return met_; }
    void met(float met) noexcept { met_ = met; }

private:
    float met_;
};

class ORVO_EXPORT Zone : public virtual ::Orvo::Zone::Base {
public:
    // The zone's class, numbered from 0 in the order of the device's zones.
    enum Effect : std::int32_t {};

    // Which of the range and the class a zone has is fixed when it is built.
    Zone();
    explicit Zone(Limit<Sample> const& limit);
    explicit Zone(Effect effect);
    Zone(Limit<Sample> const& limit, Effect effect);
    Zone(Zone const& other);
    // The time inside, then the range, then the class, each by the
    // optional's rules (an empty one here cannot take a value).
    Zone& operator=(Zone const& other);
    ~Zone() override;

    // The MET range (lower, upper).
    Optional<Limit<Sample>> const& limit() const noexcept { return limit_; }
    Optional<Effect> const& effect() const noexcept { return effect_; }
    // Replaces the held range. A zone without one keeps it empty and throws
    // Exception::Argument<Limit<Sample> &> over `limit`, caused by
    // Exception::Access.
    void limit(Limit<Sample> const& limit);
    // By the optional's assignment.
    void effect(Optional<Effect> const& effect);

private:
    Optional<Limit<Sample>> limit_;
    Optional<Effect> effect_;
};

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // In time order; kept for the monitor's lifetime. A span that is not one
    // of this monitor's is refused with
    // Exception::Argument<Exercise::Abstract &>.
    virtual std::vector<Sample> const& samples(Exercise::Abstract const& exercise) = 0;
    // A per-span count; 0 for the models that have it.
    virtual unsigned int count(Exercise::Abstract const& exercise) = 0;
};

// The MET zones of a day as the activity monitor builds them: one per entry
// of the day's zone times, in order, the entry's time inside and its
// position as the effect, with no range.
ORVO_EXPORT std::vector<std::shared_ptr<::Orvo::Zone::Base>> Zones(Summary::Data const& day);

} // namespace Met

#define ORVO_MET_INSTANCES(Extern)                                                                 \
    Extern template class Optional<Limit<Met::Sample>>;                                            \
    Extern template class Optional<Met::Zone::Effect>;                                             \
    Extern template class Optional<std::vector<Met::Sample>>;                                      \
    Extern template class Exception::Argument<Met::Zone::Effect&>;                                 \
    Extern template class Exception::Argument<Limit<Met::Sample>&>;                                \
    Extern template class Exception::Argument<std::vector<Met::Sample>&>;                          \
    Extern template class Exception::Argument<Optional<Limit<Met::Sample>>&>;                      \
    Extern template class Exception::Argument<Optional<Met::Zone::Effect>&>;                       \
    Extern template class Exception::Argument<Optional<std::vector<Met::Sample>>&>;

ORVO_MET_INSTANCES(extern)

} // namespace Orvo
