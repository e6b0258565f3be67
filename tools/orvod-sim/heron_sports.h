// The emulated Heron's sport slots: fifteen sport records of 244 bytes with
// their 346-byte icons and calibration words, the sport count (settings
// byte 247) and the per-sport setting writes. The training programs, which
// name their sports, are the program store's (heron_programs.cpp).
//
// Record layout, as the unit keeps it: 0-14 name, 15-29 the name in
// capitals, 30-31 speed-lock tolerance, 32-45 icon sensor marks, 46-65 the
// reminder, 66 equipment, 67 speed lock, 68 sport type, 69 the unit's own
// byte, 70-117 six training views of 8 bytes, 137 heart-rate sensor,
// 152-155 autolap distance, 161 listed, 167 GPS, 173 stride, 179 volume,
// 185 speed unit, 191 pulse tap, 197 autolap state, 234-235 calibration.
#pragma once

#include "tools/orvod-sim/device.h"
#include "tools/orvod-sim/pictograms.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvodsim {

class HeronSports {
public:
    static constexpr unsigned Slots = 15;
    static constexpr std::size_t RecordSize = 244;
    static constexpr std::size_t IconSize = 346;

    // Five preset sports: running, cycling, a second cycling, swimming and
    // another sport, each with the pictogram of its sport and the views the
    // unit starts with.
    HeronSports();

    // Whether the code is one of the sport slots' (or the program amount and
    // headers, or the distance unit byte 47).
    bool handles(std::uint16_t code) const;
    // The reply payload; none for a request the unit refuses.
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);

    // A text in the unit's mixed-case character set (letters, digits and
    // space), cut or padded with the end byte to `size`.
    static Bytes text(std::string const& text, std::size_t size);
    // The icon record of a pictogram as the unit stores it: its width cut to
    // the columns between the leftmost and the rightmost ink, 43 rows, the
    // bottom row first, each row of whole bytes with its leftmost pixel in
    // the most significant bit; zeros after the last row.
    static Bytes icon(Pictogram const& pictogram);

    std::vector<Bytes> records; // Slots records of RecordSize bytes
    std::vector<Bytes> icons;   // Slots images of IconSize bytes
    unsigned count = 5;         // settings byte 247
    std::uint8_t distanceUnit = 0;
    unsigned finalized = 0;     // how many sport finalizations (232) arrived
    // Bytes the unit appends to every sport record it sends.
    std::size_t trailing = 0;
};

} // namespace orvodsim
