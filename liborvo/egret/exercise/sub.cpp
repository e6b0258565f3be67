// The Egret-family exercise built from its file header.
#include "liborvo/egret/exercise/sub.h"

#include "liborvo/constants/constants.h"
#include "liborvo/egret/exercise/summary.h"
#include "liborvo/egret/exercise/zone.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/exercise/reading.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/sport/speed.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/measure.h"
#include "liborvo/text/con7.h"

#include <climits>
#include <cmath>

namespace Orvo {
namespace Egret {
namespace Exercise {

// Reads of the header, which the constructor has found whole. Offsets are
// from the start of the file; numbers are little-endian.
struct Sub::Header {
    explicit Header(std::vector<unsigned char> const& bytes) : b(bytes) {
        if (bytes.size() < HeaderSize)
            throw Petrel::Corrupted(FileCorrupted);
    }

    unsigned char u8(std::size_t at) const { return b[at]; }
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
    }
    std::uint32_t u24(std::size_t at) const { return u16(at) | std::uint32_t(b[at + 2]) << 16; }
    std::uint32_t u32(std::size_t at) const { return u24(at) | std::uint32_t(b[at + 3]) << 24; }
    unsigned char bcd(std::size_t at) const { return static_cast<unsigned char>(FromBcd(b[at])); }
    std::u16string text(std::size_t at) const {
        static Text::Con7 const con7;
        return con7.decode(&b[at], 15);
    }
    // Hundredths, seconds, minutes and hours.
    Duration clock(std::size_t at) const { return BcdClock(&b[at]); }
    // Seconds, minutes and hours; hours of a day or more carry into days.
    Duration total(std::size_t at) const { return BcdTotal(&b[at]); }

    unsigned char flags() const { return b[343]; }
    bool heartrate() const { return flags() & 0x01; }
    // Speed source 1, the stride sensor or the further source.
    bool speed() const { return flags() & 0x1A; }
    bool cadence() const { return flags() & 0x0C; }
    bool stride() const { return type() == ::Orvo::Sport::Running && (flags() & 0x08); }
    bool cycling() const { return type() == ::Orvo::Sport::Cycling; }
    bool running() const { return heartrate() && speed() && b[257] > 0; }
    ::Orvo::Sport::Type type() const { return ::Orvo::Exercise::SportType(b[157]); }
    std::uint16_t factor1() const { return u16(120); }
    std::uint16_t factor2() const { return u16(122); }

    // The zones' reference: the user's maximum, or the recorded maximum when
    // that exceeds it.
    unsigned char reference() const { return b[269] < u16(214) ? b[214] : b[269]; }

    std::uint32_t maximumSpeed() const {
        return Exercise::maximumSpeed(u16(196), b[365] & 3, factor1(), factor2());
    }
    std::uint16_t averageSpeed() const {
        // A larger maximum enters as its low 16 bits, as the unit keeps it.
        auto const maximum = static_cast<std::uint16_t>(maximumSpeed());
        if (b[365] & 0x04)
            return Exercise::averageSpeed(Average::Summed,
                                          calibrate(u24(377), factor1()) +
                                              calibrate(u24(380), factor2()) + u24(383),
                                          u16(386), maximum);
        std::uint32_t const seconds = bcd(261) * 3600u + bcd(260) * 60u + bcd(259);
        return Exercise::averageSpeed(Average::Distance,
                                      calibrate(u32(180), factor1()) +
                                          calibrate(u32(184), factor2()) + u32(172) + u32(176),
                                      static_cast<std::uint16_t>(seconds), maximum);
    }
    // In 1/16 m; the 8 rounds the later division to metres.
    std::uint32_t distance() const {
        return u32(172) + u32(176) + calibrate(u32(180), factor1()) +
               calibrate(u32(184), factor2()) + 8u;
    }

    Limit<Heartrate::Sample> range(std::size_t at) const {
        return Limit<Heartrate::Sample>(::Orvo::Exercise::Percented(reference(), b[at]),
                                        ::Orvo::Exercise::Percented(reference(), b[at + 2]));
    }
    // The limits define the zones rather than shares of the reference.
    bool storedLimits() const { return b[271] == 2 || b[271] == 3; }

    std::vector<unsigned char> const& b;
};

namespace {

template <typename T>
Optional<T> EgretPresent(bool present, T const& value) {
    return present ? Optional<T>(value) : Optional<T>();
}

// Built whole: a heart rate's percent cannot be given to a sample by
// assignment.
Range<Optional<Heartrate::Sample>> EgretHeartrates(bool present, unsigned char maximum,
                                                   unsigned char minimum, unsigned char average,
                                                   unsigned char highest) {
    if (!present)
        return Range<Optional<Heartrate::Sample>>();
    return Range<Optional<Heartrate::Sample>>(::Orvo::Exercise::Percented(maximum, minimum),
                                              ::Orvo::Exercise::Percented(maximum, average),
                                              ::Orvo::Exercise::Percented(maximum, highest));
}

::Orvo::Sport::Speed::Unit EgretSpeedUnit(unsigned char byte) {
    static std::set<::Orvo::Sport::Speed::Unit> const* const units = [] {
        auto* set = new std::set<::Orvo::Sport::Speed::Unit>();
        for (unsigned int unit : Constants::Egret::Exercise())
            set->insert(static_cast<::Orvo::Sport::Speed::Unit>(unit));
        return set;
    }();
    return Enum<::Orvo::Sport::Speed::Unit>(static_cast<::Orvo::Sport::Speed::Unit>(byte), *units)
        .value();
}

Optional<unsigned int> EgretWidened(Optional<unsigned char> const& figure) {
    return figure.valid() ? Optional<unsigned int>(figure.value()) : Optional<unsigned int>();
}

} // namespace

Sub::Sub(std::vector<unsigned char> const& bytes, unsigned int index) : Sub(Header(bytes), index) {}

Sub::Sub(Header const& h, unsigned int index)
    : index_(index), start_(Date(1920 + h.u8(267), h.u8(266), h.u8(265)),
                            Time(h.bcd(264), h.bcd(263), h.bcd(262))),
      duration_(h.clock(258)), zones_(), consumption_(),
      fat_(h.heartrate() ? static_cast<float>(h.u8(270) / 100.0) : 0.0f),
      heartrate_(EgretHeartrates(h.heartrate(), h.u8(269), h.u8(212), h.u8(210), h.u8(214))),
      cadence_(Optional<unsigned char>(), EgretPresent<unsigned char>(h.cadence(), h.u8(256)),
               EgretPresent<unsigned char>(h.cadence(), h.u8(255))),
      speedSensor_(EgretPresent(h.speed(), Speed::First)),
      speed_(Optional<Speed::Sample>(),
             EgretPresent(h.speed(), Speed::Sample(static_cast<float>(h.averageSpeed() / 128.0))),
             EgretPresent(h.speed(), Speed::Sample(static_cast<float>(h.maximumSpeed() / 128.0)))),
      distance_(EgretPresent(h.speed(), Distance::Sample(h.distance() / 16000.0))), laps_(),
      autoLaps_(), phases_(), identifier_(&h.b[168], &h.b[172]),
      paceSensor_(EgretPresent(h.speed(), Pace::First)),
      pace_(Optional<Pace::Sample>(), EgretPresent(h.speed(), paceOf(h.averageSpeed())),
            EgretPresent(h.speed(), paceOf(h.maximumSpeed()))),
      bikeName_(EgretPresent(h.cycling(), h.text(70))),
      sport_(h.u8(158) != 0, h.text(124) + (h.u8(161) == 2 ? u" 2" : u""), h.type(),
             EgretSpeedUnit(h.u8(165))),
      runningIndex_(EgretPresent<unsigned char>(h.running(), h.u8(257))),
      bikeDuration_(h.cycling() ? Optional<Duration>(h.clock(302)) : Optional<Duration>()),
      racePace_(), stride_(EgretPresent(
                       h.stride(), Length::Sample(strideLength(h.u24(368), h.u24(371), h.u24(374),
                                                               h.factor1(), h.factor2())))),
      birthday_(::Orvo::Exercise::PackedBirthday(h.u8(45), h.u8(46))),
      gender_(h.u8(44) == 0 ? Male : Female),
      weight_(Weight::Sample(static_cast<double>(h.u16(40)))),
      height_(Height::Sample(Height::Metric(h.u8(42)), Height::Imperial(static_cast<unsigned int>(
                                                           Height::Centimeters2Inches(h.u8(42)))))),
      vo2max_(h.u8(47)), hrmax_(h.u8(269)), hrsit_(h.u8(43)), zoneLimits_(), zoneTimes_(),
      extraZoneTimes_(), feedback_(h.u8(364)), runningFigure_(EgretWidened(runningIndex_)),
      vo2maxFigure_(EgretWidened(vo2max_)), hrmaxFigure_(EgretWidened(hrmax_)),
      hrsitFigure_(EgretWidened(hrsit_)) {
    try {
        if (h.heartrate())
            consumption_.calories(static_cast<unsigned int>(h.u16(198) * 1000.0));
        zones_.reserve(5);
        for (std::size_t i = 0; i < 5; ++i) {
            Duration const inside = h.total(272 + 3 * i);
            Limit<Heartrate::Sample> const first = h.range(216 + 2 * i);
            if (h.storedLimits())
                zones_.push_back(new Zone(inside, first, h.range(228 + 2 * i)));
            else
                zones_.push_back(new Zone(inside, first));
        }
        feedbackZones(h);
    } catch (...) {
        release();
        throw;
    }
}

// The five feedback zones: their times and their six limits.
void Sub::feedbackZones(Header const& h) {
    for (std::size_t i = 0; i < 5; ++i)
        zoneTimes_.push_back(h.total(287 + 3 * i));
    unsigned char limits[6];
    for (std::size_t k = 0; k < 6; ++k)
        limits[k] = h.u8(216 + 2 * k);
    zoneLimits_ = ::Orvo::Exercise::FeedbackLimits(h.reference(), h.storedLimits(), limits);
}

Sub::~Sub() {
    release();
}

Optional<std::u16string> const& Sub::name() const {
    return ::Orvo::Exercise::Empty<Optional<std::u16string>>();
}

double Sub::decimal(double x) {
    // Whole units as the unit's 32-bit integer takes them; a figure beyond
    // that range (or not a number) has no such integer and keeps its own
    // whole part.
    double const whole = x > -2147483649.0 && x < 2147483648.0
                             ? static_cast<double>(static_cast<std::int32_t>(x))
                             : std::trunc(x);
    return whole + (x - whole) * 100 / 60;
}

void Sub::release() noexcept {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
    zones_.clear();
    releaseDecoded();
}

void Sub::releaseDecoded() noexcept {
    for (::Orvo::Phase::Result* phase : phases_)
        delete phase;
    phases_.clear();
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

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
