// What the sync run's tests share: a phase that plays a script of reports
// (at once inside run, or later from the run's event loop), a recorder of
// what a run tells the wizard, a wait for a condition that keeps the test
// thread's events flowing, the test web service with an account that the
// settings point at, a run of given phases to its end, and a watch on the
// application log.
#pragma once

#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/syncphase.h"
#include "tools/soap-server/server.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

// A phase's entry in a failure message: its direction and its result.
inline void PrintTo(const SyncPhaseOutcome& outcome, std::ostream* out) {
    *out << '(' << outcome.first << ", \"" << outcome.second.toStdString() << "\")";
}

namespace SyncRunTest {

// One step of a scripted phase.
struct Step {
    enum Kind { Report, TransportError, Throw, SetCarried, SetResult };
    Kind kind = Report;
    int percent = 0;
    Corvid::SyncPhaseState state = Corvid::PHASE_RUNNING;
    QString message;
    Corvid::CVCommand command = Corvid::CMD_NONE;
};

Step report(int percent, Corvid::SyncPhaseState state, const QString& message = QString());
Step done(const QString& message = QString());
Step transportError(Corvid::CVCommand command, Corvid::SyncPhaseState state,
                    const QString& message);
Step throwing();
Step carry(int value);
// The phase's result message becomes `result`, as a phase tells what went
// while it runs.
Step tell(const QString& result);

class ScriptedPhase : public SyncPhase {
    Q_OBJECT
public:
    // `deferred`: the script plays from the run's event loop after run has
    // returned, as a phase waiting for a web reply does.
    ScriptedPhase(int index, int type, std::vector<Step> script, bool deferred = false,
                  int direction = 1, const QString& result = QString());

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

    std::atomic<int> runs{0};
    std::atomic<QThread*> ranIn{nullptr};
    // Called in the run's thread once the script has played: what the run
    // did while the phase reported shows there.
    std::function<void()> afterPlay;

private:
    void play();
    std::vector<Step> _script;
    bool _deferred;
};

// What the run told the wizard, received in the test's thread.
struct Dialog {
    bool modal = false;
    QHash<QDialogButtonBox::StandardButton, QString> buttons;
    QString title;
    QString message;
    SyncPhase* phase = nullptr;
    QString detailedHeader;
    QString detailedMessage;
};

class RunRecorder : public QObject {
    Q_OBJECT
public:
    // `answer`: the slot through which a phase's question is answered, as
    // the wizard does for the button the user clicks ("SLOT_yes",
    // "SLOT_no"); null leaves every question open.
    explicit RunRecorder(DataSynchronizer* run, const char* answer = nullptr);

    QList<int> totals;
    QList<Dialog> dialogs;
    QList<Corvid::CVCommand> commands;
    QStringList miniMessages;
    bool finished = false;
};

// Processes the test thread's events until `done` holds; false after a
// generous deadline.
bool waitUntil(const std::function<bool()>& done);

// The test web service with one account (password "secret"), which the
// settings and the session's login point at while this lives.
class WebAccount {
public:
    explicit WebAccount(const QString& email);
    ~WebAccount();
    WebAccount(const WebAccount&) = delete;
    WebAccount& operator=(const WebAccount&) = delete;

    // The operation words of the requests that arrived, in order.
    QStringList words() const;

    SoapServer::Server server;
    const QString email;
};

// A run of the given phases on the unit with the run's own web monitors,
// started at its first phase and waited for until its thread has ended. A
// phase that asks the user waits for the answer: `answer` gives it (see
// RunRecorder); without one such a run ends only at the deadline.
// `replyCap`: the transport's bound after the reply wait (0: its own).
struct PhaseRun {
    std::unique_ptr<DataSynchronizer> run;
    std::unique_ptr<RunRecorder> recorder;
    // False when the run did not end before the deadline.
    bool ended = false;
};
PhaseRun runPhases(HRMLocal* unit, const QList<SyncPhase*>& phases,
                   const char* answer = nullptr, int replyCap = 0);

// The last percent, state and message a phase reported, noted in the run's thread
// under a lock of its own (the end of the run's thread is Qt's, which the
// thread checker does not see); -1 before any report.
class PhaseEnd {
public:
    void note(int percent, int state, const QString& message);
    int percent() const;
    int state() const;
    QString message() const;

private:
    mutable std::mutex mutex_;
    int percent_ = -1;
    int state_ = -1;
    QString message_;
};
std::shared_ptr<PhaseEnd> watchPhaseEnd(SyncPhase* phase);

// The lines the application log got while the watch lived.
class LogWatch {
public:
    LogWatch();
    QString added() const;

private:
    QString path_;
    qint64 start_ = 0;
};

} // namespace SyncRunTest
