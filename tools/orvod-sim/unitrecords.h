// What the units of the family after the Finch keep alike beyond their
// settings bytes, for each emulator to serve from its own lock: the unit
// clock's read (28) and set (27), the watch's stamped settings bytes, the
// alarm record (68, written by 69), the calendar event record (174, written
// by 173), the display power save (201, written by 202) and the 64 KiB raw
// memory (read 70, write 71).
#pragma once

#include "tools/orvod-sim/finch.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvodsim {

// Each serve function answers the codes it knows into `answer` (none for a
// request that does not fit, a failed record) and returns true; for any
// other code it returns false and leaves `answer` alone.

// 28: BCD second, minute, hour, then day, month, year - 1920; 27 sets the
// clock from the same six bytes and tells `told` (when set) the date and
// time it now shows, "clock set to 2026-12-17 10:31:05": what a person sees
// on the unit after a program set it.
bool serveClock(UnitClock& clock, std::uint16_t code, Bytes const& payload,
                std::optional<Bytes>& answer,
                std::function<void(std::string const&)> const& told = {});

// The watch bytes in `store`, stamped, each with its read and write: mode
// (151/152, 0), second time (30/29, 48 + half hours, 48), 12-hour flag
// (77/78, 0), first day of the week (21/62, 0 Monday), date order (79/194,
// 0 "ddmmyy") and delimiter (195/196, 0 "."); and the unstamped alarm,
// event and power-save records, all zero but the power save's display-on
// hour 06.
void defineWatch(SettingsStore& store);

// The product bytes in `store`, stamped, each with its read and write: face
// mode (149/150, 0; 0, 1, 2 for modes 0, 3, 6), key lock type (176/175, 0),
// menu language (66/67, index 2), button sounds (147/148, 1) and units
// (47/48, 0); and the unstamped sensor addresses (177: a byte the unit
// keeps, then three 3-byte addresses), all zero.
void defineProduct(SettingsStore& store);
// The 10-byte value of 177 with the addresses given (each cut to 3 bytes).
Bytes sensorAddresses(Bytes const& first, Bytes const& second, Bytes const& third);

// The record writes: the alarm write (code, BCD minute, hour) changes bytes
// 0, 6 and 7 of the alarm record; the event write (14 bytes) its first 14
// bytes.
bool patchWatch(SettingsStore& store, std::uint16_t code, Bytes const& payload,
                std::optional<Bytes>& answer);

// The memory behind 70 (count, 32-bit little-endian address) and 71 (count,
// address, then the count bytes). A count of 0, or one that runs past the
// end, fails.
class UnitMemory {
public:
    static constexpr std::size_t Size = 0x10000;
    UnitMemory() : bytes_(Size, 0) {}
    bool serve(std::uint16_t code, Bytes const& payload, std::optional<Bytes>& answer);
    Bytes read(std::size_t address, std::size_t length) const;
    void write(std::size_t address, Bytes const& bytes);

private:
    Bytes bytes_;
};

} // namespace orvodsim
