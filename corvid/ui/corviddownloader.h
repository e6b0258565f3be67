// The download of a new program version's installer from the web service's
// host into a private folder under the temporary folder, with progress and
// messages for the update dialog.
//
// What is downloaded is run as a program, so it is taken only as far as it
// can be checked: it always comes over HTTPS from the host the SOAP requests
// go to (whatever host or scheme the offered address names), with the same
// proxy and trusted authorities, no redirect is followed, only a complete
// reply with status 200 counts, and the file name is a single path element
// inside a folder only the user can enter. The update offer carries no
// digest or signature, so the contents themselves cannot be verified.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

class CorvidDownloader : public QObject {
    Q_OBJECT
public:
    explicit CorvidDownloader(QObject* parent);
    ~CorvidDownloader() override;

    // Starts one download of AppSettings::updateUrl followed by
    // AppSettings::updateFile. When no file can be made for it, prints the
    // file message and stops: no request and no SIGNAL_finished.
    void loadInstaller();

    bool isSuccessful() const { return m_success; }
    // The installer's full path once a download has succeeded.
    QString fileName() const { return m_fileName; }
    // "<code> - <text>" of the last failure; empty while a download runs.
    QString errorText() const { return m_errorText; }
    // The folder the installer goes into: made by the first download, under
    // the temporary folder of the downloader's construction.
    QString folder() const { return m_folder; }

    // The local name of an offered installer file: its last path element;
    // empty (refused) when that or any element is "", "." or "..".
    static QString localName(const QString& updateFile);
    // The offered address on the web service's host, always over HTTPS: the
    // path percent-encoded (keeping "!$&'()*+,;=:@/"), without the query.
    static QString requestUrl(const QString& installerUrl, const QString& soapHost);

signals:
    void SIGNAL_downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void SIGNAL_printMessage(QString header, QString message);
    void SIGNAL_finished();

public slots:
    // Gives the download up; it then ends as a failed one.
    void SLOT_cancelUpdateProcess();

private slots:
    void SLOT_done(bool error);
    void SLOT_downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void SLOT_readyRead();
    void SLOT_replyFinished();

private:
    bool makeFolder();
    void writeAvailable(QNetworkReply* reply);

    QNetworkAccessManager* m_http = nullptr;
    QPointer<QNetworkReply> m_reply;
    QFile* m_file = nullptr;
    bool m_success = false;
    bool m_writeFailed = false;
    QString m_tempPath;
    QString m_folder;
    QString m_fileName;
    QString m_errorText;
};
