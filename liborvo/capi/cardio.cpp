// The cardio-program entries of the C interface: read only, each handle
// pointing into the program read. A cardio zone crosses as a zone handle
// and answers to the heart-rate and consumption features.
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/cardio/program.h"
#include "liborvo/zone/base.h"

#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using CardioZones = std::vector<O::Cardio::Zone>;

// Nothing here checks what the handle points at: the cast holds only for an address that was a
// Program when it became a void pointer. The entries test for null before they call this.
O::Cardio::Program const* CardioProgramAt(const void* handle) {
    return static_cast<O::Cardio::Program const*>(handle);
}

// The zone is cast to its base before the address loses its type. A base part need not start where
// the whole object does, and a void pointer can no longer be adjusted, so whoever reads this
// handle must cast it back to Zone::Base and not to Cardio::Zone.
const void* CardioZoneHandleOf(O::Cardio::Zone const& zone) {
    return static_cast<O::Zone::Base const*>(&zone);
}

} // namespace

// The handle is the address of the program's own list, not a copy. It must stay a CardioZones, the
// type to which the count and iterate entries cast it back.
bool OrvoGetCardioProgramZones(const void* program, const void** zones) {
    if (!program || !zones)
        return Cap::Fail(Cap::NullOrRefused, false);
    *zones = &CardioProgramAt(program)->zones();
    return true;
}

unsigned int OrvoGetCardioZonesCount(const void* zones) {
    return Cap::ListSize<CardioZones>(zones);
}

unsigned int OrvoIterateCardioZones(const void* zones, OrvoZoneCallback callback, void* user) {
    return Cap::IterateList<CardioZones>(zones, callback, user, CardioZoneHandleOf);
}

bool OrvoGetCardioProgramDuration(const void* program, OrvoDuration* duration) {
    if (!program || !duration)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DurationOut(CardioProgramAt(program)->duration(), duration);
    return true;
}

// The goal crosses as its numeric value, so renumbering the type behind goal() changes what C
// clients read.
bool OrvoGetCardioProgramGoal(const void* program, unsigned int* goal) {
    if (!program || !goal)
        return Cap::Fail(Cap::NullOrRefused, false);
    *goal = static_cast<unsigned int>(CardioProgramAt(program)->goal());
    return true;
}

bool OrvoGetCardioProgramExerciseCount(const void* program, unsigned int* count) {
    if (!program || !count)
        return Cap::Fail(Cap::NullOrRefused, false);
    *count = CardioProgramAt(program)->exercises();
    return true;
}

bool OrvoGetCardioProgramConsumption(const void* program, const void** consumption) {
    if (!program || !consumption)
        return Cap::Fail(Cap::NullOrRefused, false);
    *consumption = &CardioProgramAt(program)->target();
    return true;
}

bool OrvoGetCardioProgramStatus(const void* program, unsigned char* status) {
    if (!program || !status)
        return Cap::Fail(Cap::NullOrRefused, false);
    *status = CardioProgramAt(program)->active() ? 1 : 0;
    return true;
}
