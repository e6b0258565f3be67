// One row of the transfer page: runs and watches the synchronisation of one
// training computer. It owns the run (a DataSynchronizer from the factory),
// shows its progress, status line and end state, puts the run's questions
// and messages into a note (inline or as a popup) and wires the answers back
// to the phase that asked, offers a rerun that resumes where the last run
// stopped and, after a clean run with the training service, a summary.
#pragma once

#include "corvid/sync/datasynchronizer.h"
#include "corvid/ground/states.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

class CorvidDialog;
class CorvidMovie;
class DataSynchronizerFactory;
class HRMLocal;
class HRMWeb;
class QGridLayout;
class QGroupBox;
class QLabel;
class QProgressBar;
class QSpacerItem;
class SyncPhase;
class TrainingComputerInfo;

using SyncDialogButtons = QHash<QDialogButtonBox::StandardButton, QString>;
Q_DECLARE_METATYPE(Corvid::CVCommand)
Q_DECLARE_METATYPE(Corvid::SyncProcessState)
Q_DECLARE_METATYPE(SyncDialogButtons)

class CorvidTransferWidget : public QFrame {
    Q_OBJECT
public:
    CorvidTransferWidget(QWidget* parent, DataSynchronizerFactory* factory, HRMLocal* hrm);
    ~CorvidTransferWidget() override;

    // False when the training computer is unreachable (or no run could be
    // built for it).
    bool runSyncProcess();
    bool isSyncRunning() const;
    QString hrmIdentifier() const { return m_hrmIdentifier; }
    void setHrmLocal(HRMLocal* hrm);
    // The identifier the unit's transfer unit reported (empty without one),
    // kept like hrmIdentifier: the name the row's unit is shown by.
    QString unitIdentifier() const { return m_unitIdentifier; }
    TrainingComputerInfo* trainingComputerInfo();

    // The summary of a clean run from its per-phase results (keyed by phase
    // kind), in the note area.
    void showSyncSummary(const QHash<int, SyncPhaseOutcome>& results);

    // The "pbMoreInfo" look for the shown or hidden state of the details.
    static QString moreInfoStyleSheet(bool shown);

    QProgressBar* progressBar() const { return m_progress; }
    QLabel* loadImageLabel() const { return m_loadImage; }
    QLabel* miniMessageLabel() const { return m_miniMessage; }
    CorvidDialog* noteDialog() const { return m_noteDialog; }
    QWidget* noteBox() const { return m_noteBox; }
    DataSynchronizer* synchronizer() const { return m_synchronizer; }
    int resumePhase() const { return m_resumePhase; }
    QList<int> carriedValues() const { return m_carriedValues; }
    HRMWeb* commonSyncValues() const { return m_commonSyncValues; }
    // The state image's resource name, empty while the animation runs.
    QString stateImage() const { return m_stateImage; }

signals:
    void SIGNAL_syncStateChangedNotify(CorvidTransferWidget* sync, Corvid::SyncProcessState state);
    void SIGNAL_wizCommand(Corvid::CVCommand command);
    void SIGNAL_imSuccessfullyComplete(QString hrmAddress, QString hrmID);
    void SIGNAL_rerunTransfer();
    void SIGNAL_tryToReestablishConnection(QString wristUnitAddress);

public slots:
    void SLOT_syncProcessStopped();
    void SLOT_updateSyncPercentages(int percentage);
    void SLOT_resetTransfer();
    void SLOT_startSyncLoadIcon();
    void SLOT_stopSyncLoadIcon();
    void SLOT_showDialog(bool isModal, QHash<QDialogButtonBox::StandardButton, QString> buttonsAndTexts,
                         QString title, QString message, QString detailedHeader,
                         QString detailedMessage, SyncPhase* syncPhase);
    void SLOT_hideNote();
    void SLOT_updateMiniMessage(QString msg);
    bool trainingComputerOnline();
    void trainingComputerOffline();
    void SLOT_reEstablishingConnectionFailed(QString wristUnitAddress);
    void SLOT_saveChangedPrevSyncValues();

private slots:
    void SLOT_rerunTransfer();
    void SLOT_wizCommand(Corvid::CVCommand command);
    void SLOT_showMoreInfoLabels(bool show);

private:
    void connectSynchronizer();
    // Lets go of the current run: deleted at once when its thread has ended,
    // else handed to its own finished() for a deferred delete.
    void retireSynchronizer();
    void showInlineNote(const SyncDialogButtons& buttons, const QString& title,
                        const QString& message, const QString& detailedHeader);
    // The height an inline note's text has, in `box` under the row's
    // progress and message, when the note and its buttons (if it has any)
    // are to fit whole in the view of the page's rows; 0 for a row shown
    // in no scroll area.
    int noteTextRoom(const QGroupBox& box, bool buttons) const;
    void dropNoteDialog();

    DataSynchronizerFactory* m_factory;
    DataSynchronizer* m_synchronizer = nullptr;
    HRMLocal* m_hrm;
    HRMWeb* m_commonSyncValues = nullptr;
    CorvidMovie* m_loadIcon = nullptr;
    QPointer<CorvidDialog> m_noteDialog;
    QWidget* m_noteBox = nullptr;
    TrainingComputerInfo* m_tcInfo = nullptr;
    int m_linkType = 0;
    QList<QWidget*> m_moreInfoLabels;
    int m_resumePhase = 0;
    QHash<int, SyncPhaseOutcome> m_phaseResults;
    QList<int> m_carriedValues;
    QHash<int, QList<QDateTime>> m_unansweredSaves;
    QString m_hrmIdentifier;
    QString m_unitIdentifier;
    QString m_hrmAddress;
    QString m_stateImage;
    std::shared_ptr<std::atomic<bool>> m_runEnded;

    QGridLayout* m_grid = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_loadImage = nullptr;
    QLabel* m_miniMessage = nullptr;
    QSpacerItem* m_spacer = nullptr;
};
