// The phase base: what a failure of device work turns into, by the kind of
// exception, and the one final report a phase sends.
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/syncphase.h"
#include "liborvo/connection/exception.h"
#include "liborvo/system/exception_templates.h"

#include <QException>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Checks the guard that a phase puts around its device work, and the rule on final reports.
// DeviceWorkPhase hands a test's function to guardDeviceWork and listens to its own signal in the
// same thread, so a report is in its list before work or finish returns. The first test maps
// exception types to a state and a text; the second sends several reports through one phase and
// counts what gets out.
struct Reported {
    int index;
    int percent;
    Corvid::SyncPhaseState state;
    QString message;
};

// A phase whose device work is whatever the test hands it.
class DeviceWorkPhase : public SyncPhase {
public:
    DeviceWorkPhase() : SyncPhase(4, CorvidGlobals::LinkType::Grommet, 3) {
        connect(this, &SyncPhase::SIGNAL_myState, this,
                [this](int index, int percent, Corvid::SyncPhaseState state, QString message) {
                    reports.push_back({index, percent, state, message});
                });
    }
    bool run(HRMLocal*, HRMWeb*) override { return false; }
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

    // True when the body came to its end; false when it threw, in which case the guard has caught
    // the exception and sent the report.
    bool work(const std::function<void()>& body) { return guardDeviceWork("test data", body); }
    void finish(Corvid::SyncPhaseState state) { report(100, state); }

    std::vector<Reported> reports;
};

TEST(SyncPhaseBase, DeviceFailuresBecomeTheirReports) {
    const QString lost = uiText(11) + " " + uiConnectionGuidance(2);
    // Exceptions from outside the library, Qt's two among them, read like a lost link. A refusal
    // by the library has its own text, without connection guidance.
    const struct {
        const char* what;
        std::function<void()> failure;
        Corvid::SyncPhaseState state;
        QString message;
    } cases[] = {
        {"offline", [] { throw Orvo::Connection::Offline(); }, Corvid::PHASE_OFFLINE,
         uiText(10) + " " + uiConnectionGuidance(2)},
        {"link failure", [] { throw Orvo::Connection::Interrupted(); }, Corvid::PHASE_ERROR,
         lost},
        {"library refusal", [] { throw Orvo::Exception::Unsupported<>(); }, Corvid::PHASE_ERROR,
         uiText(9)},
        {"concurrent", [] { throw QException(); }, Corvid::PHASE_ERROR, lost},
        {"concurrent unhandled", [] { throw QUnhandledException(); }, Corvid::PHASE_ERROR, lost},
        {"anything else", [] { throw std::runtime_error("x"); }, Corvid::PHASE_ERROR, lost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new phase for each case: after one PHASE_ERROR the same phase would send no further
        // error, and the count of one would fail.
        DeviceWorkPhase phase;
        EXPECT_FALSE(phase.work(c.failure));
        ASSERT_EQ(phase.reports.size(), 1u);
        EXPECT_EQ(phase.reports[0].index, 4);
        EXPECT_EQ(phase.reports[0].percent, 0);
        EXPECT_EQ(phase.reports[0].state, c.state);
        EXPECT_EQ(phase.reports[0].message, c.message);
    }
    DeviceWorkPhase fine;
    EXPECT_TRUE(fine.work([] {}));
    EXPECT_TRUE(fine.reports.empty());
}

TEST(SyncPhaseBase, OnlyTheFirstFinalReportGoesOut) {
    DeviceWorkPhase phase;
    // Offline is not final: the run waits, and the phase may still end.
    phase.work([] { throw Orvo::Connection::Offline(); });
    phase.finish(Corvid::PHASE_CANCELLED);
    // Cancelled was final, so neither this nor the late error goes out: of four attempts, offline
    // and cancelled remain.
    phase.finish(Corvid::PHASE_DONE);
    phase.work([] { throw std::runtime_error("late"); });
    ASSERT_EQ(phase.reports.size(), 2u);
    EXPECT_EQ(phase.reports[1].state, Corvid::PHASE_CANCELLED);
}

} // namespace
