// The sport of a Heron exercise: its record summary and user values.
#include "liborvo/heron/exercise/sub.h"

#include "liborvo/heron/exercise/bytes.h"
#include "liborvo/heron/exercise/zone.h"
#include "liborvo/system/measure.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

namespace {

// Reads byte 253 of the sport's record. Its bits decide which quantities count as recorded: 0x01
// heart rate, 0x1A speed, 0x0C cadence.
unsigned char Flags(std::vector<unsigned char> const& file, unsigned int sport) {
    Bytes const f(file);
    return f.u8(LocateRecord(f, sport) + 253);
}

// The speed and cadence sources of the recorded-data flags.
bool SpeedFlags(unsigned char flags) { return (flags & 0x1A) != 0; }
// Bit 0x08 is in both masks, so it gives speed and cadence together; 0x04 alone gives cadence
// without speed, and 0x02 or 0x10 speed without cadence.
bool CadenceFlags(unsigned char flags) { return (flags & 0x0C) != 0; }

// An Optional that is valid only if `present`. Without a value it holds T(), which the constructor
// of Sub later overwrites with the number from the record.
template <typename T>
Optional<T> Present(bool present, T const& value = T()) {
    return present ? Optional<T>(value) : Optional<T>();
}

// The parts stand in the order minimum, average, maximum. The minimum needs both arguments, so the
// callers that pass false leave it empty.
template <typename T>
Range<Optional<T>> Statistics(bool present, bool minimum) {
    return Range<Optional<T>>(Present<T>(present && minimum), Present<T>(present),
                              Present<T>(present));
}

// A zero word means a pace of zero, not a conversion from 0 km/h. Word 1280 comes with 10.0 km/h
// and gives 360000 ms per kilometre.
Pace::Sample PaceOf(std::uint32_t word, float kmh) {
    if (word == 0)
        return Pace::Sample(Duration(), Duration());
    Duration const perkm = Pace::Kmh2PerKm(kmh);
    return Pace::Sample(perkm, Pace::PerKm2PerMile(perkm));
}

// name() returns a reference, so the empty value has to outlive the call; all Subs share this one.
Optional<std::u16string> const NoName;

// Built whole: a sample's percent cannot be added by assignment.
Range<Optional<Heartrate::Sample>> HeartrateSummary(std::vector<unsigned char> const& file,
                                                    unsigned int sport) {
    Bytes const f(file);
    std::uint64_t const r = LocateRecord(f, sport);
    if (!(f.u8(r + 253) & 0x01))
        return Range<Optional<Heartrate::Sample>>();
    // The summary's percentages refer to byte 194 as it stands, while the zones may refer to a
    // higher measured value.
    unsigned char const maximum = f.u8(r + 194);
    // The record keeps the average at 127, the minimum at 129 and the maximum at 131, but Range
    // takes the minimum first.
    return Range<Optional<Heartrate::Sample>>(Percented(maximum, f.u8(r + 129)),
                                              Percented(maximum, f.u8(r + 127)),
                                              Percented(maximum, f.u8(r + 131)));
}

} // namespace

bool Sub::hasHeartrate(std::vector<unsigned char> const& file, unsigned int sport) {
    return (Flags(file, sport) & 0x01) != 0;
}

bool Sub::hasCadence(std::vector<unsigned char> const& file, unsigned int sport) {
    return CadenceFlags(Flags(file, sport));
}

bool Sub::hasSpeed(std::vector<unsigned char> const& file, unsigned int sport) {
    return SpeedFlags(Flags(file, sport));
}

// Needs the heart rate bit, one of the speed bits and a nonzero byte 182. The constructor fills
// runningValue_ under the same three conditions, so the two must change together.
bool Sub::hasRunningValue(std::vector<unsigned char> const& file, unsigned int sport) {
    Bytes const f(file);
    std::uint64_t const r = LocateRecord(f, sport);
    unsigned char const flags = f.u8(r + 253);
    return (flags & 0x01) && SpeedFlags(flags) && f.u8(r + 182) > 0;
}

bool Sub::isTypeTwo(std::vector<unsigned char> const& file, unsigned int sport) {
    Bytes const f(file);
    return SportType(f.u8(LocateRecord(f, sport) + 86)) == Sport::Cycling;
}

// The 50.0 only makes the Optional valid. Since 0x08 is also a speed bit, the constructor replaces
// it with the word at 133 for every running record that gets this far.
Optional<Length::Sample> Sub::initialStrideLength(std::vector<unsigned char> const& file,
                                                  unsigned int sport) {
    Bytes const f(file);
    std::uint64_t const r = LocateRecord(f, sport);
    if (SportType(f.u8(r + 86)) == Sport::Running && (f.u8(r + 253) & 0x08))
        return Optional<Length::Sample>(Length::Sample(50.0));
    return Optional<Length::Sample>();
}

// Word 161 decides whether there is a race pace and word 163 whether it has an offset. Duration
// and distance are zero here until the constructor reads the real ones.
Optional<RacePace::Result> Sub::initialRacePace(std::vector<unsigned char> const& file,
                                                unsigned int sport) {
    Bytes const f(file);
    std::uint64_t const r = LocateRecord(f, sport);
    if (f.u16(r + 161) == 0)
        return Optional<RacePace::Result>();
    Optional<long long> const offset = Present<long long>(f.u16(r + 163) != 0, 0);
    return Optional<RacePace::Result>(
        RacePace::Result(Duration(), Distance::Sample(0.0), offset));
}

// Works in two passes: the initializers use the static tests to settle which Optionals are valid,
// then the body puts in the values. Each condition in the body must therefore agree with its test,
// or a placeholder would be left behind as a reading.
Sub::Sub(std::vector<unsigned char> const& file, unsigned int index, unsigned int sport,
         ::Orvo::Exercise::Abstract* owner)
    : index_(index), start_(), duration_(), zones_(), consumption_(),
      consumptionFraction_(0.0f),
      heartrate_(HeartrateSummary(file, sport)),
      cadence_(Statistics<unsigned char>(hasCadence(file, sport), false)),
      speedSensor_(Present<Speed::Sensor>(hasSpeed(file, sport))),
      speed_(Statistics<Speed::Sample>(hasSpeed(file, sport), false)),
      distance_(Present<Distance::Sample>(hasSpeed(file, sport))), laps_(), autolaps_(),
      phases_(), identifier_(), paceSensor_(Present<Pace::Sensor>(hasSpeed(file, sport))),
      pace_(Statistics<Pace::Sample>(hasSpeed(file, sport), false)),
      equipmentName_(Present<std::u16string>(isTypeTwo(file, sport))), sport_(),
      runningValue_(Present<unsigned int>(hasRunningValue(file, sport))),
      cyclingDuration_(Present<Duration>(isTypeTwo(file, sport))),
      racePace_(initialRacePace(file, sport)), strideLength_(initialStrideLength(file, sport)),
      birthday_(Date()), gender_(Male), weight_(Weight::Sample()), height_(Height::Sample()),
      hrsit_(static_cast<unsigned char>(50)), hrmax_(static_cast<unsigned char>(200)),
      vo2max_(static_cast<unsigned char>(50)), parent_(this) {
    // zones_ holds raw pointers and the destructor does not run for an object whose constructor
    // throws, so the handler has to free them itself.
    try {
        Bytes const f(file);
        std::uint64_t const r = LocateRecord(f, sport);
        auto const at = [&](unsigned int offset) { return f.u8(r + offset); };
        auto const bcd = [&](unsigned int offset) {
            return static_cast<unsigned char>(f.bcd(r + offset));
        };
        unsigned char const flags = at(253);
        Sport::Type const type = SportType(at(86));

        // Byte 66 is counted from the start of the file, not of the record. With a count of 0 or 1
        // the Sub stays its own parent, whatever owner was passed.
        if (f.u8(66) > 1)
            parent_ = owner;
        // The date bytes are plain binary with years counted from 1920, so 101 is 2021; the time
        // bytes are BCD.
        start_ = DateTime(Date(1920 + at(192), at(191), at(190)), Time(bcd(189), bcd(188), bcd(187)));
        duration_ = f.clock(r + 183);
        unsigned char const hrmax = at(194);
        // The maximum heart rate comes from the sport's record, the other user values from the
        // main header.
        hrmax_ = hrmax;
        UserValues const user(f);
        user.store(birthday_, gender_, weight_, height_, hrsit_, vo2max_);

        std::u16string name = f.text(r + 53);
        if (at(90) == 2)
            name += u" 2";
        if (f.u16(r + 161) != 0) {
            Duration const target = f.total(r + 83);
            // 16000 units make a kilometre: 160000 gives 10.0.
            Distance::Sample const distance(f.u32(r + 45) / 16000.0);
            if (f.u16(r + 163) != 0) {
                // The product wraps in 32 bits before it is negated.
                long long offset = -static_cast<long long>(static_cast<std::uint32_t>(f.u32(r + 109) * 10u));
                // The offset is negative unless word 159 is set: a stored 250 becomes -2500, and
                // 2500 with the word set.
                if (f.u16(r + 159) != 0)
                    offset = -offset;
                racePace_ = RacePace::Result(target, distance, offset);
            } else {
                racePace_ = RacePace::Result(target, distance);
            }
        }
        unsigned char const* id = f.at(r + 97, 4);
        // Copies the four bytes, so the Sub does not depend on the caller's file afterwards.
        identifier_.assign(id, id + 4);
        sport_ = Sport::Result(at(87) != 0, name, type,
                               at(94) == 1 ? Sport::Speed::AsPace : Sport::Speed::AsSpeed);
        if (type == Sport::Cycling) {
            cyclingDuration_ = f.clock(r + 212);
            equipmentName_ = f.text(r + 3);
        }
        if (flags & 0x01) {
            // The largest word, 65535, gives 65535000, which still fits 32 bits.
            consumption_.calories(f.u16(r + 125) * 1000u);
            consumptionFraction_ = at(195) / 100.0f;
        }

        // The zones' percentages refer to the higher of the user's maximum and the measured one.
        // The comparison takes the whole word at 131, the reference only its low byte.
        unsigned char reference = hrmax;
        if (hrmax < f.u16(r + 131))
            reference = at(131);
        // One differing border out of six is enough to give all five zones their second limits;
        // without one of the three settings the second set is not even compared.
        bool differ = false;
        if (at(274) == 1 || at(196) == 2 || at(196) == 3)
            for (unsigned int k = 0; k < 6; ++k)
                differ = differ || f.u16(r + 147 + 2 * k) != f.u16(r + 135 + 2 * k);
        // Adjacent zones share a border: zone k runs from border k to border k + 1, two bytes
        // further on, so six borders serve five zones.
        auto const limit = [&](unsigned int first) {
            return Limit<Heartrate::Sample>(Percented(reference, at(first)),
                                            Percented(reference, at(first + 2)));
        };
        for (unsigned int k = 0; k < 5; ++k) {
            // Five times of three bytes fill 197 to 211, right up to the cycling duration at 212.
            Duration const time = f.total(r + 197 + 3 * k);
            if (differ)
                zones_.push_back(new Zone(time, limit(135 + 2 * k), limit(147 + 2 * k)));
            else
                zones_.push_back(new Zone(time, limit(135 + 2 * k)));
        }

        if (SpeedFlags(flags)) {
            std::uint32_t const averageWord = f.u16(r + 123);
            std::uint32_t const maximumWord = f.u16(r + 121);
            // 128 units make 1 km/h, so a word of 1280 is 10.0 km/h.
            float const average = averageWord / 128.0f;
            float const maximum = maximumWord / 128.0f;
            pace_ = Range<Optional<Pace::Sample>>(Optional<Pace::Sample>(),
                                                  PaceOf(averageWord, average),
                                                  PaceOf(maximumWord, maximum));
            speed_ = Range<Optional<Speed::Sample>>(Optional<Speed::Sample>(),
                                                    Speed::Sample(average), Speed::Sample(maximum));
            distance_ = Distance::Sample(f.u32(r + 101) / 16000.0);
            speedSensor_ = Speed::First;
            paceSensor_ = Pace::First;
            if ((flags & 0x01) && at(182) > 0)
                runningValue_ = static_cast<unsigned int>(at(182));
            if (type == Sport::Running && (flags & 0x08))
                strideLength_ = Length::Sample(static_cast<double>(f.u16(r + 133)));
        }
        // Stands outside the speed block because bit 0x04 records cadence without any speed.
        if (CadenceFlags(flags))
            cadence_ = Range<Optional<unsigned char>>(Optional<unsigned char>(), at(181), at(180));
        // Comes last because its arguments get their final values only from the record and the
        // user values above.
        figures(hrmax_, hrsit_, vo2max_);
    } catch (...) {
        release();
        throw;
    }
}

// The sample collections go with their unique_ptrs; zones, phases and laps are raw pointers and
// need release().
Sub::~Sub() { release(); }

Optional<std::u16string> const& Sub::name() const { return NoName; }

// Clearing the list after the deletes makes a second call harmless.
void Sub::release() noexcept {
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
    zones_.clear();
    releaseRecords();
}

// Drops only what parseMultisport made; the zones and the summary came from the constructor and
// stay.
void Sub::releaseDecodedData() noexcept {
    releaseRecords();
    releaseSamples();
}

void Sub::releaseRecords() noexcept {
    for (::Orvo::Phase::Result* phase : phases_)
        delete phase;
    phases_.clear();
    // Either list is null until the sport is decoded. The laps must be deleted before the reset,
    // which frees only the collection of pointers.
    for (Circuit::Collection* list : {laps_.get(), autolaps_.get()})
        if (list)
            for (Circuit::Lap* lap : *list)
                delete lap;
    laps_.reset();
    autolaps_.reset();
}

void Sub::releaseSamples() noexcept {
    heartrateSamples_.reset();
    heartrateStates_.reset();
    speedSamples_.reset();
    cadenceSamples_.reset();
    paceSamples_.reset();
    distanceSamples_.reset();
    locationSamples_.reset();
}

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
