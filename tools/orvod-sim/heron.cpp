// The emulated Heron: settings store, clock, production record, beeper,
// request log and failing codes.
#include "tools/orvod-sim/heron.h"

#include <algorithm>
#include <utility>

namespace orvodsim {

namespace {

constexpr std::uint16_t Beep = 22;

} // namespace

// Each setting is defined under its read code, and route() ties the write code to it. The
// production record starts as 97 zero bytes until setSerial() fills in its part.
HeronDevice::HeronDevice() : production_(97, 0) {
    // Stamped one-byte settings: read code, write code, value.
    struct Single {
        std::uint16_t read, write;
        std::uint8_t value;
    };
    for (Single const& s : {Single{51, 52, 180},   // height in centimetres
                            Single{53, 40, 185},   // maximum heart rate
                            Single{54, 55, 60},    // heart rate sitting
                            Single{58, 59, 0},     // gender
                            Single{226, 227, 1}}) { // activity level
        store_.define(s.read, Bytes{s.value}, true);
        store_.route(s.write, s.read);
    }
    store_.define(64, Bytes{0, 45}, true); // byte 1 the VO2max
    store_.route(65, 64, false, 0, 1);
    store_.define(49, Bytes{160, 0}, true); // weight in pounds
    store_.route(50, 49);
    store_.define(56, Bytes{1, 1, 60}, true); // birthday: day, month, year - 1920
    store_.route(57, 56);
    // The heart-rate zone limits (six words: five limits, then the maximum),
    // which the program writes read.
    store_.define(41, Bytes{93, 0, 111, 0, 130, 0, 148, 0, 167, 0, 185, 0}, true);
    store_.route(42, 41);
    defineSettings(); // also the imperial flag (47/48)
}

// Takes no lock, because its callers already hold the mutex, which cannot be locked twice by one
// thread. clock() is the locking counterpart for outside callers.
Civil HeronDevice::now() const {
    return clock_.now();
}

// Holds the lock for the whole request, followers included, so a change from another thread cannot
// fall between them. The first code decides the reply's failure mark and message; followers only
// append their own answers.
Record HeronDevice::answer(Record const& request) {
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    std::uint16_t const code = opened.code;
    Bytes const& payload = opened.payload;
    Record& reply = opened.reply;

    // A code set to fail never reaches respond(), so a failing write leaves the settings as they
    // were.
    std::optional<Bytes> const answered =
        failing_.count(code) != 0 ? std::nullopt : respond(code, payload);
    if (!answered) {
        reply.secondary = 1;
        reply.message = withCode(code, {});
        return reply;
    }
    reply.message = withCode(code, *answered);
    // Zeroes everything behind the two code bytes, so the reply keeps the length the command
    // implies.
    if (blanking_.count(code) != 0 || std::exchange(blank_, false)) {
        reply.secondary = 1;
        std::fill(reply.message.begin() + 2, reply.message.end(), 0);
    }
    // erase() both tests and uses up the mark, so one reply is lengthened. A request that failed
    // above has already returned and leaves the mark for a later one.
    if (garbled_.erase(code) != 0)
        reply.message.push_back(0);
    // A follower too short to hold a code is passed over without an answer. One that fails gets
    // its code alone, and the reply's failure mark is not touched for it.
    for (Bytes const& follower : request.followers) {
        if (follower.size() < 2)
            continue;
        std::uint16_t const next = codeOf(follower);
        std::optional<Bytes> const back =
            failing_.count(next) != 0 ? std::nullopt
                                      : respond(next, Bytes(follower.begin() + 2, follower.end()));
        // Dropped here so that a follower's blank mark does not spill over into the next request.
        blank_ = false;
        reply.followers.push_back(withCode(next, back ? *back : Bytes()));
    }
    wholeFailures_.apply(code, reply);
    return reply;
}

// An empty optional means the code is unknown or refused, while empty Bytes mean it was accepted
// with nothing to send back. The handlers are asked in turn and the first that claims the code
// decides, so their order matters wherever two could know the same code. A handler may claim a
// code and still leave `served` empty, which refuses it.
std::optional<Bytes> HeronDevice::respond(std::uint16_t code, Bytes const& payload) {
    Civil const moment = now();
    std::optional<Bytes> served;
    if (serveClock(clock_, code, payload, served, reporter()) || memory_.serve(code, payload, served) ||
        patchWatch(store_, code, payload, served))
        return served;
    switch (code) {
    case 16: // production record
        if (!payload.empty())
            return std::nullopt;
        return production_;
    case 178: // exercise file size
    case 179: // exercise file bytes
        return files_.answer(code, payload);
    case Beep:
        if (payload.size() != 1)
            return std::nullopt;
        beeps_.push_back(payload[0]);
        return Bytes();
    default:
        break;
    }
    // The outer optional tells whether the code belongs to this handler, the inner one whether it
    // was granted. A refusal thus ends the search here instead of falling through to the settings
    // store.
    if (Kept kept = keepEquipment(code, payload, moment))
        return *kept;
    if (Kept kept = programs_.answer(code, payload))
        return *kept;
    // The distance unit is the sports' only while no settings store keeps it.
    if (sports_.handles(code) && !store_.reads(code))
        return sports_.respond(code, payload);
    if (store_.writes(code))
        return store_.write(code, payload, moment) ? std::optional<Bytes>(Bytes()) : std::nullopt;
    if (store_.reads(code))
        return store_.read(code, payload);
    return std::nullopt;
}

std::chrono::milliseconds HeronDevice::latency() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return latency_;
}

void HeronDevice::setClock(Civil const& now, bool frozen) {
    std::lock_guard<std::mutex> hold(mutex_);
    clock_.set(now);
    clock_.freeze(frozen);
}

Civil HeronDevice::clock() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return now();
}

// Clears all seven bytes first, so a shorter serial leaves no remains of the previous one: three
// bytes fill 7 to 9 and leave 10 to 13 zero. Bytes beyond seven are ignored.
void HeronDevice::setSerial(Bytes const& serial) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::fill(production_.begin() + 7, production_.begin() + 14, 0);
    std::copy_n(serial.begin(), std::min<std::size_t>(serial.size(), 7), production_.begin() + 7);
}

void HeronDevice::setLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> hold(mutex_);
    latency_ = latency;
}

void HeronDevice::garble(std::uint16_t code) {
    std::lock_guard<std::mutex> hold(mutex_);
    garbled_.insert(code);
}

// No lock here or in failCode(), because mark() takes it and locking twice would hang.
void HeronDevice::blankCode(std::uint16_t code, bool blank) {
    mark(blanking_, code, blank);
}

void HeronDevice::failWhole(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    wholeFailures_.mark(code, fail);
}

void HeronDevice::failCode(std::uint16_t code, bool fail) {
    mark(failing_, code, fail);
}

// Tries the watch patches before the store, in the same order as respond(). If the patch claims
// the write, its result is final and `when` goes unused.
bool HeronDevice::change(std::uint16_t write, Bytes const& payload, Civil const& when) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::optional<Bytes> patched;
    if (patchWatch(store_, write, payload, patched))
        return patched.has_value();
    return store_.write(write, payload, when);
}

std::vector<HeronProgram> HeronDevice::programs() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return programs_.programs();
}

void HeronDevice::setPrograms(std::vector<HeronProgram> const& programs) {
    std::lock_guard<std::mutex> hold(mutex_);
    programs_.set(programs);
}

// Returns a copy, like the other getters here, so the caller can read it without the lock while
// requests go on.
std::vector<Logged> HeronDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

void HeronDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

unsigned HeronDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<unsigned>(std::count_if(log_.begin(), log_.end(),
                                               [code](Logged const& l) { return l.code == code; }));
}

SettingsStore HeronDevice::store() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return store_;
}

std::vector<std::uint8_t> HeronDevice::beeps() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return beeps_;
}

HeronSports HeronDevice::sports() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return sports_;
}

// The callback runs under the lock, so it must work only on the reference it is given. Calling
// sports() or another locking method of this device from inside it would deadlock.
void HeronDevice::editSports(std::function<void(HeronSports&)> const& edit) {
    std::lock_guard<std::mutex> hold(mutex_);
    edit(sports_);
}

} // namespace orvodsim
