// What the exercise decoders of several models read alike: a recorded heart
// rate with its share of the user's maximum, and the sport type code that
// the Heron and the Egret family store with an exercise.
#pragma once

#include "liborvo/heartrate/heartrate.h"
#include "liborvo/sport/sport.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Exercise {

// A maximum of 0 would give an infinite or undefined share: such a heart
// rate carries the beats alone.
ORVO_EXPORT Heartrate::Sample Percented(unsigned char maximum, unsigned char bpm);

// 1 cycling, 2 swimming, 3 other sport; every other code is running.
ORVO_EXPORT Sport::Type SportType(unsigned char code) noexcept;

} // namespace Exercise
} // namespace Orvo
