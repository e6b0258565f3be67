// The Finch exercise's summary, read from the file header, its ownership of
// what parse decodes, and the target-zone focus.
#include "liborvo/finch/exercise/exercise.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/finch/exercise/layout.h"
#include "liborvo/system/measure.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace Orvo {
namespace Finch {

using namespace Layout;

// Turns a file header into the summary of an exercise, and holds the laps, reminders and samples
// decoded later from the whole file. The constructor needs the header alone: small helpers convert
// its fields, and a target zone, if there is one, becomes a Focus. parse then allocates the
// collections and fills them through records and samples. They are held by raw pointers, so
// release frees them before a new parse, after a failed one, on request and in the destructor. The
// focuses belong to the summary and last until destruction.
Focus::Focus(Limit<::Orvo::Heartrate::Sample> const& limit, Duration const& above,
             Duration const& inside, Duration const& below)
    : ::Orvo::Focus::Base(above, inside, below), ::Orvo::Heartrate::Focus(limit) {}

Focus::~Focus() {}

namespace {

unsigned char Bcd(unsigned char byte) noexcept {
    return static_cast<unsigned char>(FromBcd(byte));
}

// Seconds, minutes, hours in BCD, the hours past a day carried into days.
Duration ZoneTime(unsigned char const* p) {
    // The bytes 0x30, 0x15, 0x26 are 26 hours, 15 minutes and 30 seconds, and give 1 day, 2:15:30.
    unsigned int const hours = Bcd(p[2]);
    return Duration(hours / 24, static_cast<unsigned char>(hours % 24), Bcd(p[1]), Bcd(p[0]),
                    static_cast<unsigned short>(0));
}

::Orvo::Altitude::Sample Altitude(std::uint32_t code) {
    // The code counts half feet from -2000 feet: 4000 is 0 feet, 6000 is 1000. Feet divided by
    // 5.28 are thousandths of a mile, so the conversion from miles to kilometres yields metres.
    double const feet = (static_cast<double>(code) - 4000) / 2;
    return ::Orvo::Altitude::Sample(::Orvo::Distance::Miles2Kilometers(feet / 5.28), feet);
}

// Rounded to whole degrees in both scales, each from the exact Celsius value.
::Orvo::Temperature::Sample Temperature(std::uint32_t code) {
    // The code counts tenths of a degree from -40: 654 is 25.4, shown as 25. Fahrenheit comes from
    // 25.4 too, as 77.72 and so 78; taken from the rounded 25 it would be 77.
    double const celsius = (static_cast<double>(code) - 400) / 10.0;
    return ::Orvo::Temperature::Sample(
        std::trunc(celsius + 0.5),
        std::trunc(::Orvo::Temperature::CelsiusToFahrenheit(celsius) + 0.5));
}

// Feet to a multiple of 20, metres to a multiple of 5, the metres by the
// unit's own fixed-point factor.
::Orvo::Altitude::Sample Climb(std::uint32_t halfFeet) {
    // 39950 / 2^18 is about 0.1524, the metres in half a foot, and 65536 adds a quarter of a metre
    // before the shift cuts the fraction. 1000 half feet give 500 feet and 152 metres, which the
    // step of 5 takes down to 150.
    auto const feet = static_cast<std::uint64_t>(halfFeet / 2.0 + 0.5);
    std::uint32_t const scaled = halfFeet * 39950u + 65536u;
    std::uint32_t const meters = scaled >> 18;
    return ::Orvo::Altitude::Sample(static_cast<double>(5 * (meters / 5)),
                                    static_cast<double>(20 * (feet / 20)));
}

float Grade(std::uint32_t code) {
    // These three codes bypass the formula and give a fixed result. Others are divided by 400 and
    // rounded to hundredths: 1000 gives 2.5.
    if (code == 0x7FFE || code == 0x7FFF || code == 0x8000)
        return 0.32f;
    auto const hundredths = static_cast<long long>((code / 400.0 + 0.005) / 0.01);
    return static_cast<float>(hundredths * 0.01);
}

::Orvo::Pace::Sample SummaryPace(std::uint32_t field) {
    // A speed of zero has no pace, so it gives zero durations instead of reaching the conversion.
    // Otherwise the field counts 1/128 km/h: 2560 is 20 km/h, or 3:00 per km.
    if (field == 0)
        return ::Orvo::Pace::Sample(Duration(), Duration());
    Duration const perkm = ::Orvo::Pace::Kmh2PerKm(static_cast<float>(field / 128.0));
    return ::Orvo::Pace::Sample(perkm, ::Orvo::Pace::PerKm2PerMile(perkm));
}

template <typename T>
Range<Optional<T>> Statistics(Optional<T> const& minimum, Optional<T> const& average,
                              Optional<T> const& maximum) {
    return Range<Optional<T>>(minimum, average, maximum);
}

// Checks the length and hands back the data, so that it can stand inside a member initialiser,
// ahead of the first read of the header.
unsigned char const* Checked(std::vector<unsigned char> const& header) {
    if (header.size() < Exercise::HeaderLength)
        Corrupt();
    return header.data();
}

// True if at least one of the flags is set, so Cadence | Pedal asks for either.
bool Has(unsigned char const* h, unsigned char flags) noexcept {
    return (h[Flags] & flags) != 0;
}

// The date bytes are plain binary, the year counted from 1920, so 104 is 2024. The time bytes are
// BCD.
DateTime Start(unsigned char const* h) {
    return DateTime(Date(h[61] + 1920, h[60], h[59]), Time(Bcd(h[58]), Bcd(h[57]), Bcd(h[56])));
}

// The lowest byte counts hundredths of a second, hence the factor of ten: 0x25 is 25 and becomes
// 250 ms.
Duration Length(unsigned char const* h) {
    return Duration(static_cast<unsigned int>(Bcd(h[55])), Bcd(h[54]), Bcd(h[53]),
                    static_cast<unsigned short>(10 * Bcd(h[52])));
}

::Orvo::Consumption::Sample Energy(unsigned char const* h) {
    ::Orvo::Consumption::Sample energy;
    energy.calories(U16(h + 48) * 1000);
    return energy;
}

// The header keeps average, minimum and maximum in that order, while Range takes the minimum
// first. Each rate is paired with h[66], the maximum rate also kept in hrmax_.
Range<Optional<::Orvo::Heartrate::Sample>> Rates(unsigned char const* h) {
    return Statistics<::Orvo::Heartrate::Sample>(Beats(h[66], h[64]), Beats(h[66], h[63]),
                                                 Beats(h[66], h[65]));
}

// `value` is evaluated even when it is not present, which is harmless here because Checked has
// made sure of the header's length.
template <typename T>
Optional<T> When(bool present, T const& value) {
    return present ? Optional<T>(value) : Optional<T>();
}

// The header has no minimum speed, so that entry stays empty. Paces reads the same two fields.
Range<Optional<::Orvo::Speed::Sample>> Speeds(unsigned char const* h) {
    if (!Has(h, Speed))
        return Range<Optional<::Orvo::Speed::Sample>>();
    return Statistics<::Orvo::Speed::Sample>(
        Optional<::Orvo::Speed::Sample>(),
        ::Orvo::Speed::Sample(static_cast<float>(U16(h + 46) / 128.0)),
        ::Orvo::Speed::Sample(static_cast<float>(U16(h + 44) / 128.0)));
}

Range<Optional<::Orvo::Pace::Sample>> Paces(unsigned char const* h) {
    if (!Has(h, Speed))
        return Range<Optional<::Orvo::Pace::Sample>>();
    return Statistics<::Orvo::Pace::Sample>(Optional<::Orvo::Pace::Sample>(),
                                            SummaryPace(U16(h + 46)), SummaryPace(U16(h + 44)));
}

// Adding 48, the character 0, makes a digit: 2 gives "Bike 2", while 0 means no name.
Optional<std::u16string> Bike(unsigned char const* h) {
    if (h[80] == 0)
        return Optional<std::u16string>();
    return std::u16string(u"Bike ") + static_cast<char16_t>(h[80] + 48);
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// start_ is the one that goes through Checked, so it has to be declared ahead of the other members
// that read the header.
Exercise::Exercise(std::vector<unsigned char> const& header, unsigned int number)
    : number_(number), start_(Start(Checked(header))), duration_(Length(header.data())),
      consumption_(Energy(header.data())),
      fat_(static_cast<float>(header[67] / 100.0)), heartrate_(Rates(header.data())),
      cadence_(Statistics<unsigned char>(Optional<unsigned char>(),
                                         When(Has(header.data(), Cadence | Pedal), header[51]),
                                         When(Has(header.data(), Cadence | Pedal), header[50]))),
      power_(Statistics<unsigned int>(Optional<unsigned int>(),
                                      When(Has(header.data(), Power), U16(&header[42])),
                                      When(Has(header.data(), Power), U16(&header[40])))),
      hrmax_(static_cast<unsigned int>(header[66])),
      speedSensor_(When(Has(header.data(), Speed), static_cast<::Orvo::Speed::Sensor>(0))),
      speed_(Speeds(header.data())),
      distance_(When(Has(header.data(), Speed), ::Orvo::Distance::Sample(U32(&header[0]) / 1000.0))),
      laps_(nullptr), autolaps_(nullptr), reminders_(nullptr),
      paceSensor_(When(Has(header.data(), Speed), static_cast<::Orvo::Pace::Sensor>(0))),
      pace_(Paces(header.data())),
      altitude_(Statistics<::Orvo::Altitude::Sample>(Altitude(U16(&header[26])),
                                                     Altitude(U16(&header[24])),
                                                     Altitude(U16(&header[28])))),
      temperature_(Statistics<::Orvo::Temperature::Sample>(Temperature(U16(&header[36])),
                                                           Temperature(U16(&header[34])),
                                                           Temperature(U16(&header[38])))),
      ascent_(Climb(U32(&header[16]))), descent_(Climb(U32(&header[20]))),
      inclineMax_(Grade(U16(&header[30]))), declineMax_(Grade(U16(&header[32]))),
      mainFocus_(nullptr), bikeName_(Bike(header.data())), heartrateSamples_(nullptr),
      speedSamples_(nullptr), cadenceSamples_(nullptr), powerSamples_(nullptr),
      paceSamples_(nullptr), altitudeSamples_(nullptr), temperatureSamples_(nullptr),
      distanceSamples_(nullptr) {
    unsigned char const* const h = header.data();
    // A constructor that throws does not run the destructor, so both focuses stay in unique_ptrs
    // until the object can take them over.
    std::unique_ptr<Focus> zone;
    if (h[68] != 0) {
        // The zone's percents refer to the highest rate known, which may be
        // the exercise's own maximum.
        unsigned char const reference = h[65] > h[66] ? h[65] : h[66];
        Limit<::Orvo::Heartrate::Sample> const limit(Beats(reference, h[69]),
                                                     Beats(reference, h[70]));
        // The header stores the times as inside, above, below, while Focus takes above, inside,
        // below; hence the offsets 74, 71, 77.
        zone.reset(new Focus(limit, ZoneTime(h + 74), ZoneTime(h + 71), ZoneTime(h + 77)));
    }
    std::unique_ptr<::Orvo::Focus::Base> main(new ::Orvo::Focus::Base());
    // The main focus is one period that spans the exercise from its start.
    main->swaps({Period(start_, Cumulative<Duration>(duration_, duration_))});
    if (zone) {
        // Added before it is released: if push_back throws, `zone` still owns the focus and
        // deletes it.
        focuses_.push_back(zone.get());
        zone.release();
    }
    mainFocus_ = main.release();
}

// mainFocus_ is not in focuses_, so it is deleted separately, and adding it there would delete it
// twice.
Exercise::~Exercise() {
    release();
    for (::Orvo::Focus::Base* focus : focuses_)
        delete focus;
    delete mainFocus_;
}

unsigned int Exercise::index() const {
    return number_;
}

std::vector<unsigned char> const& Exercise::identifier() const {
    return ::Orvo::Exercise::Empty<std::vector<unsigned char>>();
}

Optional<std::u16string> const& Exercise::name() const {
    return ::Orvo::Exercise::Empty<Optional<std::u16string>>();
}

DateTime const& Exercise::start() const {
    return start_;
}

Duration const& Exercise::duration() const {
    return duration_;
}

namespace {

// Takes the pointer by reference to set it to null, so release can run again without deleting
// twice.
template <typename T>
void Drop(T*& collection) noexcept {
    delete collection;
    collection = nullptr;
}

// For collections that own their elements through pointers: the elements have to go before the
// vector that lists them. A null collection is accepted.
template <typename T>
void DropAll(std::vector<T*>*& collection) noexcept {
    if (collection)
        for (T* element : *collection)
            delete element;
    Drop(collection);
}

} // namespace

void Exercise::release() noexcept {
    DropAll(laps_);
    DropAll(autolaps_);
    DropAll(reminders_);
    Drop(heartrateSamples_);
    Drop(speedSamples_);
    Drop(cadenceSamples_);
    Drop(powerSamples_);
    Drop(paceSamples_);
    Drop(altitudeSamples_);
    Drop(temperatureSamples_);
    Drop(distanceSamples_);
}

void Exercise::releaseDecodedData() noexcept {
    release();
}

// Can be called repeatedly, each call replacing the data of the last. Pointers taken from an
// earlier parse are invalid afterwards.
void Exercise::parse(std::vector<unsigned char> const& file, ::Orvo::Monitor::Info info) {
    release();
    try {
        // Each collection is stored in its member as soon as it is made, so if a later allocation
        // or the decoding throws, release finds and frees those already there.
        laps_ = new ::Orvo::Circuit::Collection();
        autolaps_ = new ::Orvo::Circuit::Collection();
        reminders_ = new ::Orvo::Reminder::Collection();
        heartrateSamples_ = new ::Orvo::Heartrate::Collection();
        speedSamples_ = new ::Orvo::Speed::Collection();
        cadenceSamples_ = new ::Orvo::Cadence::Collection();
        powerSamples_ = new ::Orvo::Power::Collection();
        paceSamples_ = new ::Orvo::Pace::Collection();
        altitudeSamples_ = new ::Orvo::Altitude::Collection();
        temperatureSamples_ = new ::Orvo::Temperature::Collection();
        distanceSamples_ = new ::Orvo::Distance::Collection();

        std::vector<unsigned char> stream;
        // records has to come first, as samples works on the stream it is given here.
        records(file, stream);
        samples(file, stream, info.release());
    } catch (...) {
        // Nothing half decoded may later pass for a decoded file.
        release();
        throw;
    }
}

} // namespace Finch
} // namespace Orvo
