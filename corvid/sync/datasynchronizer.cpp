// The sync run: its thread body, the progress and messages of its phases,
// its end states, the dialogs it asks the wizard for and the failed-sync
// counter.
#include "corvid/sync/datasynchronizer.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/syncphase.h"
#include "corvid/web/monitor/abstract.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/soapprovider.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/exception.h"

#include <QDateTime>
#include <QMetaObject>
#include <QSet>

namespace {

using SyncDialogButtons = QHash<QDialogButtonBox::StandardButton, QString>;

SyncDialogButtons syncRetryButton() {
    return SyncDialogButtons{{QDialogButtonBox::Retry, uiText(173)}};
}

// The web handle and its monitors, which it does not parent, go together.
void moveWebSide(HRMWeb* web, QThread* thread) {
    // Lets the constructor and run() call this without checking for a web handle.
    if (!web)
        return;
    web->moveToThread(thread);
    for (Corvid::Monitor::Abstract* monitor : web->monitors())
        if (monitor)
            monitor->moveToThread(thread);
}

// Telling the unit where a sync begins or ends must not end the run: a
// unit that has gone throws.
void tellDevice(HRMLocal* hrmLocal, bool begins) {
    // The handle is used unchecked: both callers, run() and the destructor, test it first.
    Orvo::Monitor::Abstract* monitor = hrmLocal->monitor();
    if (!monitor)
        return;
    try {
        if (begins)
            monitor->synchronizing();
        else
            monitor->synchronized();
    } catch (const Orvo::Exception::Abstract& e) {
        AppLog::write(1, QStringLiteral("Could not tell the training computer that the "
                                        "synchronization %0: %1")
                             .arg(begins ? QStringLiteral("begins") : QStringLiteral("ends"),
                                  QString::fromLatin1(e.name())));
    } catch (...) {
        AppLog::write(1, QStringLiteral("Could not tell the training computer that the "
                                        "synchronization %0")
                             .arg(begins ? QStringLiteral("begins") : QStringLiteral("ends")));
    }
}

} // namespace

// Takes ownership of the phases and the web handle, which the destructor deletes; the device
// handle is only reserved and released. Phases, relay and web side move to the new thread, so
// queued calls to them run in the event loop of run(). The synchronizer object itself stays in its
// creator's thread, which is why the phases are connected to it directly: a queued connection
// would run its slots over there.
DataSynchronizer::DataSynchronizer(QObject* parent, const QList<SyncPhase*>& phases,
                                   HRMLocal* hrmLocal, HRMWeb* hrmWeb,
                                   const Transform::Types* types)
    : QThread(parent),
      _phases(phases),
      _hrmLocal(hrmLocal),
      _hrmWeb(hrmWeb),
      _types(types),
      _phaseCount(phases.size()),
      _percents(phases.size(), 0),
      _reached(phases.size(), NotStarted),
      _resultsAtStart(phases.size()),
      _relay(new QObject) {
    // Qt can pass a SyncPhase* through a queued signal only when the type is registered.
    qRegisterMetaType<SyncPhase*>("SyncPhase*");
    AppLog::write(0, QStringLiteral(" ------ DataSynchronizer - constructor"));
    // The relay exists to have an object in the run's thread: stop() posts its work to it from
    // other threads.
    _relay->moveToThread(this);
    for (SyncPhase* phase : _phases) {
        if (!phase)
            continue;
        phase->moveToThread(this);
        // Direct means that SLOT_advanceState() runs inside the phase's own report, and so does
        // the start of the next phase. A phase must therefore expect that others have run by the
        // time its report returns.
        connect(phase, &SyncPhase::SIGNAL_myState, this, &DataSynchronizer::SLOT_advanceState,
                Qt::DirectConnection);
        connect(phase, &SyncPhase::SIGNAL_wizCommand, this, &DataSynchronizer::SIGNAL_wizCommand,
                Qt::DirectConnection);
        connect(phase, &SyncPhase::SIGNAL_showDialog, this, &DataSynchronizer::SIGNAL_showDialog,
                Qt::DirectConnection);
        connect(phase, &SyncPhase::SIGNAL_miniMessage, this,
                &DataSynchronizer::SIGNAL_miniMessage, Qt::DirectConnection);
        connect(phase, &SyncPhase::SIGNAL_saveChangedCommonSyncValues, this,
                &DataSynchronizer::SIGNAL_saveChangedCommonSyncValues, Qt::DirectConnection);
    }
    moveWebSide(_hrmWeb, this);
}

DataSynchronizer::~DataSynchronizer() {
    AppLog::write(0, QStringLiteral("~~~~~~ DataSynchronizer::~DataSynchronizer"));
    // A QThread must not go while it runs; the wizard deletes after
    // finished(), this is for an owner that does not.
    if (isRunning()) {
        // quit() only asks the event loop to end. The wait() is what makes it safe to delete the
        // phases below, as run() still uses them until it returns.
        quit();
        wait();
    }
    // Balances the single reserve() in run(), however often the run was started. A unit that is no
    // longer connected is released without being told.
    if (_hrmLocal && _reserved) {
        if (_hrmLocal->connected()) {
            AppLog::write(0, QStringLiteral("send 'synchronized()' message to monitor"));
            tellDevice(_hrmLocal, false);
        }
        _hrmLocal->release();
    }
    qDeleteAll(_phases);
    delete _relay;
    // The transfer row may still read the handle through a queued signal
    // of the run, so it goes with the run rather than with the transport.
    delete _hrmWeb;
}

void DataSynchronizer::restoreCommonSyncValues(const HRMWeb* saved) {
    if (saved && _hrmWeb)
        _hrmWeb->setUnitSystem(saved->unitSystem());
}

void DataSynchronizer::setCarriedValues(const QList<int>& values) {
    // The list may be shorter than the phases: those past its end keep the value they have.
    _carriedValues = values;
    for (int i = 0; i < _phases.size() && i < values.size(); ++i)
        if (_phases.at(i))
            _phases.at(i)->setCarriedValue(values.at(i));
}

void DataSynchronizer::setUnansweredSaves(const QHash<int, QList<QDateTime>>& saves) {
    _unansweredSaves = saves;
    // value() gives an empty list for an index without an entry, which clears what the phase may
    // still hold.
    for (int i = 0; i < _phases.size(); ++i)
        if (_phases.at(i))
            _phases.at(i)->setUnansweredSaves(saves.value(i));
}

void DataSynchronizer::setPhaseResults(const QHash<int, SyncPhaseOutcome>& results) {
    _phaseResults = results;
}

void DataSynchronizer::resetProgress() {
    _currentPhase = 0;
    _percents.fill(0);
}

void DataSynchronizer::start(int firstPhase) {
    if (isRunning()) {
        // Called from another thread this only queues the stop, so the old run may go on for a
        // while.
        stop(Corvid::PROCESS_DONE);
        // QThread::start does nothing while the thread runs.
        wait();
        // Both are cleared after the wait because the old run writes them until it ends.
        // `_firstPhase` below has to wait as well, since stopHere() reads it to know which phases
        // belong to the run.
        _currentPhase = 0;
        _percents.fill(0);
    }
    _firstPhase = firstPhase;
    QThread::start(QThread::InheritPriority);
}

void DataSynchronizer::stop(Corvid::SyncProcessState state) {
    // stopHere() reads the phases and rewrites the result lists, which the run's thread uses too,
    // so a call from elsewhere is handed over to that thread. From the run itself, or when no run
    // is active, it is done at once.
    if (QThread::currentThread() != this && isRunning()) {
        QMetaObject::invokeMethod(
            _relay, [this, state] { stopHere(state); }, Qt::QueuedConnection);
        return;
    }
    stopHere(state);
}

void DataSynchronizer::stopHere(Corvid::SyncProcessState state) {
    // A failing phase brings two calls, one from SLOT_handleError() and one from
    // SLOT_advanceState(). The steps below can be repeated without harm, and the last state given
    // is the one that stays.
    _processState = state;
    // A phase's result message is its text for having synchronised, set
    // before it runs: only a phase that ended may show it as it stands. One
    // that began and did not end failed: it shows the result it set while
    // running (what went before the failure, as the exercise phase counts
    // its uploads), or else its failure. One that never ran (or was
    // cancelled) says nothing, and no earlier run's entry may speak for it,
    // unless a phase of the same type ran in this run.
    QSet<int> typesRan;
    // The types are collected in a pass of their own because a phase must know about later ones
    // too. If type 7 was cancelled at index 1 but ended at index 4, index 1 must not remove the
    // entry that type 7 gets in this run.
    for (int i = qMax(_firstPhase, 0); i < _phases.size(); ++i) {
        const PhaseReach reached = _reached.value(i, NotStarted);
        if (_phases.at(i) && reached != NotStarted && reached != Cancelled)
            typesRan.insert(_phases.at(i)->phaseType());
    }
    for (int i = qMax(_firstPhase, 0); i < _phases.size(); ++i) {
        SyncPhase* phase = _phases.at(i);
        if (!phase)
            continue;
        PhaseReach reached = _reached.value(i, NotStarted);
        // A phase whose report brought the run to 100 % ends with it.
        if (reached == Started && (state == Corvid::PROCESS_DONE ||
                                   state == Corvid::PROCESS_DONE_WITH_MESSAGES))
            reached = Ended;
        const SyncPhaseOutcome own(phase->syncDirection(), phase->resultMessage());
        switch (reached) {
        case Ended:
            _phaseResults.insert(phase->phaseType(), own);
            break;
        case Started:
        case Failed:
            _phaseResults.insert(phase->phaseType(),
                                 own.second != _resultsAtStart.value(i)
                                     ? own
                                     : SyncPhaseOutcome(0, uiText(128)));
            break;
        case NotStarted:
        case Cancelled:
            if (!typesRan.contains(phase->phaseType()))
                _phaseResults.remove(phase->phaseType());
            break;
        }
        // A list shorter than the index is filled up, so each value stays at
        // its phase's index.
        while (_carriedValues.size() < i)
            _carriedValues.append(0);
        // With `_firstPhase` 2 and an empty list, the loop above has appended two zeros and the
        // value is appended at index 2. An index that is already there is overwritten.
        if (i < _carriedValues.size())
            _carriedValues[i] = phase->carriedValue();
        else
            _carriedValues.append(phase->carriedValue());
        const QList<QDateTime> unanswered = phase->unansweredSaves();
        // Removing the entry, rather than storing an empty list, keeps only phases with open saves
        // in the hash.
        if (unanswered.isEmpty())
            _unansweredSaves.remove(i);
        else
            _unansweredSaves.insert(i, unanswered);
    }
    AppLog::write(0, QStringLiteral("DataSynchronizer::stop, iTotalPercents = %0, state = %1")
                         .arg(totalPercent())
                         .arg(static_cast<int>(state)));
    // May come before exec(), when a phase ends the run from within its own run(). QThread
    // remembers the request, and exec() then returns at once.
    quit();
}

int DataSynchronizer::totalPercent() const {
    if (_phaseCount == 0)
        return 0;
    int sum = 0;
    for (int percent : _percents)
        sum += percent;
    // Integer division rounds down, so 100 is reached only when all phases stand at 100: 100, 100
    // and 99 give 299 / 3 = 99.
    return sum / _phaseCount;
}

bool DataSynchronizer::startPhase(int index) {
    // False tells SLOT_advanceState() that no phase follows, which ends the run. A null entry in
    // the list has the same effect as the end of the list.
    if (index < 0 || index >= _phases.size() || !_phases.at(index))
        return false;
    Common::setServerData(QString());
    _currentPhase = index;
    SyncPhase* phase = _phases.at(index);
    // Set before run(), since the phase may report from within it: that report writes `_reached`
    // as well and would otherwise be overwritten with Started.
    _reached[index] = Started;
    // stopHere() compares with this text to tell whether a failed phase set a result of its own.
    _resultsAtStart[index] = phase->resultMessage();
    // Nothing may leave into the run's event loop; the phase's own catches
    // come first, this is the last row of them.
    bool failed = false;
    try {
        phase->run(_hrmLocal, _hrmWeb);
    } catch (...) {
        AppLog::write(0, QStringLiteral("... Exception"));
        failed = true;
    }
    if (failed) {
        const int linkType = _hrmLocal ? _hrmLocal->linkType() : 0;
        // Handled like a failure the phase reported itself: it is counted, shown and ends the run.
        SLOT_advanceState(index, 0, Corvid::PHASE_ERROR,
                          uiText(11) + QLatin1Char(' ') + uiConnectionGuidance(linkType));
    }
    // True even after an exception. The nested report has already stopped the run as failed, and
    // false would make the calling SLOT_advanceState() stop it again with a done state over the
    // failed one.
    return true;
}

void DataSynchronizer::run() {
    AppLog::write(0, QStringLiteral("DataSynchronizer::run() "));
    // Messages and reach belong to one run. The percentages are not cleared here, as a run may
    // start at a later phase.
    _messages.clear();
    _reached.fill(NotStarted);
    // A value the service sends in every reply is noted once a run.
    Common::beginRunNotes();
    AppSettings::setTimeZoneOffset(timeZoneOffsetMinutes(QDateTime::currentDateTime()));

    // Lives on this frame, and so in the run's thread. The phases hold a bare pointer to it, which
    // is taken back before the function returns.
    DataTransferProvider provider(_types, _hrmWeb, _hrmLocal);
    if (_replyCap > 0)
        provider.soapProvider()->setReplyCap(_replyCap);
    connect(&provider, &DataTransferProvider::SIGNAL_connectionError, this,
            &DataSynchronizer::SLOT_connectionError, Qt::DirectConnection);
    for (SyncPhase* phase : _phases)
        if (phase)
            phase->setProvider(&provider);

    if (_hrmLocal && _hrmLocal->connected()) {
        _processState = Corvid::PROCESS_RUNNING;
        AppLog::write(0, QStringLiteral("send 'synchronizing()' message to monitor"));
        // A restarted run keeps the reservation it has, so the destructor's one release() matches.
        if (!_reserved) {
            _hrmLocal->reserve();
            _reserved = true;
        }
        tellDevice(_hrmLocal, true);
        if (_phases.isEmpty()) {
            showStartFailure(uiText(2), uiText(9));
            SLOT_handleError(Corvid::PHASE_ERROR);
        } else {
            // Phases before the first one count as complete, or the total could never reach 100.
            // Starting at index 2 of four phases, with the others at 0, the total begins at 200 /
            // 4 = 50.
            for (int i = 0; i < _firstPhase && i < _percents.size(); ++i)
                _percents[i] = 100;
            startPhase(_firstPhase);
            // Keeps the thread alive for the replies that drive the phases, until stopHere() calls
            // quit().
            exec();
        }
    } else {
        QString message = uiText(9);
        const QString address = _hrmLocal ? _hrmLocal->address() : QString();
        // The counter is read before SLOT_handleError() raises it. At 5 the user still gets the
        // connection guidance, and the next failed start finds 6 and shows the general text.
        if (AppSettings::syncCounter(address) <= 5)
            message = uiText(11) + QLatin1Char(' ') +
                      uiConnectionGuidance(_hrmLocal ? _hrmLocal->linkType() : 0);
        showStartFailure(uiText(36), message);
        SLOT_handleError(Corvid::PHASE_ERROR);
    }
    // Phases are done with the transport before it goes with this frame.
    for (SyncPhase* phase : _phases)
        if (phase)
            phase->setProvider(nullptr);
    // Only the thread an object lives in may move it elsewhere, so the web side has to be handed
    // back to the synchronizer's thread here, while this one still runs.
    moveWebSide(_hrmWeb, thread());
}

void DataSynchronizer::showStartFailure(const QString& title, const QString& message) {
    emit SIGNAL_showDialog(false, syncRetryButton(), title, message, QString(), QString(),
                           nullptr);
}

void DataSynchronizer::showSummary() {
    // Relies on the failure having been handled already: SLOT_advanceState() calls
    // SLOT_handleError(), which sets the failed state, before it comes here. After a cancelled or
    // completed run the dialog has no retry button.
    const bool retry = _processState == Corvid::PROCESS_FAILED ||
                       _processState == Corvid::PROCESS_OFFLINE;
    emit SIGNAL_showDialog(false, retry ? syncRetryButton() : SyncDialogButtons(), uiText(36),
                           _messages.join(QString()), QString(), QString(), nullptr);
}

void DataSynchronizer::SLOT_advanceState(int phaseIndex, int phaseCompletePercentage,
                                         Corvid::SyncPhaseState phaseState, QString message) {
    AppLog::write(0, QStringLiteral("DataSynchronizer::SLOT_advanceState, iPhase=%0, prg=%1")
                         .arg(phaseIndex)
                         .arg(phaseCompletePercentage));
    // An ended phase counts as 100 whatever percentage it reported, with or without an error; a
    // failed one keeps the figure it gave.
    if (phaseIndex >= 0 && phaseIndex < _percents.size())
        _percents[phaseIndex] = (phaseState == Corvid::PHASE_DONE ||
                                 phaseState == Corvid::PHASE_DONE_WITH_ERROR)
                                    ? 100
                                    : phaseCompletePercentage;
    if (phaseIndex >= 0 && phaseIndex < _reached.size()) {
        switch (phaseState) {
        case Corvid::PHASE_DONE:
        case Corvid::PHASE_DONE_WITH_ERROR:
            _reached[phaseIndex] = Ended;
            break;
        case Corvid::PHASE_FAILED:
        case Corvid::PHASE_ERROR:
            _reached[phaseIndex] = Failed;
            break;
        case Corvid::PHASE_CANCELLED:
            _reached[phaseIndex] = Cancelled;
            break;
        // Neither state ends the phase, so it stays Started, and stopHere() judges it by the state
        // of the whole run.
        case Corvid::PHASE_RUNNING:
        case Corvid::PHASE_OFFLINE:
            break;
        }
    }
    // Taken before the next phase starts, because a phase that reports from within its run()
    // enters this slot again. With two phases, the first one's end gives 50; if the second ends at
    // once, the inner call sees 100 and stops the run, while the outer one still holds 50 and
    // leaves it alone.
    const int total = totalPercent();
    emit SIGNAL_updateSyncPercentages(total);

    if (!message.isEmpty()) {
        // The break is an entry of its own because showSummary() joins the list without a
        // separator.
        if (!_messages.isEmpty())
            _messages.append(QStringLiteral("<br>"));
        _messages.append(message);
    }

    bool goOn = true;
    // A running or offline report that completes the run ends it as done.
    Corvid::SyncProcessState endCode = Corvid::PROCESS_DONE;
    switch (phaseState) {
    case Corvid::PHASE_DONE_WITH_ERROR:
        // Only raises the failure counter: this state falls into the default branch there, so the
        // run goes on with the next phase.
        SLOT_handleError(phaseState);
        Q_FALLTHROUGH();
    case Corvid::PHASE_DONE:
        goOn = startPhase(phaseIndex + 1);
        if (goOn)
            endCode = Corvid::PROCESS_RUNNING;
        else
            endCode = _messages.isEmpty() ? Corvid::PROCESS_DONE
                                          : Corvid::PROCESS_DONE_WITH_MESSAGES;
        break;
    case Corvid::PHASE_FAILED:
    case Corvid::PHASE_ERROR:
        goOn = false;
        // Comes before the summary below, which offers a retry only once the failed state is set.
        SLOT_handleError(phaseState);
        endCode = Corvid::PROCESS_FAILED;
        break;
    case Corvid::PHASE_CANCELLED:
        goOn = false;
        SLOT_handleError(phaseState);
        endCode = Corvid::PROCESS_CANCELLED;
        break;
    case Corvid::PHASE_RUNNING:
    case Corvid::PHASE_OFFLINE:
        break;
    }

    // Either condition is enough: a running report can bring the total to 100, and a failure ends
    // the run at any total.
    if (total == 100 || !goOn) {
        if (!_messages.isEmpty())
            showSummary();
        stop(endCode);
    }
}

void DataSynchronizer::SLOT_handleError(Corvid::SyncPhaseState phaseState) {
    const QString address = _hrmLocal ? _hrmLocal->address() : QString();
    // Counted per unit address and per call, not per run: two phases that end with an error in the
    // same run add 2.
    const int counter = AppSettings::syncCounter(address) + 1;
    AppSettings::setSyncCounter(address, counter);
    AppLog::write(0, QStringLiteral("increased failed sync attempt counter. counter now = %0")
                         .arg(counter));
    switch (phaseState) {
    case Corvid::PHASE_OFFLINE:
    case Corvid::PHASE_FAILED:
    case Corvid::PHASE_ERROR:
        stop(Corvid::PROCESS_FAILED);
        break;
    case Corvid::PHASE_CANCELLED:
        stop(Corvid::PROCESS_CANCELLED);
        break;
    // A running or done-with-error state is counted but does not stop the run.
    default:
        break;
    }
}

void DataSynchronizer::SLOT_connectionError(Corvid::CVCommand command,
                                            Corvid::SyncPhaseState phaseState, QString message,
                                            QString detailedHeader, QString detailedMessage) {
    // The command goes out before the dialog, and for CMD_QUIET too; that command suppresses only
    // the dialog, not the counting or the stop below.
    emit SIGNAL_wizCommand(command);
    if (command != Corvid::CMD_QUIET)
        emit SIGNAL_showDialog(false,
                               phaseState != Corvid::PHASE_RUNNING ? syncRetryButton() : SyncDialogButtons(),
                               uiText(2), message, detailedHeader, detailedMessage, nullptr);
    // An offline state ends the run as failed here, whereas the same state reported by a phase
    // through SLOT_advanceState() lets it go on.
    SLOT_handleError(phaseState);
}
