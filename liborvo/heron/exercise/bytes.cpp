// Bounded reads of a Heron exercise file and the sport-record chain.
#include "liborvo/heron/exercise/bytes.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/system/measure.h"
#include "liborvo/text/con7.h"

#include <cmath>

namespace Orvo {
namespace Heron {
namespace Exercise {

void Bytes::require(std::uint64_t offset, std::uint64_t length) const {
    // Adding offset and length could wrap in 64 bits, so the length is compared with what remains
    // after offset. The first test keeps that subtraction from going below zero.
    if (offset > file_.size() || length > file_.size() - offset)
        throw Petrel::Corrupted(FileCorrupted);
}

// The pointer leads into the caller's vector, which must outlive it and keep its storage.
unsigned char const* Bytes::at(std::uint64_t offset, std::uint64_t length) const {
    require(offset, length);
    return file_.data() + offset;
}

std::uint32_t Bytes::u16(std::uint64_t offset) const {
    unsigned char const* p = at(offset, 2);
    return p[0] | (std::uint32_t(p[1]) << 8);
}

std::uint32_t Bytes::u24(std::uint64_t offset) const {
    unsigned char const* p = at(offset, 3);
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
}

std::uint32_t Bytes::u32(std::uint64_t offset) const {
    unsigned char const* p = at(offset, 4);
    // Each byte is widened to unsigned before its shift; a promoted int would overflow with a top
    // byte of 0x80 or more shifted by 24.
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

unsigned int Bytes::bcd(std::uint64_t offset) const {
    return static_cast<unsigned int>(FromBcd(u8(offset)));
}

std::u16string Bytes::text(std::uint64_t offset) const {
    static Text::Con7 const con7;
    return con7.decode(at(offset, 15), 15);
}

// The parts are stored smallest first, the reverse of the Duration arguments. Hundredths become
// milliseconds, so 25 gives 250.
Duration Bytes::clock(std::uint64_t offset) const {
    return Duration(bcd(offset + 3), static_cast<unsigned char>(bcd(offset + 2)),
                    static_cast<unsigned char>(bcd(offset + 1)),
                    static_cast<unsigned short>(bcd(offset) * 10));
}

Duration Bytes::total(std::uint64_t offset) const {
    // Hours past a day are split off: 30 hours become 1 day and 6 hours.
    unsigned int const hours = bcd(offset + 2);
    return Duration(hours / 24, static_cast<unsigned char>(hours % 24),
                    static_cast<unsigned char>(bcd(offset + 1)),
                    static_cast<unsigned char>(bcd(offset)), 0);
}

// Follows the chain from sport 0 at offset 67, checking each record before reading its link. The
// loop runs exactly `sport` times, so even links that form a circle come to an end.
std::uint64_t LocateRecord(Bytes const& file, unsigned int sport) {
    std::uint64_t offset = FirstRecord;
    for (unsigned int i = 0; i < sport; ++i) {
        file.require(offset, RecordSize);
        // The stored value is the next offset plus one; 0 wraps to no offset.
        offset = static_cast<std::uint32_t>(file.u32(offset + 113) - 1u);
    }
    // The loop checks only the records it leaves, so the one it arrives at is checked here.
    file.require(offset, RecordSize);
    return offset;
}

// The birthday is packed in two bytes: byte 46 holds the years since 1920 above the month's top
// bit, byte 45 the month's low three bits above the day. With 0x79 and 0x4F that is 1920 + 60,
// month 8 + 2 and day 15: 15 October 1980.
UserValues::UserValues(Bytes const& header)
    : birthday(1920 + (header.u8(46) >> 1),
               static_cast<unsigned char>((header.u8(46) & 1) * 8 + (header.u8(45) >> 5)),
               static_cast<unsigned short>(header.u8(45) & 0x1F)),
      gender(header.u8(44) == 0 ? Male : Female), weight(static_cast<double>(header.u16(40))),
      height(Height::Metric(header.u8(42)),
             Height::Imperial(static_cast<unsigned int>(Height::Centimeters2Inches(header.u8(42))))),
      hrsit(header.u8(47)), vo2max(header.u8(43)) {}

void UserValues::store(Optional<Date>& birthday, Optional<Gender>& gender,
                       Optional<Weight::Sample>& weight, Optional<Height::Sample>& height,
                       Optional<unsigned char>& hrsit, Optional<unsigned char>& vo2max) const {
    // The parameters hide the members of the same name, so this-> is needed to reach the decoded
    // values.
    birthday = this->birthday;
    gender = this->gender;
    weight = this->weight;
    height = this->height;
    hrsit = this->hrsit;
    vo2max = this->vo2max;
}

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
