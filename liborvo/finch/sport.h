// The sport-profile messages that the Heron and the Egret speak alike: the
// sport and calibration reads, the calibration and one-byte sport writes
// with their read-backs, the delete of a sport with the reads of what it
// moves, and the sport icon, 346 bytes that render into the 61 x 43
// picture. The two models' sport records differ in their length and in
// where their later fields lie; the decoders of the fields they share are
// here, each taking the record bytes.
#pragma once

#include "liborvo/finch/message.h"
#include "liborvo/sport/icon.h"
#include "liborvo/sport/profile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Finch {

namespace Sport {
namespace Read {
// The record of sport `sport`.
class ORVO_EXPORT Command : public Marked {
public:
    explicit Command(std::uint8_t sport);
    ~Command() override;
};
} // namespace Read

namespace Delete {
// Deletes sport `sport`; later sports move down. When the sport lies below
// `bound`, the sport count (settings byte 247) and every sport from this
// one up to `bound` - 1 are read back with their calibration records; then
// the header and first four phases of each program in `programs`.
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint8_t sport, std::uint32_t bound, std::vector<std::uint32_t> const& programs);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Delete
} // namespace Sport

// Decoders of the sport-record fields that sit alike in both models'
// records. None fails: an out-of-range byte maps to a value of the model.
namespace SportRecord {
// Bytes 0-14 in Con7, cut to 14 characters.
ORVO_EXPORT std::u16string Name(unsigned char const* record);
// Byte 68: 0 running, 1 cycling, 2 swimming, anything else another sport.
ORVO_EXPORT ::Orvo::Sport::Type Type(unsigned char code);
// Byte 66: a bike 1 to 3, anything else none.
ORVO_EXPORT ::Orvo::Sport::Equipment Equipment(unsigned char code);
// A sensor choice: 0 off, 1 on, anything else the unit's own.
ORVO_EXPORT ::Orvo::Sport::Sensor::State State(unsigned char code);
// The marks of the sensor types 0, 5, 6, 4 and 2 (bytes 32 + 2k, 33 + 2k),
// moved right with the icon: by where the unit's own icons of sports 0 to
// 4 stand, and for a later sport by the margin that centres an icon
// `width` columns wide.
ORVO_EXPORT ::Orvo::Sport::Icon::Sensors Marks(unsigned char const* record, unsigned int sport,
                                               unsigned int width);
// Thousandths; 1.0 below 500.
ORVO_EXPORT float Calibration(std::uint16_t thousandths);
// Sixteenths of a metre: 0.1 km below 1600, 99.9 km above `ceiling` km.
ORVO_EXPORT ::Orvo::Distance::Sample Autolap(std::uint32_t sixteenths, float ceiling);
} // namespace SportRecord

namespace Calibration {
namespace Read {
class ORVO_EXPORT Command : public Marked {
public:
    explicit Command(std::uint8_t sport);
    ~Command() override;
};
// Exactly 15 bytes, which nothing reads.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Read
namespace Write {
// Bytes 1-2 the second factor, 3-4 the first, both in thousandths rounded.
// Read-backs: the sport, then its calibration record.
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint8_t sport, float first, float second);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Calibration

namespace SportByte {
namespace Write {
// One setting byte of a sport under the caller's code. Read-back: the
// sport.
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint16_t code, std::uint8_t sport, std::uint8_t value);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace SportByte

namespace Icon {
constexpr unsigned int Width = 61;
constexpr unsigned int Height = 43;

namespace Read {
class ORVO_EXPORT Command : public Marked {
public:
    explicit Command(std::uint8_t sport);
    ~Command() override;
};
// Exactly 346 bytes: the width and height, then 43 rows of up to 8 bytes.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 346;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    unsigned int width() const { return payload_[0]; }
    // The 61 x 43 picture, row 0 at the top: the 43 stored rows from the
    // bottom up (stored row r on line height - 1 - r), centred with the odd
    // spare column on the right. A pixel that would leave the picture (a
    // width above 61, a height other than 43) throws
    // Exception::Argument<unsigned int> as Logo::Monochrome::pixel does.
    std::vector<bool> bitmap() const;
};
} // namespace Read
} // namespace Icon

} // namespace Finch
} // namespace Orvo
