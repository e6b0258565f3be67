// One POST, on a connection of its own or on one that its client's posts
// share.
#include "corvid/web/soap/httppost.h"

#include <QCoreApplication>
#include <QSslConfiguration>
#include <QSslSocket>

#include <cerrno>
#include <sys/socket.h>

namespace {

// True while nothing waits unread on the socket's descriptor and the peer
// has not closed it: an idle connection the service has begun to close (or
// sent anything on) is not used again, since a request sent into it would
// be lost with it.
bool httpPostQuiet(QSslSocket* socket) {
    if (socket->bytesAvailable() > 0)
        return false;
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0)
        return true;
    char byte = 0;
    const ssize_t peeked = ::recv(int(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

// The codes the network layer gives an HTTP error status.
QNetworkReply::NetworkError httpPostStatusError(int status) {
    switch (status) {
    case 400: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default:
        return status > 500 ? QNetworkReply::UnknownServerError
                            : QNetworkReply::UnknownContentError;
    }
}

QString httpPostText(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

} // namespace

HttpConnections::HttpConnections(QObject* parent) : QObject(parent) {}

HttpConnections::~HttpConnections() {
    closeIdle();
}

QSslSocket* HttpConnections::take(const QByteArray& place) {
    QSslSocket* const socket = m_idle;
    m_idle = nullptr;
    if (!socket)
        return nullptr;
    const bool usable = m_idlePlace == place &&
                        socket->state() == QAbstractSocket::ConnectedState &&
                        m_idleSince.elapsed() < maxIdleMilliseconds && httpPostQuiet(socket);
    socket->disconnect(this);
    if (!usable) {
        socket->abort();
        socket->deleteLater();
        return nullptr;
    }
    return socket;
}

void HttpConnections::give(QSslSocket* socket, const QByteArray& place) {
    closeIdle();
    socket->setParent(this);
    m_idle = socket;
    m_idlePlace = place;
    m_idleSince.start();
    // A connection the service closes while idle goes at once.
    connect(socket, &QAbstractSocket::disconnected, this, &HttpConnections::closeIdle);
    connect(socket, &QSslSocket::newSessionTicketReceived, this, [this, socket, place] {
        setSessionTicket(socket->sslConfiguration().sessionTicket(), place);
    });
}

void HttpConnections::closeIdle() {
    QSslSocket* const socket = m_idle;
    m_idle = nullptr;
    if (!socket)
        return;
    socket->disconnect(this);
    socket->abort();
    // Not now: this may run inside one of the socket's own signals.
    socket->deleteLater();
}

HttpPost::HttpPost(const QNetworkRequest& request, const QByteArray& body,
                   const QNetworkProxy& proxy, qint64 maxReplyBytes, QObject* parent,
                   HttpConnections* connections)
    : QObject(parent),
      m_url(request.url()),
      m_proxy(proxy),
      m_networkRequest(request),
      m_reply(maxReplyBytes),
      m_connections(connections) {
    if (connections) {
        // Where a connection leads: the origin, and the proxy it goes through.
        m_place = m_url.scheme().toLatin1() + "://" + m_url.host().toUtf8() + ':' +
                  QByteArray::number(m_url.port(-1)) + ' ' + QByteArray::number(proxy.type()) +
                  ' ' + proxy.hostName().toUtf8() + ':' + QByteArray::number(proxy.port()) +
                  ' ' + proxy.user().toUtf8();
    }
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    // Head and body in one buffer: they leave in one write.
    const QList<QByteArray> names = request.rawHeaderList();
    qsizetype size = target.size() + 64 + body.size();
    for (const QByteArray& name : names)
        size += name.size() + request.rawHeader(name).size() + 4;
    m_request.reserve(int(size));
    m_request += "POST " + target + " HTTP/1.1\r\n";
    for (const QByteArray& name : names)
        m_request += name + ": " + request.rawHeader(name) + "\r\n";
    // HTTP/1.1 keeps the connection by default; a post without shared
    // connections leaves nothing open behind it.
    if (!connections)
        m_request += "Connection: close\r\n";
    m_request += "\r\n";
    m_request += body;
}

HttpPost::~HttpPost() {
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void HttpPost::start() {
    const QString scheme = m_url.scheme();
    const bool secure = scheme == QLatin1String("https");
    // A failure found before this returns is reported later, as every other
    // is: the caller has not finished posting yet.
    m_starting = true;
    if (!secure && scheme != QLatin1String("http")) {
        finish(QNetworkReply::ProtocolUnknownError,
               httpPostText("QNetworkReply", "Protocol \"%1\" is unknown").arg(scheme));
        m_starting = false;
        return;
    }
    if (m_connections) {
        m_socket = m_connections->take(m_place);
        if (m_socket) {
            // Open and verified already: the request goes at once.
            m_reused = true;
            m_socket->setParent(this);
            attach();
            send();
            m_starting = false;
            return;
        }
        m_connections->countOpened();
    }
    m_socket = new QSslSocket(this);
    m_socket->setProxy(m_proxy);
    connect(m_socket, &QAbstractSocket::connected, this, [this, secure] {
        // Before the handshake's first message, which this serves as well.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (!secure)
            send();
    });
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        keepSession();
        send();
    });
    connect(m_socket, &QSslSocket::newSessionTicketReceived, this, &HttpPost::keepSession);
    attach();
    if (secure) {
        // The request's configuration: the system's authorities and those
        // the settings add, with the peer verified as always.
        QSslConfiguration tls = m_networkRequest.sslConfiguration();
        if (m_connections) {
            // The session of the connection before, offered for resumption;
            // the peer is verified all the same.
            tls.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
            const QByteArray ticket = m_connections->sessionTicket(m_place);
            if (!ticket.isEmpty())
                tls.setSessionTicket(ticket);
        }
        m_socket->setSslConfiguration(tls);
        m_socket->connectToHostEncrypted(m_url.host(), quint16(m_url.port(443)));
    } else {
        m_socket->connectToHost(m_url.host(), quint16(m_url.port(80)));
    }
    m_starting = false;
}

void HttpPost::abort() {
    finish(QNetworkReply::OperationCanceledError,
           httpPostText("QNetworkReply", "Operation canceled"));
}

int HttpPost::status() const {
    return m_reply.headRead() ? m_reply.status() : 0;
}

QByteArray HttpPost::reason() const {
    return m_reply.headRead() ? m_reply.reason() : QByteArray();
}

QByteArray HttpPost::takeBody() {
    return m_reply.takeBody();
}

void HttpPost::attach() {
    connect(m_socket, &QIODevice::readyRead, this, &HttpPost::readReply);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &HttpPost::socketError);
    connect(m_socket, &QAbstractSocket::disconnected, this, &HttpPost::connectionEnded);
}

void HttpPost::keepSession() {
    if (!m_connections)
        return;
    const QByteArray ticket = m_socket->sslConfiguration().sessionTicket();
    if (!ticket.isEmpty())
        m_connections->setSessionTicket(ticket, m_place);
}

void HttpPost::send() {
    m_socket->write(m_request);
    m_request.clear();
}

void HttpPost::readReply() {
    if (m_finished)
        return;
    m_reply.feed(m_socket->readAll());
    switch (m_reply.state()) {
    case HttpReplyReader::State::Done: {
        const int code = m_reply.status();
        if (code == 401) {
            // The credentials travel in the body; a login asked for is not given.
            finish(httpPostStatusError(code), httpPostText("QHttp", "Host requires authentication"));
        } else if (code == 407) {
            finish(httpPostStatusError(code),
                   httpPostText("QHttp", "Proxy requires authentication"));
        } else if (code >= 400) {
            finish(httpPostStatusError(code),
                   httpPostText("QNetworkReply", "Error transferring %1 - server replied: %2")
                       .arg(m_url.toString(), QString::fromLatin1(m_reply.reason())));
        } else {
            finish(QNetworkReply::NoError, QString());
        }
        break;
    }
    case HttpReplyReader::State::Oversized:
        m_oversized = true;
        abort();
        break;
    case HttpReplyReader::State::Broken:
        // No HTTP head: the connection is dropped as one that closed.
        if (m_reply.headRead())
            finish(QNetworkReply::ProtocolFailure, httpPostText("QHttp", "Data corrupted"));
        else
            finish(QNetworkReply::RemoteHostClosedError, httpPostText("QHttp", "Connection closed"));
        break;
    case HttpReplyReader::State::Head:
    case HttpReplyReader::State::Body:
        break;
    }
}

void HttpPost::socketError() {
    if (m_finished)
        return;
    const QAbstractSocket::SocketError socketError = m_socket->error();
    QNetworkReply::NetworkError code = QNetworkReply::UnknownNetworkError;
    QString text = m_socket->errorString();
    switch (socketError) {
    case QAbstractSocket::RemoteHostClosedError:
        // What arrived before the end may complete the reply.
        connectionEnded();
        return;
    case QAbstractSocket::HostNotFoundError:
        code = QNetworkReply::HostNotFoundError;
        text = httpPostText("QHttp", "Host %1 not found").arg(m_url.host());
        break;
    case QAbstractSocket::ConnectionRefusedError:
        code = QNetworkReply::ConnectionRefusedError;
        text = httpPostText("QHttp", "Connection refused");
        break;
    case QAbstractSocket::SocketTimeoutError:
        code = QNetworkReply::TimeoutError;
        text = httpPostText("QAbstractSocket", "Socket operation timed out");
        break;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        code = QNetworkReply::ProxyAuthenticationRequiredError;
        text = httpPostText("QHttp", "Proxy requires authentication");
        break;
    case QAbstractSocket::SslHandshakeFailedError:
        code = QNetworkReply::SslHandshakeFailedError;
        text = httpPostText("QHttp", "SSL handshake failed");
        break;
    case QAbstractSocket::ProxyConnectionClosedError:
        code = QNetworkReply::ProxyConnectionClosedError;
        break;
    case QAbstractSocket::ProxyConnectionTimeoutError:
        code = QNetworkReply::ProxyTimeoutError;
        break;
    default:
        break;
    }
    finish(code, text);
}

void HttpPost::connectionEnded() {
    if (m_finished)
        return;
    if (m_socket->bytesAvailable() > 0) {
        readReply();
        if (m_finished)
            return;
    }
    m_reply.close();
    if (m_reply.done()) {
        readReply();
        return;
    }
    finish(QNetworkReply::RemoteHostClosedError, httpPostText("QHttp", "Connection closed"));
}

void HttpPost::finish(QNetworkReply::NetworkError error, const QString& text) {
    if (m_finished)
        return;
    m_finished = true;
    m_error = error;
    m_errorString = text.isEmpty() ? httpPostText("QIODevice", "Unknown error") : text;
    // A post given up has nothing to read.
    if (error == QNetworkReply::OperationCanceledError)
        m_reply.takeBody();
    if (m_socket) {
        m_socket->disconnect(this);
        if (m_connections && error != QNetworkReply::OperationCanceledError && m_reply.done() &&
            m_reply.keepsConnection() && m_socket->state() == QAbstractSocket::ConnectedState) {
            // Whole, and the service keeps the connection: the next post's.
            m_connections->give(m_socket, m_place);
            m_socket = nullptr;
        } else {
            // Not now: this may run inside one of the socket's own signals.
            QMetaObject::invokeMethod(m_socket, &QAbstractSocket::abort, Qt::QueuedConnection);
        }
    }
    if (m_starting)
        QMetaObject::invokeMethod(this, &HttpPost::finished, Qt::QueuedConnection);
    else
        emit finished();
}
