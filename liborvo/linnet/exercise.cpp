// Decoding a Linnet exercise record.
#include "liborvo/linnet/exercise.h"

#include "liborvo/curlew/zone.h"
#include "liborvo/exercise/reading.h"
#include "liborvo/system/measure.h"

#include <memory>

namespace Orvo {
namespace Linnet {

namespace {

using ::Orvo::Heartrate::Sample;

// `bpm` as a fraction of `maximum`; a maximum of 0 gives no fraction rather
// than a division by zero.
Sample LinnetRate(unsigned char bpm, unsigned char maximum) {
    return ::Orvo::Exercise::Percented(maximum, bpm);
}

// The statistics take their percents from the recorded maximum.
Essential<Sample> LinnetStatistics(File::Reply const& record) {
    return Essential<Sample>(
        Sample(),
        Range<Optional<Sample>>(Optional<Sample>(),
                                Optional<Sample>(LinnetRate(record.average(), record.hrmax())),
                                Optional<Sample>(LinnetRate(record.highest(), record.hrmax()))));
}

// The recorded maximum, or the exercise's highest heart rate above it.
unsigned char LinnetMaximum(File::Reply const& record) {
    return record.hrmax() < record.highest() ? record.highest() : record.hrmax();
}

} // namespace

Exercise::Exercise(File::Reply const& record)
    : ::Orvo::Curlew::Exercise(record), hrmax_(LinnetMaximum(record)),
      heartrate_(LinnetStatistics(record)), zones_(),
      // Calories, from the kilocalories the unit counts.
      consumption_(::Orvo::Consumption::Calories2Joules(record.kilocalories() * 1000u)),
      fat_(static_cast<float>(record.fat() / 100.0)) {
    unsigned char const maximum = LinnetMaximum(record);
    unsigned char const threshold = record.threshold();
    auto const above = static_cast<unsigned char>(threshold + 1);
    Sample const floor = maximum == 0 ? Sample(0) : Sample(0, 0.0f);
    auto lower = std::make_unique<::Orvo::Curlew::Zone>(
        record.below(), Limit<Sample>(floor, LinnetRate(threshold, maximum)),
        ::Orvo::Heartrate::Zone::Second);
    auto upper = std::make_unique<::Orvo::Curlew::Zone>(
        record.above(), Limit<Sample>(LinnetRate(above, maximum), LinnetRate(maximum, maximum)),
        ::Orvo::Heartrate::Zone::First);
    zones_.reserve(2);
    zones_.push_back(lower.release());
    zones_.push_back(upper.release());
}

Exercise::~Exercise() {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
}

} // namespace Linnet
} // namespace Orvo
