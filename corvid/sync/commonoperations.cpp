// The activity monitor's clearing between two wearers: its activity history,
// its activity program, and the user and product defaults.
#include "corvid/sync/commonoperations.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/states.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/sync/programconversions.h"
#include "corvid/sync/usersettings.h"
#include "corvid/web/soap/common.h"

#include "liborvo/activity/activity.h"
#include "liborvo/memory/memory.h"
#include "liborvo/product/monitor.h"
#include "liborvo/system/calendar.h"
#include "liborvo/user/monitor.h"

namespace Common {

namespace {

// The program's start when its bounds form a range, else the default.
Orvo::DateTime commonProgramStart(const Orvo::Activity::Program& program) {
    // value() is read only after usable() has said yes, so a program without a valid range cannot
    // hand on a meaningless start.
    return program.start().usable() ? program.start().value() : Orvo::DateTime();
}

} // namespace

bool removeActivityHistory(HRMLocal* hrmLocal, const Orvo::DateTime& expectedStart,
                           bool keepCurrentDay, int* state, QString* message, int linkType) {
    // True means "go on", not "removed": a second caller in the same run gets it without any
    // device traffic, and so does a null handle.
    if (!hrmLocal || hrmLocal->historyHandled())
        return true;
    Orvo::Monitor::Abstract* monitor = hrmLocal->monitor();
    // Both stay 0 on a unit that has no Auditor interface, and the test for `low` below then skips
    // the removal.
    float low = 0;
    float high = 0;
    if (auto* auditor = dynamic_cast<Orvo::Memory::Auditor*>(monitor)) {
        if (!commonDeviceStep("Connection error in read memory allocation. Message: %0",
                              "Error in read allocation. Message: %0",
                              [&] { auditor->allocation(low, high); }, state, message, linkType))
            return false;
        AppLog::write(0, QStringLiteral("allocation low=%0, high=%1")
                             .arg(QString::number(low, 'g', 6), QString::number(high, 'g', 6)));
    }
    auto* recorder = dynamic_cast<Orvo::Activity::Recorder*>(monitor);
    auto* trainer = dynamic_cast<Orvo::Activity::Trainer*>(monitor);
    // With `low` at 0 there is nothing to remove and the program is not even read; the call still
    // ends as handled.
    if (low > 0 && recorder && trainer) {
        const bool removed = commonDeviceStep(
            "Connection error in remove activity history. Message: %0",
            "Error in remove activity history. Message: %0",
            [&] {
                const Orvo::Activity::Program& program = trainer->program();
                const Orvo::DateTime start = commonProgramStart(program);
                // The year alone decides: a start on 31 December 2000 counts as lapsed, one on 1
                // January 2001 does not.
                const bool lapsed = start.year() <= 2000;
                // Full means that both bounds are exactly 1; low 0.4 with high 1 is not full.
                const bool full = low == 1.0f && high == 1.0f;
                const bool differs = start != expectedStart;
                if (lapsed)
                    AppLog::write(2, QStringLiteral("Program start null."));
                if (!program.active())
                    AppLog::write(2, QStringLiteral("Program not active."));
                if (full)
                    AppLog::write(2, QStringLiteral("Memory full."));
                if (differs)
                    AppLog::write(2, QStringLiteral("Start date differ, new reservation (%0 vs. "
                                                    "%1).")
                                         .arg(clockTimeText(toQDateTime(start)),
                                              clockTimeText(toQDateTime(expectedStart))));
                // One reason is enough for the complete reset. For example, an active program
                // whose start equals the expected one, with low 0.3 and high 0.5, matches none of
                // the four: keepCurrentDay then leads to reset(0), and without it the history
                // stays untouched.
                if (lapsed || !program.active() || differs || full) {
                    AppLog::write(2, QStringLiteral("Removing all activity history"));
                    recorder->reset(1);
                } else if (keepCurrentDay) {
                    AppLog::write(2, QStringLiteral("Removing activity history, expect current "
                                                    "day"));
                    recorder->reset(0);
                }
            },
            state, message, linkType);
        // Returning before the flag is set lets a later call in the same run try the removal
        // again.
        if (!removed)
            return false;
    }
    // Set also when nothing had to be removed, so the allocation and the program are read once per
    // run.
    hrmLocal->setHistoryHandled(true);
    return true;
}

bool removeProgramAndSetDefaults(HRMLocal* hrmLocal, int* state, QString* message, int linkType,
                                 bool force) {
    // As in removeActivityHistory(), true here means that nothing is left to do, also for a null
    // handle.
    if (!hrmLocal || hrmLocal->defaultsWritten())
        return true;
    Orvo::Monitor::Abstract* monitor = hrmLocal->monitor();
    // Program, user and product are handled in this order, and each part is skipped on a unit
    // without its interface. The first failure returns with the flag unset, so a later call starts
    // again from the program.
    if (auto* trainer = dynamic_cast<Orvo::Activity::Trainer*>(monitor)) {
        if (!commonDeviceStep(
                "Connection error in removing program. Message: %0",
                "Error in removing program. Message: %0",
                [&] {
                    const Orvo::Activity::Program& program = trainer->program();
                    // Leaves only the lambda: the step counts as successful and the defaults are
                    // still written. The cancellation phase passes `force`, so there the program
                    // is stopped even when it is not active.
                    if (!program.active() && !force)
                        return;
                    QString note;
                    // The note stays empty for a start that is not usable; the program is stopped
                    // all the same.
                    if (program.start().usable())
                        note = QStringLiteral("tc start date=%0, tc goal=%1")
                                   .arg(clockTimeText(toQDateTime(program.start().value())))
                                   .arg(static_cast<int>(program.goal()));
                    AppLog::write(0, QStringLiteral("Removing activity program: %0.").arg(note));
                    trainer->stop();
                },
                state, message, linkType))
            return false;
    }
    if (auto* user = dynamic_cast<Orvo::User::Monitor*>(monitor)) {
        AppLog::write(0, QStringLiteral("Setting user defaults."));
        // Declared outside the lambda because commonDeviceStep() returns the outcome of the step
        // as a whole, while writeUserSettings() has a result of its own.
        bool written = true;
        if (!commonDeviceStep(
                "Connection error in setting user defaults. Message: %0",
                "Error in setting user defaults. Message: %0",
                [&] {
                    const Orvo::User::Settings settings =
                        defaultUserSettings(hrmLocal->model(), user);
                    written = writeUserSettings(hrmLocal, user, settings,
                                                QDateTime::currentDateTime(), state, message,
                                                linkType, true);
                },
                state, message, linkType))
            return false;
        // A false from writeUserSettings() ends the work only when it also left a state other than
        // done; otherwise the product defaults still follow.
        if (!written && state && *state != Corvid::PHASE_DONE)
            return false;
    }
    if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(monitor)) {
        AppLog::write(0, QStringLiteral("Setting product defaults."));
        if (!commonDeviceStep("Connection error in setting product defaults. Message: %0",
                              "Error in setting product defaults. Message: %0",
                              [&] { product->settings(defaultProductSettings(product)); }, state,
                              message, linkType))
            return false;
    }
    // Reached only when no part failed, so the flag never covers a half-finished clearing.
    hrmLocal->setDefaultsWritten(true);
    return true;
}

} // namespace Common
