// The speed family's values.
#include "liborvo/speed/speed.h"

#include "liborvo/system/limited.h"
#include "liborvo/system/measure.h"

namespace Orvo {
namespace Speed {

// Keeps both units of a speed in step: each setter of Sample stores its own value as given and
// asks the sample's converter for the other unit. Ordering looks at km/h alone, so samples with
// different mph can compare equal. Lap, Phase and Focus hand their speed or limit to the Part
// base.
Converter::~Converter() {}

// A derived converter has to override this, or its clone is sliced to a plain one.
Converter* Converter::clone() const {
    return new Converter(*this);
}

float Converter::kmh(float mph) const {
    return Mph2Kmh(mph);
}

float Converter::mph(float kmh) const {
    return Kmh2Mph(kmh);
}

int Converter::compare(Sample const& a, Sample const& b) const {
    return Detail::Compare(a.kmh(), b.kmh());
}

Sample::Sample() = default;

Sample::Sample(float kmh, Converter const& converter) : Converting(converter) {
    // Runs after the base has the converter: with one that doubles, 10 km/h stores 20 mph.
    this->kmh(kmh);
}

Sample::Sample(Sample const& other) = default;
Sample& Sample::operator=(Sample const& other) = default;
Sample::~Sample() {}

void Sample::kmh(float value) {
    first_ = value;
    second_ = converter_->mph(value);
}

void Sample::mph(float value) {
    second_ = value;
    first_ = converter_->kmh(value);
}

Lap::Lap() {}
Lap::Lap(Essential<Sample> const& speed) : Part(speed) {}
Lap::Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration,
         Essential<Sample> const& speed)
    : Circuit::Lap(index, start, duration), Part(speed) {}
Lap::Lap(Lap const& other) = default;
Lap& Lap::operator=(Lap const& other) = default;
Lap::~Lap() {}

Phase::Phase() {}
Phase::Phase(Essential<Sample> const& speed) : Part(speed) {}
Phase::Phase(Phase const& other) = default;
Phase& Phase::operator=(Phase const& other) = default;
Phase::~Phase() {}

Focus::Focus() {}
Focus::Focus(Limit<Sample> const& limit) : Part(limit) {}
Focus::Focus(Focus const& other) = default;
Focus& Focus::operator=(Focus const& other) = default;
Focus::~Focus() {}

} // namespace Speed

// The empty argument turns the header's extern declarations into definitions.
ORVO_SPEED_INSTANCES()

} // namespace Orvo
