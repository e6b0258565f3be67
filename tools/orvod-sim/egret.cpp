// The emulated Egret: production record, sensor addresses, exercise files,
// settings, clock, records, beeper, raw memory, bikes, request log and
// faults.
#include "tools/orvod-sim/egret.h"

#include <algorithm>
#include <utility>

namespace orvodsim {

namespace {

// Turns a request record into a reply record, as the unit would. answer() opens the request, lets
// respond() find the part that owns the code, then applies the failures a caller has arranged.
// respond() asks the programs and sport profiles first, then bikes, clock, memory and watch bytes,
// then its own codes, and the settings store last. One mutex guards all state: the public methods
// take it, while respond() and keepPrograms() run with it already held and must not lock it again.
constexpr std::uint16_t EgretProduction = 16;
constexpr std::uint16_t EgretSensors = 177;
constexpr std::uint16_t EgretFileSize = 178;
constexpr std::uint16_t EgretFile = 179;
constexpr std::uint16_t EgretTests = 1;
constexpr std::uint16_t EgretBeep = 22;

// A settings byte the unit stamps: its read, its write and where it starts.
struct EgretByte {
    std::uint16_t read;
    std::uint16_t write;
    std::uint8_t value;
};

// Each row becomes a one-byte setting in defineEgretUser. With {51, 52, 180}, read 51 answers 180
// until a write with code 52 replaces it.
EgretByte const EgretBytes[] = {
    {51, 52, 180}, // height in centimetres
    {53, 40, 190}, // maximum heart rate
    {54, 55, 60},  // heart rate while seated
    {58, 59, 0},   // gender, 0 male
    {226, 227, 1}, // activity level
};

constexpr std::uint16_t EgretLockRead = 63;
constexpr std::uint16_t EgretLogoRead = 12;

// The 242-byte logo record: width, height, then 30 rows of 8 bytes.
Bytes EgretBlankLogo() {
    // 2 + 30 * 8 = 242; a row of 64 pixels at one bit each takes 8 bytes.
    Bytes logo(242, 0);
    logo[0] = 64;
    logo[1] = 30;
    return logo;
}

} // namespace

void defineEgretUser(SettingsStore& store) {
    for (EgretByte const& b : EgretBytes) {
        store.define(b.read, Bytes{b.value}, true);
        store.route(b.write, b.read);
    }
    // Low byte first: 160 + 0 * 256.
    store.define(49, Bytes{160, 0}, true); // weight in whole pounds
    store.route(50, 49);
    store.define(56, Bytes{1, 1, 60}, true); // birthday: day, month, year - 1920
    store.route(57, 56);
    store.define(64, Bytes{0, 45}, true); // byte 1 the VO2max
    store.route(65, 64, false, 0, 1);
    // The limits at 50 to 90 % of 190, then 190.
    store.define(41, Bytes{95, 0, 114, 0, 133, 0, 152, 0, 171, 0, 190, 0}, true);
    // Each limit above is two bytes, low byte first. They are literals, not worked out from the
    // 190 in EgretBytes, so a new starting maximum there needs new limits here too.
    store.route(42, 41);
}

void defineEgretLogo(SettingsStore& store) {
    store.define(EgretLockRead, Bytes{0}, false); // 1 locked
    // Both lock codes lead to one byte, so read 63 shows whichever write came last.
    store.route(60, EgretLockRead);               // locking writes 1
    store.route(61, EgretLockRead);               // unlocking writes 0
    store.define(EgretLogoRead, EgretBlankLogo(), false);
    store.route(9, EgretLogoRead);
}

// The production record is 97 zero bytes until setProduction replaces it. The store has to be
// filled here, because respond() serves a setting only if the store knows its code.
EgretDevice::EgretDevice() : production_(97, 0) {
    defineProduct(store_);
    defineEgretUser(store_);
    defineEgretLogo(store_);
    defineWatch(store_);
}

Record EgretDevice::answer(Record const& request) {
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    std::uint16_t const code = opened.code;
    Record& reply = opened.reply;
    // A code set to fail never reaches respond(), so a failing write changes nothing.
    std::optional<Bytes> const answered =
        failing_.count(code) != 0 ? std::nullopt : respond(code, opened.payload);
    // Leaves before the fault and the followers are looked at: a fault set with distort() stays
    // pending for the next reply that succeeds, and the followers are neither carried out nor
    // answered.
    if (!answered) {
        reply.secondary = 1;
        reply.message = withCode(code, {});
        return reply;
    }
    reply.message = withCode(code, *answered);
    // respond() has already run, so a blanked write still takes effect. The fill starts at 2 to
    // keep the code in front.
    if (blanking_.count(code) != 0) {
        reply.secondary = 1;
        std::fill(reply.message.begin() + 2, reply.message.end(), 0);
    }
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
            // Changes the low byte of the code only: 178 goes out as 179, and a low byte of 255
            // wraps to 0.
            reply.message[0] = static_cast<std::uint8_t>(reply.message[0] + 1);
            break;
        }
        // A fault serves one reply. It is erased after the switch, which still reads it through
        // the iterator.
        faults_.erase(fault);
    }
    // Further commands in the same request, carried out in order. One too short to hold a code
    // gets no entry, so the reply may have fewer followers than the request. A refused one returns
    // its code alone and leaves the record's failed mark as it was; blanking and faults do not
    // touch followers.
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

// No value means the request is refused; empty Bytes mean it was accepted and has nothing to
// return.
std::optional<Bytes> EgretDevice::respond(std::uint16_t code, Bytes const& payload) {
    // The outer optional says whether the code belongs to the programs or sports, the inner one
    // whether they accepted it. A refusal there therefore ends the search instead of falling
    // through to the settings.
    if (std::optional<std::optional<Bytes>> kept = keepPrograms(code, payload))
        return *kept;
    if (BikeRecords::handles(code))
        return bikes_.respond(code, payload, clock_.now());
    std::optional<Bytes> served;
    // The first of the three to take the code ends the chain, and what it left in `served` is the
    // answer, empty for a refusal. patchWatch works on the same store as the general write below,
    // so it has to come first.
    if (serveClock(clock_, code, payload, served, reporter()) || memory_.serve(code, payload, served) ||
        patchWatch(store_, code, payload, served))
        return served;
    switch (code) {
    case EgretBeep:
        if (payload.size() != 1)
            return std::nullopt;
        beeps_.push_back(payload[0]);
        return Bytes();
    case EgretProduction:
        if (!payload.empty())
            return std::nullopt;
        return production_;
    case EgretFileSize:
    case EgretFile:
        return files_.answer(code, payload);
    case EgretTests:
        if (!payload.empty())
            return std::nullopt;
        return tests_;
    default:
        break;
    }
    // A write is passed the clock's time for its stamp and answers with an empty payload.
    if (store_.writes(code))
        return store_.write(code, payload, clock_.now()) ? std::optional<Bytes>(Bytes())
                                                         : std::nullopt;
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
    store_.set(EgretSensors, sensorAddresses(first, second, third));
}

void EgretDevice::setSetting(std::uint16_t read, Bytes const& value) {
    std::lock_guard<std::mutex> hold(mutex_);
    store_.set(read, value);
}

Bytes EgretDevice::setting(std::uint16_t read) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return store_.value(read);
}

std::optional<Civil> EgretDevice::stamp(std::uint16_t read) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return store_.stamp(read);
}

void EgretDevice::restamp(std::uint16_t read, Bytes const& stamp) {
    std::lock_guard<std::mutex> hold(mutex_);
    store_.restamp(read, stamp);
}

void EgretDevice::setTests(Bytes const& payload) {
    std::lock_guard<std::mutex> hold(mutex_);
    tests_ = payload;
}

// Time and freeze change under one lock, so no request can see one without the other.
void EgretDevice::setClock(Civil const& now, bool frozen) {
    std::lock_guard<std::mutex> hold(mutex_);
    clock_.set(now);
    clock_.freeze(frozen);
}

Civil EgretDevice::clock() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return clock_.now();
}

// Only reports the figure; answer() itself does not wait.
std::chrono::milliseconds EgretDevice::latency() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return latency_;
}

void EgretDevice::setLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> hold(mutex_);
    latency_ = latency;
}

std::vector<std::uint8_t> EgretDevice::beeps() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return beeps_;
}

Bytes EgretDevice::memory(std::size_t address, std::size_t length) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return memory_.read(address, length);
}

void EgretDevice::setMemory(std::size_t address, Bytes const& bytes) {
    std::lock_guard<std::mutex> hold(mutex_);
    memory_.write(address, bytes);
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

// One fault is held per code: a second call before the reply replaces the first.
void EgretDevice::distort(std::uint16_t code, Fault fault) {
    std::lock_guard<std::mutex> hold(mutex_);
    faults_[code] = fault;
}

void EgretDevice::failHeaderRead(unsigned n) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_.failHeader(n);
}

Bytes EgretDevice::bike(std::size_t index) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return bikes_.record(index);
}

void EgretDevice::setBike(std::size_t index, Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    bikes_.set(index, record);
}

// Returns a copy, so a caller can walk it while further requests arrive.
std::vector<Logged> EgretDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

void EgretDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

// Counts over the current log, so clearLog() also starts this count afresh.
unsigned EgretDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<unsigned>(std::count_if(log_.begin(), log_.end(),
                                               [code](Logged const& l) { return l.code == code; }));
}

} // namespace orvodsim
