// The common base of the sync phases: what the sync run reads and writes of
// each phase (index, type, direction, result message, carried value), the
// two operations the run calls, the five signals by which a phase reports,
// and the handling of device failures that every phase shares.
#pragma once

#include "corvid/ground/corvidglobals.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/states.h"
#include "corvid/web/monitor/abstract.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DataTransferProvider;
class HRMLocal;

class SyncPhase : public QObject {
    Q_OBJECT
public:
    SyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType);

    // Starts the phase. True when it has started asynchronous work and will
    // report its end later; false when it has reported its end already or
    // did nothing. Only SIGNAL_myState matters to the run.
    virtual bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) = 0;
    virtual void setProvider(DataTransferProvider* provider) = 0;

    int phaseIndex() const { return _phaseIndex; }
    int phaseType() const { return _phaseType; }
    QString resultMessage() const { return _resultMessage; }
    int syncDirection() const { return _syncDirection; }
    int carriedValue() const { return _carriedValue; }
    void setCarriedValue(int value) { _carriedValue = value; }
    // What the phase sent without a reply of its own that no check has
    // settled yet, by the time that names each (an exercise's start, a
    // test's time): carried to a retry, whose check finds whether the
    // service holds it, so that what the service took counts as sent.
    QList<QDateTime> unansweredSaves() const { return _unansweredSaves; }
    void setUnansweredSaves(const QList<QDateTime>& saves) { _unansweredSaves = saves; }

    // The first web monitor of the kind in the handle's list, or null.
    template <typename Kind>
    static Kind* findWebMonitor(const HRMWeb* hrmWeb) {
        if (!hrmWeb)
            return nullptr;
        for (Corvid::Monitor::Abstract* monitor : hrmWeb->monitors())
            if (Kind* found = dynamic_cast<Kind*>(monitor))
                return found;
        return nullptr;
    }

signals:
    void SIGNAL_myState(int phaseIndex, int imNPercentsComplete, Corvid::SyncPhaseState myState,
                        QString message);
    void SIGNAL_wizCommand(Corvid::CVCommand command);
    void SIGNAL_showDialog(bool isModal,
                           QHash<QDialogButtonBox::StandardButton, QString> dialogButtons,
                           QString title, QString message, QString detailedHeader,
                           QString detailedMessage, SyncPhase* whoAmI);
    void SIGNAL_miniMessage(QString message);
    void SIGNAL_saveChangedCommonSyncValues();

protected:
    // The phase's own report: SIGNAL_myState with its index. A phase ends
    // with one final report (any state but running and offline); what it
    // reports after that, such as a second dialog answer, is dropped.
    void report(int percent, Corvid::SyncPhaseState state, const QString& message = QString());
    // Runs device work and turns whatever it throws into the phase's final
    // report and a log line naming `dataWords` ("user settings", "test
    // data", ...), so that no exception leaves a slot into the run's event
    // loop. True when the work ended without an exception.
    bool guardDeviceWork(const QString& dataWords, const std::function<void()>& work);
    // The same with the three log texts given whole ("%0" the exception's
    // text): offline, connection and any other failure. A null offline text
    // counts a lost unit as a connection failure (its log, its error).
    // A connection or other library failure is reported at
    // `failurePercent`, a lost unit always at 0.
    bool guardDeviceWork(const QString& offlineLog, const QString& connectionLog,
                         const QString& otherLog, const std::function<void()>& work,
                         int failurePercent = 0);
    // The state the last guardDeviceWork reported for a failure
    // (PHASE_OFFLINE or PHASE_ERROR), PHASE_DONE after work that ended well:
    // a phase that goes on after a lost unit tells it apart from a refusal.
    Corvid::SyncPhaseState guardedState() const { return _guardedState; }

    int _phaseIndex;
    CorvidGlobals::LinkType::Type _linkType;
    DataTransferProvider* _provider = nullptr;
    int _phaseType;
    QString _resultMessage;
    int _syncDirection = 1;
    int _carriedValue = 0;
    QList<QDateTime> _unansweredSaves;

private:
    bool _finalReported = false;
    Corvid::SyncPhaseState _guardedState = Corvid::PHASE_DONE;
};
