// The sync run with scripted phases on a unit mounted on the device-service
// simulator: the total progress, the messages and the summary, every end
// state with the failed-sync counter, transport errors, the start failures,
// a retry that starts at a later phase, a run that waits offline until the
// wizard stops it, and the synchronisation marks the unit receives.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/soap/transformtypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using namespace SyncRunTest;
using Corvid::SyncPhaseState;
using Corvid::SyncProcessState;

// The other units of these tests use 5a 02 and 5a 03. The failed-sync counter is stored per
// address, so distinct addresses keep the tests from changing each other's counts.
const orvodsim::Bytes kRunUnitAddress{0x5a, 0x01};

// The service and the unit are shared by the whole suite, because they are static; the recorder
// belongs to one test and is replaced with each makeRun. Whatever a run leaves on the shared unit,
// such as its failed-sync counter, is therefore still there for the next run unless it is cleared.
class SyncRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        // A failed ASSERT leaves this function at once, so the unit stays null when the service
        // does not start. SetUp checks for that.
        ASSERT_TRUE(service->start());
        unit = service->mount(runMount());
        ASSERT_NE(unit, nullptr);
    }
    static void TearDownTestSuite() {
        delete service;
        // Both pointers are cleared together: the unit was obtained from the service, and no
        // separate delete is made for it.
        service = nullptr;
        unit = nullptr;
    }
    static orvodsim::Mount runMount() {
        return SyncKit::kitMount(1, 1, SyncKit::KitBare, "Kit", kRunUnitAddress);
    }

    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test dereferences a null
        // unit after a failed suite set-up.
        ASSERT_NE(unit, nullptr);
        // The counter outlives a run, and the expectations below count from zero.
        AppSettings::clearSyncCounter(unit->address());
    }

    // A run of the phases on the mounted unit, started at `first`.
    std::unique_ptr<DataSynchronizer> makeRun(const QList<SyncPhase*>& phases,
                                              HRMLocal* device = nullptr) {
        // Without a device the run gets the suite's shared unit. The phases go in as raw pointers
        // that no test deletes; the tests read them back while the run still exists.
        auto run = std::make_unique<DataSynchronizer>(
            nullptr, phases, device ? device : unit, new HRMWeb({}, nullptr, "KIT"),
            Common::getTransformTypes());
        // The recorder is attached before the run starts, so it misses neither the first total nor
        // an early dialog. It replaces the one of the previous run, so a test with two runs must
        // look at the recorder of the first before it makes the second.
        recorder = std::make_unique<RunRecorder>(run.get());
        return run;
    }
    // `first` is the zero-based index of the phase to begin with, not its type. The ASSERT leaves
    // just this helper when the wait fails; the caller carries on with its own expectations.
    void startAndFinish(DataSynchronizer& run, int first = 0) {
        run.resetProgress();
        run.start(first);
        ASSERT_TRUE(waitUntil([this] { return recorder->finished; }));
    }
    // Reads the shared unit's count. Tests with a device of their own ask AppSettings with that
    // device's address instead.
    int counter() const { return AppSettings::syncCounter(unit->address()); }

    static SyncKit::Service* service;
    static HRMLocal* unit;
    std::unique_ptr<RunRecorder> recorder;
};

// Null until SetUpTestSuite has run, which is what the checks for a failed set-up rely on.
SyncKit::Service* SyncRun::service = nullptr;
HRMLocal* SyncRun::unit = nullptr;

TEST_F(SyncRun, TotalIsTheTruncatedMeanOfThePhasePercentages) {
    // 100, 50, 0 gives 50; 100, 100, 50 gives 83.
    auto* first = new ScriptedPhase(0, 1, {done()});
    auto* second = new ScriptedPhase(1, 2, {report(50, Corvid::PHASE_RUNNING), done()});
    // The last argument makes this phase wait for the event loop; the first two play their steps
    // straight through. Both ways of reporting are thus covered in one run.
    auto* third = new ScriptedPhase(2, 3, {report(50, Corvid::PHASE_RUNNING), done()}, true);
    // The reports reach the run directly: the next phase has started before
    // the reporting one returns.
    std::atomic<int> startedInside{-1};
    // Still inside the first phase, this reads how often the second has run. The 1 expected below
    // means the second was started from within the first one's report; -1 would mean that the hook
    // was never called. The value is atomic because the phases run in the run's thread and the
    // test reads it from its own.
    first->afterPlay = [&] { startedInside = second->runs.load(); };
    auto run = makeRun({first, second, third});
    startAndFinish(*run);
    // With three phases the sums are 100, 150, 200, 250 and 300, divided by 3. 200 / 3 is 66.67
    // and must come out as 66, so rounding instead of truncating would fail here.
    EXPECT_EQ(recorder->totals, (QList<int>{33, 50, 66, 83, 100}));
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
    EXPECT_TRUE(recorder->dialogs.isEmpty());
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(startedInside, 1);
    // The phases run in the run's own thread.
    EXPECT_EQ(first->ranIn.load(), run.get());
    EXPECT_EQ(third->ranIn.load(), run.get());
}

TEST_F(SyncRun, EndStatesMessagesAndTheFailedSyncCounter) {
    const QString retry = uiText(173);
    // Each row gives one script per phase and what the run must leave behind. The rows separate
    // three things that could be confused: whether the run counts as failed, whether it shows a
    // summary, and whether it offers a retry. A minor error counts although the run completes, a
    // cancel counts but offers no retry, and a failure without a message counts but shows no
    // dialog.
    const struct {
        const char* what;
        std::vector<std::vector<Step>> scripts;
        SyncProcessState state;
        const char* summary; // null: no summary
        bool retryOffered;
        int counter;
        // The sum of the runs over all phases of the row. For "an error ends the run" it is 2 of
        // 3: the second phase fails, so the third must not start.
        int phasesRun;
    } cases[] = {
        {"all done", {{done()}, {done()}}, Corvid::PROCESS_DONE, nullptr, false, 0, 2},
        {"messages are joined by <br>",
         {{done("one")}, {report(40, Corvid::PHASE_RUNNING, "two"), done("three")}},
         Corvid::PROCESS_DONE_WITH_MESSAGES, "one<br>two<br>three", false, 0, 2},
        {"a minor error counts and goes on",
         {{report(100, Corvid::PHASE_DONE_WITH_ERROR, "minor")}, {done()}},
         Corvid::PROCESS_DONE_WITH_MESSAGES, "minor", false, 1, 2},
        {"an error ends the run",
         {{done("kept")}, {report(0, Corvid::PHASE_ERROR, "broken")}, {done()}},
         Corvid::PROCESS_FAILED, "kept<br>broken", true, 1, 2},
        {"a failure ends the run", {{report(30, Corvid::PHASE_FAILED, "failed")}, {done()}},
         Corvid::PROCESS_FAILED, "failed", true, 1, 1},
        {"a failure without a message shows nothing",
         {{report(30, Corvid::PHASE_FAILED)}, {done()}}, Corvid::PROCESS_FAILED, nullptr, false,
         1, 1},
        {"a cancel ends the run", {{report(50, Corvid::PHASE_CANCELLED, "cancelled")}, {done()}},
         Corvid::PROCESS_CANCELLED, "cancelled", false, 1, 1},
        {"a running report that completes the run",
         {{report(100, Corvid::PHASE_RUNNING)}}, Corvid::PROCESS_DONE, nullptr, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows use the same unit, so without this the failures of earlier rows would add up.
        AppSettings::clearSyncCounter(unit->address());
        QList<SyncPhase*> phases;
        // Holds the same phases as the list above, under the type that gives access to `runs`.
        QList<ScriptedPhase*> scripted;
        for (const auto& script : c.scripts) {
            // Every other phase waits for the event loop, like a web reply.
            auto* phase = new ScriptedPhase(phases.size(), phases.size() + 1, script,
                                            phases.size() % 2 == 1);
            // The size is read before the append, so the phases get the indexes 0, 1, 2 and the
            // types 1, 2, 3. Distinct types keep their results apart.
            phases << phase;
            scripted << phase;
        }
        auto run = makeRun(phases);
        startAndFinish(*run);
        EXPECT_EQ(run->processState(), c.state);
        EXPECT_EQ(counter(), c.counter);
        int ran = 0;
        for (ScriptedPhase* phase : scripted)
            ran += phase->runs;
        EXPECT_EQ(ran, c.phasesRun);
        // A null summary means no dialog at all, not one with an empty text, and leaves nothing
        // more to check for the row.
        if (!c.summary) {
            EXPECT_TRUE(recorder->dialogs.isEmpty());
            continue;
        }
        // Fatal on purpose: first() on an empty list is not allowed.
        ASSERT_EQ(recorder->dialogs.size(), 1);
        const Dialog& summary = recorder->dialogs.first();
        EXPECT_FALSE(summary.modal);
        EXPECT_EQ(summary.title, uiText(36));
        EXPECT_EQ(summary.message, QString::fromUtf8(c.summary));
        // The summary speaks for the whole run, so it names no phase.
        EXPECT_EQ(summary.phase, nullptr);
        if (c.retryOffered)
            EXPECT_EQ(summary.buttons,
                      (QHash<QDialogButtonBox::StandardButton, QString>{
                          {QDialogButtonBox::Retry, retry}}));
        else
            EXPECT_TRUE(summary.buttons.isEmpty());
    }
}

TEST_F(SyncRun, TransportErrorsShowTheirDialogAndCountEvenWhileRunning) {
    // The rows combine the command that comes with the error and the state the phase is left in.
    // After the time-out the run still ends as PROCESS_DONE, not as done with messages, so the
    // error's text is not gathered for a summary.
    const struct {
        Corvid::CVCommand command;
        SyncPhaseState state;
        bool dialog;
        bool retryOffered;
        SyncProcessState end;
    } cases[] = {
        // A reply time-out: the run goes on to its end.
        {Corvid::CMD_NONE, Corvid::PHASE_RUNNING, true, false, Corvid::PROCESS_DONE},
        {Corvid::CMD_BACK_TO_LOGIN, Corvid::PHASE_ERROR, true, true, Corvid::PROCESS_FAILED},
        {Corvid::CMD_QUIET, Corvid::PHASE_ERROR, false, false, Corvid::PROCESS_FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        AppSettings::clearSyncCounter(unit->address());
        // Only a phase whose request is still open reports on.
        std::vector<Step> script{transportError(c.command, c.state, "no reply")};
        if (c.state == Corvid::PHASE_RUNNING)
            script.push_back(done());
        auto* phase = new ScriptedPhase(0, 1, script, true);
        // The transport's error reaches the run directly, inside the phase.
        std::atomic<int> countedInside{-1};
        // Reads the counter while the phase is still playing. The 1 expected below shows that the
        // error is counted when it is reported, not when the run ends.
        phase->afterPlay = [&] { countedInside = counter(); };
        auto run = makeRun({phase});
        startAndFinish(*run);
        // The command is passed on in each case, also for CMD_QUIET, which shows no dialog.
        EXPECT_EQ(recorder->commands, QList<Corvid::CVCommand>{c.command});
        // In the two PHASE_ERROR rows both the transport error and the failed end could count. The
        // total stays at 1, so one run adds one.
        EXPECT_EQ(counter(), 1);
        EXPECT_EQ(countedInside, 1);
        EXPECT_EQ(run->processState(), c.end);
        // One dialog at most: a run that fails through a transport error shows no summary after
        // the error's own dialog.
        ASSERT_EQ(recorder->dialogs.size(), c.dialog ? 1 : 0);
        if (!c.dialog)
            continue;
        const Dialog& shown = recorder->dialogs.first();
        EXPECT_EQ(shown.title, uiText(2));
        EXPECT_EQ(shown.message, QStringLiteral("no reply"));
        EXPECT_EQ(shown.buttons.contains(QDialogButtonBox::Retry), c.retryOffered);
    }
}

TEST_F(SyncRun, AnExceptionOutOfAPhaseEndsTheRunAsAnError) {
    // The phase has already reported progress when it throws, so the exception meets a run that is
    // well under way.
    auto* phase = new ScriptedPhase(0, 1, {report(20, Corvid::PHASE_RUNNING), throwing()});
    auto* never = new ScriptedPhase(1, 2, {done()});
    auto run = makeRun({phase, never});
    startAndFinish(*run);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_FAILED);
    EXPECT_EQ(never->runs, 0);
    EXPECT_EQ(counter(), 1);
    ASSERT_EQ(recorder->dialogs.size(), 1);
    // The user gets the general text and the guidance for the unit's kind of link, the same
    // message that the next test expects for a unit that has gone.
    EXPECT_EQ(recorder->dialogs.first().message,
              uiText(11) + " " + uiConnectionGuidance(unit->linkType()));
}

TEST_F(SyncRun, StartFailuresShowTheirDialogAndRunNoPhase) {
    // A unit that has gone: the guidance while the counter is at most 5.
    const std::vector<unsigned char> goneAddress{0x5a, 0x02};
    CorvidTest::FakeMonitor goneUnit(u"Kit", u"GONE", &goneAddress);
    HRMLocal gone(&goneUnit);
    // Done before the run is made, so the unit is already gone when the run starts.
    gone.invalidate();
    // The two sides of the limit. The choice goes by the count before this failure: at 5 the
    // guidance is still shown although the counter then becomes 6, and at 6 the other text takes
    // over.
    for (int before : {5, 6}) {
        SCOPED_TRACE(before);
        AppSettings::setSyncCounter(gone.address(), before);
        auto* phase = new ScriptedPhase(0, 1, {done()});
        auto run = makeRun({phase}, &gone);
        startAndFinish(*run);
        EXPECT_EQ(phase->runs, 0);
        EXPECT_EQ(run->processState(), Corvid::PROCESS_FAILED);
        EXPECT_EQ(AppSettings::syncCounter(gone.address()), before + 1);
        ASSERT_EQ(recorder->dialogs.size(), 1);
        const Dialog& shown = recorder->dialogs.first();
        EXPECT_EQ(shown.title, uiText(36));
        EXPECT_EQ(shown.message, before <= 5 ? uiText(11) + " " +
                                                   uiConnectionGuidance(gone.linkType())
                                             : uiText(9));
        EXPECT_TRUE(shown.buttons.contains(QDialogButtonBox::Retry));
    }
    // The count is stored in the settings and not in the device object, so it has to be removed by
    // hand.
    AppSettings::clearSyncCounter(gone.address());

    // With no phases there is nothing to start, and the run must fail instead of ending as done.
    // The failures above went to the other address, so the shared unit's counter goes from 0 to 1
    // here. The title also differs from that of the gone unit.
    auto empty = makeRun({});
    startAndFinish(*empty);
    EXPECT_EQ(empty->processState(), Corvid::PROCESS_FAILED);
    EXPECT_EQ(counter(), 1);
    ASSERT_EQ(recorder->dialogs.size(), 1);
    EXPECT_EQ(recorder->dialogs.first().title, uiText(2));
    EXPECT_EQ(recorder->dialogs.first().message, uiText(9));
}

TEST_F(SyncRun, ARetryFromPhaseThreeKeepsTheEarlierResults) {
    // Builds five phases with the indexes 0 to 4 and the types 1 to 5. Each script stores its
    // carried value first, so the phase at index 3 has left its 13 behind even when it then fails.
    auto firstRunPhases = [](bool failAtThree) {
        QList<SyncPhase*> phases;
        for (int i = 0; i < 3; ++i)
            phases << new ScriptedPhase(i, i + 1, {carry(10 + i), done()}, false, 3,
                                        QStringLiteral("result %1").arg(i));
        phases << new ScriptedPhase(
            3, 4,
            {carry(13), failAtThree ? report(10, Corvid::PHASE_ERROR, "lost") : done()}, true,
            2, "fourth");
        phases << new ScriptedPhase(4, 5, {carry(14), done()}, false, 3, "fifth");
        return phases;
    };
    auto first = makeRun(firstRunPhases(true));
    startAndFinish(*first);
    ASSERT_EQ(first->processState(), Corvid::PROCESS_FAILED);
    // The index counts from zero: this is the fourth phase, whose type is 4.
    ASSERT_EQ(first->currentPhase(), 3);
    const auto results = first->phaseResults();
    const auto carried = first->carriedValues();
    // One entry per phase, by index. The last is 0 because that phase never ran, so its script did
    // not get to carry 14.
    EXPECT_EQ(carried, (QList<int>{10, 11, 12, 13, 0}));
    // Results are looked up by phase type, carried values by index: type 1 is the phase at index
    // 0.
    EXPECT_EQ(results.value(1), SyncPhaseOutcome(3, "result 0"));
    // The phase that failed synchronised nothing; the one after it never ran.
    EXPECT_EQ(results.value(4), SyncPhaseOutcome(0, uiText(128)));
    EXPECT_FALSE(results.contains(5));
    // A value other than the run's phases set, to be found again in the retry's own web object.
    first->hrmWeb()->setUnitSystem(1);

    // The retry's phases would report other results for the skipped ones.
    QList<SyncPhase*> again;
    // The 99 and "not run" are markers: either would turn up in the checks below if a skipped
    // phase had been played or its result taken over.
    for (int i = 0; i < 3; ++i)
        again << new ScriptedPhase(i, i + 1, {carry(99), done()}, false, 0, "not run");
    again << new ScriptedPhase(3, 4, {done()}, true, 2, "fourth again");
    again << new ScriptedPhase(4, 5, {done()}, false, 3, "fifth again");
    auto retry = makeRun(again);
    // All three hand-overs come before the start. startAndFinish calls resetProgress after them,
    // so that call must leave the carried values and the results as they are.
    retry->restoreCommonSyncValues(first->hrmWeb());
    retry->setCarriedValues(carried);
    retry->setPhaseResults(results);
    // The value reaches the phase as soon as it is set, before the run starts, so the phase can
    // use it from its first step.
    EXPECT_EQ(static_cast<SyncPhase*>(again.at(3))->carriedValue(), 13);
    startAndFinish(*retry, 3);

    EXPECT_EQ(retry->hrmWeb()->unitSystem(), 1);
    // The three skipped phases count as complete: with the fourth done the total is 400 / 5 = 80,
    // then 500 / 5 = 100. Counting them as zero would give 20 and 40.
    EXPECT_EQ(recorder->totals, (QList<int>{80, 100}));
    EXPECT_EQ(retry->processState(), Corvid::PROCESS_DONE);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<ScriptedPhase*>(again.at(i))->runs, 0);
    const auto kept = retry->phaseResults();
    EXPECT_EQ(kept.value(1), SyncPhaseOutcome(3, "result 0"));
    EXPECT_EQ(kept.value(3), SyncPhaseOutcome(3, "result 2"));
    EXPECT_EQ(kept.value(4), SyncPhaseOutcome(2, "fourth again"));
    EXPECT_EQ(kept.value(5), SyncPhaseOutcome(3, "fifth again"));
    // The retried phases carry nothing new, so the list comes out as it was handed in.
    EXPECT_EQ(retry->carriedValues(), (QList<int>{10, 11, 12, 13, 0}));
}

// What the result table says after a run: a phase that ended keeps its own
// result (which it holds from before it runs), the phase that failed keeps
// what it told went while it ran or else says that it failed, with nothing
// synchronised, and a phase that never ran, or was cancelled, has no entry,
// not even one an earlier run left.
TEST_F(SyncRun, TheResultTableHoldsWhatEachPhaseReached) {
    using Results = QHash<int, SyncPhaseOutcome>;
    // The text an entry gets, with direction 0, when a phase fails without having told a new
    // result.
    const QString failed = uiText(128);
    // `direction` and `result` are what the phase holds before it plays; together they form its
    // entry if it ends well.
    struct Phase {
        int type;
        std::vector<Step> script;
        int direction;
        const char* result;
    };
    // The two rows with tell() show what decides for a failed phase. Telling "1 trainings" over
    // the held "0 trainings" keeps {3, "1 trainings"}; telling "0 trainings" again changes
    // nothing, so the entry becomes {0, failed}. In the row of the retry that fails again, type 1
    // stays from the earlier table because it was skipped, type 2 is replaced, and the types 5 and
    // 8 are dropped because the run did not reach them.
    const struct {
        const char* what;
        std::vector<Phase> phases;
        // A retry's start and the table of the run before it.
        int first;
        Results earlier;
        SyncProcessState end;
        Results results;
    } cases[] = {
        {"the first phase fails, before another of its type",
         {{1, {report(20, Corvid::PHASE_ERROR, "server")}, 1, "version"},
          {1, {done()}, 1, "product"},
          {2, {done()}, 1, "user"},
          {5, {done()}, 3, "0 trainings"}},
         0,
         {},
         Corvid::PROCESS_FAILED,
         {{1, {0, failed}}}},
        {"a phase fails midway",
         {{1, {done()}, 1, "product"},
          {2, {done()}, 1, "user"},
          {5, {report(40, Corvid::PHASE_FAILED, "refused")}, 3, "0 trainings"},
          {6, {done()}, 3, "0 tests"},
          {8, {done()}, 2, "0 targets"}},
         0,
         {},
         Corvid::PROCESS_FAILED,
         {{1, {1, "product"}}, {2, {1, "user"}}, {5, {0, failed}}}},
        {"a phase fails after telling what went",
         {{1, {done()}, 1, "product"},
          {5, {tell("1 trainings"), report(60, Corvid::PHASE_ERROR, "lost")}, 3, "0 trainings"},
          {6, {done()}, 3, "0 tests"}},
         0,
         {},
         Corvid::PROCESS_FAILED,
         {{1, {1, "product"}}, {5, {3, "1 trainings"}}}},
        {"a phase fails after telling again what it held",
         {{5, {tell("0 trainings"), report(60, Corvid::PHASE_FAILED, "lost")}, 3, "0 trainings"}},
         0,
         {},
         Corvid::PROCESS_FAILED,
         {{5, {0, failed}}}},
        {"a phase throws",
         {{1, {done()}, 1, "product"},
          {2, {done()}, 1, "user"},
          {3, {throwing()}, 3, "equipment"},
          {4, {done()}, 3, "sports"}},
         0,
         {},
         Corvid::PROCESS_FAILED,
         {{1, {1, "product"}}, {2, {1, "user"}}, {3, {0, failed}}}},
        {"the first phase cancels the run",
         {{1, {report(50, Corvid::PHASE_CANCELLED)}, 1, "version"},
          {1, {done()}, 1, "product"},
          {2, {done()}, 1, "user"}},
         0,
         {},
         Corvid::PROCESS_CANCELLED,
         {}},
        {"a minor error ends the phase with its result",
         {{1, {report(100, Corvid::PHASE_DONE_WITH_ERROR, "minor")}, 1, "version"},
          {2, {done()}, 1, "user"}},
         0,
         {},
         Corvid::PROCESS_DONE_WITH_MESSAGES,
         {{1, {1, "version"}}, {2, {1, "user"}}}},
        {"a running report that completes the run ends its phase",
         {{4, {report(100, Corvid::PHASE_RUNNING)}, 3, "sports"}},
         0,
         {},
         Corvid::PROCESS_DONE,
         {{4, {3, "sports"}}}},
        {"a retry that fails again keeps no entry of the phases it did not reach",
         {{1, {done()}, 1, "product again"},
          {2, {report(0, Corvid::PHASE_ERROR, "lost")}, 1, "user"},
          {5, {done()}, 3, "3 trainings"},
          {8, {done()}, 2, "2 targets"}},
         1,
         {{1, {1, "product"}}, {2, {0, failed}}, {5, {3, "3 trainings"}}, {8, {2, "2 targets"}}},
         Corvid::PROCESS_FAILED,
         {{1, {1, "product"}}, {2, {0, failed}}}},
        {"a retry at the failed phase of a shared type",
         {{1, {done()}, 1, "version"},
          {1, {done()}, 1, "product"},
          {2, {done()}, 1, "user"}},
         1,
         {{1, {0, failed}}},
         Corvid::PROCESS_DONE,
         {{1, {1, "product"}}, {2, {1, "user"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<SyncPhase*> phases;
        QList<ScriptedPhase*> scripted;
        for (const Phase& phase : c.phases) {
            // Every other phase waits for the event loop, like a web reply.
            auto* made = new ScriptedPhase(phases.size(), phase.type, phase.script,
                                           phases.size() % 2 == 1, phase.direction,
                                           QString::fromUtf8(phase.result));
            phases << made;
            scripted << made;
        }
        auto run = makeRun(phases);
        // A first run starts with an empty table; `earlier` is used in the retry rows alone.
        if (c.first > 0)
            run->setPhaseResults(c.earlier);
        startAndFinish(*run, c.first);
        EXPECT_EQ(run->processState(), c.end);
        // Compares the whole table, so a surplus entry fails as well as a missing or wrong one.
        EXPECT_EQ(run->phaseResults(), c.results);
        // A retry runs no phase before its start.
        for (int i = 0; i < c.first; ++i)
            EXPECT_EQ(scripted[i]->runs, 0) << i;
    }
}

// The table has one entry per type, so the second phase overwrites the first, direction and text
// alike: {1, "version"} becomes {3, "product"}.
TEST_F(SyncRun, TwoPhasesOfOneTypeLeaveTheLaterResult) {
    auto run = makeRun({new ScriptedPhase(0, 1, {done()}, false, 1, "version"),
                        new ScriptedPhase(1, 1, {done()}, false, 3, "product")});
    startAndFinish(*run);
    EXPECT_EQ(run->phaseResults().size(), 1);
    EXPECT_EQ(run->phaseResults().value(1), SyncPhaseOutcome(3, "product"));
}

TEST_F(SyncRun, AnOfflineRunWaitsUntilTheWizardStopsIt) {
    // A unit of its own: its synchronisation marks are this test's only.
    const orvodsim::Mount mount =
        SyncKit::kitMount(2, 2, SyncKit::KitBare, "Kit", orvodsim::Bytes{0x5a, 0x03});
    HRMLocal* device = service->mount(mount);
    ASSERT_NE(device, nullptr);
    AppSettings::clearSyncCounter(device->address());
    // The simulator looks up the marks it received by this identity.
    const auto identity = mount.identity();
    auto* phase = new ScriptedPhase(0, 1, {report(0, Corvid::PHASE_OFFLINE, "offline")}, true);
    auto run = makeRun({phase, new ScriptedPhase(1, 2, {done()})}, device);
    run->resetProgress();
    run->start(0);
    // The offline report gives a total of 0, which is still recorded. A non-empty list therefore
    // tells that the report has reached the run.
    ASSERT_TRUE(waitUntil([this] { return !recorder->totals.isEmpty(); }));
    // The unit was told that a sync runs, and the run still waits.
    ASSERT_TRUE(waitUntil([&] {
        const auto hints = service->sim().hints(identity);
        return hints.synchronizations == 1 && hints.synchronizeLevel == 1;
    }));
    EXPECT_FALSE(recorder->finished);
    // Being offline is not a failure, so it must not move the counter.
    EXPECT_EQ(AppSettings::syncCounter(device->address()), 0);

    // The state passed to stop() becomes the end state of the run.
    run->stop(Corvid::PROCESS_OFFLINE);
    ASSERT_TRUE(waitUntil([this] { return recorder->finished; }));
    EXPECT_EQ(run->processState(), Corvid::PROCESS_OFFLINE);
    // The phase the unit left did not end; the next one never began.
    EXPECT_EQ(run->phaseResults(),
              (QHash<int, SyncPhaseOutcome>{{1, SyncPhaseOutcome(0, uiText(128))}}));
    EXPECT_TRUE(recorder->dialogs.isEmpty());

    // The end of the sync is told when the run goes.
    run.reset();
    // The count includes both marks, the start and the end, hence 2; the level returns from 1 to
    // 0. The mark may arrive after the run is gone, so it is waited for.
    ASSERT_TRUE(waitUntil([&] {
        const auto hints = service->sim().hints(identity);
        return hints.synchronizations == 2 && hints.synchronizeLevel == 0;
    }));
}

TEST_F(SyncRun, AUnitThatRefusesTheSyncMarksDoesNotStopTheRun) {
    // An unmounted monitor refuses synchronizing() and synchronized().
    CorvidTest::FakeMonitor refusing(u"Kit", u"REFUSES");
    // Declared before the run, so that the device outlives it.
    HRMLocal device(&refusing);
    auto* phase = new ScriptedPhase(0, 1, {done()});
    auto run = makeRun({phase}, &device);
    startAndFinish(*run);
    EXPECT_EQ(phase->runs, 1);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
    // The run has to go before the device is invalidated, because the check that follows is about
    // what the run leaves behind. The phase is not touched after this point.
    run.reset();
    // Every reservation of the run was given back.
    device.invalidate();
    EXPECT_FALSE(device.connected());
}

} // namespace
