// Speed, distance and stride arithmetic of the Egret-family exercise header.
#include "liborvo/egret/exercise/summary.h"

#include "liborvo/system/measure.h"

namespace Orvo {
namespace Egret {
namespace Exercise {

// Turns the raw speed, distance and step figures of an exercise header into calibrated values,
// averages, strides and paces, in integers except for the pace. calibrate is the shared step:
// maximumSpeed and strideLength scale through it, while averageSpeed and paceOf take their figure
// as it comes. A count, time or step total of 0 is caught before it can divide.
std::uint32_t calibrate(std::uint32_t value, std::uint16_t factor) noexcept {
    if (value == 0)
        return 0;
    // 2048 is half of 4096, so the shift rounds: 4096 gives 1000 and 8192 gives 2000. The 64-bit k
    // also keeps value * k from wrapping.
    std::uint64_t const k = (std::uint32_t(factor) * 1000u + 2048u) >> 12;
    return static_cast<std::uint32_t>((value * k + 500u) / 1000u);
}

std::uint32_t maximumSpeed(std::uint16_t raw, unsigned int source, std::uint16_t factor1,
                           std::uint16_t factor2) noexcept {
    if (source == 1)
        return calibrate(raw, factor1);
    if (source == 2)
        return calibrate(raw, factor2);
    return raw;
}

std::uint16_t averageSpeed(Average form, std::uint32_t x, std::uint16_t d,
                           std::uint16_t maximum) noexcept {
    if (d == 0)
        return 0;
    std::uint16_t average;
    if (form == Average::Summed) {
        std::uint64_t const quotient = (std::uint64_t(x) + d / 2u) / d;
        average = quotient > 0xFFFFu ? std::uint16_t(0xFFFF) : static_cast<std::uint16_t>(quotient);
    } else if (x < 9316631u) {
        // 461/16 is the factor 28.8 from 1/16 m per second to 1/128 km/h;
        // below the threshold the product stays within 32 bits.
        average = static_cast<std::uint16_t>((x * 461u / d + 8u) >> 4);
    } else {
        average = static_cast<std::uint16_t>(((std::uint64_t(x) + 8u) >> 4) * 461u / d);
    }
    // A distance of 16000 (1 km) over 600 s gives 768, which is 6 km/h, unless the maximum is
    // lower.
    return average > maximum ? maximum : average;
}

std::uint16_t strideLength(std::uint32_t sum1, std::uint32_t sum2, std::uint32_t steps,
                           std::uint16_t factor1, std::uint16_t factor2) noexcept {
    if (steps == 0)
        return 0;
    std::uint32_t const sum = calibrate(sum1, factor1) + calibrate(sum2, factor2);
    std::uint32_t const centimeters = (sum * 100u + 8u) >> 4;
    // Half the steps round the quotient: 100 cm over 8 steps is (4 + 100) / 8 = 13.
    auto const stride = static_cast<std::uint16_t>((steps / 2u + centimeters) / steps);
    return stride >= 256u ? std::uint16_t(255) : stride;
}

Pace::Sample paceOf(std::uint32_t speed) {
    if (speed == 0)
        return Pace::Sample(Duration(), Duration());
    Duration const perkm = Pace::Kmh2PerKm(static_cast<float>(speed / 128.0));
    return Pace::Sample(perkm, Pace::PerKm2PerMile(perkm));
}

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
