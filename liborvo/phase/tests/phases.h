// A device's phase template for the tests of phase programs and of the
// exercise setups that carry them.
#pragma once

#include "liborvo/phase/target.h"
#include "liborvo/system/text/charset.h"

#include <set>
#include <string>

namespace OrvoTest {

inline Orvo::Duration Seconds(long long s) {
    return Orvo::Duration(s * 1000);
}

inline Orvo::Limit<Orvo::Heartrate::Sample> Pulse(unsigned char minimum, unsigned char maximum) {
    using Bpm = Orvo::Heartrate::Sample;
    return Orvo::Limit<Bpm>(Bpm(minimum), Bpm(maximum));
}

inline Orvo::Limit<Orvo::Speed::Sample> Pace(float minimum, float maximum) {
    using Kmh = Orvo::Speed::Sample;
    return Orvo::Limit<Kmh>(Kmh(minimum), Kmh(maximum));
}

// Heart rate 30 to 240, speed 0 to 60 km/h, sport zones 1 to 5, 1 s to
// 10 h, 0.1 to 100 km, names of up to 8 letters and digits, both speed
// units; or, narrow, heart rate 100 to 150 and speed units only. Unguided,
// ended by hand, as a model's template is set.
inline Orvo::Phase::Target PhaseTemplate(bool narrow = false) {
    using namespace Orvo;
    namespace Unit = Sport::Speed;
    Phase::Target t(Limited<std::u16string>(8u, Unicode::Alphanumeric()),
                    Phase::Guidance<Heartrate::Sample>(narrow ? Pulse(100, 150) : Pulse(30, 240)),
                    Phase::Guidance<Speed::Sample>(Pace(0.f, 60.f)),
                    Phase::Guidance<unsigned int>(Limit<unsigned int>(1, 5)),
                    Limited<Duration>(Limit<Duration>(Seconds(1), Seconds(36000))),
                    Limited<Distance::Sample>(
                        Limit<Distance::Sample>(Distance::Sample(0.1), Distance::Sample(100.0))),
                    Enum<Unit::Unit>(narrow ? std::set<Unit::Unit>{Unit::AsSpeed}
                                            : std::set<Unit::Unit>{Unit::AsSpeed, Unit::AsPace}));
    t.free();
    return t;
}

} // namespace OrvoTest
