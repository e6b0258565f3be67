// The zone and zone-target entries of the C interface. A zone handle is the
// address of a zone's common part (Orvo::Zone::Base), which every kind of
// zone has exactly once; its features are found by dynamic cast from there,
// so one handle serves heart-rate, energy, activity, cardio and Varnel zones
// alike.
#include "liborvo/zone/zone.h"
#include "liborvo/activity/activity.h"
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/zone/base.h"

#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using ZoneBase = O::Zone::Base;
using ZoneCollection = std::vector<ZoneBase*>;
using TargetZones = std::vector<O::Zone::Zone>;
using HeartrateLimit = O::Limit<O::Heartrate::Sample>;

// A cast from a void pointer does not adjust the address. A derived zone must therefore be
// converted to ZoneBase before it becomes a handle, or this would read the wrong part of the
// object.
ZoneBase const* ZoneAt(const void* handle) {
    return static_cast<ZoneBase const*>(handle);
}
ZoneBase* ZoneAt(void* handle) {
    return static_cast<ZoneBase*>(handle);
}

// Gives null both for a null handle and for a zone without the requested kind. Callers that must
// report the two differently test the handle first.
template <typename Kind>
Kind const* ZoneKind(const void* zone) {
    return zone ? dynamic_cast<Kind const*>(ZoneAt(zone)) : nullptr;
}

// This is the size of the test table, the bound for feature numbers from clients and the most
// entries OrvoGetZoneFeatures writes. Raising it means that client buffers must grow too.
constexpr unsigned ZoneFeatureCount = 3;

using ZoneFeatureTest = bool (*)(const void*);

// Wraps the cast as a plain function so that its address can stand in the table. A null zone has
// no feature and gives false.
template <typename Kind>
bool ZoneHasKind(const void* zone) {
    return ZoneKind<Kind>(zone) != nullptr;
}

// Numbered as clients know them: heart rate, consumption, activity.
ZoneFeatureTest const ZoneFeatureTests[ZoneFeatureCount] = {
    ZoneHasKind<O::Heartrate::Zone>,
    ZoneHasKind<O::Consumption::Zone>,
    ZoneHasKind<O::Activity::Zone>,
};

// A collection stores ZoneBase pointers already, so the element is the handle as it stands.
const void* ZoneHandleOfCollected(ZoneBase* zone) {
    return zone;
}
// A target's list holds whole zones, so the address is converted to the base part before it
// becomes a void pointer. The handle points into the list and lasts no longer than that element.
const void* ZoneHandleOfHeld(O::Zone::Zone const& zone) {
    return static_cast<ZoneBase const*>(&zone);
}

O::Zone::ZoneTarget const* ZoneTargetAt(const void* handle) {
    return static_cast<O::Zone::ZoneTarget const*>(handle);
}

} // namespace

extern "C" {

bool OrvoZoneHasHeartrateFeature(const void* zone) {
    return ZoneFeatureTests[0](zone);
}
bool OrvoZoneHasConsumptionFeature(const void* zone) {
    return ZoneFeatureTests[1](zone);
}
bool OrvoZoneHasActivityFeature(const void* zone) {
    return ZoneFeatureTests[2](zone);
}

bool OrvoZoneHasFeature(const void* zone, unsigned int feature) {
    // Numbers 0 to 2 are known. A higher one is recorded as a failure, whereas a known feature
    // that the zone lacks gives a plain false with no failure recorded.
    if (feature >= ZoneFeatureCount)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ZoneFeatureTests[feature](zone);
}

unsigned int OrvoZoneHasFeatures(const void* zone, const unsigned int* features,
                                 unsigned int count) {
    if (!features)
        return 0;
    unsigned examined = 0;
    // Stops after the first absent feature. For a zone with heart rate alone, the list 0, 2, 1
    // gives 2: feature 0 is present, feature 2 is absent but counted, and 1 is not reached. A
    // result equal to count can therefore also mean that the last entry was absent.
    while (examined < count) {
        // The absent entry counts too.
        bool const present = OrvoZoneHasFeature(zone, features[examined]);
        ++examined;
        if (!present)
            break;
    }
    return examined;
}

unsigned int OrvoGetZoneFeatures(const void* zone, unsigned int* features) {
    if (!features)
        return 0;
    unsigned count = 0;
    // The numbers are packed in ascending order: a zone with heart rate and activity gets 0 and 2
    // and a result of 2. No buffer length is passed, so the client must provide room for
    // OrvoGetZoneFeaturesCount entries; those past the result are not written.
    for (unsigned i = 0; i < ZoneFeatureCount; ++i)
        if (ZoneFeatureTests[i](zone))
            features[count++] = i;
    return count;
}

// Counts what this one zone has, and gives 0 for null. OrvoGetZoneFeaturesCount, by contrast,
// gives the number of features the interface knows.
unsigned int OrvoGetZoneFeatureCount(const void* zone) {
    unsigned count = 0;
    for (unsigned i = 0; i < ZoneFeatureCount; ++i)
        count += ZoneFeatureTests[i](zone) ? 1 : 0;
    return count;
}

unsigned int OrvoGetZoneFeaturesCount(void) {
    return ZoneFeatureCount;
}

bool OrvoGetZoneInside(const void* zone, OrvoDuration* inside) {
    if (!zone || !inside)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DurationOut(ZoneAt(zone)->inside(), inside);
    return true;
}

bool OrvoSetZoneInside(void* zone, const OrvoDuration* inside) {
    if (!zone || !inside)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The duration is built before the zone is touched, so fields that a duration cannot hold are
    // refused and the zone keeps its old time.
    O::Duration built;
    try {
        built = Cap::DurationIn(*inside);
    } catch (...) {
        return Cap::Fail(Cap::NullOrRefused, false);
    }
    ZoneAt(zone)->inside(built);
    return true;
}

bool OrvoGetZoneHeartrateLimit(const void* zone, const void** limit) {
    if (!zone || !limit)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The limit lies in the heart-rate part of the zone, which the base address alone does not
    // reach. The client receives a pointer to the zone's own limit, not a copy.
    O::Heartrate::Zone const* const heartrate = ZoneKind<O::Heartrate::Zone>(zone);
    if (!heartrate)
        return Cap::Fail(Cap::WrongKind, false);
    *limit = &heartrate->limit();
    return true;
}

// A pointed null handle is refused like a null pointer rather than read.
bool OrvoSetZoneHeartrateLimit(void* zone, const void* const* limit) {
    if (!zone || !limit || !*limit)
        return Cap::Fail(Cap::NullOrRefused, false);
    // ZoneKind gives a const pointer, so the cast is written out here to get a zone that can be
    // changed. A zone of another kind is reported as NullOrRefused, where the getter reports
    // WrongKind.
    auto* const heartrate = dynamic_cast<O::Heartrate::Zone*>(ZoneAt(zone));
    if (!heartrate)
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        // The zone's kind has been checked, but the limit's type cannot be: the handle must be
        // that of a heart-rate limit, such as OrvoGetZoneHeartrateLimit gives.
        heartrate->limit(*static_cast<HeartrateLimit const*>(*limit));
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

bool OrvoGetHeartrateZoneEffect(const void* zone, const void** effect) {
    if (!zone || !effect)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Heartrate::Zone const* const heartrate = ZoneKind<O::Heartrate::Zone>(zone);
    if (!heartrate)
        return Cap::Fail(Cap::WrongKind, false);
    *effect = &heartrate->effect();
    return true;
}

bool OrvoGetZoneConsumption(const void* zone, const void** consumption) {
    if (!zone || !consumption)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Consumption::Zone const* const energy = ZoneKind<O::Consumption::Zone>(zone);
    if (!energy)
        return Cap::Fail(Cap::WrongKind, false);
    *consumption = &energy->consumption();
    return true;
}

bool OrvoGetActivityZoneEffect(const void* zone, unsigned int* effect) {
    if (!zone || !effect)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Activity::Zone const* const activity = ZoneKind<O::Activity::Zone>(zone);
    if (!activity)
        return Cap::Fail(Cap::WrongKind, false);
    // The client's numbers are assigned by hand and do not depend on the enum's own values. There
    // is no default case, so another value leaves the switch and is refused below with the output
    // unwritten.
    switch (activity->effect()) {
    case O::Activity::Zone::Fitness:
        *effect = 0;
        return true;
    case O::Activity::Zone::Health:
        *effect = 1;
        return true;
    }
    // A device's own value beyond the two the interface names.
    return Cap::Fail(Cap::WrongKind, false);
}

unsigned int OrvoGetZoneCollectionSize(const void* collection) {
    // A collection is a vector of pointers, while a target's zones are a vector of whole zones.
    // The cast cannot tell them apart, so a handle of one must not be passed to the entries of the
    // other.
    return Cap::ListSize<ZoneCollection>(collection);
}

unsigned int OrvoIterateZoneCollection(const void* collection, OrvoZoneCallback callback,
                                       void* user) {
    return Cap::IterateList<ZoneCollection>(collection, callback, user, ZoneHandleOfCollected);
}

unsigned int OrvoGetZoneZonesCount(const void* zones) {
    return Cap::ListSize<TargetZones>(zones);
}

unsigned int OrvoIterateZoneZones(const void* zones, OrvoZoneCallback callback, void* user) {
    return Cap::IterateList<TargetZones>(zones, callback, user, ZoneHandleOfHeld);
}

// A zone of another kind (an exercise's, say) is refused rather than read
// as a target zone it is not.
void* OrvoCopyZone(const void* zone) {
    // Stays null only when the client passed null, which asks for a default zone; a zone of the
    // wrong kind has returned before the allocation.
    O::Zone::Zone const* source = nullptr;
    if (zone) {
        source = ZoneKind<O::Zone::Zone>(zone);
        if (!source)
            return Cap::Fail<void*>(Cap::NullOrRefused, nullptr);
    }
    try {
        O::Zone::Zone* const made = source ? new O::Zone::Zone(*source) : new O::Zone::Zone();
        // Converted to the base part first, because ZoneAt will read the handle as exactly that
        // address.
        return static_cast<ZoneBase*>(made);
    } catch (...) {
        return nullptr;
    }
}

void OrvoDeleteMutableZone(void* zone) {
    if (!zone)
        return;
    // The cast leads from the base part back to the complete target zone. For another kind of zone
    // it gives null, and the delete then does nothing.
    delete dynamic_cast<O::Zone::Zone*>(ZoneAt(zone));
}

void* OrvoCopyZoneTarget(const void* target) {
    try {
        return target ? new O::Zone::ZoneTarget(*ZoneTargetAt(target)) : new O::Zone::ZoneTarget();
    } catch (...) {
        return nullptr;
    }
}

// Target handles are the address of the ZoneTarget itself, with no base part in between, so a
// static cast is enough. Null does nothing.
void OrvoDeleteZoneTarget(void* target) {
    delete static_cast<O::Zone::ZoneTarget*>(target);
}

// The list still belongs to the target: the client must not delete it, nor use it once the target
// has been deleted.
bool OrvoGetTargetZones(const void* target, const void** zones) {
    if (!target || !zones)
        return Cap::Fail(Cap::NullOrRefused, false);
    *zones = &ZoneTargetAt(target)->zones();
    return true;
}

bool OrvoGetTargetZoneHeartrateMinimum(const void* target, const void** minimum) {
    if (!target || !minimum)
        return Cap::Fail(Cap::NullOrRefused, false);
    *minimum = &ZoneTargetAt(target)->min();
    return true;
}

} // extern "C"
