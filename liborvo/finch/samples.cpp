// The Finch sample interfaces over the exercises of the monitor they are
// part of.
#include "liborvo/finch/samples.h"

#include "liborvo/finch/monitor.h"

namespace Orvo {
namespace Finch {
namespace Feature {

namespace {

::Orvo::Finch::Monitor& Self(::Orvo::Monitor::Abstract& feature) {
    // The cast crosses from the sample interface to the monitor that the same object is part of.
    // In its reference form it throws std::bad_cast when the object is no Finch monitor, so
    // callers never handle a null.
    return dynamic_cast<::Orvo::Finch::Monitor&>(feature);
}

::Orvo::Finch::Exercise const& Own(::Orvo::Monitor::Abstract& feature, Exercise const& exercise) {
    // Inside this namespace a bare Exercise is the abstract type, while ::Orvo::Finch::Exercise is
    // the concrete one that has the getters. own() turns the first into the second, so every
    // summary below goes through here.
    return Self(feature).own(exercise);
}

// T is deduced from the getter's return type, so a caller passes only the member's address. With
// &Exercise::laps, which gives a pointer to a Circuit::Collection, T is that collection. A getter
// that is not const and noexcept, or that returns a reference, does not match.
template <typename T>
T const& Decoded(::Orvo::Monitor::Abstract& feature, Exercise const& exercise,
                 T const* (::Orvo::Finch::Exercise::*get)() const noexcept) {
    // The getter is handed over uncalled, because its pointer is of use only after decoded() has
    // dealt with the exercise's file.
    return Self(feature).decoded(exercise, get);
}

// T appears in no parameter and cannot be deduced, so each caller names it in full, the Optional
// included.
template <typename T>
T const& Nothing(::Orvo::Monitor::Abstract& feature, Exercise const& exercise) {
    // The result is dropped on purpose: the call is there so that an exercise from another monitor
    // is refused even though the answer does not depend on it.
    Own(feature, exercise);
    return ::Orvo::Exercise::Empty<T>();
}

} // namespace

// The choice between Own() and Decoded() decides the cost of a query: a summary such as this one
// needs no decoded file, while samples() does.
Range<Optional<::Orvo::Heartrate::Sample>> const& Heartrate::heartrate(Exercise const& exercise) {
    return Own(*this, exercise).heartrate();
}

::Orvo::Heartrate::Collection const& Heartrate::samples(Exercise const& exercise) {
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::heartrateSamples);
}

::Orvo::Heartrate::Series const& Heartrate::series(Exercise const&) {
    // The argument is left unnamed and unchecked, so unlike the queries that use Nothing() this
    // one also answers for an exercise of another monitor.
    return ::Orvo::Exercise::Empty<::Orvo::Heartrate::Series>();
}

Optional<::Orvo::Speed::Sensor> const& Speed::sensor(Exercise const& exercise) {
    return Own(*this, exercise).speedSensor();
}

// The bounds of the range are themselves optional, so the range is always there and a missing
// value shows in its bounds.
Range<Optional<::Orvo::Speed::Sample>> const& Speed::speed(Exercise const& exercise) {
    return Own(*this, exercise).speed();
}

::Orvo::Speed::Collection const& Speed::samples(Exercise const& exercise) {
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::speedSamples);
}

Optional<::Orvo::Pace::Sensor> const& Pace::sensor(Exercise const& exercise) {
    return Own(*this, exercise).paceSensor();
}

Range<Optional<::Orvo::Pace::Sample>> const& Pace::pace(Exercise const& exercise) {
    return Own(*this, exercise).pace();
}

::Orvo::Pace::Collection const& Pace::samples(Exercise const& exercise) {
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::paceSamples);
}

Optional<::Orvo::Distance::Sample> const& Distance::distance(Exercise const& exercise) {
    return Own(*this, exercise).distance();
}

::Orvo::Distance::Collection const& Distance::samples(Exercise const& exercise) {
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::distanceSamples);
}

Range<Optional<unsigned char>> const& Cadence::cadence(Exercise const& exercise) {
    return Own(*this, exercise).cadence();
}

::Orvo::Cadence::Collection const& Cadence::samples(Exercise const& exercise) {
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::cadenceSamples);
}

Range<Optional<unsigned int>> const& Power::power(Exercise const& exercise) {
    return Own(*this, exercise).power();
}

::Orvo::Power::Collection const& Power::samples(Exercise const& exercise) {
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::powerSamples);
}

Range<Optional<::Orvo::Altitude::Sample>> const& Altitude::altitude(Exercise const& exercise) {
    return Own(*this, exercise).altitude();
}

::Orvo::Altitude::Collection const& Altitude::samples(Exercise const& exercise) {
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::altitudeSamples);
}

// The climb is a value of the exercise itself and is not summed from samples(), so asking for it
// leaves the file alone.
Optional<::Orvo::Altitude::Sample> const& Altitude::ascent(Exercise const& exercise) {
    return Own(*this, exercise).ascent();
}

Optional<::Orvo::Altitude::Sample> const& Altitude::descent(Exercise const& exercise) {
    return Own(*this, exercise).descent();
}

// The answer is the single inclineMax value, not a range as altitude() gives; decline() does the
// same with declineMax.
Optional<float> const& Altitude::incline(Exercise const& exercise) {
    return Own(*this, exercise).inclineMax();
}

Optional<float> const& Altitude::decline(Exercise const& exercise) {
    return Own(*this, exercise).declineMax();
}

Range<Optional<::Orvo::Temperature::Sample>> const& Temperature::temperature(
    Exercise const& exercise) {
    return Own(*this, exercise).temperature();
}

::Orvo::Temperature::Collection const& Temperature::samples(Exercise const& exercise) {
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::temperatureSamples);
}

::Orvo::Consumption::Sample const& Consumption::consumption(Exercise const& exercise) {
    return Own(*this, exercise).consumption();
}

Optional<float> const& Consumption::fat(Exercise const& exercise) {
    return Own(*this, exercise).fat();
}

::Orvo::Focus::Collection const& Focus::focuses(Exercise const& exercise) {
    // Although this is a collection, it is read like a summary through Own(), without the decoding
    // that the samples and laps go through.
    return Own(*this, exercise).focuses();
}

::Orvo::Focus::Base const& Focus::focus(Exercise const& exercise) {
    // The reference is to the object mainFocus() points at, not to a copy, so it is good only as
    // long as that object.
    return *Own(*this, exercise).mainFocus();
}

::Orvo::Circuit::Collection const& Circuit::laps(Exercise const& exercise) {
    // Laps and autolaps differ only in the getter passed.
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::laps);
}

::Orvo::Circuit::Collection const& Circuit::autolaps(Exercise const& exercise) {
    return Decoded(*this, exercise, &::Orvo::Finch::Exercise::autolaps);
}

Optional<Date> const& UserRecords::birthday(Exercise const& exercise) {
    return Nothing<Optional<Date>>(*this, exercise);
}

Optional<Gender> const& UserRecords::gender(Exercise const& exercise) {
    return Nothing<Optional<Gender>>(*this, exercise);
}

Optional<::Orvo::Weight::Sample> const& UserRecords::weight(Exercise const& exercise) {
    return Nothing<Optional<::Orvo::Weight::Sample>>(*this, exercise);
}

Optional<::Orvo::Height::Sample> const& UserRecords::height(Exercise const& exercise) {
    return Nothing<Optional<::Orvo::Height::Sample>>(*this, exercise);
}

Optional<unsigned int> const& UserRecords::hrmax(Exercise const& exercise) {
    // Unlike its neighbours this takes a value from the exercise; the others check the exercise
    // and give the empty value.
    return Own(*this, exercise).hrmax();
}

Optional<unsigned int> const& UserRecords::hrsit(Exercise const& exercise) {
    return Nothing<Optional<unsigned int>>(*this, exercise);
}

Optional<unsigned int> const& UserRecords::vo2max(Exercise const& exercise) {
    return Nothing<Optional<unsigned int>>(*this, exercise);
}

} // namespace Feature
} // namespace Finch
} // namespace Orvo
