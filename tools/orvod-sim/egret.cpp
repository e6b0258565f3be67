// The emulated Egret: production record, sensor addresses, EEPROM, exercise
// files, request log and faults.
#include "tools/orvod-sim/egret.h"

#include <algorithm>
#include <utility>

namespace orvodsim {

namespace {

constexpr std::uint16_t EgretProduction = 16;
constexpr std::uint16_t EgretSensors = 177;
constexpr std::uint16_t EgretFileSize = 178;
constexpr std::uint16_t EgretFile = 179;
constexpr std::uint16_t EgretMemoryRead = 70;
constexpr std::uint16_t EgretMemoryWrite = 71;
constexpr std::size_t EgretHeadChunk = 200;

std::uint32_t egretLittle(Bytes const& b, std::size_t at, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = n; i-- > 0;)
        v = v << 8 | b[at + i];
    return v;
}

} // namespace

EgretDevice::EgretDevice() : production_(97, 0), eeprom_(0x10000, 0) {
    store_.define(EgretSensors, Bytes(10, 0), false);
}

Bytes EgretDevice::identification(std::uint8_t const (&release)[4], std::uint8_t files) {
    Bytes record(59, 0);
    std::copy_n(release, 4, record.begin() + 2);
    record[6] = files;
    return record;
}

Record EgretDevice::answer(Record const& request) {
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    std::uint16_t const code = opened.code;
    Record& reply = opened.reply;
    std::optional<Bytes> const answered =
        failing_.count(code) != 0 ? std::nullopt : respond(code, opened.payload);
    if (!answered) {
        reply.secondary = 1;
        reply.message = withCode(code, {});
        return reply;
    }
    reply.message = withCode(code, *answered);
    auto const fault = faults_.find(code);
    if (fault != faults_.end()) {
        switch (fault->second) {
        case Fault::Long:
            reply.message.push_back(0);
            break;
        case Fault::Short:
            reply.message.pop_back();
            break;
        case Fault::WrongCode:
            reply.message[0] = static_cast<std::uint8_t>(reply.message[0] + 1);
            break;
        }
        faults_.erase(fault);
    }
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

std::optional<Bytes> EgretDevice::respond(std::uint16_t code, Bytes const& payload) {
    switch (code) {
    case EgretProduction:
        if (!payload.empty())
            return std::nullopt;
        return production_;
    case EgretFileSize:
    case EgretFile:
        return files(code, payload);
    case EgretMemoryRead: { // count, then the address as 32 bits
        if (payload.size() != 5)
            return std::nullopt;
        std::size_t const address = egretLittle(payload, 1, 4);
        if (address + payload[0] > eeprom_.size())
            return std::nullopt;
        return Bytes(eeprom_.begin() + static_cast<std::ptrdiff_t>(address),
                     eeprom_.begin() + static_cast<std::ptrdiff_t>(address + payload[0]));
    }
    case EgretMemoryWrite: { // count, address, then the bytes
        if (payload.size() < 5 || payload.size() != 5u + payload[0])
            return std::nullopt;
        std::size_t const address = egretLittle(payload, 1, 4);
        if (address + payload[0] > eeprom_.size())
            return std::nullopt;
        std::copy(payload.begin() + 5, payload.end(),
                  eeprom_.begin() + static_cast<std::ptrdiff_t>(address));
        return Bytes();
    }
    default:
        break;
    }
    if (store_.reads(code))
        return store_.read(code, payload);
    return std::nullopt;
}

std::optional<Bytes> EgretDevice::files(std::uint16_t code, Bytes const& payload) {
    if (code == EgretFileSize) { // file number
        if (payload.size() != 1 || payload[0] >= files_.size())
            return std::nullopt;
        std::uint32_t const size = static_cast<std::uint32_t>(files_[payload[0]].size());
        return Bytes{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                     static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
    }
    // File number, offset u32, length u16.
    if (payload.size() != 7 || payload[0] >= files_.size())
        return std::nullopt;
    Bytes const& file = files_[payload[0]];
    std::size_t const offset = egretLittle(payload, 1, 4);
    std::size_t const length = egretLittle(payload, 5, 2);
    if (offset == 0 && length == EgretHeadChunk && ++headerReads_ == failHeader_)
        return std::nullopt;
    // What lies beyond the end of a file reads as zeros.
    Bytes chunk(length, 0);
    for (std::size_t i = 0; i < length && offset + i < file.size(); ++i)
        chunk[i] = file[offset + i];
    return chunk;
}

void EgretDevice::setProduction(Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    production_ = record;
}

void EgretDevice::setSensors(Bytes const& first, Bytes const& second, Bytes const& third) {
    std::lock_guard<std::mutex> hold(mutex_);
    Bytes value(10, 0);
    std::size_t at = 1;
    for (Bytes const* address : {&first, &second, &third}) {
        std::copy_n(address->begin(), std::min<std::size_t>(address->size(), 3),
                    value.begin() + static_cast<std::ptrdiff_t>(at));
        at += 3;
    }
    store_.set(EgretSensors, value);
}

void EgretDevice::setFiles(std::vector<Bytes> files) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_ = std::move(files);
}

void EgretDevice::failCode(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failing_.insert(code);
    else
        failing_.erase(code);
}

void EgretDevice::distort(std::uint16_t code, Fault fault) {
    std::lock_guard<std::mutex> hold(mutex_);
    faults_[code] = fault;
}

void EgretDevice::failHeaderRead(unsigned n) {
    std::lock_guard<std::mutex> hold(mutex_);
    headerReads_ = 0;
    failHeader_ = n;
}

std::vector<Logged> EgretDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

void EgretDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

unsigned EgretDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<unsigned>(std::count_if(log_.begin(), log_.end(),
                                               [code](Logged const& l) { return l.code == code; }));
}

Bytes EgretDevice::eeprom(std::size_t address, std::size_t length) const {
    std::lock_guard<std::mutex> hold(mutex_);
    if (address > eeprom_.size() || length > eeprom_.size() - address)
        return Bytes();
    return Bytes(eeprom_.begin() + static_cast<std::ptrdiff_t>(address),
                 eeprom_.begin() + static_cast<std::ptrdiff_t>(address + length));
}

} // namespace orvodsim
