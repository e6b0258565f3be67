// The update dialog around the installer download.
#include "corvid/ui/corvidupdatedialog.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corviddownloader.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/tools.h"

#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <climits>

namespace {

constexpr int kUpdateDialogCancel = 4194304;
// How long the running installer gets before the program is asked to end.
constexpr int kInstallerHandOverMs = 5000;

// The offered address as the user may see it: without its password.
QString updateShownAddress() {
    // An address without a password is returned exactly as configured, since a round trip through
    // QUrl could change its spelling. When a password is removed, the user name stays.
    const QString address = AppSettings::updateUrl() + AppSettings::updateFile();
    const QUrl url(address);
    return url.password().isEmpty() ? address : url.toString(QUrl::RemovePassword);
}

} // namespace

// Shows the dialog at once but downloads nothing until startDownload(), so the owner can connect
// to the signals in between. The downloader's progress and messages go straight to the progress
// frame; its end comes to SLOT_downloadDone().
CorvidUpdateDialog::CorvidUpdateDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CorvidUpdateDialog"));
    // Only the framed dialog is seen; this widget takes no room and no
    // clicks from its parent.
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    m_dialog = new CorvidDialog(uiText(196), {{kUpdateDialogCancel, uiText(162)}}, false, nullptr,
                                AppSettings::serviceMode(), AppSettings::modePrefix(), true);
    m_progress = new ProgressBarFrame(uiText(197), 0, 100, 2, m_dialog);
    m_dialog->setContent(m_progress);
    if (AppSettings::serviceMode() == 1)
        decorateDialog(m_dialog);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    connect(m_dialog, &CorvidDialog::SIGNAL_rejected, this, &CorvidUpdateDialog::SLOT_cancelUpdateProcess);
    Tools::placeNearParent(m_dialog, nullptr);
    m_dialog->show();
    m_dialog->raise();

    m_runningTimer = new QTimer(this);
    m_runningTimer->setObjectName(QStringLiteral("installerRunningTimer"));
    m_runningTimer->setSingleShot(true);
    m_runningTimer->setInterval(kInstallerHandOverMs);
    connect(m_runningTimer, &QTimer::timeout, this, &CorvidUpdateDialog::SIGNAL_installerRunning);

    m_downloader = new CorvidDownloader(this);
    ProgressBarFrame* progress = m_progress;
    connect(m_downloader, &CorvidDownloader::SIGNAL_downloadProgress, m_progress,
            [progress](qint64 received, qint64 total) {
                // The bar counts in int: sizes beyond are shown in KiB steps.
                while (total > INT_MAX || received > INT_MAX) {
                    // Both values are divided together, so their ratio holds: 1,500,000,000 of
                    // 3,000,000,000 bytes exceeds INT_MAX and becomes 1,464,843 of 2,929,687 after
                    // one round.
                    total /= 1024;
                    received /= 1024;
                }
                progress->SLOT_valueChanged(int(received), int(total));
            });
    // Directly connected slots run in the order they were connected, so the dialog gets this call
    // before SLOT_downloadDone() starts the installer or reports a failure.
    connect(m_downloader, &CorvidDownloader::SIGNAL_finished, m_dialog.data(), &CorvidDialog::SLOT_enableClose);
    connect(m_downloader, &CorvidDownloader::SIGNAL_finished, this, &CorvidUpdateDialog::SLOT_downloadDone);
    connect(m_downloader, &CorvidDownloader::SIGNAL_printMessage, m_progress, &ProgressBarFrame::SLOT_printMessage);
}

// The dialog was not given this widget as its parent, so it has to be deleted here. The timer and
// the downloader are children and go with the base class.
CorvidUpdateDialog::~CorvidUpdateDialog() {
    delete m_dialog.data();
}

void CorvidUpdateDialog::startDownload() {
    // Set before the call: if the downloader finished within loadInstaller(), SLOT_downloadDone()
    // would clear the flag, and setting it afterwards would leave it wrongly true.
    m_downloading = true;
    m_downloader->loadInstaller();
}

int CorvidUpdateDialog::runInstaller(const QString& path) {
    // Detached: the installer replaces this program, so it must not end,
    // nor lose its output, when this program ends.
    QProcess process;
    process.setProgram(path);
    process.setArguments({});
    AppLog::write(0, QStringLiteral("CorvidUpdateDialog::runInstaller, starting %0").arg(path));
    AppLog::write(0, QStringLiteral("CorvidUpdateDialog::runInstaller, waiting for the installer to start"));
    qint64 pid = 0;
    // Only tells whether the start worked, not how the installer fares later. The log shows the
    // enum's number: 2 for Running, 0 for NotRunning.
    const int state = process.startDetached(&pid) ? QProcess::Running : QProcess::NotRunning;
    AppLog::write(0, QStringLiteral("CorvidUpdateDialog::runInstaller, installer state %0").arg(state));
    return state;
}

// Ends in one of two signals. With the installer started, m_downloading stays true and
// SIGNAL_installerRunning follows when the timer runs out; a failed download or a failed start
// clears the flag and emits SIGNAL_installerCanceled, which therefore does not only mean that the
// user cancelled.
void CorvidUpdateDialog::SLOT_downloadDone() {
    if (m_downloader->isSuccessful()) {
        const QString path = m_downloader->fileName();
        // Emitted on the downloader's behalf, to reach the progress frame over the connection made
        // in the constructor.
        emit m_downloader->SIGNAL_printMessage(QStringLiteral("%0 %1").arg(uiText(199), uiText(200)), path);
        if (runInstaller(path) == QProcess::Running) {
            emit m_downloader->SIGNAL_printMessage(QStringLiteral("%0 %1").arg(uiText(200), uiText(205)), path);
            // A countdown under way is left alone: starting it again after 3 s would move the
            // signal from 5 s to 8 s.
            if (!m_runningTimer->isActive())
                m_runningTimer->start();
        } else {
            m_downloading = false;
            emit m_downloader->SIGNAL_printMessage(uiText(204), uiText(202).arg(path));
            emit SIGNAL_installerCanceled();
        }
        return;
    }
    m_downloading = false;
    const QString address = updateShownAddress();
    const QString link = QStringLiteral("<a href='") + address + QStringLiteral("'>") + address + QStringLiteral("</a>");
    // The link is filled in before the second part is appended, and the error text goes into that
    // part alone. Were the parts joined first, a percent code in the address such as %20 could be
    // taken for a place marker.
    const QString message = uiText(201).arg(link) +
                            QStringLiteral("<p>%0: %1</p>").arg(uiText(195), m_downloader->errorText());
    emit m_downloader->SIGNAL_printMessage(uiText(198), message);
    emit SIGNAL_installerCanceled();
}

// Reached when the dialog is rejected. The signal goes out last, after the downloader was told, so
// no member is used once the listeners have run.
void CorvidUpdateDialog::SLOT_cancelUpdateProcess() {
    m_downloading = false;
    m_downloader->SLOT_cancelUpdateProcess();
    emit SIGNAL_installerCanceled();
}
