// The emulated Dunlin heart-rate monitor (link type 0, monitor type 3) and
// the simulator's own writer of what it stores: the exercise file (a 48-byte
// summary record, then a block of heart-rate samples, pause markers and
// fillers), the three strength workouts with their Tellik names, the
// strength result records, the 62 x 22 logo field, the relaxation tests and
// the cardio program. Written from the unit's record layouts; it shares
// nothing with the library, so that a misread layout fails a test.
//
// Requests are a 16-bit code (little-endian) and a payload, as for the rest
// of the Curlew family (curlew.h). Codes the unit does not know, malformed
// requests and codes set to fail get a failed record carrying the code.
#pragma once

#include "tools/orvod-sim/curlew.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvodsim {
namespace dunlin {

// Tellik, the unit's character set, for the characters of printable ASCII;
// any other character is written as the vertical line (71).
std::uint8_t tellikCode(char c);
// At most `length` bytes, up to the first 0xFF; codes without a character
// here read as '?'.
std::string untellik(std::uint8_t const* bytes, std::size_t length);

// The exercise's summary record.
struct Summary {
    int number = 0;
    curlew::Hms duration; // the hours may pass 23
    curlew::Ymd date;
    curlew::Hms start;
    curlew::Hms end;
    curlew::Ymd endDate;
    std::array<curlew::Hms, 3> zones{};
    std::array<curlew::Band, 3> limits{};
    unsigned kilocalories = 0;
    int fat = 0; // percent
    int average = 0, highest = 0;
    int hrmax = 0;
    unsigned averageSpeed = 0, highestSpeed = 0; // tenths of km/h
    unsigned metres = 0;                         // 24 bits, least significant byte first
    int sensor = 0;                              // bit 0 one sensor, bit 1 the other
};
constexpr std::size_t kSummaryLength = 48;
Bytes packSummary(Summary const& summary);

// A sample block, item by item.
class Block {
public:
    // One heart rate (0 to 252).
    Block& rate(int bpm);
    // A pause marker (254 start, 253 end) with its day, month, year less
    // 2000 and BCD second, minute, hour.
    Block& pauseStart(curlew::Ymd const& date, curlew::Hms const& time);
    Block& pauseEnd(curlew::Ymd const& date, curlew::Hms const& time);
    // A filler and the byte it hides.
    Block& filler(std::uint8_t hidden = 0);
    // Bytes as they are (a marker cut short, for instance).
    Block& raw(Bytes const& bytes);
    Bytes const& bytes() const { return bytes_; }

private:
    Block& marker(std::uint8_t code, curlew::Ymd const& date, curlew::Hms const& time);
    Bytes bytes_;
};

// The summary record followed by the sample block.
Bytes packFile(Summary const& summary, Block const& block = Block());

// One exercise of a strength workout.
struct Lift {
    std::string name;
    unsigned pounds = 0;
    int lower = 0, upper = 0, sets = 0;
};
struct Workout {
    std::string name;
    std::vector<Lift> lifts;
};
constexpr std::size_t kWorkoutHead = 64;
constexpr std::size_t kLiftLength = 36;
// The stored record: the index, the name in two 31-byte lines (0xFF after
// the text), the count at byte 63, then 36 bytes a lift: its name (0xFF
// after a shorter name, then zeros), the weight in pounds (16 bits), the
// repetitions' bounds and the sets.
Bytes packWorkout(int index, Workout const& workout);
// What a record holds, the name's two lines joined.
Workout unpackWorkout(Bytes const& record);

// One strength result: the workout and the exercise in it, and when it was
// done.
struct Result {
    int workout = 0, exercise = 0;
    curlew::Ymd startDate;
    curlew::Hms start;
    curlew::Ymd endDate;
    curlew::Hms end;
};
// A 16-bit count, then 13 bytes a result: workout, exercise, a spare byte,
// then start and end each as BCD second, minute, hour and a date word (day
// in bits 0-4, month in 5-8, year less 2000 in 9-15).
Bytes packResults(std::vector<Result> const& results);

// The logo field: pixel (x, y) is bit 64y + x of 184 bytes, counted from the
// top of its byte in the left 32 columns and from the bottom in the right.
constexpr unsigned kLogoColumns = 62;
constexpr unsigned kLogoRows = 22;
constexpr std::size_t kLogoLength = 184;
Bytes packLogo(curlew::Picture const& picture); // placed at the top left
curlew::Picture unpackLogo(Bytes const& field); // 62 x 22

// One relaxation test, 7 bytes.
struct Relaxation {
    curlew::Ymd date;
    int milliseconds = 0;
    int heartrate = 0;
    int hour = 0, minute = 0;
};
// A count byte, then the tests.
Bytes packRelaxations(std::vector<Relaxation> const& tests);

// The cardio program, 45 bytes. Its energies are whole kilocalories in 16
// bits each.
struct Cardio {
    bool running = false;
    int days = 0, exercises = 0, goal = 0;
    std::array<unsigned, 3> kilocalories{};
    unsigned targetKilocalories = 0;
    std::array<curlew::Hms, 3> times{};
    std::array<int, 4> bounds{}; // zone i from bounds[i] to bounds[i + 1]
};
Bytes packCardio(Cardio const& cardio);

} // namespace dunlin

// A Dunlin: its exercise files, answered whole or as the summary record
// alone to the two-byte file command (6); three strength workouts, read by
// index (18) and written (5) with the read that follows the write; the
// strength results (7); and the usage counters (8). Of the family's
// commands it keeps the fitness tests (1), the relaxation tests (2), the
// cardio program (read 4, written 3: the running flag and the goal), the
// logo (read 12, written 9), the user (read 14, written 13), the production
// record (16), the weekly summaries (20), the first day of the week (21),
// the sounds it was asked to play (22), and for the later firmware the
// clock (27, 28), the dual time (29, 30) and the zone limits (41, 42).
// Every write changes what the matching read answers.
class DunlinDevice : public Device {
public:
    // Three empty workouts (named by their place), no results, no files.
    DunlinDevice();

    Record answer(Record const& request) override;

    // File i is answered to the file command with number i.
    void setFiles(std::vector<Bytes> const& files);
    void setWorkout(int index, dunlin::Workout const& workout);
    // The record of workout `index` as it is, whatever its length.
    void setWorkoutRecord(int index, Bytes const& record);
    Bytes workoutRecord(int index) const;
    void setResults(std::vector<dunlin::Result> const& results);
    // The result reply as it is.
    void setResultRecords(Bytes const& reply);
    // Every request with `code` gets a failed record until cleared.
    void failCode(std::uint16_t code, bool fail = true);
    // Reads of file `number` get a failed record until cleared.
    void failFile(std::uint8_t number, bool fail = true);

    void setTests(std::vector<curlew::Test> const& tests);
    void setRelaxations(std::vector<dunlin::Relaxation> const& tests);
    // The relaxation reply as it is.
    void setRelaxationRecords(Bytes const& reply);
    void setCardio(dunlin::Cardio const& cardio);
    Bytes cardio() const;
    void setLogo(Bytes const& field);
    Bytes logo() const;
    void setUser(curlew::Person const& person);
    Bytes user() const;
    void setProduction(Bytes const& record);
    void setSummary(std::vector<curlew::Week> const& weeks);
    // The stored first-day byte (taken modulo 3: Monday, Saturday, Sunday).
    void setFirstDay(std::uint8_t byte);
    // The sound bytes asked for, in order.
    std::vector<std::uint8_t> sounds() const;
    void setClock(curlew::Ymd const& date, curlew::Hms const& time);
    Bytes clock() const;
    void setDualTime(int halfHours);
    std::uint8_t dualTime() const;
    void setZones(std::array<curlew::Band, 3> const& zones);
    Bytes zones() const;

    std::vector<Logged> log() const;
    void clearLog();
    unsigned count(std::uint16_t code) const;

private:
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);

    mutable std::mutex mutex_;
    std::vector<Bytes> files_;
    std::array<Bytes, 3> workouts_;
    Bytes results_;
    Bytes tests_{0};
    Bytes relaxations_{0};
    Bytes cardio_;
    Bytes logo_;
    Bytes user_;
    Bytes production_;
    Bytes summary_{0};
    std::uint8_t firstDay_ = 0;
    std::vector<std::uint8_t> sounds_;
    Bytes clock_;
    std::uint8_t dual_ = 0;
    Bytes zones_;
    std::set<std::uint16_t> failing_;
    std::set<std::uint8_t> failingFiles_;
    std::vector<Logged> log_;
};

} // namespace orvodsim
