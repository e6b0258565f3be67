// The emulated Finch: settings store, clock, production record, request log
// and faults.
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/unitrecords.h"

#include <algorithm>

namespace orvodsim {

// Emulates a cycling computer that answers coded requests, and holds the helpers its related units
// share. A request is logged and split into a 16-bit code and a payload, then goes in turn to the
// clock commands, a switch of fixed commands and the settings store, and the result is put behind
// the same code in the reply. Settings are found by read code and bike number, while write codes
// are routed onto them and stamp them with the unit's clock. The device's public calls take one
// mutex, and the private responder runs with it already held. Armed faults such as failed
// requests, distorted replies and refused header reads count down or clear as requests pass.
std::uint16_t codeOf(Bytes const& message) {
    return static_cast<std::uint16_t>(message[0] | (message[1] << 8));
}

Bytes withCode(std::uint16_t code, Bytes const& payload) {
    Bytes message{static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8)};
    message.insert(message.end(), payload.begin(), payload.end());
    return message;
}

// Logs the request before anyone answers it, so requests that fail later still appear in the log.
// The caller has to test `coded` first: without a code the reply is already complete, and `code`
// and `payload` keep their defaults.
Opened openRequest(Record const& request, std::vector<Logged>& log) {
    Logged logged;
    logged.primary = request.primary;
    logged.secondary = request.secondary;
    logged.flags = request.flags;
    logged.followers = request.followers;
    Opened opened;
    opened.reply.flags = 0;
    opened.reply.primary = 0xFFFFFFFF;
    opened.reply.secondary = 0;
    // Two bytes are the least that codeOf can read. A shorter message is logged with code 0 and an
    // empty payload.
    if (request.message.size() < 2) {
        log.push_back(logged);
        opened.reply.secondary = 1;
        return opened;
    }
    opened.coded = true;
    opened.code = codeOf(request.message);
    opened.payload.assign(request.message.begin() + 2, request.message.end());
    logged.code = opened.code;
    logged.payload = opened.payload;
    log.push_back(logged);
    return opened;
}

// The reply that openRequest prepared counts as successful, so a failure has to set its secondary
// word here.
bool answerOpened(Opened& opened, std::set<std::uint16_t> const& failing, Responder const& respond) {
    // A code among `failing` never reaches the responder, so a forced failure changes no state
    // behind it.
    std::optional<Bytes> const answered =
        failing.count(opened.code) != 0 ? std::nullopt : respond(opened.code, opened.payload);
    if (!answered) {
        opened.reply.secondary = 1;
        opened.reply.message = withCode(opened.code, {});
        return false;
    }
    opened.reply.message = withCode(opened.code, *answered);
    return true;
}

// A failing follower gets its bare code and leaves the reply's secondary word alone, so one
// failure does not fail the exchange. The loop goes on with the next follower.
void answerFollowers(Record const& request, Record& reply, std::set<std::uint16_t> const& failing,
                     Responder const& respond) {
    for (Bytes const& follower : request.followers) {
        // A follower without a full code is left out of the reply, which can then hold fewer
        // followers than the request.
        if (follower.size() < 2)
            continue;
        std::uint16_t const next = codeOf(follower);
        std::optional<Bytes> const back =
            failing.count(next) != 0 ? std::nullopt
                                     : respond(next, Bytes(follower.begin() + 2, follower.end()));
        reply.followers.push_back(withCode(next, back ? *back : Bytes()));
    }
}

std::optional<Bytes> ExerciseFiles::answer(std::uint16_t code, Bytes const& payload) {
    // Reads `n` payload bytes from `at` as a little-endian number, starting with the highest byte.
    // The bytes 0x74, 0x00 give 0x00 first, then 0 << 8 | 0x74 = 116. The callers check the
    // payload's size beforehand.
    auto const little = [&payload](std::size_t at, std::size_t n) {
        std::uint32_t v = 0;
        for (std::size_t i = n; i-- > 0;)
            v = v << 8 | payload[at + i];
        return v;
    };
    if (code == 178) {
        if (payload.size() != 1 || payload[0] >= files_.size())
            return std::nullopt;
        std::uint32_t const size = static_cast<std::uint32_t>(files_[payload[0]].size());
        return Bytes{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                     static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
    }
    if (code != 179 || payload.size() != 7 || payload[0] >= files_.size())
        return std::nullopt;
    Bytes const& file = files_[payload[0]];
    std::size_t const offset = little(1, 4);
    std::size_t const length = little(5, 2);
    // The counter stands last in the condition, so it moves on header reads alone. With
    // failHeader_ at 3, the third one fails and the fourth is answered again.
    if (offset == 0 && length == header_ && ++headerReads_ == failHeader_)
        return std::nullopt;
    // The chunk starts as zeros and is filled as far as the file reaches. For a 100-byte file,
    // offset 90 and length 20 give 10 file bytes and 10 zeros, and an offset past the end gives
    // zeros throughout.
    Bytes chunk(length, 0);
    for (std::size_t i = 0; i < length && offset + i < file.size(); ++i)
        chunk[i] = file[offset + i];
    return chunk;
}

// Restarting the count makes `n` relative to this call, whatever was read before.
void ExerciseFiles::failHeader(unsigned n) {
    headerReads_ = 0;
    failHeader_ = n;
}

void WholeFailures::mark(std::uint16_t code, bool on) {
    if (on)
        codes_.insert(code);
    else
        codes_.erase(code);
}

// Touches the secondary word alone, so the message and followers stay as they were answered.
void WholeFailures::apply(std::uint16_t code, Record& reply) const {
    if (codes_.count(code) != 0)
        reply.secondary = 1;
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysOf(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    year -= month <= 2;
    // An era is 400 years, or 146097 days. Taking 399 off a negative year makes the division round
    // down instead of towards zero.
    long long const era = (year >= 0 ? year : year - 399) / 400;
    long long const yoe = year - era * 400;
    // Day of the March-based year, 0 for 1 March; the 153 / 5 term adds up the months of 31 and 30
    // days. For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    long long const doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long const doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// What the unit sends of a file when it lists it.
constexpr std::size_t HeaderLength = 116;

} // namespace

bool Civil::operator==(Civil const& other) const {
    return year == other.year && month == other.month && day == other.day &&
           hour == other.hour && minute == other.minute && second == other.second;
}

// Knows no time zone or leap second, and does not check the fields: an hour of 24 carries into the
// next day.
long long secondsOf(Civil const& moment) {
    return daysOf(moment.year, moment.month, moment.day) * 86400 + moment.hour * 3600 +
           moment.minute * 60 + moment.second;
}

Civil civilOf(long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division rounds towards zero, so moments before 1970 need the remainder moved into 0 to
    // 86399. For -1, day 0 and rest -1 become day -1 and rest 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    long long const era = (days >= 0 ? days : days - 146096) / 146097;
    long long const doe = days - era * 146097;
    // Takes the leap days out of the day of the era before dividing by 365. For day 0 of 1970, doe
    // is 135080, and (135080 - 92 + 3 - 0) / 365 gives year 369 of the era.
    long long const yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long const doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long const mp = (5 * doy + 2) / 153;
    Civil moment;
    moment.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    moment.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // The month must be set first, because January and February belong to the next calendar year:
    // 369 + 4 * 400 + 1 = 1970.
    moment.year = static_cast<int>(yoe + era * 400 + (moment.month <= 2));
    moment.hour = static_cast<int>(rest / 3600);
    moment.minute = static_cast<int>(rest / 60 % 60);
    moment.second = static_cast<int>(rest % 60);
    return moment;
}

// Holds for 0 to 99, one decimal digit per half byte: 59 becomes 0x59. The value is not checked.
std::uint8_t bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

int unbcd(std::uint8_t byte) {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

// The year has 7 bits, which covers 1920 to 2047. For 2009-05-01 the word is 1 | 5 << 5 | 89 << 9
// = 0xB2A1, stored as 0xA1, 0xB2.
Bytes packStamp(Civil const& moment) {
    unsigned const word = static_cast<unsigned>(moment.day) | static_cast<unsigned>(moment.month) << 5 |
                          static_cast<unsigned>((moment.year - 1920) & 0x7F) << 9;
    return {bcd(moment.second), bcd(moment.minute), bcd(moment.hour),
            static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

// Reads 5 bytes, which the caller must provide. The time bytes play no part in telling whether a
// stamp is empty.
std::optional<Civil> unpackStamp(std::uint8_t const* stamp) {
    unsigned const word = stamp[3] | stamp[4] << 8;
    if (word == 0)
        return std::nullopt;
    Civil moment;
    moment.second = unbcd(stamp[0]);
    moment.minute = unbcd(stamp[1]);
    moment.hour = unbcd(stamp[2]);
    moment.day = static_cast<int>(word & 0x1F);
    moment.month = static_cast<int>(word >> 5 & 0x0F);
    moment.year = 1920 + static_cast<int>(word >> 9);
    return moment;
}

// The year gets a full byte here, so it reaches from 1920 to 2175, further than in the packed
// stamp.
Bytes packChangeTime(Civil const& moment) {
    return {bcd(moment.second),
            bcd(moment.minute),
            bcd(moment.hour),
            static_cast<std::uint8_t>(moment.day),
            static_cast<std::uint8_t>(moment.month),
            static_cast<std::uint8_t>((moment.year - 1920) & 0xFF)};
}

// Reads 6 bytes, which the caller must provide. The year byte does not count in the test, so a
// year without day and month is still no date.
std::optional<Civil> unpackChangeTime(std::uint8_t const* time) {
    if (time[3] == 0 && time[4] == 0)
        return std::nullopt;
    Civil moment;
    moment.second = unbcd(time[0]);
    moment.minute = unbcd(time[1]);
    moment.hour = unbcd(time[2]);
    moment.day = time[3];
    moment.month = time[4];
    moment.year = 1920 + time[5];
    return moment;
}

// Defining an existing setting again replaces its value and puts its stamp back to zeros, which
// read as never changed. The stamp's length is fixed here by the store's kind, and restamp later
// insists on it.
void SettingsStore::define(std::uint16_t read, Bytes value, bool stamped, int index) {
    Setting& setting = settings_[{read, index}];
    setting.value = std::move(value);
    setting.stamped = stamped;
    setting.stamp.assign(stamps_ == Stamps::ChangeTimes ? 6 : 5, 0);
}

// Must give the same length as define reserves for the store's kind, 6 or 5 bytes.
Bytes SettingsStore::fresh(Civil const& now) const {
    return stamps_ == Stamps::ChangeTimes ? packChangeTime(now) : packStamp(now);
}

// Each write code has one route, and a later call replaces it. The read code need not be defined
// yet, but a write fails until it is.
void SettingsStore::route(std::uint16_t write, std::uint16_t read, bool indexed, std::size_t skip,
                          std::size_t at) {
    routes_[write] = Route{read, indexed, skip, at};
}

bool SettingsStore::reads(std::uint16_t code) const {
    // Keys sort by code and then index, and Whole (-1) comes before any bike number. The search
    // therefore lands on the code's first setting, whether it is whole or per bike.
    auto const found = settings_.lower_bound({code, Whole});
    return found != settings_.end() && found->first.first == code;
}

bool SettingsStore::writes(std::uint16_t code) const {
    return routes_.count(code) != 0;
}

// A whole setting takes an empty payload and is looked up first. A per-bike setting takes exactly
// one byte, the bike.
std::optional<Bytes> SettingsStore::read(std::uint16_t code, Bytes const& payload) const {
    auto found = settings_.find({code, Whole});
    if (found != settings_.end()) {
        if (!payload.empty())
            return std::nullopt;
    } else {
        if (payload.size() != 1)
            return std::nullopt;
        found = settings_.find({code, payload[0]});
        if (found == settings_.end())
            return std::nullopt;
    }
    Bytes reply = found->second.value;
    if (found->second.stamped)
        reply.insert(reply.end(), found->second.stamp.begin(), found->second.stamp.end());
    return reply;
}

bool SettingsStore::write(std::uint16_t code, Bytes const& payload, Civil const& now) {
    auto const route = routes_.find(code);
    if (route == routes_.end())
        return false;
    Route const& r = route->second;
    // Counts the payload bytes ahead of the value. The size test after it also ensures that the
    // bike byte exists before it is read.
    std::size_t const lead = (r.indexed ? 1 : 0) + r.skip;
    if (payload.size() < lead)
        return false;
    int const index = r.indexed ? payload[0] : Whole;
    auto const found = settings_.find({r.read, index});
    if (found == settings_.end())
        return false;
    Setting& setting = found->second;
    // The stored part has to end exactly at the end of the value. With `skip` 2, `at` 1 and a
    // 40-byte value, the payload must have 41 bytes: 41 - 2 + 1 = 40. This also keeps the copy
    // below within the value.
    if (payload.size() - lead + r.at != setting.value.size())
        return false;
    std::copy(payload.begin() + static_cast<long>(lead), payload.end(),
              setting.value.begin() + static_cast<long>(r.at));
    // Stamps even when the bytes written equal the old ones. Settings defined without a stamp get
    // one too, but read leaves it out.
    setting.stamp = fresh(now);
    return true;
}

// An unknown setting or a stamp of another length is ignored without notice.
void SettingsStore::restamp(std::uint16_t read, Bytes stamp, int index) {
    auto const found = settings_.find({read, index});
    if (found != settings_.end() && stamp.size() == found->second.stamp.size())
        found->second.stamp = std::move(stamp);
}

// Leaves the stamp as it is, unlike write. An unknown setting or a value of another length is
// ignored.
void SettingsStore::set(std::uint16_t read, Bytes value, int index) {
    auto const found = settings_.find({read, index});
    if (found != settings_.end() && value.size() == found->second.value.size())
        found->second.value = std::move(value);
}

Bytes SettingsStore::value(std::uint16_t read, int index) const {
    auto const found = settings_.find({read, index});
    return found == settings_.end() ? Bytes() : found->second.value;
}

// Gives none for an unknown setting, for one kept without a stamp, and for one never changed.
std::optional<Civil> SettingsStore::stamp(std::uint16_t read, int index) const {
    auto const found = settings_.find({read, index});
    if (found == settings_.end() || !found->second.stamped)
        return std::nullopt;
    return stamps_ == Stamps::ChangeTimes ? unpackChangeTime(found->second.stamp.data())
                                          : unpackStamp(found->second.stamp.data());
}

UnitClock::UnitClock(Civil const& start) { set(start); }

// The moment and its anchor belong together, as now() adds the time passed since the anchor to the
// moment.
void UnitClock::set(Civil const& moment) {
    seconds_ = secondsOf(moment);
    anchor_ = std::chrono::steady_clock::now();
}

Civil UnitClock::now() const {
    // A frozen clock shows the moment last set. The anchor stays put meanwhile, so unfreezing
    // without another set counts the frozen time as passed.
    if (frozen_)
        return civilOf(seconds_);
    return civilOf(seconds_ + std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::steady_clock::now() - anchor_)
                                  .count());
}

FinchDevice::FinchDevice() : production_(75, 0) {
    // Read code, value length, stamped; the writes that change them.
    store_.define(45, Bytes(4, 0), true); // 12-hour flag, then 3 bytes
    store_.route(46, 45);
    store_.define(121, Bytes(1, 0), true); // autolap on
    store_.route(122, 121);
    store_.define(149, Bytes(1, 0), true); // face mode
    store_.route(150, 149);
    store_.define(56, Bytes{1, 1, 60}, true); // birthday 1980-01-01
    store_.route(57, 56);
    store_.define(49, Bytes{160, 0}, true); // weight in pounds
    store_.route(50, 49);
    // The rider: height 180 cm, maximum and seated heart rates 190 and 60,
    // gender 0; the volume, the unit system and the bike in use.
    for (auto setting : {std::make_pair(51, 180), std::make_pair(53, 190), std::make_pair(54, 60),
                         std::make_pair(58, 0), std::make_pair(145, 2), std::make_pair(47, 0),
                         std::make_pair(171, 1)})
        store_.define(static_cast<std::uint16_t>(setting.first),
                      Bytes{static_cast<std::uint8_t>(setting.second)}, true);
    store_.route(52, 51);
    // This write code does not follow its read code, as the others in this group do, so it cannot
    // be derived by adding one.
    store_.route(40, 53);
    store_.route(55, 54);
    store_.route(59, 58);
    store_.route(146, 145);
    store_.route(48, 47);
    store_.route(172, 171);
    // Autolap every kilometre: metres, then thousandths of a mile.
    store_.define(123, Bytes{0xE8, 0x03, 0, 0, 0x6D, 0x02, 0, 0}, true);
    // A write has to bring both distances at once, since the payload must fill all 8 bytes.
    store_.route(124, 123);
    // Has no route, because respond handles write 98 itself and takes the stamp from the payload
    // instead of the clock.
    store_.define(97, Bytes(26, 0), true); // reminder; its write brings the stamp
    store_.define(12, Bytes(48, 0), false); // logo
    store_.route(9, 12);
    Bytes views(111, 0);
    for (int bike = 0; bike < 3; ++bike) {
        // Three count bytes come first, then 36 bytes per bike, so the blocks start at 3, 39 and
        // 75 and end at 111, the size of the value.
        std::size_t const block = 3 + 36 * static_cast<std::size_t>(bike);
        views[bike] = 1;   // the unit shows the views it holds
        views[block] = 14; // one view: speed-like first element
        views[block + 4] = 255;
        views[block + 32] = 255;
    }
    store_.define(161, views, true);
    store_.route(162, 161);
    // Sensor addresses: reply bytes 1-39 are what the write's bytes 2-40 set.
    store_.define(177, Bytes(40, 0), true);
    // The write's first two bytes are dropped and byte 0 of the value keeps what it holds.
    store_.route(192, 177, false, 2, 1);
    for (std::uint16_t read : {133, 135, 137, 139}) {
        // Bikes are numbered from 1 here, so a request for bike 0 finds no setting and fails.
        for (int bike = 1; bike <= 3; ++bike)
            store_.define(read, Bytes(1, 0), true, bike);
        store_.route(static_cast<std::uint16_t>(read + 1), read, true);
    }
    // Wheel 2096 mm, chain length 1473 mm, chain weight 304 g, span 420 mm.
    for (std::pair<std::uint16_t, std::uint16_t> code :
         {std::make_pair(131, 2096), std::make_pair(163, 1473), std::make_pair(165, 304),
          std::make_pair(167, 420)}) {
        for (int bike = 1; bike <= 3; ++bike)
            store_.define(code.first,
                          Bytes{static_cast<std::uint8_t>(code.second & 0xFF),
                                static_cast<std::uint8_t>(code.second >> 8)},
                          true, bike);
        // The write takes three bytes, the bike and the little-endian value. Wheel 2096 is 0x0830,
        // so write 132 for bike 1 carries 1, 0x30, 0x08.
        store_.route(static_cast<std::uint16_t>(code.first + 1), code.first, true);
    }
}

Record FinchDevice::answer(Record const& request) {
    // Held for the whole exchange, so no other call can change settings or faults between the
    // first request and its followers. Nothing called from here may take this mutex again.
    std::lock_guard<std::mutex> hold(mutex_);
    Opened opened = openRequest(request, log_);
    if (!opened.coded)
        return opened.reply;
    std::uint16_t const code = opened.code;
    Bytes const& payload = opened.payload;
    Record& reply = opened.reply;

    // Counts coded requests down to the failing one: with failIn_ at 2 the next passes and the one
    // after fails. Followers and messages without a code do not count.
    bool const fail = failIn_ > 0 && --failIn_ == 0;
    // A forced failure skips respond, so a write that is made to fail stores nothing.
    std::optional<Bytes> const answered = fail ? std::nullopt : respond(code, payload);
    if (!answered) {
        reply.secondary = 1;
        reply.message = withCode(code, {});
        // Leaving here means the followers are not answered, and an armed distortion waits for the
        // next successful reply.
        return reply;
    }
    reply.message = withCode(code, *answered);
    for (Bytes const& follower : request.followers) {
        if (follower.size() < 2)
            continue;
        std::uint16_t const next = codeOf(follower);
        std::optional<Bytes> const back = respond(next, Bytes(follower.begin() + 2, follower.end()));
        reply.followers.push_back(back ? withCode(next, *back) : withCode(next, {}));
    }
    // Changes the first message and not the followers. That message holds at least its two code
    // bytes, so removing the last byte or changing the first is possible even with an empty
    // payload.
    if (distortion_) {
        switch (*distortion_) {
        case Distortion::Short:
            reply.message.pop_back();
            break;
        case Distortion::Long:
            reply.message.push_back(0);
            break;
        case Distortion::WrongCode:
            // Changes the low byte of the code alone, and 255 wraps to 0 without a carry.
            reply.message[0] = static_cast<std::uint8_t>(reply.message[0] + 1);
            break;
        }
        distortion_.reset();
    }
    // Goes by the request's code, so it still applies when the reply's own code was distorted.
    wholeFailures_.apply(code, reply);
    return reply;
}

// Expects the mutex to be held. A return of none becomes a failed reply, while an empty payload is
// a success without data.
std::optional<Bytes> FinchDevice::respond(std::uint16_t code, Bytes const& payload) {
    Civil const now = clock_.now();
    std::optional<Bytes> clocked;
    // When the clock takes the code, its result is final, even if that is none, and the store is
    // not asked.
    if (serveClock(clock_, code, payload, clocked, reporter()))
        return clocked;
    switch (code) {
    case 16: // production record
        if (!payload.empty())
            return std::nullopt;
        return production_;
    case 98: // reminder: 26 bytes, then the change stamp to keep
        // 26 bytes of reminder and 5 of stamp; any other length fails before the store is touched.
        if (payload.size() != 31)
            return std::nullopt;
        // Defining the setting zeroes its stamp, so the sent stamp has to be put in afterwards.
        store_.define(97, Bytes(payload.begin(), payload.begin() + 26), true);
        store_.restamp(97, Bytes(payload.begin() + 26, payload.end()));
        return Bytes();
    case 22: // beep: one byte, nothing kept
        if (payload.size() != 1)
            return std::nullopt;
        return Bytes();
    case 178: { // file size: file number
        if (payload.size() != 1 || payload[0] >= files_.size())
            return std::nullopt;
        std::uint32_t const size = static_cast<std::uint32_t>(files_[payload[0]].size());
        return Bytes{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                     static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
    }
    case 179: { // file chunk: file number, offset u32, length u16
        if (payload.size() != 7 || payload[0] >= files_.size())
            return std::nullopt;
        // The top byte is made unsigned before the shift, so that a value of 128 or more does not
        // run into the sign bit of an int.
        std::uint32_t const offset = static_cast<std::uint32_t>(payload[1]) | payload[2] << 8 |
                                     payload[3] << 16 | static_cast<std::uint32_t>(payload[4]) << 24;
        std::size_t const length = payload[5] | payload[6] << 8;
        // Counts down on header reads of existing files, before the range is checked, so a header
        // read of a shorter file uses up a count too.
        if (offset == 0 && length == HeaderLength && failHeaderIn_ > 0 && --failHeaderIn_ == 0)
            return std::nullopt;
        Bytes const& file = files_[payload[0]];
        // The first test keeps the subtraction from going below zero, and subtracting avoids a sum
        // that could overflow. Of a 100-byte file, offset 90 with length 10 is served and length
        // 11 fails, where ExerciseFiles would fill up with zeros.
        if (offset > file.size() || length > file.size() - offset)
            return std::nullopt;
        return Bytes(file.begin() + offset, file.begin() + static_cast<long>(offset + length));
    }
    default:
        break;
    }
    // Codes that change a setting are tried before those that read one, and a write that does not
    // fit fails without being tried as a read.
    if (store_.writes(code)) {
        if (!store_.write(code, payload, now))
            return std::nullopt;
        report("setting written with command " + std::to_string(code) + ": " + hex(payload, ' '));
        return Bytes();
    }
    if (store_.reads(code))
        return store_.read(code, payload);
    return std::nullopt;
}

std::chrono::milliseconds FinchDevice::latency() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return latency_;
}

// Sets the moment before freezing, so a frozen clock stands exactly at `now`.
void FinchDevice::setClock(Civil const& now, bool frozen) {
    std::lock_guard<std::mutex> hold(mutex_);
    clock_.set(now);
    clock_.freeze(frozen);
}

Civil FinchDevice::clock() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return clock_.now();
}

// Clears all seven bytes first, so a shorter serial leaves no remains of the old one. A longer one
// is cut to 7 bytes.
void FinchDevice::setSerial(Bytes const& serial) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::fill(production_.begin() + 7, production_.begin() + 14, 0);
    std::copy_n(serial.begin(), std::min<std::size_t>(serial.size(), 7), production_.begin() + 7);
}

void FinchDevice::setLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> hold(mutex_);
    latency_ = latency;
}

// Replaces a countdown still running, and 0 cancels it.
void FinchDevice::failRequest(unsigned n) {
    std::lock_guard<std::mutex> hold(mutex_);
    failIn_ = n;
}

void FinchDevice::failWhole(std::uint16_t code, bool fail) {
    std::lock_guard<std::mutex> hold(mutex_);
    wholeFailures_.mark(code, fail);
}

// Holds one distortion at a time; a second call before the next successful reply replaces the
// first.
void FinchDevice::distort(Distortion distortion) {
    std::lock_guard<std::mutex> hold(mutex_);
    distortion_ = distortion;
}

// Returns a copy, so the caller can go through it while further requests are logged.
std::vector<Logged> FinchDevice::log() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
}

// Counts first requests whether they succeeded or not. Followers are stored inside their request's
// entry and are not counted.
unsigned FinchDevice::count(std::uint16_t code) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<unsigned>(std::count_if(log_.begin(), log_.end(),
                                               [code](Logged const& l) { return l.code == code; }));
}

// The constructor defines setting 45 with 4 bytes, and later changes keep the length, so byte 0
// exists.
bool FinchDevice::twelveHour() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return store_.value(45).at(0) != 0;
}

// A copy taken under the lock; changing it does not affect the unit.
SettingsStore FinchDevice::store() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return store_;
}

void FinchDevice::set(std::uint16_t read, Bytes const& value, int index,
                      std::optional<Civil> const& stamp) {
    std::lock_guard<std::mutex> hold(mutex_);
    store_.set(read, value, index);
    // Replaces the stamp in either case. Without a given moment it becomes five zeros, whose date
    // word of 0 reads as never changed.
    store_.restamp(read, stamp ? packStamp(*stamp) : Bytes(5, 0), index);
}

// Needs no lock, being static and using its arguments alone, so attachment can call it while
// holding the mutex. Bytes not named by the arguments stay 0.
Bytes FinchDevice::identification(std::uint8_t const (&release)[4], std::uint8_t count) {
    Bytes record(59, 0);
    std::copy_n(release, 4, record.begin() + 2);
    record[6] = count;
    return record;
}

Bytes FinchDevice::attachment(std::uint8_t const (&release)[4]) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return identification(release, static_cast<std::uint8_t>(files_.size()));
}

// The number is the file's position, and it stays valid because files are appended and never
// removed.
std::size_t FinchDevice::addFile(Bytes file) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_.push_back(std::move(file));
    return files_.size() - 1;
}

// Replaces a countdown still running; 0 fails none.
void FinchDevice::failHeader(unsigned n) {
    std::lock_guard<std::mutex> hold(mutex_);
    failHeaderIn_ = n;
}

} // namespace orvodsim
