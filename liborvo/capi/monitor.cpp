// The monitor entries of the C interface that tell what a mounted unit is and
// what it can do: the feature tests (dynamic casts to the capability
// interfaces), the identity reads, the beep and the address bytes.
#include "liborvo/activity/activity.h"
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/capi/guard.h"
#include "liborvo/cardio/program.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/clock/watch.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/strength/strength.h"
#include "liborvo/summary/summary.h"
#include "liborvo/user/monitor.h"
#include "liborvo/varnel/varnel.h"
#include "liborvo/zone/monitor.h"

#include <string>
#include <vector>

namespace {

using ::Orvo::Monitor::Abstract;
using AddressBytes = std::vector<unsigned char>;

// The handle must have been made from an Abstract pointer. A void pointer made from another base
// of the same unit could hold a different address, and this cast would not adjust it.
Abstract const* MonitorOf(const void* handle) {
    return static_cast<Abstract const*>(handle);
}

// The cast goes sideways, from Abstract to an interface the concrete unit may also inherit, so the
// answer depends on the object's real class. A null monitor implements nothing and gives false
// without touching the last error.
template <typename Interface>
bool Implements(const void* monitor) {
    return monitor && dynamic_cast<Interface const*>(MonitorOf(monitor)) != nullptr;
}

// Cadence and power have numbers of their own but no test yet.
bool NeverImplemented(const void*) {
    return false;
}

// Must equal the number of entries in the table. Too many entries fail to compile, but too few
// would leave null function pointers at the end, which the loops below would call.
constexpr unsigned MonitorFeatureCount = 22;

using FeatureTest = bool (*)(const void*);
// The position in this table is the feature number clients use, so entries are never reordered or
// removed. The two NeverImplemented slots hold 16 and 17, which keeps Focus at 18 and
// Zone::Trainer at 21.
FeatureTest const MonitorFeatureTests[MonitorFeatureCount] = {
    Implements<::Orvo::Exercise::Monitor>,    Implements<::Orvo::Heartrate::Monitor>,
    Implements<::Orvo::Activity::Recorder>,   Implements<::Orvo::Summary::Logger>,
    Implements<::Orvo::Aptrix::Tester>,       Implements<::Orvo::Calmur::Tester>,
    Implements<::Orvo::User::Monitor>,        Implements<::Orvo::Logo::Monitor>,
    Implements<::Orvo::Cardio::Trainer>,      Implements<::Orvo::Strength::Trainer>,
    Implements<::Orvo::Circuit::Timer>,       Implements<::Orvo::Varnel::Trainer>,
    Implements<::Orvo::Zone::Monitor>,        Implements<::Orvo::Consumption::Monitor>,
    Implements<::Orvo::Speed::Velocimeter>,   Implements<::Orvo::Distance::Odometer>,
    NeverImplemented,                         NeverImplemented,
    Implements<::Orvo::Focus::Monitor>,       Implements<::Orvo::Calendar::Monitor>,
    Implements<::Orvo::Clock::Watch>,         Implements<::Orvo::Zone::Trainer>,
};

// The string is made once, on first use, and never destroyed, so a handle to it stays valid even
// while the process is exiting. That first allocation can throw; the caller must be ready for it.
std::u16string const& EmptyText() {
    static std::u16string const* const empty = new std::u16string();
    return *empty;
}

} // namespace

extern "C" {

// The index is a constant of the entry and is not range-checked.
#define ORVO_CAPI_MONITOR_TEST(Name, Index)                                                        \
    bool OrvoMonitorHas##Name##Feature(const void* monitor) {                                      \
        return MonitorFeatureTests[Index](monitor);                                                \
    }
// These numbers must match the table's positions by hand: a wrong one still compiles and tests
// another interface.
ORVO_CAPI_MONITOR_TEST(Exercise, 0)
ORVO_CAPI_MONITOR_TEST(Heartrate, 1)
ORVO_CAPI_MONITOR_TEST(Activity, 2)
ORVO_CAPI_MONITOR_TEST(Summary, 3)
ORVO_CAPI_MONITOR_TEST(Aptrix, 4)
ORVO_CAPI_MONITOR_TEST(Calmur, 5)
ORVO_CAPI_MONITOR_TEST(User, 6)
ORVO_CAPI_MONITOR_TEST(Logo, 7)
ORVO_CAPI_MONITOR_TEST(Cardio, 8)
ORVO_CAPI_MONITOR_TEST(Strength, 9)
ORVO_CAPI_MONITOR_TEST(Circuit, 10)
ORVO_CAPI_MONITOR_TEST(Varnel, 11)
ORVO_CAPI_MONITOR_TEST(Zone, 12)
ORVO_CAPI_MONITOR_TEST(Consumption, 13)
ORVO_CAPI_MONITOR_TEST(Speed, 14)
ORVO_CAPI_MONITOR_TEST(Distance, 15)
ORVO_CAPI_MONITOR_TEST(Cadence, 16)
ORVO_CAPI_MONITOR_TEST(Power, 17)
ORVO_CAPI_MONITOR_TEST(Focus, 18)
ORVO_CAPI_MONITOR_TEST(Calendar, 19)
ORVO_CAPI_MONITOR_TEST(Clock, 20)
ORVO_CAPI_MONITOR_TEST(ZoneTrainer, 21)
#undef ORVO_CAPI_MONITOR_TEST

bool OrvoMonitorHasFeature(const void* monitor, unsigned int feature) {
    // The range test has to come first: 22 or more is answered false before the table is read, so
    // a client with newer numbers gets an answer, not a stray call.
    return feature < MonitorFeatureCount && MonitorFeatureTests[feature](monitor);
}

// Writes the numbers of the features present, in ascending order, and returns how many. A unit
// with just heart rate and clock gives 1, 20 and returns 2. The array's size is not known here:
// the client provides room as told by OrvoGetMonitorFeatureCount, or for 22.
unsigned int OrvoGetMonitorFeatures(const void* monitor, unsigned int* features) {
    if (!features)
        return 0;
    unsigned count = 0;
    for (unsigned i = 0; i < MonitorFeatureCount; ++i)
        if (MonitorFeatureTests[i](monitor))
            features[count++] = i;
    return count;
}

// Counts what this unit has; a null monitor gives 0. OrvoGetMonitorFeaturesCount, one letter
// apart, takes no unit and gives the size of the numbering, with 16 and 17 included.
unsigned int OrvoGetMonitorFeatureCount(const void* monitor) {
    unsigned count = 0;
    for (unsigned i = 0; i < MonitorFeatureCount; ++i)
        count += MonitorFeatureTests[i](monitor) ? 1 : 0;
    return count;
}

unsigned int OrvoGetMonitorFeaturesCount(void) {
    return MonitorFeatureCount;
}

// Returns how many entries were looked at, stopping after the first absent one. For {1, 16, 20} on
// a unit with 1 and 20 the result is 2. A result equal to `count` does not settle the last entry,
// which OrvoMonitorHasFeature can tell.
unsigned int OrvoMonitorHasFeatures(const void* monitor, const unsigned int* features,
                                    unsigned int count) {
    if (!features)
        return 0;
    unsigned examined = 0;
    while (examined < count) {
        // The absent entry counts too.
        bool const present = OrvoMonitorHasFeature(monitor, features[examined]);
        ++examined;
        if (!present)
            break;
    }
    return examined;
}

// The info is lent by the monitor, and so are the model and name read from it below; the client
// frees none of them.
bool OrvoGetMonitorInfo(const void* monitor, const void** info) {
    if (!monitor || !info)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    *info = &MonitorOf(monitor)->info();
    return true;
}

// Takes the handle OrvoGetMonitorInfo wrote, not the monitor's: both are void pointers, so a
// mix-up compiles and misreads memory.
bool OrvoGetMonitorInfoModel(const void* info, const void** model) {
    if (!info || !model)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    *model = &static_cast<::Orvo::Monitor::Info const*>(info)->model();
    return true;
}

bool OrvoGetMonitorInfoName(const void* info, const void** name) {
    if (!info || !name)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    *name = &static_cast<::Orvo::Monitor::Info const*>(info)->name();
    return true;
}

bool OrvoGetMonitorInfoRelease(const void* info, unsigned int* release) {
    if (!info || !release)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    *release = static_cast<::Orvo::Monitor::Info const*>(info)->release();
    return true;
}

bool OrvoGetMonitorChannelSession(const void* monitor, uint64_t* session) {
    if (!monitor || !session)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    *session = MonitorOf(monitor)->session();
    return true;
}

// The handle written is for the size, octet and iterate entries at the end, which read it as a
// vector of bytes.
bool OrvoGetMonitorAddress(const void* monitor, const void** address) {
    if (!monitor || !address)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    *address = &MonitorOf(monitor)->address();
    return true;
}

// A unit without an identifier is a success here: the client gets a handle to an empty text.
// OrvoGetMonitorBandColor treats absence the other way and fails with code 3.
bool OrvoGetMonitorIdentifier(const void* monitor, const void** identifier) {
    if (!monitor || !identifier)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    try {
        ::Orvo::Optional<std::u16string> const& held = MonitorOf(monitor)->identifier();
        *identifier = held.valid() ? &*held : &EmptyText();
        return true;
    } catch (...) {
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::CurrentCode(::Orvo::CAPI::ConnectionOnly), false);
    }
}

bool OrvoGetMonitorBandColor(const void* monitor, unsigned int* rgba) {
    if (!monitor || !rgba)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    ::Orvo::Optional<::Orvo::Color> const& band = MonitorOf(monitor)->info().band();
    // An empty optional must not be dereferenced, so the absence is reported first and `*rgba`
    // stays as it was.
    if (!band.valid())
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::WrongKind, false);
    *rgba = (*band).rgba();
    return true;
}

bool OrvoMonitorBeep(const void* monitor, unsigned int sound) {
    if (!monitor)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    // The beeper is an interface of the monitor, which the C side holds as
    // const; beeping changes nothing the handle's holder can see.
    auto* const beeper =
        dynamic_cast<::Orvo::Sound::Beeper*>(const_cast<Abstract*>(MonitorOf(monitor)));
    // A unit that cannot beep is told apart from a beep that failed: code 3 here, the exception's
    // code below.
    if (!beeper)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::WrongKind, false);
    try {
        // The cast keeps the low eight bits, so 257 is passed on as 1.
        beeper->beep(static_cast<unsigned char>(sound));
        return true;
    } catch (...) {
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::CurrentCode(::Orvo::CAPI::ConnectionOnly), false);
    }
}

// A null handle and an empty address both give 0; the null one also stores code 1.
unsigned int OrvoGetMonitorAddressSize(const void* address) {
    if (!address)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, 0u);
    return static_cast<unsigned>(static_cast<AddressBytes const*>(address)->size());
}

bool OrvoGetMonitorAddressOctet(const void* address, unsigned int index, unsigned char* octet) {
    if (!address || !octet)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, false);
    AddressBytes const& bytes = *static_cast<AddressBytes const*>(address);
    // Indexes start at zero: for an address of six bytes 5 is the last one read, and 6 fails with
    // code 4.
    if (index >= bytes.size())
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::OutOfRange, false);
    *octet = bytes[index];
    return true;
}

// Calls the client for each byte in order until it returns false. The refused byte is not counted:
// if the third is refused, the result is 2. A result equal to the address size means the whole
// walk was accepted.
unsigned int OrvoIterateMonitorAddress(const void* address, OrvoMonitorAddressCallback callback,
                                       void* user) {
    if (!address || !callback)
        return ::Orvo::CAPI::Fail(::Orvo::CAPI::NullOrRefused, 0u);
    unsigned accepted = 0;
    for (unsigned char const octet : *static_cast<AddressBytes const*>(address)) {
        if (!callback(octet, user))
            break;
        ++accepted;
    }
    return accepted;
}

} // extern "C"
