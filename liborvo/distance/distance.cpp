// The distance family's values.
#include "liborvo/distance/distance.h"

#include "liborvo/system/measure.h"

namespace Orvo {
namespace Distance {

Converter::~Converter() {}

// The copy comes from a plain `new`, so the caller has to delete it. A derived converter needs its
// own override, or its clone would be a bare Converter.
Converter* Converter::clone() const {
    return new Converter(*this);
}

double Converter::kilometers(double miles) const {
    return Miles2Kilometers(miles);
}

double Converter::miles(double kilometers) const {
    return Kilometers2Miles(kilometers);
}

// The test is exact, without a tolerance: a distance of 0.0001 km already counts as nonzero.
bool Converter::zero(Sample const& sample) const {
    return sample.kilometers() == 0.0;
}

bool Converter::nonzero(Sample const& sample) const {
    return sample.kilometers() != 0.0;
}

// The kilometre value alone decides the order; the stored miles are not looked at.
int Converter::compare(Sample const& a, Sample const& b) const {
    return Detail::Compare(a.kilometers(), b.kilometers());
}

Sample::Sample() = default;

// The base receives the converter first because the setter in the body uses it to work out the
// miles. `this->` is needed since the parameter hides the method of the same name.
Sample::Sample(double kilometers, Converter const& converter) : Converting(converter) {
    this->kilometers(kilometers);
}

Sample::Sample(Sample const& other) = default;
Sample& Sample::operator=(Sample const& other) = default;
Sample::~Sample() {}

// Both units are stored, kilometres in `first_` and miles in `second_`. Each setter keeps the
// given value exactly and derives the other, so the two must be changed together.
void Sample::kilometers(double value) {
    first_ = value;
    second_ = converter_->miles(value);
}

// Comparisons and zero tests read the kilometres, so for a sample set in miles they work on the
// converted value.
void Sample::miles(double value) {
    second_ = value;
    first_ = converter_->kilometers(value);
}

Sample::operator bool() const {
    return converter_->zero(*this);
}

Lap::Lap() {}
Lap::Lap(Cumulative<Sample> const& distance) : Covered(distance) {}
Lap::Lap(Cumulative<Sample> const& distance, Optional<Length::Sample> const& stride)
    : Covered(distance, stride) {}
Lap::Lap(Cumulative<Sample> const& distance, Length::Sample const& stride)
    : Covered(distance, stride) {}
// Index, start and duration go to Circuit::Lap; the shorter constructors leave that base
// default-built.
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Cumulative<Sample> const& distance)
    : Circuit::Lap(index, start, duration), Covered(distance) {}
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Cumulative<Sample> const& distance, Optional<Length::Sample> const& stride)
    : Circuit::Lap(index, start, duration), Covered(distance, stride) {}
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Cumulative<Sample> const& distance, Length::Sample const& stride)
    : Circuit::Lap(index, start, duration), Covered(distance, stride) {}
Lap::Lap(Lap const& other) = default;

// All copying is left to Covered's assignment, while the copy constructor copies base by base.
Lap& Lap::operator=(Lap const& other) {
    Covered::operator=(other);
    return *this;
}

Lap::~Lap() {}

Phase::Phase() {}
Phase::Phase(Cumulative<Sample> const& distance) : Covered(distance) {}
Phase::Phase(Cumulative<Sample> const& distance, Optional<Length::Sample> const& stride)
    : Covered(distance, stride) {}
Phase::Phase(Cumulative<Sample> const& distance, Length::Sample const& stride)
    : Covered(distance, stride) {}
Phase::Phase(Phase const& other) = default;

Phase& Phase::operator=(Phase const& other) {
    Covered::operator=(other);
    return *this;
}

Phase::~Phase() {}

Reminder::Reminder() {}
Reminder::Reminder(Duration const& duration, Sample const& distance)
    : Triggered(duration, distance) {}
Reminder::Reminder(std::u16string const& name, Duration const& duration, Sample const& distance)
    : Triggered(name, duration, distance) {}
Reminder::Reminder(Reminder const& other) = default;
// Defaulted, unlike the assignments of Lap and Phase.
Reminder& Reminder::operator=(Reminder const& other) = default;
Reminder::~Reminder() {}

} // namespace Distance

ORVO_DISTANCE_INSTANCES()

} // namespace Orvo
