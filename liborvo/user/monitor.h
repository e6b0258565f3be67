// Orvo::User::Monitor: the capability of a training computer that keeps its
// owner's settings. A model's write first assigns the given settings to its
// own copy, whose ranges and sets are the device's (so a refused value
// sends nothing), then sends the fields that changed.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/export.h"
#include "liborvo/user/settings.h"

namespace Orvo {
namespace User {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual void settings(Settings const& settings) = 0;
    // With the device's ranges and, where it keeps them, change times.
    virtual Settings const& settings() = 0;
};

} // namespace User
} // namespace Orvo
