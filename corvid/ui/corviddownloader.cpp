// The installer download over QNetworkAccessManager.
#include "corvid/ui/corviddownloader.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/soap/soapprovider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

CorvidDownloader::CorvidDownloader(QObject* parent) : QObject(parent), m_tempPath(QDir::tempPath()) {}

CorvidDownloader::~CorvidDownloader() {
    AppLog::write(0, QStringLiteral("~~~~~~ CorvidDownloader::~CorvidDownloader"));
    // A download still running leaves nothing half-written behind.
    if (m_reply)
        m_reply->disconnect(this);
    if (m_file) {
        m_file->close();
        m_file->remove();
        delete m_file;
        m_file = nullptr;
    }
    // Only an empty folder goes: a downloaded installer stays for whoever
    // runs it.
    if (!m_folder.isEmpty())
        QDir().rmdir(m_folder);
}

QString CorvidDownloader::localName(const QString& updateFile) {
    const QStringList elements = updateFile.split(QLatin1Char('/'));
    for (const QString& element : elements) {
        if (element == QLatin1String(".") || element == QLatin1String(".."))
            return QString();
    }
    return elements.last();
}

QString CorvidDownloader::requestUrl(const QString& installerUrl, const QString& soapHost) {
    QString server = soapHost;
    server.remove(QStringLiteral("http://"));
    server.remove(QStringLiteral("https://"));
    QByteArray path = QUrl::toPercentEncoding(QUrl(installerUrl).path(QUrl::FullyDecoded), "!$&'()*+,;=:@/");
    if (!path.startsWith('/'))
        path.prepend('/');
    return QStringLiteral("https://") + QString::fromLatin1(server.toLatin1()) + QString::fromLatin1(path);
}

bool CorvidDownloader::makeFolder() {
    if (!m_folder.isEmpty() && QFileInfo(m_folder).isDir())
        return true;
    // Qt gives an empty path for a temporary folder that does not exist,
    // which would put the folder at the root.
    if (m_tempPath.isEmpty() || !QFileInfo(m_tempPath).isDir())
        return false;
    // A folder of its own, which only the user may enter, rather than a
    // name that anyone could have put a file or link under beforehand.
    QTemporaryDir folder(m_tempPath + QStringLiteral("/corvid-update-XXXXXX"));
    if (!folder.isValid())
        return false;
    folder.setAutoRemove(false);
    m_folder = folder.path();
    return true;
}

void CorvidDownloader::loadInstaller() {
    m_errorText.clear();
    m_success = false;
    m_writeFailed = false;
    if (m_reply) {
        // A new download replaces one still running, which is not reported.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (!m_http)
        m_http = new QNetworkAccessManager(this);

    const QString updateFile = AppSettings::updateFile();
    const QString installerUrl = AppSettings::updateUrl() + updateFile;
    const QString name = localName(updateFile);
    const bool haveFolder = makeFolder();
    const QString localPath = (haveFolder ? m_folder : m_tempPath) + QLatin1Char('/') + (name.isEmpty() ? updateFile : name);
    if (m_file) {
        m_file->close();
        m_file->remove();
        delete m_file;
        m_file = nullptr;
    }
    if (haveFolder && !name.isEmpty()) {
        if (QFileInfo::exists(localPath) || QFileInfo(localPath).isSymLink())
            QFile::remove(localPath);
        m_file = new QFile(localPath);
        if (!m_file->open(QIODevice::WriteOnly)) {
            delete m_file;
            m_file = nullptr;
        }
    }
    if (!m_file) {
        AppLog::write(0, QStringLiteral("CorvidDownloader::loadInstaller, could not open file"));
        emit SIGNAL_printMessage(uiText(206), localPath);
        return;
    }

    const QUrl url(installerUrl);
    QNetworkRequest request(QUrl::fromEncoded(requestUrl(installerUrl, AppSettings::soapHost()).toLatin1()));
    // A redirect could lead anywhere; the installer comes from the service's
    // host or not at all.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QList<QSslCertificate> extra = AppSettings::extraCaCertificates();
    if (!extra.isEmpty()) {
        QSslConfiguration tls = request.sslConfiguration();
        tls.addCaCertificates(extra);
        request.setSslConfiguration(tls);
    }
    if (!url.userName().isEmpty()) {
        const QString credentials = url.userName(QUrl::FullyDecoded) + QLatin1Char(':') + url.password(QUrl::FullyDecoded);
        request.setRawHeader("Authorization", "Basic " + credentials.toUtf8().toBase64());
    }
    m_http->setProxy(SoapProvider::proxy());

    AppLog::write(1, QStringLiteral("Getting file %0 from %1").arg(url.path(), AppSettings::soapHost()));
    m_reply = m_http->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &CorvidDownloader::SLOT_readyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &CorvidDownloader::SLOT_downloadProgress);
    // Queued: an abort ends the reply at once, and its end is reported after
    // the cancel that caused it.
    connect(m_reply, &QNetworkReply::finished, this, &CorvidDownloader::SLOT_replyFinished, Qt::QueuedConnection);

    // The password of the address is not shown.
    const QString shown = url.password().isEmpty() ? installerUrl : url.toString(QUrl::RemovePassword);
    emit SIGNAL_printMessage(uiText(197),
                             QStringLiteral("<p style='color: #555; text-decoration: none;' >%0</p>").arg(shown));
}

void CorvidDownloader::SLOT_readyRead() {
    if (m_reply && sender() == m_reply)
        writeAvailable(m_reply);
}

void CorvidDownloader::writeAvailable(QNetworkReply* reply) {
    const QByteArray data = reply->readAll();
    // Only the body of a 200 reply is the installer; an error page is not
    // even written.
    if (!m_file || m_writeFailed || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    if (m_file->write(data) != data.size()) {
        m_writeFailed = true;
        reply->abort();
    }
}

void CorvidDownloader::SLOT_downloadProgress(qint64 bytesReceived, qint64 bytesTotal) {
    emit SIGNAL_downloadProgress(bytesReceived, bytesTotal);
}

void CorvidDownloader::SLOT_replyFinished() {
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    if (reply->isReadable() && reply->bytesAvailable() > 0)
        writeAvailable(reply);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool aborted = reply->error() == QNetworkReply::OperationCanceledError;
    qint64 failureCode = 0;
    QString failureText;
    if (m_writeFailed) {
        failureCode = QNetworkReply::UnknownContentError;
        failureText = m_file ? m_file->errorString() : QString();
    } else if (!aborted && status.isValid() && status.toInt() != 200) {
        failureCode = status.toInt();
        failureText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    } else if (reply->error() != QNetworkReply::NoError) {
        failureCode = reply->error();
        failureText = reply->errorString();
    } else if (!status.isValid()) {
        failureCode = QNetworkReply::ProtocolFailure;
        failureText = QStringLiteral("No reply status");
    } else {
        // The one size the reply states has to be the size received.
        bool declared = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&declared);
        const qint64 received = m_file ? m_file->size() : -1;
        if (declared && received != length) {
            failureCode = QNetworkReply::ProtocolFailure;
            failureText = QStringLiteral("Received %0 of %1 bytes").arg(received).arg(length);
        }
    }
    const bool error = failureCode != 0;
    if (error)
        m_errorText = QStringLiteral("%0 - %1").arg(failureCode).arg(failureText);
    SLOT_done(error);
}

void CorvidDownloader::SLOT_done(bool error) {
    m_success = !error;
    if (error) {
        if (m_file) {
            m_file->close();
            m_file->remove();
            delete m_file;
            m_file = nullptr;
        }
        AppLog::write(1, QStringLiteral("CorvidDownloader::SLOT_httpRequestFinished, error downloading: %0")
                             .arg(m_errorText));
        emit SIGNAL_finished();
        return;
    }
    if (m_file) {
        m_file->close();
        // Runnable only now that the whole file is in.
        m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_fileName = QFileInfo(*m_file).absoluteFilePath();
    }
    emit SIGNAL_finished();
    delete m_file;
    m_file = nullptr;
}

void CorvidDownloader::SLOT_cancelUpdateProcess() {
    m_success = false;
    if (m_reply)
        m_reply->abort();
}
