// The emulated Wren heart-rate monitor (link type 0, monitor type 5) and the
// simulator's own codec of its records: the exercise summary record, the
// week record, the start-up logo and the production record. Written from
// the unit's protocol, sharing nothing with the library, so that tests
// built on it catch a misread layout.
//
// A request is a 16-bit command code (little-endian) and a payload; a reply
// carries the same code and the payload its command implies. The user
// settings, the dual time and the other single-byte settings live in a
// settings store with 6-byte change times: a write goes to the address the
// unit shows it at and stamps it with the unit clock. The read-backs a write
// carries are answered in their order.
#pragma once

#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/finch.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace orvodsim {
namespace wren {

using curlew::Hms;
using curlew::Ymd;

// Day, month, year less 1920.
Bytes packDate(Ymd const& date);

// One exercise as the Wren stores it, 29 bytes.
struct Exercise {
    int index = 0;
    Hms duration;
    Hms start;
    Ymd date;
    Hms upper, lower; // time above the zone limit, and up to it
    unsigned kilocalories = 0;
    int average = 0, highest = 0;
    int hrmax = 0;
    int limit = 0;
};
Bytes packExercise(Exercise const& exercise);

// One week of the summaries, 14 bytes.
struct Week {
    Hms duration; // hours up to 9999
    Ymd date;
    std::optional<Ymd> end; // none: three zero bytes
    int exercises = 0;
    unsigned kilocalories = 0;
};
Bytes packWeek(Week const& week);
// A count byte, then the weeks.
Bytes packSummary(std::vector<Week> const& weeks);

// The 47 x 16 logo field: a width byte, then per column two bytes of 16
// rows, the top row in bit 7 of the first; nothing is centred.
Bytes packLogo(curlew::Picture const& picture);
// Always 47 x 16.
curlew::Picture unpackLogo(Bytes const& logo);

// A production record of 75 bytes with `serial` at bytes 7-13, the other
// bytes 0x5A.
Bytes production(std::array<std::uint8_t, 7> const& serial);

// The user's settings as the unit keeps them.
struct Person {
    unsigned pounds = 154;
    int centimetres = 175;
    Ymd birthday{1970, 1, 1};
    int gender = 0, hrmax = 190, hrsit = 60, vo2max = 45;
};

} // namespace wren

class WrenDevice : public Device {
public:
    // The user of wren::Person(), no files, no weeks, the clock at
    // 2010-01-01 12:00:00 and frozen, every setting never changed.
    WrenDevice();

    Record answer(Record const& request) override;

    // Puts the person's settings, each with `changed` as its change time
    // (or never changed).
    void setUser(wren::Person const& person, std::optional<Civil> const& changed = std::nullopt);
    // The settings as the unit holds them now.
    wren::Person user() const;
    SettingsStore store() const;
    void setClock(Civil const& now, bool frozen = true);
    Civil clock() const;
    void setLogo(Bytes const& logo);
    Bytes logo() const;
    void setProduction(Bytes const& record);
    // The reply as it is: a count byte, then 14 bytes a week.
    void setSummary(Bytes const& reply);
    // File i is answered to File (6) with number i.
    void setFiles(std::vector<Bytes> const& files);
    // Every request with `code` gets a failed record until cleared.
    void failCode(std::uint16_t code, bool fail = true);

    std::vector<Logged> log() const;
    void clearLog();
    unsigned count(std::uint16_t code) const;

    // An Attach identification record: the firmware release (its decimal
    // digits as BCD bytes 2-5, least significant first), the file count
    // (byte 6) and the colour code (byte 49).
    static Bytes identification(std::uint32_t release, std::uint8_t files, std::uint8_t colour);

private:
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);

    mutable std::mutex mutex_;
    SettingsStore store_{SettingsStore::Stamps::ChangeTimes};
    UnitClock clock_{Civil{2010, 1, 1, 12, 0, 0}};
    Bytes logo_;
    Bytes production_;
    Bytes summary_{0};
    std::vector<Bytes> files_;
    std::set<std::uint16_t> failing_;
    std::vector<Logged> log_;
};

// The demo's Wren Mk2 (colour code 4): a user, three exercises and two
// weeks.
std::unique_ptr<Device> wrenDemo(Mount const& mount);

} // namespace orvodsim
