// The Finch logo and beeper. The unit takes a monochrome logo of up to
// 47 x 8 pixels, keeps 7 rows of it, and has no logo lock; the last logo
// read is cached until the next read or a successful write.
#pragma once

#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/sound/beeper.h"

#include <memory>

namespace Orvo {
namespace Finch {
namespace Feature {

class ORVO_EXPORT Logo : public ::Orvo::Logo::Monitor {
public:
    Logo();
    ~Logo() override;
    // Only a Logo::Monochrome of at most 47 x 8 is taken; anything else is
    // refused with Exception::Argument<Bitmap &> before it is sent.
    void logo(Bitmap const& logo) override;
    // Valid until the next logo read or write.
    Bitmap const& logo() override;
    // The Finch has no lock: every value is refused with
    // Exception::Argument<Lock &>, and the lock read is always empty.
    void lock(Lock lock) override;
    Enum<Lock> const& lock() override;

private:
    std::unique_ptr<::Orvo::Logo::Monochrome> cached_;
    Enum<Lock> lock_;
    // The refused lock value, which the exception refers to.
    Lock refused_;
};

class ORVO_EXPORT Beeper : public ::Orvo::Sound::Beeper {
public:
    // One byte to the unit's beeper, as given.
    void beep(unsigned char sound) override;
};

} // namespace Feature
} // namespace Finch
} // namespace Orvo
