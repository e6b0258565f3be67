// The distance family: a distance kept in kilometres (the primary unit) and
// miles at once, the time-keyed cumulative distances of an exercise, the
// distance part of laps and phase results (with the stride when recorded),
// and the distance reminder.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/distance/length.h"
#include "liborvo/exercise/converting.h"
#include "liborvo/phase/result.h"
#include "liborvo/reminder/result.h"
#include "liborvo/system/cumulative.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/node_pool.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/optional.h"

#include <map>

namespace Orvo {
namespace Distance {

class Sample;

class ORVO_EXPORT Converter {
public:
    Converter() noexcept {}
    Converter(Converter const&) noexcept {}
    Converter& operator=(Converter const&) noexcept { return *this; }
    virtual ~Converter();

    virtual Converter* clone() const;
    // A distance in miles, in kilometres.
    virtual double kilometers(double miles) const;
    // A distance in kilometres, in miles.
    virtual double miles(double kilometers) const;
    // Exactly 0 km.
    virtual bool zero(Sample const& sample) const;
    // Anything but exactly 0 km, NaN included.
    virtual bool nonzero(Sample const& sample) const;
    virtual int compare(Sample const& a, Sample const& b) const;
};

class ORVO_EXPORT Sample : public Detail::Converting<Sample, Converter, double> {
public:
    Sample();
    // The plain converter's miles beside it.
    explicit Sample(double kilometers) noexcept
        : Converting(kilometers, kilometers * MilesPerKilometer) {}
    Sample(double kilometers, Converter const& converter);
    Sample(Sample const& other);
    Sample& operator=(Sample const& other);
    ~Sample();

    double kilometers() const noexcept { return first_; }
    double miles() const noexcept { return second_; }
    // Store the value, then the other unit's as the converter gives it.
    void kilometers(double value);
    void miles(double value);

    // The converter's zero test: true for no distance at all.
    explicit operator bool() const;
};

// Cumulative distances by offset from the start of the exercise.
using Collection = Detail::PooledMap<Duration, Sample>;

// The distance of a lap or phase and the distance from the start of the
// exercise to its end, with the stride when it was recorded. Assignment is
// all or nothing: one without a stride cannot take one from the other
// (Exception::Argument<Optional<Length::Sample> &>, nothing changed).
template <typename Self, typename Base>
class Covered : public virtual Base {
public:
    Cumulative<Sample> const& distance() const noexcept { return distance_; }
    Optional<Length::Sample> const& stride() const noexcept { return stride_; }

protected:
    Covered() : distance_(), stride_() {}
    explicit Covered(Cumulative<Sample> const& distance) : distance_(distance), stride_() {}
    Covered(Cumulative<Sample> const& distance, Optional<Length::Sample> const& stride)
        : distance_(distance), stride_(stride) {}
    Covered(Cumulative<Sample> const& distance, Length::Sample const& stride)
        : distance_(distance), stride_(stride) {}
    Covered(Covered const& other) = default;

    Covered& operator=(Covered const& other) {
        if (this == &other)
            return *this;
        // The refusal comes from a trial copy, before anything is replaced.
        Optional<Length::Sample> stride(stride_);
        stride = other.stride_;
        Base::operator=(other);
        distance_ = other.distance_;
        stride_ = stride;
        return *this;
    }

private:
    Cumulative<Sample> distance_;
    Optional<Length::Sample> stride_;
};

class ORVO_EXPORT Lap : public Covered<Lap, ::Orvo::Circuit::Lap> {
public:
    Lap();
    explicit Lap(Cumulative<Sample> const& distance);
    Lap(Cumulative<Sample> const& distance, Optional<Length::Sample> const& stride);
    Lap(Cumulative<Sample> const& distance, Length::Sample const& stride);
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Cumulative<Sample> const& distance);
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Cumulative<Sample> const& distance, Optional<Length::Sample> const& stride);
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
        Cumulative<Sample> const& distance, Length::Sample const& stride);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;
};

class ORVO_EXPORT Phase : public Covered<Phase, ::Orvo::Phase::Result> {
public:
    Phase();
    explicit Phase(Cumulative<Sample> const& distance);
    Phase(Cumulative<Sample> const& distance, Optional<Length::Sample> const& stride);
    Phase(Cumulative<Sample> const& distance, Length::Sample const& stride);
    Phase(Phase const& other);
    Phase& operator=(Phase const& other);
    ~Phase() override;
};

class ORVO_EXPORT Reminder : public ::Orvo::Detail::Triggered<Sample> {
public:
    Reminder();
    Reminder(Duration const& duration, Sample const& distance);
    Reminder(std::u16string const& name, Duration const& duration, Sample const& distance);
    Reminder(Reminder const& other);
    Reminder& operator=(Reminder const& other);
    ~Reminder() override;

    Sample const& distance() const noexcept { return threshold_; }
};

} // namespace Distance

#define ORVO_DISTANCE_INSTANCES(Extern)                                                            \
    Extern template class Optional<Distance::Sample>;                                              \
    Extern template class Exception::Argument<Distance::Sample&>;                                  \
    Extern template class Exception::Argument<Optional<Distance::Sample>&>;                        \
    Extern template class Exception::Argument<Limited<Distance::Sample>&>;                         \
    Extern template class Exception::OutOfRange<Distance::Sample>;

ORVO_DISTANCE_INSTANCES(extern)

} // namespace Orvo
