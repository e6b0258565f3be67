// The speed family: a speed kept in km/h (the primary unit) and mph at once,
// the time-keyed samples of an exercise, and the speed part of laps, phase
// results and focuses.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/exercise/converting.h"
#include "liborvo/exercise/part.h"
#include "liborvo/focus/base.h"
#include "liborvo/phase/result.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <map>

namespace Orvo {
namespace Speed {

class Sample;

// The conversions in single precision and the ordering by km/h. A derived
// converter returns a copy of itself from clone().
class ORVO_EXPORT Converter {
public:
    Converter() noexcept {}
    Converter(Converter const&) noexcept {}
    Converter& operator=(Converter const&) noexcept { return *this; }
    virtual ~Converter();

    virtual Converter* clone() const;
    // A speed in mph, in km/h.
    virtual float kmh(float mph) const;
    // A speed in km/h, in mph.
    virtual float mph(float kmh) const;
    virtual int compare(Sample const& a, Sample const& b) const;
};

class ORVO_EXPORT Sample : public Detail::Converting<Sample, Converter, float> {
public:
    Sample();
    // The plain converter's mph beside it.
    explicit Sample(float kmh) noexcept : Converting(kmh, kmh * MphPerKmh) {}
    Sample(float kmh, Converter const& converter);
    Sample(Sample const& other);
    Sample& operator=(Sample const& other);
    ~Sample();

    float kmh() const noexcept { return first_; }
    float mph() const noexcept { return second_; }
    // Store the value, then the other unit's as the converter gives it.
    void kmh(float value);
    void mph(float value);
};

// Samples by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, Sample>;

// The source of a recorded speed, in the device's own numbering.
enum Sensor : std::int32_t { First = 0, Second = 1, Third = 2, Fourth = 3 };

class ORVO_EXPORT Lap : public Detail::Part<Lap, ::Orvo::Circuit::Lap, Essential<Sample>> {
public:
    Lap();
    explicit Lap(Essential<Sample> const& speed);
    // The value built in its place by `made`.
    template <typename Make>
    explicit Lap(Detail::Made<Make> const& made) : Part(made) {}
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Essential<Sample> const& speed);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;

    Essential<Sample> const& speed() const noexcept { return part_; }
};

class ORVO_EXPORT Phase : public Detail::Part<Phase, ::Orvo::Phase::Result, Essential<Sample>> {
public:
    Phase();
    explicit Phase(Essential<Sample> const& speed);
    Phase(Phase const& other);
    Phase& operator=(Phase const& other);
    ~Phase() override;

    Essential<Sample> const& speed() const noexcept { return part_; }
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

} // namespace Speed

#define ORVO_SPEED_INSTANCES(Extern)                                                               \
    Extern template class Optional<Speed::Sample>;                                                 \
    Extern template class Optional<Speed::Sensor>;                                                 \
    Extern template class Exception::Argument<Speed::Sample&>;                                     \
    Extern template class Exception::Argument<Speed::Sensor&>;                                     \
    Extern template class Exception::Argument<Limit<Speed::Sample>&>;                              \
    Extern template class Exception::Argument<Optional<Speed::Sample>&>;                           \
    Extern template class Exception::Argument<Limited<Speed::Sample>&>;                            \
    Extern template class Exception::OutOfRange<Speed::Sample>;

ORVO_SPEED_INSTANCES(extern)

} // namespace Orvo
