// The SOAP transport, its posts on one shared connection.
#include "corvid/web/soap/soapprovider.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/soap/httppost.h"
#include "corvid/web/soap/xmlhandler.h"
#include "otransform/namingpolicy.h"

#include <QCoreApplication>
#include <QDomNamedNodeMap>
#include <QPair>
#include <QSslConfiguration>
#include <QTimer>
#include <QVector>
#include <QXmlStreamReader>

namespace {

// The name a post was made under; what it is reported with.
const char* const requestNameProperty = "corvidRequestName";
// Set on a post aborted because its successor was posted.
const char* const supersededProperty = "corvidSuperseded";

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

// The root element of a request body: its name as written and the
// namespace it stands in (none without a declaration). Only the bytes up to
// the end of its start tag are read: a save's body may be megabytes, which
// the reader would otherwise decode whole.
struct SoapBodyRoot {
    QString name;
    QString space;
};
SoapBodyRoot soapBodyRoot(const QByteArray& body) {
    for (int end = body.indexOf('>'); end >= 0; end = body.indexOf('>', end + 1)) {
        QXmlStreamReader reader(QByteArray::fromRawData(body.constData(), end + 1));
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                return {reader.qualifiedName().toString(), reader.namespaceUri().toString()};
        }
        // Only a declaration, a comment or part of the tag so far; a body
        // that is no XML has no root.
        if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            break;
    }
    return {};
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

// The reply's SOAP body; null when the document is no envelope or has no
// body.
QDomElement soapBody(const QDomDocument& document) {
    const QDomElement envelope = document.documentElement();
    if (!isSoapElement(envelope, "Envelope"))
        return QDomElement();
    for (QDomElement child = envelope.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (isSoapElement(child, "Body"))
            return child;
    }
    return QDomElement();
}

// The first SOAP fault at or below `root`, in document order; null when
// there is none. Only elements named "Fault" have their namespace looked up.
QDomElement soapFaultWithin(const QDomElement& root) {
    QDomElement element = root;
    while (!element.isNull()) {
        if (localName(element.tagName()) == QLatin1String("Fault") &&
            namespaceOf(element) == envelopeNamespace)
            return element;
        QDomElement next = element.firstChildElement();
        for (QDomElement at = element; next.isNull() && at != root;
             at = at.parentNode().toElement())
            next = at.nextSiblingElement();
        element = next;
    }
    return QDomElement();
}

// Gives the elements below `root` their local names, as the fault's own
// children are read by their plain names whatever prefix they came with.
void unqualifyFaultElements(const QDomElement& root) {
    QDomElement element = root.firstChildElement();
    while (!element.isNull()) {
        if (element.tagName().contains(QLatin1Char(':')))
            element.setTagName(localName(element.tagName()).toString());
        QDomElement next = element.firstChildElement();
        for (QDomElement at = element; next.isNull() && at != root;
             at = at.parentNode().toElement())
            next = at.nextSiblingElement();
        element = next;
    }
}

// The namespace declarations in force at an element of the answer, the
// innermost last: a prefix (empty for the default namespace) and what it
// stands for.
using NamespaceScope = QVector<QPair<QString, QString>>;

// Adds the declarations the element makes to the scope.
void declareNamespaces(const QDomElement& element, NamespaceScope& scope) {
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0, count = attributes.count(); i < count; ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.name();
        if (name == QLatin1String("xmlns"))
            scope.append({QString(), attribute.value()});
        else if (name.startsWith(QLatin1String("xmlns:")))
            scope.append({name.mid(6), attribute.value()});
    }
}

// What the prefix stands for in the scope; false for a prefix never
// declared, whose namespace nobody can tell. No prefix without a default
// declaration stands for no namespace.
bool namespaceIn(const NamespaceScope& scope, const QStringRef& prefix, QString& space) {
    for (int i = scope.size(); i-- > 0;) {
        if (scope.at(i).first == prefix) {
            space = scope.at(i).second;
            return true;
        }
    }
    space.clear();
    return prefix.isEmpty();
}

// The namespace of XML Schema's instance attributes: its "nil" says that an
// element stands for no value.
const QLatin1String instanceNamespace("http://www.w3.org/2001/XMLSchema-instance");

// The answer's attributes that are the service's keep their local names;
// the schema instance's stay under their names in Clark notation
// ("{namespace}nil"), as the envelope that declared their prefix goes;
// those of any other namespace (a vendor's) go: no reader takes them for
// the service's. Declarations stay.
void keepServiceAttributes(QDomElement element, const NamespaceScope& scope,
                           const QString& service) {
    const QDomNamedNodeMap attributes = element.attributes();
    QVector<QPair<QString, QString>> qualified;
    for (int i = 0, count = attributes.count(); i < count; ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.name();
        if (name.contains(QLatin1Char(':')) && !name.startsWith(QLatin1String("xmlns:")))
            qualified.append({name, attribute.value()});
    }
    QString space;
    for (const auto& attribute : qualified) {
        const int colon = attribute.first.indexOf(QLatin1Char(':'));
        const bool known = namespaceIn(scope, attribute.first.leftRef(colon), space);
        const bool theService = known && !space.isEmpty() && space == service;
        element.removeAttribute(attribute.first);
        const QString local = attribute.first.mid(colon + 1);
        // An attribute written plainly as well says the same or wins.
        if (theService && !element.hasAttribute(local))
            element.setAttribute(local, attribute.second);
        else if (known && space == instanceNamespace)
            element.setAttribute(QLatin1Char('{') + space + QLatin1Char('}') + local,
                                 attribute.second);
    }
}

// Keeps what below `parent` is the service's, an element of the service's
// namespace or of none, under its local name. An element of any other
// namespace stays where it is under its name in Clark notation,
// "{namespace}local-name", and one of an undeclared prefix under the name
// it came with: no reader takes either for the service's element of that
// local name, while a reader that wants that element sees that something
// stands in its place (a list written in the namespace of the service's
// types is not an empty list). What such an element holds is nobody's to
// read and stays as it came. A SOAP fault met on the way ends the walk: it
// is returned, and the reply is that fault.
QDomElement keepServiceElements(QDomElement parent, NamespaceScope& scope,
                                const QString& service) {
    QString space;
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const int outer = scope.size();
        const bool attributed = child.hasAttributes();
        if (attributed)
            declareNamespaces(child, scope);
        const QString tag = child.tagName();
        const int colon = tag.indexOf(QLatin1Char(':'));
        const bool known = namespaceIn(scope, colon < 0 ? QStringRef() : tag.leftRef(colon), space);
        if (known && space == envelopeNamespace && tag.midRef(colon + 1) == QLatin1String("Fault"))
            return child;
        if (known && (space.isEmpty() || space == service)) {
            if (colon >= 0)
                child.setTagName(tag.mid(colon + 1));
            if (attributed)
                keepServiceAttributes(child, scope, service);
            const QDomElement fault = keepServiceElements(child, scope, service);
            if (!fault.isNull())
                return fault;
        } else {
            // A fault inside it still makes the reply a fault.
            const QDomElement fault = soapFaultWithin(child);
            if (!fault.isNull())
                return fault;
            if (known)
                child.setTagName(QLatin1Char('{') + space + QLatin1Char('}') + tag.mid(colon + 1));
        }
        scope.resize(outer);
    }
    return QDomElement();
}

void addAuthorities(QNetworkRequest& request, const QList<QSslCertificate>& extra) {
    if (!extra.isEmpty()) {
        QSslConfiguration tls = request.sslConfiguration();
        tls.addCaCertificates(extra);
        request.setSslConfiguration(tls);
    }
}

} // namespace

SoapProvider::SoapProvider(QObject* owner, const Transform::Types* types)
    : QObject(owner),
      m_replyBound(new QTimer(this)),
      m_soapHost(AppSettings::soapHost()),
      m_soapPath(AppSettings::soapPath()),
      m_soapNamespace(AppSettings::soapNamespace()),
      m_types(types),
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
                                  QDomDocument& body, std::uint64_t responseType) {
    executeRequest(requestName, soapAction, XMLhandler::serialise(body, 1), responseType);
}

void SoapProvider::executeRequest(const QString& requestName, const QString& soapAction,
                                  const QByteArray& serialisedBody, std::uint64_t responseType) {
    if (HttpPost* open = m_openPost) {
        open->setProperty(supersededProperty, requestName);
        open->abort();
    }
    resetEnvelope();
    m_envelope.replace("MESSAGEBODY", serialisedBody);
    m_requestName = requestName;
    const SoapBodyRoot root = soapBodyRoot(serialisedBody);
    m_responseNames[0] = soapResponseName(requestName);
    m_responseNames[1] = soapResponseName(root.name);
    m_responseNamespace = root.space;
    m_responseType = responseType;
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

bool SoapProvider::answers(const QDomDocument& document, const QString& answerNamespace) const {
    // The same name in another namespace is another element: another
    // service's or another version's, whose content means other things.
    if (answerNamespace != m_responseNamespace)
        return false;
    // Stripped, the response element holds its local name; a SOAP fault
    // never gets here (readReply makes it an error).
    const QString tag = document.documentElement().tagName();
    return tag.compare(m_responseNames[0], Qt::CaseInsensitive) == 0 ||
           tag.compare(m_responseNames[1], Qt::CaseInsensitive) == 0;
}

XMLhandler::Answer SoapProvider::readAnswer(const QDomDocument& reply,
                                            std::uint64_t responseType) const {
    if (!m_types)
        return nullptr;
    const Transform::CaseDashNamingPolicy policy;
    return XMLhandler::readAnswer(reply, *m_types, responseType, policy, m_soapNamespace);
}

bool SoapProvider::readLatestAnswer(const QDomDocument& document) {
    if (!m_types || !m_responseType)
        return !XMLhandler::markedNil(document) &&
               XMLhandler::itemsPlaceable(document, m_soapNamespace);
    m_answer = readAnswer(document, m_responseType);
    if (!m_answer)
        return false;
    m_answerType = m_responseType;
    m_answerElement = document.documentElement();
    return true;
}

XMLhandler::Answer SoapProvider::takeAnswer(const QDomDocument& reply,
                                            std::uint64_t responseType) {
    if (!m_answer || responseType != m_answerType || reply.documentElement() != m_answerElement)
        return nullptr;
    m_answerElement = QDomElement();
    return std::move(m_answer);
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
    // The connection was made and nobody canceled anything: the service
    // did not answer in time, and that is what its end says.
    const int bound = m_connectionWaitTime + m_replyCap;
    AppLog::write(1, QStringLiteral("Request %0 got no reply within %1 ms; it is given up.")
                         .arg(post->property(requestNameProperty).toString())
                         .arg(bound));
    post->expire(replyTimeOutText(bound));
}

QString SoapProvider::replyTimeOutText(int milliseconds) {
    // Whole seconds, rounded up: a bound under one second is no "0".
    const int seconds = qMax(1, (milliseconds + 999) / 1000);
    return QCoreApplication::translate("SoapProvider",
                                       "The server sent no reply within %0 seconds.")
        .arg(seconds);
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

SoapProvider::ReplyContent SoapProvider::stripEnvelope(QDomDocument& document,
                                                     QString* answerNamespace) {
    if (answerNamespace)
        answerNamespace->clear();
    const QDomElement body = soapBody(document);
    QDomElement content = body.firstChildElement();
    if (content.isNull()) {
        document = QDomDocument();
        return ReplyContent::None;
    }
    QDomElement fault;
    if (isSoapElement(content, "Fault")) {
        fault = content;
    } else {
        NamespaceScope scope;
        declareNamespaces(document.documentElement(), scope);
        declareNamespaces(body, scope);
        declareNamespaces(content, scope);
        const QString tag = content.tagName();
        const int colon = tag.indexOf(QLatin1Char(':'));
        QString service;
        if (!namespaceIn(scope, colon < 0 ? QStringRef() : tag.leftRef(colon), service)) {
            // A prefix that stands for nothing declared: whose element it
            // is, nobody can tell.
            document = QDomDocument();
            return ReplyContent::None;
        }
        // The answer's namespace is the service's for all it holds.
        if (colon >= 0)
            content.setTagName(tag.mid(colon + 1));
        keepServiceAttributes(content, scope, service);
        fault = keepServiceElements(content, scope, service);
        // A fault after the answer is a fault as well.
        for (QDomElement other = content.nextSiblingElement(); fault.isNull() && !other.isNull();
             other = other.nextSiblingElement())
            fault = soapFaultWithin(other);
        if (answerNamespace)
            *answerNamespace = service;
    }
    if (!fault.isNull()) {
        // A fault keeps the name it came with; what is below it reads by
        // its plain names.
        unqualifyFaultElements(fault);
        content = fault;
        if (answerNamespace)
            answerNamespace->clear();
    }
    // Moved, not copied: the content becomes the document's last top-level
    // node, and every node before it goes.
    document.appendChild(content);
    for (QDomNode node = document.firstChild(); node != content;) {
        const QDomNode next = node.nextSibling();
        document.removeChild(node);
        node = next;
    }
    return fault.isNull() ? ReplyContent::Answer : ReplyContent::Fault;
}

QNetworkReply::NetworkError SoapProvider::readReply(const QByteArray& bytes,
                                                    QNetworkReply::NetworkError error,
                                                    QDomDocument& document, ReplyReading* reading,
                                                    const QByteArray& contentType) {
    // A failed parse leaves the document empty, which the layer above reports.
    XMLhandler().parseDocument(bytes, document, XMLhandler::charsetOf(contentType));
    QString answerNamespace;
    const ReplyContent content = stripEnvelope(document, &answerNamespace);
    if (reading) {
        reading->content = content;
        reading->answerNamespace = answerNamespace;
    }
    // A SOAP fault, under any status, written with a prefix or without.
    if (content == ReplyContent::Fault)
        return QNetworkReply::UnknownContentError;
    // The service's own page saying it cannot answer now. Only a reply
    // that is no SOAP answer can be that page: an answer may carry the
    // words as any text of its own (a name the user gave).
    if (content == ReplyContent::None && bytes.indexOf("Service Temporarily Unavailable") > 0)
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
    const QNetworkReply::NetworkError received = classicHttpError(*post);
    QDomDocument document;
    ReplyReading reading;
    QNetworkReply::NetworkError error =
        readReply(bytes, received, document, &reading, post->header("Content-Type"));
    // The document holds what is needed; the bytes would only add their
    // size to everything the receivers build from it.
    bytes.clear();
    post->deleteLater();
    const int status = post->status();
    // The service was reached and asked for time, by its status or its
    // page: it processed nothing.
    m_serviceBusy = status == 429 || status == 503 ||
                    (error == QNetworkReply::TimeoutError && received != error);
    // The service was reached and failed the request without a fault that
    // says what became of it: it may have done some or all of it first
    // (a gateway's page after the service behind it went on). Neither
    // repeated nor taken as undone.
    m_serviceFailed = !m_serviceBusy && status >= 500 && reading.content != ReplyContent::Fault;
    // A read may have been processed too, but leaves nothing behind. Past
    // the superseded, every post is the latest request's.
    m_maybeProcessed = (post->maybeProcessed() || m_serviceFailed) && !m_repeatable;
    // Only the answer to the request is read, and that read decides: what
    // it cannot read whole (an element of another namespace where the
    // response has one of that name, a value of no lawful form of its type,
    // items that cannot be placed by their indexes) is no answer either:
    // read as far as it goes, it would be less than the service said. An
    // answer marked nil says nothing: it is no answer, as one left out.
    const bool answered = error == QNetworkReply::NoError &&
                          !document.documentElement().isNull() &&
                          answers(document, reading.answerNamespace);
    if (answered && !readLatestAnswer(document)) {
        AppLog::write(
            1,
            QStringLiteral("Request %0 got a reply that cannot be read whole.").arg(requestName));
        document = QDomDocument();
    }
    if (error == QNetworkReply::NoError && (document.documentElement().isNull() || !answered)) {
        // No answer can be read from it (no envelope, body or response
        // element, or no document at all), or it is another request's
        // reply or one that no request asked for: the connection that
        // brought it may bring more of the kind.
        if (document.documentElement().isNull())
            AppLog::write(1, QStringLiteral("Request %0 got a reply without a readable answer; "
                                            "the connection is dropped.")
                                 .arg(requestName));
        else
            AppLog::write(1, QStringLiteral("Request %0 got the reply %1 in the namespace \"%2\", "
                                            "not its own; the connection is dropped.")
                                 .arg(requestName, document.documentElement().tagName(),
                                      reading.answerNamespace));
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
    // An answer nobody took is not kept for a later reply.
    m_answer.reset();
    m_answerElement = QDomElement();
    m_maybeProcessed = false;
    m_serviceBusy = false;
    m_serviceFailed = false;
}
