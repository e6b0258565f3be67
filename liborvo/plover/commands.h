// The Plover's only message of its own: the unit information, whose reply
// tells how many exercise files the unit holds. The Avocet speaks it alike;
// everything else both speak is the Egret's.
#pragma once

#include "liborvo/finch/message.h"

#include <cstdint>

namespace Orvo {
namespace Plover {
namespace Info {
namespace Read {

class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    static constexpr std::uint16_t Code = 0;
    Command();
    ~Command() override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 58;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // The number of exercise files on the unit, numbered from 0.
    std::uint8_t count() const { return payload()[6]; }
};

} // namespace Read
} // namespace Info
} // namespace Plover
} // namespace Orvo
