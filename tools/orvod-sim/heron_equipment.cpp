// The emulated Heron's EEPROM (served by the family's UnitMemory) and its
// three bike records: the record read 208, the name and sensor
// address write 211, the wheel write 132 and the sensor switches 134, 138
// and 140. Bikes count from 0 in every command.
#include "tools/orvod-sim/heron.h"

#include <algorithm>

namespace orvodsim {

namespace {

constexpr std::size_t Bikes = 3;
constexpr std::size_t RecordLength = 62;

// The byte that a switch code sets in a bike record; its change stamp
// follows it.
std::size_t switchedByte(std::uint16_t code) {
    switch (code) {
    case 134:
        return 37; // speed sensor
    case 138:
        return 43; // cadence sensor
    default:
        return 49; // 140, automatic recording
    }
}

void stampAt(Bytes& record, std::size_t at, Civil const& moment) {
    Bytes const stamp = packStamp(moment);
    std::copy(stamp.begin(), stamp.end(), record.begin() + at);
}

} // namespace

HeronDevice::Kept HeronDevice::keepEquipment(std::uint16_t code, Bytes const& payload,
                                             Civil const& moment) {
    Kept const refused{std::in_place}; // a failed record
    switch (code) {
    case 208: // bike record
        if (payload.size() != 1 || payload[0] >= Bikes)
            return refused;
        blank_ = failingBikes_.count(payload[0]) != 0;
        return Kept(bikes_[payload[0]]);
    case 211: { // name twice, then the speed and cadence sensor addresses
        if (payload.size() != 37 || payload[0] >= Bikes)
            return refused;
        Bytes& record = bikes_[payload[0]];
        std::copy(payload.begin() + 1, payload.begin() + 31, record.begin());
        std::copy(payload.begin() + 31, payload.begin() + 37, record.begin() + 55);
        return Kept(Bytes());
    }
    case 132: { // wheel perimeter in millimetres
        if (payload.size() != 3 || payload[0] >= Bikes)
            return refused;
        Bytes& record = bikes_[payload[0]];
        record[30] = payload[1];
        record[31] = payload[2];
        stampAt(record, 32, moment);
        return Kept(Bytes());
    }
    case 134:
    case 138:
    case 140: { // a switch: 1 on, 0 off
        if (payload.size() != 2 || payload[0] >= Bikes || payload[1] > 1)
            return refused;
        Bytes& record = bikes_[payload[0]];
        std::size_t const at = switchedByte(code);
        record[at] = payload[1];
        stampAt(record, at + 1, moment);
        return Kept(Bytes());
    }
    default:
        return std::nullopt;
    }
}

Bytes HeronDevice::eeprom(std::size_t address, std::size_t length) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return memory_.read(address, length);
}

void HeronDevice::setEeprom(std::size_t address, Bytes const& bytes) {
    std::lock_guard<std::mutex> hold(mutex_);
    memory_.write(address, bytes);
}

Bytes HeronDevice::bike(std::size_t index) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return bikes_.at(index);
}

void HeronDevice::setBike(std::size_t index, Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    Bytes& held = bikes_.at(index);
    std::fill(held.begin(), held.end(), 0);
    std::copy_n(record.begin(), std::min(record.size(), RecordLength), held.begin());
}

void HeronDevice::failBike(std::size_t index, bool fail) {
    mark(failingBikes_, index, fail);
}

} // namespace orvodsim
