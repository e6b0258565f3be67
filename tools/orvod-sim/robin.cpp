// The emulated Robin.
#include "tools/orvod-sim/robin.h"

#include <algorithm>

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
constexpr std::size_t kRobinLogoLength = 193;

} // namespace

namespace robin {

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

Bytes packLogo(std::vector<bool> const& dark) {
    Bytes logo(kRobinLogoLength, 0);
    logo[0] = kLogoWidth;
    for (unsigned x = 0; x < kLogoWidth; ++x)
        for (unsigned y = 0; y < kLogoRows; ++y)
            if (y * kLogoWidth + x < dark.size() && dark[y * kLogoWidth + x])
                logo[1 + 3 * x + y / 8] |= static_cast<std::uint8_t>(0x80 >> (y % 8));
    return logo;
}

std::vector<bool> unpackLogo(Bytes const& logo) {
    std::vector<bool> dark(kLogoWidth * kLogoRows, false);
    for (unsigned x = 0; x < kLogoWidth; ++x)
        for (unsigned y = 0; y < kLogoRows; ++y)
            dark[y * kLogoWidth + x] = (logo[1 + 3 * x + y / 8] & (0x80 >> (y % 8))) != 0;
    return dark;
}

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

Bytes production(std::array<std::uint8_t, 7> const& serial) {
    Bytes record(69, 0x5A);
    std::copy(serial.begin(), serial.end(), record.begin() + 10);
    return record;
}

} // namespace robin

RobinDevice::RobinDevice()
    : user_(robin::packPerson(robin::Person())), logo_(robin::packLogo({})),
      production_(robin::production({})), tests_(robin::packTests({}, 0)) {}

Record RobinDevice::answer(Record const& request) {
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    Record& reply = opened.reply;
    std::optional<Bytes> const answered =
        failing_.count(opened.code) != 0 ? std::nullopt : respond(opened.code, opened.payload);
    if (!answered) {
        reply.secondary = 1;
        reply.message = withCode(opened.code, {});
        return reply;
    }
    reply.message = withCode(opened.code, *answered);
    for (Bytes const& follower : request.followers) {
        if (follower.size() < 2)
            continue;
        std::uint16_t const next = codeOf(follower);
        std::optional<Bytes> const back =
            failing_.count(next) != 0 ? std::nullopt
                                      : respond(next, Bytes(follower.begin() + 2, follower.end()));
        reply.followers.push_back(withCode(next, back ? *back : Bytes()));
    }
    return reply;
}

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
    case kRobinFile:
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

void RobinDevice::failCode(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failing_.insert(code);
    else
        failing_.erase(code);
}

void RobinDevice::failFile(std::uint8_t number, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failingFiles_.insert(number);
    else
        failingFiles_.erase(number);
}

std::vector<Logged> RobinDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

void RobinDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

unsigned RobinDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<unsigned>(std::count_if(
        log_.begin(), log_.end(), [code](Logged const& logged) { return logged.code == code; }));
}

unsigned RobinDevice::beeps() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return beeps_;
}

} // namespace orvodsim
