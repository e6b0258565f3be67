// The heart-rate family: a heart rate in beats per minute with its optional
// relative forms (fractions of the maximum and of the reserve), the time-keyed
// samples and state series of an exercise, and the heart-rate part of laps,
// phase results, focuses and zones.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/exercise/part.h"
#include "liborvo/focus/base.h"
#include "liborvo/phase/result.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/optional.h"
#include "liborvo/zone/base.h"

#include <cstdint>
#include <map>

namespace Orvo {
namespace Heartrate {

// Samples compare by bpm alone. `percent` is a fraction of the user's
// maximum (1.0 is the maximum), `reserve` a fraction of the reserve; which
// of the two a sample has is fixed when it is built.
class ORVO_EXPORT Sample {
public:
    Sample();
    explicit Sample(unsigned char bpm) noexcept : bpm_(bpm), percent_(), reserve_() {}
    Sample(unsigned char bpm, float percent);
    Sample(unsigned char bpm, float percent, float reserve);
    Sample(Sample const& other);
    // All or nothing: the relative forms are assigned first by the rules of
    // Optional (an absent one in the source gives 0.0, a present one cannot
    // fill an absent one); a refusal throws Exception::Argument<Sample &>
    // over the source with the refusal as cause and changes nothing. The bpm
    // is copied last.
    Sample& operator=(Sample const& other);
    ~Sample();

    unsigned char bpm() const noexcept { return bpm_; }
    void bpm(unsigned char value) noexcept { bpm_ = value; }
    Optional<float> const& percent() const noexcept { return percent_; }
    Optional<float> const& reserve() const noexcept { return reserve_; }
    // Replace a present value; on an absent one they throw
    // Exception::Argument<float &> over Exception::Access.
    void percent(float value);
    void reserve(float value);

    bool operator==(Sample const& other) const noexcept { return bpm_ == other.bpm_; }
    bool operator!=(Sample const& other) const noexcept { return bpm_ != other.bpm_; }
    bool operator<(Sample const& other) const noexcept { return bpm_ < other.bpm_; }
    bool operator<=(Sample const& other) const noexcept { return bpm_ <= other.bpm_; }
    bool operator>(Sample const& other) const noexcept { return bpm_ > other.bpm_; }
    bool operator>=(Sample const& other) const noexcept { return bpm_ >= other.bpm_; }

private:
    unsigned char bpm_;
    Optional<float> percent_;
    Optional<float> reserve_;
};

// Samples by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, Sample>;
// A state recorded with the heart rate (0, 1 or 2), at the start and at
// each change.
using Series = Detail::PooledMap<Duration, std::int32_t>;

class ORVO_EXPORT Lap : public Detail::Part<Lap, ::Orvo::Circuit::Lap, Essential<Sample>> {
public:
    Lap();
    explicit Lap(Essential<Sample> const& heartrate);
    // The value built in its place by `made`.
    template <typename Make>
    explicit Lap(Detail::Made<Make> const& made) : Part(made) {}
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Essential<Sample> const& heartrate);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;

    Essential<Sample> const& heartrate() const noexcept { return part_; }
};

class ORVO_EXPORT Phase : public Detail::Part<Phase, ::Orvo::Phase::Result, Essential<Sample>> {
public:
    Phase();
    explicit Phase(Essential<Sample> const& heartrate);
    Phase(Phase const& other);
    Phase& operator=(Phase const& other);
    ~Phase() override;

    Essential<Sample> const& heartrate() const noexcept { return part_; }
};

class ORVO_EXPORT Focus : public Detail::Part<Focus, ::Orvo::Focus::Base, Limit<Sample>> {
public:
    Focus();
    explicit Focus(Limit<Sample> const& limit);
    Focus(Focus const& other);
    Focus& operator=(Focus const& other);
    ~Focus() override;

    Limit<Sample> const& limit() const noexcept { return part_; }
    void limit(Limit<Sample> const& value) { part_ = value; }
};

// A heart-rate zone: the limit in use, the limit before an adaptation when
// the zone was adapted, and the zone's training effect when known. The time
// inside is the zone base's, which a deriving class constructs.
class ORVO_EXPORT Zone : public virtual ::Orvo::Zone::Base {
public:
    // The device's own numbering of the effect; the meanings are the
    // device's.
    enum Effect : std::int32_t { First = 0, Second = 1 };

    Zone();
    explicit Zone(Limit<Sample> const& limit);
    Zone(Limit<Sample> const& limit, Effect effect);
    Zone(Limit<Sample> const& base, Limit<Sample> const& limit);
    Zone(Limit<Sample> const& base, Limit<Sample> const& limit, Effect effect);
    Zone(Zone const& other);
    // All or nothing: the zone base, the base limits, the limit, the
    // effect; a zone without base limits or effect cannot take them from the
    // other (the optional's Exception::Argument, nothing changed).
    Zone& operator=(Zone const& other);
    ~Zone() override;

    Optional<Limit<Sample>> const& base() const noexcept { return base_; }
    Limit<Sample> const& limit() const noexcept { return limit_; }
    Optional<Effect> const& effect() const noexcept { return effect_; }
    // Throws Exception::Argument<Limit<Sample> &> over Exception::Access on
    // a zone without base limits.
    void base(Limit<Sample> const& value);
    void limit(Limit<Sample> const& value) { limit_ = value; }
    // Throws Exception::Argument<Effect &> over Exception::Access on a zone
    // without effect.
    void effect(Effect value);

private:
    Optional<Limit<Sample>> base_;
    Limit<Sample> limit_;
    Optional<Effect> effect_;
};

} // namespace Heartrate

#define ORVO_HEARTRATE_INSTANCES(Extern)                                                           \
    Extern template class Optional<Heartrate::Sample>;                                             \
    Extern template class Optional<Limit<Heartrate::Sample>>;                                      \
    Extern template class Optional<Heartrate::Zone::Effect>;                                       \
    Extern template class Exception::Argument<Heartrate::Sample&>;                                 \
    Extern template class Exception::Argument<Heartrate::Zone::Effect&>;                           \
    Extern template class Exception::Argument<Limit<Heartrate::Sample>&>;                          \
    Extern template class Exception::Argument<Optional<Heartrate::Sample>&>;                       \
    Extern template class Exception::Argument<Optional<Heartrate::Zone::Effect>&>;                 \
    Extern template class Exception::Argument<Optional<Limit<Heartrate::Sample>>&>;                \
    Extern template class Exception::OutOfRange<Heartrate::Sample>;

ORVO_HEARTRATE_INSTANCES(extern)

} // namespace Orvo
