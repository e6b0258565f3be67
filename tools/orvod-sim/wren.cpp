// The Wren emulator and its record codec.
#include "tools/orvod-sim/wren.h"

#include <algorithm>

namespace orvodsim {
namespace wren {

namespace {

// Emulates a unit that answers coded requests from state held in memory, together with the
// functions that pack that state into byte records. A request enters through answer, which has it
// opened and logged, then passes its codes to respond; a missing result there means failure, an
// empty one a write that was taken. Settings live in a store where write codes are routed to read
// codes, while logo, files, summary and production record are kept as ready-made bytes. The
// setters, the getters and answer share one mutex. wrenDemo fills a unit through the same setters.
std::uint8_t wrenByte(long value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Overwrites in place and does not grow the record, so the caller must have sized it to hold the
// bytes from that offset on.
void wrenPut(Bytes& to, std::size_t at, Bytes const& bytes) {
    std::copy(bytes.begin(), bytes.end(), to.begin() + static_cast<long>(at));
}

} // namespace

Bytes packDate(Ymd const& date) {
    // The year is one byte counted from 1920: 8 December 2026 becomes 8, 12, 106.
    return {wrenByte(date.day), wrenByte(date.month), wrenByte(date.year - 1920)};
}

Bytes packExercise(Exercise const& exercise) {
    // The record starts as zeros, so the bytes between the fields written below read as zero.
    Bytes record(29, 0);
    record[0] = wrenByte(exercise.index);
    wrenPut(record, 1, curlew::packHms(exercise.duration));
    wrenPut(record, 4, curlew::packHms(exercise.start));
    wrenPut(record, 7, packDate(exercise.date));
    wrenPut(record, 16, curlew::packHms(exercise.upper));
    wrenPut(record, 19, curlew::packHms(exercise.lower));
    record[23] = wrenByte(exercise.kilocalories);
    // Low byte first: 760 kilocalories is 0x2F8 and is stored as F8 02.
    record[24] = wrenByte(exercise.kilocalories >> 8);
    record[25] = wrenByte(exercise.average);
    record[26] = wrenByte(exercise.highest);
    record[27] = wrenByte(exercise.hrmax);
    record[28] = wrenByte(exercise.limit);
    return record;
}

Bytes packWeek(Week const& week) {
    Bytes record(14, 0);
    record[0] = bcd(week.duration.seconds);
    record[1] = bcd(week.duration.minutes);
    // A week can pass 99 hours, more than one BCD byte holds, so the hundreds go into the next
    // byte: 123 hours is stored as 23 01.
    record[2] = bcd(week.duration.hours % 100);
    record[3] = bcd(week.duration.hours / 100);
    wrenPut(record, 4, packDate(week.date));
    // A week without an end date keeps zeros in bytes 7 to 9.
    if (week.end)
        wrenPut(record, 7, packDate(*week.end));
    record[10] = wrenByte(week.exercises);
    record[12] = wrenByte(week.kilocalories);
    record[13] = wrenByte(week.kilocalories >> 8);
    return record;
}

Bytes packSummary(std::vector<Week> const& weeks) {
    // The count comes first, then 14 bytes for each week in the order given, so two weeks make a
    // reply of 29 bytes.
    Bytes reply{wrenByte(static_cast<long>(weeks.size()))};
    for (Week const& week : weeks) {
        Bytes const record = packWeek(week);
        reply.insert(reply.end(), record.begin(), record.end());
    }
    return reply;
}

Bytes packLogo(curlew::Picture const& picture) {
    Bytes logo(curlew::kLogoLength, 0);
    logo[0] = wrenByte(picture.width);
    // Pixels outside the logo's columns and rows are left out, which keeps the bit index within
    // the record for a larger picture.
    for (unsigned x = 0; x < picture.width && x < curlew::kLogoColumns; ++x)
        for (unsigned y = 0; y < picture.height && y < curlew::kLogoRows; ++y)
            if (picture.at(x, y)) {
                // The bits run down each column, 16 to a column, with the top row in the highest
                // bit. The pixel at x 3, y 9 is bit 57, so it lands in byte 8 with mask 0x40.
                unsigned const bit = 16 * x + y;
                logo[1 + bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
            }
    return logo;
}

curlew::Picture unpackLogo(Bytes const& logo) {
    curlew::Picture picture;
    // The width byte at the start of the record is not consulted: the picture has the logo's full
    // size, and columns without ink come out blank.
    picture.width = curlew::kLogoColumns;
    picture.height = curlew::kLogoRows;
    picture.dark.assign(picture.width * picture.height, false);
    for (unsigned x = 0; x < picture.width; ++x)
        for (unsigned y = 0; y < picture.height; ++y) {
            unsigned const bit = 16 * x + y;
            // The picture is stored row by row although the record runs by column, hence the two
            // different indexes. A record that is too short makes at() throw.
            picture.dark[y * picture.width + x] = (logo.at(1 + bit / 8) & (0x80u >> (bit % 8))) != 0;
        }
    return picture;
}

Bytes production(std::array<std::uint8_t, 7> const& serial) {
    // The seven serial bytes go to offsets 7 to 13, and 0x5A fills the rest of the record.
    Bytes record(75, 0x5A);
    std::copy(serial.begin(), serial.end(), record.begin() + 7);
    return record;
}

} // namespace wren

namespace {

// The command codes the Wren answers.
constexpr std::uint16_t kFile = 6, kLogoWrite = 9, kLogoRead = 12, kProduction = 16,
                        kSummary = 20, kClockWrite = 27, kClockRead = 28, kWeightRead = 49,
                        kWeightWrite = 50, kBirthdayRead = 56, kBirthdayWrite = 57,
                        kVo2Read = 64, kVo2Write = 65;
// Where the unit shows each settings byte it takes.
constexpr std::uint16_t kHeight = 51, kGender = 58, kHrmax = 53, kHrsit = 54, kDualTime = 30,
                        kOther = 21;

// A write address and the read address the unit shows it at; every other
// address shows at 21.
struct Shown {
    std::uint16_t write, read;
};
// Each pair gives two codes one record: after a write to 52, a read of 51 shows the new byte.
constexpr Shown kShown[] = {{29, 30},   {40, 53},   {44, 43},   {48, 47},   {52, 51},
                            {55, 54},   {59, 58},   {62, 21},   {67, 66},   {148, 147},
                            {150, 149}, {152, 151}, {154, 153}, {156, 155}};

} // namespace

WrenDevice::WrenDevice() : logo_(curlew::kLogoLength, 0), production_(75, 0) {
    // The clock stands still until setClock is told otherwise, so the change times stamped on
    // writes do not depend on when the program runs.
    clock_.freeze(true);
    for (Shown const& shown : kShown) {
        store_.define(shown.read, {0}, true);
        store_.route(shown.write, shown.read);
    }
    store_.define(kOther, {0}, true);
    // Has to come after the loop, which defines 30 with a plain 0. The dual time starts at 48
    // instead.
    store_.define(kDualTime, {48}, true);
    store_.define(kWeightRead, {0, 0}, true);
    store_.route(kWeightWrite, kWeightRead);
    // Day, month and year from 1920, so this is 1 January 1970.
    store_.define(kBirthdayRead, {1, 1, 50}, true);
    store_.route(kBirthdayWrite, kBirthdayRead);
    // The VO2max reply has a byte between the value and the change time
    // that the write does not set: kept apart in the reply.
    store_.define(kVo2Read, {0}, true);
    store_.route(kVo2Write, kVo2Read);
    // Puts the default person over the values defined above. It must stay behind the definitions,
    // because it sets records that they create.
    setUser(wren::Person());
}

void WrenDevice::setUser(wren::Person const& person, std::optional<Civil> const& changed) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Without a change time the records get six zero bytes as their stamp.
    Bytes const stamp = changed ? packChangeTime(*changed) : Bytes(6, 0);
    auto const put = [&](std::uint16_t read, Bytes value) {
        store_.set(read, std::move(value));
        // The stamp is put on explicitly after the value, so the seven records of one call carry
        // the same change time.
        store_.restamp(read, stamp);
    };
    put(kHeight, {static_cast<std::uint8_t>(person.centimetres)});
    // The weight takes two bytes, low byte first: 166 pounds is A6 00.
    put(kWeightRead, {static_cast<std::uint8_t>(person.pounds & 0xFF),
                      static_cast<std::uint8_t>(person.pounds >> 8)});
    put(kBirthdayRead, wren::packDate(person.birthday));
    put(kGender, {static_cast<std::uint8_t>(person.gender)});
    put(kHrmax, {static_cast<std::uint8_t>(person.hrmax)});
    put(kHrsit, {static_cast<std::uint8_t>(person.hrsit)});
    put(kVo2Read, {static_cast<std::uint8_t>(person.vo2max)});
}

wren::Person WrenDevice::user() const {
    std::lock_guard<std::mutex> hold(mutex_);
    wren::Person person;
    Bytes const weight = store_.value(kWeightRead);
    // The shift binds tighter than the or, so this joins the high byte to the low one and reverses
    // setUser.
    person.pounds = weight[0] | weight[1] << 8;
    person.centimetres = store_.value(kHeight)[0];
    Bytes const born = store_.value(kBirthdayRead);
    person.birthday = {1920 + born[2], born[1], born[0]};
    person.gender = store_.value(kGender)[0];
    person.hrmax = store_.value(kHrmax)[0];
    person.hrsit = store_.value(kHrsit)[0];
    person.vo2max = store_.value(kVo2Read)[0];
    return person;
}

SettingsStore WrenDevice::store() const {
    std::lock_guard<std::mutex> hold(mutex_);
    // Returns a copy made under the lock; changes to it do not reach the unit.
    return store_;
}

void WrenDevice::setClock(Civil const& now, bool frozen) {
    std::lock_guard<std::mutex> hold(mutex_);
    // The time is set before the clock is frozen or released, so a frozen clock stands at the
    // given moment.
    clock_.set(now);
    clock_.freeze(frozen);
}

Civil WrenDevice::clock() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return clock_.now();
}

void WrenDevice::setLogo(Bytes const& logo) {
    std::lock_guard<std::mutex> hold(mutex_);
    logo_ = logo;
}

Bytes WrenDevice::logo() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return logo_;
}

void WrenDevice::setProduction(Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    production_ = record;
}

void WrenDevice::setSummary(Bytes const& reply) {
    std::lock_guard<std::mutex> hold(mutex_);
    summary_ = reply;
}

void WrenDevice::setFiles(std::vector<Bytes> const& files) {
    std::lock_guard<std::mutex> hold(mutex_);
    // The position in the vector is the number a file request asks for, so the order matters.
    files_ = files;
}

// Codes added here are handed to the answering helpers as failing until they are taken out again.
// Adding one twice, or removing one that is absent, changes nothing.
void WrenDevice::failCode(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failing_.insert(code);
    else
        failing_.erase(code);
}

std::vector<Logged> WrenDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

void WrenDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

unsigned WrenDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    // Looks through the log as it stands, so requests from before the last clearLog are not
    // counted.
    return static_cast<unsigned>(std::count_if(
        log_.begin(), log_.end(), [code](Logged const& logged) { return logged.code == code; }));
}

Bytes WrenDevice::identification(std::uint32_t release, std::uint8_t files, std::uint8_t colour) {
    Bytes record(59, 0);
    for (int k = 0; k < 4; ++k) {
        // Takes the release two decimal digits at a time, lowest pair first: 12345678 fills bytes
        // 2 to 5 with 78 56 34 12 in BCD.
        record[2 + k] = bcd(static_cast<int>(release % 100));
        release /= 100;
    }
    record[6] = files;
    record[49] = colour;
    return record;
}

Record WrenDevice::answer(Record const& request) {
    // Held until the reply is complete, so the codes of one request see one consistent state. The
    // mutex is not recursive: respond runs under it and must not call the public methods that
    // lock.
    std::lock_guard<std::mutex> hold(mutex_);
    // The log is passed in here, before any code is answered, so it does not depend on whether the
    // answer succeeds.
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    Record& reply = opened.reply;
    // The responder captures this and is used only within the call, while the lock is held.
    Responder const responder = [this](std::uint16_t code, Bytes const& payload) { return respond(code, payload); };
    if (!answerOpened(opened, failing_, responder))
        return reply;
    // Reached only when the opened request was answered; on failure the reply goes back without
    // the followers.
    answerFollowers(request, reply, failing_, responder);
    return reply;
}

std::optional<Bytes> WrenDevice::respond(std::uint16_t code, Bytes const& payload) {
    switch (code) {
    case kFile:
        // A file request is a single byte, the index. With three files, 0 to 2 are answered and 3
        // fails.
        if (payload.size() != 1 || payload[0] >= files_.size())
            return std::nullopt;
        return files_[payload[0]];
    case kLogoWrite:
        // The length must match exactly, which keeps a stored logo at the size that later reads
        // return.
        if (payload.size() != curlew::kLogoLength)
            return std::nullopt;
        logo_ = payload;
        return Bytes();
    case kLogoRead:
        return payload.empty() ? std::optional<Bytes>(logo_) : std::nullopt;
    case kProduction:
        return payload.empty() ? std::optional<Bytes>(production_) : std::nullopt;
    case kSummary:
        return payload.empty() ? std::optional<Bytes>(summary_) : std::nullopt;
    case kClockWrite: {
        if (payload.size() != 6)
            return std::nullopt;
        Civil moment;
        // Hour, minute and second arrive in BCD and the date in plain binary, the same mix that
        // the clock read sends back.
        moment.second = unbcd(payload[0]);
        moment.minute = unbcd(payload[1]);
        moment.hour = unbcd(payload[2]);
        moment.day = payload[3];
        moment.month = payload[4];
        moment.year = 1920 + payload[5];
        clock_.set(moment);
        return Bytes();
    }
    case kClockRead: {
        if (!payload.empty())
            return std::nullopt;
        Civil const now = clock_.now();
        return Bytes{bcd(now.second),
                     bcd(now.minute),
                     bcd(now.hour),
                     static_cast<std::uint8_t>(now.day),
                     static_cast<std::uint8_t>(now.month),
                     static_cast<std::uint8_t>((now.year - 1920) & 0xFF)};
    }
    case kVo2Read: {
        std::optional<Bytes> stored = store_.read(code, payload);
        // Turns the value and its change time into value, 0, change time. This case has to come
        // before the general read below, which would return the record without the extra byte.
        if (stored)
            stored->insert(stored->begin() + 1, 0);
        return stored;
    }
    default:
        break;
    }
    // A code that is a read address is answered as a read and does not fall through to the writes,
    // even with a payload.
    if (store_.reads(code))
        return store_.read(code, payload);
    // A byte written at an address the unit keeps nothing for shows at 21.
    if (!store_.writes(code) && payload.size() == 1) {
        // A single byte sent to code 80, which has no route, changes the record at 21 and
        // succeeds. The set does not go through a routed write, so the change time from the unit's
        // clock is added separately.
        store_.set(kOther, payload);
        store_.restamp(kOther, packChangeTime(clock_.now()));
        return Bytes();
    }
    // What is left is a write to a routed address, or a payload that is not one byte at an unknown
    // one. The store decides, and a refusal becomes a failed request.
    if (store_.write(code, payload, clock_.now()))
        return Bytes();
    return std::nullopt;
}

std::unique_ptr<Device> wrenDemo(Mount const&) {
    auto unit = std::make_unique<WrenDevice>();
    wren::Person user;
    user.pounds = 166;
    user.centimetres = 181;
    user.birthday = {1983, 9, 14};
    user.gender = 0;
    user.hrmax = 188;
    user.hrsit = 54;
    user.vo2max = 51;
    // The settings carry a change time two weeks before the clock below, as if the user had
    // entered them earlier.
    unit->setUser(user, Civil{2026, 11, 30, 19, 12, 0});
    // False lets the demo clock run on from this moment, unlike the frozen clock a new unit starts
    // with.
    unit->setClock(Civil{2026, 12, 14, 8, 30, 0}, false);
    unit->setProduction(wren::production({0x00, 0x26, 0x18, 0x77, 0x10, 0x04, 0x31}));

    wren::Exercise run;
    run.index = 0;
    run.duration = {0, 48, 12};
    run.start = {6, 55, 0};
    run.date = {2026, 12, 8};
    // The two zone times add up to the duration, here 14:40 and 33:32 to 48:12. The other two
    // exercises keep to this as well, so a change to one time needs a change to another.
    run.upper = {0, 14, 40};
    run.lower = {0, 33, 32};
    run.kilocalories = 512;
    run.average = 146;
    run.highest = 172;
    run.hrmax = 188;
    run.limit = 155;

    // Copying the first exercise carries over its hrmax of 188; the other fields are set anew
    // below.
    wren::Exercise hills = run;
    hills.index = 1;
    hills.duration = {1, 2, 45};
    hills.start = {17, 20, 10};
    hills.date = {2026, 12, 10};
    hills.upper = {0, 38, 5};
    hills.lower = {0, 24, 40};
    hills.kilocalories = 760;
    hills.average = 158;
    hills.highest = 193; // above the user's maximum: the upper zone ends here
    hills.limit = 160;

    wren::Exercise easy = run;
    easy.index = 2;
    easy.duration = {0, 35, 0};
    easy.start = {12, 5, 30};
    easy.date = {2026, 12, 13};
    easy.upper = {0, 0, 0};
    easy.lower = {0, 35, 0};
    easy.kilocalories = 290;
    easy.average = 121;
    easy.highest = 139;
    easy.limit = 150;

    // The index stored in each record equals its place in this list, so asking for file 1 returns
    // the exercise numbered 1.
    unit->setFiles({wren::packExercise(run), wren::packExercise(hills), wren::packExercise(easy)});

    wren::Week last;
    last.duration = {3, 41, 20};
    last.date = {2026, 12, 3};
    last.end = curlew::Ymd{2026, 12, 6};
    last.exercises = 4;
    last.kilocalories = 2480;
    // The current week is given no end date, so those bytes stay zero in its record.
    wren::Week current;
    current.duration = {2, 26, 57};
    current.date = {2026, 12, 13};
    current.exercises = 3;
    // The sum of the three exercises above, 512, 760 and 290. Change it together with them, and
    // the count of exercises too.
    current.kilocalories = 1562;
    unit->setSummary(wren::packSummary({last, current}));
    return unit;
}

} // namespace orvodsim
