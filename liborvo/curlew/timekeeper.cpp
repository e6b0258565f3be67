// The clock of the family's second-generation heart-rate monitors.
#include "liborvo/curlew/timekeeper.h"

#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/restore.h"

namespace Orvo {
namespace Curlew {

namespace {
long long const TimekeeperHalfHour = 1800000LL;
} // namespace

Timekeeper::Timekeeper(Limit<DateTime> const& clock, Limit<long long> const& offsets)
    : mode_(), datetime_(clock.minimum(), clock), dualtime_(TimekeeperHalfHour, offsets), system_(),
      firstday_(), format_(), given_() {}

Timekeeper::~Timekeeper() {}

// The refusals of the kept settings refer to the copy of the value kept
// here, which outlives them.
void Timekeeper::mode(Mode mode) {
    given_.mode = mode;
    mode_ = given_.mode;
}

void Timekeeper::datetime(::Orvo::Gannet::Monitor const& monitor, DateTime const& datetime) {
    // The unit would wrap a year outside its clock: refuse it before sending.
    Limit<DateTime> const& clock = datetime_.limit();
    if (datetime < clock.minimum() || clock.maximum() < datetime) {
        given_.time = datetime;
        throw Exception::Argument<DateTime&>(given_.time, 0);
    }
    TimeOfDay::Write::Command command(datetime);
    TimeOfDay::Write::Reply reply(command);
    ::Orvo::Curlew::Exchange(monitor, command, reply);
}

Limited<DateTime> const& Timekeeper::datetime(::Orvo::Gannet::Monitor const& monitor) {
    TimeOfDay::Read::Command command;
    TimeOfDay::Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(monitor, command, reply);
    // Fields that form no moment fail the read as the link.
    given_.unitTime = ::Orvo::Gannet::Decoded([&] { return reply.time(); });
    datetime_ = given_.unitTime;
    return datetime_;
}

void Timekeeper::dualtime(::Orvo::Gannet::Monitor const& monitor, long long offset) {
    Limited<long long> const kept = dualtime_;
    given_.offset = offset;
    dualtime_ = given_.offset;
    try {
        DualTime::Write::Command command(offset);
        DualTime::Write::Reply reply(command);
        ::Orvo::Curlew::Exchange(monitor, command, reply);
    } catch (...) {
        ::Orvo::Detail::Restore(dualtime_, kept);
        throw;
    }
}

Limited<long long> const& Timekeeper::dualtime(::Orvo::Gannet::Monitor const& monitor) {
    DualTime::Read::Command command;
    DualTime::Read::Reply reply(command);
    ::Orvo::Curlew::Exchange(monitor, command, reply);
    given_.unitOffset = reply.offset();
    dualtime_ = given_.unitOffset;
    return dualtime_;
}

void Timekeeper::system(::Orvo::Clock::System system) {
    given_.system = system;
    system_ = given_.system;
}

void Timekeeper::firstday(DayOfWeek day) {
    given_.day = day;
    firstday_ = given_.day;
}

void Timekeeper::alarm(unsigned int index) {
    throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
}

} // namespace Curlew
} // namespace Orvo
