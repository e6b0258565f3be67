// The emulated Finch cycling computer (link type 1, monitor type 6) and the
// pieces the other units of its family reuse: the store of addressed
// settings with their change stamps, the unit clock and the packing of
// times these units use.
//
// A request is a 16-bit command code (little-endian) and a payload; a reply
// carries the same code and a payload of the exact length the command
// implies. Codes the unit does not know get a failed record.
#pragma once

#include "tools/orvod-sim/device.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace orvodsim {

// A calendar moment of a unit clock, to the second.
struct Civil {
    int year = 2000;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(Civil const& other) const;
};

// Seconds since 1970-01-01 00:00:00 and back.
long long secondsOf(Civil const& moment);
Civil civilOf(long long seconds);

// A unit's own clock: set to a moment, it runs with the host's steady clock
// unless frozen. Its owner guards it with its own lock.
class UnitClock {
public:
    explicit UnitClock(Civil const& start);
    void set(Civil const& moment);
    void freeze(bool frozen) { frozen_ = frozen; }
    Civil now() const;

private:
    long long seconds_ = 0; // at anchor_
    std::chrono::steady_clock::time_point anchor_;
    bool frozen_ = false;
};

std::uint8_t bcd(int value);
int unbcd(std::uint8_t byte);

// The 5-byte change stamp: BCD second, minute, hour, then a little-endian
// word of day (bits 0-4), month (5-8) and year - 1920 (9-15).
Bytes packStamp(Civil const& moment);
// Empty for a date word of 0 (never changed).
std::optional<Civil> unpackStamp(std::uint8_t const* stamp);

// The 6-byte change time of the Wren: BCD second, minute, hour, then plain
// day, month and year - 1920.
Bytes packChangeTime(Civil const& moment);
// Empty when day and month are both 0 (never changed).
std::optional<Civil> unpackChangeTime(std::uint8_t const* time);

// Settings as a unit keeps them: per read code (and, for per-bike settings,
// per bike) the value bytes and, where the unit stamps them, the time of the
// last change. A write code is routed to the read code it changes; each
// write stamps the setting afresh. The Finch family's units keep 5-byte
// stamps, the Wren 6-byte change times.
class SettingsStore {
public:
    static constexpr int Whole = -1; // a setting that is not per bike
    enum class Stamps { Packed, ChangeTimes };

    explicit SettingsStore(Stamps stamps = Stamps::Packed) : stamps_(stamps) {}

    // A setting answered by `read` (for `index`, taken from request byte 0).
    void define(std::uint16_t read, Bytes value, bool stamped, int index = Whole);
    // Write `write` changes `read`: its payload, less `skip` leading bytes
    // (after byte 0 names the bike when `indexed`), is stored from byte `at`
    // of the value on; the lengths must match exactly.
    void route(std::uint16_t write, std::uint16_t read, bool indexed = false, std::size_t skip = 0,
               std::size_t at = 0);

    bool reads(std::uint16_t code) const;
    bool writes(std::uint16_t code) const;
    // The reply payload (value, then the stamp where kept); none when the
    // request does not name a setting or has the wrong length.
    std::optional<Bytes> read(std::uint16_t code, Bytes const& payload) const;
    // False when the payload does not fit the setting.
    bool write(std::uint16_t code, Bytes const& payload, Civil const& now);

    // Replaces a stored value of the same length, or its stamp (5 bytes, or
    // 6 for change times).
    void set(std::uint16_t read, Bytes value, int index = Whole);
    void restamp(std::uint16_t read, Bytes stamp, int index = Whole);

    Bytes value(std::uint16_t read, int index = Whole) const;
    std::optional<Civil> stamp(std::uint16_t read, int index = Whole) const;

private:
    struct Setting {
        Bytes value;
        bool stamped = false;
        Bytes stamp = Bytes(5, 0);
    };
    struct Route {
        std::uint16_t read;
        bool indexed;
        std::size_t skip;
        std::size_t at;
    };
    Bytes fresh(Civil const& now) const;

    Stamps stamps_;
    std::map<std::pair<std::uint16_t, int>, Setting> settings_;
    std::map<std::uint16_t, Route> routes_;
};

// What the unit was asked, in order.
struct Logged {
    std::uint16_t code = 0;
    Bytes payload;
    std::uint32_t primary = 0;
    std::uint32_t secondary = 0;
    std::uint8_t flags = 0;
    std::vector<Bytes> followers; // each a code and its payload
};

// The request framing the family's units share: a 16-bit command code
// (little-endian) ahead of the payload.
std::uint16_t codeOf(Bytes const& message);
Bytes withCode(std::uint16_t code, Bytes const& payload);

// A request as a unit of the family takes it in: logged, and split into its
// code and payload. `reply` is a plain successful reply without a message;
// when the message is too short to carry a code, `coded` is false and
// `reply` is already the failed reply to send.
struct Opened {
    bool coded = false;
    std::uint16_t code = 0;
    Bytes payload;
    Record reply;
};
Opened openRequest(Record const& request, std::vector<Logged>& log);

// A unit's answer to one coded request: its reply payload, or none to fail it.
using Responder = std::function<std::optional<Bytes>(std::uint16_t, Bytes const&)>;

// Puts the answer to an opened request into its reply: the failed reply (no
// payload) when the code is among `failing` or `respond` gives none. False
// when it failed, and the reply is then complete.
bool answerOpened(Opened& opened, std::set<std::uint16_t> const& failing, Responder const& respond);

// Answers the requests that follow the first in one exchange, each after the
// one before, a failing one with its bare code.
void answerFollowers(Record const& request, Record& reply, std::set<std::uint16_t> const& failing,
                     Responder const& respond);

// The codes whose replies a unit of the family marks failed while they still
// carry the whole answer it would give otherwise: a reader must not take it
// for valid. Its owner guards it with its own lock.
class WholeFailures {
public:
    void mark(std::uint16_t code, bool on);
    // Sets the failed word of `reply` when its request's code is marked.
    void apply(std::uint16_t code, Record& reply) const;

private:
    std::set<std::uint16_t> codes_;
};

// The exercise files of a unit of the family after the Finch, served by
// FileSize (178: the file number; the size as 32 bits) and File (179: the
// file number, offset as 32 bits and length as 16; the bytes cut exactly as
// asked, zeros beyond the end of the file). A header read is a File read of
// `header` bytes at offset 0; the n-th of them can be made to fail. Its
// owner guards it with its own lock.
class ExerciseFiles {
public:
    explicit ExerciseFiles(std::size_t header) : header_(header) {}
    // Whether `code` is one of the two.
    static bool serves(std::uint16_t code) { return code == 178 || code == 179; }
    // None for a request that names no file or has the wrong length.
    std::optional<Bytes> answer(std::uint16_t code, Bytes const& payload);
    void set(std::vector<Bytes> files) { files_ = std::move(files); }
    // How many files there are.
    std::size_t size() const { return files_.size(); }
    // Appends a file; gives its number.
    std::size_t add(Bytes file) {
        files_.push_back(std::move(file));
        return files_.size() - 1;
    }
    // Fails the n-th header read from now on (counted from 1); 0 fails none.
    void failHeader(unsigned n);

private:
    std::size_t header_;
    std::vector<Bytes> files_;
    unsigned headerReads_ = 0;
    unsigned failHeader_ = 0;
};

class FinchDevice : public Device {
public:
    enum class Distortion { Short, Long, WrongCode };

    FinchDevice();

    Record answer(Record const& request) override;
    std::chrono::milliseconds latency() const override;

    // The clock runs from `now` on, or stands at it when `frozen`.
    void setClock(Civil const& now, bool frozen = false);
    Civil clock() const;
    // Bytes 7-13 of the production record, which name the unit.
    void setSerial(Bytes const& serial);
    void setLatency(std::chrono::milliseconds latency);
    // The n-th request from now (1: the next) gets a failed record.
    void failRequest(unsigned n);
    // The next reply is one byte short, one byte long, or has another code.
    void distort(Distortion distortion);
    // Every reply to `code` is marked failed but carries its whole answer,
    // until cleared.
    void failWhole(std::uint16_t code, bool fail = true);

    std::vector<Logged> log() const;
    unsigned count(std::uint16_t code) const;
    // The 12-hour flag as the unit holds it.
    bool twelveHour() const;
    SettingsStore store() const;
    // Puts a setting as the unit holds it: the value (of its stored length)
    // with that change stamp, or the never-changed stamp.
    void set(std::uint16_t read, Bytes const& value, int index = SettingsStore::Whole,
             std::optional<Civil> const& stamp = std::nullopt);

    // An Attach identification record: firmware release digits (BCD bytes
    // 2-5, least significant first) and the exercise count (byte 6).
    static Bytes identification(std::uint8_t const (&release)[4], std::uint8_t count);
    // The same with this unit's file count.
    Bytes attachment(std::uint8_t const (&release)[4]) const;

    // Adds an exercise file, served by File Size (178) and File (179); gives
    // its file number.
    std::size_t addFile(Bytes file);
    // The n-th header read (File at offset 0 for 116 bytes) from now (1: the
    // next) gets a failed record.
    void failHeader(unsigned n);

private:
    std::optional<Bytes> respond(std::uint16_t code, Bytes const& payload);

    mutable std::mutex mutex_;
    SettingsStore store_;
    UnitClock clock_{Civil{2009, 5, 1, 12, 0, 0}};
    Bytes production_;
    std::chrono::milliseconds latency_{0};
    unsigned failIn_ = 0;
    std::optional<Distortion> distortion_;
    WholeFailures wholeFailures_;
    std::vector<Logged> log_;
    std::vector<Bytes> files_;
    unsigned failHeaderIn_ = 0;
};

} // namespace orvodsim
