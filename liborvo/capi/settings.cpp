// The monitor entries of the C interface that read and write a unit's
// settings (logo, user, zone target, cardio and Varnel programs) and hand out
// what it recorded as collections. Each runs its exchanges in the calling
// thread; what a read returns stays the monitor's until its next read of the
// same kind.
#include "liborvo/user/settings.h"
#include "liborvo/activity/activity.h"
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/capi/device.h"
#include "liborvo/capi/guard.h"
#include "liborvo/cardio/program.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/strength/strength.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/bitmap.h"
#include "liborvo/user/monitor.h"
#include "liborvo/varnel/varnel.h"
#include "liborvo/zone/monitor.h"
#include "liborvo/zone/zone.h"

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

// A read of the capability `I` whose result the monitor keeps: the handle of
// what `read` returns. `missing` is the code for a monitor without it.
template <typename I, typename Read>
bool ReadKept(const void* monitor, const void** out, std::uint16_t missing, Read read) noexcept {
    if (!monitor || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    I* const capability = Cap::CapabilityOf<I>(monitor);
    if (!capability)
        return Cap::Fail(missing, false);
    try {
        *out = &read(*capability);
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// A write through the capability `I`; the library's refusal of the value,
// `Refusal`, is the caller's to mend (code 1).
template <typename I, typename Refusal, typename Write>
bool WriteSetting(const void* monitor, std::uint16_t missing, Write write) noexcept {
    I* const capability = Cap::CapabilityOf<I>(monitor);
    if (!capability)
        return Cap::Fail(missing, false);
    try {
        write(*capability);
        return true;
    } catch (Refusal const&) {
        return Cap::Fail(Cap::NullOrRefused, false);
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// For writes whose value the library refuses with nothing of its own.
struct NoRefusal {};

} // namespace

extern "C" {

bool OrvoGetMonitorLogo(const void* monitor, const void** logo) {
    return ReadKept<O::Logo::Monitor>(
        monitor, logo, Cap::WrongKind,
        [](O::Logo::Monitor & m) -> auto const& { return m.logo(); });
}

bool OrvoSetMonitorLogo(const void* monitor, const void* logo) {
    if (!monitor || !logo)
        return Cap::Fail(Cap::NullOrRefused, false);
    return WriteSetting<O::Logo::Monitor, O::Exception::Argument<O::Bitmap&>>(
        monitor, Cap::WrongKind,
        [logo](O::Logo::Monitor& m) { m.logo(*static_cast<O::Bitmap const*>(logo)); });
}

bool OrvoGetMonitorUser(const void* monitor, const void** settings) {
    return ReadKept<O::User::Monitor>(
        monitor, settings, Cap::WrongKind,
        [](O::User::Monitor & m) -> auto const& { return m.settings(); });
}

bool OrvoSetMonitorUser(const void* monitor, const void* settings) {
    if (!monitor || !settings)
        return Cap::Fail(Cap::NullOrRefused, false);
    return WriteSetting<O::User::Monitor, O::Exception::Argument<O::User::Settings&>>(
        monitor, Cap::WrongKind, [settings](O::User::Monitor& m) {
            m.settings(*static_cast<O::User::Settings const*>(settings));
        });
}

bool OrvoGetMonitorZoneTarget(const void* monitor, const void** target) {
    return ReadKept<O::Zone::Trainer>(
        monitor, target, Cap::NullOrRefused,
        [](O::Zone::Trainer & m) -> auto const& { return m.target(); });
}

bool OrvoSetMonitorZoneTarget(const void* monitor, const void* target) {
    if (!monitor || !target)
        return Cap::Fail(Cap::NullOrRefused, false);
    return WriteSetting<O::Zone::Trainer, NoRefusal>(
        monitor, Cap::NullOrRefused, [target](O::Zone::Trainer& m) {
            m.target(*static_cast<O::Zone::ZoneTarget const*>(target));
        });
}

bool OrvoGetMonitorCardioProgram(const void* monitor, const void** program) {
    return ReadKept<O::Cardio::Trainer>(
        monitor, program, Cap::WrongKind,
        [](O::Cardio::Trainer & m) -> auto const& { return m.program(); });
}

bool OrvoSetMonitorCardioProgram(const void* monitor, bool active, bool flag, uint8_t goal) {
    if (!monitor)
        return Cap::Fail(Cap::NullOrRefused, false);
    // Checked before the cast: only these goal bytes name a goal or a stop.
    if (goal > 2 && goal != 255)
        return Cap::Fail(Cap::NullOrRefused, false);
    bool const running = active, second = flag;
    return WriteSetting<O::Cardio::Trainer, O::Exception::Argument<O::Cardio::Goal>>(
        monitor, Cap::NullOrRefused, [running, second, goal](O::Cardio::Trainer& m) {
            m.program(running, second, static_cast<O::Cardio::Goal>(goal));
        });
}

bool OrvoGetMonitorVarnelProgram(const void* monitor, const void** program) {
    return ReadKept<O::Varnel::Trainer>(
        monitor, program, Cap::WrongKind,
        [](O::Varnel::Trainer & m) -> auto const& { return m.program(); });
}

bool OrvoSetMonitorVarnelProgram(const void* monitor, const void* const* program) {
    if (!monitor || !program || !*program)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Varnel::Program const& written = *static_cast<O::Varnel::Program const*>(*program);
    return WriteSetting<O::Varnel::Trainer, NoRefusal>(
        monitor, Cap::WrongKind, [&written](O::Varnel::Trainer& m) { m.program(written); });
}

bool OrvoGetMonitorExerciseCollection(const void* monitor, const void** exercises) {
    return ReadKept<O::Exercise::Monitor>(
        monitor, exercises, Cap::WrongKind,
        [](O::Exercise::Monitor & m) -> auto const& { return m.exercises(); });
}

bool OrvoGetMonitorStrengthWorkoutCollection(const void* monitor, const void** workouts) {
    return ReadKept<O::Strength::Trainer>(
        monitor, workouts, Cap::NullOrRefused,
        [](O::Strength::Trainer & m) -> auto const& { return m.workouts(); });
}

bool OrvoGetMonitorWeekSummaryCollection(const void* monitor, const void** weeks) {
    return ReadKept<O::Summary::Logger>(
        monitor, weeks, Cap::WrongKind,
        [](O::Summary::Logger & m) -> auto const& { return m.weeks(); });
}

bool OrvoGetMonitorActivityCollection(const void* monitor, const void** records) {
    return ReadKept<O::Activity::Recorder>(
        monitor, records, Cap::WrongKind,
        [](O::Activity::Recorder & m) -> auto const& { return m.records(); });
}

bool OrvoGetMonitorCalmurCollection(const void* monitor, const void** tests) {
    return ReadKept<O::Calmur::Tester>(
        monitor, tests, Cap::WrongKind,
        [](O::Calmur::Tester & m) -> auto const& { return m.tests(); });
}

bool OrvoGetMonitorAptrixCollection(const void* monitor, const void** tests) {
    return ReadKept<O::Aptrix::Tester>(
        monitor, tests, Cap::WrongKind,
        [](O::Aptrix::Tester & m) -> auto const& { return m.tests(); });
}

} // extern "C"
