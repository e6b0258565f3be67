// The Dunlin's record writer and the emulated unit.
#include "tools/orvod-sim/dunlin.h"

#include <algorithm>

namespace orvodsim {
namespace dunlin {

namespace {

// Packs plain structs into the byte records a Dunlin stores, unpacks workouts and logos again, and
// answers requests from those records. The device keeps its state as ready reply bytes: most
// setters pack into them or replace them, reads hand them back, and writes overwrite them. A
// request goes from answer to respond, and its follow-up messages are then served from the state
// the first one left. One mutex guards all of this; respond runs with it held, so it must not call
// the public setters or getters, which lock it themselves.
std::uint8_t dunlinByte(long value) {
    // Keeps the low eight bits, so 300 (0x12C) becomes 0x2C; wider fields are written by shifting
    // the value and calling this once for each byte.
    return static_cast<std::uint8_t>(value & 0xFF);
}

void dunlinAppend(Bytes& to, Bytes const& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Printable ASCII in the unit's table: each range of characters and the
// code of its first one.
struct TellikRange {
    char first, last;
    std::uint8_t code;
};
// Read in both directions, so the ranges must overlap neither in characters nor in codes. They
// cover the 95 printable characters with codes 0 to 95, leaving out 36.
TellikRange const kTellikRanges[] = {
    {'0', '9', 0}, {'A', 'Z', 10}, {' ', ' ', 37}, {'[', '~', 38}, {'!', '/', 74}, {':', '@', 89},
};

// `text` in a field of `length` bytes from `at` on; returns the characters
// written.
std::size_t dunlinText(Bytes& record, std::size_t at, std::string const& text, std::size_t length) {
    // Longer text is cut. Bytes after a shorter text are left alone, so the caller has to provide
    // the 0xFF that ends it, and the record must already be large enough.
    std::size_t const written = std::min(text.size(), length);
    for (std::size_t i = 0; i < written; ++i)
        record[at + i] = tellikCode(text[i]);
    return written;
}

// BCD second, minute, hour, then the date word.
void dunlinMoment(Bytes& record, curlew::Ymd const& date, curlew::Hms const& time) {
    dunlinAppend(record, curlew::packHms(time));
    // For 14 December 2026 this is 14 | 12 << 5 | 26 << 9 = 0x358E, stored as 0x8E, 0x35. Seven
    // bits for the year reach from 2000 to 2127.
    unsigned const word = static_cast<unsigned>(date.day) | static_cast<unsigned>(date.month) << 5 |
                          static_cast<unsigned>(date.year - 2000) << 9;
    record.push_back(dunlinByte(word));
    record.push_back(dunlinByte(word >> 8));
}

} // namespace

std::uint8_t tellikCode(char c) {
    // 'C' gives 10 + 2 = 12. Lower case lies in the range from '[', so 'a' gives 38 + 6 = 44.
    for (TellikRange const& range : kTellikRanges)
        if (c >= range.first && c <= range.last)
            return static_cast<std::uint8_t>(range.code + (c - range.first));
    // The code of '|' itself (38 + 33), so a replaced character reads back as '|' and not as '?'.
    return 71;
}

std::string untellik(std::uint8_t const* bytes, std::size_t length) {
    std::string text;
    // The length is tested before the byte is read, so a field filled to its end needs no 0xFF.
    for (std::size_t i = 0; i < length && bytes[i] != 0xFF; ++i) {
        char found = '?';
        for (TellikRange const& range : kTellikRanges)
            if (bytes[i] >= range.code && bytes[i] <= range.code + (range.last - range.first))
                found = static_cast<char>(range.first + (bytes[i] - range.code));
        text.push_back(found);
    }
    return text;
}

Bytes packSummary(Summary const& s) {
    // Fields are appended in record order, so a byte added or dropped moves all that follow. There
    // are 16 bytes before the zones, then 9 of zones, 6 of limits, 2 of energy, 4 single values, 4
    // of speeds, 3 of distance, the sensor byte and 3 of end date: 48, the length at which respond
    // cuts off a summary.
    Bytes record{dunlinByte(s.number), 0, 0};
    dunlinAppend(record, curlew::packHms(s.duration));
    dunlinAppend(record, curlew::packYmd(s.date));
    dunlinAppend(record, curlew::packHms(s.start));
    dunlinAppend(record, curlew::packHms(s.end));
    record.push_back(0);
    for (curlew::Hms const& zone : s.zones)
        dunlinAppend(record, curlew::packHms(zone));
    for (curlew::Band const& band : s.limits) {
        record.push_back(dunlinByte(band.lower));
        record.push_back(dunlinByte(band.upper));
    }
    record.push_back(dunlinByte(s.kilocalories));
    record.push_back(dunlinByte(s.kilocalories >> 8));
    for (int value : {s.fat, s.average, s.highest, s.hrmax})
        record.push_back(dunlinByte(value));
    for (unsigned speed : {s.averageSpeed, s.highestSpeed}) {
        record.push_back(dunlinByte(speed));
        record.push_back(dunlinByte(speed >> 8));
    }
    // 30050 metres (0x7562) become 0x62, 0x75, 0x00.
    for (int shift : {0, 8, 16})
        record.push_back(dunlinByte(s.metres >> shift));
    record.push_back(dunlinByte(s.sensor));
    dunlinAppend(record, curlew::packYmd(s.endDate));
    return record;
}

// The value is not checked: 253, 254 and 255 would come out as the codes of a pause end, a pause
// start and a filler. Like the other item methods it returns the block, so that calls can be
// chained.
Block& Block::rate(int bpm) {
    bytes_.push_back(dunlinByte(bpm));
    return *this;
}

// Seven bytes, with the date before the time and the date as three separate bytes; dunlinMoment,
// used for strength results, has the time first and the date in one word.
Block& Block::marker(std::uint8_t code, curlew::Ymd const& date, curlew::Hms const& time) {
    bytes_.push_back(code);
    dunlinAppend(bytes_, curlew::packYmd(date));
    dunlinAppend(bytes_, curlew::packHms(time));
    return *this;
}

Block& Block::pauseStart(curlew::Ymd const& date, curlew::Hms const& time) {
    return marker(254, date, time);
}

Block& Block::pauseEnd(curlew::Ymd const& date, curlew::Hms const& time) {
    return marker(253, date, time);
}

Block& Block::filler(std::uint8_t hidden) {
    bytes_.push_back(255);
    bytes_.push_back(hidden);
    return *this;
}

Block& Block::raw(Bytes const& bytes) {
    dunlinAppend(bytes_, bytes);
    return *this;
}

// The summary has to come first, because respond serves the summary-only read from the front of
// the same bytes.
Bytes packFile(Summary const& summary, Block const& block) {
    Bytes file = packSummary(summary);
    dunlinAppend(file, block.bytes());
    return file;
}

Bytes packWorkout(int index, Workout const& workout) {
    // Sized once for the head and all lifts, since the code below writes by offset: two lifts make
    // 64 + 72 = 136 bytes.
    Bytes record(kWorkoutHead + kLiftLength * workout.lifts.size(), 0);
    record[0] = dunlinByte(index);
    // Covers bytes 1 to 62, both name lines, so any text shorter than its line is already followed
    // by 0xFF.
    std::fill(record.begin() + 1, record.begin() + 63, 0xFF);
    std::size_t const first = dunlinText(record, 1, workout.name, 31);
    // A 40-character name puts 31 characters at byte 1 and the other 9 at byte 32; whatever goes
    // beyond 62 is dropped.
    if (workout.name.size() > first)
        dunlinText(record, 32, workout.name.substr(first), 31);
    record[63] = dunlinByte(static_cast<long>(workout.lifts.size()));
    for (std::size_t i = 0; i < workout.lifts.size(); ++i) {
        Lift const& lift = workout.lifts[i];
        std::size_t const at = kWorkoutHead + kLiftLength * i;
        std::size_t const written = dunlinText(record, at, lift.name, 31);
        // A full name takes no end mark, as the byte after it is the low byte of the weight.
        if (written < 31)
            record[at + written] = 0xFF;
        record[at + 31] = dunlinByte(lift.pounds);
        record[at + 32] = dunlinByte(lift.pounds >> 8);
        record[at + 33] = dunlinByte(lift.lower);
        record[at + 34] = dunlinByte(lift.upper);
        record[at + 35] = dunlinByte(lift.sets);
    }
    return record;
}

// Expects a record as packWorkout lays it out: the whole 64-byte head, then 36 bytes for each lift
// counted at byte 63. Names come back shortened to what their fields hold.
Workout unpackWorkout(Bytes const& record) {
    Workout workout;
    workout.name = untellik(record.data() + 1, 31) + untellik(record.data() + 32, 31);
    for (std::size_t i = 0; i < record.at(63); ++i) {
        std::size_t const at = kWorkoutHead + kLiftLength * i;
        Lift lift;
        lift.name = untellik(record.data() + at, 31);
        lift.pounds = static_cast<unsigned>(record.at(at + 31) | record.at(at + 32) << 8);
        lift.lower = record.at(at + 33);
        lift.upper = record.at(at + 34);
        lift.sets = record.at(at + 35);
        workout.lifts.push_back(lift);
    }
    return workout;
}

Bytes packResults(std::vector<Result> const& results) {
    // The count goes low byte first, so 300 results start with 0x2C, 0x01. No results give two
    // zero bytes, which is the reply the constructor stores.
    Bytes reply{dunlinByte(static_cast<long>(results.size())),
                dunlinByte(static_cast<long>(results.size() >> 8))};
    for (Result const& result : results) {
        reply.push_back(dunlinByte(result.workout));
        reply.push_back(dunlinByte(result.exercise));
        reply.push_back(0);
        dunlinMoment(reply, result.startDate, result.start);
        dunlinMoment(reply, result.endDate, result.end);
    }
    return reply;
}

namespace {
// A row takes 64 bits though only 62 columns are used, so row y starts at byte 8y. The last pixel
// (61, 21) falls in byte 175, and the final 8 of the 184 bytes stay zero.
std::size_t dunlinLogoByte(unsigned x, unsigned y) {
    return (64 * y + x) / 8;
}
std::uint8_t dunlinLogoMask(unsigned x, unsigned y) {
    unsigned const bit = (64 * y + x) % 8;
    // Column 1 gives 0x80 >> 1 = 0x40, while column 33, also bit 1 of its byte, gives 1 << 1 =
    // 0x02. Packing and unpacking share this mask, so they cannot disagree on the bit order.
    return dunlinByte(x < 32 ? 0x80 >> bit : 1 << bit);
}
} // namespace

Bytes packLogo(curlew::Picture const& picture) {
    Bytes field(kLogoLength, 0);
    // Bounded by the picture and by the field: a larger picture loses its right and bottom edges,
    // a smaller one leaves the rest blank.
    for (unsigned y = 0; y < picture.height && y < kLogoRows; ++y)
        for (unsigned x = 0; x < picture.width && x < kLogoColumns; ++x)
            if (picture.at(x, y))
                field[dunlinLogoByte(x, y)] |= dunlinLogoMask(x, y);
    return field;
}

// The result has the full field size whatever picture was packed, as the field does not record
// one. A field too short for the last row makes at throw std::out_of_range.
curlew::Picture unpackLogo(Bytes const& field) {
    curlew::Picture picture;
    picture.width = kLogoColumns;
    picture.height = kLogoRows;
    picture.dark.assign(kLogoColumns * kLogoRows, false);
    for (unsigned y = 0; y < kLogoRows; ++y)
        for (unsigned x = 0; x < kLogoColumns; ++x)
            picture.dark[y * kLogoColumns + x] =
                (field.at(dunlinLogoByte(x, y)) & dunlinLogoMask(x, y)) != 0;
    return picture;
}

Bytes packRelaxations(std::vector<Relaxation> const& tests) {
    Bytes reply{dunlinByte(static_cast<long>(tests.size()))};
    for (Relaxation const& test : tests) {
        dunlinAppend(reply, curlew::packYmd(test.date));
        reply.push_back(dunlinByte(test.milliseconds));
        reply.push_back(dunlinByte(test.heartrate));
        // The minute goes before the hour, both in BCD, while the two measured values above are
        // plain bytes.
        reply.push_back(bcd(test.minute));
        reply.push_back(bcd(test.hour));
    }
    return reply;
}

Bytes packCardio(Cardio const& cardio) {
    // Written by offset into zeros, so bytes 1, 2, 23 to 28 and 33 to 44 stay zero. respond relies
    // on the running flag being at 0 and the goal at 5 when it takes a cardio write.
    Bytes record(45, 0);
    record[0] = cardio.running ? 1 : 0;
    record[3] = dunlinByte(cardio.days);
    record[4] = dunlinByte(cardio.exercises);
    record[5] = dunlinByte(cardio.goal);
    for (std::size_t i = 0; i < 3; ++i) {
        // Energies lie at 6, 8 and 10, low byte first, and the times at 14, 17 and 20. The target
        // goes between them at 12, so 18000 (0x4650) is stored as 0x50, 0x46.
        record[6 + 2 * i] = dunlinByte(cardio.kilocalories[i]);
        record[7 + 2 * i] = dunlinByte(cardio.kilocalories[i] >> 8);
        Bytes const time = curlew::packHms(cardio.times[i]);
        std::copy(time.begin(), time.end(), record.begin() + 14 + 3 * static_cast<long>(i));
    }
    record[12] = dunlinByte(cardio.targetKilocalories);
    record[13] = dunlinByte(cardio.targetKilocalories >> 8);
    for (std::size_t i = 0; i < 4; ++i)
        record[29 + i] = dunlinByte(cardio.bounds[i]);
    return record;
}

} // namespace dunlin

namespace {

// The Dunlin's own command codes.
enum : std::uint16_t {
    kDunlinTests = 1,
    kDunlinRelaxations = 2,
    kDunlinCardioWrite = 3,
    kDunlinCardioRead = 4,
    kDunlinWorkoutWrite = 5,
    kDunlinFile = 6,
    kDunlinResults = 7,
    kDunlinUsage = 8,
    kDunlinLogoWrite = 9,
    kDunlinLogoRead = 12,
    kDunlinUserWrite = 13,
    kDunlinUserRead = 14,
    kDunlinProduction = 16,
    kDunlinWorkoutRead = 18,
    kDunlinSummary = 20,
    kDunlinFirstDay = 21,
    kDunlinSound = 22,
    kDunlinClockWrite = 27,
    kDunlinClockRead = 28,
    kDunlinDualWrite = 29,
    kDunlinDualRead = 30,
    kDunlinZonesRead = 41,
    kDunlinZonesWrite = 42,
};

// The reply of a read without payload.
std::optional<Bytes> dunlinHeld(Bytes const& payload, Bytes const& held) {
    // A read that carries a payload counts as malformed and is refused, even if the code is known.
    return payload.empty() ? std::optional<Bytes>(held) : std::nullopt;
}

// Takes a write of exactly `length` bytes into `held`.
std::optional<Bytes> dunlinStore(Bytes const& payload, std::size_t length, Bytes& held) {
    // The length is checked before the copy, so a refused write leaves the held bytes as they
    // were. The empty Bytes returned afterwards means success without data, unlike std::nullopt.
    if (payload.size() != length)
        return std::nullopt;
    held = payload;
    return Bytes();
}

} // namespace

// Gives the stored replies a usable default, so that most reads succeed before a test sets
// anything. Exercise files are the exception: files_ starts empty, and file reads are refused
// until setFiles is called.
DunlinDevice::DunlinDevice()
    : results_(dunlin::packResults({})), cardio_(dunlin::packCardio({})),
      logo_(dunlin::kLogoLength, 0), user_(curlew::packPerson(curlew::Person{})),
      production_(75, 0), clock_(curlew::packClock({2000, 1, 1}, {0, 0, 0})),
      zones_(curlew::packZones({{{100, 119}, {120, 139}, {140, 160}}})) {
    // The names count from 1 and the indexes from 0, so "PLACE 1" is workout 0. Without lifts each
    // record is just the 64-byte head.
    for (int i = 0; i < 3; ++i)
        workouts_[static_cast<std::size_t>(i)] =
            dunlin::packWorkout(i, {"PLACE " + std::to_string(i + 1), {}});
}

Record DunlinDevice::answer(Record const& request) {
    // Held for the whole exchange, so a setter called from a test's thread cannot slip in between
    // a write and the read that follows it.
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    Record& reply = opened.reply;
    Responder const responder = [this](std::uint16_t code, Bytes const& payload) { return respond(code, payload); };
    // On false the reply is returned as it stands and the follow-up messages are not served.
    if (!answerOpened(opened, failing_, responder))
        return reply;
    // The read a workout write carries answers with what the write stored.
    answerFollowers(request, reply, failing_, responder);
    return reply;
}

// Serves one code from the stored bytes. std::nullopt refuses the request, while an empty Bytes
// accepts it without data, as the writes do. Writes check the payload's size before touching any
// state, so a refused one changes nothing.
std::optional<Bytes> DunlinDevice::respond(std::uint16_t code, Bytes const& payload) {
    switch (code) {
    case kDunlinFile: {
        // Byte 1: 0 the whole file, 1 its summary record alone.
        if (payload.size() != 2 || payload[1] > 1 || payload[0] >= files_.size() ||
            failingFiles_.count(payload[0]) != 0)
            return std::nullopt;
        Bytes const& file = files_[payload[0]];
        if (payload[1] == 0)
            return file;
        // A stored file shorter than 48 bytes is returned whole instead of being read past its
        // end.
        return Bytes(file.begin(), file.begin() + std::min(file.size(), dunlin::kSummaryLength));
    }
    case kDunlinWorkoutRead:
        if (payload.size() != 1 || payload[0] >= workouts_.size())
            return std::nullopt;
        return workouts_[payload[0]];
    case kDunlinWorkoutWrite: {
        // The first test makes sure byte 63 exists before the last one uses it as the lift count.
        // With two lifts exactly 136 bytes are accepted.
        if (payload.size() < dunlin::kWorkoutHead || payload[0] >= workouts_.size() ||
            payload.size() != dunlin::kWorkoutHead + dunlin::kLiftLength * payload[63])
            return std::nullopt;
        // Kept as sent, with the index byte that chose the slot, so a later read returns the same
        // bytes.
        workouts_[payload[0]] = payload;
        return Bytes();
    }
    case kDunlinResults:
        return payload.empty() ? std::optional<Bytes>(results_) : std::nullopt;
    case kDunlinUsage:
        // Counters the unit keeps; nobody reads them.
        return payload.empty() ? std::optional<Bytes>(Bytes(22, 3)) : std::nullopt;
    case kDunlinTests:
        return dunlinHeld(payload, tests_);
    case kDunlinRelaxations:
        return dunlinHeld(payload, relaxations_);
    case kDunlinCardioRead:
        return dunlinHeld(payload, cardio_);
    case kDunlinCardioWrite:
        // The running flag and the goal; the second flag is the unit's own.
        if (payload.size() != 3)
            return std::nullopt;
        // The payload 1, 0, 2 sets byte 0 to 1 and byte 5 to 2; the rest of the program keeps its
        // values.
        cardio_[0] = payload[0];
        cardio_[5] = payload[2];
        return Bytes();
    case kDunlinLogoRead:
        return dunlinHeld(payload, logo_);
    case kDunlinLogoWrite:
        return dunlinStore(payload, dunlin::kLogoLength, logo_);
    case kDunlinUserRead:
        return dunlinHeld(payload, user_);
    case kDunlinUserWrite:
        // The person is kept; the flags byte is not.
        if (payload.size() != 12)
            return std::nullopt;
        // Eleven of the twelve bytes are copied, so whatever user_ holds from byte 11 on outlives
        // the write.
        std::copy(payload.begin(), payload.begin() + 11, user_.begin());
        return Bytes();
    case kDunlinProduction:
        return dunlinHeld(payload, production_);
    case kDunlinSummary:
        return dunlinHeld(payload, summary_);
    case kDunlinFirstDay:
        // The braces make one byte with this value; parentheses would make a vector of that many
        // zeros.
        return dunlinHeld(payload, Bytes{firstDay_});
    case kDunlinSound:
        if (payload.size() != 1)
            return std::nullopt;
        // Appended, so repeated sounds stay visible in the order they were asked for.
        sounds_.push_back(payload[0]);
        return Bytes();
    case kDunlinClockRead:
        return dunlinHeld(payload, clock_);
    case kDunlinClockWrite:
        // The stored clock does not advance: reads return these six bytes until the next write or
        // setClock.
        return dunlinStore(payload, 6, clock_);
    case kDunlinDualRead:
        return dunlinHeld(payload, Bytes{dual_});
    case kDunlinDualWrite:
        if (payload.size() != 1)
            return std::nullopt;
        dual_ = payload[0];
        return Bytes();
    case kDunlinZonesRead:
        return dunlinHeld(payload, zones_);
    case kDunlinZonesWrite:
        return dunlinStore(payload, 4, zones_);
    // Unknown codes are refused in the same way as malformed requests.
    default:
        return std::nullopt;
    }
}

// Replaces the whole list, and a file's position becomes its number. Numbers marked by failFile
// stay marked for the new files.
void DunlinDevice::setFiles(std::vector<Bytes> const& files) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_ = files;
}

void DunlinDevice::setWorkout(int index, dunlin::Workout const& workout) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Only 0 to 2 are valid. A negative index turns into a huge one in the cast, so at throws for
    // it as well.
    workouts_.at(static_cast<std::size_t>(index)) = dunlin::packWorkout(index, workout);
}

void DunlinDevice::setWorkoutRecord(int index, Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    workouts_.at(static_cast<std::size_t>(index)) = record;
}

// Returns a copy made under the lock, so the caller can examine it while further requests are
// answered.
Bytes DunlinDevice::workoutRecord(int index) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return workouts_.at(static_cast<std::size_t>(index));
}

void DunlinDevice::setResults(std::vector<dunlin::Result> const& results) {
    std::lock_guard<std::mutex> hold(mutex_);
    results_ = dunlin::packResults(results);
}

void DunlinDevice::setResultRecords(Bytes const& reply) {
    std::lock_guard<std::mutex> hold(mutex_);
    results_ = reply;
}

// The codes form a set, so marking one twice is undone by a single clear, and clearing an unmarked
// code does nothing.
void DunlinDevice::failCode(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failing_.insert(code);
    else
        failing_.erase(code);
}

void DunlinDevice::failFile(std::uint8_t number, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failingFiles_.insert(number);
    else
        failingFiles_.erase(number);
}

void DunlinDevice::setTests(std::vector<curlew::Test> const& tests) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Starts a new reply with the count, which drops earlier tests; the records follow in the
    // order given.
    tests_ = Bytes{static_cast<std::uint8_t>(tests.size())};
    for (curlew::Test const& test : tests) {
        Bytes const record = curlew::packTest(test);
        tests_.insert(tests_.end(), record.begin(), record.end());
    }
}

void DunlinDevice::setRelaxations(std::vector<dunlin::Relaxation> const& tests) {
    std::lock_guard<std::mutex> hold(mutex_);
    relaxations_ = dunlin::packRelaxations(tests);
}

void DunlinDevice::setRelaxationRecords(Bytes const& reply) {
    std::lock_guard<std::mutex> hold(mutex_);
    relaxations_ = reply;
}

void DunlinDevice::setCardio(dunlin::Cardio const& cardio) {
    std::lock_guard<std::mutex> hold(mutex_);
    cardio_ = dunlin::packCardio(cardio);
}

Bytes DunlinDevice::cardio() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return cardio_;
}

// Takes the field as it is, without the 184-byte check a logo write goes through; packLogo makes a
// suitable one.
void DunlinDevice::setLogo(Bytes const& field) {
    std::lock_guard<std::mutex> hold(mutex_);
    logo_ = field;
}

Bytes DunlinDevice::logo() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return logo_;
}

void DunlinDevice::setUser(curlew::Person const& person) {
    std::lock_guard<std::mutex> hold(mutex_);
    user_ = curlew::packPerson(person);
}

Bytes DunlinDevice::user() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return user_;
}

void DunlinDevice::setProduction(Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    production_ = record;
}

void DunlinDevice::setSummary(std::vector<curlew::Week> const& weeks) {
    std::lock_guard<std::mutex> hold(mutex_);
    summary_ = curlew::packSummary(weeks);
}

void DunlinDevice::setFirstDay(std::uint8_t byte) {
    std::lock_guard<std::mutex> hold(mutex_);
    firstDay_ = byte;
}

std::vector<std::uint8_t> DunlinDevice::sounds() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return sounds_;
}

void DunlinDevice::setClock(curlew::Ymd const& date, curlew::Hms const& time) {
    std::lock_guard<std::mutex> hold(mutex_);
    clock_ = curlew::packClock(date, time);
}

Bytes DunlinDevice::clock() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return clock_;
}

// Takes half hours but stores the packed byte, which is also what dualTime returns. A write from
// the program stores its byte directly.
void DunlinDevice::setDualTime(int halfHours) {
    std::lock_guard<std::mutex> hold(mutex_);
    dual_ = curlew::packDualTime(halfHours);
}

std::uint8_t DunlinDevice::dualTime() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return dual_;
}

void DunlinDevice::setZones(std::array<curlew::Band, 3> const& zones) {
    std::lock_guard<std::mutex> hold(mutex_);
    zones_ = curlew::packZones(zones);
}

Bytes DunlinDevice::zones() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return zones_;
}

std::vector<Logged> DunlinDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

// Also sets every count back to zero, since count works from this log. The stored records and the
// failing codes stay.
void DunlinDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

// Counts the logged entries with this code since the last clearLog.
unsigned DunlinDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<unsigned>(std::count_if(
        log_.begin(), log_.end(), [code](Logged const& logged) { return logged.code == code; }));
}

} // namespace orvodsim
