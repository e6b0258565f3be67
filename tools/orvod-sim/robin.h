// The emulated Robin running computer (link type 0, monitor type 4), written
// from its command set: the user record (written with code 13 in its write
// layout, read with 14 in the read layout), the start-up logo (written with
// 9, read with 12), the 69-byte production record (16), the fitness tests
// (1), the beep (22), the exercise files (6, by number), 64 KB of RAM and of
// EEPROM (read with 70, written with 71, the bank byte 1 or 0), the clock
// record (read with 73 time first, written with 23 date first and the flags
// gathered in one byte) and the own-zone test target (written with 38, read
// with 39) and results (75). A write changes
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
#include <chrono>
#include <cstdint>
#include <memory>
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

// The clock record in plain numbers; the unit keeps the time in BCD.
struct ClockRecord {
    int hour = 12, minute = 0, second = 0;
    int day = 1, month = 6, year = 24; // year less 2000
    bool dual = false;                 // the second zone shown
    int offset = 0;                    // half hours, -127 to 128
    int alarmHour = 0, alarmMinute = 0;
    int alarmMode = 0; // 0 off, 1 once, 2 on workdays, 3 daily
    bool twelve = false;
    bool event = false;
    int days = 0;                       // to the event
    std::array<std::uint8_t, 8> name{}; // device characters
};
// The 22-byte read record: time, date, second-zone flag and offset, alarm,
// the 12-hour and event flags, the day count and the name.
Bytes packClock(ClockRecord const& clock);
// From the 21-byte write record.
ClockRecord unpackClockWrite(Bytes const& write);

// A result of the own-zone test: tag, duration, kilocalories, five zones
// (time inside, lower and upper heart rate), start and end dates.
struct ZoneResult {
    std::uint32_t tag = 0;
    int hours = 0, minutes = 0, seconds = 0;
    int kilocalories = 0;
    struct Zone {
        int hours = 0, minutes = 0, seconds = 0;
        int lower = 0, upper = 0;
    };
    std::array<Zone, 5> zones{};
    int startYear = 2024, startMonth = 1, startDay = 1;
    int endYear = 2024, endMonth = 1, endDay = 1;
};
// The 191-byte result reply: the training under way, the count `count` and
// up to four logged results.
Bytes packResults(ZoneResult const& ongoing, std::vector<ZoneResult> const& log, int count);

} // namespace robin

class RobinDevice : public Device {
public:
    // A default user, an empty logo of width 64, a production record with a
    // zero serial, no tests and no files.
    RobinDevice();

    Record answer(Record const& request) override;
    std::chrono::milliseconds latency() const override;
    // How long each answer takes.
    void setLatency(std::chrono::milliseconds latency);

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

    void setClock(robin::ClockRecord const& clock);
    robin::ClockRecord clock() const;
    // Bank 1 the RAM, bank 0 the EEPROM.
    void setMemory(int bank, std::size_t address, Bytes const& bytes);
    Bytes memory(int bank, std::size_t address, std::size_t count) const;
    // The 30-byte target as a write carries it (byte 0 = 0: none).
    void setTarget(Bytes const& target);
    Bytes target() const;
    void setResults(Bytes const& results);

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
    robin::ClockRecord clock_;
    Bytes ram_;
    Bytes eeprom_;
    Bytes target_;
    Bytes results_;
    std::chrono::milliseconds latency_{0};
    std::set<std::uint16_t> failing_;
    std::set<std::uint8_t> failingFiles_;
    std::vector<Logged> log_;
    unsigned beeps_ = 0;
};

// The demo's Robin: a user, the clock showing 2026-12-14 with a daily alarm
// and a race counted down to, an own-zone target with its results, and
// three runs with laps and focus targets: two against heart-rate bands, the
// last with pace data against a pace band.
std::unique_ptr<Device> robinDemo(Mount const& mount);

} // namespace orvodsim
