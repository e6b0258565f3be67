// The focus entries of the C interface: the walk over an exercise's focus
// periods, the tests of a focus's kinds (a pace band is a speed band too),
// the times below, inside and above the band, its limits and its swaps.
#include "liborvo/capi/features.h"
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/focus/base.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/period.h"

#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using FocusBase = O::Focus::Base;
using FocusSwaps = std::vector<O::Period>;

// The handle must hold a Focus::Base address; one made from a derived pointer without converting
// to the base first could be misread.
FocusBase const* CapiFocusAt(const void* handle) {
    return static_cast<FocusBase const*>(handle);
}

// Focuses are polymorphic and arrive as pointers, so the handle is the pointer itself, not the
// address of the list's slot.
const void* FocusHandleOf(FocusBase* focus) {
    return focus;
}

// Swaps are plain values, so here the handle is the element's address within the vector and lasts
// no longer than its place there.
const void* SwapHandleOf(O::Period const& swap) {
    return &swap;
}

// Numbered as clients know them: heart rate, speed, pace.
Cap::FeatureTest const FocusFeatureTests[] = {
    Cap::HasKind<FocusBase, O::Heartrate::Focus>,
    Cap::HasKind<FocusBase, O::Speed::Focus>,
    Cap::HasKind<FocusBase, O::Pace::Focus>,
};
// The table keeps a pointer to the array above, not a copy. The 3 must match the number of entries
// or this does not compile, so a new kind means changing both. For a pace focus, which is a speed
// focus too, list writes 1 and 2 and present returns 2.
Cap::FeatureTable<3> const FocusFeatures(FocusFeatureTests);

// The three time entries differ only in the getter they pass as `read`; the null checks and the
// conversion are shared here.
template <typename Read>
bool FocusTimeOf(const void* focus, OrvoDuration* out, Read read) noexcept {
    if (!focus || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DurationOut(read(*CapiFocusAt(focus)), out);
    return true;
}

// The limit of a focus of kind `Kind`; `notOfKind` is the code for another.
template <typename Kind>
bool FocusLimitOf(const void* focus, const void** limit, std::uint16_t notOfKind) noexcept {
    // Null is tested ahead of the cast, which would turn a null focus into null as well and report
    // it as another kind.
    if (!focus || !limit)
        return Cap::Fail(Cap::NullOrRefused, false);
    // A dynamic_cast accepts derived kinds, so a pace focus also passes when asked for its speed
    // limit.
    auto const* const kind = dynamic_cast<Kind const*>(CapiFocusAt(focus));
    if (!kind)
        return Cap::Fail(notOfKind, false);
    *limit = &kind->limit();
    return true;
}

} // namespace

extern "C" {

unsigned int OrvoGetFocusCollectionSize(const void* focuses) {
    return Cap::ListSize<O::Focus::Collection>(focuses);
}

unsigned int OrvoIterateFocusCollection(const void* focuses, OrvoFocusCallback callback,
                                        void* user) {
    return Cap::IterateList<O::Focus::Collection>(focuses, callback, user, FocusHandleOf);
}

bool OrvoFocusHasHeartrateFeature(const void* focus) {
    // Indexes the table directly, so the position in FocusFeatureTests is fixed by this use as
    // well as by clients. A null focus is simply false, with no code.
    return FocusFeatureTests[0](focus);
}

bool OrvoFocusHasSpeedFeature(const void* focus) {
    return FocusFeatureTests[1](focus);
}

bool OrvoFocusHasPaceFeature(const void* focus) {
    return FocusFeatureTests[2](focus);
}

bool OrvoFocusHasFeature(const void* focus, unsigned int feature) {
    // Numbers from 3 up are refused with a code, whereas a known kind that the focus lacks is a
    // plain false.
    return FocusFeatures.has(focus, feature);
}

unsigned int OrvoGetFocusFeatures(const void* focus, unsigned int* features) {
    return FocusFeatures.list(focus, features);
}

unsigned int OrvoGetFocusFeatureCount(const void* focus) {
    return FocusFeatures.present(focus);
}

unsigned int OrvoGetFocusFeaturesCount(void) {
    // The size of the table, 3 whatever the focus, and so the room to give OrvoGetFocusFeatures.
    return FocusFeatures.count();
}

unsigned int OrvoFocusHasFeatures(const void* focus, const unsigned int* features,
                                  unsigned int count) {
    return FocusFeatures.hasAll(focus, features, count);
}

bool OrvoGetFocusBelow(const void* focus, OrvoDuration* below) {
    // The `auto const&` return type keeps the lambda from copying the duration before DurationOut
    // converts it.
    return FocusTimeOf(
        focus, below, [](FocusBase const& f) -> auto const& { return f.below(); });
}

bool OrvoGetFocusInside(const void* focus, OrvoDuration* inside) {
    return FocusTimeOf(
        focus, inside, [](FocusBase const& f) -> auto const& { return f.inside(); });
}

bool OrvoGetFocusAbove(const void* focus, OrvoDuration* above) {
    return FocusTimeOf(
        focus, above, [](FocusBase const& f) -> auto const& { return f.above(); });
}

// Clients of the heart-rate limit have always seen 1 for another kind; the
// speed and pace limits say 3.
bool OrvoGetFocusHeartrateLimit(const void* focus, const void** limit) {
    return FocusLimitOf<O::Heartrate::Focus>(focus, limit, Cap::NullOrRefused);
}

bool OrvoGetFocusSpeedLimit(const void* focus, const void** limit) {
    return FocusLimitOf<O::Speed::Focus>(focus, limit, Cap::WrongKind);
}

bool OrvoGetFocusPaceLimit(const void* focus, const void** limit) {
    return FocusLimitOf<O::Pace::Focus>(focus, limit, Cap::WrongKind);
}

// The swaps are lent from the focus, to be read with the two entries below and not freed.
bool OrvoGetFocusSwapCollection(const void* focus, const void** swaps) {
    if (!focus || !swaps)
        return Cap::Fail(Cap::NullOrRefused, false);
    *swaps = &CapiFocusAt(focus)->swaps();
    return true;
}

unsigned int OrvoGetFocusSwapCollectionSize(const void* swaps) {
    return Cap::ListSize<FocusSwaps>(swaps);
}

unsigned int OrvoIterateFocusSwapCollection(const void* swaps, OrvoPeriodCallback callback,
                                            void* user) {
    return Cap::IterateList<FocusSwaps>(swaps, callback, user, SwapHandleOf);
}

} // extern "C"
