// The SOAP transport over QNetworkAccessManager.
#include "corvid/web/soap/soapprovider.h"

#include "corvid/core/appsettings.h"
#include "corvid/core/uitext.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/xmlhandler.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>

namespace {

const char* const oversizedProperty = "corvidOversized";

// The reply codes that the rest of the client expects are those of the
// older HTTP stack, which knew only a few statuses: 401, 403, 404, 405 and
// 407 by name, statuses above 500 as a protocol error and every other
// error status (500 and the rest of 4xx) as a content error.
QNetworkReply::NetworkError classicHttpError(const QNetworkReply& reply) {
    const QNetworkReply::NetworkError error = reply.error();
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (error == QNetworkReply::NoError || !statusAttribute.isValid())
        return error;
    const int status = statusAttribute.toInt();
    if (status < 400)
        return error;
    switch (status) {
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    default:
        return status > 500 ? QNetworkReply::ProtocolUnknownError
                            : QNetworkReply::UnknownContentError;
    }
}

} // namespace

SoapProvider::SoapProvider(DataTransferProvider* owner)
    : QObject(owner),
      m_networkAccessManager(new QNetworkAccessManager(owner)),
      m_soapHost(AppSettings::soapHost()),
      m_soapPath(AppSettings::soapPath()) {
    connect(m_networkAccessManager, &QNetworkAccessManager::finished, this,
            &SoapProvider::SLOT_requestFinished, Qt::DirectConnection);
    resetEnvelope();
}

SoapProvider::~SoapProvider() {
    delete m_networkAccessManager;
}

void SoapProvider::executeRequest(const QString& requestName, const QString& soapAction,
                                  QDomDocument& body) {
    m_networkAccessManager->setProxy(proxy());
    resetEnvelope();
    m_envelope.replace("MESSAGEBODY", body.toByteArray(1));
    m_requestName = requestName;
    const QNetworkRequest request =
        buildRequest(m_soapHost, m_soapPath, soapAction, m_envelope.size());
    QNetworkReply* reply = m_networkAccessManager->post(request, m_envelope);
    // A reply beyond the cap is aborted as soon as its size shows.
    connect(reply, &QNetworkReply::downloadProgress, this, &SoapProvider::SLOT_downloadProgress);
}

void SoapProvider::SLOT_downloadProgress(qint64 received, qint64 total) {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || (received <= maxReplyBytes && total <= maxReplyBytes))
        return;
    reply->setProperty(oversizedProperty, true);
    reply->abort();
}

QNetworkProxy SoapProvider::proxy() {
    const int setting = AppSettings::proxySettings();
    const QString address = AppSettings::proxyAddress();
    QNetworkProxy result;
    if (setting == 1 || address.isEmpty()) {
        result.setType(QNetworkProxy::NoProxy);
    } else if (setting == 0 || setting == 2) {
        result.setType(QNetworkProxy::HttpProxy);
        result.setHostName(address);
        result.setPort(static_cast<quint16>(AppSettings::proxyPort()));
        result.setCapabilities(QNetworkProxy::TunnelingCapability |
                               QNetworkProxy::CachingCapability |
                               QNetworkProxy::HostNameLookupCapability);
        if (setting == 2) {
            result.setUser(AppSettings::proxyUsername());
            result.setPassword(AppSettings::proxyPassword());
        } else {
            result.setUser(QString());
            result.setPassword(QString());
        }
    }
    return result;
}

QNetworkRequest SoapProvider::buildRequest(const QString& host, const QString& path,
                                           const QString& soapAction, int contentLength) {
    QNetworkRequest request(QUrl(QStringLiteral("%1%2").arg(host, path)));
    QString hostHeader = host;
    const int http = hostHeader.indexOf(QLatin1String("http://"));
    if (http >= 0)
        hostHeader.remove(http, 7);
    const int https = hostHeader.indexOf(QLatin1String("https://"));
    if (https >= 0)
        hostHeader.remove(https, 8);
    request.setRawHeader("Host", hostHeader.toLatin1());
    request.setRawHeader("Content-Type", "text/xml; charset=utf-8");
    request.setRawHeader("SOAPAction", soapAction.toLatin1());
    request.setRawHeader("Content-Length", QByteArray::number(contentLength));
    const QList<QSslCertificate> extra = AppSettings::extraCaCertificates();
    if (!extra.isEmpty()) {
        QSslConfiguration tls = request.sslConfiguration();
        tls.addCaCertificates(extra);
        request.setSslConfiguration(tls);
    }
    return request;
}

void SoapProvider::resetEnvelope() {
    m_envelope.clear();
    m_envelope.append(uiText(221).toLatin1());
}

void SoapProvider::stripEnvelope(QDomDocument& document) {
    if (!document.hasChildNodes())
        return;
    const QDomNode envelope = document.childNodes().at(1);
    const QDomElement body = envelope.firstChildElement(QStringLiteral("soapenv:Body"));
    const QDomNode content = body.firstChild();
    if (!content.isNull())
        document.appendChild(content);
    document.removeChild(document.firstChild());
    document.removeChild(document.firstChild());
}

QNetworkReply::NetworkError SoapProvider::readReply(const QByteArray& bytes,
                                                   QNetworkReply::NetworkError error,
                                                   QDomDocument& document) {
    // A failed parse leaves the document empty, which the layer above reports.
    XMLhandler().parseDocument(bytes, document);
    stripEnvelope(document);
    if (document.documentElement().tagName().toLower().indexOf(QLatin1String("fault")) > 0)
        return QNetworkReply::UnknownContentError;
    if (bytes.indexOf("Service Temporarily Unavailable") > 0)
        return QNetworkReply::TimeoutError;
    return error;
}

void SoapProvider::SLOT_requestFinished(QNetworkReply* reply) {
    const bool oversized = reply->property(oversizedProperty).toBool();
    const QByteArray bytes = oversized ? QByteArray() : reply->readAll();
    QString errorText = reply->errorString();
    // No endpoint reaches a message.
    for (const QString& endpoint : {AppSettings::soapHost(), AppSettings::soapPath()}) {
        if (!endpoint.isEmpty())
            errorText.replace(endpoint, QStringLiteral("_"));
    }
    QDomDocument document;
    const QNetworkReply::NetworkError error = readReply(bytes, classicHttpError(*reply), document);
    reply->deleteLater();
    emit SIGNAL_returnResponseDom(m_requestName, document, error, errorText);
}
