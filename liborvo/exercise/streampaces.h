// The paces of the speeds of a sample stream. The Finch and the Heron record
// a speed in sixteenths of a km/h, the Egret family in 128ths, and each
// keeps its pace per kilometre and per mile beside it; a stream holds few
// distinct speeds among its thousands of samples, and each conversion costs
// two divisions and two roundings, so a speed's paces are converted once and
// remembered in a small table that the raw speed indexes.
#pragma once

#include "liborvo/system/duration.h"
#include "liborvo/system/measure.h"

#include <cstddef>
#include <cstdint>

namespace Orvo {
namespace Exercise {

// Speeds in 1/Steps km/h, in a table of Size slots.
template <unsigned int Steps, std::size_t Size = 1024>
class StreamPacesIn {
public:
    struct Paces {
        Duration perkm;
        Duration permile;
    };

    // The speed in km/h of a raw value, as the streams store it.
    static float Kmh(std::uint32_t raw) noexcept {
        return static_cast<float>(raw / static_cast<double>(Steps));
    }

    // The paces of Kmh(raw), exactly as Pace::Kmh2PerKm and
    // Pace::PerKm2PerMile give them.
    Paces const& of(std::uint32_t raw) {
        Slot& slot = slots_[raw % Size];
        if (!slot.filled || slot.raw != raw) {
            Duration const perkm = Pace::Kmh2PerKm(Kmh(raw));
            slot.paces = Paces{perkm, Pace::PerKm2PerMile(perkm)};
            slot.raw = raw;
            slot.filled = true;
        }
        return slot.paces;
    }

private:
    struct Slot {
        Paces paces;
        std::uint32_t raw = 0;
        bool filled = false;
    };

    Slot slots_[Size];
};

// The Finch's and the Heron's sixteenths: up to 64 km/h apart, every speed
// has a slot of its own.
using StreamPaces = StreamPacesIn<16>;

} // namespace Exercise
} // namespace Orvo
