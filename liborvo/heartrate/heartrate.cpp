// The heart-rate family's values.
#include "liborvo/heartrate/heartrate.h"

#include "liborvo/system/kept.h"
#include "liborvo/system/limited.h"

namespace Orvo {
namespace Heartrate {

Sample::Sample() : bpm_(0), percent_(), reserve_() {}
Sample::Sample(unsigned char bpm, float percent) : bpm_(bpm), percent_(percent), reserve_() {}
Sample::Sample(unsigned char bpm, float percent, float reserve)
    : bpm_(bpm), percent_(percent), reserve_(reserve) {}
Sample::Sample(Sample const& other) = default;
Sample::~Sample() {}

Sample& Sample::operator=(Sample const& other) {
    if (this == &other)
        return *this;
    // Trial copies take the refusals; this sample changes only once both
    // optionals are known to go through.
    Optional<float> percent(percent_);
    Optional<float> reserve(reserve_);
    // With a target of 100 bpm, percent 0.5 and no reserve, a source of 120, 0.6 and 0.3 gets 0.6
    // into the trial percent; then the reserve refuses and the members still hold the old values.
    Detail::AssignOrRefuse(other, [&] {
        percent = other.percent_;
        reserve = other.reserve_;
    });
    // These cannot refuse for want of a value: each trial is present exactly when its member is,
    // and an absent source form over a present one has already become 0.0 in the trial.
    percent_ = percent;
    reserve_ = reserve;
    bpm_ = other.bpm_;
    return *this;
}

// The by-value setters refuse over a kept copy: their parameter is gone by
// the time the refusal is caught.
void Sample::percent(float value) {
    percent_ = Detail::Keep(value);
}

void Sample::reserve(float value) {
    reserve_ = Detail::Keep(value);
}

Lap::Lap() {}
Lap::Lap(Essential<Sample> const& heartrate) : Part(heartrate) {}
// Circuit::Lap is a virtual base reached through Part, so the most derived class constructs it: in
// an object of a class derived from Lap, this initialiser is skipped and that class must pass
// index, start and duration itself.
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Essential<Sample> const& heartrate)
    : Circuit::Lap(index, start, duration), Part(heartrate) {}
Lap::Lap(Lap const& other) = default;
Lap& Lap::operator=(Lap const& other) = default;
Lap::~Lap() {}

Phase::Phase() {}
Phase::Phase(Essential<Sample> const& heartrate) : Part(heartrate) {}
Phase::Phase(Phase const& other) = default;
Phase& Phase::operator=(Phase const& other) = default;
Phase::~Phase() {}

Focus::Focus() {}
Focus::Focus(Limit<Sample> const& limit) : Part(limit) {}
Focus::Focus(Focus const& other) = default;
Focus& Focus::operator=(Focus const& other) = default;
Focus::~Focus() {}

Zone::Zone() : base_(), limit_(), effect_() {}
Zone::Zone(Limit<Sample> const& limit) : base_(), limit_(limit), effect_() {}
Zone::Zone(Limit<Sample> const& limit, Effect effect) : base_(), limit_(limit), effect_(effect) {}
Zone::Zone(Limit<Sample> const& base, Limit<Sample> const& limit)
    : base_(base), limit_(limit), effect_() {}
Zone::Zone(Limit<Sample> const& base, Limit<Sample> const& limit, Effect effect)
    : base_(base), limit_(limit), effect_(effect) {}
// The shared base must be named here; left out, it would be default-constructed and the copy would
// lose the time inside.
Zone::Zone(Zone const& other)
    : Zone::Base(other), base_(other.base_), limit_(other.limit_), effect_(other.effect_) {}

Zone& Zone::operator=(Zone const& other) {
    if (this == &other)
        return *this;
    Optional<Limit<Sample>> base(base_);
    Optional<Effect> effect(effect_);
    base = other.base_;
    effect = other.effect_;
    // Assigned only after both trials, so a refused base limit or effect leaves the time inside as
    // it was.
    Zone::Base::operator=(other);
    base_ = base;
    limit_ = other.limit_;
    effect_ = effect;
    return *this;
}

Zone::~Zone() {}

void Zone::base(Limit<Sample> const& value) {
    base_ = value;
}

void Zone::effect(Effect value) {
    effect_ = Detail::Keep(value);
}

} // namespace Heartrate

// The empty argument drops the header's extern, so the instantiations are defined here.
ORVO_HEARTRATE_INSTANCES()

} // namespace Orvo
