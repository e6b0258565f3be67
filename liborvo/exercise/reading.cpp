// Values that the exercise decoders of several models read alike.
#include "liborvo/exercise/reading.h"

#include "liborvo/system/measure.h"

namespace Orvo {
namespace Exercise {

// Turns raw recorded bytes into heart rates, a sport, a birthday and zone limits. The functions
// keep no state between calls; stored limits pass through Percented, so its check for a zero
// maximum covers them too.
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

// Low 0x6F with high 0xA1 gives 15 November 2000: day 15, month 3 + 8, year 1920 + 80.
Date PackedBirthday(unsigned char low, unsigned char high) {
    return Date(1920 + (high >> 1), static_cast<unsigned char>((low >> 5) + 8 * (high & 1)),
                static_cast<unsigned short>(low & 31));
}

std::set<Heartrate::Sample> FeedbackLimits(unsigned char reference, bool stored,
                                           unsigned char const (&limits)[6]) {
    std::set<Heartrate::Sample> out;
    if (stored) {
        for (unsigned char limit : limits)
            out.insert(Percented(reference, limit));
        return out;
    }
    static float const shares[5] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    // The product is cut, not rounded: 0.7f lies just under 0.7, so a reference of 200 gives 139.
    for (float const p : shares)
        out.insert(Heartrate::Sample(static_cast<unsigned char>(double(reference) * double(p)), p));
    // Just under 1, so a reference of 200 gives 199 beats, while the share beside it rounds to
    // 1.0f.
    double const top = double(shares[4]) + 0.1;
    out.insert(Heartrate::Sample(static_cast<unsigned char>(double(reference) * top),
                                 static_cast<float>(top)));
    return out;
}

} // namespace Exercise
} // namespace Orvo
