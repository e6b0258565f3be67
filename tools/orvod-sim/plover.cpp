// The emulated Plover and Avocet: unit information, production record,
// exercise files that change between listings, product bytes and sensor
// addresses, logo and logo lock, sport profiles, training programs, request
// log and faults.
#include "tools/orvod-sim/plover.h"

#include "tools/orvod-sim/egret.h"

#include <algorithm>
#include <utility>

namespace orvodsim {

namespace {

// Answers requests by passing each command code along a chain of helpers, each holding one part of
// the unit's state, until one of them takes it. The public methods change or read that same state
// from the outside, so each takes the one mutex first, and a request sees a change either whole or
// not at all. Exercise files are kept twice: `stored_` is the list that gets edited, and `files_`
// is given it again after every edit to serve the reads.
constexpr std::uint16_t PloverInfo = 0;
constexpr std::uint16_t PloverProduction = 16;
// The fitness tests the wearer ran: a count byte, then the tests; none here.
constexpr std::uint16_t PloverTests = 1;
constexpr std::size_t PloverInfoLength = 58;
constexpr std::size_t PloverCountAt = 6;
constexpr std::uint16_t PloverSensors = 177;
// How many bytes later than on the Egret the fields of a sport record lie
// from the heart-rate sensor on, by the header length that tells the model.
constexpr std::size_t PloverSportShift = 8, AvocetSportShift = 16;
// The constructor compares with this: a header of 398 bytes or more selects the shift of 16, the
// default of 388 the shift of 8.
constexpr std::size_t AvocetHeader = 398;

} // namespace

PloverDevice::PloverDevice(std::size_t header)
    : production_(97, 0), files_(header),
      sports_(5, header >= AvocetHeader ? AvocetSportShift : PloverSportShift) {
    defineProduct(store_);
    defineEgretUser(store_);
    defineEgretLogo(store_);
    defineWatch(store_);
}

Record PloverDevice::answer(Record const& request) {
    // Held until the reply is complete, followers included. The mutex is not recursive, so nothing
    // called from here may use a public method of this class that locks it.
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    Record& reply = opened.reply;
    Responder const responder = [this](std::uint16_t code, Bytes const& payload) { return respond(code, payload); };
    // On false the reply is already final, and the followers are not answered.
    if (!answerOpened(opened, failing_, responder))
        return reply;
    answerFollowers(request, reply, failing_, responder);
    return reply;
}

// An empty optional means the request fails; an empty Bytes means it succeeded with nothing to
// return. The caller must hold the mutex. The order of the checks matters, because the first
// helper that claims a code settles its answer.
std::optional<Bytes> PloverDevice::respond(std::uint16_t code, Bytes const& payload) {
    if (ExerciseFiles::serves(code))
        return files_.answer(code, payload);
    if (BikeRecords::handles(code))
        return bikes_.respond(code, payload, clock_.now());
    std::optional<Bytes> served;
    // True means the code was claimed, and `served` then holds the outcome. It may still be empty,
    // which refuses the request instead of trying the helpers below.
    if (serveClock(clock_, code, payload, served, reporter()) || patchWatch(store_, code, payload, served))
        return served;
    // A write that is taken gets an empty payload as its answer; one the store turns down fails.
    // The unit's clock supplies the time of the change.
    if (store_.writes(code))
        return store_.write(code, payload, clock_.now()) ? std::optional<Bytes>(Bytes())
                                                         : std::nullopt;
    if (store_.reads(code))
        return store_.read(code, payload);
    if (sports_.handles(code))
        return sports_.respond(code, payload);
    // Two optionals in one: the outer is empty when the code is not a program code, the inner when
    // the request is refused.
    if (std::optional<std::optional<Bytes>> kept = programs_.answer(code, payload))
        return *kept;
    // The codes left below take no payload, so a request that brings one fails.
    if (!payload.empty())
        return std::nullopt;
    switch (code) {
    case PloverInfo: {
        Bytes info(PloverInfoLength, 0);
        // The count has a single byte, so it stops at 255; without the limit 300 files would be
        // reported as 44.
        info[PloverCountAt] = static_cast<std::uint8_t>(std::min<std::size_t>(stored_.size(), 255));
        return info;
    }
    case PloverProduction:
        return production_;
    case PloverTests:
        // One byte of value 0, the count, not an empty payload.
        return Bytes{0};
    default:
        return std::nullopt;
    }
}

void PloverDevice::setProduction(Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    production_ = record;
}

void PloverDevice::setSensors(Bytes const& first, Bytes const& second, Bytes const& third) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Kept in the store, so a request for 177 is answered there and never reaches the switch.
    store_.set(PloverSensors, sensorAddresses(first, second, third));
}

void PloverDevice::setSetting(std::uint16_t read, Bytes const& value) {
    std::lock_guard<std::mutex> hold(mutex_);
    store_.set(read, value);
}

Bytes PloverDevice::setting(std::uint16_t read) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return store_.value(read);
}

void PloverDevice::setClock(Civil const& now) {
    std::lock_guard<std::mutex> hold(mutex_);
    clock_.set(now);
}

std::vector<StoredProgram> PloverDevice::programs() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return programs_.programs();
}

Bytes PloverDevice::bike(std::size_t index) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return bikes_.record(index);
}

void PloverDevice::setBike(std::size_t index, Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    bikes_.set(index, record);
}

EgretSports PloverDevice::sports() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return sports_;
}

void PloverDevice::editSports(std::function<void(EgretSports&)> const& edit) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Runs under the lock: `edit` must work on the reference it gets and not call back into this
    // device, or it would deadlock.
    edit(sports_);
}

void PloverDevice::setPrograms(std::vector<StoredProgram> const& programs) {
    std::lock_guard<std::mutex> hold(mutex_);
    programs_.set(programs);
}

void PloverDevice::setFiles(std::vector<Bytes> files) {
    std::lock_guard<std::mutex> hold(mutex_);
    stored_ = std::move(files);
    files_.set(stored_);
}

void PloverDevice::addFile(Bytes file) {
    std::lock_guard<std::mutex> hold(mutex_);
    stored_.push_back(std::move(file));
    // Without this the reads would go on serving the old list while the count in the unit
    // information had already changed.
    files_.set(stored_);
}

void PloverDevice::deleteFile(std::size_t number) {
    std::lock_guard<std::mutex> hold(mutex_);
    // A number past the end is ignored, which also keeps the erase below within the list.
    if (number >= stored_.size())
        return;
    stored_.erase(stored_.begin() + static_cast<std::ptrdiff_t>(number));
    files_.set(stored_);
}

void PloverDevice::replaceFile(std::size_t number, Bytes file) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (number >= stored_.size())
        return;
    stored_[number] = std::move(file);
    files_.set(stored_);
}

std::size_t PloverDevice::files() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return stored_.size();
}

void PloverDevice::failCode(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failing_.insert(code);
    else
        failing_.erase(code);
}

void PloverDevice::failHeaderRead(unsigned n) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_.failHeader(n);
}

std::vector<Logged> PloverDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

void PloverDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

unsigned PloverDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    // Counts what the log holds now, so clearLog() starts the count again from 0.
    return static_cast<unsigned>(std::count_if(log_.begin(), log_.end(),
                                               [code](Logged const& l) { return l.code == code; }));
}

} // namespace orvodsim
