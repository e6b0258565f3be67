// One synchronisation of one training computer with the web service, run in
// a thread of its own: the thread body tells the unit that a sync begins and
// runs the phases one after another; the slots, called directly from the
// phases in that thread, add up progress and messages and decide when the
// run goes on, stops and what the user is told.
#pragma once

#include "corvid/ground/states.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

class HRMLocal;
class HRMWeb;
class SyncPhase;

namespace Transform {
class Types;
}

// A phase's sync direction and result message.
using SyncPhaseOutcome = QPair<int, QString>;

class DataSynchronizer : public QThread {
    Q_OBJECT
public:
    // Takes the phases and, for deletion, the web handle; the device handle
    // and the type model stay their owners'.
    DataSynchronizer(QObject* parent, const QList<SyncPhase*>& phases, HRMLocal* hrmLocal,
                     HRMWeb* hrmWeb, const Transform::Types* types);
    ~DataSynchronizer() override;

    // For a retry, before the start: the unit system kept from the earlier
    // run's web handle, the carried value of each phase, what each phase
    // sent without a reply that no check settled (by phase index) and the
    // result table.
    void restoreCommonSyncValues(const HRMWeb* saved);
    void setCarriedValues(const QList<int>& values);
    void setUnansweredSaves(const QHash<int, QList<QDateTime>>& saves);
    void setPhaseResults(const QHash<int, SyncPhaseOutcome>& results);
    void resetProgress();
    // The time after the reply wait before a reply is given up (see
    // SoapProvider::setReplyCap; 0, the default: the transport's own).
    // Tests shorten it. Set before the start.
    void setReplyCap(int milliseconds) { _replyCap = milliseconds; }
    void start(int firstPhase);
    // Ends the run with the given state. From another thread than the run's
    // it is carried into the run's thread, so that the tables are only ever
    // written there; read them after finished().
    void stop(Corvid::SyncProcessState state);

    Corvid::SyncProcessState processState() const { return _processState; }
    int currentPhase() const { return _currentPhase; }
    // By phase type, what the phases that ran say they synchronised: a
    // phase that ended keeps its own result; the one that failed keeps
    // what it told went while it ran, else says that it failed, with
    // direction 0; a phase that never ran (or was cancelled) has no entry.
    // The phases before a retry's first phase keep what the run before
    // left them.
    QHash<int, SyncPhaseOutcome> phaseResults() const { return _phaseResults; }
    QList<int> carriedValues() const { return _carriedValues; }
    // By phase index, what each phase sent without a reply that no check
    // settled when the run ended (see SyncPhase::unansweredSaves); read
    // after finished().
    QHash<int, QList<QDateTime>> unansweredSaves() const { return _unansweredSaves; }
    HRMWeb* hrmWeb() const { return _hrmWeb; }
    int totalPercent() const;

signals:
    void SIGNAL_updateSyncPercentages(int total);
    void SIGNAL_wizCommand(Corvid::CVCommand command);
    void SIGNAL_showDialog(bool isModal,
                           QHash<QDialogButtonBox::StandardButton, QString> buttonsAndTexts,
                           QString title, QString message, QString detailedHeader,
                           QString detailedMessage, SyncPhase* whoAmI);
    void SIGNAL_miniMessage(QString message);
    void SIGNAL_saveChangedCommonSyncValues();

public slots:
    void SLOT_advanceState(int phaseIndex, int phaseCompletePercentage,
                           Corvid::SyncPhaseState phaseState, QString message);
    void SLOT_handleError(Corvid::SyncPhaseState phaseState);
    void SLOT_connectionError(Corvid::CVCommand command, Corvid::SyncPhaseState phaseState,
                              QString message, QString detailedHeader, QString detailedMessage);

protected:
    void run() override;

private:
    bool startPhase(int index);
    void stopHere(Corvid::SyncProcessState state);
    void showStartFailure(const QString& title, const QString& message);
    void showSummary();

    // How far each phase got in this run, by index, and its result message
    // as it began: what the result table may say of it.
    enum PhaseReach { NotStarted, Started, Ended, Failed, Cancelled };

    QList<SyncPhase*> _phases;
    HRMLocal* _hrmLocal;
    HRMWeb* _hrmWeb;
    const Transform::Types* _types;
    QStringList _messages;
    QHash<int, SyncPhaseOutcome> _phaseResults;
    QList<int> _carriedValues;
    QHash<int, QList<QDateTime>> _unansweredSaves;
    int _phaseCount;
    QVector<int> _percents;
    QVector<PhaseReach> _reached;
    QVector<QString> _resultsAtStart;
    int _firstPhase = 0;
    int _currentPhase = 0;
    int _replyCap = 0;
    Corvid::SyncProcessState _processState = Corvid::PROCESS_RUNNING;

    // Lives in the run's thread: a stop from another thread is posted to it
    // and runs in the run's event loop.
    QObject* _relay;
    // Whether the run holds a reservation of the device, released (with the
    // end of the synchronisation) by the destructor.
    bool _reserved = false;
};
