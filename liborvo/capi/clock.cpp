// The C entries over a unit's clock and calendar: the watch settings, alarms
// and calendar events the monitor reads and writes, the alarm and event
// objects a client changes before writing them back, and the stepped
// dual-time offset. The value setters only change the object; nothing
// reaches the unit before the monitor's own write entry.
#include "liborvo/calendar/event.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/capi/device.h"
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/clock/alarm.h"
#include "liborvo/clock/watch.h"
#include "liborvo/system/limited.h"

#include <new>
#include <string>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using ClockAlarm = O::Clock::Alarm;
using ClockEvent = O::Calendar::Event;
using StaggeredInterval = O::Limited<long long>;

// Runs `call` on the monitor's capability `I`; `missing` is the code for a
// monitor without it. Link failures translate, anything else is 65535.
template <typename I, typename Call>
bool ClockDeviceCall(const void* monitor, std::uint16_t missing, Call call) noexcept {
    // The lookup can stand outside the try: a dynamic_cast of a pointer answers null for a missing
    // interface and does not throw. The caller must have ruled out a null monitor already, since
    // null would come back here as a missing capability.
    I* const capability = Cap::CapabilityOf<I>(monitor);
    if (!capability)
        return Cap::Fail(missing, false);
    // The function is noexcept, so an exception leaving it would end the program. The call
    // therefore does all its work inside this block, including the building of dates from the
    // caller's fields.
    try {
        call(*capability);
        return true;
    } catch (...) {
        // The exception has no name in this handler and is not passed on, so CurrentCode has to be
        // called while it is still being handled.
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// A change of an alarm or event object: the object's own refusal is the
// caller's to mend (code 1); a field the date or time refuses is 65535.
template <typename Refusal, typename Change>
bool ClockValueChange(Change change) noexcept {
    // The refusal type is named by the caller because it differs by object: Argument<ClockAlarm&>
    // for alarms, Argument<ClockEvent&> for events. Naming the wrong one still compiles, but the
    // object's refusal then falls to the second handler and the client reads 65535 instead of 1.
    try {
        change();
        return true;
    } catch (Refusal const&) {
        return Cap::Fail(Cap::NullOrRefused, false);
    } catch (...) {
        return Cap::Fail(Cap::Unknown, false);
    }
}

// The two overloads follow the constness of the handle: a setter's void pointer gives an alarm
// that can be changed, a getter's const one gives a read-only alarm. Neither checks the type or
// tests for null.
ClockAlarm* AlarmOf(void* handle) {
    return static_cast<ClockAlarm*>(handle);
}

ClockAlarm const* AlarmOf(const void* handle) {
    return static_cast<ClockAlarm const*>(handle);
}

// Overloaded by constness like AlarmOf, so an entry that takes a const event cannot call its
// setters by accident.
ClockEvent* EventOf(void* handle) {
    return static_cast<ClockEvent*>(handle);
}

ClockEvent const* EventOf(const void* handle) {
    return static_cast<ClockEvent const*>(handle);
}

// There is only a const form: a client reads the interval through its handle, but changes the
// offset through OrvoSetClockDualTime.
StaggeredInterval const* IntervalOf(const void* handle) {
    return static_cast<StaggeredInterval const*>(handle);
}

} // namespace

extern "C" {

bool OrvoGetClockWatchMode(const void* monitor, unsigned int* mode) {
    if (!monitor || !mode)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Clock::Watch>(
        monitor, Cap::NullOrRefused,
        [mode](O::Clock::Watch& w) { *mode = static_cast<unsigned int>(w.mode().value()); });
}

bool OrvoSetClockWatchMode(const void* monitor, unsigned int mode) {
    // The number is checked before it is cast to Mode, so anything but Time1 and Time2 is refused
    // with code 1 and the monitor is never asked.
    if (!monitor || (mode != O::Clock::Watch::Time1 && mode != O::Clock::Watch::Time2))
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Clock::Watch>(
        monitor, Cap::NullOrRefused,
        [mode](O::Clock::Watch& w) { w.mode(static_cast<O::Clock::Watch::Mode>(mode)); });
}

bool OrvoGetClockSystem(const void* monitor, unsigned int* system) {
    if (!monitor || !system)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Clock::Watch>(
        monitor, Cap::NullOrRefused,
        [system](O::Clock::Watch& w) { *system = static_cast<unsigned int>(w.system().value()); });
}

bool OrvoSetClockSystem(const void* monitor, unsigned int system) {
    // As with the watch mode, only the two named values pass. A third system would have to be
    // added here as well as to the enumeration, or this entry would go on refusing it.
    if (!monitor || (system != O::Clock::H12 && system != O::Clock::H24))
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Clock::Watch>(
        monitor, Cap::NullOrRefused,
        [system](O::Clock::Watch& w) { w.system(static_cast<O::Clock::System>(system)); });
}

// The entry hands out the address of the object that dualtime() refers to. The client reads it
// with the OrvoGetStaggeredInterval entries, for the offset, its step and its limit, and must not
// delete it.
bool OrvoGetClockDualTime(const void* monitor, const void** interval) {
    if (!monitor || !interval)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Clock::Watch>(
        monitor, Cap::NullOrRefused, [interval](O::Clock::Watch& w) { *interval = &w.dualtime(); });
}

bool OrvoSetClockDualTime(const void* monitor, int64_t offset) {
    if (!monitor)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The monitor knows its step and bounds; a refusal of its own is 65535.
    return ClockDeviceCall<O::Clock::Watch>(monitor, Cap::NullOrRefused,
                                            [offset](O::Clock::Watch& w) { w.dualtime(offset); });
}

bool OrvoGetClockDateTime(const void* monitor, OrvoDateTime* datetime) {
    if (!monitor || !datetime)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Clock::Watch>(monitor, Cap::NullOrRefused,
                                            [datetime](O::Clock::Watch& w) {
                                                // The whole value is read into a local first, so a
                                                // read that throws leaves the caller's structure as
                                                // it was.
                                                O::DateTime const read = w.datetime().value();
                                                Cap::DateTimeOut(read, datetime);
                                            });
}

bool OrvoSetClockDateTime(const void* monitor, const OrvoDateTime* datetime) {
    if (!monitor || !datetime)
        return Cap::Fail(Cap::NullOrRefused, false);
    OrvoDateTime const c = *datetime;
    // The DateTime is built inside the call and not before it, so that fields it refuses are
    // caught by ClockDeviceCall and become a code. That code is 65535, not the 1 given for a null
    // pointer.
    return ClockDeviceCall<O::Clock::Watch>(monitor, Cap::NullOrRefused, [c](O::Clock::Watch& w) {
        w.datetime(O::DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second));
    });
}

bool OrvoGetClockAlarmCount(const void* monitor, unsigned int* count) {
    if (!monitor || !count)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Clock::Watch>(monitor, Cap::NullOrRefused,
                                            [count](O::Clock::Watch& w) { *count = w.alarms(); });
}

// The alarm handed out is the one the watch refers to, and it is const. To change it, a client
// copies it with OrvoCopyClockAlarm, sets the copy's fields and passes the copy to
// OrvoSetClockAlarm.
bool OrvoGetClockAlarm(const void* monitor, unsigned int index, const void** alarm) {
    if (!monitor || !alarm)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The index is the monitor's to check: it knows how many alarms it has.
    return ClockDeviceCall<O::Clock::Watch>(
        monitor, Cap::NullOrRefused,
        [index, alarm](O::Clock::Watch& w) { *alarm = &w.alarm(index); });
}

// The alarm is only read here and stays the caller's: one made by OrvoCopyClockAlarm still has to
// be deleted after this call. The index goes on to the watch unchecked, as in the getter.
bool OrvoSetClockAlarm(const void* monitor, unsigned int index, const void* alarm) {
    if (!monitor || !alarm)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Clock::Watch>(
        monitor, Cap::NullOrRefused,
        [index, alarm](O::Clock::Watch& w) { w.alarm(index, *AlarmOf(alarm)); });
}

// A monitor without a calendar is WrongKind here, but NullOrRefused in the two entries that read
// and write an event. Of the three, only this one lets a client tell a missing calendar from a
// null argument.
bool OrvoGetCalendarEventCount(const void* monitor, unsigned int* count) {
    if (!monitor || !count)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Calendar::Monitor>(
        monitor, Cap::WrongKind, [count](O::Calendar::Monitor& m) { *count = m.events(); });
}

// The index is not compared with events() here but left to the calendar; what it throws becomes a
// code in ClockDeviceCall. The handle is the address of the event that the calendar refers to, so
// it is not the client's to delete.
bool OrvoGetCalendarEvent(const void* monitor, unsigned int index, const void** event) {
    if (!monitor || !event)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Calendar::Monitor>(
        monitor, Cap::NullOrRefused,
        [index, event](O::Calendar::Monitor& m) { *event = &m.event(index); });
}

// The event is passed on as a const reference and remains the caller's, whether the write succeeds
// or fails.
bool OrvoSetCalendarEvent(const void* monitor, unsigned int index, const void* event) {
    if (!monitor || !event)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockDeviceCall<O::Calendar::Monitor>(
        monitor, Cap::NullOrRefused,
        [index, event](O::Calendar::Monitor& m) { m.event(index, *EventOf(event)); });
}

// One entry serves two uses: an alarm gives a separate copy that can be changed, and null gives a
// default alarm to start from. So null as an argument is no error here, while null as the result
// means that no memory was found.
void* OrvoCopyClockAlarm(const void* alarm) {
    return alarm ? new (std::nothrow) ClockAlarm(*AlarmOf(alarm)) : new (std::nothrow) ClockAlarm();
}

// Only what OrvoCopyClockAlarm returned may come here; a handle from OrvoGetClockAlarm was not
// allocated for the client. The cast is needed because deleting a void pointer would not run the
// destructor. Null does nothing.
void OrvoDeleteClockAlarm(void* alarm) {
    delete AlarmOf(alarm);
}

bool OrvoGetClockAlarmActive(const void* alarm, bool* active) {
    if (!alarm || !active)
        return Cap::Fail(Cap::NullOrRefused, false);
    *active = AlarmOf(alarm)->active();
    return true;
}

bool OrvoSetClockAlarmActive(void* alarm, bool active) {
    if (!alarm)
        return Cap::Fail(Cap::NullOrRefused, false);
    AlarmOf(alarm)->active(active);
    return true;
}

// The moment lies inside the alarm, so its handle is good only while that alarm exists. The time
// and precision entries cast it back to ClockAlarm::Moment.
bool OrvoGetClockAlarmMoment(const void* alarm, const void** moment) {
    if (!alarm || !moment)
        return Cap::Fail(Cap::NullOrRefused, false);
    *moment = &AlarmOf(alarm)->moment();
    return true;
}

bool OrvoGetClockAlarmMomentTime(const void* moment, OrvoTime* time) {
    if (!moment || !time)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Time const& held = static_cast<ClockAlarm::Moment const*>(moment)->value();
    time->hour = held.hour();
    time->minute = held.minute();
    time->second = held.second();
    return true;
}

// What crosses as the precision is the moment's tolerance(), split into the fields of a duration.
bool OrvoGetClockAlarmMomentPrecision(const void* moment, OrvoDuration* precision) {
    if (!moment || !precision)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DurationOut(static_cast<ClockAlarm::Moment const*>(moment)->tolerance(), precision);
    return true;
}

bool OrvoSetClockAlarmMoment(void* alarm, const OrvoTime* time) {
    if (!alarm || !time)
        return Cap::Fail(Cap::NullOrRefused, false);
    OrvoTime const c = *time;
    // Two refusals are kept apart here. Fields that O::Time itself rejects throw while the
    // argument is being built and give 65535; a proper time that the alarm turns down gives 1.
    // Building the time outside the lambda would let the first kind escape into C.
    return ClockValueChange<O::Exception::Argument<ClockAlarm&>>(
        [alarm, c] { AlarmOf(alarm)->moment(O::Time(c.hour, c.minute, c.second)); });
}

bool OrvoGetClockAlarmRepeat(const void* alarm, const void** repeat) {
    if (!alarm || !repeat)
        return Cap::Fail(Cap::NullOrRefused, false);
    *repeat = &AlarmOf(alarm)->repeat();
    return true;
}

bool OrvoSetClockAlarmRepeat(void* alarm, unsigned int repeat) {
    // The check treats Sundays as the highest repeat value: 0 up to Sundays passes, the next
    // number is refused with code 1. A repeat added after it in the enumeration would be refused
    // until this bound is moved. Being unsigned, the number needs no lower bound.
    if (!alarm || repeat > ClockAlarm::Sundays)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ClockValueChange<O::Exception::Argument<ClockAlarm&>>(
        [alarm, repeat] { AlarmOf(alarm)->repeat(static_cast<ClockAlarm::Repeat>(repeat)); });
}

bool OrvoGetStaggeredInterval(const void* interval, int64_t* value) {
    if (!interval || !value)
        return Cap::Fail(Cap::NullOrRefused, false);
    *value = IntervalOf(interval)->value();
    return true;
}

bool OrvoGetStaggeredIntervalStep(const void* interval, int64_t* step) {
    if (!interval || !step)
        return Cap::Fail(Cap::NullOrRefused, false);
    *step = IntervalOf(interval)->step();
    return true;
}

// With bounds of 0 and 0 the entry fails with the WrongKind code and leaves the output unwritten;
// with bounds of -10 and 10 it stores the handle. A client must therefore look at the result
// before it uses the limit.
bool OrvoGetStaggeredIntervalLimit(const void* interval, const void** limit) {
    if (!interval || !limit)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The address of this object leaves the function, so limit() has to keep returning a reference
    // to a stored Limit. A limit returned by value would be gone when the entry ends.
    O::Limit<long long> const& held = IntervalOf(interval)->limit();
    // Equal bounds mean the offset is not bounded at all: there is no
    // limit to hand out.
    if (held.minimum() == held.maximum())
        return Cap::Fail(Cap::WrongKind, false);
    *limit = &held;
    return true;
}

// Works as OrvoCopyClockAlarm does: null asks for a default event, a handle for a copy whose
// changes do not touch the event it came from. The result is the client's to delete.
void* OrvoCopyCalendarEvent(const void* event) {
    return event ? new (std::nothrow) ClockEvent(*EventOf(event)) : new (std::nothrow) ClockEvent();
}

// Takes only events that OrvoCopyCalendarEvent made, never one from OrvoGetCalendarEvent. Null is
// allowed and does nothing.
void OrvoDeleteCalendarEvent(void* event) {
    delete EventOf(event);
}

bool OrvoGetCalendarEventActive(const void* event, bool* active) {
    if (!event || !active)
        return Cap::Fail(Cap::NullOrRefused, false);
    *active = EventOf(event)->active();
    return true;
}

bool OrvoSetCalendarEventActive(void* event, bool active) {
    if (!event)
        return Cap::Fail(Cap::NullOrRefused, false);
    EventOf(event)->active(active);
    return true;
}

// The handle is the address of the event's own string, so it ends with the event and shows the
// name the event has when it is read, not the one it had at this call.
bool OrvoGetCalendarEventName(const void* event, const void** name) {
    if (!event || !name)
        return Cap::Fail(Cap::NullOrRefused, false);
    *name = &EventOf(event)->name();
    return true;
}

// The name comes one level deeper than the arguments of the other setters: a pointer to a string
// handle, not the handle itself. Both levels are tested, since both are followed below.
bool OrvoSetCalendarEventName(void* event, const void* const* name) {
    if (!event || !name || !*name)
        return Cap::Fail(Cap::NullOrRefused, false);
    // A reference is enough, because ClockValueChange runs the change before it returns and the
    // lambda is not kept. The handle must point at a std::u16string; no other text type can be
    // read through this cast.
    std::u16string const& text = *static_cast<std::u16string const*>(*name);
    return ClockValueChange<O::Exception::Argument<ClockEvent&>>(
        [event, &text] { EventOf(event)->name(text); });
}

bool OrvoGetCalendarEventDate(const void* event, const void** date) {
    if (!event || !date)
        return Cap::Fail(Cap::NullOrRefused, false);
    *date = &EventOf(event)->date();
    return true;
}

bool OrvoSetCalendarEventDate(void* event, const OrvoDate* date) {
    if (!event || !date)
        return Cap::Fail(Cap::NullOrRefused, false);
    OrvoDate const c = *date;
    // The Date is built inside the change for the same reason as the alarm's time: fields that
    // make no date end as 65535, and a date the event refuses ends as 1.
    return ClockValueChange<O::Exception::Argument<ClockEvent&>>(
        [event, c] { EventOf(event)->date(O::Date(c.year, c.month, c.day)); });
}

} // extern "C"
