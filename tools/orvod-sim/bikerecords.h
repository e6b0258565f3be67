// The bike records that the emulated Heron and Egret keep alike: one
// 62-byte record per bike, read with 208, and the writes that change it: the
// names and sensor addresses (211), the wheel in millimetres (132) and the
// switches of the speed sensor (134), the cadence sensor (138) and auto
// start (140). Each write stamps what it changes with the unit's clock, but
// 211, which the unit keeps no time for. Bikes count from 0.
//
// Record layout: 0-14 name (Con7), 15-29 the name in capitals (Con5Plus),
// 30-31 wheel in millimetres, 32-36 its change stamp, 37 speed sensor state
// (0 off, 1 on) and 38-42 its stamp, 43 cadence sensor state and 44-48 its
// stamp, 49 auto start and 50-54 its stamp, 55-57 speed sensor address,
// 58-60 cadence sensor address, 61 spare. All zero: a bike not in use.
#pragma once

#include "tools/orvod-sim/device.h"
#include "tools/orvod-sim/finch.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orvodsim {

class BikeRecords {
public:
    static constexpr std::size_t RecordSize = 62;

    // `bikes` records, all zero.
    explicit BikeRecords(std::size_t bikes);

    // Whether the code is one of the bike records'.
    static bool handles(std::uint16_t code);
    // The reply payload; none for a request the unit refuses (a wrong
    // length, a bike it does not have, a switch other than 0 or 1).
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload, Civil const& moment);

    std::size_t size() const { return records_.size(); }
    Bytes const& record(std::size_t index) const { return records_.at(index); }
    // Up to RecordSize bytes; the rest of the record is zero.
    void set(std::size_t index, Bytes const& record);

private:
    std::vector<Bytes> records_;
};

} // namespace orvodsim
