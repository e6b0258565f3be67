// The Heron calendar event: Orvo::Heron::Calendar::Monitor, the one named
// date the unit counts down to, and its two commands. The event travels as
// 14 bytes: the name in the unit's character set (up to 10 characters, 0xFF
// after a shorter one), day, month, year less 1920 and the on flag.
#pragma once

#include "liborvo/finch/features.h"
#include "liborvo/finch/records.h"

namespace Orvo {
namespace Heron {
namespace Calendar {

namespace Read {
using Command = ::Orvo::Finch::Calendar::Read::Command;
// The record holds an event when its name or date holds anything: a unit
// that never had one keeps zeros there.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Calendar::Read::Reply {
public:
    static constexpr std::size_t Presence = 13;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Read

namespace Write = ::Orvo::Finch::Calendar::Write;

class ORVO_EXPORT Monitor : public ::Orvo::Finch::Common::Events {
public:
    Monitor();
    ~Monitor() override;
};

} // namespace Calendar
} // namespace Heron
} // namespace Orvo
