// The emulated Plover and Avocet GPS training computers (link type 2,
// monitor type 10; the firmware release in the mount's identification tells
// the Avocet, 71204 and later): the unit information (code 0, no payload;
// 58 bytes, byte 6 the number of exercise files now on the unit), the
// 97-byte production record (16; bytes 7-13 name the unit), the fitness
// tests (1; a count byte, 0: none) and the exercise
// files behind FileSize (178) and File (179), file i under number i. Files
// can be recorded, deleted and replaced while the unit is mounted, as the
// wearer does between two listings; the numbers of the files after a
// deleted one move down by one.
//
// Besides: the product bytes with their change stamps and the sensor
// addresses (177), whose third address the unit never fills; the five
// sport profiles (egret_sports.h) with records of 264 bytes on the Plover
// and 272 on the Avocet, their icons, field writes (each followed by a
// read of the sport) and the closing 232; and the training programs
// (programstore.h), whose amount (200) and headers (234) tell the sport of
// each; the Egret's user settings (egret.h), among them the maximum heart
// rate and the zone limits that a program write reads and rewrites, and its
// power-on logo with the logo lock; the clock and watch bytes (unitrecords.h); and the two bike records
// (bikerecords.h). A write changes what its read returns and stamps it with
// the unit's clock.
//
// A request is a 16-bit command code (little-endian) and a payload; a reply
// carries the same code and a payload of the exact length the command
// implies. Codes the unit does not know, and codes set to fail, get a
// failed record that carries the code alone.
#pragma once

#include "tools/orvod-sim/bikerecords.h"
#include "tools/orvod-sim/egret_sports.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/programstore.h"
#include "tools/orvod-sim/unitrecords.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

namespace orvodsim {

class PloverDevice : public Device {
public:
    // A header is read as 388 bytes on the Plover and 398 on the Avocet;
    // the length only counts the header reads that failHeaderRead() names.
    explicit PloverDevice(std::size_t header = 388);

    Record answer(Record const& request) override;

    void setProduction(Bytes const& record);
    void setClock(Civil const& now);

    void setFiles(std::vector<Bytes> files);
    // Records a new file after the others.
    void addFile(Bytes file);
    // Deletes file `number`; the later ones move down.
    void deleteFile(std::size_t number);
    // Puts `file` in place of file `number`.
    void replaceFile(std::size_t number, Bytes file);
    std::size_t files() const;

    // The sensor addresses of 177, each 3 bytes; the unit sends the third
    // as it is given, though it never learns one itself.
    void setSensors(Bytes const& first, Bytes const& second, Bytes const& third);
    // The value bytes the read `read` answers (the stamp follows).
    void setSetting(std::uint16_t read, Bytes const& value);
    Bytes setting(std::uint16_t read) const;

    // The sport profiles as they are now, and a change to them made on the
    // unit.
    EgretSports sports() const;
    void editSports(std::function<void(EgretSports&)> const& edit);
    // The stored training programs, in slot order.
    void setPrograms(std::vector<StoredProgram> const& programs);
    std::vector<StoredProgram> programs() const;

    // The 62-byte record of bike `index` (0 or 1); all zero: not in use.
    Bytes bike(std::size_t index) const;
    void setBike(std::size_t index, Bytes const& record);

    // Every request with `code` gets a failed record until cleared.
    void failCode(std::uint16_t code, bool fail = true);
    // Fails the n-th header read from now on (counted from 1); 0 fails none.
    void failHeaderRead(unsigned n);

    std::vector<Logged> log() const;
    void clearLog();
    unsigned count(std::uint16_t code) const;

private:
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);

    mutable std::mutex mutex_;
    Bytes production_;
    std::vector<Bytes> stored_;
    ExerciseFiles files_;
    std::set<std::uint16_t> failing_;
    std::vector<Logged> log_;
    SettingsStore store_;
    UnitClock clock_{Civil{2012, 4, 2, 10, 0, 0}};
    EgretSports sports_;
    ProgramStore programs_;
    BikeRecords bikes_{2};
};

} // namespace orvodsim
