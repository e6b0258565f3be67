// The Heron logo: Orvo::Heron::Logo::Monitor, the 64 x 30 one-bit picture the
// unit shows when switched on, and its two commands. The picture travels as
// width, height, then 30 rows of 8 bytes, the bottom row first, the leftmost
// pixel of each byte in its bit 7. The Heron has no logo lock.
#pragma once

#include "liborvo/finch/generic.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"

#include <memory>

namespace Orvo {
namespace Heron {
namespace Logo {

using ::Orvo::Finch::Picture::Height;
using ::Orvo::Finch::Picture::PayloadSize;
using ::Orvo::Finch::Picture::Width;
namespace Read = ::Orvo::Finch::Picture::Read;
namespace Write = ::Orvo::Finch::Picture::Write;

class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Logo::Monitor {
public:
    Monitor();
    ~Monitor() override;
    // Only a Logo::Monochrome: any other bitmap is refused with
    // Exception::Argument<Bitmap &> before anything is sent. Discards the
    // logo read before.
    void logo(Bitmap const& logo) override;
    // Valid until the next read or write of the logo.
    Bitmap const& logo() override;
    // Refused: the Heron has no lock.
    void lock(Lock lock) override;
    // Always without a value.
    Enum<Lock> const& lock() override;

private:
    std::unique_ptr<::Orvo::Logo::Monochrome> logo_;
    Enum<Lock> lock_;
    // The last lock value refused, which the refusal refers to.
    Lock refused_;
};

} // namespace Logo
} // namespace Heron
} // namespace Orvo
