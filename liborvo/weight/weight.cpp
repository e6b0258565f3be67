// The weight values.
#include "liborvo/weight/weight.h"

#include "liborvo/system/measure.h"

namespace Orvo {
namespace Weight {

Converter::~Converter() {}

// The caller gets a new object to own. A derived converter has to override this, or its clone is a
// plain Converter with the standard conversions.
Converter* Converter::clone() const {
    return new Converter(*this);
}

double Converter::kilograms(double pounds) const {
    return Pounds2Kilograms(pounds);
}

double Converter::pounds(double kilograms) const {
    return Kilograms2Pounds(kilograms);
}

int Converter::compare(Sample const& a, Sample const& b) const {
    return Detail::Compare(a.pounds(), b.pounds());
}

Sample::Sample() = default;

// `this->` is needed because the parameter hides the method of the same name.
Sample::Sample(double pounds) {
    this->pounds(pounds);
}

// The base receives the converter first, since pounds() already converts with it.
Sample::Sample(double pounds, Converter const& converter) : Converting(converter) {
    this->pounds(pounds);
}

Sample::Sample(Sample const& other) = default;
Sample& Sample::operator=(Sample const& other) = default;
Sample::~Sample() {}

// The given value is stored unconverted: 80.0 kilograms stay 80.0 and give about 176.37 pounds.
void Sample::kilograms(double value) {
    first_ = value;
    second_ = converter_->pounds(value);
}

void Sample::pounds(double value) {
    second_ = value;
    first_ = converter_->kilograms(value);
}

} // namespace Weight

ORVO_WEIGHT_INSTANCES()

} // namespace Orvo
