// The emulated Robin running computer (link type 0, monitor type 4), written
// from its command set: the user record (written with code 13 in its write
// layout, read with 14 in the read layout), the start-up logo (written with
// 9, read with 12), the 69-byte production record (16), the fitness tests
// (1), the beep (22) and the exercise files (6, by number). A write changes
// what the matching read answers, and the read-backs a write carries are
// answered in its reply.
//
// A request is a 16-bit command code (little-endian) and a payload; a reply
// carries the same code and the payload its command implies. Codes the unit
// does not know, payloads of the wrong length and codes set to fail get a
// failed record that carries the code alone.
#pragma once

#include "tools/orvod-sim/finch.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

namespace orvodsim {

namespace robin {

// The user as the unit keeps it.
struct Person {
    unsigned tenths = 1543; // of a pound
    int centimetres = 175;
    int day = 1, month = 1, year = 70; // two-digit year
    int hrmax = 0, vo2max = 0, hrsit = 0;
    int gender = 0;
    int activity = 3; // the unit's code: 3 less the level
};
// The 17-byte read record; the unit's own bytes after the activity stay 0.
Bytes packPerson(Person const& person);

// A picture of `width` columns, row by row, true a dark pixel.
constexpr unsigned kLogoWidth = 64;
constexpr unsigned kLogoRows = 24;
// Width byte, then three bytes a column: byte 3x + g holds rows 8g to
// 8g + 7 of column x, the top one in bit 7.
Bytes packLogo(std::vector<bool> const& dark);
std::vector<bool> unpackLogo(Bytes const& logo);

// A fitness test: day, month, year less 2000, index.
struct Test {
    int year = 2020, month = 1, day = 1, index = 0;
};
// The count byte, then 17 slots of 4 bytes and a last unused byte.
Bytes packTests(std::vector<Test> const& tests, int count);

// A production record of 69 bytes: `serial` at bytes 10 to 16, the others
// 0x5A.
Bytes production(std::array<std::uint8_t, 7> const& serial);

} // namespace robin

class RobinDevice : public Device {
public:
    // A default user, an empty logo of width 64, a production record with a
    // zero serial, no tests and no files.
    RobinDevice();

    Record answer(Record const& request) override;

    void setUser(robin::Person const& person);
    Bytes user() const;
    void setLogo(Bytes const& logo);
    Bytes logo() const;
    void setProduction(Bytes const& record);
    // Sent as it is.
    void setTests(Bytes const& reply);
    // File i is answered to File (6) with number i; any length.
    void setFiles(std::vector<Bytes> const& files);
    // Every request with `code` gets a failed record until cleared.
    void failCode(std::uint16_t code, bool fail = true);
    // Reads of file `number` get a failed record until cleared.
    void failFile(std::uint8_t number, bool fail = true);

    std::vector<Logged> log() const;
    void clearLog();
    unsigned count(std::uint16_t code) const;
    unsigned beeps() const;

private:
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);

    mutable std::mutex mutex_;
    Bytes user_;
    Bytes logo_;
    Bytes production_;
    Bytes tests_;
    std::vector<Bytes> files_;
    std::set<std::uint16_t> failing_;
    std::set<std::uint8_t> failingFiles_;
    std::vector<Logged> log_;
    unsigned beeps_ = 0;
};

} // namespace orvodsim
