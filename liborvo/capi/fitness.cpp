// The C interface's entries for the test results a unit keeps (Aptrix
// fitness tests, Calmur relaxation tests) and for Varnel own-zone programs
// with their targets, results and zone lists, which a client builds from
// copies. Varnel zones cross as zone handles, like every zone.
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/varnel/varnel.h"
#include "liborvo/zone/base.h"

#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using AptrixTests = std::vector<O::Aptrix::Test>;
using CalmurTests = std::vector<O::Calmur::Test>;
using VarnelLog = std::vector<O::Varnel::Result>;
using VarnelZones = std::vector<O::Varnel::Zone>;

// A cast from void checks nothing, so the handle must be the address of a whole Aptrix::Test, the
// form AptrixHandleOf gives out. A Calmur handle passed here would be read as the wrong type
// without an error.
O::Aptrix::Test const* AptrixAt(const void* handle) {
    return static_cast<O::Aptrix::Test const*>(handle);
}
O::Calmur::Test const* CalmurAt(const void* handle) {
    return static_cast<O::Calmur::Test const*>(handle);
}
O::Varnel::Program const* VarnelProgramAt(const void* handle) {
    return static_cast<O::Varnel::Program const*>(handle);
}
// Overload resolution picks this one when an entry takes a non-const handle, so setters and the
// delete reach a modifiable program while getters stay with the const form.
O::Varnel::Program* VarnelProgramAt(void* handle) {
    return static_cast<O::Varnel::Program*>(handle);
}
O::Varnel::Target const* VarnelTargetAt(const void* handle) {
    return static_cast<O::Varnel::Target const*>(handle);
}
O::Varnel::Target* VarnelTargetAt(void* handle) {
    return static_cast<O::Varnel::Target*>(handle);
}
O::Varnel::Result const* VarnelResultAt(const void* handle) {
    return static_cast<O::Varnel::Result const*>(handle);
}
// The handle is the address of the vector itself, not of its first element.
VarnelZones const* VarnelZonesAt(const void* handle) {
    return static_cast<VarnelZones const*>(handle);
}
VarnelZones* VarnelZonesAt(void* handle) {
    return static_cast<VarnelZones*>(handle);
}

// A zone handle's Varnel zone, or null for a zone of another kind.
O::Varnel::Zone const* VarnelZoneOf(const void* zone) {
    // The step through Zone::Base is needed twice over: zone handles carry the Base address, and
    // dynamic_cast cannot start from void. A null handle stays null through both casts.
    return dynamic_cast<O::Varnel::Zone const*>(static_cast<O::Zone::Base const*>(zone));
}

// A null source builds a default T, which is how a client starts a value from nothing. The result
// belongs to the client and must go back to the delete entry of the same type.
template <typename T>
void* CopyFitnessValue(const void* source) noexcept {
    try {
        return source ? new T(*static_cast<T const*>(source)) : new T();
    } catch (...) {
        // Since a null source still yields an object, a null return means that the allocation or
        // the construction threw. The exception stops here because leaving a noexcept function
        // would end the process.
        return nullptr;
    }
}

// A change through a library setter; what it refuses is translated.
template <typename Change>
bool ChangeFitnessValue(Change change) noexcept {
    // The change runs as a callable inside the try, so the setters share one translation of
    // exceptions and differ only in their lambda.
    try {
        change();
        return true;
    } catch (...) {
        // CurrentCode rethrows the exception in flight, so this call has to stay inside the
        // handler. Something outside the library's families, such as std::bad_alloc, comes back as
        // Unknown.
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// The handle is the element's own address, not a copy, so it is good only while the list lives and
// its elements stay in place.
const void* AptrixHandleOf(O::Aptrix::Test const& test) {
    return &test;
}
const void* CalmurHandleOf(O::Calmur::Test const& test) {
    return &test;
}
const void* VarnelResultHandleOf(O::Varnel::Result const& result) {
    return &result;
}
// The conversion to Base must come before the one to void, because VarnelZoneOf reads the pointer
// back as a Base. Returning the Varnel address directly would break wherever the two addresses
// differ.
const void* VarnelZoneHandleOf(O::Varnel::Zone const& zone) {
    return static_cast<O::Zone::Base const*>(&zone);
}

} // namespace

unsigned int OrvoGetAptrixCollectionSize(const void* collection) {
    return Cap::ListSize<AptrixTests>(collection);
}

unsigned int OrvoIterateAptrixCollection(const void* collection, OrvoTestCallback callback,
                                         void* user) {
    return Cap::IterateList<AptrixTests>(collection, callback, user, AptrixHandleOf);
}

bool OrvoGetAptrixDate(const void* test, OrvoDate* date) {
    if (!test || !date)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The date is copied into the client's struct and so outlives the test, unlike the time handle
    // below.
    Cap::DateOut(AptrixAt(test)->date(), date);
    return true;
}

// Lends an address reached through the test instead of a copy. The client must not free it, nor
// use it once the test's list is gone.
bool OrvoGetAptrixTime(const void* test, const void** time) {
    if (!test || !time)
        return Cap::Fail(Cap::NullOrRefused, false);
    *time = &AptrixAt(test)->time();
    return true;
}

bool OrvoGetAptrixVO2Max(const void* test, unsigned char* index) {
    if (!test || !index)
        return Cap::Fail(Cap::NullOrRefused, false);
    *index = AptrixAt(test)->index();
    return true;
}

bool OrvoGetAptrixHrMaxp(const void* test, const void** hrmaxp) {
    if (!test || !hrmaxp)
        return Cap::Fail(Cap::NullOrRefused, false);
    *hrmaxp = &AptrixAt(test)->hrmaxp();
    return true;
}

unsigned int OrvoGetCalmurCollectionSize(const void* collection) {
    return Cap::ListSize<CalmurTests>(collection);
}

unsigned int OrvoIterateCalmurCollection(const void* collection, OrvoTestCallback callback,
                                         void* user) {
    return Cap::IterateList<CalmurTests>(collection, callback, user, CalmurHandleOf);
}

bool OrvoGetCalmurDate(const void* test, OrvoDate* date) {
    if (!test || !date)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DateOut(CalmurAt(test)->date(), date);
    return true;
}

bool OrvoGetCalmurTime(const void* test, const void** time) {
    if (!test || !time)
        return Cap::Fail(Cap::NullOrRefused, false);
    *time = &CalmurAt(test)->time();
    return true;
}

bool OrvoGetCalmurHeartrate(const void* test, unsigned char* heartrate) {
    if (!test || !heartrate)
        return Cap::Fail(Cap::NullOrRefused, false);
    *heartrate = CalmurAt(test)->heartrate();
    return true;
}

bool OrvoGetCalmurResult(const void* test, OrvoDuration* result) {
    if (!test || !result)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DurationOut(CalmurAt(test)->result(), result);
    return true;
}

// Null gives a default program to fill in. The copy is the client's and ends with
// OrvoDeleteVarnelProgram.
void* OrvoCopyVarnelProgram(const void* program) {
    return CopyFitnessValue<O::Varnel::Program>(program);
}

// Meant for programs from OrvoCopyVarnelProgram. Null is harmless, since deleting a null pointer
// does nothing.
void OrvoDeleteVarnelProgram(void* program) {
    delete VarnelProgramAt(program);
}

bool OrvoGetVarnelLog(const void* program, const void** log) {
    if (!program || !log)
        return Cap::Fail(Cap::NullOrRefused, false);
    *log = &VarnelProgramAt(program)->log();
    return true;
}

unsigned int OrvoGetVarnelLogSize(const void* log) {
    return Cap::ListSize<VarnelLog>(log);
}

unsigned int OrvoIterateVarnelLog(const void* log, OrvoTestCallback callback, void* user) {
    return Cap::IterateList<VarnelLog>(log, callback, user, VarnelResultHandleOf);
}

bool OrvoGetVarnelProgramOngoing(const void* program, const void** result) {
    if (!program || !result)
        return Cap::Fail(Cap::NullOrRefused, false);
    // Bound by reference on purpose: the address handed out must be that of the program's own
    // result, and a local copy of the Optional would be gone on return.
    O::Optional<O::Varnel::Result> const& ongoing = VarnelProgramAt(program)->ongoing();
    // A program with no ongoing result answers WrongKind, while null arguments answer
    // NullOrRefused, so a client can tell nothing held from a bad call.
    if (!ongoing.valid())
        return Cap::Fail(Cap::WrongKind, false);
    *result = &*ongoing;
    return true;
}

// A pointed null handle is refused like a null pointer rather than read.
bool OrvoSetVarnelProgramOngoing(void* program, const void* const* result) {
    // The order matters: the outer pointer is tested before it is read to reach the handle.
    if (!program || !result || !*result)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The argument's type selects the overload of present: a Result sets the ongoing result here,
    // a Target sets the target in OrvoSetVarnelProgramTarget.
    return ChangeFitnessValue([&] { VarnelProgramAt(program)->present(*VarnelResultAt(*result)); });
}

bool OrvoGetVarnelProgramTarget(const void* program, const void** target) {
    if (!program || !target)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Optional<O::Varnel::Target> const& held = VarnelProgramAt(program)->target();
    // Same convention as for the ongoing result: an empty target is WrongKind and leaves the
    // client's pointer unwritten.
    if (!held.valid())
        return Cap::Fail(Cap::WrongKind, false);
    *target = &*held;
    return true;
}

bool OrvoSetVarnelProgramTarget(void* program, const void* const* target) {
    if (!program || !target || !*target)
        return Cap::Fail(Cap::NullOrRefused, false);
    return ChangeFitnessValue([&] { VarnelProgramAt(program)->present(*VarnelTargetAt(*target)); });
}

// The start of building a target: copy null for a default one, set its zones, duration,
// consumption and tag, then pass it to OrvoSetVarnelProgramTarget.
void* OrvoCopyVarnelTarget(const void* target) {
    return CopyFitnessValue<O::Varnel::Target>(target);
}

void* OrvoCopyVarnelResult(const void* result) {
    return CopyFitnessValue<O::Varnel::Result>(result);
}

void OrvoDeleteVarnelTarget(void* target) {
    delete VarnelTargetAt(target);
}

// Results have no setters here, so this is the one place that needs a non-const Result, and the
// cast is written in place.
void OrvoDeleteVarnelResult(void* result) {
    delete static_cast<O::Varnel::Result*>(result);
}

// The list is lent as const. To change it, copy it with OrvoCopyVarnelZones, add to the copy and
// give that to OrvoSetVarnelTargetZones.
bool OrvoGetVarnelTargetZones(const void* target, const void** zones) {
    if (!target || !zones)
        return Cap::Fail(Cap::NullOrRefused, false);
    *zones = &VarnelTargetAt(target)->zones();
    return true;
}

bool OrvoGetVarnelResultZones(const void* result, const void** zones) {
    if (!result || !zones)
        return Cap::Fail(Cap::NullOrRefused, false);
    *zones = &VarnelResultAt(result)->zones();
    return true;
}

bool OrvoSetVarnelTargetZones(void* target, const void* const* zones) {
    if (!target || !zones || !*zones)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The list goes to the target's setter as a whole, and a refusal by the setter becomes a false
    // return with a translated code.
    return ChangeFitnessValue([&] { VarnelTargetAt(target)->zones(*VarnelZonesAt(*zones)); });
}

bool OrvoGetVarnelTargetDuration(const void* target, OrvoDuration* duration) {
    if (!target || !duration)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DurationOut(VarnelTargetAt(target)->duration(), duration);
    return true;
}

bool OrvoGetVarnelResultDuration(const void* result, OrvoDuration* duration) {
    if (!result || !duration)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DurationOut(VarnelResultAt(result)->duration(), duration);
    return true;
}

bool OrvoSetVarnelTargetDuration(void* target, const OrvoDuration* duration) {
    if (!target || !duration)
        return Cap::Fail(Cap::NullOrRefused, false);
    // Converted before the target is touched, so a duration that DurationIn refuses leaves the old
    // one in force.
    O::Duration built;
    try {
        built = Cap::DurationIn(*duration);
    } catch (...) {
        // Whatever the conversion throws is reported as NullOrRefused, not through CurrentCode as
        // in the setters built on ChangeFitnessValue.
        return Cap::Fail(Cap::NullOrRefused, false);
    }
    VarnelTargetAt(target)->duration(built);
    return true;
}

bool OrvoGetVarnelTargetConsumption(const void* target, const void** consumption) {
    if (!target || !consumption)
        return Cap::Fail(Cap::NullOrRefused, false);
    *consumption = &VarnelTargetAt(target)->consumption();
    return true;
}

bool OrvoGetVarnelResultConsumption(const void* result, const void** consumption) {
    if (!result || !consumption)
        return Cap::Fail(Cap::NullOrRefused, false);
    *consumption = &VarnelResultAt(result)->consumption();
    return true;
}

bool OrvoSetVarnelTargetConsumption(void* target, const void* const* consumption) {
    if (!target || !consumption || !*consumption)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The consumption handle is taken as a Consumption::Sample with no check of its kind, so it
    // must point to exactly that type.
    return ChangeFitnessValue([&] {
        VarnelTargetAt(target)->consumption(
            *static_cast<O::Consumption::Sample const*>(*consumption));
    });
}

bool OrvoGetVarnelTargetTag(const void* target, unsigned int* tag) {
    if (!target || !tag)
        return Cap::Fail(Cap::NullOrRefused, false);
    *tag = VarnelTargetAt(target)->tag();
    return true;
}

bool OrvoGetVarnelResultTag(const void* result, unsigned int* tag) {
    if (!result || !tag)
        return Cap::Fail(Cap::NullOrRefused, false);
    *tag = VarnelResultAt(result)->tag();
    return true;
}

// The tag comes by pointer like the other settings, so null can be refused while zero is passed on
// as an ordinary value.
bool OrvoSetVarnelTargetTag(void* target, const unsigned int* tag) {
    if (!target || !tag)
        return Cap::Fail(Cap::NullOrRefused, false);
    VarnelTargetAt(target)->tag(*tag);
    return true;
}

bool OrvoGetVarnelResultStartDate(const void* result, OrvoDate* start) {
    if (!result || !start)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DateOut(VarnelResultAt(result)->start(), start);
    return true;
}

bool OrvoGetVarnelResultEndDate(const void* result, OrvoDate* end) {
    if (!result || !end)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DateOut(VarnelResultAt(result)->end(), end);
    return true;
}

// Null gives an empty list, ready for OrvoAddVarnelZone.
void* OrvoCopyVarnelZones(const void* zones) {
    return CopyFitnessValue<VarnelZones>(zones);
}

// The vector holds its zones by value, so they end with it, and handles obtained by iterating this
// list must not be used afterwards.
void OrvoDeleteVarnelZones(void* zones) {
    delete VarnelZonesAt(zones);
}

unsigned int OrvoGetVarnelZonesCount(const void* zones) {
    return Cap::ListSize<VarnelZones>(zones);
}

unsigned int OrvoIterateVarnelZones(const void* zones, OrvoZoneCallback callback, void* user) {
    return Cap::IterateList<VarnelZones>(zones, callback, user, VarnelZoneHandleOf);
}

bool OrvoAddVarnelZone(void* zones, const void* const* zone) {
    if (!zones || !zone || !*zone)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The kind is settled before the list is touched: a zone of another family gives null here and
    // is refused with the list unchanged.
    O::Varnel::Zone const* const varnel = VarnelZoneOf(*zone);
    if (!varnel)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The zone is copied in, so the client keeps its own. Growth may move the elements, which
    // invalidates zone handles taken earlier from this list. If memory runs out, the list stays as
    // it was.
    return ChangeFitnessValue([&] { VarnelZonesAt(zones)->push_back(*varnel); });
}

// A zone of another kind is refused rather than read as a Varnel zone.
void* OrvoCopyVarnelZone(const void* zone) {
    // Stays null only for a null handle, which then means a default zone. A zone of another kind
    // has already returned with a code by the time the object is built.
    O::Varnel::Zone const* source = nullptr;
    if (zone) {
        source = VarnelZoneOf(zone);
        if (!source)
            return Cap::Fail<void*>(Cap::NullOrRefused, nullptr);
    }
    try {
        O::Varnel::Zone* const made = source ? new O::Varnel::Zone(*source) : new O::Varnel::Zone();
        // Returned as a Base address, the form that VarnelZoneOf and OrvoDeleteMutableVarnelZone
        // cast back from.
        return static_cast<O::Zone::Base*>(made);
    } catch (...) {
        return nullptr;
    }
}

// Only Varnel zones: a handle to a zone the library keeps (an exercise's,
// say) must not end its life here.
void OrvoDeleteMutableVarnelZone(void* zone) {
    if (!zone)
        return;
    // For another kind the cast yields null and the delete does nothing, with no code set. Pass
    // zones made by OrvoCopyVarnelZone; one met while iterating is an element of its vector and
    // ends with the list.
    delete dynamic_cast<O::Varnel::Zone*>(static_cast<O::Zone::Base*>(zone));
}
