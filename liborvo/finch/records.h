// The records the models after the Finch keep for one setting each and
// speak alike: the alarm (68, 69), the display power save (201, 202) and
// the calendar event (174, 173). Each model names them under its own
// namespaces; what a model makes of a record beyond these bytes is its own.
#pragma once

#include "liborvo/calendar/event.h"
#include "liborvo/clock/alarm.h"
#include "liborvo/finch/message.h"
#include "liborvo/powersave/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvo {
namespace Finch {

namespace Alarm {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// 13 bytes: 0 the alarm code (0 off, 1 once, 2 on workdays, 3 daily), 6
// the minute and 7 the hour in BCD; the others are the unit's own.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::uint8_t code() const { return payload_[0]; }
    // Throws what Time throws for an hour or minute that is none.
    Time time() const;
};
} // namespace Read
namespace Write {
// The code (0 when off; on: 1 once, 3 daily, 2 on workdays, 0 for any
// other repeat), then minute and hour in BCD; no read-back.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Clock::Alarm const& alarm);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Alarm

namespace PowerSave {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// Bytes 0-1 unused, 2 the switch, 3-4 off minute and hour, 5-6 on minute
// and hour (BCD). A time that is none throws what Time throws.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    bool enabled() const { return payload_[2] != 0; }
    Time lcd_off_time() const;
    Time lcd_on_time() const;
};
} // namespace Read
namespace Write {
// The read's layout; owns a power-save read as its read-back.
class ORVO_EXPORT Command : public Followed {
public:
    explicit Command(::Orvo::PowerSave::Settings const& settings);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace PowerSave

namespace Calendar {
// The name field: 10 bytes of the unit's character set.
constexpr std::size_t NameSize = 10;

namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// 19 bytes: the name, day, month, year less 1920, the on flag, then five
// bytes of the unit's own. A unit that never had an event keeps zeros; the
// models differ in how many leading bytes (`presence`) they look at to
// tell, and a record without an event gives the default date and no name.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    Reply(::Orvo::Petrel::Command const& command, std::size_t presence);
    ~Reply() override;
    void assign(unsigned char const* payload) override;
    bool defined() const noexcept { return defined_; }
    bool enabled() const { return payload_[13] != 0; }
    // Throws what Date throws for a day or month that is none.
    Date date() const;
    std::u16string name() const;

private:
    std::size_t presence_;
    bool defined_;
};
} // namespace Read

namespace Write {
// The name encoded into its 10 bytes, day, month, year less 1920 and the
// on flag; every write shares one read-back of the event.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Calendar::Event const& event);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Calendar

} // namespace Finch
} // namespace Orvo
