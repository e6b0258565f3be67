// The Heron calendar event: Orvo::Heron::Calendar::Monitor, the one named
// date the unit counts down to, and its two commands. The event travels as
// 14 bytes: the name in the unit's character set (up to 10 characters, 0xFF
// after a shorter one), day, month, year less 1920 and the on flag.
#pragma once

#include "liborvo/calendar/monitor.h"
#include "liborvo/finch/message.h"
#include "liborvo/gannet/monitor.h"

#include <string>

namespace Orvo {
namespace Heron {
namespace Calendar {

namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// 19 bytes, of which the first 14 are the event.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    bool active() const { return payload_[13] != 0; }
    // Whether the name or the date holds anything: a unit that never had
    // an event keeps zeros there.
    bool present() const;
    // Throws what Date throws for a day or month that is none.
    Date date() const;
    std::u16string name() const;
};
} // namespace Read

namespace Write {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Calendar::Event const& event);
    ~Command() override;
    ::Orvo::Finch::Requests const& followers() const override;
};
using Reply = ::Orvo::Finch::Acknowledgement;
} // namespace Write

class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Calendar::Monitor {
public:
    Monitor();
    ~Monitor() override;
    // Always 1.
    unsigned int events() override;
    void event(unsigned int index, ::Orvo::Calendar::Event const& event) override;
    ::Orvo::Calendar::Event const& event(unsigned int index) override;

    // The Heron's limits: 1920 up to 2100, a name of up to 10 characters
    // of the unit's set.
    static ::Orvo::Calendar::Event const& Prototype();

private:
    ::Orvo::Calendar::Event event_;
};

} // namespace Calendar
} // namespace Heron
} // namespace Orvo
