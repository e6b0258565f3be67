/*
 * Shows one training computer's transfer as a row with a progress bar, an icon and a line of text,
 * and below them either a note or the summary of the finished run. runSyncProcess() retires the
 * previous run, gets a new one from the factory, connects it and starts its thread. When the
 * thread finishes, SLOT_syncProcessStopped() takes over the result and what a resumed run needs,
 * then retires the run. Notes and summary share grid row 2 and m_noteBox, so showing one first
 * removes the other.
 */
#include "corvid/ui/corvidtransferwidget.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/idlememory.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/syncphase.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidmovie.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/trainingcomputerinfo.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMetaObject>
#include <QPixmap>
#include <QPixmapCache>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>

#include <atomic>
#include <memory>

namespace {

// Keys of the two phase results the summary shows at once; results under other keys start hidden
// behind the "pbMoreInfo" button.
constexpr int kTransferExercisePhase = 5;
constexpr int kTransferTargetPhase = 8;

QString transferDirectionImage(int direction) {
    switch (direction) {
    case 0: return QStringLiteral(":/images/sync_nosyncatall.png");
    case 2: return QStringLiteral(":/images/sync_trainingcomp.png");
    case 3: return QStringLiteral(":/images/sync_server.png");
    default: return QStringLiteral(":/images/sync_botways.png");
    }
}

QLabel* transferSummaryLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(Tools::textFont(2));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    return label;
}

// A note's text too long for the room the page has: it scrolls within
// that height, so that the note's buttons stay whole under it.
class TransferNoteText : public QScrollArea {
public:
    TransferNoteText(TextFrame* text, int width, int height, QWidget* parent)
        : QScrollArea(parent), m_hint(width, height) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The text is resized with the view, so it gives up width when the vertical bar appears.
        // That matters because the horizontal bar is switched off.
        setWidgetResizable(true);
        setWidget(text);
        setFixedWidth(width);
    }
    // What the dialog sizes its content by.
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// A phase class without the slot gets no connection: the answers are
// wired by name for whichever phase asked.
void transferConnectAnswer(CorvidDialog* dialog, const char* dialogSignal, SyncPhase* phase,
                           const char* slotName) {
    // indexOfSlot() wants the full signature, so "SLOT_yes" is looked up as "SLOT_yes()". The
    // string connect below needs the same text with the "1" that Qt's SLOT() macro puts in front:
    // "1SLOT_yes()".
    const QByteArray signature = QByteArray(slotName) + "()";
    if (phase->metaObject()->indexOfSlot(signature.constData()) < 0)
        return;
    QObject::connect(dialog, dialogSignal, phase, QByteArray("1" + signature).constData());
}

} // namespace

CorvidTransferWidget::CorvidTransferWidget(QWidget* parent, DataSynchronizerFactory* factory,
                                           HRMLocal* hrm)
    : QFrame(parent), m_factory(factory), m_hrm(hrm) {
    // Everything the run's thread sends here crosses threads queued.
    qRegisterMetaType<Corvid::CVCommand>("Corvid::CVCommand");
    qRegisterMetaType<Corvid::SyncProcessState>("Corvid::SyncProcessState");
    // Registered under the spelled-out type without spaces, the form Qt uses in normalised
    // signatures, because a queued call looks its argument types up by name.
    qRegisterMetaType<SyncDialogButtons>("QHash<QDialogButtonBox::StandardButton,QString>");
    qRegisterMetaType<SyncPhase*>("SyncPhase*");
    if (m_hrm) {
        // These copies let the row name its training computer in signals, and match an address
        // against its own, without going back to the handle.
        m_hrmIdentifier = m_hrm->identifier();
        m_unitIdentifier = m_hrm->unitIdentifier();
        m_hrmAddress = m_hrm->address();
        m_linkType = m_hrm->linkType();
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    setObjectName(QStringLiteral("CorvidTransferWidget"));
    resize(371, 51);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setSpacing(4);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSizeConstraint(QLayout::SetMinimumSize);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setMinimumSize(230, 20);
    m_progress->setMaximumHeight(20);
    m_progress->setMinimum(0);
    m_progress->setValue(5);
    m_progress->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_progress->setTextVisible(false);
    m_progress->setOrientation(Qt::Horizontal);
    m_progress->setFormat(QStringLiteral("%p%"));
    m_loadImage = new QLabel(this);
    m_loadImage->setObjectName(QStringLiteral("lblLoadImage"));
    m_loadImage->setFixedSize(20, 20);
    m_loadImage->setAlignment(Qt::AlignCenter);
    m_spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_miniMessage = new QLabel(this);
    m_miniMessage->setObjectName(QStringLiteral("lblMiniMessage"));
    m_miniMessage->setMinimumHeight(13);
    m_miniMessage->setMaximumHeight(15);
    // One line of the small text font fits the 15 px; the default font does not.
    m_miniMessage->setFont(Tools::textFont(2));
    m_miniMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_miniMessage->setOpenExternalLinks(true);
    m_miniMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                           Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);

    const int mode = AppSettings::serviceMode();
    m_tcInfo = new TrainingComputerInfo(mode, this, 158);
    // In mode 1 the strip takes column 0, so bar, icon and spacer each move one column to the
    // right and the message starts under the bar. A column span of -1 reaches to the last column.
    // Row 2 stays free in both layouts for the note or the summary.
    if (mode == 1) {
        m_grid->addItem(m_spacer, 0, 3);
        m_grid->addWidget(m_tcInfo, 0, 0);
        m_grid->addWidget(m_progress, 0, 1);
        m_grid->addWidget(m_loadImage, 0, 2);
        m_grid->addWidget(m_miniMessage, 1, 1, 1, -1);
    } else {
        // The transfer page places the strip; it is not in the row's grid.
        m_grid->addWidget(m_progress, 0, 0);
        m_grid->addWidget(m_loadImage, 0, 1);
        m_grid->addItem(m_spacer, 0, 2);
        m_grid->addWidget(m_miniMessage, 1, 0, 1, -1);
    }
    m_loadImage->setToolTip(m_progress->toolTip());
    // The parent has to be a widget because the movie may fall back to frame mode and put its
    // label there. The speed set below affects only QMovie's own playback; numbered frames keep
    // their timer's pace.
    m_loadIcon = new CorvidMovie(QStringLiteral(":/images/corvid_loading.gif"), QByteArray(),
                                 m_loadImage);
    m_loadIcon->setSpeed(70);
    m_miniMessage->setText(QStringLiteral("Sync process created..."));
}

CorvidTransferWidget::~CorvidTransferWidget() {
    if (AppSettings::serviceMode() != 1)
        AppSettings::clearSessionCredentials();
    retireSynchronizer();
    dropNoteDialog();
    delete m_commonSyncValues;
}

// Lets go of the current run; m_synchronizer is null afterwards on every path, so a second call
// does nothing. A run still at work is told to stop and deletes itself once its thread has
// finished, so the row does not wait for it. A run that has ended is deleted here.
void CorvidTransferWidget::retireSynchronizer() {
    DataSynchronizer* old = m_synchronizer;
    std::shared_ptr<std::atomic<bool>> ended = std::move(m_runEnded);
    m_synchronizer = nullptr;
    if (!old)
        return;
    // From here on nothing the old run emits reaches the row, so it cannot change the bar, the
    // text or the icon of the run that follows it.
    QObject::disconnect(old, nullptr, this, nullptr);
    if (old->isRunning() && !(ended && ended->load())) {
        // A thread that still runs may not be deleted: it goes once it has
        // ended. The stop is carried into the run's own thread.
        connect(old, &QThread::finished, old, &QObject::deleteLater);
        old->stop(Corvid::PROCESS_CANCELLED);
        // finished() may have gone out before the connection above.
        if (!(ended && ended->load()))
            return;
    }
    // Its run is over (it may still be leaving its thread): a short wait,
    // then the delete, which also drops a queued deleteLater.
    old->wait();
    delete old;
}

void CorvidTransferWidget::dropNoteDialog() {
    // A hidden popup note the row no longer points to would stay for the
    // program's lifetime.
    delete m_noteDialog.data();
    m_noteDialog = nullptr;
}

bool CorvidTransferWidget::isSyncRunning() const {
    return m_synchronizer && m_synchronizer->isRunning();
}

// A null handle leaves the last identifiers, address and link type in place, so a request to
// reconnect can still name the training computer.
void CorvidTransferWidget::setHrmLocal(HRMLocal* hrm) {
    m_hrm = hrm;
    if (m_hrm) {
        m_hrmIdentifier = m_hrm->identifier();
        m_unitIdentifier = m_hrm->unitIdentifier();
        m_hrmAddress = m_hrm->address();
        m_linkType = m_hrm->linkType();
    }
}

TrainingComputerInfo* CorvidTransferWidget::trainingComputerInfo() {
    if (!m_tcInfo)
        m_tcInfo = new TrainingComputerInfo(AppSettings::serviceMode(), this, 158);
    // The strip names the unit as the user knows it (the identifier its
    // transfer unit reported); the handle's own identifier is a key, not a
    // name.
    if (m_hrm)
        m_tcInfo->SLOT_tcConnected(m_hrm->model(), m_hrm->label(), m_hrm->unitIdentifier());
    return m_tcInfo;
}

// Returns true only when a run's thread has been started. Without a handle or monitor it reports
// the failure and then asks for a reconnect; when the factory builds no run it reports the failure
// and shows a note. Both failures are announced through SIGNAL_syncStateChangedNotify as
// PROCESS_FAILED, so listeners need not look at the return value.
bool CorvidTransferWidget::runSyncProcess() {
    SLOT_hideNote();
    m_miniMessage->show();
    retireSynchronizer();
    if (!m_hrm || !m_hrm->monitor()) {
        emit SIGNAL_syncStateChangedNotify(this, Corvid::PROCESS_FAILED);
        m_miniMessage->clear();
        m_miniMessage->hide();
        emit SIGNAL_tryToReestablishConnection(m_hrmAddress);
        return false;
    }
    m_synchronizer = m_factory ? m_factory->create(nullptr, m_hrm) : nullptr;
    if (!m_synchronizer) {
        // No run could be built for this training computer: a failure the
        // user can see, not a crash.
        emit SIGNAL_syncStateChangedNotify(this, Corvid::PROCESS_FAILED);
        m_miniMessage->clear();
        SLOT_stopSyncLoadIcon();
        showInlineNote(SyncDialogButtons(), uiText(2), uiText(9), QString());
        return false;
    }
    // Resuming needs both a phase above 0 and the kept web values. If the last run stopped in
    // phase 5, its values, unanswered saves and results are handed to the new run, which then
    // begins with start(5). After a completed run m_resumePhase is 0, so the other branch is taken
    // and the new run starts from the beginning.
    if (m_resumePhase > 0 && m_commonSyncValues) {
        m_synchronizer->restoreCommonSyncValues(m_commonSyncValues);
        m_synchronizer->setCarriedValues(m_carriedValues);
        m_synchronizer->setUnansweredSaves(m_unansweredSaves);
        m_synchronizer->setPhaseResults(m_phaseResults);
    } else {
        // A fresh run must not inherit anything, so the kept values are replaced with an empty
        // set. SLOT_saveChangedPrevSyncValues() writes into it while the run is going.
        delete m_commonSyncValues;
        m_commonSyncValues = new HRMWeb({}, nullptr, QString());
    }
    // Connected before start(), since the thread may emit as soon as it runs.
    connectSynchronizer();
    m_progress->setValue(0);
    m_synchronizer->resetProgress();
    emit SIGNAL_syncStateChangedNotify(this, Corvid::PROCESS_RUNNING);
    m_miniMessage->setText(QStringLiteral("Running sync process..."));
    m_synchronizer->start(m_resumePhase);
    return true;
}

void CorvidTransferWidget::connectSynchronizer() {
    DataSynchronizer* run = m_synchronizer;
    // A null receiver and slot drop all connections of the signal, whoever made them. These three
    // lines therefore have to stay above the connects below, or they would undo them.
    QObject::disconnect(run, &DataSynchronizer::SIGNAL_updateSyncPercentages, nullptr, nullptr);
    QObject::disconnect(run, &QThread::started, nullptr, nullptr);
    QObject::disconnect(run, &QThread::finished, nullptr, nullptr);
    // Tells a later retire whether finished() has gone out already.
    m_runEnded = std::make_shared<std::atomic<bool>>(false);
    // The direct connection sets the flag in the finishing thread itself, without waiting for the
    // row's event loop; this is why the flag is atomic. The lambda holds its own share of it, so
    // it stays valid even when the row has gone.
    connect(
        run, &QThread::finished, run, [ended = m_runEnded] { ended->store(true); },
        Qt::DirectConnection);
    connect(run, &DataSynchronizer::SIGNAL_wizCommand, this, &CorvidTransferWidget::SLOT_wizCommand);
    connect(run, &DataSynchronizer::SIGNAL_updateSyncPercentages, this,
            &CorvidTransferWidget::SLOT_updateSyncPercentages);
    connect(run, &QThread::started, this, &CorvidTransferWidget::SLOT_startSyncLoadIcon);
    // The icon goes first: it still sees the run's result.
    connect(run, &QThread::finished, this, &CorvidTransferWidget::SLOT_stopSyncLoadIcon);
    // This slot ends by setting m_synchronizer to null. Were it to run before the icon's slot, the
    // icon would fall back to the picture for "no run" instead of showing how the run ended.
    connect(run, &QThread::finished, this, &CorvidTransferWidget::SLOT_syncProcessStopped);
    connect(run, &DataSynchronizer::SIGNAL_showDialog, this, &CorvidTransferWidget::SLOT_showDialog);
    connect(run, &DataSynchronizer::SIGNAL_miniMessage, this,
            &CorvidTransferWidget::SLOT_updateMiniMessage);
    connect(run, &DataSynchronizer::SIGNAL_saveChangedCommonSyncValues, this,
            &CorvidTransferWidget::SLOT_saveChangedPrevSyncValues);
}

void CorvidTransferWidget::SLOT_updateSyncPercentages(int percentage) {
    // A percentage outside the bar's range is dropped and the bar keeps its last value; with the
    // default maximum of 100, both -1 and 101 are ignored.
    if (percentage < 0 || percentage > m_progress->maximum())
        return;
    m_progress->setValue(percentage);
    m_loadImage->setToolTip(m_progress->toolTip());
}

void CorvidTransferWidget::SLOT_resetTransfer() {
    m_progress->setValue(0);
    if (m_synchronizer)
        m_synchronizer->resetProgress();
}

void CorvidTransferWidget::SLOT_updateMiniMessage(QString msg) {
    m_miniMessage->setText(msg);
}

void CorvidTransferWidget::SLOT_wizCommand(Corvid::CVCommand command) {
    // CMD_QUIET removes the inline note here and is still passed on below like other commands.
    if (command == Corvid::CMD_QUIET)
        SLOT_hideNote();
    emit SIGNAL_wizCommand(command);
}

void CorvidTransferWidget::SLOT_startSyncLoadIcon() {
    if (!m_loadIcon) {
        m_loadIcon = new CorvidMovie(QStringLiteral(":/images/corvid_loading.gif"), QByteArray(),
                                     m_loadImage);
        m_loadIcon->setSpeed(70);
    }
    m_stateImage.clear();
    m_loadImage->clear();
    // In frame mode the movie draws in its own label, a child of m_loadImage, and has no animation
    // that QLabel could play. Only a valid movie is handed to setMovie().
    if (!m_loadIcon->inFrameMode())
        m_loadImage->setMovie(m_loadIcon);
    m_loadIcon->SLOT_startAnimation();
}

void CorvidTransferWidget::SLOT_stopSyncLoadIcon() {
    if (m_loadIcon) {
        m_loadIcon->SLOT_stopAnimation();
        m_loadIcon->hideFrames();
    }
    m_loadImage->clear();
    // There is no run when the factory could not build one, and runSyncProcess() calls this slot
    // in that case too. Otherwise the state is read from the run itself, so the run must not have
    // been retired yet.
    if (!m_synchronizer)
        m_stateImage = QStringLiteral(":/images/corvid.png");
    else if (m_synchronizer->processState() == Corvid::PROCESS_FAILED ||
             m_synchronizer->processState() == Corvid::PROCESS_CANCELLED)
        m_stateImage = QStringLiteral(":/images/corvid_error.png");
    else
        m_stateImage = QStringLiteral(":/images/done.png");
    // A picture that cannot be loaded leaves the label empty. The others are scaled to the label's
    // height of 20 pixels.
    const QPixmap picture(m_stateImage);
    if (!picture.isNull())
        m_loadImage->setPixmap(picture.scaledToHeight(20, Qt::SmoothTransformation));
}

void CorvidTransferWidget::SLOT_syncProcessStopped() {
    // The finished() signal is queued to this thread, so it can arrive after the run has already
    // been retired.
    if (!m_synchronizer)
        return;
    const Corvid::SyncProcessState result = m_synchronizer->processState();
    emit SIGNAL_syncStateChangedNotify(this, result);
    const bool trainingService = AppSettings::serviceMode() != 1;
    const bool completed =
        result == Corvid::PROCESS_DONE || result == Corvid::PROCESS_DONE_WITH_MESSAGES;
    // These are copies because the run they come from is retired at the end of this slot. Only
    // modes other than 1 keep them, so a later run can pick up where this one stopped.
    if (trainingService) {
        m_phaseResults = m_synchronizer->phaseResults();
        m_carriedValues = m_synchronizer->carriedValues();
        m_unansweredSaves = m_synchronizer->unansweredSaves();
        // A completed run leaves nothing to resume: the next one runs every
        // phase, and no result of this one may pass for one of its own.
        m_resumePhase = completed ? 0 : m_synchronizer->currentPhase();
    }
    m_miniMessage->clear();
    if (completed) {
        emit SIGNAL_imSuccessfullyComplete(m_hrmAddress, m_hrmIdentifier);
        // PROCESS_DONE_WITH_MESSAGES counts as completed and is reported as a success, but gets no
        // summary: showSyncSummary() starts by hiding the note, which here stays on display.
        if (trainingService && result == Corvid::PROCESS_DONE)
            showSyncSummary(m_synchronizer->phaseResults());
    }
    if (!trainingService && m_hrm && !m_hrm->label().isEmpty() && m_tcInfo)
        m_tcInfo->SLOT_tcConnected(m_hrm->model(), m_hrm->label(), QString());
    retireSynchronizer();
    // The run and what it decoded are gone; the program waits for the next.
    // The pixmap cache holds every picture loaded so far and the style's
    // drawings of the run's pages; what is shown keeps its own copy, and
    // the rest is made again when needed.
    QPixmapCache::clear();
    releaseIdleMemory();
}

QString CorvidTransferWidget::moreInfoStyleSheet(bool shown) {
    // %0 is the picture under the mouse or with focus, %1 the one without the mouse. Both show a
    // minus while the extra lines are unfolded and a plus while they are folded.
    return QStringLiteral(
               "QToolTip { background-color: #FFF; border: 1px solid #990C00; padding: 2px; "
               "border-radius: 2px; background-image: none;} "
               "QToolButton#pbMoreInfo { background-repeat: no-repeat; border: none 0px white; "
               "background-position: top left;} "
               "QToolButton#pbMoreInfo:hover, QToolButton#pbMoreInfo:focus { background-image: "
               "url(:/images/%0); }"
               "QToolButton#pbMoreInfo:!hover { background-image: url(:/images/%1); }")
        .arg(shown ? QStringLiteral("minus_mouseon.png") : QStringLiteral("plus_mouseon.png"),
             shown ? QStringLiteral("minus.png") : QStringLiteral("plus.png"));
}

// Fills a group box with three fixed rows and then one row for each phase result. Phases 5 and 8
// are placed during the loop; the others are collected and placed below them, hidden. For results
// of phases 8, 2 and 5, phase 5 gets row 3, phase 8 row 4 and phase 2 the hidden row 5.
void CorvidTransferWidget::showSyncSummary(const QHash<int, SyncPhaseOutcome>& results) {
    SLOT_hideNote();
    m_moreInfoLabels.clear();
    auto* box = new QGroupBox(uiText(155), this);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    auto addPair = [&](int row, const QString& left, const QString& right) {
        QLabel* a = transferSummaryLabel(box);
        a->setText(left);
        QLabel* b = transferSummaryLabel(box);
        b->setText(right);
        grid->addWidget(a, row, 0);
        grid->addWidget(b, row, 1);
        return b;
    };
    addPair(0, uiText(153), m_hrm ? m_hrm->model() : QString());
    addPair(1, uiText(154), AppSettings::sessionUsername());
    QLabel* open = transferSummaryLabel(box);
    open->setText(uiText(185).replace(QStringLiteral("%0"), serviceLinkHtml()));
    open->setOpenExternalLinks(true);
    open->setContentsMargins(0, 0, 0, 12);
    grid->addWidget(open, 2, 1);

    QToolButton* more = nullptr;
    int row = 3;
    // A QHash has no defined order; copying it into a QMap sorts the lines by phase number.
    QMap<int, SyncPhaseOutcome> ordered;
    for (auto it = results.constBegin(); it != results.constEnd(); ++it)
        ordered.insert(it.key(), it.value());
    for (auto it = ordered.constBegin(); it != ordered.constEnd(); ++it) {
        QLabel* icon = transferSummaryLabel(box);
        icon->setPixmap(QPixmap(transferDirectionImage(it.value().first)));
        QLabel* text = transferSummaryLabel(box);
        text->setText(it.value().second);
        if (it.key() == kTransferExercisePhase || it.key() == kTransferTargetPhase) {
            grid->addWidget(icon, row, 0);
            grid->addWidget(text, row, 1);
            ++row;
            continue;
        }
        // An explicit hide() keeps these labels out of sight when the box around them is shown;
        // only the button's toggled() brings them up.
        icon->hide();
        text->hide();
        m_moreInfoLabels << icon << text;
        // The button is made with the first hidden line, so a summary without hidden lines has
        // none.
        if (!more) {
            more = new QToolButton(box);
            more->setObjectName(QStringLiteral("pbMoreInfo"));
            more->setCheckable(true);
            more->setToolButtonStyle(Qt::ToolButtonIconOnly);
            more->setToolTip(uiText(195));
            more->setFixedSize(22, 22);
            more->setStyleSheet(moreInfoStyleSheet(false));
            connect(more, &QToolButton::toggled, this,
                    &CorvidTransferWidget::SLOT_showMoreInfoLabels);
        }
    }
    // The list holds icon and text in turn, so each step takes two entries and fills one grid row.
    for (int i = 0; i + 1 < m_moreInfoLabels.size(); i += 2, ++row) {
        grid->addWidget(m_moreInfoLabels.at(i), row, 0);
        grid->addWidget(m_moreInfoLabels.at(i + 1), row, 1);
    }
    box->setLayout(grid);
    // Stored as the note box, the summary is removed by SLOT_hideNote() just as a note is.
    m_noteBox = box;
    m_grid->addWidget(box, 2, 0, 1, -1);
    if (more) {
        // The button is in no layout, so it is placed by hand near the right edge: in a row 371
        // pixels wide its x is 371 - 22 - 7 = 342. Raising it keeps it above the labels, which the
        // grid may stretch beneath it.
        more->move(width() - more->width() - 7, 18);
        more->raise();
    }
}

void CorvidTransferWidget::SLOT_showMoreInfoLabels(bool show) {
    for (QWidget* label : qAsConst(m_moreInfoLabels))
        label->setVisible(show);
    // sender() is the button when its toggled() signal brought us here; on a direct call it is
    // null and only the labels change.
    if (auto* button = qobject_cast<QWidget*>(sender()))
        button->setStyleSheet(moreInfoStyleSheet(show));
}

// Does nothing without a run. The run is told to stop but is not retired here: its finished()
// signal still leads to SLOT_syncProcessStopped(), which outside mode 1 records the phase to
// resume from.
void CorvidTransferWidget::trainingComputerOffline() {
    if (!m_synchronizer)
        return;
    // Carried into the run's thread; the phase in progress is not touched
    // from here.
    m_synchronizer->stop(Corvid::PROCESS_OFFLINE);
    showInlineNote(SyncDialogButtons(), uiText(36), uiText(28), uiText(56));
}

bool CorvidTransferWidget::trainingComputerOnline() {
    SLOT_hideNote();
    return runSyncProcess();
}

void CorvidTransferWidget::showInlineNote(const SyncDialogButtons& buttons, const QString& title,
                                          const QString& message, const QString& detailedHeader) {
    // With no phase given, no answer is passed on to one; of the buttons, only Retry gets an
    // action.
    SLOT_showDialog(false, buttons, title, message, detailedHeader, QString(), nullptr);
}

// Shows a note either as a window of its own (isModal) or as a group box in the row's grid. Two
// clean-ups come first because SLOT_hideNote() returns early when there is no box and so leaves a
// popup dialog alone; dropNoteDialog() takes care of that one.
void CorvidTransferWidget::SLOT_showDialog(
    bool isModal, QHash<QDialogButtonBox::StandardButton, QString> buttonsAndTexts, QString title,
    QString message, QString detailedHeader, QString detailedMessage, SyncPhase* syncPhase) {
    SLOT_hideNote();
    // A popup note being replaced goes: nothing else would delete it.
    dropNoteDialog();
    CorvidDialog::ButtonMap map;
    for (auto it = buttonsAndTexts.constBegin(); it != buttonsAndTexts.constEnd(); ++it)
        map.insert(static_cast<int>(it.key()), it.value());
    const int mode = AppSettings::serviceMode();
    QGroupBox* box = nullptr;
    QGridLayout* boxGrid = nullptr;
    if (isModal) {
        m_noteDialog = new CorvidDialog(title, map, false, nullptr, mode, AppSettings::modePrefix(),
                                        true);
    } else {
        box = new QGroupBox(title, this);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        boxGrid = new QGridLayout;
        boxGrid->setContentsMargins(0, 0, 0, 0);
        m_noteDialog = new CorvidDialog(title, map, false, box, mode, AppSettings::modePrefix(), true);
        boxGrid->addWidget(m_noteDialog);
        m_noteDialog->setFixedWidth(width() - 20);
        m_noteBox = box;
        box->setLayout(boxGrid);
    }
    CorvidDialog* dialog = m_noteDialog;
    // For an inline note this removes box and dialog. A popup has no box, so the slot returns at
    // once and the closed dialog is kept until the next note or the row's destructor deletes it.
    connect(dialog, &CorvidDialog::SIGNAL_closed, this, &CorvidTransferWidget::SLOT_hideNote);
    if (syncPhase) {
        // Yes and Ok both answer through SIGNAL_accepted, No and Cancel through SIGNAL_rejected.
        // Only buttons actually offered are wired, so a phase gets no answer to a question it did
        // not ask.
        if (buttonsAndTexts.contains(QDialogButtonBox::Yes))
            transferConnectAnswer(dialog, SIGNAL(SIGNAL_accepted()), syncPhase, "SLOT_yes");
        if (buttonsAndTexts.contains(QDialogButtonBox::No))
            transferConnectAnswer(dialog, SIGNAL(SIGNAL_rejected()), syncPhase, "SLOT_no");
        if (buttonsAndTexts.contains(QDialogButtonBox::Ok))
            transferConnectAnswer(dialog, SIGNAL(SIGNAL_accepted()), syncPhase, "SLOT_ok");
        if (buttonsAndTexts.contains(QDialogButtonBox::Cancel))
            transferConnectAnswer(dialog, SIGNAL(SIGNAL_rejected()), syncPhase, "SLOT_cancel");
        // Wired whatever the buttons are, so a dismissed note reaches the phase too. A phase that
        // has both SLOT_no and SLOT_close gets both calls on No, with SLOT_no first, as connected.
        transferConnectAnswer(dialog, SIGNAL(SIGNAL_rejected()), syncPhase, "SLOT_close");
    }
    if (buttonsAndTexts.contains(QDialogButtonBox::Retry)) {
        connect(dialog, &CorvidDialog::SIGNAL_accepted, this,
                &CorvidTransferWidget::SLOT_rerunTransfer);
        // In a note with Retry, %0 in the message stands for that button's text. Only the message
        // is filled in here; a caller has to do the same for its detailed header.
        message.replace(QStringLiteral("%0"), uiText(173));
    }
    QString text = message;
    if (!detailedHeader.isEmpty())
        text += QStringLiteral("<p>%0</p>").arg(detailedHeader);
    if (!detailedMessage.isEmpty())
        text += QStringLiteral("<p>%0</p>").arg(detailedMessage);
    auto* content = new TextFrame(text, dialog);
    // A popup is complete at this point: it is not part of the grid and needs no limit on its
    // height.
    if (isModal || !box) {
        dialog->setContent(content);
        Tools::placeNearParent(dialog, nullptr);
        dialog->show();
        return;
    }
    const int textWidth = width() - 8;
    content->setFixedWidth(textWidth);
    const int room = noteTextRoom(*box, dialog->bottomRow() != nullptr);
    const int needed = content->sizeHint().height();
    // A room of 0 means no scrolling view was found, and a negative one that the view is too low
    // for even the rest of the note. In both cases the text is shown at its full height.
    if (room > 0 && needed > room) {
        // The text scrolls; its lines keep their width beside the bar.
        content->setMinimumWidth(0);
        content->setMaximumWidth(QWIDGETSIZE_MAX);
        dialog->setContent(new TransferNoteText(content, textWidth, room, dialog));
    } else {
        dialog->setContent(content);
    }
    // Added last, because noteTextRoom() measures the grid and must find only the rows above the
    // note in it.
    m_grid->addWidget(box, 2, 0, 1, -1);
}

int CorvidTransferWidget::noteTextRoom(const QGroupBox& box, bool buttons) const {
    // The view of the page's rows: the note and its buttons fit in it
    // whole, under what the row shows above the note.
    const QAbstractScrollArea* area = nullptr;
    // Climbs from the row until a widget is the viewport of a scroll area. Being somewhere inside
    // such an area is not enough; the test is on the viewport, whose height is the visible part of
    // the page.
    for (const QWidget* up = this; up && !area; up = up->parentWidget()) {
        const auto* scrolling = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
        if (scrolling && scrolling->viewport() == up)
            area = scrolling;
    }
    if (!area)
        return 0;
    const QMargins frame = box.contentsMargins();
    // The dialog's button row and the pixel above and below its content.
    const int dialogBars = (buttons ? CorvidDialog::barHeight : 0) + 2;
    // The old note has been taken out of the grid and the new one is not in it yet, so this is the
    // height of the bar and message rows plus the gap before the note.
    const int above = m_grid->minimumSize().height() + m_grid->verticalSpacing();
    // With a viewport of 300 pixels, 60 above, a frame of 20 and 5 and no buttons, the text gets
    // 300 - 60 - 20 - 5 - 2 = 213 pixels.
    return area->viewport()->height() - above - frame.top() - frame.bottom() - dialogBars;
}

void CorvidTransferWidget::SLOT_hideNote() {
    if (!m_noteBox || m_noteBox->parent() != this)
        return;
    m_grid->removeWidget(m_noteBox);
    QWidget* box = m_noteBox;
    m_noteBox = nullptr;
    // The labels are children of the box and go with it; SLOT_showMoreInfoLabels() must not find
    // their old pointers in the list.
    m_moreInfoLabels.clear();
    // The dialog may be the sender (its close): it goes once its signal is
    // through.
    if (m_noteDialog) {
        m_noteDialog->hide();
        // Taken out of the box first, so that the dialog is not also deleted as the box's child.
        m_noteDialog->setParent(nullptr);
        m_noteDialog->deleteLater();
        m_noteDialog = nullptr;
    }
    box->hide();
    box->deleteLater();
}

// Starts a new run at once if the monitor is still there. Otherwise it only asks for a reconnect;
// a failed attempt comes back through SLOT_reEstablishingConnectionFailed(), which offers Retry
// again.
void CorvidTransferWidget::SLOT_rerunTransfer() {
    if (m_hrm && m_hrm->monitor()) {
        runSyncProcess();
        return;
    }
    showInlineNote(SyncDialogButtons(), uiText(36), uiText(62), QString());
    // Lets the note be painted before the reconnect request goes out. User input is left out, so a
    // click cannot start something else in the middle of this slot.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    emit SIGNAL_tryToReestablishConnection(m_hrmAddress);
}

void CorvidTransferWidget::SLOT_reEstablishingConnectionFailed(QString wristUnitAddress) {
    // The failure names an address; a row for a different training computer ignores it.
    if (wristUnitAddress != m_hrmAddress)
        return;
    SyncDialogButtons buttons;
    buttons.insert(QDialogButtonBox::Retry, uiText(173));
    // The guidance becomes the detailed header, where SLOT_showDialog() does not replace %0, so
    // the Retry text is put in here.
    showInlineNote(buttons, uiText(2), uiText(62) + QLatin1Char(' ') + uiText(15),
                   uiConnectionGuidance(m_linkType).replace(QStringLiteral("%0"), uiText(173)));
}

void CorvidTransferWidget::SLOT_saveChangedPrevSyncValues() {
    // Copies the unit system into the kept values, which a resumed run gets back through
    // restoreCommonSyncValues(). The run is checked because its queued signal can arrive after it
    // has been retired.
    if (m_synchronizer && m_synchronizer->hrmWeb() && m_commonSyncValues)
        m_commonSyncValues->setUnitSystem(m_synchronizer->hrmWeb()->unitSystem());
}
