// The program update: a framed dialog that shows the installer's download,
// starts the downloaded installer and, once it runs, lets the program shut
// down so that the installer can replace it. The widget itself shows
// nothing; it owns the framed dialog and the download.
#pragma once

#include <QPointer>
#include <QWidget>

class CorvidDialog;
class CorvidDownloader;
class ProgressBarFrame;
class QTimer;

class CorvidUpdateDialog : public QWidget {
    Q_OBJECT
public:
    // Builds and shows the dialog; the download starts with startDownload.
    explicit CorvidUpdateDialog(QWidget* parent);
    ~CorvidUpdateDialog() override;

    void startDownload();
    bool isDownloading() const { return m_downloading; }
    // Starts the file as a program of its own, which outlives this one:
    // 2 (running) once it runs, 0 when it could not be started.
    int runInstaller(const QString& path);

    CorvidDialog* dialog() const { return m_dialog; }
    ProgressBarFrame* progressFrame() const { return m_progress; }
    CorvidDownloader* downloader() const { return m_downloader; }

signals:
    // The installer runs; the program may end (5 s after its start).
    void SIGNAL_installerRunning();
    void SIGNAL_installerCanceled();

public slots:
    void SLOT_downloadDone();
    // The dialog was rejected: the download is given up.
    void SLOT_cancelUpdateProcess();

private:
    QPointer<CorvidDialog> m_dialog;
    ProgressBarFrame* m_progress = nullptr;
    CorvidDownloader* m_downloader = nullptr;
    QTimer* m_runningTimer = nullptr;
    bool m_downloading = false;
};
