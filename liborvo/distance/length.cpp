// The length values.
#include "liborvo/distance/length.h"

#include "liborvo/system/measure.h"

namespace Orvo {
namespace Length {

// Keeps the two units of a length in step: the unit being set is stored as given and the other is
// worked out by the sample's converter, while the converter's comparison looks at centimetres
// alone.
Converter::~Converter() {}

Converter* Converter::clone() const {
    return new Converter(*this);
}

double Converter::centimeters(double x) const {
    return Centimeters2Inches(x);
}

double Converter::inches(double x) const {
    return Inches2Centimeters(x);
}

int Converter::compare(Sample const& a, Sample const& b) const {
    return Detail::Compare(a.centimeters(), b.centimeters());
}

Sample::Sample() = default;

Sample::Sample(double centimeters) {
    this->centimeters(centimeters);
}

Sample::Sample(double centimeters, Converter const& converter) : Converting(converter) {
    this->centimeters(centimeters);
}

Sample::Sample(Sample const& other) = default;
Sample& Sample::operator=(Sample const& other) = default;
Sample::~Sample() {}

void Sample::centimeters(double value) {
    first_ = value;
    second_ = converter_->centimeters(value);
}

// The inches stay exactly as given. Setting 10 stores 25.4 cm, and passing that to centimeters()
// would give 9.99998 inches, not 10.
void Sample::inches(double value) {
    second_ = value;
    first_ = converter_->inches(value);
}

} // namespace Length

ORVO_LENGTH_INSTANCES()

} // namespace Orvo
