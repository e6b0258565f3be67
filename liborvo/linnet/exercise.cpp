// Decoding a Linnet exercise record.
#include "liborvo/linnet/exercise.h"

#include "liborvo/curlew/split.h"
#include "liborvo/system/measure.h"

#include <memory>

namespace Orvo {
namespace Linnet {

// The zones are split by the same raised maximum that hrmax_ holds, so the two agree: a setting of
// 180 with a highest rate of 190 gives 190 to both. The energy is scaled before it is converted:
// 250 kilocalories go in as 250000 calories.
Exercise::Exercise(File::Reply const& record)
    : ::Orvo::Curlew::Exercise(record),
      hrmax_(::Orvo::Curlew::SplitMaximum(record.hrmax(), record.highest())),
      heartrate_(::Orvo::Curlew::SplitStatistics(record.average(), record.highest(), record.hrmax())),
      zones_(),
      // Calories, from the kilocalories the unit counts.
      consumption_(::Orvo::Consumption::Calories2Joules(record.kilocalories() * 1000u)),
      fat_(static_cast<float>(record.fat() / 100.0)) {
    ::Orvo::Curlew::SplitZones(record.below(), record.above(), record.threshold(),
                               ::Orvo::Curlew::SplitMaximum(record.hrmax(), record.highest()),
                               zones_);
}

// The vector holds owning raw pointers. The class cannot be copied, so no second exercise deletes
// the same zones.
Exercise::~Exercise() {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
}

} // namespace Linnet
} // namespace Orvo
