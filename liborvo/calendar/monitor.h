// Orvo::Calendar::Monitor: the capability of a training computer with a
// fixed number of calendar event slots, read and written by index.
#pragma once

#include "liborvo/calendar/event.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Calendar {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // A constant of the model.
    virtual unsigned int events() = 0;
    // An index at or beyond events() is refused with
    // Exception::OutOfRange<unsigned int> over 0 to events(). The event is
    // assigned to the model's own slot (within the model's limits) before
    // anything is sent.
    virtual void event(unsigned int index, Event const& event) = 0;
    // Refilled from the device on each read, with the model's limits.
    virtual Event const& event(unsigned int index) = 0;
};

} // namespace Calendar
} // namespace Orvo
