// One POST, on a connection of its own or on one that its client's posts
// share.
#include "corvid/web/soap/httppost.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

#include <cerrno>
#include <sys/socket.h>

namespace {

// True while a connection is provably idle and clean: open, no error met
// (the peer's TLS close arrives as one), nothing received that is not yet
// read, nothing waiting to be decrypted, and nothing unread on its
// descriptor, not even the peer's end. A connection the service has begun to
// close, or sent anything on, is not used again: a request sent into it
// would be lost with it, or answered by what was already there.
bool httpPostIdle(QSslSocket* socket) {
    if (socket->state() != QAbstractSocket::ConnectedState ||
        socket->error() != QAbstractSocket::UnknownSocketError || socket->bytesAvailable() > 0 ||
        socket->encryptedBytesAvailable() > 0)
        return false;
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0)
        return false;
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

QByteArray HttpConnections::trust(const QSslConfiguration& tls) {
    const QList<QSslCertificate> authorities = tls.caCertificates();
    // Every post of a provider names the same authorities: their digests
    // are made again only when they change.
    if (!m_trustKnown || authorities != m_authorities) {
        m_authorityDigests.clear();
        for (const QSslCertificate& authority : authorities)
            m_authorityDigests += ' ' + authority.digest(QCryptographicHash::Sha256).toBase64();
        m_authorities = authorities;
        m_trustKnown = true;
    }
    return QByteArray::number(int(tls.peerVerifyMode())) + ' ' +
           QByteArray::number(tls.peerVerifyDepth()) + ' ' +
           QByteArray::number(int(tls.protocol())) + m_authorityDigests;
}

HttpConnections::~HttpConnections() {
    closeIdle();
}

QSslSocket* HttpConnections::take(const QByteArray& place) {
    QSslSocket* const socket = m_idle;
    if (!socket)
        return nullptr;
    if (m_idlePlace != place || m_idleSince.elapsed() >= maxIdleMilliseconds ||
        !httpPostIdle(socket)) {
        closeIdle();
        return nullptr;
    }
    m_idle = nullptr;
    socket->disconnect(this);
    return socket;
}

void HttpConnections::give(QSslSocket* socket, const QByteArray& place) {
    closeIdle();
    socket->setParent(this);
    m_idle = socket;
    m_idlePlace = place;
    m_idleSince.start();
    if (!httpPostIdle(socket)) {
        closeIdle();
        return;
    }
    // Whatever comes on an idle connection ends it: bytes no request asked
    // for (which the next post would read as its reply), the peer's TLS
    // close (an error while the socket is still connected) or its end.
    connect(socket, &QIODevice::readyRead, this, &HttpConnections::closeIdle);
    connect(socket, &QAbstractSocket::errorOccurred, this, &HttpConnections::closeIdle);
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
    // Not aborted or deleted now: this may run inside one of the socket's
    // own signals, which goes on with the socket after its receivers. Its
    // deletion closes it; no post reads it before.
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
      m_maxReplyBytes(maxReplyBytes),
      m_connections(connections) {
    if (connections) {
        // Where a connection leads: the origin, the proxy it goes through
        // and the trust its peer was verified under.
        m_place = m_url.scheme().toLatin1() + "://" + m_url.host().toUtf8() + ':' +
                  QByteArray::number(m_url.port(-1)) + ' ' + QByteArray::number(proxy.type()) +
                  ' ' + proxy.hostName().toUtf8() + ':' + QByteArray::number(proxy.port()) +
                  ' ' + proxy.user().toUtf8();
        if (m_url.scheme() == QLatin1String("https"))
            m_place += ' ' + connections->trust(request.sslConfiguration());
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
        detach();
        m_socket->abort();
    }
}

void HttpPost::start() {
    const QString scheme = m_url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        finish(QNetworkReply::ProtocolUnknownError,
               httpPostText("QNetworkReply", "Protocol \"%1\" is unknown").arg(scheme));
        return;
    }
    if (m_connections) {
        m_socket = m_connections->take(m_place);
        if (m_socket) {
            // Open and verified already: the request goes at once. It is
            // kept until the post ends, in case the service closed the
            // connection just as it went or did not take the request.
            m_reused = true;
            m_resend = m_request;
            m_socket->setParent(this);
            attach();
            watchRawBytes();
            send();
            return;
        }
    }
    open();
}

void HttpPost::open() {
    const bool secure = m_url.scheme() == QLatin1String("https");
    if (m_connections)
        m_connections->countOpened();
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
            // The session of the connection before under the same trust,
            // offered for resumption; the peer is verified all the same.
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
    watchRawBytes();
}

void HttpPost::abort() {
    giveUp(QNetworkReply::OperationCanceledError,
           httpPostText("QNetworkReply", "Operation canceled"));
}

void HttpPost::expire(const QString& text) {
    giveUp(QNetworkReply::TimeoutError, text);
}

void HttpPost::giveUp(QNetworkReply::NetworkError error, const QString& text) {
    if (m_finished)
        return;
    m_givenUp = true;
    finish(error, text);
}

int HttpPost::status() const {
    return m_reply.headRead() ? m_reply.status() : 0;
}

QByteArray HttpPost::reason() const {
    return m_reply.headRead() ? m_reply.reason() : QByteArray();
}

QByteArray HttpPost::header(const QByteArray& name) const {
    return m_reply.headRead() ? m_reply.header(name) : QByteArray();
}

QByteArray HttpPost::takeBody() {
    return m_reply.takeBody();
}

void HttpPost::attach() {
    connect(m_socket, &QIODevice::readyRead, this, &HttpPost::readReply);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &HttpPost::socketError);
    connect(m_socket, &QAbstractSocket::disconnected, this, &HttpPost::connectionEnded);
}

void HttpPost::watchRawBytes() {
    // The TLS layer reads the connection through a plain socket of its own
    // and tells nothing of bytes it cannot decrypt yet: a reply cut inside
    // its first record shows only there. This receiver comes after the TLS
    // layer's, so a TLS close that arrives alone has been reported as the
    // connection's end before its bytes count here.
    QTcpSocket* const plain = m_socket->findChild<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
    if (!plain)
        return;
    connect(plain, &QIODevice::readyRead, this, [this] {
        if (m_sent)
            m_replyBegun = true;
    });
}

void HttpPost::detach() {
    m_socket->disconnect(this);
    if (QTcpSocket* const plain =
            m_socket->findChild<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly))
        plain->disconnect(this);
}

void HttpPost::keepSession() {
    if (!m_connections)
        return;
    const QByteArray ticket = m_socket->sslConfiguration().sessionTicket();
    if (!ticket.isEmpty())
        m_connections->setSessionTicket(ticket, m_place);
}

void HttpPost::send() {
    m_sent = true;
    m_socket->write(m_request);
    m_request.clear();
}

void HttpPost::readReply() {
    if (m_finished)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (!bytes.isEmpty()) {
        // From here the request has been answered, or something stands in
        // the way of the answer: it is never sent again blindly.
        m_replyBegun = true;
        m_reply.feed(bytes);
    }
    switch (m_reply.state()) {
    case HttpReplyReader::State::Done: {
        const int code = m_reply.status();
        if (code == 408 && m_reused && !m_resend.isEmpty()) {
            // The service's idle timer ran out as the request came: it did
            // not process it, and says so.
            resend();
        } else if (code == 401) {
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
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        // Bytes came that the TLS layer could not take: part of a reply,
        // perhaps.
        m_replyBegun = m_replyBegun || m_sent;
        break;
    default:
        break;
    }
    fail(code, text);
}

void HttpPost::connectionEnded() {
    if (m_finished)
        return;
    QSslSocket* const socket = m_socket;
    if (socket->bytesAvailable() > 0) {
        readReply();
        // Ended, or sent again on a new connection.
        if (m_finished || m_socket != socket)
            return;
    }
    m_reply.close();
    if (m_reply.done()) {
        readReply();
        return;
    }
    fail(QNetworkReply::RemoteHostClosedError, httpPostText("QHttp", "Connection closed"));
}

void HttpPost::fail(QNetworkReply::NetworkError error, const QString& text) {
    if (m_finished)
        return;
    // A kept connection the service closed just as the request went, or
    // before, with nothing of a reply: a repeatable request goes once more
    // on a new connection, as HTTP/1.1 clients do. Any other request may
    // have been processed, and a new connection that fails, or one that
    // brought any byte of a reply, ends the post.
    if (!m_reused || !m_repeatable || m_replyBegun || m_resend.isEmpty()) {
        finish(error, text);
        return;
    }
    resend();
}

void HttpPost::resend() {
    m_reused = false;
    m_resent = true;
    m_sent = false;
    m_replyBegun = false;
    m_request = std::move(m_resend);
    m_resend.clear();
    m_reply = HttpReplyReader(m_maxReplyBytes);
    QSslSocket* const failed = m_socket;
    detach();
    m_socket = nullptr;
    // Not now: this runs inside one of the socket's own signals.
    failed->deleteLater();
    open();
}

void HttpPost::finish(QNetworkReply::NetworkError error, const QString& text) {
    if (m_finished)
        return;
    m_finished = true;
    m_error = error;
    m_errorString = text.isEmpty() ? httpPostText("QIODevice", "Unknown error") : text;
    m_resend.clear();
    // Out whole or in part, and no whole reply: what the service did with
    // it is not known.
    m_maybeProcessed = m_sent && error != QNetworkReply::NoError && !m_reply.done();
    // A post given up has nothing to read.
    if (m_givenUp)
        m_reply.takeBody();
    if (m_socket) {
        detach();
        if (m_connections && !m_givenUp && m_reply.done() &&
            m_reply.keepsConnection() && m_socket->state() == QAbstractSocket::ConnectedState) {
            // Whole, and the service keeps the connection: the next post's,
            // if it stays clean until then.
            m_connections->give(m_socket, m_place);
            m_socket = nullptr;
        } else {
            // Not now: this may run inside one of the socket's own signals.
            QMetaObject::invokeMethod(m_socket, &QAbstractSocket::abort, Qt::QueuedConnection);
        }
    }
    // Through the event loop: this may run inside one of the socket's
    // signals, which must have returned before the receiver does anything
    // (post again, run a nested event loop, delete this post).
    QMetaObject::invokeMethod(this, &HttpPost::finished, Qt::QueuedConnection);
}
