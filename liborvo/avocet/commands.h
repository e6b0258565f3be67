// The Avocet's message of its own: its sport record, the Egret family's
// record 16 bytes longer. Everything else it speaks is the Plover's or the
// Egret's.
#pragma once

#include "liborvo/egret/commands.h"

#include <cstdint>

namespace Orvo {
namespace Avocet {
namespace Sport {
namespace Read {
// 272 bytes, every field from the heart-rate sensor on 16 bytes after the
// Egret's. A longer answer is taken, its extra bytes ignored.
class ORVO_EXPORT Reply : public ::Orvo::Egret::Sport::Read::Record {
public:
    static constexpr std::uint32_t Length = 272;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Read
} // namespace Sport
} // namespace Avocet
} // namespace Orvo
