// The Finch command set beyond the generic commands: sensor addresses,
// per-bike sensor and wheel/chain values, training views, the reminder
// target, the autolap distance, the 12/24-hour flag, the logo and the
// production record. Only the commands that operations build are here.
#pragma once

#include "liborvo/display/settings.h"
#include "liborvo/distance/distance.h"
#include "liborvo/equipment/sensor.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/message.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/reminder/target.h"
#include "liborvo/system/duration.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Finch {

namespace SensorAddresses {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// Flags and 3-byte addresses of the sensor kinds 1, 2, 4 and 8 of the three
// bikes (`bike` counts from 0).
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // False for a kind other than 1, 2, 4, 8.
    bool present(unsigned int bike, unsigned int kind) const;
    // Empty for a kind other than 1, 2, 4, 8.
    std::vector<unsigned char> address(unsigned int bike, unsigned int kind) const;
};
} // namespace Read

namespace Write {
// The addresses just read with those of one bike's present kinds replaced;
// carries a read-back only when an address changed.
class ORVO_EXPORT Command : public Followed {
public:
    Command(unsigned int slot, Read::Reply const& read, ::Orvo::Equipment::Sensor const& kind1,
            ::Orvo::Equipment::Sensor const& kind2, ::Orvo::Equipment::Sensor const& kind4,
            ::Orvo::Equipment::Sensor const& kind8);
    ~Command() override;
    bool changed() const { return !followers_.empty(); }
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace SensorAddresses

namespace Bikechain {
namespace Read {
// `bike` counts from 1; `code` is 131, 163, 165 or 167.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(std::uint16_t code, std::uint8_t bike);
    ~Command() override;
    std::uint32_t secondary() const override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::uint16_t value() const { return get16(0); }
    DateTime timestamp() const { return Stamp(payload_.data() + 2); }
};
} // namespace Read

namespace Write {
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint16_t code, std::uint8_t bike, std::uint16_t value, std::uint16_t readCode);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Bikechain

namespace Display {
// Element type to device code for element position 0-3, and back; values
// outside a table give 0.
ORVO_EXPORT unsigned char Encode(unsigned int position, unsigned int type);
ORVO_EXPORT unsigned int Decode(unsigned int position, unsigned char code);

namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// The training views of three bikes (`bike` 0-2, `view` 0-8, `element` 0-3).
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // The first of slots 0-7 whose element-0 byte is 255; 8 when none; at
    // least 1.
    unsigned int views(unsigned int bike) const;
    unsigned char code(unsigned int bike, unsigned int view, unsigned int element) const;
    unsigned int type(unsigned int bike, unsigned int view, unsigned int element) const;
    DateTime timestamp() const { return Stamp(payload_.data() + 111); }
};
} // namespace Read

namespace Write {
// The views just read with one bike's replaced by `settings` (1 to 8 views
// of at most 4 elements); carries a read-back only when a byte changed.
class ORVO_EXPORT Command : public Followed {
public:
    Command(unsigned int slot, Read::Reply const& read, ::Orvo::Display::Settings const& settings);
    ~Command() override;
    bool changed() const { return !followers_.empty(); }
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Display

namespace Reminder {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // 1 duration, 2 consumption, 3 distance.
    std::uint8_t type() const { return payload_[12]; }
    bool on() const { return payload_[25] != 0; }
    // Kilocalories.
    std::uint32_t consumption() const { return get32(8); }
    // Miles for units 1, kilometres otherwise.
    double distance(unsigned int units) const;
    Duration duration() const;
    // Empty while the whole payload is zero.
    std::u16string name() const;
    DateTime timestamp() const { return Stamp(payload_.data() + 26); }
};
} // namespace Read

namespace Write {
// `units` 0 metric, 1 imperial; `stamp` is sent as the change stamp.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(::Orvo::Reminder::Target const& target, DateTime const& stamp, unsigned int units);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Reminder

namespace Autolap {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    double kilometers() const;
    // Above 62.1 miles, 99.9 km in miles.
    double miles() const;
    DateTime timestamp() const { return Stamp(payload_.data() + 8); }
};
} // namespace Read

namespace Write {
// Metres, and thousandths of a mile raised to 100.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Distance::Sample const& distance);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Autolap

namespace TimeDateFormat {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    bool twelve() const { return payload_[0] != 0; }
};
} // namespace Read

namespace Write {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(bool twelve);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace TimeDateFormat

namespace Logo {
constexpr unsigned int Width = 47;
constexpr unsigned int Rows = 7;

namespace Read {
// The command is the family's (finch/generic.h).
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // 7 rows of 47 pixels, row by row.
    std::vector<bool> pixels() const;
};
} // namespace Read

namespace Write {
// At most 47 x 8 pixels, else Exception::Argument<Logo::Monochrome &>; row 7
// is not sent.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Logo::Monochrome const& logo);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Logo

namespace Production {
namespace Read {
// The command is the family's (finch/generic.h).
// Exactly 75 bytes, else Petrel::Corrupted with the code.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 75;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    void assign(unsigned char const* payload) override;
    // Bytes 7-13, which name the unit.
    std::vector<unsigned char> serial() const;
};
} // namespace Read
} // namespace Production

} // namespace Finch
} // namespace Orvo
