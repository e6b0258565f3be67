// The clock, watch records and raw memory of the units after the Finch.
#include "tools/orvod-sim/unitrecords.h"

#include <algorithm>
#include <cstdio>

namespace orvodsim {

namespace {

// Serves the clock, the alarm and event writes and the raw memory, and fills a settings store with
// the records that go with them. A caller offers a code and payload to serveClock, patchWatch or
// UnitMemory::serve in turn until one returns true. True means only that the code was recognised:
// an answer left without a value is a failed request, and an empty one is a write that succeeded.
// Nothing here locks, so the caller must guard the clock, store and memory it passes in.
// defineWatch has to run on a store before patchWatch changes its records.
constexpr std::uint16_t RecordsAlarmRead = 68, RecordsAlarmWrite = 69;
constexpr std::uint16_t RecordsEventRead = 174, RecordsEventWrite = 173;
constexpr std::size_t RecordsEventWritten = 14;
constexpr std::uint16_t RecordsSensors = 177;

// Reads the little-endian address behind the count byte, so the payload must hold at least five
// bytes: 10 00 01 00 00 is a count of 16 at address 256. The top byte is widened before the shift,
// since 0x80 or more shifted by 24 would not fit an int.
std::size_t recordsAddress(Bytes const& payload) {
    return payload[1] | (payload[2] << 8) | (payload[3] << 16) |
           (static_cast<std::size_t>(payload[4]) << 24);
}

} // namespace

bool serveClock(UnitClock& clock, std::uint16_t code, Bytes const& payload,
                std::optional<Bytes>& answer, std::function<void(std::string const&)> const& told) {
    // The answer is cleared before the code is looked at, so an earlier value is gone even when
    // the function returns false.
    answer.reset();
    if (code == 28) {
        if (payload.empty()) {
            Civil const now = clock.now();
            // The time is BCD but the date is plain binary: 17 December 2026 at 10:31:05 gives 05
            // 31 10 in hex, then 17, 12 and 106 in decimal.
            answer = Bytes{bcd(now.second), bcd(now.minute), bcd(now.hour),
                           static_cast<std::uint8_t>(now.day), static_cast<std::uint8_t>(now.month),
                           static_cast<std::uint8_t>(now.year - 1920)};
        }
        return true;
    }
    if (code == 27) {
        if (payload.size() == 6) {
            // Civil starts with the year and the payload with the second, so the indexes run
            // backwards.
            Civil const set{1920 + payload[5], payload[4],        payload[3],
                            unbcd(payload[2]), unbcd(payload[1]), unbcd(payload[0])};
            clock.set(set);
            answer = Bytes();
            if (told) {
                char line[48];
                std::snprintf(line, sizeof line, "clock set to %04d-%02d-%02d %02d:%02d:%02d",
                              set.year, set.month, set.day, set.hour, set.minute, set.second);
                told(line);
            }
        }
        return true;
    }
    return false;
}

void defineWatch(SettingsStore& store) {
    struct Single {
        std::uint16_t read, write;
        std::uint8_t value;
    };
    // Routing each write code to its read code gives the pair one record, so a written byte is
    // what the next read shows.
    for (Single const& s : {Single{151, 152, 0},  // watch mode: the main time
                            Single{30, 29, 48},   // second time: 48 + half hours
                            Single{77, 78, 0},    // 24-hour clock
                            Single{21, 62, 0},    // week from Monday
                            Single{79, 194, 0},   // date order ddmmyy
                            Single{195, 196, 0}}) { // date delimiter "."
        store.define(s.read, Bytes{s.value}, true);
        store.route(s.write, s.read);
    }
    // The alarm: code (0 off, 1 once, 2 workdays, 3 daily), then BCD minute
    // and hour at 6 and 7; the other bytes are the unit's own.
    store.define(RecordsAlarmRead, Bytes(13, 0), false);
    // Name (10 bytes), day, month, year - 1920, on flag, and 5 bytes more.
    store.define(RecordsEventRead, Bytes(19, 0), false);
    // Two unused bytes, the switch, then BCD off minute and hour, on minute
    // and hour.
    store.define(201, Bytes{0, 0, 0, 0x00, 0x00, 0x00, 0x06}, false);
    // Only the power save gets a route here. The alarm and event writes are shorter than their
    // records and go through patchWatch, which merges them.
    store.route(202, 201);
}

void defineProduct(SettingsStore& store) {
    struct Single {
        std::uint16_t read, write;
        std::uint8_t value;
    };
    for (Single const& s : {Single{149, 150, 0},  // face mode
                            Single{176, 175, 0},  // key lock type
                            Single{66, 67, 2},    // menu language
                            Single{147, 148, 1},  // button sounds
                            Single{47, 48, 0}}) { // units
        store.define(s.read, Bytes{s.value}, true);
        store.route(s.write, s.read);
    }
    // No write code is routed to the sensor addresses, so they change only when the emulator sets
    // them itself.
    store.define(RecordsSensors, Bytes(10, 0), false);
}

Bytes sensorAddresses(Bytes const& first, Bytes const& second, Bytes const& third) {
    Bytes value(10, 0);
    // Byte 0 belongs to the unit and stays zero here. The addresses start at 1, 4 and 7, and one
    // shorter than three bytes leaves zeros behind it.
    std::size_t at = 1;
    for (Bytes const* address : {&first, &second, &third}) {
        std::copy_n(address->begin(), std::min<std::size_t>(address->size(), 3),
                    value.begin() + static_cast<std::ptrdiff_t>(at));
        at += 3;
    }
    return value;
}

bool patchWatch(SettingsStore& store, std::uint16_t code, Bytes const& payload,
                std::optional<Bytes>& answer) {
    answer.reset();
    if (code == RecordsAlarmWrite) {
        if (payload.size() == 3) {
            // The record is read, changed and stored again, so that the ten bytes the request does
            // not carry keep their values.
            Bytes alarm = store.value(RecordsAlarmRead);
            alarm[0] = payload[0];
            alarm[6] = payload[1];
            alarm[7] = payload[2];
            store.set(RecordsAlarmRead, alarm);
            answer = Bytes();
        }
        return true;
    }
    if (code == RecordsEventWrite) {
        if (payload.size() == RecordsEventWritten) {
            Bytes event = store.value(RecordsEventRead);
            // Covers bytes 0 to 13. The last five of the 19 are not part of the write and stay as
            // they were.
            std::copy(payload.begin(), payload.end(), event.begin());
            store.set(RecordsEventRead, event);
            answer = Bytes();
        }
        return true;
    }
    return false;
}

bool UnitMemory::serve(std::uint16_t code, Bytes const& payload, std::optional<Bytes>& answer) {
    answer.reset();
    if (code != 70 && code != 71)
        return false;
    if (payload.size() < 5)
        return true;
    std::size_t const length = payload[0], address = recordsAddress(payload);
    // Comparing the length with the room left, after the address is known to be inside, avoids a
    // sum that could overflow. At 0xFFFE a count of 2 fits and a count of 3 fails.
    if (length == 0 || address >= bytes_.size() || length > bytes_.size() - address)
        return true;
    if (code == 70) {
        if (payload.size() == 5)
            answer = read(address, length);
        return true;
    }
    // The data must be exactly as long as the count says; otherwise nothing is written and the
    // request fails.
    if (payload.size() == 5 + length) {
        std::copy(payload.begin() + 5, payload.end(),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(address));
        answer = Bytes();
    }
    return true;
}

Bytes UnitMemory::read(std::size_t address, std::size_t length) const {
    // Unlike serve, a direct read does not fail at the end of the memory but is cut there. An
    // address beyond it gives an empty result.
    address = std::min(address, bytes_.size());
    length = std::min(length, bytes_.size() - address);
    auto const from = bytes_.begin() + static_cast<std::ptrdiff_t>(address);
    return Bytes(from, from + static_cast<std::ptrdiff_t>(length));
}

void UnitMemory::write(std::size_t address, Bytes const& bytes) {
    if (address >= bytes_.size())
        return;
    // Bytes past the end are dropped: four bytes written at 0xFFFE store the first two.
    std::size_t const length = std::min(bytes.size(), bytes_.size() - address);
    std::copy_n(bytes.begin(), length, bytes_.begin() + static_cast<std::ptrdiff_t>(address));
}

} // namespace orvodsim
