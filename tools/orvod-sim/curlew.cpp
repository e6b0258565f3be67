// The Curlew family's record codec and the emulated Linnet, Siskin and Pipit.
#include "tools/orvod-sim/curlew.h"

#include <algorithm>

namespace orvodsim {
namespace curlew {

namespace {

// Keeps the low eight bits, so a negative or oversized value wraps instead of failing: -1 gives
// 255 and 300 gives 44. The multi-byte fields below rely on this, shifting a number and letting
// this drop the rest.
std::uint8_t byteOf(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

void append(Bytes& to, Bytes const& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

// 1:02:03 becomes 03 02 01, and 45 seconds is stored as 0x45.
Bytes packHms(Hms const& span) {
    return {bcd(span.seconds), bcd(span.minutes), bcd(span.hours)};
}

// Takes a bare pointer and checks no length, so the caller must have three readable bytes there.
Hms unpackHms(std::uint8_t const* bytes) {
    return Hms{unbcd(bytes[2]), unbcd(bytes[1]), unbcd(bytes[0])};
}

// These bytes are plain binary, unlike the BCD ones of packHms: 2024 is stored as 24. Years from
// 2000 to 2255 fit; 1999 would wrap to 255.
Bytes packYmd(Ymd const& date) {
    return {byteOf(date.day), byteOf(date.month), byteOf(date.year - 2000)};
}

// The upper limits of the first two zones are dropped, so a gap or overlap between zones does not
// survive a round trip. 100-119, 120-139 and 140-160 become 100, 120, 140, 160.
Bytes packZones(std::array<Band, 3> const& zones) {
    return {byteOf(zones[0].lower), byteOf(zones[1].lower), byteOf(zones[2].lower),
            byteOf(zones[2].upper)};
}

// Needs four bytes; at() throws std::out_of_range on a shorter record.
std::array<Band, 3> unpackZones(Bytes const& limits) {
    std::array<Band, 3> zones{};
    for (std::size_t i = 0; i < 3; ++i) {
        zones[i].lower = limits.at(i);
        // Adding 255 modulo 256 subtracts one in eight bits: a next limit of 120 gives 375 % 256 =
        // 119, and a next limit of 0 gives 255 rather than -1.
        zones[i].upper = i == 2 ? limits.at(3) : (limits.at(i + 1) + 255) % 256;
    }
    return zones;
}

// Two's complement: -3 is stored as 253, and unpackDualTime turns it back with 253 - 256. Counts
// outside -128 to 127 do not come back as they went in.
std::uint8_t packDualTime(int halfHours) {
    return byteOf(halfHours);
}

int unpackDualTime(std::uint8_t byte) {
    return byte < 128 ? byte : byte - 256;
}

// The remainder keeps the index inside the table for every byte value, so 4 reads as 1 and gives
// 5.
int firstDayOf(std::uint8_t byte) {
    static int const days[3] = {0, 5, 6};
    return days[byte % 3];
}

// The order of the appends is the layout: four spans and dates fill bytes 0-11, the exercise count
// is byte 12, the energies 13-16, the distance 17-19, the zone times 20-28, their targets 29-37
// and the last three flags 38-40.
Bytes packWeek(Week const& week) {
    Bytes record;
    append(record, packHms(week.duration));
    append(record, packYmd(week.date));
    append(record, packYmd(week.end));
    append(record, packHms(week.target));
    record.push_back(byteOf(week.exercises));
    // Low byte first: 300 is stored as 2C 01.
    for (unsigned kilocalories : {week.kilocalories, week.targetKilocalories}) {
        record.push_back(byteOf(static_cast<int>(kilocalories)));
        record.push_back(byteOf(static_cast<int>(kilocalories >> 8)));
    }
    // High byte first, the reverse of the energies above and of the distances in the exercise
    // records: 70000 is stored as 01 11 70.
    record.push_back(byteOf(static_cast<int>(week.metres >> 16)));
    record.push_back(byteOf(static_cast<int>(week.metres >> 8)));
    record.push_back(byteOf(static_cast<int>(week.metres)));
    for (Hms const& zone : week.zones)
        append(record, packHms(zone));
    for (Hms const& zone : week.targetZones)
        append(record, packHms(zone));
    record.push_back(week.targeted ? 1 : 0);
    record.push_back(byteOf(week.feedback));
    record.push_back(byteOf(week.advice));
    return record;
}

// The count is a single byte while every week is appended, so count and contents agree up to 255
// weeks.
Bytes packSummary(std::vector<Week> const& weeks) {
    Bytes summary{byteOf(static_cast<int>(weeks.size()))};
    for (Week const& week : weeks)
        append(summary, packWeek(week));
    return summary;
}

// Bytes 0-10 have the same order as a user write, which lets the device copy a written payload
// straight over the start of its record.
Bytes packPerson(Person const& person) {
    Bytes record(18, 0);
    // Low byte first: 154 is stored as 9A 00, and 1540 as 04 06.
    record[0] = byteOf(static_cast<int>(person.pounds));
    record[1] = byteOf(static_cast<int>(person.pounds >> 8));
    record[2] = byteOf(static_cast<int>(person.centimetres));
    record[3] = byteOf(person.day);
    record[4] = byteOf(person.month);
    record[5] = byteOf(person.year);
    record[6] = byteOf(person.gender);
    record[7] = byteOf(person.activity);
    record[8] = byteOf(person.vo2max);
    record[9] = byteOf(person.hrmax);
    record[10] = byteOf(person.hrsit);
    return record;
}

// Needs 11 bytes, or 12 when `flags` is given; at() throws std::out_of_range on less. With a null
// `flags` byte 11 is not looked at.
Person unpackPersonWrite(Bytes const& payload, std::uint8_t* flags) {
    Person person;
    // The shift binds tighter than the OR, so the second byte is the high half.
    person.pounds = static_cast<unsigned>(payload.at(0) | payload.at(1) << 8);
    person.centimetres = payload.at(2);
    person.day = payload.at(3);
    person.month = payload.at(4);
    person.year = payload.at(5);
    person.gender = payload.at(6);
    person.activity = payload.at(7);
    person.vo2max = payload.at(8);
    person.hrmax = payload.at(9);
    person.hrsit = payload.at(10);
    if (flags)
        *flags = payload.at(11);
    return person;
}

// Column x is the 16-bit word at bytes 1 + 2x (high byte first), row r in
// its bit 15 - r.
Bytes packLogo(Picture const& picture) {
    // Columns to the right of the picture keep these zeros, so the record has its full 95 bytes
    // whatever the width.
    Bytes logo(kLogoLength, 0);
    logo[0] = byteOf(static_cast<int>(picture.width));
    // Blank rows above the picture; the height must be at most 16, as the subtraction is unsigned.
    // A height of 9 leaves three rows above and four below, since the division rounds down.
    unsigned const top = (kLogoRows - picture.height) / 2;
    for (unsigned x = 0; x < picture.width && x < kLogoColumns; ++x) {
        unsigned word = 0;
        // With a height of 10, `top` is 3 and the picture's first row sets 0x8000 >> 3 = 0x1000.
        for (unsigned y = 0; y < picture.height; ++y)
            if (picture.at(x, y))
                word |= 0x8000u >> (top + y);
        logo[1 + 2 * x] = byteOf(static_cast<int>(word >> 8));
        logo[2 + 2 * x] = byteOf(static_cast<int>(word));
    }
    return logo;
}

// The centring is not undone: a picture packed with 10 rows comes back with 16, three of them
// blank above and three below.
Picture unpackLogo(Bytes const& logo) {
    Picture picture;
    // The stored width can be any byte value; the cap keeps the column reads inside a record of
    // full length.
    picture.width = std::min<unsigned>(logo.at(0), kLogoColumns);
    picture.height = kLogoRows;
    picture.dark.assign(picture.width * picture.height, false);
    for (unsigned x = 0; x < picture.width; ++x) {
        // The same high-byte-first word that packLogo writes; a record too short for its stored
        // width makes at() throw.
        unsigned const word = static_cast<unsigned>(logo.at(1 + 2 * x) << 8 | logo.at(2 + 2 * x));
        for (unsigned y = 0; y < kLogoRows; ++y)
            picture.dark[y * picture.width + x] = (word & (0x8000u >> y)) != 0;
    }
    return picture;
}

// The date and index are plain binary, the time BCD with the minute before the hour.
Bytes packTest(Test const& test) {
    Bytes record = packYmd(test.date);
    record.push_back(byteOf(test.index));
    record.push_back(bcd(test.minute));
    record.push_back(bcd(test.hour));
    return record;
}

// `length` must be at least 18, because the batch is copied over bytes 16 and 17 without a check.
Bytes production(std::array<std::uint8_t, 4> const& serial,
                 std::array<std::uint8_t, 2> const& batch, std::size_t length) {
    Bytes record(length, 0x5A);
    std::copy(serial.begin(), serial.end(), record.begin() + 7);
    std::copy(batch.begin(), batch.end(), record.begin() + 16);
    return record;
}

// The date comes before the start time here, while packPipit puts the start time first. Both
// records are 23 bytes long, so the length does not tell them apart.
Bytes packLinnet(LinnetExercise const& exercise) {
    Bytes record{byteOf(exercise.number)};
    append(record, packHms(exercise.duration));
    append(record, packYmd(exercise.date));
    append(record, packHms(exercise.start));
    append(record, packHms(exercise.above));
    append(record, packHms(exercise.below));
    record.push_back(byteOf(static_cast<int>(exercise.kilocalories)));
    record.push_back(byteOf(static_cast<int>(exercise.kilocalories >> 8)));
    for (int value :
         {exercise.fat, exercise.average, exercise.highest, exercise.hrmax, exercise.threshold})
        record.push_back(byteOf(value));
    return record;
}

// Bytes 0-9 follow the Linnet's order; then come the codes at 10, zone times at 11-19, limits at
// 20-25, energy at 26-27, four single bytes at 28-31, speeds at 32-35, distance at 36-38 and the
// sensors at 39.
Bytes packSiskin(SiskinExercise const& exercise) {
    Bytes record{byteOf(exercise.number)};
    append(record, packHms(exercise.duration));
    append(record, packYmd(exercise.date));
    append(record, packHms(exercise.start));
    record.push_back(byteOf(exercise.codes));
    for (Hms const& zone : exercise.zones)
        append(record, packHms(zone));
    // Both limits of each zone are stored, so unlike packZones nothing has to be derived from the
    // neighbouring zone.
    for (Band const& band : exercise.limits) {
        record.push_back(byteOf(band.lower));
        record.push_back(byteOf(band.upper));
    }
    record.push_back(byteOf(static_cast<int>(exercise.kilocalories)));
    record.push_back(byteOf(static_cast<int>(exercise.kilocalories >> 8)));
    for (int value : {exercise.fat, exercise.average, exercise.highest, exercise.hrmax})
        record.push_back(byteOf(value));
    // Tenths in 16 bits, low byte first: 30.0 km/h is 300 and is stored as 2C 01.
    for (unsigned speed : {exercise.averageSpeed, exercise.highestSpeed}) {
        record.push_back(byteOf(static_cast<int>(speed)));
        record.push_back(byteOf(static_cast<int>(speed >> 8)));
    }
    // Low byte first, so 70000 is stored as 70 11 01, the reverse of packWeek.
    for (int shift : {0, 8, 16})
        record.push_back(byteOf(static_cast<int>(exercise.metres >> shift)));
    record.push_back(byteOf(exercise.sensor));
    return record;
}

// The energy sits at bytes 10-11, the distance at 12-14, the two zone times at 15-20 and the steps
// at 21-22.
Bytes packPipit(PipitExercise const& exercise) {
    Bytes record{byteOf(exercise.number)};
    append(record, packHms(exercise.duration));
    append(record, packHms(exercise.start));
    append(record, packYmd(exercise.date));
    record.push_back(byteOf(static_cast<int>(exercise.kilocalories)));
    record.push_back(byteOf(static_cast<int>(exercise.kilocalories >> 8)));
    for (int shift : {0, 8, 16})
        record.push_back(byteOf(static_cast<int>(exercise.metres >> shift)));
    for (Hms const& zone : exercise.zones)
        append(record, packHms(zone));
    record.push_back(byteOf(static_cast<int>(exercise.steps)));
    record.push_back(byteOf(static_cast<int>(exercise.steps >> 8)));
    return record;
}

// The count byte holds up to 255 days; beyond that it wraps while the days are still appended.
Bytes packActivities(std::vector<Activity> const& days) {
    Bytes reply{byteOf(static_cast<int>(days.size()))};
    for (Activity const& day : days) {
        append(reply, packYmd(day.date));
        reply.push_back(bcd(day.minutes));
        reply.push_back(bcd(day.hours));
        reply.push_back(byteOf(static_cast<int>(day.energy)));
        reply.push_back(byteOf(static_cast<int>(day.energy >> 8)));
        // These two zeros bring the day to its 9 bytes; without them the next day would start too
        // early.
        reply.push_back(0);
        reply.push_back(0);
    }
    return reply;
}

// Fields are written at fixed offsets into a zeroed record, so the bytes not named here, such as
// 1-4 and 25-30, read as 0.
Bytes packCardio(Cardio const& cardio) {
    Bytes record(47, 0);
    record[0] = cardio.running ? 1 : 0;
    record[5] = byteOf(cardio.days);
    record[6] = byteOf(cardio.exercises);
    record[7] = byteOf(cardio.goal);
    // Energies fill bytes 8-13 in pairs, low byte first, and times fill 16-24 in threes; the
    // target energy takes 14-15 between them. For i = 2 that is bytes 12-13 and 22-24.
    for (std::size_t i = 0; i < 3; ++i) {
        record[8 + 2 * i] = byteOf(static_cast<int>(cardio.kilocalories[i]));
        record[9 + 2 * i] = byteOf(static_cast<int>(cardio.kilocalories[i] >> 8));
        Bytes const time = packHms(cardio.times[i]);
        std::copy(time.begin(), time.end(), record.begin() + 16 + 3 * static_cast<long>(i));
    }
    record[14] = byteOf(static_cast<int>(cardio.targetKilocalories));
    record[15] = byteOf(static_cast<int>(cardio.targetKilocalories >> 8));
    for (std::size_t i = 0; i < 4; ++i)
        record[31 + i] = byteOf(cardio.bounds[i]);
    return record;
}

// The year base differs from packYmd, which is why the date is written out here: 2000 is stored as
// 80. Years from 1920 to 2175 fit.
Bytes packClock(Ymd const& date, Hms const& time) {
    Bytes clock = packHms(time);
    clock.push_back(byteOf(date.day));
    clock.push_back(byteOf(date.month));
    clock.push_back(byteOf(date.year - 1920));
    return clock;
}

} // namespace curlew

namespace {

// The Linnet's command codes.
enum : std::uint16_t {
    kDebug = 0,
    kTests = 1,
    // Answered in siskin() alone, as are the summary, clock, dual time and zone codes; respond()
    // refuses them for the other models.
    kCardioWrite = 3,
    kCardioRead = 4,
    kFile = 6,
    kUsage = 8,
    kLogoWrite = 9,
    kLogoRead = 12,
    kUserWrite = 13,
    kUserRead = 14,
    kProduction = 16,
    kActivities = 17,
    kSummary = 20,
    kClockWrite = 27,
    kClockRead = 28,
    kDualWrite = 29,
    kDualRead = 30,
    kZonesRead = 41,
    kZonesWrite = 42,
};

// Shared by the constructor and setTests, so the Linnet's test answer has the same 13 bytes before
// and after tests are set.
constexpr std::size_t kTestSlots = 2;

} // namespace

// The user record the model keeps: the Pipit's ends after the gender.
Bytes curlewUserRecord(CurlewDevice::Model model, Bytes record) {
    if (model == CurlewDevice::Model::Pipit) {
        // Clears the activity, fitness and heart-rate bytes that packPerson filled, as cutting to
        // 13 bytes alone would leave bytes 7-10 in place.
        std::fill(record.begin() + 7, record.end(), 0);
        record.resize(13);
    }
    return record;
}

CurlewDevice::CurlewDevice(Model model)
    : model_(model), user_(curlewUserRecord(model, curlew::packPerson(curlew::Person{}))),
      cardio_(curlew::packCardio(curlew::Cardio{})),
      zones_(curlew::packZones({{{100, 119}, {120, 139}, {140, 160}}})),
      clock_(curlew::packClock({2000, 1, 1}, {0, 0, 0})), logo_(curlew::kLogoLength, 0),
      production_(75, 0), tests_(model == Model::Linnet ? 1 + 6 * kTestSlots : 1, 0) {}

// Holds mutex_ for the whole exchange. respond() and siskin() run under it and must not call the
// public getters or setters, which lock the same non-recursive mutex.
Record CurlewDevice::answer(Record const& request) {
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    Record& reply = opened.reply;
    // Settled before failing_ and blanking_ are consulted, so failCode and blankCode do not affect
    // a request that opens with code 0; setDebug does.
    if (opened.code == kDebug) {
        switch (debug_) {
        case DebugAnswer::Answered:
            reply.message = withCode(kDebug, {});
            break;
        case DebugAnswer::Failed:
            reply.secondary = 1;
            reply.message = withCode(kDebug, {});
            break;
        // The reply goes back as openRequest left it.
        case DebugAnswer::Unanswered:
            break;
        }
        return reply;
    }
    Responder const responder = [this](std::uint16_t code, Bytes const& payload) { return respond(code, payload); };
    if (!answerOpened(opened, failing_, responder))
        return reply;
    // The first two bytes are the command code and stay; the rest is zeroed without changing the
    // length. A blanked Linnet user read thus carries the code and 18 zeros.
    if (blanking_.count(opened.code) != 0) {
        reply.secondary = 1;
        std::fill(reply.message.begin() + 2, reply.message.end(), 0);
    }
    // Gets failing_ but not blanking_, and runs after the blanking above, so that step cannot
    // touch what is added here.
    answerFollowers(request, reply, failing_, responder);
    return reply;
}

// No value means the request is refused; an empty Bytes means success with nothing to send, as
// after a write. Reads demand an empty payload and writes an exact length, checked before any
// state changes.
std::optional<Bytes> CurlewDevice::respond(std::uint16_t code, Bytes const& payload) {
    switch (code) {
    case kUserRead:
        return payload.empty() ? std::optional<Bytes>(user_) : std::nullopt;
    case kUserWrite: {
        // The unit keeps the person; the flags byte is not stored.
        std::size_t const length = model_ == Model::Pipit ? 7 : 12;
        if (payload.size() != length)
            return std::nullopt;
        // A 12-byte write copies 11 bytes and leaves out the flags; a 7-byte one is copied whole.
        // user_ keeps its size and its later bytes.
        std::copy(payload.begin(), payload.begin() + std::min<std::size_t>(length, 11),
                  user_.begin());
        return Bytes();
    }
    case kLogoRead:
        return payload.empty() ? std::optional<Bytes>(logo_) : std::nullopt;
    case kLogoWrite:
        // Only the length is checked; the width byte and the pixels are stored as sent.
        if (payload.size() != curlew::kLogoLength)
            return std::nullopt;
        logo_ = payload;
        return Bytes();
    case kTests:
        return payload.empty() ? std::optional<Bytes>(tests_) : std::nullopt;
    case kProduction:
        return payload.empty() ? std::optional<Bytes>(production_) : std::nullopt;
    case kUsage: {
        // Counters the unit keeps; nobody reads them.
        if (!payload.empty() || model_ == Model::Pipit)
            return std::nullopt;
        Bytes counters{3, 0, 0, 0, 17, 0, 0, 0, 2, 0, 0, 0, 0, 0};
        if (model_ == Model::Siskin)
            counters.insert(counters.end(), {9, 0, 0, 0});
        return counters;
    }
    case kFile:
        // The order matters: the size test guards payload[0], and the bounds test guards the index
        // into files_. With two files set, number 2 is refused.
        if (payload.size() != 1 || payload[0] >= files_.size() || failingFiles_.count(payload[0]))
            return std::nullopt;
        return files_[payload[0]];
    case kActivities:
        if (model_ != Model::Pipit || !payload.empty())
            return std::nullopt;
        return activities_;
    // siskin() does not check the model itself and relies on this test.
    default:
        return model_ == Model::Siskin ? siskin(code, payload) : std::nullopt;
    }
}

// Follows the same convention as respond(): no value refuses, an empty Bytes acknowledges a write.
std::optional<Bytes> CurlewDevice::siskin(std::uint16_t code, Bytes const& payload) {
    switch (code) {
    case kSummary:
        return payload.empty() ? std::optional<Bytes>(summary_) : std::nullopt;
    case kCardioRead:
        return payload.empty() ? std::optional<Bytes>(cardio_) : std::nullopt;
    case kCardioWrite:
        // The running flag and the goal; the second flag is the unit's own.
        if (payload.size() != 3)
            return std::nullopt;
        // Bytes 0 and 7 are where packCardio puts the running flag and the goal. The rest of the
        // program, totals and times included, stays as it was.
        cardio_[0] = payload[0];
        cardio_[7] = payload[2];
        return Bytes();
    case kZonesRead:
        return payload.empty() ? std::optional<Bytes>(zones_) : std::nullopt;
    case kZonesWrite:
        if (payload.size() != 4)
            return std::nullopt;
        // Stored as sent, with no check that the limits ascend.
        zones_ = payload;
        return Bytes();
    // The clock does not run: a read returns the bytes last stored by a write or by setClock.
    case kClockRead:
        return payload.empty() ? std::optional<Bytes>(clock_) : std::nullopt;
    case kClockWrite:
        if (payload.size() != 6)
            return std::nullopt;
        clock_ = payload;
        return Bytes();
    case kDualRead:
        return payload.empty() ? std::optional<Bytes>(Bytes{dual_}) : std::nullopt;
    case kDualWrite:
        if (payload.size() != 1)
            return std::nullopt;
        dual_ = payload[0];
        return Bytes();
    default:
        return std::nullopt;
    }
}

std::chrono::milliseconds CurlewDevice::latency() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return latency_;
}

// Replaces the whole record, while a user write changes its leading bytes only.
void CurlewDevice::setUser(curlew::Person const& person) {
    std::lock_guard<std::mutex> hold(mutex_);
    user_ = curlewUserRecord(model_, curlew::packPerson(person));
}

void CurlewDevice::setSummary(std::vector<curlew::Week> const& weeks) {
    std::lock_guard<std::mutex> hold(mutex_);
    summary_ = curlew::packSummary(weeks);
}

void CurlewDevice::setCardio(curlew::Cardio const& cardio) {
    std::lock_guard<std::mutex> hold(mutex_);
    cardio_ = curlew::packCardio(cardio);
}

// Returns a copy made under the lock, so later writes do not alter what the caller holds; the
// other getters do the same.
Bytes CurlewDevice::cardio() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return cardio_;
}

void CurlewDevice::setZones(std::array<curlew::Band, 3> const& zones) {
    std::lock_guard<std::mutex> hold(mutex_);
    zones_ = curlew::packZones(zones);
}

Bytes CurlewDevice::zones() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return zones_;
}

void CurlewDevice::setClock(curlew::Ymd const& date, curlew::Hms const& time) {
    std::lock_guard<std::mutex> hold(mutex_);
    clock_ = curlew::packClock(date, time);
}

Bytes CurlewDevice::clock() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return clock_;
}

void CurlewDevice::setDualTime(int halfHours) {
    std::lock_guard<std::mutex> hold(mutex_);
    dual_ = curlew::packDualTime(halfHours);
}

std::uint8_t CurlewDevice::dualTime() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return dual_;
}

// Nothing is parsed, so a count byte that disagrees with the days can be set and is answered as it
// is.
void CurlewDevice::setActivities(Bytes const& reply) {
    std::lock_guard<std::mutex> hold(mutex_);
    activities_ = reply;
}

Bytes CurlewDevice::user() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return user_;
}

// Takes any length, whereas a logo write must have exactly kLogoLength bytes.
void CurlewDevice::setLogo(Bytes const& logo) {
    std::lock_guard<std::mutex> hold(mutex_);
    logo_ = logo;
}

Bytes CurlewDevice::logo() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return logo_;
}

void CurlewDevice::setProduction(Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    production_ = record;
}

// `count` changes the first byte and nothing else: one test with a count of 5 still sends one
// record. On the Linnet that answer is 05, six bytes of test and six zeros.
void CurlewDevice::setTests(std::vector<curlew::Test> const& tests,
                            std::optional<std::uint8_t> count) {
    std::lock_guard<std::mutex> hold(mutex_);
    Bytes answer{count ? *count : static_cast<std::uint8_t>(tests.size())};
    // The Linnet always answers its two slots; the others as many as held.
    std::size_t const slots = model_ == Model::Linnet ? kTestSlots : tests.size();
    for (std::size_t i = 0; i < tests.size() && i < slots; ++i) {
        Bytes const record = curlew::packTest(tests[i]);
        answer.insert(answer.end(), record.begin(), record.end());
    }
    // Pads the Linnet's unused slots with zeros; for the other models the answer already has this
    // length.
    answer.resize(1 + 6 * slots, 0);
    tests_ = answer;
}

// Numbers set with failFile stay in force, so a new file under such a number is still refused.
void CurlewDevice::setFiles(std::vector<Bytes> const& files) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_ = files;
}

void CurlewDevice::setDebug(DebugAnswer answer) {
    std::lock_guard<std::mutex> hold(mutex_);
    debug_ = answer;
}

void CurlewDevice::setLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> hold(mutex_);
    latency_ = latency;
}

// Repeating a call has no further effect, and clearing a code that was not set does nothing.
void CurlewDevice::failCode(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failing_.insert(code);
    else
        failing_.erase(code);
}

// Independent of failCode: clearing one leaves the other in place for the same code.
void CurlewDevice::blankCode(std::uint16_t code, bool blank) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (blank)
        blanking_.insert(code);
    else
        blanking_.erase(code);
}

void CurlewDevice::failFile(std::uint8_t number, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failingFiles_.insert(number);
    else
        failingFiles_.erase(number);
}

std::vector<Logged> CurlewDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

void CurlewDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

// Counts the log entries gathered since the last clearLog, not since construction.
unsigned CurlewDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<unsigned>(std::count_if(
        log_.begin(), log_.end(), [code](Logged const& logged) { return logged.code == code; }));
}

// Bytes other than 2-6 stay 0. Being static, it neither reads nor changes the files a device
// holds, so `files` has to be kept in step with setFiles by the caller.
Bytes CurlewDevice::identification(std::array<std::uint8_t, 4> const& release, std::uint8_t files) {
    Bytes record(59, 0);
    std::copy(release.begin(), release.end(), record.begin() + 2);
    record[6] = files;
    return record;
}

} // namespace orvodsim
