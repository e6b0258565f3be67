// Orvo::Production::Monitor: the capability of a training computer that
// keeps a production record, and Orvo::Production::Data, what a read of it
// gives. The record's contents stay with the model; reading it runs the
// device's production transaction, so a link or device failure is reported.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Production {

class ORVO_EXPORT Data {
public:
    Data();
    ~Data();
};

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Replaces the monitor's previous record with a new one on each call.
    virtual Data const& data() = 0;
};

} // namespace Production
} // namespace Orvo
