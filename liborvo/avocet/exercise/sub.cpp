// The Avocet exercise built from its file header.
#include "liborvo/avocet/exercise/sub.h"

#include "liborvo/avocet/exercise/arithmetic.h"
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

namespace Orvo {
namespace Avocet {
namespace Exercise {

// Reads of the header, which the constructor has found whole. Offsets are
// from the start of the file; numbers are little-endian.
struct Sub::Header {
    explicit Header(std::vector<unsigned char> const& bytes) : b(bytes) {
        if (bytes.size() < HeaderSize)
            throw Petrel::Underflow(static_cast<std::uint32_t>(HeaderSize),
                                    static_cast<std::uint32_t>(bytes.size()));
    }

    unsigned char u8(std::size_t at) const { return b[at]; }
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
    }
    std::int16_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u24(std::size_t at) const { return Uint24(&b[at]); }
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

    unsigned char flags() const { return b[353]; }
    bool heartrate() const { return flags() & 0x01; }
    // The speed sensor, the stride sensor or the GPS.
    bool speed() const { return flags() & 0x1A; }
    bool cadence() const { return flags() & 0x0C; }
    bool gps() const { return flags() & 0x10; }
    bool stride() const { return type() == ::Orvo::Sport::Running && (flags() & 0x08); }
    bool cycling() const { return type() == ::Orvo::Sport::Cycling; }
    bool running() const { return heartrate() && speed() && b[267] > 0; }
    ::Orvo::Sport::Type type() const { return ::Orvo::Exercise::SportType(b[157]); }
    std::uint16_t factorA() const { return u16(120); }
    std::uint16_t factorB() const { return u16(122); }

    // The zones' reference: the user's maximum, or the recorded maximum when
    // that exceeds it.
    unsigned char reference() const { return b[279] < u16(214) ? b[214] : b[279]; }
    bool storedLimits() const { return b[281] == 2 || b[281] == 3; }
    Limit<Heartrate::Sample> range(std::size_t at) const {
        return Limit<Heartrate::Sample>(::Orvo::Exercise::Percented(reference(), b[at]),
                                        ::Orvo::Exercise::Percented(reference(), b[at + 2]));
    }

    std::uint32_t maximumSpeed() const {
        return CalibrateBy(u16(196), b[375] & 3, factorA(), factorB());
    }
    std::uint16_t averageSpeed() const {
        // A larger maximum enters as its low 16 bits, as the unit keeps it.
        auto const cap = static_cast<std::uint16_t>(maximumSpeed());
        if (b[375] & 0x04)
            return AverageSpeed(1, u24(387), u24(390), u24(393), u16(396), cap, factorA(),
                                factorB());
        std::uint32_t const seconds = bcd(271) * 3600u + bcd(270) * 60u + bcd(269);
        return AverageSpeed(0, u32(180), u32(184), u32(172) + u32(176),
                            static_cast<std::uint16_t>(seconds), cap, factorA(), factorB());
    }
    // In 1/16 m; the 8 rounds the later division to metres.
    std::uint32_t distance() const {
        return Distance(u32(172), u32(180), u32(184), u32(176), factorA(), factorB()) + 8u;
    }
    Altitude::Sample altitude(std::size_t at) const {
        double const meters = s16(at);
        return Altitude::Sample(meters, meters / 0.3048 + 0.5);
    }
    // Whole metres to fives, feet to twenties, each from the metres stored.
    Altitude::Sample climb(std::size_t at) const {
        std::uint32_t const m = u16(at);
        auto const feet = static_cast<std::uint32_t>(m / 0.3048 + 0.5);
        return Altitude::Sample(5.0 * (m / 5), 20.0 * (feet / 20));
    }

    std::vector<unsigned char> const& b;
};

namespace {

template <typename T>
Optional<T> AvocetPresent(bool present, T const& value) {
    return present ? Optional<T>(value) : Optional<T>();
}

Range<Optional<Heartrate::Sample>> AvocetHeartrates(bool present, unsigned char maximum,
                                                    unsigned char minimum, unsigned char average,
                                                    unsigned char highest) {
    if (!present)
        return Range<Optional<Heartrate::Sample>>();
    return Range<Optional<Heartrate::Sample>>(::Orvo::Exercise::Percented(maximum, minimum),
                                              ::Orvo::Exercise::Percented(maximum, average),
                                              ::Orvo::Exercise::Percented(maximum, highest));
}

::Orvo::Sport::Speed::Unit AvocetSpeedUnit(unsigned char byte) {
    // Kept for good: a refusal refers to it.
    static std::set<::Orvo::Sport::Speed::Unit> const* const units = [] {
        auto* set = new std::set<::Orvo::Sport::Speed::Unit>();
        for (unsigned int unit : Constants::Avocet::Exercise())
            set->insert(static_cast<::Orvo::Sport::Speed::Unit>(unit));
        return set;
    }();
    return Enum<::Orvo::Sport::Speed::Unit>(static_cast<::Orvo::Sport::Speed::Unit>(byte), *units)
        .value();
}

Optional<unsigned int> AvocetWidened(Optional<unsigned char> const& figure) {
    return figure.valid() ? Optional<unsigned int>(figure.value()) : Optional<unsigned int>();
}

} // namespace

Sub::Sub(std::vector<unsigned char> const& bytes, unsigned int index) : Sub(Header(bytes), index) {}

Sub::Sub(Header const& h, unsigned int index)
    : index_(index), start_(Date(1920 + h.u8(277), h.u8(276), h.u8(275)),
                            Time(h.bcd(274), h.bcd(273), h.bcd(272))),
      duration_(h.clock(268)), zones_(), consumption_(),
      fat_(h.heartrate() ? static_cast<float>(h.u8(280) / 100.0) : 0.0f),
      heartrate_(AvocetHeartrates(h.heartrate(), h.u8(279), h.u8(212), h.u8(210), h.u8(214))),
      cadence_(Optional<unsigned char>(), AvocetPresent<unsigned char>(h.cadence(), h.u8(266)),
               AvocetPresent<unsigned char>(h.cadence(), h.u8(265))),
      speedSensor_(AvocetPresent(h.speed(), Speed::First)),
      speed_(Optional<Speed::Sample>(),
             AvocetPresent(h.speed(), Speed::Sample(static_cast<float>(h.averageSpeed() / 128.0))),
             AvocetPresent(h.speed(), Speed::Sample(static_cast<float>(h.maximumSpeed() / 128.0)))),
      distance_(AvocetPresent(h.speed(), Distance::Sample(h.distance() / 16000.0))), laps_(),
      autolaps_(), phases_(), identifier_(&h.b[168], &h.b[172]),
      paceSensor_(AvocetPresent(h.speed(), Pace::First)),
      pace_(Optional<Pace::Sample>(),
            AvocetPresent(h.speed(), Egret::Exercise::paceOf(h.averageSpeed())),
            AvocetPresent(h.speed(), Egret::Exercise::paceOf(h.maximumSpeed()))),
      equipment_(AvocetPresent(h.cycling(), h.text(70))),
      sport_(h.u8(158) != 0, h.text(124) + (h.u8(161) == 2 ? u" 2" : u""), h.type(),
             AvocetSpeedUnit(h.u8(165))),
      runningIndex_(AvocetPresent<unsigned int>(h.running(), h.u8(267))),
      // Built for every sport, so a riding time that is no time refuses the
      // header whatever the sport.
      ridingTime_(AvocetPresent(h.cycling(), h.clock(312))), racePace_(),
      stride_(
          AvocetPresent(h.stride(), Length::Sample(AverageStride(h.u24(378), h.u24(381), h.u24(384),
                                                                 h.factorA(), h.factorB())))),
      birthday_(::Orvo::Exercise::PackedBirthday(h.u8(45), h.u8(46))),
      gender_(h.u8(44) == 0 ? Male : Female),
      weight_(Weight::Sample(static_cast<double>(h.u16(40)))),
      height_(Height::Sample(Height::Metric(h.u8(42)), Height::Imperial(static_cast<unsigned int>(
                                                           Height::Centimeters2Inches(h.u8(42)))))),
      hrsit_(h.u8(47)), hrmax_(h.u8(279)), vo2max_(h.u8(43)), feedbackLimits_(), feedbackInside_(),
      feedbackConsumption_(), feedback_(h.u8(374)),
      altitude_(h.gps() ? Range<Optional<Altitude::Sample>>(h.altitude(244), h.altitude(242),
                                                            h.altitude(240))
                        : Range<Optional<Altitude::Sample>>()),
      ascent_(AvocetPresent(h.gps(), h.climb(246))), descent_(AvocetPresent(h.gps(), h.climb(248))),
      incline_(), decline_(), vo2maxFigure_(AvocetWidened(vo2max_)),
      hrmaxFigure_(AvocetWidened(hrmax_)), hrsitFigure_(AvocetWidened(hrsit_)), extraZoneTimes_() {
    try {
        if (h.heartrate())
            consumption_.calories(static_cast<unsigned int>(h.u16(198) * 1000.0));
        zones_.reserve(5);
        for (std::size_t i = 0; i < 5; ++i) {
            Duration const inside = h.total(282 + 3 * i);
            Limit<Heartrate::Sample> const limit = h.range(216 + 2 * i);
            if (h.storedLimits())
                zones_.push_back(new Egret::Exercise::Zone(inside, limit, h.range(228 + 2 * i)));
            else
                zones_.push_back(new Egret::Exercise::Zone(inside, limit));
        }
        for (std::size_t i = 0; i < 5; ++i)
            feedbackInside_.push_back(h.total(297 + 3 * i));
        unsigned char limits[6];
        for (std::size_t k = 0; k < 6; ++k)
            limits[k] = h.u8(216 + 2 * k);
        feedbackLimits_ = ::Orvo::Exercise::FeedbackLimits(h.reference(), h.storedLimits(), limits);
    } catch (...) {
        release();
        throw;
    }
}

Sub::~Sub() {
    release();
}

Optional<std::u16string> const& Sub::name() const {
    return ::Orvo::Exercise::Empty<Optional<std::u16string>>();
}

void Sub::release() noexcept {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
    zones_.clear();
    releaseDetail();
}

void Sub::releaseDetail() noexcept {
    for (Circuit::Collection* list : {laps_.get(), autolaps_.get()})
        if (list)
            for (Circuit::Lap* lap : *list)
                delete lap;
    laps_.reset();
    autolaps_.reset();
    heartrateSamples_.reset();
    heartrateMarks_.reset();
    speedSamples_.reset();
    cadenceSamples_.reset();
    paceSamples_.reset();
    distanceSamples_.reset();
    locationSamples_.reset();
    altitudeSamples_.reset();
    for (::Orvo::Phase::Result* phase : phases_)
        delete phase;
    phases_.clear();
}

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
