// Checking, splitting and decoding a Robin exercise file.
#include "liborvo/robin/exercise.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/exercise/compose.h"
#include "liborvo/exercise/part.h"
#include "liborvo/exercise/reading.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/polymorphic.h"
#include "liborvo/text/morvane.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Orvo {
namespace Robin {

namespace {

// Accepts or refuses the bytes of one received exercise file and turns an accepted one into
// summary values, zones, focus targets and laps. File::Reply::assign has to run first: it checks
// the announced counts against the length, then keeps the header, the reversed records and laps,
// and the positions of manual and automatic laps. The Exercise constructor reads fixed header
// offsets through small decoding helpers, then fills four lists of owned pointers that release()
// deletes. Byte 11 steers both halves: bit 3 sets the record layout, the low three bits the kind
// of focus target.
bool const RobinEmpties = [] {
    ::Orvo::Exercise::Empty<std::vector<unsigned char>>();
    // The lambda exists for the call above, which runs during static initialisation; the stored
    // value only gives that call a place to happen.
    return true;
}();

// Low byte first: the bytes 0x34, 0x12 give 0x1234.
unsigned int RobinWord(unsigned char const* bytes) {
    return bytes[0] | bytes[1] << 8;
}

// The low word comes first, so the bytes 2, 0, 0, 0 give 2.
unsigned long RobinLong(unsigned char const* bytes) {
    return static_cast<unsigned long>(RobinWord(bytes)) |
           static_cast<unsigned long>(RobinWord(bytes + 2)) << 16;
}

} // namespace

namespace File {

Duration Timer(unsigned char const* bytes, unsigned char hours) {
    unsigned int const tenths = ((bytes[1] >> 7) & 1) * 8 + ((bytes[1] >> 6) & 1) * 4 +
                                ((bytes[0] >> 7) & 1) * 2 + ((bytes[0] >> 6) & 1);
    return Duration(static_cast<unsigned int>(bytes[2] & hours),
                    static_cast<unsigned char>(bytes[1] & 0x3F),
                    static_cast<unsigned char>(bytes[0] & 0x3F),
                    static_cast<unsigned short>(tenths * 100));
}

Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 0) {}
Reply::~Reply() {}

// The size of a file that announces no records and no laps: the header and the two closing bytes.
std::uint32_t Reply::minimum() const {
    return 2 + Header;
}

std::uint32_t Reply::maximum() const {
    return 2 + Largest;
}

void Reply::assign(unsigned char const* payload) {
    std::uint32_t const received = length();
    // These counts all lie inside the header, so they can be read before the rest of the length is
    // known to fit.
    unsigned int const laps = payload[108], manuals = payload[109], automatics = payload[116];
    if (laps != manuals + automatics)
        throw ::Orvo::Petrel::Corrupted(code());
    bool const speed = (payload[11] & 0x08) != 0;
    std::uint32_t const recordLength = speed ? 13 : 8, lapLength = speed ? 12 : 6;
    unsigned int const records = payload[107];
    // With speed data, 2 records and 3 laps make 127 + 2 + 26 + 36 = 191 bytes; without it they
    // make 127 + 2 + 16 + 18 = 163.
    std::uint32_t const total = Header + 2 + records * recordLength + laps * lapLength;
    if (received > total)
        throw ::Orvo::Petrel::Overflow(total, received);
    if (received < total)
        throw ::Orvo::Petrel::Underflow(total, received);

    // The lists are built in locals so that an exception on the way leaves the members alone. The
    // zero fill matters for the short layout, where only the first 8 of a record's 13 bytes are
    // copied.
    std::vector<Record> block(records, Record{});
    for (unsigned int i = 0; i < records; ++i) {
        unsigned char const* const from = payload + Header + (records - 1 - i) * recordLength;
        std::copy_n(from, recordLength, block[i].begin());
    }
    std::vector<Lap> split(laps, Lap{});
    std::vector<unsigned int> manual, automatic;
    unsigned char const* const lapsStart = payload + Header + records * recordLength;
    for (unsigned int i = 0; i < laps; ++i) {
        // Reverses the stored order: of 3 laps of 12 bytes, split[0] comes from offset 24 and
        // split[2] from offset 0. The positions collected below index this reversed list.
        unsigned char const* const from = lapsStart + (laps - 1 - i) * lapLength;
        std::copy_n(from, lapLength, split[i].begin());
        ((from[2] & 0x80) != 0 ? automatic : manual).push_back(i);
    }
    if (manual.size() != manuals || automatic.size() != automatics)
        throw ::Orvo::Petrel::Corrupted(code());

    // From here on nothing can throw: the header is a plain byte copy and the vectors are moved,
    // so the reply changes as a whole.
    std::copy_n(payload, Header, header_.begin());
    records_ = std::move(block);
    laps_ = std::move(split);
    manual_ = std::move(manual);
    automatic_ = std::move(automatic);
}

} // namespace File

// Focus::Base is a virtual base, so this most derived constructor initialises it and both the
// speed and the pace side share one set of times.
SpeedFocus::SpeedFocus(Limit<::Orvo::Speed::Sample> const& speed,
                       Limit<::Orvo::Pace::Sample> const& pace, Duration const& above,
                       Duration const& inside, Duration const& below)
    : ::Orvo::Focus::Base(above, inside, below), ::Orvo::Speed::Focus(speed),
      ::Orvo::Pace::Focus(pace) {}

SpeedFocus::~SpeedFocus() {}

namespace {

using HeartSample = ::Orvo::Heartrate::Sample;

// A heart rate with its share of the user's maximum (none for a maximum of
// 0).
HeartSample RobinRate(unsigned char maximum, unsigned char bpm) {
    return ::Orvo::Exercise::Percented(maximum, bpm);
}

// A percentage limit byte as the heart rate it stands for, with the share
// the unit stored.
HeartSample RobinShare(unsigned char maximum, unsigned char percent) {
    // The share is kept as stored instead of being worked out again from the whole-number heart
    // rate, so a byte of 65 stays 0.65.
    float const fraction = static_cast<float>(percent / 100.0);
    unsigned char const bpm = ::Orvo::Heartrate::Percent2Bpm(maximum, fraction);
    return maximum == 0 ? HeartSample(bpm) : HeartSample(bpm, fraction);
}

// A pace word in tenths of a second per kilometre.
::Orvo::Pace::Sample RobinPace(unsigned int tenths) {
    // Tenths times 100 are milliseconds: 3000 becomes 300000, a pace of 5:00 per kilometre.
    Duration const perkm(tenths * 100u);
    return ::Orvo::Pace::Sample(perkm, ::Orvo::Pace::PerKm2PerMile(perkm));
}

bool RobinBlank(unsigned char const* bytes, std::size_t count) {
    return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
}

DateTime RobinStart(unsigned char const* h) {
    // The date is packed as seven bits of year since 2000, four of month and five of day. The
    // bytes 0xB1, 0x2E form 0x2EB1, which is 23, 5 and 17, or 17 May 2023. The time follows as BCD
    // with the seconds first, hence the descending offsets.
    unsigned int const v = RobinWord(h + 13);
    return DateTime(static_cast<int>(v >> 9) + 2000, static_cast<unsigned char>((v >> 5) & 15),
                    static_cast<unsigned short>(v & 31), static_cast<unsigned char>(FromBcd(h[17])),
                    static_cast<unsigned char>(FromBcd(h[16])),
                    static_cast<unsigned char>(FromBcd(h[15])));
}

// The average and the highest pace of a file with speed data; none without.
Range<Optional<::Orvo::Pace::Sample>> RobinPaces(File::Reply const& file) {
    using Pace = Optional<::Orvo::Pace::Sample>;
    if (!file.speed())
        return Range<Pace>();
    return Range<Pace>(Pace(), Pace(RobinPace(RobinWord(file.header() + 114))),
                       Pace(RobinPace(RobinWord(file.header() + 105))));
}

// The speeds of those paces (0 km/h for a pace of 0).
Range<Optional<::Orvo::Speed::Sample>> RobinSpeeds(File::Reply const& file) {
    using Speed = Optional<::Orvo::Speed::Sample>;
    if (!file.speed())
        return Range<Speed>();
    // Reads the same two header words as RobinPaces, so the speed and pace summaries describe the
    // same measurements.
    return Range<Speed>(
        Speed(),
        Speed(::Orvo::Exercise::SpeedOfPace(RobinPace(RobinWord(file.header() + 114)))),
        Speed(::Orvo::Exercise::SpeedOfPace(RobinPace(RobinWord(file.header() + 105)))));
}

} // namespace

// Start and duration are decoded in the initialiser list, before any pointer is owned, so a
// failure there needs no clean-up. The energy word is scaled by 1000 before the conversion from
// calories, and the distance word counts hundredths: 1234 gives 12.34.
Exercise::Exercise(File::Reply const& file)
    : index_(file.header()[0]),
      name_(Text::Morvane().decode(file.header() + 3, 8)), start_(RobinStart(file.header())),
      duration_(File::Timer(file.header() + 18)), hrmax_(file.header()[23]),
      consumption_(
          ::Orvo::Consumption::Calories2Joules(RobinWord(file.header() + 24) * 1000u)),
      heartrate_(Optional<HeartSample>(),
                 Optional<HeartSample>(RobinRate(file.header()[23], file.header()[21])),
                 Optional<HeartSample>(RobinRate(file.header()[23], file.header()[22]))),
      speedSensor_(file.speed() ? Optional<::Orvo::Speed::Sensor>(::Orvo::Speed::First)
                                : Optional<::Orvo::Speed::Sensor>()),
      paceSensor_(file.speed() ? Optional<::Orvo::Pace::Sensor>(::Orvo::Pace::First)
                               : Optional<::Orvo::Pace::Sensor>()),
      speed_(RobinSpeeds(file)), pace_(RobinPaces(file)),
      distance_(file.speed() ? Optional<::Orvo::Distance::Sample>(
                                   ::Orvo::Distance::Sample(RobinWord(file.header() + 103) / 100.0))
                             : Optional<::Orvo::Distance::Sample>()),
      zones_(), focuses_(), laps_(), autolaps_() {
    unsigned char const* const h = file.header();
    unsigned char const maximum = h[23];
    // A constructor that throws never gets its destructor run, so the objects made so far have to
    // be released here before the exception goes on.
    try {
        // Reserving first means that push_back cannot fail on allocation after new has succeeded,
        // which would lose the object.
        zones_.reserve(5);
        focuses_.reserve(4);
        for (unsigned int k = 0; k < 5; ++k) {
            // Five limit pairs fill bytes 78 to 87 and five three-byte times fill 88 to 102; zone
            // 2, for example, uses bytes 82, 83 and 94 to 96.
            Limit<HeartSample> const limit(RobinShare(maximum, h[78 + 2 * k]),
                                           RobinShare(maximum, h[79 + 2 * k]));
            zones_.push_back(new Zone(BcdTotal(h + 88 + 3 * k), limit));
        }
        buildFocuses(file);
        buildLaps(file, file.manual(), laps_);
        buildLaps(file, file.automatic(), autolaps_);
    } catch (...) {
        release();
        throw;
    }
}

// Each of the four slots has 4 limit bytes from 26 and 9 time bytes from 42. How the limits are
// read depends on the kind: 3 holds two pace words, 4 the number of a zone limit pair, and the
// other nonzero kinds hold heart rates directly.
void Exercise::buildFocuses(File::Reply const& file) {
    unsigned char const* const h = file.header();
    unsigned char const maximum = h[23];
    unsigned int const kind = h[11] & 7;
    unsigned int count = 0;
    if (h[12] != 0 && kind != 0) {
        // Counting stops at the first slot whose limits and times are all zero, so later slots are
        // ignored. A slot with zero limits but some time still counts. Testing count first keeps
        // the reads inside the four slots.
        while (count < 4 && !(RobinBlank(h + 26 + 4 * count, 4) && RobinBlank(h + 42 + 9 * count, 9)))
            ++count;
    }
    for (unsigned int i = 0; i < count; ++i) {
        // The slot stores the times as below, inside, above, the reverse of the order the targets
        // take. Slot 1 has them at 51, 54 and 57.
        Duration const above = BcdTotal(h + 48 + 9 * i);
        Duration const inside = BcdTotal(h + 45 + 9 * i);
        Duration const below = BcdTotal(h + 42 + 9 * i);
        unsigned char const* const limits = h + 26 + 4 * i;
        if (kind == 3) {
            ::Orvo::Pace::Sample const first = RobinPace(RobinWord(limits));
            ::Orvo::Pace::Sample const second = RobinPace(RobinWord(limits + 2));
            Limit<::Orvo::Speed::Sample> const speed(::Orvo::Exercise::SpeedOfPace(first),
                                                     ::Orvo::Exercise::SpeedOfPace(second));
            focuses_.push_back(new SpeedFocus(speed, Limit<::Orvo::Pace::Sample>(first, second),
                                              above, inside, below));
            continue;
        }
        unsigned char lower = limits[0], upper = limits[2];
        if (kind == 4) {
            // A pair number outside 1 to 5 names no stored pair: the
            // target is left out rather than read from the bytes beside.
            unsigned long const pair = RobinLong(limits);
            if (pair == 0 || pair > 5)
                continue;
            // These are the percentages the zones are built from: pair 1 is at byte 78 and pair 5
            // at byte 86.
            unsigned char const* const bounds = h + 78 + 2 * (pair - 1);
            lower = ::Orvo::Heartrate::Percent2Bpm(maximum, static_cast<float>(bounds[0] / 100.0));
            upper = ::Orvo::Heartrate::Percent2Bpm(maximum, static_cast<float>(bounds[1] / 100.0));
        }
        // For kind 4 the share is derived again from the converted heart rate, unlike the zones,
        // which keep the stored percentage.
        Limit<HeartSample> const limit(RobinRate(maximum, lower), RobinRate(maximum, upper));
        focuses_.push_back(new Focus(limit, above, inside, below));
    }
}

// Runs once for the manual and once for the automatic laps. Each run numbers its laps from 0 and
// measures them from the start of the exercise, independently of the other.
void Exercise::buildLaps(File::Reply const& file, std::vector<unsigned int> const& positions,
                         ::Orvo::Circuit::Collection& laps) {
    unsigned char const maximum = file.header()[23];
    bool const speed = file.speed();
    long long previous = 0;
    double travelled = 0.0;
    laps.reserve(positions.size());
    for (unsigned int j = 0; j < positions.size(); ++j) {
        unsigned char const* const r = file.laps()[positions[j]].data();
        // The mask drops bit 7 of the hours byte, which flags an automatic lap and would otherwise
        // add 128 hours.
        Duration const split = File::Timer(r, 0x7F);
        // Splits are cumulative, so the lap's own time is the difference from the one before:
        // splits of 60000 and 150000 ms give laps of 60000 and 90000 ms.
        Cumulative<Duration> const duration(Duration(static_cast<long long>(split) - previous),
                                            split);
        // The lap starts where the last one ended, so this has to come before previous is updated.
        DateTime const start(start_ + previous);
        previous = split;
        // Each measured value is built in its place in the lap, its
        // statistics in theirs, instead of built beside it and copied in.
        auto const heartrate = [&] {
            return Essential<HeartSample>(RobinRate(maximum, r[3]), Optional<HeartSample>(),
                                          RobinRate(maximum, r[4]), RobinRate(maximum, r[5]));
        };
        // Without speed data the lap record ends after byte 5, and the bytes read further down are
        // only padding.
        if (!speed) {
            laps.push_back(new ::Orvo::Heartrate::Lap(j, start, duration, heartrate()));
            continue;
        }
        ::Orvo::Pace::Sample const now = RobinPace(RobinWord(r + 6));
        ::Orvo::Pace::Sample const average = RobinPace(RobinWord(r + 10));
        // The distance is cumulative too: totals of 1.00 and 2.50 give lap distances of 1.00 and
        // 1.50.
        double const total = RobinWord(r + 8) / 100.0;
        Cumulative<::Orvo::Distance::Sample> const distance(
            ::Orvo::Distance::Sample(total - travelled), ::Orvo::Distance::Sample(total));
        travelled = total;
        ::Orvo::Circuit::Lap const base(j, start, duration);
        using ::Orvo::Detail::MadeBy;
        laps.push_back(
            new Polymorphic<::Orvo::Circuit::Lap, ::Orvo::Heartrate::Lap, ::Orvo::Speed::Lap,
                            ::Orvo::Pace::Lap, ::Orvo::Distance::Lap>(
                std::in_place, base, MadeBy(heartrate), MadeBy([&] {
                    return Essential<::Orvo::Speed::Sample>(
                        ::Orvo::Exercise::SpeedOfPace(now), Optional<::Orvo::Speed::Sample>(),
                        ::Orvo::Exercise::SpeedOfPace(average), Optional<::Orvo::Speed::Sample>());
                }),
                MadeBy([&] {
                    return Essential<::Orvo::Pace::Sample>(now, Optional<::Orvo::Pace::Sample>(),
                                                           average,
                                                           Optional<::Orvo::Pace::Sample>());
                }),
                distance));
    }
}

Exercise::~Exercise() {
    release();
}

void Exercise::release() noexcept {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
    for (::Orvo::Focus::Base* focus : focuses_)
        delete focus;
    for (::Orvo::Circuit::Lap* lap : laps_)
        delete lap;
    for (::Orvo::Circuit::Lap* lap : autolaps_)
        delete lap;
    // Emptying the lists drops the dangling pointers, so a further call would delete nothing.
    zones_.clear();
    focuses_.clear();
    laps_.clear();
    autolaps_.clear();
}

unsigned int Exercise::index() const {
    return index_;
}

std::vector<unsigned char> const& Exercise::identifier() const {
    return ::Orvo::Exercise::Empty<std::vector<unsigned char>>();
}

Optional<std::u16string> const& Exercise::name() const {
    return name_;
}

DateTime const& Exercise::start() const {
    return start_;
}

Duration const& Exercise::duration() const {
    return duration_;
}

} // namespace Robin
} // namespace Orvo
