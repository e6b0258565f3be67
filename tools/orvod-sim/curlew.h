// The emulated units of the Curlew family (link type 0) and the simulator's
// own codec of the family's records: the zone limits, the dual time, the
// first day of the week, the weekly summaries, the user record, the
// start-up logo, the fitness tests, the production record, the exercise
// records of the Linnet, the Siskin and the Pipit, the Siskin's cardio
// program and clock, and the Pipit's daily activity records. The codec is written from the family's
// record layouts and shares nothing with the library, so that tests built on it catch a misread
// layout.
//
// The units speak the Finch family's framing: a request is a 16-bit command
// code (little-endian) and a payload, a reply carries the same code and the
// payload its command implies. Codes the unit does not know, and codes set
// to fail, get a failed record that carries the code alone.
#pragma once

#include "tools/orvod-sim/finch.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace orvodsim {
namespace curlew {

// A clock span as the unit keeps it: hours, minutes, seconds.
struct Hms {
    int hours = 0, minutes = 0, seconds = 0;
};

// A date as the unit keeps it, the year in full.
struct Ymd {
    int year = 2000, month = 1, day = 1;
};

// Three BCD bytes: second, minute, hour.
Bytes packHms(Hms const& span);
Hms unpackHms(std::uint8_t const* bytes);
// Day, month, year less 2000.
Bytes packYmd(Ymd const& date);

// A heart-rate zone as the unit shows it, both limits in beats per minute.
struct Band {
    int lower = 0, upper = 0;
};
// Each zone's lower limit, then the third zone's upper limit.
Bytes packZones(std::array<Band, 3> const& zones);
// Each zone ends one below the next one's lower limit, counted in eight bits.
std::array<Band, 3> unpackZones(Bytes const& limits);

// The dual time: a signed count of half hours in one byte.
std::uint8_t packDualTime(int halfHours);
int unpackDualTime(std::uint8_t byte);

// The first day of the week the unit shows for its stored byte: 0 Monday,
// 5 Saturday, 6 Sunday (days counted from Monday).
int firstDayOf(std::uint8_t byte);

// One week of the summaries, 41 bytes.
struct Week {
    Hms duration;
    Ymd date;
    Ymd end;
    Hms target;
    int exercises = 0;
    unsigned kilocalories = 0, targetKilocalories = 0;
    unsigned metres = 0; // 24 bits, most significant byte first
    std::array<Hms, 3> zones{}, targetZones{};
    bool targeted = false;
    int feedback = 0, advice = 0;
};
Bytes packWeek(Week const& week);
// A count byte, then the weeks.
Bytes packSummary(std::vector<Week> const& weeks);

// The user as the unit keeps the person.
struct Person {
    unsigned pounds = 154; // the Siskin keeps tenths of a pound here
    unsigned centimetres = 175;
    int day = 1, month = 1;
    int year = 70; // two digits
    int gender = 0, activity = 0, vo2max = 0, hrmax = 0, hrsit = 0;
};
// The 18-byte record the unit answers with; the bytes after the seated
// heart rate are the unit's own and stay 0 here.
Bytes packPerson(Person const& person);
// The person of a 12-byte user write; `flags` gets its last byte.
Person unpackPersonWrite(Bytes const& payload, std::uint8_t* flags = nullptr);

// A picture as the unit shows it: `width` x `height`, row by row, true a
// dark pixel.
struct Picture {
    unsigned width = 0, height = 0;
    std::vector<bool> dark;
    bool at(unsigned x, unsigned y) const { return dark[y * width + x]; }
};
constexpr unsigned kLogoColumns = 47;
constexpr unsigned kLogoRows = 16;
constexpr std::size_t kLogoLength = 1 + kLogoColumns * kLogoRows / 8;
// Width byte, then columns of 16 rows, two bytes each, top row in bit 7 of
// the column's first byte; the picture centred vertically.
Bytes packLogo(Picture const& picture);
// The whole 16-row field of the stored width.
Picture unpackLogo(Bytes const& logo);

// One stored fitness test, 6 bytes.
struct Test {
    Ymd date;
    int index = 0;
    int hour = 0, minute = 0;
};
Bytes packTest(Test const& test);

// A production record of `length` bytes (75 or 82) with `serial` at bytes
// 7-10 and `batch` at bytes 16-17, the other bytes 0x5A.
Bytes production(std::array<std::uint8_t, 4> const& serial,
                 std::array<std::uint8_t, 2> const& batch, std::size_t length = 75);

// One exercise as the Linnet stores it, 23 bytes.
struct LinnetExercise {
    int number = 0;
    Hms duration;
    Ymd date;
    Hms start;
    Hms above, below; // time above the threshold, and at or below it
    unsigned kilocalories = 0;
    int fat = 0; // percent
    int average = 0, highest = 0;
    int hrmax = 0;
    int threshold = 0;
};
Bytes packLinnet(LinnetExercise const& exercise);

// One exercise as the Siskin stores it, 40 bytes.
struct SiskinExercise {
    int number = 0;
    Hms duration;
    Ymd date;
    Hms start;
    int codes = 0;
    std::array<Hms, 3> zones{};
    std::array<Band, 3> limits{};
    unsigned kilocalories = 0;
    int fat = 0; // percent
    int average = 0, highest = 0;
    int hrmax = 0;
    unsigned averageSpeed = 0, highestSpeed = 0; // tenths of km/h
    unsigned metres = 0;                         // 24 bits, least significant byte first
    int sensor = 0;                              // bit 0 one sensor, bit 1 the other
};
Bytes packSiskin(SiskinExercise const& exercise);

// One exercise as the Pipit stores it, 23 bytes.
struct PipitExercise {
    int number = 0;
    Hms duration;
    Hms start;
    Ymd date;
    unsigned kilocalories = 0;
    unsigned metres = 0; // 24 bits, least significant byte first
    std::array<Hms, 2> zones{};
    unsigned steps = 0;
};
Bytes packPipit(PipitExercise const& exercise);

// One day of the Pipit's activity records, 9 bytes.
struct Activity {
    Ymd date;
    int hours = 0, minutes = 0;
    unsigned energy = 0;
};
// A count byte, then the days.
Bytes packActivities(std::vector<Activity> const& days);

// The Siskin's cardio program, 47 bytes. Its energies are whole
// kilocalories in 16 bits each.
struct Cardio {
    bool running = false;
    int days = 0, exercises = 0, goal = 0;
    std::array<unsigned, 3> kilocalories{};
    unsigned targetKilocalories = 0;
    std::array<Hms, 3> times{};
    std::array<int, 4> bounds{}; // zone i from bounds[i] to bounds[i + 1]
};
Bytes packCardio(Cardio const& cardio);

// The unit clock: BCD second, minute, hour, then day, month, year less 1920.
Bytes packClock(Ymd const& date, Hms const& time);

} // namespace curlew

// A unit of the family: its user record, start-up logo, production record,
// fitness tests, usage record and exercise files. The Siskin adds the weekly
// summaries, the cardio program, the zone limits, the clock and the dual
// time; the Pipit the daily activity records. The debug code 0 that follows
// a logo write is answered, failed, or answered with a record that carries
// no message. A write changes what the matching read answers.
class CurlewDevice : public Device {
public:
    enum class DebugAnswer { Answered, Failed, Unanswered };
    // The Linnet answers two test slots always and keeps a 14-byte usage
    // record; the Siskin answers its tests by count and keeps 18 usage
    // bytes; the Pipit keeps a 13-byte user record written in 7 bytes, and
    // no usage record.
    enum class Model { Linnet, Siskin, Pipit };

    // 23- or 40-byte exercise records as set, the production record of 75
    // bytes, all zero; no weeks, tests or activity records; no cardio
    // program; the clock at 2000-01-01 00:00:00.
    explicit CurlewDevice(Model model = Model::Linnet);

    Record answer(Record const& request) override;
    std::chrono::milliseconds latency() const override;

    void setUser(curlew::Person const& person);
    Bytes user() const;
    void setLogo(Bytes const& logo);
    Bytes logo() const;
    // Sent as it is, whatever its length.
    void setProduction(Bytes const& record);
    // The stored tests; `count`, when given, replaces the count byte. The
    // Linnet's answer always holds two slots, the unused ones zero.
    void setTests(std::vector<curlew::Test> const& tests, std::optional<std::uint8_t> count = {});
    // Siskin and Pipit.
    void setSummary(std::vector<curlew::Week> const& weeks);
    void setCardio(curlew::Cardio const& cardio);
    Bytes cardio() const;
    void setZones(std::array<curlew::Band, 3> const& zones);
    Bytes zones() const;
    void setClock(curlew::Ymd const& date, curlew::Hms const& time);
    Bytes clock() const;
    void setDualTime(int halfHours);
    std::uint8_t dualTime() const;
    // The reply as it is: a count byte, then 9 bytes a day.
    void setActivities(Bytes const& reply);
    // File i is answered to File (6) with number i.
    void setFiles(std::vector<Bytes> const& files);
    void setDebug(DebugAnswer answer);
    void setLatency(std::chrono::milliseconds latency);
    // Every request with `code` gets a failed record until cleared.
    void failCode(std::uint16_t code, bool fail = true);
    // Every request with `code` gets a failed record that still carries the
    // answer's length, all zero, until cleared.
    void blankCode(std::uint16_t code, bool blank = true);
    // Reads of file `number` get a failed record until cleared.
    void failFile(std::uint8_t number, bool fail = true);

    std::vector<Logged> log() const;
    void clearLog();
    unsigned count(std::uint16_t code) const;

    // An Attach identification record: the firmware release digits (BCD
    // bytes 2-5, least significant first) and the file count (byte 6).
    static Bytes identification(std::array<std::uint8_t, 4> const& release, std::uint8_t files);

private:
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);
    std::optional<Bytes> siskin(std::uint16_t code, Bytes const& payload);

    Model model_;
    mutable std::mutex mutex_;
    Bytes user_;
    Bytes summary_{0};
    Bytes cardio_;
    Bytes zones_;
    Bytes clock_;
    std::uint8_t dual_ = 0;
    Bytes activities_{0};
    Bytes logo_;
    Bytes production_;
    Bytes tests_;
    std::vector<Bytes> files_;
    DebugAnswer debug_ = DebugAnswer::Answered;
    std::chrono::milliseconds latency_{0};
    std::set<std::uint16_t> failing_;
    std::set<std::uint16_t> blanking_;
    std::set<std::uint8_t> failingFiles_;
    std::vector<Logged> log_;
};

} // namespace orvodsim
