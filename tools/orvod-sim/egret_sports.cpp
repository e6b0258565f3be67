// The emulated Egret's sport profiles.
#include "tools/orvod-sim/egret_sports.h"

#include "tools/orvod-sim/heron_sports.h"

#include <algorithm>
#include <string>

namespace orvodsim {

namespace {

// Keeps a unit's sport records and icons as raw bytes and serves the codes that read or change
// them. The constructor builds the sports as the unit comes; afterwards respond() checks each
// payload's length and sport number, then copies bytes in or out of the record. Offsets are
// written as on the Egret and pass through at(), which moves those from 145 on for units with
// longer records. handles() and respond() must know the same codes, since a caller asks handles()
// first.
constexpr std::uint16_t EgretSportRead = 203, EgretIconRead = 212, EgretCalibrationRead = 230;
constexpr std::uint16_t EgretCalibrationWrite = 215, EgretAutolapWrite = 124;
constexpr std::uint16_t EgretSportFinalize = 232, EgretSportCount = 247;

// Per-sport one-byte writes and the record byte each one sets.
struct EgretSportField {
    std::uint16_t code;
    std::size_t at;
};
// The offsets are the Egret's and need at() before use: with 8 bytes more, 205 becomes 213, while
// 66 stays.
constexpr EgretSportField EgretSportFields[] = {{122, 205}, {156, 187}, {217, 145}, {219, 169},
                                                {220, 175}, {221, 181}, {222, 193}, {278, 66}};

// Stores `value` low byte first: 1000 in two bytes becomes 232, 3. The caller makes sure that `at
// + width` fits the record.
void egretSportPut(Bytes& bytes, std::size_t at, unsigned value, unsigned width) {
    for (unsigned i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

// A sport of type `type` (0 running, 1 cycling, 2 swimming, 3 other) as
// the unit comes: heart rate on, GPS for running and cycling, stride for
// running, 1 km autolap off, volume 2, calibration 1.000.
Bytes egretSport(EgretSports const& sports, std::string const& name, std::uint8_t type) {
    Bytes record(sports.recordSize(), 0);
    Bytes const named = HeronSports::text(name, 15);
    std::copy(named.begin(), named.end(), record.begin());
    record[32] = 2; // the mark of sensor type 0
    record[33] = 30;
    record[66] = type == 1 ? 1 : 0;
    record[68] = type;
    record[sports.at(145)] = 1;
    // In sixteenths of a metre: 16000 / 16 = 1000 metres.
    egretSportPut(record, sports.at(160), 16000, 4);
    record[sports.at(169)] = 1;
    record[sports.at(175)] = type <= 1 ? 1 : 0;
    record[sports.at(181)] = type == 0 ? 1 : 0;
    record[sports.at(187)] = 2;
    egretSportPut(record, sports.at(242), 1000, 2);
    return record;
}

} // namespace

EgretSports::EgretSports(unsigned sports, std::size_t later) : sports_(sports), later_(later) {
    // egretSport asks this object for recordSize() and at(), which need later_, so the records are
    // built in the body, after the initialisers have run.
    records = {egretSport(*this, "Running", 0), egretSport(*this, "Cycling", 1),
               egretSport(*this, "Swimming", 2), egretSport(*this, "Other sport", 3),
               egretSport(*this, "Multisport", 3)};
    // Five sports are built and cut to the unit's count; the default of 4 drops the multisport. A
    // count above five would add empty records.
    records.resize(sports_);
    // The unit stores its icons as the Heron does.
    for (char const* pictogram : {"running", "cycling", "swimming", "other", "other"})
        icons.push_back(HeronSports::icon(sportPictogram(pictogram)));
    // Cut like the records, since one sport number indexes both.
    icons.resize(sports_);
}

bool EgretSports::handles(std::uint16_t code) const {
    switch (code) {
    case EgretSportRead:
    case EgretIconRead:
    case EgretCalibrationRead:
    case EgretCalibrationWrite:
    case EgretAutolapWrite:
    case EgretSportFinalize:
    case EgretSportCount:
        return true;
    default:
        return std::any_of(std::begin(EgretSportFields), std::end(EgretSportFields),
                           [code](EgretSportField const& f) { return f.code == code; });
    }
}

std::optional<Bytes> EgretSports::respond(std::uint16_t code, Bytes const& payload) {
    // An empty payload or a number past the last sport is unknown. `sport` is then 0 merely as a
    // filler, so each case tests `known` before using it.
    bool const known = !payload.empty() && payload[0] < sports_;
    std::uint8_t const sport = known ? payload[0] : 0;
    switch (code) {
    case EgretSportCount:
        if (!payload.empty())
            return std::nullopt;
        return Bytes{static_cast<std::uint8_t>(sports_)};
    case EgretSportRead: {
        if (payload.size() != 1 || !known)
            return std::nullopt;
        // A copy, so that the trailing bytes go into the reply and not into the stored record.
        Bytes record = records[sport];
        record.resize(recordSize() + trailing, 0);
        return record;
    }
    case EgretIconRead:
        if (payload.size() != 1 || !known)
            return std::nullopt;
        return icons[sport];
    case EgretCalibrationRead: {
        if (payload.size() != 1 || !known)
            return std::nullopt;
        // Sport number, two bytes of calibration, then zeros up to 15 bytes.
        Bytes reply(CalibrationSize, 0);
        reply[0] = sport;
        std::copy_n(records[sport].begin() + static_cast<std::ptrdiff_t>(at(242)), 2,
                    reply.begin() + 1);
        return reply;
    }
    case EgretCalibrationWrite: // the second factor, then the first, which the record keeps
        if (payload.size() != 5 || !known)
            return std::nullopt;
        // Bytes 1 and 2, the second factor, are dropped. A payload ending in 232, 3 stores 1000, a
        // factor of 1.000.
        std::copy_n(payload.begin() + 3, 2,
                    records[sport].begin() + static_cast<std::ptrdiff_t>(at(242)));
        return Bytes();
    case EgretAutolapWrite:
        if (payload.size() != 5 || !known)
            return std::nullopt;
        // Sets the distance only; the on/off byte at 205 has its own write, code 122.
        std::copy_n(payload.begin() + 1, 4,
                    records[sport].begin() + static_cast<std::ptrdiff_t>(at(160)));
        return Bytes();
    case EgretSportFinalize:
        if (!payload.empty())
            return std::nullopt;
        // Only counted: the single writes have already changed the records.
        ++finalized;
        return Bytes();
    default:
        break;
    }
    for (EgretSportField const& f : EgretSportFields) {
        if (f.code != code)
            continue;
        if (payload.size() != 2 || !known)
            return std::nullopt;
        // The value is stored as it comes. Code 220 with payload 2, 1 sets byte 175 of the Egret's
        // swimming record, which turns GPS on.
        records[sport][at(f.at)] = payload[1];
        return Bytes();
    }
    return std::nullopt;
}

} // namespace orvodsim
