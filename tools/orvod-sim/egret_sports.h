// The emulated Egret's four sport profiles: sport records of 256 bytes with
// their 346-byte icons and 15-byte calibration records, the sport count
// (settings byte 247, always 4) and the per-sport setting writes. The four
// sports are the unit's own; none is added or deleted.
//
// Record layout, as the unit keeps it: 0-14 name, 32-45 icon sensor marks
// (x, y for sensor type k at 32 + 2k), 66 bike, 68 sport type, 145
// heart-rate sensor, 160-163 autolap distance in sixteenths of a metre,
// 169 listed, 175 GPS, 181 stride, 187 volume, 193 speed unit, 205 autolap
// on, 242-243 calibration in thousandths.
#pragma once

#include "tools/orvod-sim/device.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orvodsim {

class EgretSports {
public:
    static constexpr unsigned Sports = 4;
    static constexpr std::size_t RecordSize = 256;
    static constexpr std::size_t IconSize = 346;
    static constexpr std::size_t CalibrationSize = 15;

    // Running, cycling, swimming and another sport, each with an icon that
    // the unit centres where its sensor marks expect it.
    EgretSports();

    // Whether the code is one of the sport profiles'.
    bool handles(std::uint16_t code) const;
    // The reply payload; none for a request the unit refuses.
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);

    std::vector<Bytes> records; // Sports records of RecordSize bytes
    std::vector<Bytes> icons;   // Sports images of IconSize bytes
    unsigned finalized = 0;     // how many sport finalizations (232) arrived
    // Bytes the unit appends to every sport record it sends.
    std::size_t trailing = 0;
};

} // namespace orvodsim
