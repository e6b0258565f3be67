// The emulated Ibis school activity monitor (link type 0, monitor type 8)
// and the simulator's own codec of its records: the clock, the activity
// program, the day results, the group label, the preferences, the user
// record and the exercise files with their MET bodies. Written from the
// unit's record layouts; it shares nothing with the library, so that tests
// built on it catch a misread layout.
//
// The unit speaks the Finch family's framing: a request is a 16-bit command
// code (little-endian) and a payload, a reply carries the same code and the
// payload its command implies. Codes the unit does not know, payloads of
// the wrong length, and codes set to fail get a failed record that carries
// the code alone. Each write changes what the matching read answers, and
// the reads that travel with a write are answered after it.
#pragma once

#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/finch.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace orvodsim {
namespace ibis {

// The clock, 7 bytes: day, month, year less 2000, BCD second, minute and
// hour, then the flags byte whose bit 0 is the 12-hour display.
Bytes packClock(Civil const& moment, bool twelveHour);
Civil unpackClock(Bytes const& clock);

// The activity program, 5 bytes: day, month, year less 2000, BCD minute and
// hour of its start; all zero for none.
Bytes packProgram(std::optional<Civil> const& start);

// One day result, 25 bytes.
struct Day {
    curlew::Ymd date;
    unsigned kilocalories = 0;
    unsigned steps = 0;
    curlew::Hms active;
    std::array<curlew::Hms, 5> zones{};
};
Bytes packDay(Day const& day);
// A count byte, then the days.
Bytes packResults(std::vector<Day> const& days);

// The group label, 2 bytes: the letter's code less 55, then the number.
Bytes packLabel(char letter, int number);

// The preferences, 3 bytes.
struct Preferences {
    bool keylockType = false, locked = false, faceHidden = false, imperial = false,
         keylockState = false;
    bool sound = false;
    int language = 1; // 0 de, 1 en, 2 es, 3 fr, 4 it, 5 pt, 6 fi, 7 sv
};
Bytes packPreferences(Preferences const& preferences);
Preferences unpackPreferences(Bytes const& bytes);

// The user as the unit keeps the person: a 13-byte record of which the
// first 7 are written.
struct Person {
    unsigned pounds = 154;
    unsigned centimetres = 175;
    int day = 1, month = 1;
    int year = 70; // two digits
    int gender = 0;
};
Bytes packPerson(Person const& person);

// A 75-byte production record with `serial` at bytes 7 to 13, the others 0.
Bytes production(std::array<std::uint8_t, 7> const& serial = {});

// One stored exercise file: the number, the recording's duration and start,
// and the body, one byte per 30 seconds.
struct File {
    int number = 0;
    curlew::Hms duration;
    curlew::Ymd date;
    curlew::Hms start;
    Bytes body;
};
// The 20-byte header: the number, two unread bytes, the BCD duration, the
// start date (day, month, year less 2000) and the BCD start time, then
// eight unread bytes.
Bytes packHeader(File const& file);

// A change of state after the value at `after` (counted from 0): 0 awake,
// 255 asleep.
struct Marker {
    std::size_t after = 0;
    std::uint8_t state = 0;
};
// The body of `mets` (MET values in steps of 0.125, kept within 0.125 and
// 31.75 so that none reads as a marker): the first value, then byte 1, the
// state at the start (0 or 255) or 1 for none, then the other values, each
// followed by the marker set after it. A marker after the first value
// cannot be written and is left out.
Bytes packBody(std::vector<double> const& mets, int opening, std::vector<Marker> const& markers);
// The largest body a file reply carries.
constexpr std::size_t kLargestBody = 65516;

} // namespace ibis

class IbisDevice : public Device {
public:
    // The person above, no name, a zero identifier, label A0, face byte 0,
    // goal 1, no program, no day results, the clock at 2009-05-01 12:00:00
    // on a 24-hour display, a zero production record.
    IbisDevice();

    Record answer(Record const& request) override;
    std::chrono::milliseconds latency() const override;

    void setPerson(ibis::Person const& person);
    Bytes person() const;
    void setName(Bytes const& name);
    Bytes name() const;
    void setIdentifier(Bytes const& identifier);
    Bytes identifier() const;
    void setLabel(Bytes const& label);
    Bytes label() const;
    void setPreferences(Bytes const& preferences);
    Bytes preferences() const;
    void setFace(std::uint8_t face);
    std::uint8_t face() const;
    void setGoal(std::uint8_t goal);
    std::uint8_t goal() const;
    void setClock(Bytes const& clock);
    Bytes clock() const;
    void setProgram(Bytes const& program);
    Bytes program() const;
    // The reply as it is: a count byte, then 25 bytes a day.
    void setResults(Bytes const& reply);
    void setProduction(Bytes const& record);
    // The values written to the erase address, in order. An erase of all
    // empties the day results and the files; one that keeps the current
    // day keeps the last day result and the files of its date.
    std::vector<std::uint8_t> erasures() const;
    // The stored files; the identification record given at attach names
    // how many the unit reports. A file number beyond them fails.
    void setFiles(std::vector<ibis::File> const& files);

    void setLatency(std::chrono::milliseconds latency);
    // Every request with `code` gets a failed record until cleared.
    void failCode(std::uint16_t code, bool fail = true);
    // Every answer to `code` carries one byte more than its command implies
    // until cleared.
    void lengthenCode(std::uint16_t code, bool lengthen = true);

    std::vector<Logged> log() const;
    void clearLog();
    unsigned count(std::uint16_t code) const;

    // An Attach identification record: the firmware release digits (BCD
    // bytes 2-5, least significant first) and the file count (byte 6).
    static Bytes identification(std::array<std::uint8_t, 4> const& release, std::uint8_t files);

private:
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);

    mutable std::mutex mutex_;
    Bytes person_;
    Bytes name_;
    Bytes identifier_;
    Bytes label_;
    Bytes preferences_;
    std::uint8_t face_ = 0;
    std::uint8_t goal_ = 1;
    Bytes clock_;
    Bytes program_;
    Bytes results_{0};
    std::vector<ibis::File> files_;
    Bytes production_;
    std::vector<std::uint8_t> erasures_;
    std::chrono::milliseconds latency_{0};
    std::set<std::uint16_t> failing_;
    std::set<std::uint16_t> lengthening_;
    std::vector<Logged> log_;
};

} // namespace orvodsim
