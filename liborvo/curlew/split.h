// The heart-rate values of the models that record an exercise as two zones
// split at one limit (the Linnet and the Wren): the user's maximum heart
// rate, raised to the exercise's highest heart rate when that was above it;
// the average and highest heart rate as fractions of the recorded maximum;
// and the zones at or below the limit and above it. Percents are fractions
// of the maximum; a maximum of 0 gives samples without a percent.
#pragma once

#include "liborvo/heartrate/heartrate.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/export.h"
#include "liborvo/zone/base.h"

#include <vector>

namespace Orvo {
namespace Curlew {

// The recorded maximum, or the highest heart rate above it.
ORVO_EXPORT unsigned char SplitMaximum(unsigned char recorded, unsigned char highest);

// No minimum; the average and the highest heart rate with their percents of
// the maximum as recorded (not raised).
ORVO_EXPORT Essential<::Orvo::Heartrate::Sample>
SplitStatistics(unsigned char average, unsigned char highest, unsigned char recorded);

// Appends the two zones, each a Curlew::Zone the caller then owns: from 0 to
// `limit` (effect Second) with `below`, then from `limit` + 1 (counted in
// eight bits) to `maximum` (effect First) with `above`.
ORVO_EXPORT void SplitZones(Duration const& below, Duration const& above, unsigned char limit,
                            unsigned char maximum, std::vector<::Orvo::Zone::Base*>& zones);

} // namespace Curlew
} // namespace Orvo
