// The height measures.
#include "liborvo/height/height.h"

namespace Orvo {
namespace Height {

Measure::~Measure() {}

Metric::Metric() {}

Metric::Metric(unsigned int centimeters) {
    carry(centimeters);
}

// The metres are added, not set, to keep those carried: 250 centimetres and 1 metre give 2 m 50
// cm, then 3 m 50 cm.
Metric::Metric(unsigned int centimeters, unsigned int meters) {
    carry(centimeters);
    large_ += meters;
}

Metric::~Metric() {}

Imperial::Imperial() {}

Imperial::Imperial(unsigned int inches) {
    carry(inches);
}

// 30 inches and 5 feet carry to 2 ft 6 in, then 7 ft 6 in.
Imperial::Imperial(unsigned int inches, unsigned int feet) {
    carry(inches);
    large_ += feet;
}

Imperial::~Imperial() {}

Sample::Sample() : metric_(), imperial_() {}
Sample::Sample(Metric const& metric, Imperial const& imperial)
    : metric_(metric), imperial_(imperial) {}

} // namespace Height

ORVO_HEIGHT_INSTANCES()

} // namespace Orvo
