// The Heron command set: the stamped settings byte, VO2max, weight,
// production record, power save, heart-rate limits, EEPROM access, the
// finishing command and the per-sport writes with their read-backs. They
// are Finch-family messages (16-bit code, then the payload) and share its
// bases; the Heron also sends the Finch generic commands.
#pragma once

#include "liborvo/display/settings.h"
#include "liborvo/distance/distance.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/message.h"
#include "liborvo/finch/records.h"
#include "liborvo/finch/sport.h"
#include "liborvo/powersave/settings.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Heron {

using ::Orvo::Finch::Acknowledgement;
using ::Orvo::Finch::Followed;
using PetrelCommand = ::Orvo::Petrel::Command;

using ::Orvo::Finch::Marked;

namespace TimestampedByte {
namespace Read {
// The settings byte whose address is the code, with its change stamp.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::uint16_t address);
    ~Command() override;
};
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint8_t value() const { return payload_[0]; }
    DateTime timestamp() const { return ::Orvo::Finch::Stamp(payload_.data() + 1); }
};
} // namespace Read
} // namespace TimestampedByte

namespace Vo2 = ::Orvo::Finch::Vo2;

namespace User {
namespace Weight {
namespace Read = ::Orvo::Finch::Weight::Read;
} // namespace Weight
} // namespace User

namespace Production {
namespace Read {
using Command = ::Orvo::Finch::Production::Read::Command;
using Reply = ::Orvo::Finch::Production::Read::Full;
} // namespace Read
} // namespace Production

namespace PowerSave {
namespace Read = ::Orvo::Finch::PowerSave::Read;
namespace Write = ::Orvo::Finch::PowerSave::Write;
} // namespace PowerSave

namespace HRLimits = ::Orvo::Finch::HRLimits;

namespace Memory {
namespace Read = ::Orvo::Finch::Memory::Read;
namespace Write = ::Orvo::Finch::Memory::Write;
} // namespace Memory

namespace Finalize = ::Orvo::Finch::Finalize;

// The sport read, the calibration record and the one-byte sport writes
// are the family's (liborvo/finch/sport.h).
namespace Sport {
namespace Read {
using Command = ::Orvo::Finch::Sport::Read::Command;
} // namespace Read
} // namespace Sport

namespace Calibration = ::Orvo::Finch::Calibration;
namespace SportByte = ::Orvo::Finch::SportByte;

namespace Autolap {
namespace Write {
// The autolap distance of a sport in sixteenths of a metre, kept between
// 0.1 and 99.9 km.
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint8_t sport, ::Orvo::Distance::Sample const& distance);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Autolap

namespace Display {
namespace Write {
// The views of a sport: up to 6 views of up to 6 elements; more is refused
// with Exception::Argument<Display::Settings &> before anything is encoded.
class ORVO_EXPORT Command : public Followed {
public:
    static constexpr std::size_t Views = 6;
    static constexpr std::size_t Elements = 6;
    Command(std::uint8_t sport, ::Orvo::Display::Settings const& settings);
    ~Command() override;
    // Whether the 48 view bytes equal `views`.
    bool same(std::vector<unsigned char> const& views) const;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Display

} // namespace Heron
} // namespace Orvo
