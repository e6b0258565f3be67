// The emulated Heron multisport training computer (link type 1, monitor
// type 7): the user settings, VO2max, power save, clock, beeper and
// production record, on the settings store of its family; the sport slots,
// its EEPROM, its three bike records and its packed store of training
// programs; its exercise files; and the watch and product settings, alarm,
// sensor addresses, logo, calendar event and fitness results
// (heron_settings.cpp).
//
// A request is a 16-bit command code (little-endian) and a payload; a reply
// carries the same code and a payload of the exact length the command
// implies. Codes the unit does not know, and codes set to fail, get a
// failed record that carries the code alone.
#pragma once

#include "tools/orvod-sim/bikerecords.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron_sports.h"
#include "tools/orvod-sim/unitrecords.h"
#include "tools/orvod-sim/programstore.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

namespace orvodsim {

using HeronProgram = StoredProgram;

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
    // Every read with `code` gets a failed record that still carries the
    // payload its command implies, all zero, until cleared.
    void blankCode(std::uint16_t code, bool blank = true);
    // Every reply to `code` is marked failed but carries its whole answer,
    // until cleared.
    void failWhole(std::uint16_t code, bool fail = true);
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
    // The sport slots as they are now, and a change to them made on the unit.
    HeronSports sports() const;
    void editSports(std::function<void(HeronSports&)> const& edit);

    // The 64 KiB EEPROM behind codes 70 and 71.
    Bytes eeprom(std::size_t address, std::size_t length) const;
    void setEeprom(std::size_t address, Bytes const& bytes);
    // The 62-byte record of bike `index` (0 to 2); all zero: not in use.
    Bytes bike(std::size_t index) const;
    void setBike(std::size_t index, Bytes const& record);
    // Reads of bike `index` get a failed, zero-filled record until cleared.
    void failBike(std::size_t index, bool fail = true);
    // The stored training programs, in slot order.
    std::vector<HeronProgram> programs() const;
    void setPrograms(std::vector<HeronProgram> const& programs);

    // The exercise files behind FileSize (178) and File (179), file i under
    // number i (heronfile writes them). The mount's identification byte 6
    // says how many the library lists.
    void setFiles(std::vector<Bytes> files);
    // The Attach identification record of this unit: the firmware release
    // digits (BCD bytes 2-5, least significant first) and, in byte 6, the
    // number of its files now, so that the library lists the files it has.
    Bytes attachment(std::uint8_t const (&release)[4]) const;
    // Appends a file; gives its number.
    std::size_t addFile(Bytes file);
    // Fails the n-th header read from now on (a File read of 344 bytes at
    // offset 0, counted from 1); 0 fails none.
    void failHeaderRead(unsigned n);

private:
    // What a code of the bikes answers; none when the code is not theirs
    // (heron_equipment.cpp).
    using Kept = std::optional<std::optional<Bytes>>;
    Kept keepEquipment(std::uint16_t code, Bytes const& payload, Civil const& moment);

    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);
    // The watch, product and event records and their writes, in the store.
    void defineSettings();
    Civil now() const;
    // Puts `key` into `set` or takes it out, under the lock.
    template <typename Key>
    void mark(std::set<Key>& set, Key key, bool on) {
        std::lock_guard<std::mutex> hold(mutex_);
        if (on)
            set.insert(key);
        else
            set.erase(key);
    }

    mutable std::mutex mutex_;
    SettingsStore store_;
    UnitClock clock_{Civil{2010, 3, 1, 12, 0, 0}};
    Bytes production_;
    std::chrono::milliseconds latency_{0};
    std::set<std::uint16_t> failing_;
    std::set<std::uint16_t> garbled_;
    std::set<std::uint16_t> blanking_;
    WholeFailures wholeFailures_;
    bool blank_ = false; // set by a handler: this answer is a failed blank one
    std::vector<Logged> log_;
    std::vector<std::uint8_t> beeps_;
    UnitMemory memory_;
    BikeRecords bikes_{3};
    std::set<std::size_t> failingBikes_;
    ProgramStore programs_;
    HeronSports sports_;
    ExerciseFiles files_{344};
};

} // namespace orvodsim
