// The scripted phase, the recorder of a run's signals and the wait.
#include "corvid/sync/tests/syncrun.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/transformtypes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMetaObject>
#include <QSslCertificate>

#include <stdexcept>
#include <utility>

namespace SyncRunTest {

// Scripts a synchronisation run and collects what comes of it. The step builders fill a Step,
// ScriptedPhase plays its steps, and RunRecorder gathers the run's signals in the test's thread,
// answering questions on the way if asked to. runPhases joins these: it builds the run, connects
// the recorder, starts the thread and turns the test's event loop until the end. WebAccount
// changes application-wide settings and clears them when it goes, so the lifetimes of two must not
// overlap.
Step report(int percent, Corvid::SyncPhaseState state, const QString& message) {
    Step step;
    step.percent = percent;
    step.state = state;
    step.message = message;
    return step;
}

Step done(const QString& message) {
    return report(100, Corvid::PHASE_DONE, message);
}

Step transportError(Corvid::CVCommand command, Corvid::SyncPhaseState state,
                    const QString& message) {
    Step step = report(0, state, message);
    step.kind = Step::TransportError;
    step.command = command;
    return step;
}

Step throwing() {
    Step step;
    step.kind = Step::Throw;
    return step;
}

// The value travels in percent, which play copies to the phase's carried value; no report goes
// out.
Step carry(int value) {
    Step step;
    step.kind = Step::SetCarried;
    step.percent = value;
    return step;
}

Step tell(const QString& result) {
    Step step;
    step.kind = Step::SetResult;
    step.message = result;
    return step;
}

ScriptedPhase::ScriptedPhase(int index, int type, std::vector<Step> script, bool deferred,
                             int direction, const QString& result)
    : SyncPhase(index, CorvidGlobals::LinkType::Ferrule, type),
      _script(std::move(script)),
      _deferred(deferred) {
    _syncDirection = direction;
    _resultMessage = result;
}

// Returns true while the script is still to come, false once it has been played. The counter and
// the thread are noted first, so they hold even when a step throws.
bool ScriptedPhase::run(HRMLocal*, HRMWeb*) {
    ++runs;
    ranIn = QThread::currentThread();
    if (_deferred) {
        // Queued to the phase itself, so the script plays in the thread the phase lives in, once
        // that thread's event loop gets to it.
        QMetaObject::invokeMethod(this, [this] { play(); }, Qt::QueuedConnection);
        return true;
    }
    play();
    return false;
}

void ScriptedPhase::play() {
    for (const Step& step : _script) {
        switch (step.kind) {
        case Step::Report:
            emit SIGNAL_myState(_phaseIndex, step.percent, step.state, step.message);
            break;
        case Step::TransportError:
            emit _provider->SIGNAL_connectionError(step.command, step.state, step.message,
                                                   QStringLiteral("header"),
                                                   QStringLiteral("detail"));
            break;
        case Step::Throw:
            // Leaves play at once: later steps and afterPlay are skipped. Without deferral the
            // exception passes through run to its caller.
            throw std::runtime_error("scripted failure");
        case Step::SetCarried:
            _carriedValue = step.percent;
            break;
        case Step::SetResult:
            _resultMessage = step.message;
            break;
        }
    }
    if (afterPlay)
        afterPlay();
}

// The recorder is the context of these connections, so what the run's thread emits is queued and
// reaches the lists while the test's thread processes events. The answer is kept as a pointer and
// must outlive the recorder, as a string literal does.
RunRecorder::RunRecorder(DataSynchronizer* run, const char* answer) {
    connect(run, &DataSynchronizer::SIGNAL_updateSyncPercentages, this,
            [this](int total) { totals << total; });
    connect(run, &DataSynchronizer::SIGNAL_showDialog, this,
            [this, answer](bool modal, QHash<QDialogButtonBox::StandardButton, QString> buttons,
                           QString title, QString message, QString detailedHeader,
                           QString detailedMessage, SyncPhase* phase) {
                dialogs << Dialog{modal, buttons, title, message, phase, detailedHeader,
                                  detailedMessage};
                // Queued into the phase's thread, as the wizard's button
                // click reaches it; the run keeps its phases until it is
                // deleted.
                if (answer && phase &&
                    phase->metaObject()->indexOfSlot(QByteArray(answer) + "()") >= 0)
                    QMetaObject::invokeMethod(phase, answer, Qt::QueuedConnection);
            });
    connect(run, &DataSynchronizer::SIGNAL_wizCommand, this,
            [this](Corvid::CVCommand command) { commands << command; });
    connect(run, &DataSynchronizer::SIGNAL_miniMessage, this,
            [this](QString message) { miniMessages << message; });
    // Queued behind the signals the run's thread sent before, so once this flag is set those have
    // been recorded.
    connect(run, &QThread::finished, this, [this] { finished = true; });
}

bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Asked again, so a condition met in the last round counts even when the deadline passed
    // during it.
    return done();
}

WebAccount::WebAccount(const QString& email) : email(email) {
    server.start();
    server.addAccount(email, QStringLiteral("secret"));
    AppSettings::resetOverrides();
    AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
    AppSettings::setSoapHost(server.url());
    AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
}

// Runs before the server member is destroyed, so the settings stop pointing at it while it still
// exists.
WebAccount::~WebAccount() {
    AppSettings::resetOverrides();
    AppSettings::setExtraCaCertificates({});
    AppSettings::clearSessionCredentials();
}

QStringList WebAccount::words() const {
    QStringList out;
    for (const SoapServer::Request& request : server.requests())
        out << request.word();
    return out;
}

PhaseRun runPhases(HRMLocal* unit, const QList<SyncPhase*>& phases, const char* answer,
                   int replyCap) {
    PhaseRun out;
    out.run = std::make_unique<DataSynchronizer>(
        nullptr, phases, unit, DataSynchronizerFactory::createWebMonitors(nullptr, unit),
        Common::getTransformTypes());
    // Connected before start, or early signals would be missed. In PhaseRun it stands after run
    // and so is destroyed first.
    out.recorder = std::make_unique<RunRecorder>(out.run.get(), answer);
    out.run->setReplyCap(replyCap);
    out.run->resetProgress();
    out.run->start(0);
    RunRecorder* recorder = out.recorder.get();
    out.ended = waitUntil([recorder] { return recorder->finished; });
    return out;
}

// Call it before the run starts, or early reports are missed. The connection shares ownership of
// the result, so the caller may drop its pointer at any time.
std::shared_ptr<PhaseEnd> watchPhaseEnd(SyncPhase* phase) {
    auto end = std::make_shared<PhaseEnd>();
    // Direct: noted in the run's thread, read after the thread has ended.
    QObject::connect(phase, &SyncPhase::SIGNAL_myState,
                     [end](int, int percent, Corvid::SyncPhaseState state,
                           const QString& message) {
                         end->note(percent, static_cast<int>(state), message);
                     });
    return end;
}

// Writes the three values under one lock. The getters lock one by one, so values read during the
// run could come from two reports; read them after its end.
void PhaseEnd::note(int percent, int state, const QString& message) {
    std::lock_guard<std::mutex> hold(mutex_);
    percent_ = percent;
    state_ = state;
    message_ = message;
}

int PhaseEnd::percent() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return percent_;
}

int PhaseEnd::state() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return state_;
}

QString PhaseEnd::message() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return message_;
}

LogWatch::LogWatch() {
    // One file for the whole program: opening another would cut off the
    // watches that read this one.
    static const QString path = AppLog::open(QStringLiteral("_synctestslog.txt"),
                                             QStringLiteral("test"), QStringLiteral("1"));
    path_ = path;
    QFile file(path_);
    start_ = file.size();
}

// Reads from the mark to the file's present end, so a later call also returns the lines added
// since. A file that cannot be opened gives an empty string.
QString LogWatch::added() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    file.seek(start_);
    return QString::fromUtf8(file.readAll());
}

} // namespace SyncRunTest
