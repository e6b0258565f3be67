// The emulated Heron multisport training computer (link type 1, monitor
// type 7): the user settings, VO2max, power save, clock, beeper and
// production record, on the settings store of its family; its exercise
// files; and the watch and product settings, alarm, sensor addresses, logo,
// calendar event and fitness results (heron_settings.cpp).
//
// A request is a 16-bit command code (little-endian) and a payload; a reply
// carries the same code and a payload of the exact length the command
// implies. Codes the unit does not know, and codes set to fail, get a
// failed record that carries the code alone.
#pragma once

#include "tools/orvod-sim/finch.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

namespace orvodsim {

class HeronDevice : public Device {
public:
    HeronDevice();

    Record answer(Record const& request) override;
    std::chrono::milliseconds latency() const override;

    // The clock runs from `now` on, or stands at it when `frozen`.
    void setClock(Civil const& now, bool frozen = false);
    Civil clock() const;
    // Bytes 7-13 of the 97-byte production record, which name the unit.
    void setSerial(Bytes const& serial);
    void setLatency(std::chrono::milliseconds latency);
    // Every request with `code` gets a failed record until cleared.
    void failCode(std::uint16_t code, bool fail = true);
    // The next reply to `code` carries one byte more than its command implies.
    void garble(std::uint16_t code);
    // A change made on the unit itself at `when`: the write `write` with
    // `payload`, as the store routes it. False when the store refuses it.
    bool change(std::uint16_t write, Bytes const& payload, Civil const& when);
    // The unit answers the read `read` with `record` from now on, without a
    // change stamp: the sensor addresses (177), the fitness results (1),
    // the logo (12), the alarm (68) or the calendar event (174).
    void hold(std::uint16_t read, Bytes const& record);

    std::vector<Logged> log() const;
    void clearLog();
    unsigned count(std::uint16_t code) const;
    SettingsStore store() const;
    // The sounds the unit was asked to beep, in order.
    std::vector<std::uint8_t> beeps() const;

    // The exercise files behind FileSize (178) and File (179), file i under
    // number i (heronfile writes them). The mount's identification byte 6
    // says how many the library lists.
    void setFiles(std::vector<Bytes> files);
    // Fails the n-th header read from now on (a File read of 344 bytes at
    // offset 0, counted from 1); 0 fails none.
    void failHeaderRead(unsigned n);

private:
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);
    // The watch, product and event records and their writes, in the store.
    void defineSettings();
    // The writes that change part of a record (the alarm, the calendar
    // event): false when `code` is none of them, else `answer` is the
    // reply, none when the payload does not fit.
    bool patch(std::uint16_t code, Bytes const& payload, std::optional<Bytes>& answer);
    std::optional<Bytes> files(std::uint16_t code, Bytes const& payload);
    Civil now() const;

    mutable std::mutex mutex_;
    SettingsStore store_;
    UnitClock clock_{Civil{2010, 3, 1, 12, 0, 0}};
    Bytes production_;
    std::chrono::milliseconds latency_{0};
    std::set<std::uint16_t> failing_;
    std::set<std::uint16_t> garbled_;
    std::vector<Logged> log_;
    std::vector<std::uint8_t> beeps_;
    std::vector<Bytes> files_;
    unsigned headerReads_ = 0;
    unsigned failHeader_ = 0;
};

} // namespace orvodsim
