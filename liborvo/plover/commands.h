// The Plover's messages of its own: the unit information, whose reply tells
// how many exercise files the unit holds, which the Avocet speaks alike; and
// its sport record, the Egret family's record 8 bytes longer (the Avocet's,
// 16 bytes longer, is in liborvo/avocet/commands.h). Everything else both
// speak is the Egret's.
#pragma once

#include "liborvo/egret/commands.h"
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

namespace Sport {
namespace Read {
// The Plover's sport record: 264 bytes, every field from the heart-rate
// sensor on 8 bytes after the Egret's. A longer answer is taken, its extra
// bytes ignored.
class ORVO_EXPORT Reply : public ::Orvo::Egret::Sport::Read::Record {
public:
    static constexpr std::uint32_t Length = 264;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Read
} // namespace Sport
} // namespace Plover

} // namespace Orvo
