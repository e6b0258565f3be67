// The Egret family's exercise record, read from its file header through
// the model's layout.
#include "liborvo/egret/exercise/record.h"

#include "liborvo/egret/exercise/summary.h"
#include "liborvo/egret/exercise/zone.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/exercise/reading.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/measure.h"
#include "liborvo/text/con7.h"

namespace Orvo {
namespace Egret {
namespace Exercise {

namespace {

// `value` is an ordinary argument, so it is worked out even when `present` is false; a read that
// throws does so either way.
template <typename T>
Optional<T> Present(bool present, T const& value) {
    return present ? Optional<T>(value) : Optional<T>();
}

// Built whole: a heart rate's percent cannot be given to a sample by
// assignment.
Range<Optional<Heartrate::Sample>> Heartrates(bool present, unsigned char maximum,
                                              unsigned char minimum, unsigned char average,
                                              unsigned char highest) {
    if (!present)
        return Range<Optional<Heartrate::Sample>>();
    return Range<Optional<Heartrate::Sample>>(::Orvo::Exercise::Percented(maximum, minimum),
                                              ::Orvo::Exercise::Percented(maximum, average),
                                              ::Orvo::Exercise::Percented(maximum, highest));
}

::Orvo::Sport::Speed::Unit SpeedUnit(unsigned char byte, Layout const& layout) {
    // The cast accepts any byte; it is the check against the layout's set that turns an unknown
    // unit away.
    return Enum<::Orvo::Sport::Speed::Unit>(static_cast<::Orvo::Sport::Speed::Unit>(byte),
                                            layout.units())
        .value();
}

// An empty figure stays empty rather than becoming 0.
Optional<unsigned int> Widened(Optional<unsigned char> const& figure) {
    return figure.valid() ? Optional<unsigned int>(figure.value()) : Optional<unsigned int>();
}

Optional<Duration> RidingTime(Fields const& h) {
    // The two forms are not interchangeable. Present has its argument read first, so a bad time
    // throws for any sport, while the conditional below reads the clock only for cycling.
    if (h.layout().ridingAlways)
        return Present(h.cycling(), h.clock(302));
    return h.cycling() ? Optional<Duration>(h.clock(302)) : Optional<Duration>();
}

} // namespace

// The set is allocated here and passes to the caller; nothing in the record frees it. Values are
// cast without a check, and duplicates merge.
std::set<::Orvo::Sport::Speed::Unit> const* NewSpeedUnits(std::set<unsigned int> const& values) {
    auto* set = new std::set<::Orvo::Sport::Speed::Unit>();
    for (unsigned int unit : values)
        set->insert(static_cast<::Orvo::Sport::Speed::Unit>(unit));
    return set;
}

// Keeps references to the bytes and the layout, so both must outlive the reader.
Fields::Fields(std::vector<unsigned char> const& bytes, Layout const& layout)
    : b_(bytes), layout_(layout) {
    // The only length check for all reads below. `refuse` has to throw: if it returned, the reader
    // would go on with a header that is too short. layout.size must cover the last field read
    // after its shift by `later`.
    if (bytes.size() < layout.size)
        layout.refuse(bytes.size());
}

// Only the field's start is mapped; the second byte is simply the next one. Mapping each byte
// separately would tear apart a field that begins at 239.
std::uint16_t Fields::u16(std::size_t egret) const {
    std::size_t const p = at(egret);
    return static_cast<std::uint16_t>(b_[p] | b_[p + 1] << 8);
}

std::uint32_t Fields::u24(std::size_t egret) const {
    return u16(egret) | std::uint32_t(b_[at(egret) + 2]) << 16;
}

std::uint32_t Fields::u32(std::size_t egret) const {
    return u24(egret) | std::uint32_t(b_[at(egret) + 3]) << 24;
}

unsigned char Fields::bcd(std::size_t egret) const {
    return static_cast<unsigned char>(FromBcd(u8(egret)));
}

std::u16string Fields::text(std::size_t egret) const {
    static Text::Con7 const con7;
    return con7.decode(&b_[at(egret)], 15);
}

// BcdClock receives a bare pointer without a length, so only the constructor's size check keeps it
// inside the header.
Duration Fields::clock(std::size_t egret) const {
    return BcdClock(&b_[at(egret)]);
}

Duration Fields::total(std::size_t egret) const {
    return BcdTotal(&b_[at(egret)]);
}

::Orvo::Sport::Type Fields::type() const {
    return ::Orvo::Exercise::SportType(u8(157));
}

// With 185 at 269 and 192 recorded at 214 this gives 192. The zones are measured against it, while
// the heart-rate summary in Record keeps to the value at 269.
unsigned char Fields::reference() const {
    return u8(269) < u16(214) ? u8(214) : u8(269);
}

// The upper limit lies two bytes after the lower. Callers step by two as well, so one zone's upper
// limit is the next one's lower: zone 0 reads 216 and 218, zone 1 reads 218 and 220.
Limit<Heartrate::Sample> Fields::range(std::size_t egret) const {
    return Limit<Heartrate::Sample>(::Orvo::Exercise::Percented(reference(), u8(egret)),
                                    ::Orvo::Exercise::Percented(reference(), u8(egret + 2)));
}

std::uint32_t Fields::maximumSpeed() const {
    // The qualification is needed, since the member of the same name hides the free function. The
    // low two bits of byte 365 choose the source, and bit 0x04 of that byte chooses the averaging
    // in averageSpeed.
    return Exercise::maximumSpeed(u16(196), u8(365) & 3, factor1(), factor2());
}

std::uint16_t Fields::averageSpeed() const {
    // A larger maximum enters as its low 16 bits, as the unit keeps it.
    auto const maximum = static_cast<std::uint16_t>(maximumSpeed());
    if (u8(365) & 0x04)
        return Exercise::averageSpeed(Average::Summed,
                                      calibrate(u24(377), factor1()) +
                                          calibrate(u24(380), factor2()) + u24(383),
                                      u16(386), maximum);
    // The hundredths at 258 are left out: 1:30:00 gives 5400 seconds.
    std::uint32_t const seconds = bcd(261) * 3600u + bcd(260) * 60u + bcd(259);
    // The same four counters as in distance(), but without its added 8.
    return Exercise::averageSpeed(Average::Distance,
                                  calibrate(u32(180), factor1()) + calibrate(u32(184), factor2()) +
                                      u32(172) + u32(176),
                                  static_cast<std::uint16_t>(seconds), maximum);
}

// The counters at 180 and 184 are scaled by their factors before they are added; those at 172 and
// 176 count as they stand.
std::uint32_t Fields::distance() const {
    return u32(172) + u32(176) + calibrate(u32(180), factor1()) + calibrate(u32(184), factor2()) +
           8u;
}

// The date bytes are plain binary with the year counted from 1920 (103 is 2023), while the time of
// day is BCD. The layout's vo2max and hrsit positions also pass through at(), so from 240 on they
// are shifted by `later`. The widened figures are built from runningIndex_, vo2max_, hrmax_ and
// hrsit_, which must stay declared before them in the class, because members are initialised in
// that order.
Record::Record(Fields const& h, unsigned int index)
    : index_(index), start_(Date(1920 + h.u8(267), h.u8(266), h.u8(265)),
                            Time(h.bcd(264), h.bcd(263), h.bcd(262))),
      duration_(h.clock(258)), zones_(), consumption_(),
      fat_(h.heartrate() ? static_cast<float>(h.u8(270) / 100.0) : 0.0f),
      heartrate_(Heartrates(h.heartrate(), h.u8(269), h.u8(212), h.u8(210), h.u8(214))),
      cadence_(Optional<unsigned char>(), Present<unsigned char>(h.cadence(), h.u8(256)),
               Present<unsigned char>(h.cadence(), h.u8(255))),
      speedSensor_(Present(h.speed(), Speed::First)),
      speed_(Optional<Speed::Sample>(),
             Present(h.speed(), Speed::Sample(static_cast<float>(h.averageSpeed() / 128.0))),
             Present(h.speed(), Speed::Sample(static_cast<float>(h.maximumSpeed() / 128.0)))),
      distance_(Present(h.speed(), Distance::Sample(h.distance() / 16000.0))),
      identifier_(&h.bytes()[168], &h.bytes()[172]), paceSensor_(Present(h.speed(), Pace::First)),
      pace_(Optional<Pace::Sample>(), Present(h.speed(), paceOf(h.averageSpeed())),
            Present(h.speed(), paceOf(h.maximumSpeed()))),
      bikeName_(Present(h.cycling(), h.text(70))),
      sport_(h.u8(158) != 0, h.text(124) + (h.u8(161) == 2 ? u" 2" : u""), h.type(),
             SpeedUnit(h.u8(165), h.layout())),
      runningIndex_(Present<unsigned char>(h.running(), h.u8(257))), ridingTime_(RidingTime(h)),
      racePace_(), stride_(Present(h.stride(), Length::Sample(strideLength(
                                                   h.u24(368), h.u24(371), h.u24(374),
                                                   h.factor1(), h.factor2())))),
      birthday_(::Orvo::Exercise::PackedBirthday(h.u8(45), h.u8(46))),
      gender_(h.u8(44) == 0 ? Male : Female),
      weight_(Weight::Sample(static_cast<double>(h.u16(40)))),
      height_(Height::Sample(Height::Metric(h.u8(42)), Height::Imperial(static_cast<unsigned int>(
                                                           Height::Centimeters2Inches(h.u8(42)))))),
      vo2max_(h.u8(h.layout().vo2max)), hrmax_(h.u8(269)), hrsit_(h.u8(h.layout().hrsit)),
      zoneLimits_(), zoneTimes_(), extraZoneTimes_(), feedback_(h.u8(364)),
      runningFigure_(Widened(runningIndex_)), vo2maxFigure_(Widened(vo2max_)),
      hrmaxFigure_(Widened(hrmax_)), hrsitFigure_(Widened(hrsit_)), laps_(), autoLaps_(),
      phases_() {
    // When a constructor throws, the destructor does not run, and zones_ holds raw pointers.
    // Without this handler the zones made so far would leak.
    try {
        // Thousands of calories become calories: 450 is stored as 450000. Without a recorded heart
        // rate the sample keeps its default.
        if (h.heartrate())
            consumption_.calories(static_cast<unsigned int>(h.u16(198) * 1000.0));
        zones(h);
    } catch (...) {
        releaseZones();
        throw;
    }
}

// The five heart-rate zones, then the five feedback zones: their times and
// their six limits.
void Record::zones(Fields const& h) {
    // With room for all five reserved, push_back cannot fail on growing the vector and lose the
    // zone just allocated.
    zones_.reserve(5);
    for (std::size_t i = 0; i < 5; ++i) {
        // Three bytes per zone, so the five times fill 272 to 286 and the feedback times follow
        // from 287 to 301.
        Duration const inside = h.total(272 + 3 * i);
        Limit<Heartrate::Sample> const first = h.range(216 + 2 * i);
        // The second set of limits runs from 228 to 238, just short of 240, so no layout moves it.
        if (h.storedLimits())
            zones_.push_back(new Zone(inside, first, h.range(228 + 2 * i)));
        else
            zones_.push_back(new Zone(inside, first));
    }
    for (std::size_t i = 0; i < 5; ++i)
        zoneTimes_.push_back(h.total(287 + 3 * i));
    unsigned char limits[6];
    for (std::size_t k = 0; k < 6; ++k)
        limits[k] = h.u8(216 + 2 * k);
    // The result is a std::set: limits that compare equal merge, and fewer than six may remain.
    zoneLimits_ = ::Orvo::Exercise::FeedbackLimits(h.reference(), h.storedLimits(), limits);
}

Record::~Record() {
    releaseDecoded();
    releaseZones();
}

Optional<std::u16string> const& Record::name() const {
    // The function returns a reference, so an Optional made here on the spot would dangle.
    return ::Orvo::Exercise::Empty<Optional<std::u16string>>();
}

// Replaces the collections without deleting the laps in them and leaves phases_ alone. A record
// already decoded must go through releaseDecoded() first, or its laps leak and new phases pile up
// behind the old.
void Record::freshDecoded() {
    laps_.reset(new Circuit::Collection());
    autoLaps_.reset(new Circuit::Collection());
    heartrateSamples_.reset(new Heartrate::Collection());
    heartrateMarks_.reset(new Heartrate::Series());
    speedSamples_.reset(new Speed::Collection());
    cadenceSamples_.reset(new Cadence::Collection());
    paceSamples_.reset(new Pace::Collection());
    distanceSamples_.reset(new Distance::Collection());
    locationSamples_.reset(new Location::Collection());
}

// Leaves everything null or empty, so a second call, such as the destructor's after an earlier
// release, does nothing.
void Record::releaseDecoded() noexcept {
    for (::Orvo::Phase::Result* phase : phases_)
        delete phase;
    phases_.clear();
    // The collections hold raw lap pointers, so the laps must be deleted before the reset below
    // drops the lists. Both lists are null until a decoding starts.
    for (Circuit::Collection* list : {laps_.get(), autoLaps_.get()})
        if (list)
            for (Circuit::Lap* lap : *list)
                delete lap;
    laps_.reset();
    autoLaps_.reset();
    heartrateSamples_.reset();
    heartrateMarks_.reset();
    speedSamples_.reset();
    cadenceSamples_.reset();
    paceSamples_.reset();
    distanceSamples_.reset();
    locationSamples_.reset();
}

// Clearing the vector keeps a later call from deleting twice. The zones are deleted through their
// base, which therefore needs a virtual destructor.
void Record::releaseZones() noexcept {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
    zones_.clear();
}

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
