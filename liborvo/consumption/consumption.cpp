// The energy family's values.
#include "liborvo/consumption/consumption.h"

#include "liborvo/system/measure.h"

namespace Orvo {
namespace Consumption {

// A Sample holds one amount in two units: each setter stores the value it is given and has the
// sample's converter derive the other, so both fields change together. Ordering looks at the
// joules alone. Zone and Reminder hand their sample to their base class.
Converter::~Converter() {}

Converter* Converter::clone() const {
    return new Converter(*this);
}

unsigned int Converter::calories(unsigned int joules) const {
    return Joules2Calories(joules);
}

unsigned int Converter::joules(unsigned int calories) const {
    return Calories2Joules(calories);
}

// Samples that show the same calories can still differ: 4186 and 4187 joules both round to 1000
// calories, yet the first is less.
int Converter::compare(Sample const& a, Sample const& b) const {
    return Detail::Compare(a.joules(), b.joules());
}

Sample::Sample() = default;

Sample::Sample(unsigned int joules) {
    this->joules(joules);
}

// The converter goes to the base first, because joules() in the body already converts with it.
Sample::Sample(unsigned int joules, Converter const& converter) : Converting(converter) {
    this->joules(joules);
}

Sample::Sample(Sample const& other) = default;
Sample& Sample::operator=(Sample const& other) = default;
Sample::~Sample() {}

// The given value is kept exactly and only the joules are rounded: 1000 calories give 4187 joules.
void Sample::calories(unsigned int value) {
    first_ = value;
    second_ = converter_->joules(value);
}

void Sample::joules(unsigned int value) {
    second_ = value;
    first_ = converter_->calories(value);
}

Zone::Zone() {}
Zone::Zone(Sample const& consumption) : Part(consumption) {}
Zone::Zone(Zone const& other) = default;
Zone& Zone::operator=(Zone const& other) = default;
Zone::~Zone() {}

Reminder::Reminder() {}
Reminder::Reminder(Duration const& duration, Sample const& consumption)
    : Triggered(duration, consumption) {}
Reminder::Reminder(std::u16string const& name, Duration const& duration, Sample const& consumption)
    : Triggered(name, duration, consumption) {}
Reminder::Reminder(Reminder const& other) = default;
Reminder& Reminder::operator=(Reminder const& other) = default;
Reminder::~Reminder() {}

} // namespace Consumption

// The empty argument drops the extern, which turns the header's declarations into the
// instantiations themselves.
ORVO_CONSUMPTION_INSTANCES()

} // namespace Orvo
