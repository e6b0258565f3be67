// The emulated bike records of the Heron and the Egret.
#include "tools/orvod-sim/bikerecords.h"

#include <algorithm>

namespace orvodsim {

namespace {

// The byte that a switch code sets in a bike record; its change stamp
// follows it.
std::size_t bikeSwitchedByte(std::uint16_t code) {
    switch (code) {
    case 134:
        return 37; // speed sensor
    case 138:
        return 43; // cadence sensor
    default:
        return 49; // 140, auto start
    }
}

void bikeStampAt(Bytes& record, std::size_t at, Civil const& moment) {
    Bytes const stamp = packStamp(moment);
    std::copy(stamp.begin(), stamp.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

BikeRecords::BikeRecords(std::size_t bikes) : records_(bikes, Bytes(RecordSize, 0)) {}

bool BikeRecords::handles(std::uint16_t code) {
    switch (code) {
    case 208:
    case 211:
    case 132:
    case 134:
    case 138:
    case 140:
        return true;
    default:
        return false;
    }
}

std::optional<Bytes> BikeRecords::respond(std::uint16_t code, Bytes const& payload,
                                          Civil const& moment) {
    std::size_t const length = code == 208 ? 1 : code == 211 ? 37 : code == 132 ? 3 : 2;
    if (payload.size() != length || payload[0] >= records_.size())
        return std::nullopt;
    Bytes& record = records_[payload[0]];
    switch (code) {
    case 208:
        return record;
    case 211: // name twice, then the speed and cadence sensor addresses
        std::copy(payload.begin() + 1, payload.begin() + 31, record.begin());
        std::copy(payload.begin() + 31, payload.begin() + 37, record.begin() + 55);
        return Bytes();
    case 132: // wheel perimeter in millimetres
        record[30] = payload[1];
        record[31] = payload[2];
        bikeStampAt(record, 32, moment);
        return Bytes();
    default: { // a switch: 1 on, 0 off
        if (payload[1] > 1)
            return std::nullopt;
        std::size_t const at = bikeSwitchedByte(code);
        record[at] = payload[1];
        bikeStampAt(record, at + 1, moment);
        return Bytes();
    }
    }
}

void BikeRecords::set(std::size_t index, Bytes const& record) {
    Bytes& held = records_.at(index);
    std::fill(held.begin(), held.end(), 0);
    std::copy_n(record.begin(), std::min(record.size(), RecordSize), held.begin());
}

} // namespace orvodsim
