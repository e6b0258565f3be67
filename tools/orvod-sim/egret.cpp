// The emulated Egret: production record, sensor addresses, exercise files,
// request log and faults.
#include "tools/orvod-sim/egret.h"

#include <algorithm>
#include <utility>

namespace orvodsim {

namespace {

constexpr std::uint16_t EgretProduction = 16;
constexpr std::uint16_t EgretSensors = 177;
constexpr std::uint16_t EgretFileSize = 178;
constexpr std::uint16_t EgretFile = 179;

} // namespace

EgretDevice::EgretDevice() : production_(97, 0) {
    store_.define(EgretSensors, Bytes(10, 0), false);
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
        return files_.answer(code, payload);
    default:
        break;
    }
    if (store_.reads(code))
        return store_.read(code, payload);
    return std::nullopt;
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
    files_.set(std::move(files));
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
    files_.failHeader(n);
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

} // namespace orvodsim
