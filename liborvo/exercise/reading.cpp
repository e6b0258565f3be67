// Values that the exercise decoders of several models read alike.
#include "liborvo/exercise/reading.h"

#include "liborvo/system/measure.h"

namespace Orvo {
namespace Exercise {

Heartrate::Sample Percented(unsigned char maximum, unsigned char bpm) {
    if (maximum == 0)
        return Heartrate::Sample(bpm);
    return Heartrate::Sample(bpm, Heartrate::Bpm2Percent(maximum, bpm));
}

Sport::Type SportType(unsigned char code) noexcept {
    switch (code) {
    case 1:
        return Sport::Cycling;
    case 2:
        return Sport::Swimming;
    case 3:
        return Sport::Misc;
    default:
        return Sport::Running;
    }
}

} // namespace Exercise
} // namespace Orvo
