// Orvo::Usage::Monitor: the capability of a training computer that keeps a
// usage record, and Orvo::Usage::Counters, what a read of it gives. The
// record's contents stay with the model; reading it runs the device's usage
// transaction, so a link or device failure is reported.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Usage {

class ORVO_EXPORT Counters {
public:
    Counters();
    ~Counters();
};

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Replaces the monitor's previous record with a new one on each call.
    virtual Counters const& counters() = 0;
};

} // namespace Usage
} // namespace Orvo
