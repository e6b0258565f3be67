// The two-zone heart-rate values.
#include "liborvo/curlew/split.h"

#include "liborvo/curlew/zone.h"
#include "liborvo/exercise/reading.h"

#include <memory>

namespace Orvo {
namespace Curlew {

namespace {

using ::Orvo::Heartrate::Sample;

// `bpm` as a fraction of `maximum`; a maximum of 0 gives no fraction rather
// than a division by zero.
Sample SplitRate(unsigned char bpm, unsigned char maximum) {
    // The maximum goes first here, the reverse of this function's own order. Both are unsigned
    // char, so a swap would compile unnoticed.
    return ::Orvo::Exercise::Percented(maximum, bpm);
}

} // namespace

// With 190 recorded, a highest of 200 gives 200 and a highest of 180 gives 190.
unsigned char SplitMaximum(unsigned char recorded, unsigned char highest) {
    return recorded < highest ? highest : recorded;
}

Essential<Sample> SplitStatistics(unsigned char average, unsigned char highest,
                                  unsigned char recorded) {
    return Essential<Sample>(
        Sample(), Range<Optional<Sample>>(Optional<Sample>(),
                                          Optional<Sample>(SplitRate(average, recorded)),
                                          Optional<Sample>(SplitRate(highest, recorded))));
}

void SplitZones(Duration const& below, Duration const& above, unsigned char limit,
                unsigned char maximum, std::vector<::Orvo::Zone::Base*>& zones) {
    // The sum is an int, so the cast is what wraps it: a limit of 255 gives 0.
    auto const over = static_cast<unsigned char>(limit + 1);
    // The floor carries a percent only when the maximum allows one, which keeps it in step with
    // the zone's upper end.
    Sample const floor = maximum == 0 ? Sample(0) : Sample(0, 0.0f);
    auto lower = std::make_unique<Zone>(below, Limit<Sample>(floor, SplitRate(limit, maximum)),
                                        ::Orvo::Heartrate::Zone::Second);
    auto upper = std::make_unique<Zone>(
        above, Limit<Sample>(SplitRate(over, maximum), SplitRate(maximum, maximum)),
        ::Orvo::Heartrate::Zone::First);
    // Room is made while both zones still have owners. After this, neither push_back can
    // reallocate and throw between a release and its storing, which would leak a zone.
    zones.reserve(zones.size() + 2);
    zones.push_back(lower.release());
    zones.push_back(upper.release());
}

} // namespace Curlew
} // namespace Orvo
