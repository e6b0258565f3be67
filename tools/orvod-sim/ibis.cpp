// The Ibis's record codec and the emulated Ibis.
#include "tools/orvod-sim/ibis.h"

#include <algorithm>
#include <cmath>

namespace orvodsim {
namespace ibis {

namespace {

// Only the low 8 bits are kept, so callers shift a wider value down to get its high byte.
std::uint8_t ibisByte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

void appendIbis(Bytes& to, Bytes const& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

// The date bytes are plain binary and the time bytes BCD: 2009-05-01 12:00:00 on a 24-hour display
// gives 1, 5, 9, 0, 0, 0x12, 0.
Bytes packClock(Civil const& moment, bool twelveHour) {
    return {ibisByte(moment.day),        ibisByte(moment.month), ibisByte(moment.year - 2000),
            bcd(moment.second),          bcd(moment.minute),     bcd(moment.hour),
            ibisByte(twelveHour ? 1 : 0)};
}

// Fewer than six bytes throw std::out_of_range. The display flag in the seventh byte is not
// returned.
Civil unpackClock(Bytes const& clock) {
    Civil moment;
    moment.day = clock.at(0);
    moment.month = clock.at(1);
    moment.year = 2000 + clock.at(2);
    moment.second = unbcd(clock.at(3));
    moment.minute = unbcd(clock.at(4));
    moment.hour = unbcd(clock.at(5));
    return moment;
}

// Both results have five bytes, the length a program write must have. The seconds of the start are
// dropped.
Bytes packProgram(std::optional<Civil> const& start) {
    if (!start)
        return Bytes(5, 0);
    return {ibisByte(start->day), ibisByte(start->month), ibisByte(start->year - 2000),
            bcd(start->minute), bcd(start->hour)};
}

Bytes packDay(Day const& day) {
    Bytes record = curlew::packYmd(day.date);
    // Each value goes low byte first in 16 bits: 12000 steps, 0x2EE0, become 0xE0 0x2E. Bits above
    // the sixteenth are lost.
    for (unsigned value : {day.kilocalories, day.steps}) {
        record.push_back(ibisByte(static_cast<int>(value)));
        record.push_back(ibisByte(static_cast<int>(value >> 8)));
    }
    appendIbis(record, curlew::packHms(day.active));
    for (curlew::Hms const& zone : day.zones)
        appendIbis(record, curlew::packHms(zone));
    return record;
}

// No days give a single zero byte, the same reply a new device starts with.
Bytes packResults(std::vector<Day> const& days) {
    Bytes reply{ibisByte(static_cast<int>(days.size()))};
    for (Day const& day : days)
        appendIbis(reply, packDay(day));
    return reply;
}

// 'A' has code 65 and becomes 10, 'Z' becomes 35. The letter is not checked.
Bytes packLabel(char letter, int number) {
    return {ibisByte(letter - 55), ibisByte(number)};
}

// Bit 3 of the flags has no member here: it is written as zero and ignored by unpackPreferences. A
// new flag must be added to both functions with the same bit.
Bytes packPreferences(Preferences const& preferences) {
    int flags = 0;
    flags |= preferences.keylockType ? 0x01 : 0;
    flags |= preferences.locked ? 0x02 : 0;
    flags |= preferences.faceHidden ? 0x04 : 0;
    flags |= preferences.imperial ? 0x10 : 0;
    flags |= preferences.keylockState ? 0x20 : 0;
    return {ibisByte(flags), ibisByte(preferences.sound ? 1 : 0), ibisByte(preferences.language)};
}

// Fewer than three bytes throw std::out_of_range. Any nonzero sound byte reads as on, and the
// language is taken without a range check.
Preferences unpackPreferences(Bytes const& bytes) {
    Preferences preferences;
    std::uint8_t const flags = bytes.at(0);
    preferences.keylockType = (flags & 0x01) != 0;
    preferences.locked = (flags & 0x02) != 0;
    preferences.faceHidden = (flags & 0x04) != 0;
    preferences.imperial = (flags & 0x10) != 0;
    preferences.keylockState = (flags & 0x20) != 0;
    preferences.sound = bytes.at(1) != 0;
    preferences.language = bytes.at(2);
    return preferences;
}

Bytes packPerson(Person const& person) {
    Bytes record{ibisByte(static_cast<int>(person.pounds)),
                 ibisByte(static_cast<int>(person.pounds >> 8)),
                 ibisByte(static_cast<int>(person.centimetres)),
                 ibisByte(person.day),
                 ibisByte(person.month),
                 ibisByte(person.year),
                 ibisByte(person.gender)};
    // The seven bytes above must stay first and in this order, since a user write replaces exactly
    // those; the other six are filled with zeros here.
    record.resize(13, 0);
    return record;
}

Bytes production(std::array<std::uint8_t, 7> const& serial) {
    Bytes record(75, 0);
    std::copy(serial.begin(), serial.end(), record.begin() + 7);
    return record;
}

Bytes packHeader(File const& file) {
    Bytes header{ibisByte(file.number), 0, 0};
    appendIbis(header, curlew::packHms(file.duration));
    appendIbis(header, curlew::packYmd(file.date));
    appendIbis(header, curlew::packHms(file.start));
    // The fields above take 12 bytes, the number, two zeros and three groups of three, and the
    // resize adds the eight zeros that follow them.
    header.resize(20, 0);
    return header;
}

Bytes packBody(std::vector<double> const& mets, int opening, std::vector<Marker> const& markers) {
    // MET values are rounded to eighths, so 1.0 becomes 8. The limits of 1 and 254 keep 0 and 255
    // free, as those bytes stand for the awake and asleep states.
    auto const level = [](double met) {
        long const steps = std::lround(met * 8);
        return ibisByte(static_cast<int>(std::min(254L, std::max(1L, steps))));
    };
    Bytes body;
    // Without values not even the opening state is written, so the body is empty.
    if (mets.empty())
        return body;
    body.push_back(level(mets[0]));
    body.push_back(ibisByte(opening));
    // Values 1.0, 2.0 and 3.0 with opening 1 and a marker of 255 after value 1 give 8, 1, 16, 255,
    // 24. The loop starts at the second value, so a marker with `after` 0 never matches, nor does
    // one past the end. Markers sharing a position are written in list order.
    for (std::size_t i = 1; i < mets.size(); ++i) {
        body.push_back(level(mets[i]));
        for (Marker const& marker : markers)
            if (marker.after == i)
                body.push_back(marker.state);
    }
    return body;
}

} // namespace ibis

namespace {

// The Ibis's command codes and addresses.
enum : std::uint16_t {
    kIbisUserWrite = 13,
    kIbisUserRead = 14,
    kIbisFile = 6,
    kIbisProduction = 16,
    kIbisResults = 17,
    kIbisClockWrite = 23,
    kIbisPreferencesWrite = 24,
    kIbisNameWrite = 31,
    kIbisNameRead = 32,
    kIbisClockRead = 73,
    kIbisPreferencesRead = 74,
    kIbisFaceRead = 149,
    kIbisFaceWrite = 150,
    kIbisGoalWrite = 184,
    kIbisGoalRead = 185,
    kIbisErase = 186,
    kIbisIdentifierWrite = 187,
    kIbisIdentifierRead = 188,
    kIbisProgramWrite = 189,
    kIbisLabelWrite = 190,
    kIbisLabelRead = 191,
    kIbisProgramRead = 193,
};

// A read answers `value` to an empty request.
std::optional<Bytes> ibisRead(Bytes const& payload, Bytes const& value) {
    // A request with any payload is refused. The value is copied, so the reply no longer depends
    // on the device's member.
    return payload.empty() ? std::optional<Bytes>(value) : std::nullopt;
}

// A write of exactly `length` bytes replaces the value.
std::optional<Bytes> ibisWrite(Bytes const& payload, std::size_t length, Bytes& value) {
    // The length is checked before the assignment, so a refused write leaves the old value in
    // place. An accepted write returns an empty payload, which differs from the nullopt of a
    // refusal.
    if (payload.size() != length)
        return std::nullopt;
    value = payload;
    return Bytes();
}

} // namespace

// The name and identifier get the 10 and 16 bytes their writes demand. The face, goal and results
// take their starting values from the initializers in the class.
IbisDevice::IbisDevice()
    : person_(ibis::packPerson(ibis::Person{})), name_(10, 0), identifier_(16, 0),
      label_(ibis::packLabel('A', 0)), preferences_(ibis::packPreferences(ibis::Preferences{})),
      clock_(ibis::packClock(Civil{2009, 5, 1, 12, 0, 0}, false)), program_(5, 0),
      production_(ibis::production()) {}

// The lock is held for the whole exchange, including the followers, so no setter can change a
// value halfway. The responder runs under it, and std::mutex is not recursive: respond must not
// call the public setters or getters, which lock again.
Record IbisDevice::answer(Record const& request) {
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    Record& reply = opened.reply;
    Responder const responder = [this](std::uint16_t code, Bytes const& payload) { return respond(code, payload); };
    if (!answerOpened(opened, failing_, responder))
        return reply;
    // Replies returned above, where answerOpened gave false, never reach this point and are not
    // lengthened.
    if (lengthening_.count(opened.code) != 0)
        reply.message.push_back(0);
    answerFollowers(request, reply, failing_, responder);
    return reply;
}

// Runs with mutex_ already held by answer. A nullopt refuses the request, while an empty Bytes
// accepts a write that has nothing to return.
std::optional<Bytes> IbisDevice::respond(std::uint16_t code, Bytes const& payload) {
    switch (code) {
    case kIbisUserRead:
        return ibisRead(payload, person_);
    case kIbisUserWrite:
        // The person's 7 bytes; the rest of the record is the unit's own.
        if (payload.size() != 7)
            return std::nullopt;
        // Only the first 7 of the 13 bytes are overwritten; the tail survives and comes back in
        // the next read.
        std::copy(payload.begin(), payload.end(), person_.begin());
        return Bytes();
    case kIbisNameRead:
        return ibisRead(payload, name_);
    case kIbisNameWrite:
        return ibisWrite(payload, 10, name_);
    case kIbisIdentifierRead:
        return ibisRead(payload, identifier_);
    case kIbisIdentifierWrite:
        return ibisWrite(payload, 16, identifier_);
    case kIbisLabelRead:
        return ibisRead(payload, label_);
    case kIbisLabelWrite:
        return ibisWrite(payload, 2, label_);
    case kIbisPreferencesRead:
        return ibisRead(payload, preferences_);
    case kIbisPreferencesWrite:
        return ibisWrite(payload, 3, preferences_);
    case kIbisFaceRead:
        return ibisRead(payload, Bytes{face_});
    case kIbisFaceWrite:
        if (payload.size() != 1)
            return std::nullopt;
        face_ = payload[0];
        return Bytes();
    case kIbisGoalRead:
        return ibisRead(payload, Bytes{goal_});
    case kIbisGoalWrite:
        if (payload.size() != 1)
            return std::nullopt;
        goal_ = payload[0];
        return Bytes();
    case kIbisErase:
        // 1 erases every day; 0 keeps the current (last) one.
        if (payload.size() != 1)
            return std::nullopt;
        // The value is noted once its length is right, whatever it is. Every value but 0 then
        // erases all.
        erasures_.push_back(payload[0]);
        // Keeping a day needs the count byte, one whole 25-byte day and a count above zero. When
        // any of these is lacking, a 0 empties everything as well.
        if (payload[0] == 0 && results_.size() >= 26 && results_[0] > 0) {
            Bytes kept{1};
            // The last day is taken from the end of the reply, not found through the count: three
            // days make 76 bytes, and bytes 51 to 75 are kept.
            kept.insert(kept.end(), results_.end() - 25, results_.end());
            results_ = kept;
            // The count is at kept[0], so kept[1] to kept[3] are the day, month and year less 2000
            // of the day that stays. Files are matched by the date they started on.
            std::vector<ibis::File> today;
            for (ibis::File const& file : files_)
                if (file.date.day == kept[1] && file.date.month == kept[2] &&
                    file.date.year - 2000 == kept[3])
                    today.push_back(file);
            files_ = today;
        } else {
            results_ = Bytes{0};
            files_.clear();
        }
        return Bytes();
    case kIbisFile: {
        // [file number, 1 for the header alone, 0 with the body].
        if (payload.size() != 2 || payload[0] >= files_.size() || payload[1] > 1)
            return std::nullopt;
        // The request's number is a position in files_, not the number stored in the file, which
        // only appears in the header.
        ibis::File const& file = files_[payload[0]];
        Bytes reply = ibis::packHeader(file);
        // The body is cut at kLargestBody, so with its 20-byte header a reply has at most 65536
        // bytes.
        if (payload[1] == 0)
            reply.insert(reply.end(), file.body.begin(),
                         file.body.begin() +
                             static_cast<long>(std::min(file.body.size(), ibis::kLargestBody)));
        return reply;
    }
    case kIbisClockRead:
        return ibisRead(payload, clock_);
    case kIbisClockWrite:
        return ibisWrite(payload, 7, clock_);
    case kIbisProgramRead:
        return ibisRead(payload, program_);
    case kIbisProgramWrite:
        return ibisWrite(payload, 5, program_);
    case kIbisResults:
        return ibisRead(payload, results_);
    case kIbisProduction:
        return ibisRead(payload, production_);
    default:
        return std::nullopt;
    }
}

std::chrono::milliseconds IbisDevice::latency() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return latency_;
}

// This replaces all 13 bytes, unlike a user write in a request, which leaves the last six alone.
void IbisDevice::setPerson(ibis::Person const& person) {
    std::lock_guard<std::mutex> hold(mutex_);
    person_ = ibis::packPerson(person);
}

// The record is copied while the lock is held, so a request on another thread cannot change what
// the caller got. The other getters work the same way.
Bytes IbisDevice::person() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return person_;
}

// No length is checked here, though a name write in a request must have 10 bytes. A test can
// therefore make the unit answer a record of any size, and the other setters that take bytes allow
// the same.
void IbisDevice::setName(Bytes const& name) {
    std::lock_guard<std::mutex> hold(mutex_);
    name_ = name;
}

Bytes IbisDevice::name() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return name_;
}

void IbisDevice::setIdentifier(Bytes const& identifier) {
    std::lock_guard<std::mutex> hold(mutex_);
    identifier_ = identifier;
}

Bytes IbisDevice::identifier() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return identifier_;
}

void IbisDevice::setLabel(Bytes const& label) {
    std::lock_guard<std::mutex> hold(mutex_);
    label_ = label;
}

Bytes IbisDevice::label() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return label_;
}

void IbisDevice::setPreferences(Bytes const& preferences) {
    std::lock_guard<std::mutex> hold(mutex_);
    preferences_ = preferences;
}

Bytes IbisDevice::preferences() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return preferences_;
}

void IbisDevice::setFace(std::uint8_t face) {
    std::lock_guard<std::mutex> hold(mutex_);
    face_ = face;
}

std::uint8_t IbisDevice::face() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return face_;
}

void IbisDevice::setGoal(std::uint8_t goal) {
    std::lock_guard<std::mutex> hold(mutex_);
    goal_ = goal;
}

std::uint8_t IbisDevice::goal() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return goal_;
}

void IbisDevice::setClock(Bytes const& clock) {
    std::lock_guard<std::mutex> hold(mutex_);
    clock_ = clock;
}

Bytes IbisDevice::clock() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return clock_;
}

void IbisDevice::setProgram(Bytes const& program) {
    std::lock_guard<std::mutex> hold(mutex_);
    program_ = program;
}

Bytes IbisDevice::program() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return program_;
}

// The bytes are answered exactly as given. An erase that keeps the current day reads the last 25
// of them as a day record, so packResults is the way to build them for that case.
void IbisDevice::setResults(Bytes const& reply) {
    std::lock_guard<std::mutex> hold(mutex_);
    results_ = reply;
}

void IbisDevice::setProduction(Bytes const& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    production_ = record;
}

// The order of the list decides which number a request must use for each file.
void IbisDevice::setFiles(std::vector<ibis::File> const& files) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_ = files;
}

// The list only grows: clearLog leaves it as it is, so a test that erases twice sees both values.
std::vector<std::uint8_t> IbisDevice::erasures() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return erasures_;
}

void IbisDevice::setLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> hold(mutex_);
    latency_ = latency;
}

// The codes form a set, so setting one twice still takes a single call with false to clear it.
void IbisDevice::failCode(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (fail)
        failing_.insert(code);
    else
        failing_.erase(code);
}

// This has its effect in answer, after the payload is made; the stored value keeps its length.
void IbisDevice::lengthenCode(std::uint16_t code, bool lengthen) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (lengthen)
        lengthening_.insert(code);
    else
        lengthening_.erase(code);
}

std::vector<Logged> IbisDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

// Only the log is emptied; the codes set to fail or lengthen stay set.
void IbisDevice::clearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
}

// Counts from the log, so it starts again from zero after clearLog.
unsigned IbisDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<unsigned>(std::count_if(
        log_.begin(), log_.end(), [code](Logged const& logged) { return logged.code == code; }));
}

// This touches no device state. The caller must keep `files` in step with the list given to
// setFiles, as nothing here compares them. The release digits are copied in the order given, so
// the least significant comes first.
Bytes IbisDevice::identification(std::array<std::uint8_t, 4> const& release, std::uint8_t files) {
    Bytes record(59, 0);
    std::copy(release.begin(), release.end(), record.begin() + 2);
    record[6] = files;
    return record;
}

} // namespace orvodsim
