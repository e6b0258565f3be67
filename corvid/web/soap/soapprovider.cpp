// The SOAP transport, its posts on one shared connection.
#include "corvid/web/soap/soapprovider.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/soap/httppost.h"
#include "corvid/web/soap/xmlhandler.h"

#include <QCoreApplication>
#include <QSslConfiguration>
#include <QTimer>

namespace {

// The name a post was made under; what it is reported with.
const char* const requestNameProperty = "corvidRequestName";
// Set on a post aborted because its successor was posted.
const char* const supersededProperty = "corvidSuperseded";
// Set on a post aborted because it stayed open past its bound.
const char* const expiredProperty = "corvidExpired";

// The operations that may be sent twice, as the service treats them: reads
// and checks, saves that set a value whole (the user, the product
// settings, the bikes, the sports, the teaching label, the event) and the
// report of the targets now on the unit, which a second time leave the
// service as the first did. Every other operation adds to or removes from
// what the service holds (exercises, tests and activity days under new
// ids, programs saved or removed, reservations noted, cancellations
// confirmed): sent twice, the service holds it twice or answers the second
// otherwise. An operation not named here counts as one of those.
const char* const repeatableOperations[] = {
    "ClientCheckTask",       "UserReadTask",         "UserSaveTask",
    "TestsCheckTask",        "ActivityCheckTask",    "ActivityReadTask",
    "ExerciseHeadersCheckTask", "StrengthReadTask",  "ProgramCurrentTask",
    "ProductReadTask",       "ProductSaveTask",      "EquipmentsReadTask",
    "EquipmentsSaveTask",    "SportsSaveTask",       "TeachingReadTask",
    "TeachingSaveTask",      "ReservationReadTask",  "CancellationReadTask",
    "ExerciseTargetReadTask", "ExerciseTargetSaveTask", "EventReadTask",
    "EventSaveTask"};

// The reply codes that the rest of the client expects are those of the
// older HTTP stack, which knew only a few statuses: 401, 403, 404, 405 and
// 407 by name, statuses above 500 as a protocol error and every other
// error status (500 and the rest of 4xx) as a content error.
QNetworkReply::NetworkError classicHttpError(const HttpPost& post) {
    const QNetworkReply::NetworkError error = post.error();
    const int status = post.status();
    if (error == QNetworkReply::NoError || status < 400)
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

// The request of one post; the authorities come apart, since a post of the
// provider takes those it read with the other settings.
QNetworkRequest requestWithoutAuthorities(const QString& host, const QString& path,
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
    return request;
}

// The name of the body's root element: its first tag that is no
// declaration, comment or instruction.
QString soapBodyRoot(const QByteArray& body) {
    int at = -1;
    do {
        at = body.indexOf('<', at + 1);
        if (at < 0 || at + 1 >= body.size())
            return QString();
    } while (body.at(at + 1) == '?' || body.at(at + 1) == '!');
    int end = at + 1;
    while (end < body.size() && !QByteArray(" \t\r\n/>").contains(body.at(end)))
        ++end;
    return QString::fromUtf8(body.constData() + at + 1, end - at - 1);
}

// The response element that answers a request of that name: the service
// names it after the request, "-response" for "-request".
QString soapResponseName(QString name) {
    if (name.endsWith(QLatin1String("-request")))
        name.chop(int(sizeof("-request")) - 1);
    return name.isEmpty() ? name : name + QLatin1String("-response");
}

// The namespace of SOAP 1.1's own elements: the envelope, its body and the
// fault.
const QLatin1String envelopeNamespace("http://schemas.xmlsoap.org/soap/envelope/");

// The local name of an element parsed without namespace processing.
QStringRef localName(const QString& tagName) {
    return tagName.midRef(tagName.indexOf(QLatin1Char(':')) + 1);
}

// The namespace an element's prefix (or the default namespace, for none)
// stands for where the element is: the nearest declaration on it or above.
QString namespaceOf(const QDomElement& element) {
    const QString tagName = element.tagName();
    const int colon = tagName.indexOf(QLatin1Char(':'));
    const QString declaration = colon < 0 ? QStringLiteral("xmlns")
                                          : QStringLiteral("xmlns:") + tagName.left(colon);
    for (QDomNode node = element; node.isElement(); node = node.parentNode()) {
        const QDomElement candidate = node.toElement();
        if (candidate.hasAttribute(declaration))
            return candidate.attribute(declaration);
    }
    return QString();
}

// True for SOAP's element of that local name, whatever prefix (or none)
// the service wrote it with.
bool isSoapElement(const QDomElement& element, const char* local) {
    return !element.isNull() && localName(element.tagName()) == QLatin1String(local) &&
           namespaceOf(element) == envelopeNamespace;
}

// The first element of the reply's SOAP body; null when the document is no
// envelope or its body holds no element.
QDomElement soapBodyContent(const QDomDocument& document) {
    const QDomElement envelope = document.documentElement();
    if (!isSoapElement(envelope, "Envelope"))
        return QDomElement();
    for (QDomElement child = envelope.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (isSoapElement(child, "Body"))
            return child.firstChildElement();
    }
    return QDomElement();
}

// Gives the elements below `root` (and `root` too, when asked) their local
// names. The readers of a reply look elements up by their plain names, as
// the service writes them without prefixes; a stack that qualifies them
// means the same elements.
void unqualifyElements(QDomElement root, bool includingRoot) {
    if (includingRoot && root.tagName().contains(QLatin1Char(':')))
        root.setTagName(localName(root.tagName()).toString());
    QDomElement element = root.firstChildElement();
    while (!element.isNull()) {
        if (element.tagName().contains(QLatin1Char(':')))
            element.setTagName(localName(element.tagName()).toString());
        QDomElement next = element.firstChildElement();
        if (next.isNull()) {
            for (QDomElement at = element; next.isNull() && at != root;
                 at = at.parentNode().toElement())
                next = at.nextSiblingElement();
        }
        element = next;
    }
}

void addAuthorities(QNetworkRequest& request, const QList<QSslCertificate>& extra) {
    if (!extra.isEmpty()) {
        QSslConfiguration tls = request.sslConfiguration();
        tls.addCaCertificates(extra);
        request.setSslConfiguration(tls);
    }
}

} // namespace

SoapProvider::SoapProvider(QObject* owner)
    : QObject(owner),
      m_replyBound(new QTimer(this)),
      m_soapHost(AppSettings::soapHost()),
      m_soapPath(AppSettings::soapPath()),
      m_soapNamespace(AppSettings::soapNamespace()),
      m_connections(new HttpConnections(this)) {
    m_replyBound->setSingleShot(true);
    connect(m_replyBound, &QTimer::timeout, this, &SoapProvider::expireOpenReply);
    resetEnvelope();
}

SoapProvider::~SoapProvider() {
    // An open post ends with its provider, unreported.
    delete m_openPost;
}

void SoapProvider::executeRequest(const QString& requestName, const QString& soapAction,
                                  QDomDocument& body) {
    executeRequest(requestName, soapAction, XMLhandler::serialise(body, 1));
}

void SoapProvider::executeRequest(const QString& requestName, const QString& soapAction,
                                  const QByteArray& serialisedBody) {
    if (HttpPost* open = m_openPost) {
        open->setProperty(supersededProperty, requestName);
        open->abort();
    }
    resetEnvelope();
    m_envelope.replace("MESSAGEBODY", serialisedBody);
    m_requestName = requestName;
    m_responseNames[0] = soapResponseName(requestName);
    m_responseNames[1] = soapResponseName(soapBodyRoot(serialisedBody));
    // A change of the proxy settings applies to the next post.
    readSettings();
    // Only the newest request can be open, so one timer bounds them all.
    m_replyBound->start(m_connectionWaitTime + m_replyCap);
    m_soapAction = soapAction;
    m_repeatable = repeatable(soapAction);
    m_sentAgain = false;
    if (!m_repeatable && m_writeOnNewConnection) {
        m_writeOnNewConnection = false;
        m_connections->closeIdle();
    }
    post();
}

void SoapProvider::post() {
    QNetworkRequest request =
        requestWithoutAuthorities(m_soapHost, m_soapPath, m_soapAction, m_envelope.size());
    addAuthorities(request, m_extraCas);
    auto* post = new HttpPost(request, m_envelope, m_proxy, maxReplyBytes, this, m_connections);
    post->setRepeatable(m_repeatable && !m_sentAgain);
    post->setProperty(requestNameProperty, m_requestName);
    m_openPost = post;
    connect(post, &HttpPost::finished, this, [this, post] { SLOT_requestFinished(post); });
    post->start();
}

bool SoapProvider::repeatable(const QString& soapAction) {
    const QStringRef word = soapAction.midRef(soapAction.lastIndexOf(QLatin1Char('/')) + 1);
    for (const char* operation : repeatableOperations)
        if (word == QLatin1String(operation))
            return true;
    return false;
}

bool SoapProvider::answers(const QDomDocument& document) const {
    // Stripped, the response element holds its local name; a SOAP fault
    // never gets here (readReply makes it an error).
    const QString tag = document.documentElement().tagName();
    return tag.compare(m_responseNames[0], Qt::CaseInsensitive) == 0 ||
           tag.compare(m_responseNames[1], Qt::CaseInsensitive) == 0;
}

void SoapProvider::readSettings() {
    // Taken before the values: a change while they are read shows in the
    // next stamp.
    QByteArray stamp = AppSettings::changeStamp();
    if (stamp == m_settingsStamp)
        return;
    m_settingsStamp = std::move(stamp);
    m_proxy = proxy();
    m_connectionWaitTime = AppSettings::connectionWaitTime();
    m_extraCas = AppSettings::extraCaCertificates();
}

int SoapProvider::connectionWaitTime() {
    readSettings();
    return m_connectionWaitTime;
}

int SoapProvider::connectionsOpened() const {
    return m_connections->opened();
}

void SoapProvider::expireOpenReply() {
    HttpPost* const post = m_openPost;
    if (!post || post->isFinished())
        return;
    post->setProperty(expiredProperty, true);
    post->abort();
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
    QNetworkRequest request = requestWithoutAuthorities(host, path, soapAction, contentLength);
    addAuthorities(request, AppSettings::extraCaCertificates());
    return request;
}

void SoapProvider::resetEnvelope() {
    m_envelope.clear();
    m_envelope.append(uiText(221).toLatin1());
}

SoapProvider::ReplyContent SoapProvider::stripEnvelope(QDomDocument& document) {
    const QDomElement content = soapBodyContent(document);
    if (content.isNull()) {
        document = QDomDocument();
        return ReplyContent::None;
    }
    const bool fault = isSoapElement(content, "Fault");
    // A fault keeps the name it came with; what is below it, and the
    // response element with all it holds, read by their plain names.
    unqualifyElements(content, !fault);
    // Moved, not copied: the content becomes the document's last top-level
    // node, and every node before it goes.
    document.appendChild(content);
    for (QDomNode node = document.firstChild(); node != content;) {
        const QDomNode next = node.nextSibling();
        document.removeChild(node);
        node = next;
    }
    return fault ? ReplyContent::Fault : ReplyContent::Answer;
}

QNetworkReply::NetworkError SoapProvider::readReply(const QByteArray& bytes,
                                                   QNetworkReply::NetworkError error,
                                                   QDomDocument& document) {
    // A failed parse leaves the document empty, which the layer above reports.
    XMLhandler().parseDocument(bytes, document);
    // A SOAP fault, under any status, written with a prefix or without.
    if (stripEnvelope(document) == ReplyContent::Fault)
        return QNetworkReply::UnknownContentError;
    if (bytes.indexOf("Service Temporarily Unavailable") > 0)
        return QNetworkReply::TimeoutError;
    return error;
}

void SoapProvider::SLOT_requestFinished(HttpPost* post) {
    if (post == m_openPost) {
        m_openPost = nullptr;
        m_replyBound->stop();
    }
    const QString requestName = post->property(requestNameProperty).toString();
    const QVariant successor = post->property(supersededProperty);
    if (successor.isValid()) {
        AppLog::write(1, QStringLiteral("Request %0 aborted: request %1 was posted before its "
                                        "reply came.")
                             .arg(requestName, successor.toString()));
        post->deleteLater();
        return;
    }
    // A post given up (for its size or its bound) has nothing to read.
    QByteArray bytes = post->takeBody();
    QString errorText = post->errorString();
    // No endpoint reaches a message.
    for (const QString& endpoint : {m_soapHost, m_soapPath}) {
        if (!endpoint.isEmpty())
            errorText.replace(endpoint, QStringLiteral("_"));
    }
    // A post given up at its bound is a time-out, not a cancellation.
    const QNetworkReply::NetworkError received = post->property(expiredProperty).toBool()
                                                     ? QNetworkReply::TimeoutError
                                                     : classicHttpError(*post);
    QDomDocument document;
    QNetworkReply::NetworkError error = readReply(bytes, received, document);
    // The document holds what is needed; the bytes would only add their
    // size to everything the receivers build from it.
    bytes.clear();
    post->deleteLater();
    // A read may have been processed too, but leaves nothing behind. Past
    // the superseded, every post is the latest request's.
    m_maybeProcessed = post->maybeProcessed() && !m_repeatable;
    // The service was reached and asked for time: it processed nothing.
    m_serviceBusy = post->status() == 429 || post->status() == 503;
    // Items that cannot be placed by their indexes (two with one index)
    // leave no answer to read either.
    if (error == QNetworkReply::NoError && !document.documentElement().isNull() &&
        !XMLhandler::itemsPlaceable(document, m_soapNamespace)) {
        AppLog::write(1, QStringLiteral("Request %0 got a reply whose list items cannot be "
                                        "placed by their indexes.")
                             .arg(requestName));
        document = QDomDocument();
    }
    if (error == QNetworkReply::NoError &&
        (document.documentElement().isNull() || !answers(document))) {
        // No answer can be read from it (no envelope, body or response
        // element, or no document at all), or it is another request's
        // reply or one that no request asked for: the connection that
        // brought it may bring more of the kind.
        if (document.documentElement().isNull())
            AppLog::write(1, QStringLiteral("Request %0 got a reply without a readable answer; "
                                            "the connection is dropped.")
                                 .arg(requestName));
        else
            AppLog::write(1, QStringLiteral("Request %0 got the reply %1, not its own; the "
                                            "connection is dropped.")
                                 .arg(requestName, document.documentElement().tagName()));
        m_connections->closeIdle();
        if (m_repeatable && !m_sentAgain && !post->resent()) {
            m_sentAgain = true;
            m_replyBound->start(m_connectionWaitTime + m_replyCap);
            this->post();
            return;
        }
        // Nothing of it reaches a receiver. A request that is not
        // repeatable went whole and may have been processed.
        document = QDomDocument();
        error = QNetworkReply::ProtocolFailure;
        errorText = QCoreApplication::translate("QHttp", "Data corrupted");
        m_maybeProcessed = !m_repeatable;
    }
    m_writeOnNewConnection = m_writeOnNewConnection || m_maybeProcessed;
    emit SIGNAL_returnResponseDom(requestName, document, error, errorText);
    m_maybeProcessed = false;
    m_serviceBusy = false;
}
