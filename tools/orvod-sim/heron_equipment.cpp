// The emulated Heron's EEPROM (served by the family's UnitMemory) and its
// three bike records (bikerecords.h), whose reads can be set to fail.
#include "tools/orvod-sim/heron.h"

#include <algorithm>

namespace orvodsim {

// Serves the emulated bike-record codes and gives locked access to the EEPROM bytes and bike
// records. keepEquipment returns an empty outer optional for a code that is not a bike code;
// otherwise the outer optional is filled and the inner one carries the answer of bikes_, empty
// when there is none. The accessors that touch memory_ or bikes_ take mutex_ themselves.
HeronDevice::Kept HeronDevice::keepEquipment(std::uint16_t code, Bytes const& payload,
                                             Civil const& moment) {
    if (!BikeRecords::handles(code))
        return std::nullopt;
    std::optional<Bytes> answered = bikes_.respond(code, payload, moment);
    // Recomputed on each answered 208, so a bike not marked as failing clears what an earlier
    // failing one set.
    if (code == 208 && answered)
        blank_ = failingBikes_.count(payload[0]) != 0;
    return Kept(std::in_place, std::move(answered));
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
    return bikes_.record(index);
}

void HeronDevice::setBike(std::size_t index, Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    bikes_.set(index, record);
}

void HeronDevice::failBike(std::size_t index, bool fail) {
    mark(failingBikes_, index, fail);
}

} // namespace orvodsim
