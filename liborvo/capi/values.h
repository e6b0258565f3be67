// What the value entries of the C interface share: the calendar and duration
// structures filled from the library's values and back, the walk over a
// list with a C callback, and multibyte text read as UTF-16.
#pragma once

#include "liborvo/orvo.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"

#include <string>

namespace Orvo {
namespace CAPI {

inline void DurationOut(Duration const& d, OrvoDuration* out) {
    out->days = d.days();
    out->hours = d.hours();
    out->minutes = d.minutes();
    out->seconds = d.seconds();
    out->milliseconds = d.milliseconds();
}

// Throws the library's refusal for fields a duration cannot hold.
inline Duration DurationIn(OrvoDuration const& c) {
    return Duration(c.days, c.hours, c.minutes, c.seconds, c.milliseconds);
}

inline void DateOut(Date const& d, OrvoDate* out) {
    out->year = d.year();
    out->month = d.month();
    out->day = d.day();
}

inline void DateTimeOut(DateTime const& t, OrvoDateTime* out) {
    out->year = t.year();
    out->month = t.month();
    out->day = t.day();
    out->hour = t.hour();
    out->minute = t.minute();
    out->second = t.second();
}

// Calls `callback` with the handle `handleOf` gives for each element, in
// order, until one returns false; the count of trues. A null list or
// callback gives 0 without a call.
template <typename List, typename Callback, typename HandleOf>
unsigned int IterateList(const void* list, Callback callback, void* user, HandleOf handleOf) {
    unsigned int accepted = 0;
    if (!list || !callback)
        return accepted;
    for (auto const& element : *static_cast<List const*>(list)) {
        if (!callback(handleOf(element), user))
            break;
        ++accepted;
    }
    return accepted;
}

template <typename List>
unsigned int ListSize(const void* list) {
    return list ? static_cast<unsigned int>(static_cast<List const*>(list)->size()) : 0u;
}

// Multibyte text of the current locale as UTF-16; false for a sequence the
// locale cannot read.
bool Utf16OfMultibyte(const char* text, std::u16string& out);

} // namespace CAPI
} // namespace Orvo
