// The sport profiles of the Egret family's units: the Egret's four sport
// records of 256 bytes, and the Plover's and the Avocet's five of 264 and
// 272 bytes, each with its 346-byte icon and 15-byte calibration record,
// the sport count (settings byte 247) and the per-sport setting writes.
// The sports are the unit's own; none is added or deleted.
//
// Record layout, as the Egret keeps it: 0-14 name, 32-45 icon sensor marks
// (x, y for sensor type k at 32 + 2k), 66 bike, 68 sport type, 145
// heart-rate sensor, 160-163 autolap distance in sixteenths of a metre,
// 169 listed, 175 GPS, 181 stride, 187 volume, 193 speed unit, 205 autolap
// on, 242-243 calibration in thousandths. The Plover's record has 8 bytes
// more ahead of the heart-rate sensor, the Avocet's 16, so that every field
// from the heart-rate sensor on lies that much later.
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

    // Running, cycling, swimming and another sport (and on the Plover and
    // the Avocet a multisport, under the other sport's pictogram), each with
    // the pictogram of its sport. `later`: how many bytes
    // later than on the Egret the fields from the heart-rate sensor on lie.
    explicit EgretSports(unsigned sports = Sports, std::size_t later = 0);

    unsigned sports() const { return sports_; }
    std::size_t recordSize() const { return RecordSize + later_; }
    // Where a field of the Egret's record at `at` lies in this record.
    std::size_t at(std::size_t egret) const { return egret >= 145 ? egret + later_ : egret; }

    // Whether the code is one of the sport profiles'.
    bool handles(std::uint16_t code) const;
    // The reply payload; none for a request the unit refuses.
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);

    std::vector<Bytes> records; // sports() records of recordSize() bytes
    std::vector<Bytes> icons;   // sports() images of IconSize bytes
    unsigned finalized = 0;     // how many sport finalizations (232) arrived
    // Bytes the unit appends to every sport record it sends.
    std::size_t trailing = 0;

private:
    unsigned sports_;
    std::size_t later_;
};

} // namespace orvodsim
