// The optional-value entries of the C interface: four per value type (copy,
// delete, get, set), each family written once as a template and stamped out
// per type word from the tables at the end, so no entry drifts from its kind.
#include "liborvo/system/optional.h"
#include "liborvo/activity/level.h"
#include "liborvo/capi/guard.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/height/height.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/calendar.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"

#include <string>
#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

// The cast checks nothing: a handle carries no record of its T, so the type word of the entry must
// match the one the optional was made with. Overloading on const lets the copy and the reads take
// a const handle, while Set and Delete need the mutable one below.
template <typename T>
O::Optional<T> const* HeldOptional(const void* handle) {
    return static_cast<O::Optional<T> const*>(handle);
}
template <typename T>
O::Optional<T>* HeldOptional(void* handle) {
    return static_cast<O::Optional<T>*>(handle);
}

// An allocation failure gives null without a code, as for every copy.
template <typename T>
void* CopyOptionalOf(const void* source) noexcept {
    try {
        // A null source is no failure here: it yields a default-constructed optional, so the copy
        // entry also serves as the create entry. Either way the caller owns the new object and
        // gives it back through the delete entry of the same type word.
        return source ? new O::Optional<T>(*HeldOptional<T>(source)) : new O::Optional<T>();
    } catch (...) {
        // Exceptions from T's own copy constructor end here as well as a failed new, because one
        // that left this noexcept function would call std::terminate.
        return nullptr;
    }
}

// The cast back to the typed pointer matters, since deleting through void* is undefined and would
// run no destructor. Null needs no test, as delete ignores it. An address that GetObjectOf handed
// out from this optional dangles afterwards.
template <typename T>
void DeleteOptionalOf(void* optional) noexcept {
    delete HeldOptional<T>(optional);
}

// Numbers and enumerations: an enumeration crosses as the C type's width,
// which for the byte-sized ones keeps only the low byte.
template <typename T, typename C>
bool GetNumberOf(const void* optional, C* out) noexcept {
    // Both pointers are tested before the handle is dereferenced, and the other templates below
    // open the same way.
    if (!optional || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Optional<T> const& held = *HeldOptional<T>(optional);
    // Emptiness has a code of its own, so a client can tell "no value" from a bad argument. *out
    // is left as it was, so the caller must look at the result before using it.
    if (!held.valid())
        return Cap::Fail(Cap::WrongKind, false);
    try {
        *out = static_cast<C>(*held);
        return true;
    } catch (...) {
        // The code is picked inside the handler, while the exception is still the one being
        // handled; moving the call behind the catch block would lose it.
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// The macro works out `accepted` and `stored` from the C argument before the call, so this
// template needs no knowledge of C types or limits. For Gender an argument of 7 arrives as
// accepted with 1 stored; for ActivityLevel an argument of 4 arrives as not accepted, because its
// row allows values up to 3.
template <typename T>
bool SetNumberOf(void* optional, bool accepted, T stored) noexcept {
    if (!optional)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Optional<T>& held = *HeldOptional<T>(optional);
    // Set replaces a value and does not create one: an empty optional stays empty. This test comes
    // before the range test, so ActivityLevel 4 gives WrongKind on an empty optional and
    // OutOfRange on a filled one.
    if (!held.valid())
        return Cap::Fail(Cap::WrongKind, false);
    if (!accepted)
        return Cap::Fail(Cap::OutOfRange, false);
    // The assignment goes through the dereferenced optional, so it changes the held value and
    // leaves the optional itself in place.
    try {
        *held = stored;
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// Calendar values cross as the interface's structures; the library's
// constructors decide which fields make a real date or time.
O::Date CalendarFrom(OrvoDate const& c) {
    // The three overloads differ by their structure type alone, which lets SetCalendarOf call one
    // name for dates, times and both together.
    return O::Date(c.year, c.month, c.day);
}
O::Time CalendarFrom(OrvoTime const& c) {
    return O::Time(c.hour, c.minute, c.second);
}
// Date and time are built separately, so a refusal by either constructor leaves by exception
// before a DateTime exists.
O::DateTime CalendarFrom(OrvoDateTime const& c) {
    return O::DateTime(O::Date(c.year, c.month, c.day), O::Time(c.hour, c.minute, c.second));
}
// The structure is taken by non-const reference and so must match exactly; it therefore decides
// which CalendarTo overload GetCalendarOf uses.
void CalendarTo(O::Date const& v, OrvoDate& c) {
    c.year = v.year();
    c.month = v.month();
    c.day = v.day();
}
void CalendarTo(O::Time const& v, OrvoTime& c) {
    c.hour = v.hour();
    c.minute = v.minute();
    c.second = v.second();
}
void CalendarTo(O::DateTime const& v, OrvoDateTime& c) {
    c.year = v.year();
    c.month = v.month();
    c.day = v.day();
    c.hour = v.hour();
    c.minute = v.minute();
    c.second = v.second();
}

// The fields are copied into the caller's structure, so the result outlives the optional, unlike
// the address that GetObjectOf gives.
template <typename T, typename S>
bool GetCalendarOf(const void* optional, S* out) noexcept {
    if (!optional || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Optional<T> const& held = *HeldOptional<T>(optional);
    if (!held.valid())
        return Cap::Fail(Cap::WrongKind, false);
    try {
        CalendarTo(*held, *out);
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

template <typename T, typename S>
bool SetCalendarOf(void* optional, S const* value) noexcept {
    if (!optional || !value)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Optional<T>& held = *HeldOptional<T>(optional);
    if (!held.valid())
        return Cap::Fail(Cap::WrongKind, false);
    // The value is built apart from the optional and declared outside the try so that the
    // assignment further down can still reach it. If the hour of a DateTime is refused, the date
    // already held stays unchanged too.
    T built;
    try {
        built = CalendarFrom(*value);
    } catch (...) {
        // Fields the calendar rejects are the caller's to mend.
        return Cap::Fail(Cap::NullOrRefused, false);
    }
    // This second try keeps the causes apart: a throw while building means bad fields and gives
    // NullOrRefused, while a throw during the assignment gets its code from CurrentCode.
    try {
        *held = built;
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// Objects cross as handles: Get gives the address inside the optional, Set
// assigns a copy of the designated object in place, so earlier handles see it.
template <typename T>
bool GetObjectOf(const void* optional, const void** out) noexcept {
    if (!optional || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Optional<T> const& held = *HeldOptional<T>(optional);
    if (!held.valid())
        return Cap::Fail(Cap::WrongKind, false);
    // The address is borrowed: it points at the value inside the optional, so the client must not
    // delete it and must drop it once the optional is deleted.
    try {
        *out = &*held;
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// `emptyCode` is the one thing that varies between the object types: an empty optional gives
// OutOfRange for Heartrate and WrongKind for the rest of the table. Get does not take it and
// reports WrongKind for an empty heart rate as well.
template <typename T>
bool SetObjectOf(void* optional, const void* value, std::uint16_t emptyCode) noexcept {
    if (!optional || !value)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Optional<T>& held = *HeldOptional<T>(optional);
    if (!held.valid())
        return Cap::Fail(emptyCode, false);
    // `value` must designate a bare T, such as the address a Get entry returns, and not an
    // optional around one; the cast cannot tell the two apart. The caller keeps its own object,
    // since the contents are copied.
    try {
        *held = *static_cast<T const*>(value);
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

using AddressBytes = std::vector<unsigned char>;

} // namespace

// The other three macros expand this one first, so a table row yields all four entries and the
// allocation and the delete use the same T.
#define ORVO_CAPI_OPTIONAL_OWNERSHIP(Word, T)                                                      \
    void* OrvoCopyOptional##Word(const void* source) {                                             \
        return CopyOptionalOf<T>(source);                                                          \
    }                                                                                              \
    void OrvoDeleteOptional##Word(void* optional) {                                                \
        DeleteOptionalOf<T>(optional);                                                             \
    }

// `accepts` and `stores` are expressions over the C argument `value`.
#define ORVO_CAPI_OPTIONAL_NUMBER(Word, T, C, accepts, stores)                                     \
    ORVO_CAPI_OPTIONAL_OWNERSHIP(Word, T)                                                          \
    bool OrvoGetOptional##Word(const void* optional, C* out) {                                     \
        return GetNumberOf<T, C>(optional, out);                                                   \
    }                                                                                              \
    bool OrvoSetOptional##Word(void* optional, C value) {                                          \
        return SetNumberOf<T>(optional, (accepts), static_cast<T>(stores));                        \
    }

// Set takes a pointer here, where the number entries take the value itself, so a null value is a
// possible failure in this family.
#define ORVO_CAPI_OPTIONAL_CALENDAR(Word, T, S)                                                    \
    ORVO_CAPI_OPTIONAL_OWNERSHIP(Word, T)                                                          \
    bool OrvoGetOptional##Word(const void* optional, S* out) {                                     \
        return GetCalendarOf<T, S>(optional, out);                                                 \
    }                                                                                              \
    bool OrvoSetOptional##Word(void* optional, const S* value) {                                   \
        return SetCalendarOf<T, S>(optional, value);                                               \
    }

#define ORVO_CAPI_OPTIONAL_OBJECT(Word, T, emptyCode)                                              \
    ORVO_CAPI_OPTIONAL_OWNERSHIP(Word, T)                                                          \
    bool OrvoGetOptional##Word(const void* optional, const void** out) {                           \
        return GetObjectOf<T>(optional, out);                                                      \
    }                                                                                              \
    bool OrvoSetOptional##Word(void* optional, const void* value) {                                \
        return SetObjectOf<T>(optional, value, emptyCode);                                         \
    }

// Type word, held type, C type, accepted values, stored value.
ORVO_CAPI_OPTIONAL_NUMBER(ActivityLevel, O::Activity::Level, unsigned char, value <= 3, value)
ORVO_CAPI_OPTIONAL_NUMBER(Bpm, unsigned char, unsigned char, true, value)
ORVO_CAPI_OPTIONAL_NUMBER(Count, unsigned int, unsigned int, true, value)
ORVO_CAPI_OPTIONAL_NUMBER(DayOfWeek, O::DayOfWeek, unsigned char, true, value)
ORVO_CAPI_OPTIONAL_NUMBER(Gender, O::Gender, unsigned char, true, value != 0 ? 1 : 0)
ORVO_CAPI_OPTIONAL_NUMBER(HeartrateZoneEffect, O::Heartrate::Zone::Effect, unsigned int, value <= 1,
                          value)
ORVO_CAPI_OPTIONAL_NUMBER(PaceSensor, O::Pace::Sensor, unsigned char, value <= 3, value)
ORVO_CAPI_OPTIONAL_NUMBER(Ratio, float, float, true, value)
ORVO_CAPI_OPTIONAL_NUMBER(SpeedSensor, O::Speed::Sensor, unsigned char, value <= 3, value)
ORVO_CAPI_OPTIONAL_NUMBER(VO2Max, unsigned char, unsigned char, true, value)
ORVO_CAPI_OPTIONAL_NUMBER(WeekAdvice, O::Summary::Advice, unsigned char, value <= 13, value)
ORVO_CAPI_OPTIONAL_NUMBER(WeekFeedback, O::Summary::Feedback, unsigned char, value <= 8, value)

// Type word, held type, C structure.
ORVO_CAPI_OPTIONAL_CALENDAR(Date, O::Date, OrvoDate)
ORVO_CAPI_OPTIONAL_CALENDAR(DateTime, O::DateTime, OrvoDateTime)
ORVO_CAPI_OPTIONAL_CALENDAR(Time, O::Time, OrvoTime)

// Type word, held type, code for an empty optional in Set (clients of the
// heart-rate entry have always seen 4 there).
ORVO_CAPI_OPTIONAL_OBJECT(Distance, O::Distance::Sample, Cap::WrongKind)
ORVO_CAPI_OPTIONAL_OBJECT(Heartrate, O::Heartrate::Sample, Cap::OutOfRange)
ORVO_CAPI_OPTIONAL_OBJECT(Height, O::Height::Sample, Cap::WrongKind)
ORVO_CAPI_OPTIONAL_OBJECT(MonitorAddress, AddressBytes, Cap::WrongKind)
ORVO_CAPI_OPTIONAL_OBJECT(Pace, O::Pace::Sample, Cap::WrongKind)
ORVO_CAPI_OPTIONAL_OBJECT(Speed, O::Speed::Sample, Cap::WrongKind)
ORVO_CAPI_OPTIONAL_OBJECT(String, std::u16string, Cap::WrongKind)
ORVO_CAPI_OPTIONAL_OBJECT(Weight, O::Weight::Sample, Cap::WrongKind)

bool OrvoGetOptionalSummaryData(const void* optional, const void** out) {
    // Written by hand because a table row would also stamp out copy, delete and set entries. This
    // type is only read here, and the handle stays the property of the optional.
    return GetObjectOf<O::Summary::Data>(optional, out);
}

#undef ORVO_CAPI_OPTIONAL_OBJECT
#undef ORVO_CAPI_OPTIONAL_CALENDAR
#undef ORVO_CAPI_OPTIONAL_NUMBER
#undef ORVO_CAPI_OPTIONAL_OWNERSHIP
