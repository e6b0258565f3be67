// Orvo::Sound::Beeper: the capability of a training computer that can be
// made to sound, for example to find it or to confirm a transfer.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Sound {

class ORVO_EXPORT Beeper : public virtual ::Orvo::Monitor::Abstract {
public:
    // The byte selects the sound; it goes to the device unchanged.
    virtual void beep(unsigned char sound) = 0;
};

} // namespace Sound
} // namespace Orvo
