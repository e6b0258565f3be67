// Decoding a Pipit exercise record.
#include "liborvo/pipit/exercise.h"

#include "liborvo/system/measure.h"

#include <memory>

namespace Orvo {
namespace Pipit {

Zone::Zone(Duration const& inside, ::Orvo::Activity::Zone::Effect effect)
    : ::Orvo::Zone::Base(inside), ::Orvo::Activity::Zone(effect) {}

Zone::~Zone() {}

// Calories2Joules is given calories, so the record's kilocalories are multiplied by 1000 first:
// 300 becomes 300000.
Exercise::Exercise(File::Reply const& record)
    : ::Orvo::Curlew::Exercise(record), zones_(),
      distance_(::Orvo::Distance::Sample(record.kilometers())),
      consumption_(::Orvo::Consumption::Calories2Joules(record.kilocalories() * 1000u)),
      steps_(record.steps()) {
    // Both zones are decoded before the vector takes either. If the second throws, the destructor
    // does not run, and the smart pointer frees the first.
    auto first = std::make_unique<Zone>(record.zone(0), ::Orvo::Activity::Zone::Fitness);
    auto second = std::make_unique<Zone>(record.zone(1), ::Orvo::Activity::Zone::Health);
    // With the room reserved, neither push_back can throw after release() has given up ownership.
    zones_.reserve(2);
    zones_.push_back(first.release());
    zones_.push_back(second.release());
}

Exercise::~Exercise() {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
}

} // namespace Pipit
} // namespace Orvo
