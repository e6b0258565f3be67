// The Egret's shared reads and the replies to its writes. They are messages
// of the Finch family (16-bit code, then the payload) and share its bases;
// what the Egret speaks exactly as the Heron does is the family's, named
// here under the Egret's own names.
#pragma once

#include "liborvo/distance/distance.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/message.h"
#include "liborvo/finch/records.h"
#include "liborvo/finch/programs.h"
#include "liborvo/finch/sport.h"
#include "liborvo/product/autolap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Egret {

using ::Orvo::Finch::Acknowledgement;

namespace SensorAddresses {
namespace Read = ::Orvo::Finch::Addresses::Read;
} // namespace SensorAddresses

namespace Production {
namespace Read {
using Command = ::Orvo::Finch::Production::Read::Command;
class ORVO_EXPORT Reply : public ::Orvo::Finch::Production::Read::Full {
public:
    // The model code in the unit identifier.
    static constexpr std::uint16_t Model = 170;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::u16string identifier() const { return Full::identifier(Model); }
};
} // namespace Read
} // namespace Production

namespace Memory {
namespace Read = ::Orvo::Finch::Memory::Read;
namespace Write = ::Orvo::Finch::Memory::Write;
} // namespace Memory

// The alarm (68, 69) and the display power save (201, 202), as the Heron
// speaks them.
namespace Alarm {
namespace Read = ::Orvo::Finch::Alarm::Read;
namespace Write = ::Orvo::Finch::Alarm::Write;
} // namespace Alarm
namespace PowerSave {
namespace Read = ::Orvo::Finch::PowerSave::Read;
namespace Write = ::Orvo::Finch::PowerSave::Write;
} // namespace PowerSave

// The calendar event (174, 173). The record counts as holding an event
// unless all its 19 bytes are zero.
namespace Calendar {
namespace Read {
using Command = ::Orvo::Finch::Calendar::Read::Command;
class ORVO_EXPORT Reply : public ::Orvo::Finch::Calendar::Read::Reply {
public:
    static constexpr std::size_t Presence = 19;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Read
namespace Write = ::Orvo::Finch::Calendar::Write;
} // namespace Calendar

namespace Vo2 {
namespace Read = ::Orvo::Finch::Vo2::Read;
namespace Write = ::Orvo::Finch::Vo2::Write;
} // namespace Vo2

namespace HRLimits {
namespace Read = ::Orvo::Finch::HRLimits::Read;
namespace Write = ::Orvo::Finch::HRLimits::Write;
} // namespace HRLimits

// The start-up logo, 64 x 30.
namespace Logo {
namespace Read = ::Orvo::Finch::Picture::Read;
namespace Write = ::Orvo::Finch::Picture::Write;
} // namespace Logo

// The fitness-test results.
namespace Aptrix {
using ::Orvo::Finch::Aptrix::Command;
using ::Orvo::Finch::Aptrix::Reply;
} // namespace Aptrix

// Ends a series of training-program (231) or sport-profile (232) changes.
namespace Finalize = ::Orvo::Finch::Finalize;

namespace User {
namespace Weight {
namespace Read = ::Orvo::Finch::Weight::Read;
} // namespace Weight
} // namespace User

namespace TimestampedByte {
namespace Read {
// The settings byte whose address is the code, with its change stamp.
class ORVO_EXPORT Command : public ::Orvo::Finch::TimestampedByte::Read::Command {
public:
    explicit Command(std::uint16_t address);
    ~Command() override;
};
using Reply = ::Orvo::Finch::TimestampedByte::Read::Reply;
} // namespace Read
} // namespace TimestampedByte

// The sport-profile messages as the Heron speaks them
// (liborvo/finch/sport.h); the sport record is the Egret family's own.
namespace Sport {
namespace Read {
using Command = ::Orvo::Finch::Sport::Read::Command;
// The record of a sport profile as the Egret family keeps it: the Egret's,
// and the Plover's and the Avocet's, which are longer and hold every field
// from the heart-rate sensor on that many bytes later. At least the
// record's length is taken, and only that much is kept (zero until the
// answer arrives). No accessor fails; a byte out of range maps to a value
// of the profile.
class ORVO_EXPORT Record : public ::Orvo::Finch::Reply {
public:
    ~Record() override;
    std::uint32_t maximum() const override;

    // At most 14 characters.
    std::u16string name() const;
    ::Orvo::Sport::Type type() const;
    ::Orvo::Sport::Speed::Unit speed_unit() const;
    ::Orvo::Sport::Equipment equipment() const;
    ::Orvo::Sport::Show in_start_list() const;
    ::Orvo::Sport::Sensor::State hr() const;
    ::Orvo::Sport::Sensor::State gps() const;
    ::Orvo::Sport::Sensor::State stride() const;
    // The record holds no pulse-tap setting.
    ::Orvo::Sport::PulseTap pulsetap() const { return ::Orvo::Sport::PulseTap(0); }
    unsigned int volume() const { return payload_[at(187)]; }
    // 1.0 for a factor under 0.5.
    float calibration() const;
    ::Orvo::Product::Autolap::State autolap() const;
    // Between 0.1 and 99.941 km, and 99.9 km for anything above.
    ::Orvo::Distance::Sample distance() const;
    // The marks of sport `sport` on its icon of `width` columns.
    ::Orvo::Sport::Icon::Sensors sensors(unsigned int sport, unsigned int width) const;

protected:
    // A record of `length` bytes whose fields from the heart-rate sensor on
    // lie `later` bytes after the Egret's.
    Record(::Orvo::Petrel::Command const& command, std::uint32_t length, std::size_t later);

private:
    // Where the field that the Egret's record holds at `egret` lies here.
    std::size_t at(std::size_t egret) const { return egret >= 145 ? egret + later_ : egret; }

    std::size_t later_;
};

// The Egret's record: 256 bytes.
class ORVO_EXPORT Reply : public Record {
public:
    static constexpr std::uint32_t Length = 256;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Read
namespace Delete = ::Orvo::Finch::Sport::Delete;
} // namespace Sport

namespace Icon {
namespace Read = ::Orvo::Finch::Icon::Read;
} // namespace Icon

namespace Autolap {
namespace Write {
// The automatic-lap distance of a sport profile in sixteenths of a metre:
// 0.1 km at the least, and 99.9 km for anything above 99.941 km, so that
// the distances between those two go as they are.
class ORVO_EXPORT Command : public ::Orvo::Finch::Followed {
public:
    static std::uint32_t Sixteenths(::Orvo::Distance::Sample const& distance);
    Command(std::uint8_t sport, ::Orvo::Distance::Sample const& distance);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Autolap

// The other writes: each is answered by its code alone.
// The training programs' messages and their grouping by sport are the
// family's (liborvo/finch/programs.h).
namespace Program {
namespace Amount = ::Orvo::Finch::Program::Amount;
namespace Header = ::Orvo::Finch::Program::Header;
namespace Phase = ::Orvo::Finch::Program::Phase;
namespace Link = ::Orvo::Finch::Program::Link;
namespace Delete = ::Orvo::Finch::Program::Delete;
using ::Orvo::Finch::Program::group;
} // namespace Program
namespace Calibration = ::Orvo::Finch::Calibration;
namespace SportByte = ::Orvo::Finch::SportByte;

} // namespace Egret
} // namespace Orvo
