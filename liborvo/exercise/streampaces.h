// The paces of the speeds of a sample stream. The Finch and the Heron record
// a speed in sixteenths of a km/h and keep its pace per kilometre and per
// mile beside it; a stream holds few distinct speeds among its thousands of
// samples, and each conversion costs two divisions and two roundings, so a
// speed's paces are converted once and remembered in a small table that the
// raw speed indexes.
#pragma once

#include "liborvo/system/duration.h"
#include "liborvo/system/measure.h"

#include <cstddef>
#include <cstdint>

namespace Orvo {
namespace Exercise {

class StreamPaces {
public:
    struct Paces {
        Duration perkm;
        Duration permile;
    };

    // The speed in km/h of a raw value, as the streams store it.
    static float Kmh(std::uint32_t sixteenths) noexcept {
        return static_cast<float>(sixteenths / 16.0);
    }

    // The paces of Kmh(sixteenths), exactly as Pace::Kmh2PerKm and
    // Pace::PerKm2PerMile give them.
    Paces const& of(std::uint32_t sixteenths) {
        Slot& slot = slots_[sixteenths % Size];
        if (!slot.filled || slot.sixteenths != sixteenths) {
            Duration const perkm = Pace::Kmh2PerKm(Kmh(sixteenths));
            slot.paces = Paces{perkm, Pace::PerKm2PerMile(perkm)};
            slot.sixteenths = sixteenths;
            slot.filled = true;
        }
        return slot.paces;
    }

private:
    // Up to 64 km/h apart, every speed has a slot of its own.
    static constexpr std::size_t Size = 1024;

    struct Slot {
        Paces paces;
        std::uint32_t sixteenths = 0;
        bool filled = false;
    };

    Slot slots_[Size];
};

} // namespace Exercise
} // namespace Orvo
