// The emulated Egret training computer (link type 1, monitor type 9): its
// production record, sensor addresses and exercise files, the user and
// product settings bytes with their change stamps, weight, birthday,
// VO2max and heart-rate limits, the start-up logo and its lock, and the
// fitness-test results, the watch bytes, clock, alarm, calendar event and
// power save, the beeper and the 64 KiB raw memory, the four sport
// profiles (egret_sports.h) and the two bike records (bikerecords.h), on
// the settings store,
// request framing and log of its family. A write changes what its read
// returns and stamps it with the unit's clock.
//
// A request is a 16-bit command code (little-endian) and a payload; a reply
// carries the same code and a payload of the exact length the command
// implies. Codes the unit does not know, and codes set to fail, get a
// failed record that carries the code alone.
#pragma once

#include "tools/orvod-sim/bikerecords.h"
#include "tools/orvod-sim/egret_sports.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/unitrecords.h"
#include "tools/orvod-sim/programstore.h"

#include <chrono>
#include <functional>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

namespace orvodsim {

// The user settings the Egret keeps and the units after it keep alike, in
// `store`, stamped, each with its read and write: height (51/52, 180 cm),
// maximum heart rate (53/40, 190), heart rate while seated (54/55, 60),
// gender (58/59, 0 male), activity level (226/227, 1), weight (49/50, 160
// lb), birthday (56/57, 1980-01-01), the VO2max (64/65, byte 1, 45) and the
// heart-rate zone limits (41/42, 50 to 90 % of 190, then 190).
void defineEgretUser(SettingsStore& store);

// The power-on logo and its lock, which the Egret's successors keep alike:
// the 242-byte logo (read 12, write 9; blank 64 x 30) and the lock byte
// (read 63; 60 locks, 61 unlocks; unlocked).
void defineEgretLogo(SettingsStore& store);

class EgretDevice : public Device {
public:
    // What the next reply to a code does wrong.
    enum class Fault { Long, Short, WrongCode };

    EgretDevice();

    Record answer(Record const& request) override;
    // How long the unit takes to answer an exchange.
    std::chrono::milliseconds latency() const override;
    void setLatency(std::chrono::milliseconds latency);

    // The 97-byte production record; bytes 7-13 name the unit.
    void setProduction(Bytes const& record);
    // The three sensor addresses of code 177, each 3 bytes.
    void setSensors(Bytes const& first, Bytes const& second, Bytes const& third);
    // The exercise files behind FileSize (178) and File (179), file i under
    // number i. The mount's identification byte 6 says how many the library
    // lists.
    void setFiles(std::vector<Bytes> files);

    // The value bytes the read `read` answers (the stamp follows where the
    // setting has one), the alarm (68), calendar (174) and power-save (201)
    // records among them; a value of another length is ignored.
    void setSetting(std::uint16_t read, Bytes const& value);
    Bytes setting(std::uint16_t read) const;
    // The setting's change time; none for a date word of 0.
    std::optional<Civil> stamp(std::uint16_t read) const;
    // Replaces a setting's 5-byte stamp.
    void restamp(std::uint16_t read, Bytes const& stamp);
    // The whole reply of the fitness-test read (code 1): a count byte, then
    // 8 bytes a test. It is sent as it is, whatever its length.
    void setTests(Bytes const& payload);
    // The unit's clock, which stamps the writes: it runs from `now` on, or
    // stands at it when `frozen`.
    void setClock(Civil const& now, bool frozen = false);
    Civil clock() const;
    // The sounds the unit was asked to beep, in order.
    std::vector<std::uint8_t> beeps() const;
    // The raw memory behind codes 70 and 71.
    Bytes memory(std::size_t address, std::size_t length) const;
    void setMemory(std::size_t address, Bytes const& bytes);

    // Every request with `code` gets a failed record until cleared.
    void failCode(std::uint16_t code, bool fail = true);
    // The next reply to `code` is one byte long, one byte short, or carries
    // another code.
    void distort(std::uint16_t code, Fault fault);
    // Fails the n-th header read from now on (a File read of 200 bytes at
    // offset 0, counted from 1); 0 fails none.
    void failHeaderRead(unsigned n);

    // The stored training programs, in slot order (egret_programs.cpp).
    std::vector<StoredProgram> programs() const;
    void setPrograms(std::vector<StoredProgram> const& programs);
    // Every reply to `code` is marked failed but keeps its length, all
    // zero, until cleared.
    void blankCode(std::uint16_t code, bool blank = true);

    // The sport profiles as they are now, and a change to them made on the
    // unit.
    EgretSports sports() const;
    void editSports(std::function<void(EgretSports&)> const& edit);

    // The 62-byte record of bike `index` (0 or 1); all zero: not in use.
    Bytes bike(std::size_t index) const;
    void setBike(std::size_t index, Bytes const& record);

    std::vector<Logged> log() const;
    void clearLog();
    unsigned count(std::uint16_t code) const;

private:
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);
    // What the program store or the sport profiles answer; none when the
    // code is neither's.
    std::optional<std::optional<Bytes>> keepPrograms(std::uint16_t code, Bytes const& payload);

    mutable std::mutex mutex_;
    SettingsStore store_;
    Bytes production_;
    std::set<std::uint16_t> failing_;
    std::map<std::uint16_t, Fault> faults_;
    std::vector<Logged> log_;
    ExerciseFiles files_{200}; // a header is read as 200 bytes, then 188
    Bytes tests_{0};
    ProgramStore programs_;
    std::set<std::uint16_t> blanking_;
    UnitClock clock_{Civil{2011, 5, 4, 9, 30, 0}};
    std::chrono::milliseconds latency_{0};
    std::vector<std::uint8_t> beeps_;
    UnitMemory memory_;
    EgretSports sports_;
    BikeRecords bikes_{2};
};

} // namespace orvodsim
