// The Finch reminder results and reminder target.
#include "liborvo/finch/reminder.h"

#include "liborvo/finch/monitor.h"
#include "liborvo/system/exception_templates.h"

namespace Orvo {
namespace Finch {
namespace Feature {

::Orvo::Reminder::Collection const& Reminder::results(::Orvo::Exercise::Abstract const& exercise) {
    return dynamic_cast<::Orvo::Finch::Monitor&>(*this).decoded(
        exercise, &::Orvo::Finch::Exercise::reminders);
}

unsigned int Reminder::reminders() {
    throw Exception::Unsupported<>();
}

void Reminder::reminder(unsigned int, ::Orvo::Reminder::Target const&) {
    throw Exception::Unsupported<>();
}

::Orvo::Reminder::Target Reminder::reminder(unsigned int) {
    throw Exception::Unsupported<>();
}

} // namespace Feature
} // namespace Finch
} // namespace Orvo
