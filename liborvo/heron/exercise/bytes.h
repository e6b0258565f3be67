// Bounded reads of a Heron exercise file: every little-endian number and
// every record is taken only when it lies wholly inside the bytes given, and
// anything else is refused as corrupt, so no chain offset or record length
// from the file can make a decoder read past its end.
#pragma once

#include "liborvo/exercise/coordinates.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/duration.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Heron {
namespace Exercise {

// The corruption code of a Heron exercise file.
constexpr std::uint16_t FileCorrupted = 179;

class Bytes {
public:
    explicit Bytes(std::vector<unsigned char> const& file) : file_(file) {}

    std::size_t size() const noexcept { return file_.size(); }
    // Throws Petrel::Corrupted unless [offset, offset + length) lies inside.
    void require(std::uint64_t offset, std::uint64_t length) const;
    unsigned char const* at(std::uint64_t offset, std::uint64_t length) const;

    unsigned char u8(std::uint64_t offset) const { return *at(offset, 1); }
    std::uint32_t u16(std::uint64_t offset) const;
    std::uint32_t u24(std::uint64_t offset) const;
    std::uint32_t u32(std::uint64_t offset) const;
    // Packed-BCD byte.
    unsigned int bcd(std::uint64_t offset) const;
    // Con7 text of 15 bytes.
    std::u16string text(std::uint64_t offset) const;
    // (hundredths, seconds, minutes, hours) from offset on.
    Duration clock(std::uint64_t offset) const;
    // (seconds, minutes, hours) from offset on; hours may exceed a day.
    Duration total(std::uint64_t offset) const;

private:
    std::vector<unsigned char> const& file_;
};

// Offset of the first byte after the main header, where the record of sport
// 0 begins.
constexpr std::uint64_t FirstRecord = 67;
constexpr std::uint64_t RecordSize = 277;

// The offset of the record of sport `sport`, checked to lie wholly inside.
std::uint64_t LocateRecord(Bytes const& file, unsigned int sport);

} // namespace Exercise
} // namespace Heron
} // namespace Orvo

#include "liborvo/exercise/reading.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/height/height.h"
#include "liborvo/sport/sport.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/optional.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

// The sport type of record byte 86, and a heart rate with its share of a
// maximum (none for a maximum of 0), as the Egret family reads them too.
using ::Orvo::Exercise::Percented;
using ::Orvo::Exercise::SportType;

// The capability area's sports, not the Heron's sport records (Heron::Sport),
// whichever of the two a file has seen first.
namespace Sport = ::Orvo::Sport;

// A position in decimal degrees, as laps and samples store it.
using ::Orvo::Exercise::Coordinates;
using ::Orvo::Exercise::Position;

// The user values of the main header (bytes 40 to 47), read alike by the
// Main and by each of its sports.
struct UserValues {
    explicit UserValues(Bytes const& header);
    // Into the holding Optionals of an exercise.
    void store(Optional<Date>& birthday, Optional<Gender>& gender, Optional<Weight::Sample>& weight,
               Optional<Height::Sample>& height, Optional<unsigned char>& hrsit,
               Optional<unsigned char>& vo2max) const;

    Date birthday;
    Gender gender;
    Weight::Sample weight;
    Height::Sample height;
    unsigned char hrsit;
    unsigned char vo2max;
};

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
