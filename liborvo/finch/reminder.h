// The Finch reminder: the reminder results of an exercise, which the Finch
// never records, and the unit's one reminder target.
#pragma once

#include "liborvo/reminder/monitor.h"

namespace Orvo {
namespace Finch {
namespace Feature {

class ORVO_EXPORT Reminder : public ::Orvo::Reminder::Monitor {
public:
    // Always empty, but only once the exercise's file has been decoded.
    ::Orvo::Reminder::Collection const& results(::Orvo::Exercise::Abstract const& exercise) override;
    unsigned int reminders() override;
    void reminder(unsigned int index, ::Orvo::Reminder::Target const& target) override;
    ::Orvo::Reminder::Target reminder(unsigned int index) override;
};

} // namespace Feature
} // namespace Finch
} // namespace Orvo
