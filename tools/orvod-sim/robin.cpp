// The emulated Robin.
#include "tools/orvod-sim/robin.h"

#include "tools/orvod-sim/robinfile.h"

#include <algorithm>
#include <ctime>

namespace orvodsim {

namespace {

constexpr std::uint16_t kRobinTests = 1;
constexpr std::uint16_t kRobinFile = 6;
constexpr std::uint16_t kRobinLogoWrite = 9;
constexpr std::uint16_t kRobinLogoRead = 12;
constexpr std::uint16_t kRobinUserWrite = 13;
constexpr std::uint16_t kRobinUserRead = 14;
constexpr std::uint16_t kRobinProduction = 16;
constexpr std::uint16_t kRobinBeep = 22;
constexpr std::uint16_t kRobinRamRead = 70;
constexpr std::uint16_t kRobinRamWrite = 71;
constexpr std::uint16_t kRobinClockRead = 73;
constexpr std::uint16_t kRobinClockWrite = 23;
constexpr std::uint16_t kRobinZoneWrite = 38;
constexpr std::uint16_t kRobinZoneRead = 39;
constexpr std::uint16_t kRobinZoneResults = 75;
// The width byte and 64 columns of three bytes: 1 + 64 * 3.
constexpr std::size_t kRobinLogoLength = 193;
constexpr std::size_t kRobinMemorySize = 65536;
constexpr std::size_t kRobinZoneLength = 30;
constexpr std::size_t kRobinResultsLength = 191;

// Two decimal digits in one byte, the tens in the high half: 45 becomes 0x45. Holds for 0 to 99
// only.
std::uint8_t robinBcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

// The way back: 0x45 gives 4 * 10 + 5 = 45. The digits are not checked, so 0x0F gives 15.
int robinPlain(std::uint8_t bcd) {
    return (bcd >> 4) * 10 + (bcd & 15);
}

// The unit shows the second zone's time while it is on; the clock it is
// written is the first zone's.
void robinShowSecondZone(robin::ClockRecord& clock) {
    if (!clock.dual || clock.offset == 0)
        return;
    std::tm moment{};
    // tm counts years from 1900 and months from 0, the record years from 2000 and months from 1;
    // the lines after gmtime_r undo both shifts.
    moment.tm_year = 100 + clock.year;
    moment.tm_mon = clock.month - 1;
    moment.tm_mday = clock.day;
    moment.tm_hour = clock.hour;
    moment.tm_min = clock.minute;
    moment.tm_sec = clock.second;
    // Going through seconds carries the shift into day, month and year: 23:30 on 31 December with
    // offset 2 becomes 00:30 on 1 January. timegm and gmtime_r work in UTC, so the host's time
    // zone has no effect.
    std::time_t const shown = timegm(&moment) + static_cast<std::time_t>(clock.offset) * 1800;
    gmtime_r(&shown, &moment);
    clock.year = moment.tm_year - 100;
    clock.month = moment.tm_mon + 1;
    clock.day = moment.tm_mday;
    clock.hour = moment.tm_hour;
    clock.minute = moment.tm_min;
    clock.second = moment.tm_sec;
}

} // namespace

namespace robin {

// The weight takes two bytes, low byte first: the default 1543 (0x0607) is stored as 07 06. The
// order here is that of the read; respond rearranges a write into it.
Bytes packPerson(Person const& person) {
    Bytes record(17, 0);
    record[0] = static_cast<std::uint8_t>(person.tenths & 0xFF);
    record[1] = static_cast<std::uint8_t>(person.tenths >> 8);
    record[2] = static_cast<std::uint8_t>(person.centimetres);
    record[3] = static_cast<std::uint8_t>(person.day);
    record[4] = static_cast<std::uint8_t>(person.month);
    record[5] = static_cast<std::uint8_t>(person.year);
    record[6] = static_cast<std::uint8_t>(person.hrmax);
    record[7] = static_cast<std::uint8_t>(person.vo2max);
    record[8] = static_cast<std::uint8_t>(person.hrsit);
    record[9] = static_cast<std::uint8_t>(person.gender);
    record[10] = static_cast<std::uint8_t>(person.activity);
    return record;
}

// Turns row-by-row pixels into column bytes. The pixel at x = 2, y = 10 lands in byte 1 + 6 + 1 =
// 8 with mask 0x80 >> 2 = 0x20. Pixels beyond the end of `dark` stay light, so an empty vector
// gives a blank logo.
Bytes packLogo(std::vector<bool> const& dark) {
    Bytes logo(kRobinLogoLength, 0);
    logo[0] = kLogoWidth;
    for (unsigned x = 0; x < kLogoWidth; ++x)
        for (unsigned y = 0; y < kLogoRows; ++y)
            if (y * kLogoWidth + x < dark.size() && dark[y * kLogoWidth + x])
                logo[1 + 3 * x + y / 8] |= static_cast<std::uint8_t>(0x80 >> (y % 8));
    return logo;
}

// Undoes packLogo with the same index arithmetic. It reads up to byte 1 + 3 * 63 + 2 = 192, so the
// logo must have its full 193 bytes; the width byte is not looked at.
std::vector<bool> unpackLogo(Bytes const& logo) {
    std::vector<bool> dark(kLogoWidth * kLogoRows, false);
    for (unsigned x = 0; x < kLogoWidth; ++x)
        for (unsigned y = 0; y < kLogoRows; ++y)
            dark[y * kLogoWidth + x] = (logo[1 + 3 * x + y / 8] & (0x80 >> (y % 8))) != 0;
    return dark;
}

// `count` goes out as given and need not match the list; tests after the 17th are dropped. The
// last slot ends at byte 4 + 4 * 16 = 68, which leaves byte 69 at 0. Years are kept less 2000 in
// one byte.
Bytes packTests(std::vector<Test> const& tests, int count) {
    Bytes reply(70, 0);
    reply[0] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < tests.size() && i < 17; ++i) {
        reply[1 + 4 * i] = static_cast<std::uint8_t>(tests[i].day);
        reply[2 + 4 * i] = static_cast<std::uint8_t>(tests[i].month);
        reply[3 + 4 * i] = static_cast<std::uint8_t>(tests[i].year - 2000);
        reply[4 + 4 * i] = static_cast<std::uint8_t>(tests[i].index);
    }
    return reply;
}

// Clock and alarm times are BCD, while the date, the offset and the day count are plain binary.
Bytes packClock(ClockRecord const& clock) {
    Bytes record(22, 0);
    record[0] = robinBcd(clock.second);
    record[1] = robinBcd(clock.minute);
    record[2] = robinBcd(clock.hour);
    record[3] = static_cast<std::uint8_t>(clock.day);
    record[4] = static_cast<std::uint8_t>(clock.month);
    record[5] = static_cast<std::uint8_t>(clock.year);
    record[6] = clock.dual ? 1 : 0;
    // The low byte of a negative offset is its two's complement: -3 is sent as 0xFD.
    record[7] = static_cast<std::uint8_t>(clock.offset & 0xFF);
    record[8] = robinBcd(clock.alarmMinute);
    record[9] = robinBcd(clock.alarmHour);
    record[10] = static_cast<std::uint8_t>(clock.alarmMode);
    // The second-zone flag is not among these bits: the read gives it byte 6 of its own, whereas
    // the write carries it as bit 0x04 of its flag byte.
    record[11] = static_cast<std::uint8_t>((clock.twelve ? 0x01 : 0) | (clock.event ? 0x20 : 0));
    record[12] = static_cast<std::uint8_t>(clock.days & 0xFF);
    record[13] = static_cast<std::uint8_t>((clock.days >> 8) & 0xFF);
    std::copy(clock.name.begin(), clock.name.end(), record.begin() + 14);
    return record;
}

// Needs all 21 bytes; respond checks the length before it calls this. The result still holds the
// first zone's time, which robinShowSecondZone then shifts.
ClockRecord unpackClockWrite(Bytes const& write) {
    ClockRecord clock;
    clock.day = write[0];
    clock.month = write[1];
    clock.year = write[2];
    clock.second = robinPlain(write[3]);
    clock.minute = robinPlain(write[4]);
    clock.hour = robinPlain(write[5]);
    // Values above 128 stand for negative offsets: 253 becomes -3, while 128 itself stays
    // positive, which gives the range -127 to 128.
    clock.offset = write[6] > 128 ? write[6] - 256 : write[6];
    clock.alarmMinute = robinPlain(write[7]);
    clock.alarmHour = robinPlain(write[8]);
    clock.alarmMode = write[9];
    clock.twelve = (write[10] & 0x01) != 0;
    clock.dual = (write[10] & 0x04) != 0;
    clock.event = (write[10] & 0x20) != 0;
    clock.days = write[11] | write[12] << 8;
    std::copy(write.begin() + 13, write.begin() + 21, clock.name.begin());
    return clock;
}

namespace {
// Fills exactly 38 bytes from `at`, which must have room for them; packResults relies on that size
// for its spacing.
void robinResult(ZoneResult const& result, std::uint8_t* at) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(result.tag >> (8 * i));
    at[4] = robinBcd(result.seconds);
    at[5] = robinBcd(result.minutes);
    at[6] = robinBcd(result.hours);
    at[7] = static_cast<std::uint8_t>(result.kilocalories & 0xFF);
    at[8] = static_cast<std::uint8_t>(result.kilocalories >> 8);
    // The zones are split up: their times lie together in bytes 9 to 23, three each, then come
    // five lower limits from 24 and five upper ones from 29.
    for (int i = 0; i < 5; ++i) {
        at[9 + 3 * i] = robinBcd(result.zones[i].seconds);
        at[10 + 3 * i] = robinBcd(result.zones[i].minutes);
        at[11 + 3 * i] = robinBcd(result.zones[i].hours);
        at[24 + i] = static_cast<std::uint8_t>(result.zones[i].lower);
        at[29 + i] = static_cast<std::uint8_t>(result.zones[i].upper);
    }
    // A date fits 16 bits: the day in bits 0 to 4, the month in 5 to 8, the year less 2000 from
    // bit 9. 2026-12-09 is 13312 + 384 + 9 = 13705 (0x3589), sent as 89 35.
    unsigned const start = static_cast<unsigned>((result.startYear - 2000) << 9 |
                                                 result.startMonth << 5 | result.startDay);
    unsigned const end =
        static_cast<unsigned>((result.endYear - 2000) << 9 | result.endMonth << 5 | result.endDay);
    at[34] = static_cast<std::uint8_t>(start & 0xFF);
    at[35] = static_cast<std::uint8_t>(start >> 8);
    at[36] = static_cast<std::uint8_t>(end & 0xFF);
    at[37] = static_cast<std::uint8_t>(end >> 8);
}
} // namespace

// The 191 bytes are 38 for the ongoing training, one for the count and 4 * 38 for the log. Log
// entries after the fourth are dropped, unused places stay 0, and `count` is sent as given.
Bytes packResults(ZoneResult const& ongoing, std::vector<ZoneResult> const& log, int count) {
    Bytes reply(kRobinResultsLength, 0);
    robinResult(ongoing, reply.data());
    reply[38] = static_cast<std::uint8_t>(count);
    for (std::size_t k = 0; k < log.size() && k < 4; ++k)
        robinResult(log[k], reply.data() + 39 + 38 * k);
    return reply;
}

Bytes production(std::array<std::uint8_t, 7> const& serial) {
    Bytes record(69, 0x5A);
    std::copy(serial.begin(), serial.end(), record.begin() + 10);
    return record;
}

} // namespace robin

// Each fixed-size reply has its full length from the start, so a read before any setter or write
// still gets a record of the right size.
RobinDevice::RobinDevice()
    : user_(robin::packPerson(robin::Person())), logo_(robin::packLogo({})),
      production_(robin::production({})), tests_(robin::packTests({}, 0)),
      ram_(kRobinMemorySize, 0), eeprom_(kRobinMemorySize, 0), target_(kRobinZoneLength, 0),
      results_(kRobinResultsLength, 0) {}

std::chrono::milliseconds RobinDevice::latency() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return latency_;
}

void RobinDevice::setLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> hold(mutex_);
    latency_ = latency;
}

// One lock covers the whole exchange, so a request with several commands is answered from one
// state that no setter can change halfway. A request without a code returns at once with the reply
// openRequest made, and followers are handled only when answerOpened returns true.
Record RobinDevice::answer(Record const& request) {
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    Record& reply = opened.reply;
    // Runs while answer holds the mutex, so respond must not lock it or call the public setters
    // and getters, which do; std::mutex is not recursive.
    Responder const responder = [this](std::uint16_t code, Bytes const& payload) { return respond(code, payload); };
    if (!answerOpened(opened, failing_, responder))
        return reply;
    answerFollowers(request, reply, failing_, responder);
    return reply;
}

// No value means the command is refused; an empty Bytes means it is accepted with nothing to send
// back. Each case checks its payload before it changes any state, so a refused command leaves the
// unit as it was.
std::optional<Bytes> RobinDevice::respond(std::uint16_t code, Bytes const& payload) {
    switch (code) {
    case kRobinUserRead:
        return payload.empty() ? std::optional<Bytes>(user_) : std::nullopt;
    case kRobinUserWrite: {
        if (payload.size() != 11)
            return std::nullopt;
        // The write keeps the gender before the heart rates, the read after
        // them; the activity code is the same in both.
        Bytes record(17, 0);
        // Weight, height and birth date, bytes 0 to 5, lie alike in both layouts; only what
        // follows has to move.
        std::copy_n(payload.begin(), 6, record.begin());
        record[6] = payload[7];
        record[7] = payload[8];
        record[8] = payload[9];
        record[9] = payload[6];
        record[10] = payload[10];
        user_ = record;
        return Bytes();
    }
    case kRobinLogoRead:
        return payload.empty() ? std::optional<Bytes>(logo_) : std::nullopt;
    case kRobinLogoWrite:
        // Only the length is checked; the width byte is stored as sent.
        if (payload.size() != kRobinLogoLength)
            return std::nullopt;
        logo_ = payload;
        return Bytes();
    case kRobinTests:
        return payload.empty() ? std::optional<Bytes>(tests_) : std::nullopt;
    case kRobinProduction:
        return payload.empty() ? std::optional<Bytes>(production_) : std::nullopt;
    case kRobinBeep:
        if (!payload.empty())
            return std::nullopt;
        ++beeps_;
        return Bytes();
    case kRobinRamRead: {
        // The payload is a count of 1 to 255, the address low byte first, and the bank. The size
        // is tested first so that the later indexes are valid.
        if (payload.size() != 4 || payload[0] == 0 || payload[3] > 1)
            return std::nullopt;
        Bytes const& memory = payload[3] == 1 ? ram_ : eeprom_;
        std::size_t const address = payload[1] | payload[2] << 8;
        // A range must end within the bank and does not wrap: from address 65530, six bytes can be
        // read, seven are refused.
        if (address + payload[0] > kRobinMemorySize)
            return std::nullopt;
        return Bytes(memory.begin() + static_cast<std::ptrdiff_t>(address),
                     memory.begin() + static_cast<std::ptrdiff_t>(address + payload[0]));
    }
    case kRobinRamWrite: {
        // The test for four bytes comes first, because the others read bytes 0 and 3. The count
        // must match the data that follows; a count of 0 is accepted here and changes nothing,
        // though a read refuses it.
        if (payload.size() < 4 || payload[3] > 1 || payload.size() != 4u + payload[0])
            return std::nullopt;
        Bytes& memory = payload[3] == 1 ? ram_ : eeprom_;
        std::size_t const address = payload[1] | payload[2] << 8;
        if (address + payload[0] > kRobinMemorySize)
            return std::nullopt;
        std::copy(payload.begin() + 4, payload.end(),
                  memory.begin() + static_cast<std::ptrdiff_t>(address));
        return Bytes();
    }
    case kRobinClockRead:
        return payload.empty() ? std::optional<Bytes>(robin::packClock(clock_)) : std::nullopt;
    case kRobinClockWrite:
        if (payload.size() != 21)
            return std::nullopt;
        // The clock is kept as shown, not as written: 07:45 written with the second zone on and
        // offset 2 reads back as 08:45. Writing back what was read would therefore shift it again.
        clock_ = robin::unpackClockWrite(payload);
        robinShowSecondZone(clock_);
        return Bytes();
    case kRobinZoneWrite:
        if (payload.size() != kRobinZoneLength)
            return std::nullopt;
        target_ = payload;
        return Bytes();
    case kRobinZoneRead:
        return payload.empty() ? std::optional<Bytes>(target_) : std::nullopt;
    case kRobinZoneResults:
        return payload.empty() ? std::optional<Bytes>(results_) : std::nullopt;
    case kRobinFile:
        // The file number is the index into files_ and only the low byte may be set. Comparing
        // with the size also refuses each number while there are no files.
        if (payload.size() != 2 || payload[1] != 0 || payload[0] >= files_.size() ||
            failingFiles_.count(payload[0]) != 0)
            return std::nullopt;
        return files_[payload[0]];
    default:
        return std::nullopt;
    }
}

void RobinDevice::setUser(robin::Person const& person) {
    std::lock_guard<std::mutex> hold(mutex_);
    user_ = robin::packPerson(person);
}

Bytes RobinDevice::user() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return user_;
}

// Stored without a length check; packLogo makes a record of the size that the read and unpackLogo
// expect.
void RobinDevice::setLogo(Bytes const& logo) {
    std::lock_guard<std::mutex> hold(mutex_);
    logo_ = logo;
}

Bytes RobinDevice::logo() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return logo_;
}

void RobinDevice::setProduction(Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    production_ = record;
}

void RobinDevice::setTests(Bytes const& reply) {
    std::lock_guard<std::mutex> hold(mutex_);
    tests_ = reply;
}

void RobinDevice::setFiles(std::vector<Bytes> const& files) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_ = files;
}

// Checked through answerOpened and answerFollowers, which are handed the set; respond does not
// look at it.
void RobinDevice::failCode(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failing_.insert(code);
    else
        failing_.erase(code);
}

// Affects only command 6 for this number. The file itself stays in files_, so clearing the failure
// brings it back.
void RobinDevice::failFile(std::uint8_t number, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failingFiles_.insert(number);
    else
        failingFiles_.erase(number);
}

// Taken as the time shown: unlike a write with code 23, no second-zone shift is applied here.
void RobinDevice::setClock(robin::ClockRecord const& clock) {
    std::lock_guard<std::mutex> hold(mutex_);
    clock_ = clock;
}

robin::ClockRecord RobinDevice::clock() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return clock_;
}

// Bytes that would pass the end of the bank are dropped, and a bank other than 1 means the EEPROM.
void RobinDevice::setMemory(int bank, std::size_t address, Bytes const& bytes) {
    std::lock_guard<std::mutex> hold(mutex_);
    Bytes& memory = bank == 1 ? ram_ : eeprom_;
    for (std::size_t i = 0; i < bytes.size() && address + i < memory.size(); ++i)
        memory[address + i] = bytes[i];
}

// Returns fewer bytes than asked for at the end of the bank, where command 70 would refuse the
// whole read.
Bytes RobinDevice::memory(int bank, std::size_t address, std::size_t count) const {
    std::lock_guard<std::mutex> hold(mutex_);
    Bytes const& memory = bank == 1 ? ram_ : eeprom_;
    Bytes out;
    for (std::size_t i = 0; i < count && address + i < memory.size(); ++i)
        out.push_back(memory[address + i]);
    return out;
}

void RobinDevice::setTarget(Bytes const& target) {
    std::lock_guard<std::mutex> hold(mutex_);
    target_ = target;
}

Bytes RobinDevice::target() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return target_;
}

void RobinDevice::setResults(Bytes const& results) {
    std::lock_guard<std::mutex> hold(mutex_);
    results_ = results;
}

std::vector<Logged> RobinDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

void RobinDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

// Counts entries logged since the last clearLog, so a test can clear, act and then count.
unsigned RobinDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<unsigned>(std::count_if(
        log_.begin(), log_.end(), [code](Logged const& logged) { return logged.code == code; }));
}

unsigned RobinDevice::beeps() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return beeps_;
}

std::unique_ptr<Device> robinDemo(Mount const&) {
    auto unit = std::make_unique<RobinDevice>();
    robin::Person person;
    // 158.7 pounds, about 72 kg.
    person.tenths = 1587;
    person.centimetres = 178;
    person.day = 23;
    person.month = 4;
    person.year = 88;
    person.hrmax = 191;
    person.vo2max = 55;
    person.hrsit = 50;
    person.activity = 1;
    unit->setUser(person);
    unit->setProduction(robin::production({0x52, 0x4F, 0x42, 0x31, 0x4E, 0x00, 0x07}));
    // Test takes year, month, day, index, although the packed slot has the day first.
    unit->setTests(robin::packTests({{2026, 9, 1, 52}, {2026, 12, 1, 55}}, 2));

    robin::ClockRecord clock;
    clock.hour = 7;
    clock.minute = 45;
    clock.day = 14;
    clock.month = 12;
    clock.year = 26;
    clock.alarmHour = 6;
    clock.alarmMinute = 30;
    clock.alarmMode = 3; // daily
    clock.event = true;
    // Counted from 14 December, the event falls on 2 January 2027.
    clock.days = 19;
    // "RACE" in device characters, the last code marked.
    clock.name = {28, 11, 13, 15 | 0x80, 0, 0, 0, 0};
    unit->setClock(clock);

    // Written byte by byte in the layout of the write command, since the unit keeps the target as
    // raw bytes.
    Bytes target(30, 0);
    target[0] = 1;
    target[1] = 0x2A;
    target[6] = 0x45; // 45 minutes
    // Low byte first: 0x01C2 is 450.
    target[8] = 0xC2; // 450 kcal
    target[9] = 0x01;
    // The bands join without a gap: 110 to 124, 125 to 139, and so on up to 170 to 184. The nines
    // in BCD add up to the 45 minutes above.
    for (int i = 0; i < 5; ++i) {
        target[10 + i] = static_cast<std::uint8_t>(110 + 15 * i);
        target[15 + i] = static_cast<std::uint8_t>(124 + 15 * i);
        target[20 + 2 * i] = robinBcd(9);
    }
    unit->setTarget(target);
    robin::ZoneResult done;
    // The same value as byte 1 of the target.
    done.tag = 0x2A;
    done.minutes = 46;
    done.seconds = 12;
    done.kilocalories = 468;
    for (int i = 0; i < 5; ++i)
        done.zones[i] = {0, 8 + i, 30, 110 + 15 * i, 124 + 15 * i};
    done.startYear = done.endYear = 2026;
    done.startMonth = done.endMonth = 12;
    done.startDay = done.endDay = 9;
    // Starts as a copy, so the tag, the zones and the 12 seconds carry over; only the minutes,
    // kilocalories and dates differ.
    robin::ZoneResult ongoing = done;
    ongoing.minutes = 12;
    ongoing.kilocalories = 120;
    ongoing.startDay = ongoing.endDay = 14;
    unit->setResults(robin::packResults(ongoing, {done}, 1));

    std::vector<Bytes> files;
    // Each file's number equals its place in the vector, which is the number command 6 asks for.
    // The runs fall on 8, 10 and 12 December and last 30:15, 40:15 and 50:15.
    for (int n = 0; n < 3; ++n) {
        robin::File file;
        file.number = n;
        file.year = 2026;
        file.month = 12;
        file.day = 8 + 2 * n;
        file.start = {7, 10 + n, 0};
        file.duration = {0, 30 + 10 * n, 15, 0};
        file.average = 145 + 4 * n;
        file.highest = 168 + 4 * n;
        file.hrmax = 191;
        file.kilocalories = 380u + 90u * static_cast<unsigned>(n);
        file.targeted = true;
        file.focusKind = 1; // heart rates
        file.targets = {{robin::bpmLimits(140, 160), {0, 4, 0}, {0, 20 + 5 * n, 0}, {0, 6, 15}}};
        file.percents = {{{50, 60}, {60, 70}, {70, 80}, {80, 90}, {90, 100}}};
        file.zones = {{{0, 2, 0}, {0, 6, 30}, {0, 12 + 5 * n, 0}, {0, 8, 45}, {0, 1, 0}}};
        // Lap times count from the start of the run, not from the lap before: the last lap's time
        // is the run's whole duration. The list has the latest lap first.
        robin::Lap second{{0, 30 + 10 * n, 15, 0}, false, 160, 152, 170};
        robin::Lap first{{0, 15, 0, 0}, false, 148, 142, 158};
        file.laps = {second, first};
        if (n == 2) {
            // The last run is timed with pace data against a pace band
            // (5:00 to 5:30 a kilometre): three laps by hand, the last
            // first in the file, and one the autolap took.
            file.speed = true;
            file.focusKind = 3;
            // Paces are in tenths of a second a kilometre: 5:00 is 300 s, so 3000, and 5:30 is
            // 3300. The three times add up to the run's 50:15.
            file.targets = {{robin::paceLimits(3000, 3300), {0, 3, 0}, {0, 41, 15}, {0, 6, 0}}};
            // In units of 10 m, so 10.1 km; 3015 s over that distance gives the average pace of
            // 2985.
            file.distance = 1010;
            file.highestPace = 2850;
            file.averagePace = 2985;
            // Distances add up from the start as the times do: 3.0, 6.4 and 10.1 km. The last
            // number is the average pace so far; for b, 1920 s over 6.4 km is 300 s, so 3000.
            robin::Lap const a{{0, 15, 0, 0}, false, 148, 142, 158, 3000, 300, 3000};
            robin::Lap const b{{0, 32, 0, 0}, false, 160, 152, 170, 2900, 640, 3000};
            robin::Lap const c{{0, 50, 15, 0}, false, 171, 165, 180, 2850, 1010, 2985};
            robin::Lap const automatic{{0, 16, 40, 5}, true, 150, 145, 160, 3000, 333, 3000};
            // The automatic lap stands ahead of the hand-timed ones, although its time of 16:40.5
            // falls between a and b.
            file.laps = {automatic, c, b, a};
        }
        files.push_back(robin::pack(file));
    }
    unit->setFiles(files);
    return unit;
}

} // namespace orvodsim
