// What the exercise decoders of several models read alike: a recorded heart
// rate with its share of the user's maximum, and the sport type code that
// the Heron and the Egret family store with an exercise.
#pragma once

#include "liborvo/heartrate/heartrate.h"
#include "liborvo/sport/sport.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/export.h"

#include <set>

namespace Orvo {
namespace Exercise {

// A maximum of 0 would give an infinite or undefined share: such a heart
// rate carries the beats alone.
ORVO_EXPORT Heartrate::Sample Percented(unsigned char maximum, unsigned char bpm);

// 1 cycling, 2 swimming, 3 other sport; every other code is running.
ORVO_EXPORT Sport::Type SportType(unsigned char code) noexcept;

// The birthday of a user block: day in bits 0-4 of `low`, month in its
// bits 5-7 plus 8 for bit 0 of `high`, year - 1920 in bits 1-7 of `high`.
// A month or day that is none throws as Date does.
ORVO_EXPORT Date PackedBirthday(unsigned char low, unsigned char high);

// The six limits of the five feedback zones of the Egret family and the
// Avocet: the stored zone limits, or the unit's own single-precision shares
// of the reference (the last a tenth above the fifth).
ORVO_EXPORT std::set<Heartrate::Sample> FeedbackLimits(unsigned char reference, bool stored,
                                                       unsigned char const (&limits)[6]);

} // namespace Exercise
} // namespace Orvo
