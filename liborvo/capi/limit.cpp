// The limit and limited-value entries of the C interface: bounds read as
// they are, the limits of counts and heart rates a client owns, the limited
// values with their usability, and the tests of a text against a limited
// string. Each family is one template stamped out per type word below.
#include "liborvo/system/limit.h"
#include "liborvo/capi/guard.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/height/height.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/optional.h"
#include "liborvo/system/text/charset.h"
#include "liborvo/weight/weight.h"

#include <string>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

// The handle carries no type, and static_cast from void* checks nothing, so T comes solely from
// the entry the client called. Passing a heart rate limit to a speed entry would read the object
// as the wrong type.
template <typename T>
O::Limit<T> const& LimitAt(const void* handle) {
    return *static_cast<O::Limit<T> const*>(handle);
}

// These overloads are chosen by the type of `out`. Numbers and dates are copied, so what the
// client receives outlives the limit; the template further down hands out an address instead.
void WriteBound(unsigned int bound, unsigned int* out) {
    *out = bound;
}
void WriteBound(unsigned char bound, unsigned char* out) {
    *out = bound;
}
// int64_t is `long` on some platforms, where a `long long*` would not convert to it. Assigning the
// value across keeps the entry's C type fixed.
void WriteBound(long long bound, int64_t* out) {
    *out = bound;
}
void WriteBound(O::Date const& bound, OrvoDate* out) {
    out->year = bound.year();
    out->month = bound.month();
    out->day = bound.day();
}
// Objects and optionals: the address of the bound inside the limit.
template <typename T>
void WriteBound(T const& bound, const void** out) {
    *out = &bound;
}

// T and High are named by the entry, while C is deduced from `out`: OrvoGetLimitCountHigh runs
// GetBoundOf<unsigned int, true> and so reads maximum(). On a null argument `*out` keeps what the
// client had in it.
template <typename T, bool High, typename C>
bool GetBoundOf(const void* limit, C* out) noexcept {
    if (!limit || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Limit<T> const& held = LimitAt<T>(limit);
    // Both arms must stay lvalues of one type. Were one to yield a temporary, the address overload
    // would give the client a pointer that dies with this statement.
    WriteBound(High ? held.maximum() : held.minimum(), out);
    return true;
}

// A null `limit` is no error here: it asks for a default-constructed limit to fill in. The client
// owns the result and gives it back to the delete entry of the same type word. Failure shows as a
// null return, with the last error left as it was.
template <typename T>
void* CopyMutableLimitOf(const void* limit) noexcept {
    try {
        return limit ? new O::Limit<T>(LimitAt<T>(limit)) : new O::Limit<T>();
    } catch (...) {
        return nullptr;
    }
}

// Callers have already refused null pointers, so the handle is used unchecked. An exception from
// the setter becomes a code: link exceptions keep their own, and others give 65535 because no
// further family is named.
template <typename T, bool High>
bool SetMutableBoundOf(void* limit, T const& value) noexcept {
    try {
        O::Limit<T>& held = *static_cast<O::Limit<T>*>(limit);
        if (High)
            held.maximum(value);
        else
            held.minimum(value);
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

template <typename T>
O::Limited<T> const& LimitedAt(const void* handle) {
    return *static_cast<O::Limited<T> const*>(handle);
}

// Reads the value of a limited object only when it is usable; otherwise it fails with code 3 and
// `*out` is untouched. For heights and weights the client gets an address inside the limited
// object, which must therefore outlive the handle.
template <typename T, typename C>
bool GetLimitedValueOf(const void* limited, C* out) noexcept {
    if (!limited || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        O::Limited<T> const& held = LimitedAt<T>(limited);
        // Ask before value(): past this point the client takes the output as meaningful.
        if (!held.usable())
            return Cap::Fail(Cap::WrongKind, false);
        WriteBound(held.value(), out);
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// Lends an address and makes no copy, so the client must not pass it to the OrvoDeleteMutableLimit
// entries; those are for limits made by the OrvoCopyLimit ones.
template <typename T>
bool GetLimitedLimitOf(const void* limited, const void** limit) noexcept {
    if (!limited || !limit)
        return Cap::Fail(Cap::NullOrRefused, false);
    *limit = &LimitedAt<T>(limited).limit();
    return true;
}

// Two answers travel separately: the return says whether the question could be asked, `*usable`
// holds the reply. An unusable value is thus true with 0 here, while GetLimitedValueOf fails on
// the same object.
template <typename T>
bool IsLimitedUsableOf(const void* limited, unsigned char* usable) noexcept {
    if (!limited || !usable)
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        *usable = LimitedAt<T>(limited).usable() ? 1 : 0;
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

using LimitedText = O::Limited<std::u16string>;

LimitedText const& LimitedTextAt(const void* handle) {
    return *static_cast<LimitedText const*>(handle);
}
// Texts cross the interface as handles to std::u16string, not as character pointers. A raw UTF-16
// buffer passed here would be read as a string object.
std::u16string const& CandidateText(const void* handle) {
    return *static_cast<std::u16string const*>(handle);
}

} // namespace

// Stamps out a Low and a High entry: the Bpm line below gives OrvoGetLimitBpmLow and
// OrvoGetLimitBpmHigh. C must fit a WriteBound overload for T, or the line does not compile.
#define ORVO_CAPI_LIMIT(Word, T, C)                                                                \
    bool OrvoGetLimit##Word##Low(const void* limit, C* out) {                                      \
        return GetBoundOf<T, false>(limit, out);                                                   \
    }                                                                                              \
    bool OrvoGetLimit##Word##High(const void* limit, C* out) {                                     \
        return GetBoundOf<T, true>(limit, out);                                                    \
    }

// Type word, bound type, C output.
ORVO_CAPI_LIMIT(Count, unsigned int, unsigned int)
ORVO_CAPI_LIMIT(VO2Max, unsigned char, unsigned char)
ORVO_CAPI_LIMIT(Bpm, unsigned char, unsigned char)
ORVO_CAPI_LIMIT(Interval, long long, int64_t)
ORVO_CAPI_LIMIT(Date, O::Date, OrvoDate)
ORVO_CAPI_LIMIT(Heartrate, O::Heartrate::Sample, const void*)
ORVO_CAPI_LIMIT(Speed, O::Speed::Sample, const void*)
ORVO_CAPI_LIMIT(Pace, O::Pace::Sample, const void*)
ORVO_CAPI_LIMIT(Height, O::Height::Sample, const void*)
ORVO_CAPI_LIMIT(Weight, O::Weight::Sample, const void*)
ORVO_CAPI_LIMIT(OptionalCount, O::Optional<unsigned int>, const void*)
ORVO_CAPI_LIMIT(OptionalDate, O::Optional<O::Date>, const void*)
ORVO_CAPI_LIMIT(OptionalHeartrate, O::Optional<O::Heartrate::Sample>, const void*)
ORVO_CAPI_LIMIT(OptionalPace, O::Optional<O::Pace::Sample>, const void*)

// Limits of optional speeds have been read from their low bound only.
bool OrvoGetLimitOptionalSpeedLow(const void* limit, const void** out) {
    // What is written is the address of the optional itself, not of its content, so an empty bound
    // still gives true and a non-null handle. The same holds for the other Optional words above.
    return GetBoundOf<O::Optional<O::Speed::Sample>, false>(limit, out);
}

void* OrvoCopyLimitCount(const void* limit) {
    return CopyMutableLimitOf<unsigned int>(limit);
}
void* OrvoCopyLimitHeartrate(const void* limit) {
    return CopyMutableLimitOf<O::Heartrate::Sample>(limit);
}
// Deleting null does nothing. Any other handle must come from OrvoCopyLimitCount, since the cast
// decides which destructor runs.
void OrvoDeleteMutableLimitCount(void* limit) {
    delete static_cast<O::Limit<unsigned int>*>(limit);
}
void OrvoDeleteMutableLimitHeartrate(void* limit) {
    delete static_cast<O::Limit<O::Heartrate::Sample>*>(limit);
}

// The count comes by pointer so that a missing value can be told from zero: a pointed 0 is a valid
// bound and reaches minimum(0).
bool OrvoSetMutableLimitCountLow(void* limit, const unsigned int* value) {
    if (!limit || !value)
        return Cap::Fail(Cap::NullOrRefused, false);
    return SetMutableBoundOf<unsigned int, false>(limit, *value);
}
bool OrvoSetMutableLimitCountHigh(void* limit, const unsigned int* value) {
    if (!limit || !value)
        return Cap::Fail(Cap::NullOrRefused, false);
    return SetMutableBoundOf<unsigned int, true>(limit, *value);
}

// A pointed null handle is refused like a null pointer rather than read.
bool OrvoSetMutableLimitHeartrateLow(void* limit, const void* const* value) {
    if (!limit || !value || !*value)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The double pointer mirrors the getter, so the variable OrvoGetLimitHeartrateLow filled can
    // be passed here by address, unchanged.
    return SetMutableBoundOf<O::Heartrate::Sample, false>(
        limit, *static_cast<O::Heartrate::Sample const*>(*value));
}
bool OrvoSetMutableLimitHeartrateHigh(void* limit, const void* const* value) {
    if (!limit || !value || !*value)
        return Cap::Fail(Cap::NullOrRefused, false);
    return SetMutableBoundOf<O::Heartrate::Sample, true>(
        limit, *static_cast<O::Heartrate::Sample const*>(*value));
}

// Three entries per word: the value, its limit and its usability. Strings are written out by hand
// below because they offer a different set.
#define ORVO_CAPI_LIMITED(Word, T, C)                                                              \
    bool OrvoGetLimited##Word(const void* limited, C* out) {                                       \
        return GetLimitedValueOf<T>(limited, out);                                                 \
    }                                                                                              \
    bool OrvoGetLimited##Word##Limit(const void* limited, const void** limit) {                    \
        return GetLimitedLimitOf<T>(limited, limit);                                               \
    }                                                                                              \
    bool OrvoIsLimited##Word##Usable(const void* limited, unsigned char* usable) {                 \
        return IsLimitedUsableOf<T>(limited, usable);                                              \
    }

// Type word, value type, C output.
ORVO_CAPI_LIMITED(VO2Max, unsigned char, unsigned char)
ORVO_CAPI_LIMITED(Bpm, unsigned char, unsigned char)
ORVO_CAPI_LIMITED(Height, O::Height::Sample, const void*)
ORVO_CAPI_LIMITED(Weight, O::Weight::Sample, const void*)
ORVO_CAPI_LIMITED(Date, O::Date, OrvoDate)

bool OrvoGetLimitedString(const void* limited, const void** string) {
    // Usability is not tested on this path, unlike the other limited values; a client that cares
    // asks OrvoIsLimitedStringUsable first.
    if (!limited || !string)
        return Cap::Fail(Cap::NullOrRefused, false);
    *string = &LimitedTextAt(limited).value();
    return true;
}

bool OrvoIsLimitedStringUsable(const void* limited, unsigned char* usable) {
    return IsLimitedUsableOf<std::u16string>(limited, usable);
}

// The int from exceed() is passed on uninterpreted, and the return tells just whether the call
// succeeded.
bool OrvoLimitedStringExceedLimit(const void* limited, const void* text, int* exceed) {
    if (!limited || !text || !exceed)
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        *exceed = LimitedTextAt(limited).exceed(CandidateText(text));
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// Tests one UTF-16 code unit. A character outside the basic plane takes two units, so it cannot be
// asked about as a whole.
bool OrvoLimitedStringContainsCharacter(const void* limited, unsigned short character,
                                        unsigned char* contained) {
    if (!limited || !contained)
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        *contained = LimitedTextAt(limited).set().count(static_cast<char16_t>(character)) ? 1 : 0;
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

bool OrvoLimitedStringInvalidCharacter(const void* limited, const void* text,
                                       unsigned int* position) {
    if (!limited || !text || !position)
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        unsigned int const at = LimitedTextAt(limited).invalid(CandidateText(text));
        // When invalid() finds nothing, the entry still returns true and leaves `*position` alone.
        // The client must preset it to a value that is no index; 0 will not do, as it is a real
        // position.
        if (at != O::npos)
            *position = at;
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

#undef ORVO_CAPI_LIMITED
#undef ORVO_CAPI_LIMIT
