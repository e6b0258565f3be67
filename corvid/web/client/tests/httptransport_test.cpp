// The SOAP transport's HTTP over the wire against services that answer in
// ways the test web service does not: chunked replies, replies that arrive
// in pieces or without a length, replies cut short, a service that never
// finishes its handshake, an untrusted certificate, a redirect, and the
// CONNECT tunnel of a proxy that asks for a login or refuses. Posts that
// share one connection against a service that closes it, silently or with
// the TLS close, sends stray bytes after a reply or closes it as a request
// arrives, also while the receiver of a reply waits in a nested event
// loop; trust taken away between posts.
#include "corvid/web/client/tests/support.h"

#include "corvid/ground/uitext.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/httppost.h"
#include "corvid/web/soap/soapprovider.h"
#include "corvid/web/soap/xmlhandler.h"
#include "tools/soap-server/certificates.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace HttpTransportTests {

using namespace ClientTests;

// A TLS service on loopback that answers every complete post with scripted
// bytes, each piece written only after the one before has left, and then
// closes (or keeps the connection open). Lives in the test's thread: it
// works while the test waits on the event loop.
class ScriptedTlsService : public QTcpServer {
public:
    ScriptedTlsService() : m_certificates(SoapServer::makeCertificates()) {
        m_tls = QSslConfiguration::defaultConfiguration();
        m_tls.setLocalCertificate(QSslCertificate(m_certificates.serverPem));
        m_tls.setPrivateKey(QSslKey(m_certificates.keyPem, QSsl::Ec));
        m_tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        if (!listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("cannot listen");
    }

    QString url() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }
    QByteArray caPem() const { return m_certificates.caPem; }

    QList<QByteArray> pieces;
    bool closeAfterReply = true;
    // Accepts connections but never speaks: no handshake, no reply.
    bool silent = false;
    int requestsSeen = 0;

protected:
    void incomingConnection(qintptr descriptor) override {
        if (silent) {
            auto* quiet = new QTcpSocket(this);
            quiet->setSocketDescriptor(descriptor);
            return;
        }
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(m_tls);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const int lengthAt = buffer->indexOf("Content-Length: ");
            const int lengthEnd = buffer->indexOf("\r\n", lengthAt);
            const int length = buffer->mid(lengthAt + 16, lengthEnd - lengthAt - 16).toInt();
            if (buffer->size() < end + 4 + length)
                return;
            buffer->clear();
            ++requestsSeen;
            sendPiece(socket, 0);
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    void sendPiece(QSslSocket* socket, int index) {
        if (index >= pieces.size()) {
            if (closeAfterReply)
                socket->disconnectFromHost();
            return;
        }
        // The next piece once this one has left, so that they travel apart.
        auto next = std::make_shared<QMetaObject::Connection>();
        const auto sendNext = [this, socket, index, next] {
            if (socket->encryptedBytesToWrite() > 0 || socket->bytesToWrite() > 0 || !*next)
                return;
            disconnect(*next);
            *next = QMetaObject::Connection();
            sendPiece(socket, index + 1);
        };
        *next = connect(socket, &QSslSocket::encryptedBytesWritten, socket, sendNext);
        socket->write(pieces[index]);
        socket->flush();
        QMetaObject::invokeMethod(socket, sendNext, Qt::QueuedConnection);
    }

    SoapServer::Certificates m_certificates;
    QSslConfiguration m_tls;
};

// An HTTP proxy that only tunnels (CONNECT): it refuses, asks for a Basic
// login, or opens the tunnel to the host and port asked for.
class TunnelProxy : public QTcpServer {
public:
    enum class Mode { Open, Login, Refuse };

    explicit TunnelProxy(Mode mode) : m_mode(mode) {
        if (!listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("cannot listen");
    }

    QList<QByteArray> requestLines;
    QList<QByteArray> authorizations;
    QByteArray expectedLogin;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        auto buffer = std::make_shared<QByteArray>();
        auto upstream = std::make_shared<QPointer<QTcpSocket>>();
        connect(client, &QTcpSocket::readyRead, this, [this, client, buffer, upstream] {
            if (*upstream) {
                (*upstream)->write(client->readAll());
                return;
            }
            *buffer += client->readAll();
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QByteArray rest = buffer->mid(end + 4);
            buffer->clear();
            requestLines.append(lines.value(0).trimmed());
            QByteArray login;
            for (const QByteArray& line : lines) {
                if (line.toLower().startsWith("proxy-authorization:"))
                    login = line.mid(20).trimmed();
            }
            authorizations.append(login);
            if (m_mode == Mode::Refuse) {
                client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
            if (m_mode == Mode::Login && login != expectedLogin) {
                client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                              "Proxy-Authenticate: Basic realm=\"tunnel\"\r\n"
                              "Content-Length: 0\r\n\r\n");
                return;
            }
            const QList<QByteArray> target = lines.value(0).split(' ').value(1).split(':');
            auto* next = new QTcpSocket(this);
            *upstream = next;
            connect(next, &QTcpSocket::connected, client, [client, next, rest] {
                client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                next->write(rest);
            });
            connect(next, &QTcpSocket::readyRead, client,
                    [client, next] { client->write(next->readAll()); });
            connect(next, &QTcpSocket::disconnected, client,
                    [client] { client->disconnectFromHost(); });
            connect(client, &QTcpSocket::disconnected, next,
                    [next] { next->disconnectFromHost(); });
            next->connectToHost(QString::fromLatin1(target.value(0)), target.value(1).toUShort());
        });
    }

private:
    Mode m_mode;
};

// What the transport delivered for one post.
struct Delivered {
    int count = 0;
    int error = -1;
    QString text;
    QString root;
    // The text of the answer's client name.
    QString clientName = QString();
};

std::ostream& operator<<(std::ostream& out, const Delivered& d) {
    return out << "delivered " << d.count << " x (" << d.error << ", \"" << d.text.toStdString()
               << "\", <" << d.root.toStdString() << ">)";
}

class HttpTransportTest : public ServiceTest {
protected:
    void TearDown() override {
        for (const char* key : {"proxy_address", "proxy_port", "proxy_username", "proxy_password"})
            AppSettings::removeKey(QStringLiteral("appsettings"), QLatin1String(key));
        ServiceTest::TearDown();
    }

    // Posts one client check through a fresh provider and waits for what the
    // transport hands on.
    Delivered post() {
        DataTransferProvider provider(&model(), nullptr, nullptr);
        Delivered got;
        QObject::connect(provider.soapProvider(), &SoapProvider::SIGNAL_returnResponseDom,
                         [&got](const QString&, QDomDocument& response,
                                QNetworkReply::NetworkError error, const QString& text) {
                             ++got.count;
                             got.error = int(error);
                             got.text = text;
                             got.root = response.documentElement().tagName();
                             got.clientName = response.documentElement()
                                                  .firstChildElement(QStringLiteral("client-name"))
                                                  .text();
                         });
        QDomDocument body;
        body.setContent(QByteArray("<client-check-task-request xmlns=\"") + ns.toLatin1() +
                        "\"><x>1</x></client-check-task-request>");
        provider.executeRequest(QStringLiteral("client-check-task-request"),
                                ns + QStringLiteral("ClientCheckTask"), body);
        EXPECT_TRUE(waitUntil([&got] { return got.count > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(got.count, 1) << got;
        return got;
    }

    void pointAt(const ScriptedTlsService& service) {
        // The first address given is kept until the overrides are reset.
        AppSettings::resetOverrides();
        AppSettings::setSoapHost(service.url());
        AppSettings::setLoginTo(service.url());
        AppSettings::setExtraCaCertificates(QSslCertificate::fromData(service.caPem()));
    }
};

// In the service namespace (`ns`, written out: made before the statics of
// other files are).
const QByteArray okBody = SoapServer::Server::envelope(
    "<client-check-task-response xmlns=\"http://sync.corvid.example/\"/>");

QByteArray chunked(const QByteArray& body, int size) {
    QByteArray out;
    for (int at = 0; at < body.size(); at += size) {
        const QByteArray part = body.mid(at, size);
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

TEST_F(HttpTransportTest, RepliesInEveryFramingAndInPiecesArriveWhole) {
    const QByteArray lengthHead = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                                  QByteArray::number(okBody.size()) + "\r\n\r\n";
    const QByteArray chunkedHead =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray faultBody = SoapServer::Server::fault("boom");
    const struct {
        const char* what;
        QList<QByteArray> pieces;
        bool close;
        Delivered expected;
    } cases[] = {
        {"length, one piece", {lengthHead + okBody}, false,
         {1, 0, QStringLiteral("Unknown error"), QStringLiteral("client-check-task-response")}},
        {"length, head and body split mid-line",
         {lengthHead.left(10), lengthHead.mid(10, 30), lengthHead.mid(40) + okBody.left(7),
          okBody.mid(7, 50), okBody.mid(57)},
         false,
         {1, 0, QStringLiteral("Unknown error"), QStringLiteral("client-check-task-response")}},
        {"chunked, small chunks in pieces",
         {chunkedHead, chunked(okBody, 13).left(40), chunked(okBody, 13).mid(40)}, false,
         {1, 0, QStringLiteral("Unknown error"), QStringLiteral("client-check-task-response")}},
        {"chunked fault with status 500",
         {"HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: chunked\r\n\r\n" +
          chunked(faultBody, 64)},
         true,
         {1, 299, QStringLiteral("Error transferring __ - server replied: Internal Server Error"),
          QStringLiteral("soapenv:Fault")}},
        {"no length: the body ends with the connection",
         {"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n" + okBody.left(20), okBody.mid(20)},
         true,
         {1, 0, QStringLiteral("Unknown error"), QStringLiteral("client-check-task-response")}},
        {"an interim reply first",
         {"HTTP/1.1 100 Continue\r\n\r\n", lengthHead + okBody}, false,
         {1, 0, QStringLiteral("Unknown error"), QStringLiteral("client-check-task-response")}},
        {"a transfer coding it cannot read runs to the end",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: x-unknown\r\nContent-Length: 3\r\n\r\n" +
          okBody},
         true,
         {1, 0, QStringLiteral("Unknown error"), QStringLiteral("client-check-task-response")}},
        {"a login asked for",
         {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\nContent-Length: " +
          QByteArray::number(okBody.size()) + "\r\n\r\n" + okBody},
         false,
         {1, 204, QStringLiteral("Host requires authentication"),
          QStringLiteral("client-check-task-response")}},
        {"a redirect is not followed",
         {"HTTP/1.1 302 Found\r\nLocation: https://127.0.0.1:1/elsewhere\r\nContent-Length: " +
          QByteArray::number(okBody.size()) + "\r\n\r\n" + okBody},
         true,
         {1, 0, QStringLiteral("Unknown error"), QStringLiteral("client-check-task-response")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTlsService service;
        service.pieces = c.pieces;
        service.closeAfterReply = c.close;
        pointAt(service);
        const Delivered got = post();
        EXPECT_EQ(got.error, c.expected.error) << got;
        EXPECT_EQ(got.text, c.expected.text) << got;
        EXPECT_EQ(got.root, c.expected.root) << got;
        EXPECT_EQ(service.requestsSeen, 1);
    }
}

// A service that writes its replies in ISO-8859-1 and names that only in the
// Content-Type (no encoding in the document) is read in it; a byte order
// mark comes before the header, the header before the document's
// declaration. Where the header and the declaration name different
// encodings, the bytes decide: with UTF-8 as one of the two, valid UTF-8
// (a servlet container's default charset over a UTF-8 body) is read as
// UTF-8, and other bytes in the other encoding; between two other
// encodings that read the reply as different texts one label is wrong: the
// reply is no answer, read once more and then failed, never written
// mangled. A reply that names no encoding (no declaration, or one without
// an encoding) names UTF-8 by XML's rule: under a single-byte charset the
// bytes decide as well, so UTF-8 reads as UTF-8, Latin and CJK text alike,
// and Latin-1 as Latin-1. A charset that nobody knows is no reply that can
// be read either: nothing is guessed.
TEST_F(HttpTransportTest, AReplyIsReadInItsCharsetAndBetweenTwoLabelsAsItsBytesDecide) {
    const QByteArray latin1Name = "K\xf6ln-Marathon Stra\xdf" "e";
    const QByteArray utf8Name = "K\xc3\xb6ln-Marathon Stra\xc3\x9f" "e";
    const QString name = QStringLiteral("K\u00f6ln-Marathon Stra\u00dfe");
    const auto answer = [](const QByteArray& clientName, bool declaration,
                           const QByteArray& encoding = QByteArray()) {
        QByteArray body = SoapServer::Server::envelope(
            "<client-check-task-response xmlns=\"http://sync.corvid.example/\"><client-name>" +
                clientName + "</client-name></client-check-task-response>",
            "soapenv", false);
        if (declaration)
            body.prepend("<?xml version=\"1.0\"" +
                         (encoding.isEmpty() ? QByteArray() : " encoding=\"" + encoding + "\"") +
                         "?>");
        return body;
    };
    const QString root = QStringLiteral("client-check-task-response");
    const struct {
        const char* what;
        QByteArray contentType;
        QByteArray body;
        bool read;
    } cases[] = {
        {"ISO-8859-1 in the header, no declaration", "text/xml; charset=ISO-8859-1",
         answer(latin1Name, false), true},
        {"ISO-8859-1 quoted in the header, a declaration without an encoding",
         "text/xml;charset=\"iso-8859-1\"", answer(latin1Name, true), true},
        {"ISO-8859-1 in the header and the declaration", "text/xml; charset=ISO-8859-1",
         answer(latin1Name, true, "ISO-8859-1"), true},
        {"a byte order mark before the header's ISO-8859-1", "text/xml; charset=ISO-8859-1",
         "\xef\xbb\xbf" + answer(utf8Name, false), true},
        {"UTF-8 in the header", "text/xml; charset=utf-8", answer(utf8Name, false), true},
        {"UTF-8 text, ISO-8859-1 in the header, UTF-8 declared", "text/xml; charset=ISO-8859-1",
         answer(utf8Name, true, "UTF-8"), true},
        {"UTF-8 text, UTF-8 in the header, ISO-8859-1 declared", "text/xml; charset=utf-8",
         answer(utf8Name, true, "ISO-8859-1"), true},
        {"ISO-8859-1 text, UTF-8 in the header, ISO-8859-1 declared", "text/xml; charset=utf-8",
         answer(latin1Name, true, "ISO-8859-1"), true},
        {"ISO-8859-1 text, ISO-8859-1 in the header, UTF-8 declared",
         "text/xml; charset=ISO-8859-1", answer(latin1Name, true, "UTF-8"), true},
        {"ISO-8859-1 text, ISO-8859-1 in the header, ISO-8859-5 declared",
         "text/xml; charset=ISO-8859-1", answer(latin1Name, true, "ISO-8859-5"), false},
        {"an unknown charset", "text/xml; charset=x-corvid-unknown", answer(latin1Name, false),
         false},
        {"ISO-8859-1 bytes without a charset", "text/xml", answer(latin1Name, false), false},
    };
    struct Case {
        std::string what;
        QByteArray contentType;
        QByteArray body;
        QString name;
    };
    std::vector<Case> undeclared;
    // "東京マラソン 大会".
    const QByteArray utf8Cjk = "\xe6\x9d\xb1\xe4\xba\xac\xe3\x83\x9e\xe3\x83\xa9\xe3\x82\xbd"
                               "\xe3\x83\xb3 \xe5\xa4\xa7\xe4\xbc\x9a";
    const QString cjk = QStringLiteral(u"\u6771\u4eac\u30de\u30e9\u30bd\u30f3 \u5927\u4f1a");
    for (const char* label : {"ISO-8859-1", "windows-1252", "ISO-8859-15"}) {
        for (const bool declaration : {false, true}) {
            const std::string where =
                std::string(" under ") + label +
                (declaration ? ", a declaration without an encoding" : ", no declaration");
            const QByteArray type = QByteArray("text/xml; charset=") + label;
            undeclared.push_back(
                {"UTF-8 Latin text" + where, type, answer(utf8Name, declaration), name});
            undeclared.push_back(
                {"UTF-8 CJK text" + where, type, answer(utf8Cjk, declaration), cjk});
            undeclared.push_back(
                {"Latin-1 text" + where, type, answer(latin1Name, declaration), name});
        }
    }
    for (const Case& c : undeclared) {
        SCOPED_TRACE(c.what);
        ScriptedTlsService service;
        service.pieces = {"HTTP/1.1 200 OK\r\nContent-Type: " + c.contentType +
                          "\r\nContent-Length: " + QByteArray::number(c.body.size()) + "\r\n\r\n" +
                          c.body};
        pointAt(service);
        const Delivered got = post();
        EXPECT_EQ(got.error, 0) << got;
        EXPECT_EQ(got.clientName, c.name) << got;
        EXPECT_EQ(service.requestsSeen, 1);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTlsService service;
        service.pieces = {"HTTP/1.1 200 OK\r\nContent-Type: " + c.contentType +
                          "\r\nContent-Length: " + QByteArray::number(c.body.size()) +
                          "\r\n\r\n" + c.body};
        pointAt(service);
        const Delivered got = post();
        if (c.read) {
            EXPECT_EQ(got.error, 0) << got;
            EXPECT_EQ(got.root, root) << got;
            EXPECT_EQ(got.clientName, name) << got;
            EXPECT_EQ(service.requestsSeen, 1);
        } else {
            EXPECT_EQ(got.error, int(QNetworkReply::ProtocolFailure)) << got;
            EXPECT_EQ(got.root, QString()) << got;
            EXPECT_EQ(service.requestsSeen, 2);
        }
    }
}

TEST_F(HttpTransportTest, AReplyCutShortOrBrokenEndsAsAnError) {
    const QString closed = QStringLiteral("Connection closed");
    const QString root = QStringLiteral("client-check-task-response");
    // What arrived of a reply cut short is read as far as it goes.
    const struct {
        const char* what;
        QList<QByteArray> pieces;
        int error;
        QString text;
        QString root;
    } cases[] = {
        {"closed inside a declared length",
         {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + okBody}, 2, closed, root},
        {"closed inside a chunk",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000\r\n" + okBody}, 2,
         closed, root},
        {"closed inside the head", {"HTTP/1.1 200 OK\r\nContent-Le"}, 2, closed, QString()},
        {"closed before any reply", {}, 2, closed, QString()},
        {"no HTTP status line", {"SSH-2.0-x\r\n\r\n" + okBody}, 2, closed, QString()},
        {"a chunk size that is none",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + okBody}, 399,
         QStringLiteral("Data corrupted"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTlsService service;
        service.pieces = c.pieces;
        pointAt(service);
        const Delivered got = post();
        EXPECT_EQ(got.error, c.error) << got;
        EXPECT_EQ(got.text, c.text) << got;
        EXPECT_EQ(got.root, c.root) << got;
    }
}

TEST_F(HttpTransportTest, AServiceThatNeverAnswersEndsAtTheTimeBound) {
    AppSettings::setConnectionWaitTime(300);
    ScriptedTlsService service;
    service.silent = true;
    pointAt(service);
    DataTransferProvider provider(&model(), nullptr, nullptr);
    provider.soapProvider()->setReplyCap(100);
    Delivered got;
    QObject::connect(provider.soapProvider(), &SoapProvider::SIGNAL_returnResponseDom,
                     [&got](const QString&, QDomDocument&, QNetworkReply::NetworkError error,
                            const QString& text) {
                         ++got.count;
                         got.error = int(error);
                         got.text = text;
                     });
    QDomDocument body;
    provider.executeRequest(QStringLiteral("r"), ns + QStringLiteral("ClientCheckTask"), body);
    ASSERT_TRUE(waitUntil([&got] { return got.count > 0; }));
    // Given up at its bound: a time-out that says so, not a cancellation.
    EXPECT_EQ(got.error, int(QNetworkReply::TimeoutError)) << got;
    EXPECT_EQ(got.text, QStringLiteral("The server sent no reply within 1 seconds.")) << got;
    AppSettings::setConnectionWaitTime(-1);
}

TEST_F(HttpTransportTest, AnUntrustedCertificateIsRefused) {
    ScriptedTlsService service;
    service.pieces = {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(okBody.size()) +
                      "\r\n\r\n" + okBody};
    AppSettings::resetOverrides();
    AppSettings::setSoapHost(service.url());
    // The test web service's authority, not this service's.
    const Delivered got = post();
    EXPECT_EQ(got.error, int(QNetworkReply::SslHandshakeFailedError)) << got;
    EXPECT_EQ(got.text, QStringLiteral("SSL handshake failed")) << got;
    EXPECT_EQ(service.requestsSeen, 0);
}

TEST_F(HttpTransportTest, APostGoesThroughTheProxyTunnelWithItsLogin) {
    TunnelProxy proxy(TunnelProxy::Mode::Login);
    proxy.expectedLogin = "Basic " + QByteArray("pu:pw-Proxy-9").toBase64();
    AppSettings::setProxySettings(2);
    AppSettings::setProxyAddress(QStringLiteral("127.0.0.1"));
    AppSettings::setProxyPort(QString::number(proxy.serverPort()));
    AppSettings::setProxyUsername(QStringLiteral("pu"));
    AppSettings::setProxyPassword(QStringLiteral("pw-Proxy-9"));
    server.enqueue(SoapServer::Reply{200, okBody, false, 0});
    const Delivered got = post();
    EXPECT_EQ(got.error, 0) << got;
    EXPECT_EQ(got.root, QStringLiteral("client-check-task-response")) << got;
    ASSERT_FALSE(proxy.requestLines.isEmpty());
    const QByteArray connectLine =
        "CONNECT 127.0.0.1:" + QByteArray::number(server.port()) + " HTTP/1.1";
    for (const QByteArray& line : proxy.requestLines)
        EXPECT_EQ(line, connectLine);
    EXPECT_EQ(proxy.authorizations.last(), proxy.expectedLogin);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(log().contains(QStringLiteral("pw-Proxy-9")));
}

TEST_F(HttpTransportTest, AProxyThatRefusesOrWantsALoginEndsAsAnError) {
    const struct {
        const char* what;
        TunnelProxy::Mode mode;
        int setting;
        int error;
        QString text;
    } cases[] = {
        {"tunnel refused", TunnelProxy::Mode::Refuse, 0, 99,
         QStringLiteral("Proxy denied connection")},
        {"login asked, none set", TunnelProxy::Mode::Login, 0, 105,
         QStringLiteral("Proxy requires authentication")},
        {"login asked, wrong one", TunnelProxy::Mode::Login, 2, 105,
         QStringLiteral("Proxy requires authentication")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TunnelProxy proxy(c.mode);
        proxy.expectedLogin = "Basic " + QByteArray("pu:right").toBase64();
        AppSettings::setProxySettings(c.setting);
        AppSettings::setProxyAddress(QStringLiteral("127.0.0.1"));
        AppSettings::setProxyPort(QString::number(proxy.serverPort()));
        AppSettings::setProxyUsername(QStringLiteral("pu"));
        AppSettings::setProxyPassword(QStringLiteral("wrong"));
        const Delivered got = post();
        EXPECT_EQ(got.error, c.error) << got;
        EXPECT_EQ(got.text, c.text) << got;
        EXPECT_FALSE(proxy.requestLines.isEmpty());
        EXPECT_TRUE(server.requests().isEmpty());
    }
}

// What one post of a chain got: the number its reply carried, or the
// error it ended with.
struct ChainedOutcome {
    int marker = -1;
    QString error;
};

// Queues `count` replies that carry their number, 0 first, so that each
// post can tell which reply it got.
void enqueueNumberedReplies(SoapServer::Server& server, int count) {
    for (int i = 0; i < count; ++i)
        server.enqueue(SoapServer::Reply{
            200,
            SoapServer::Server::envelope(serviceAnswer(
                "client-check-task-response", "<n>" + QByteArray::number(i) + "</n>")),
            false, 0});
}

// Posts `count` client checks through one provider, each from the handler
// of the one before (as a sync run does), and each handler first runs a
// nested event loop until `closedBy(i)` tells how many connections the
// service has closed by then: what the service does to the kept connection
// arrives while a receiver of the transport is busy; after posting the
// next, it has the deletions the post left pending done, as a nested event
// loop would. The service answers post i with the number i.
class ChainedPosts {
public:
    ChainedPosts(SoapServer::Server& server, int count, std::function<int(int)> closedBy)
        : m_server(server), m_count(count), m_closedBy(std::move(closedBy)),
          m_provider(&model(), nullptr, nullptr) {
        enqueueNumberedReplies(server, count);
        QObject::connect(&m_provider, &DataTransferProvider::SIGNAL_responseReady,
                         [this](const QString&, const QDomDocument& response) {
                             bool ok = false;
                             const int n = response.documentElement()
                                               .firstChildElement(QStringLiteral("n"))
                                               .text()
                                               .toInt(&ok);
                             got(ChainedOutcome{ok ? n : -2, QString()});
                         });
        QObject::connect(&m_provider, &DataTransferProvider::SIGNAL_connectionError,
                         [this](Corvid::CVCommand, Corvid::SyncPhaseState, const QString& message,
                                const QString&, const QString&) {
                             got(ChainedOutcome{-1, message});
                         });
    }

    // Runs the chain to its end; false when it did not end in time.
    bool run() {
        post();
        return waitUntil([this] { return int(outcomes.size()) == m_count || m_failed; });
    }

    std::vector<ChainedOutcome> outcomes;

private:
    void post() {
        QDomDocument body;
        body.setContent(QByteArray("<client-check-task-request xmlns=\"") + ns.toLatin1() +
                        "\"><x>1</x></client-check-task-request>");
        m_provider.executeRequest(QStringLiteral("client-check-task-request"),
                                  ns + QStringLiteral("ClientCheckTask"), body);
    }

    void got(const ChainedOutcome& outcome) {
        const int index = int(outcomes.size());
        outcomes.push_back(outcome);
        if (!outcome.error.isEmpty()) {
            m_failed = true;
            return;
        }
        // Busy in the handler while the service does its worst.
        const int closed = m_closedBy(index);
        if (!waitUntil([this, closed] { return m_server.connectionsClosed() >= closed; })) {
            m_failed = true;
            return;
        }
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        if (index + 1 < m_count)
            post();
        // What a nested event loop of the receiver does with the objects
        // the post dropped: they go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SoapServer::Server& m_server;
    const int m_count;
    std::function<int(int)> m_closedBy;
    DataTransferProvider m_provider;
    bool m_failed = false;
};

TEST_F(HttpTransportTest, AKeptConnectionCarriesEveryPostToItsOwnReplyWhateverTheServiceDoes) {
    using Habits = SoapServer::ConnectionHabits;
    constexpr int posts = 6;
    const auto habits = [](std::function<void(Habits&)> set) {
        Habits h;
        set(h);
        return h;
    };
    const struct {
        const char* what;
        Habits habits;
        std::function<int(int)> closedBy; // connections closed once reply i is in
        int connections;
        int refused;
    } cases[] = {
        {"kept", Habits{}, [](int) { return 0; }, 1, 0},
        {"closed silently as soon as idle",
         habits([](Habits& h) { h.idleCloseMs = 0; }), [](int i) { return i + 1; }, posts, 0},
        {"reset while idle",
         habits([](Habits& h) {
             h.idleCloseMs = 20;
             h.close = Habits::Close::Reset;
         }),
         [](int i) { return i + 1; }, posts, 0},
        {"closed silently after every second reply",
         habits([](Habits& h) { h.closeAfterReplies = 2; }), [](int i) { return (i + 1) / 2; },
         posts / 2, 0},
        {"TLS close with every reply", habits([](Habits& h) { h.closeNotifyWithReply = true; }),
         [](int i) { return i + 1; }, posts, 0},
        {"a stray copy after every reply",
         habits([](Habits& h) { h.strayCopyAfterReply = true; }), [](int) { return 0; }, posts,
         0},
        {"closed as the second request of a connection arrives",
         habits([](Habits& h) { h.closeOnRequest = 2; }), [](int i) { return i; }, posts,
         posts - 1},
        {"reset as the second request of a connection arrives",
         habits([](Habits& h) {
             h.closeOnRequest = 2;
             h.close = Habits::Close::Reset;
         }),
         [](int i) { return i; }, posts, posts - 1},
        {"408 as the second request of a connection arrives",
         habits([](Habits& h) { h.timeoutOnRequest = 2; }), [](int) { return 0; }, posts,
         posts - 1},
        {"every reply's length folded", habits([](Habits& h) { h.foldContentLength = true; }),
         [](int) { return 0; }, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setConnectionHabits(c.habits);
        const int requestsBefore = server.requests().size();
        const int connectionsBefore = server.connections();
        const int refusedBefore = server.requestsRefused();
        const int closedBefore = server.connectionsClosed();
        ChainedPosts chain(server, posts,
                           [&c, closedBefore](int i) { return closedBefore + c.closedBy(i); });
        ASSERT_TRUE(chain.run());
        ASSERT_EQ(int(chain.outcomes.size()), posts);
        for (int i = 0; i < posts; ++i) {
            EXPECT_EQ(chain.outcomes[i].marker, i) << "post " << i;
            EXPECT_EQ(chain.outcomes[i].error, QString()) << "post " << i;
        }
        // Each request reached the service once: none lost, none twice.
        EXPECT_EQ(server.requests().size() - requestsBefore, posts);
        EXPECT_EQ(server.requestsRefused() - refusedBefore, c.refused);
        EXPECT_EQ(server.connections() - connectionsBefore, c.connections);
    }
}

// The receiver of a reply waits in a nested event loop (as a sync phase
// does while it reads the unit) until the service's close of the kept
// connection has reached the client and the connection is gone, then posts
// again. Whatever signal of the connection brought the reply must have
// returned before: the connection is deleted inside the wait.
TEST_F(HttpTransportTest, AReceiverMayWaitInANestedEventLoopWhileTheServiceClosesTheKeptConnection) {
    using Habits = SoapServer::ConnectionHabits;
    const struct {
        const char* what;
        Habits::Close close;
        int idleCloseMs;
    } cases[] = {{"closed silently as soon as idle", Habits::Close::Fin, 0},
                 {"reset while idle", Habits::Close::Reset, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Habits habits;
        habits.close = c.close;
        habits.idleCloseMs = c.idleCloseMs;
        server.setConnectionHabits(habits);
        enqueueNumberedReplies(server, 2);
        const int requestsBefore = server.requests().size();
        const int connectionsBefore = server.connections();

        SoapProvider provider(nullptr);
        const HttpConnections* const kept = provider.findChild<HttpConnections*>();
        ASSERT_NE(kept, nullptr);
        const auto postCheck = [&provider] {
            QDomDocument body;
            body.setContent(QByteArray("<client-check-task-request xmlns=\"") + ns.toLatin1() +
                            "\"><x>1</x></client-check-task-request>");
            provider.executeRequest(QStringLiteral("client-check-task-request"),
                                    ns + QStringLiteral("ClientCheckTask"), body);
        };
        QStringList outcomes;
        bool closeSeen = false;
        QObject::connect(&provider, &SoapProvider::SIGNAL_returnResponseDom,
                         [&](const QString&, QDomDocument& response,
                             QNetworkReply::NetworkError error, const QString& text) {
                             outcomes << (error == QNetworkReply::NoError
                                              ? response.documentElement().text()
                                              : text);
                             if (outcomes.size() > 1)
                                 return;
                             const QPointer<QSslSocket> connection =
                                 kept->findChild<QSslSocket*>(QString(),
                                                              Qt::FindDirectChildrenOnly);
                             closeSeen = waitUntil([&connection] { return connection.isNull(); });
                             postCheck();
                         });
        postCheck();
        ASSERT_TRUE(waitUntil([&outcomes] { return outcomes.size() == 2; }));
        EXPECT_TRUE(closeSeen);
        EXPECT_EQ(outcomes, (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
        // Each request reached the service once, the second on a new
        // connection.
        EXPECT_EQ(server.requests().size() - requestsBefore, 2);
        EXPECT_EQ(server.connections() - connectionsBefore, 2);
    }
}

// What a provider handed on for one post.
struct Handed {
    QStringList ready;      // the root of each reply passed on
    QStringList uncertain;  // the requests that may have been processed
    QStringList errors;     // the messages of the connection errors
};

// Posts a client check, which leaves the kept connection, then the request
// `root` of the operation `word` on it (checked: its caller finds out what
// the service holds after a failure; its reply read as the class
// `responseType` names, 0: none), through one provider; what the transport
// handed on for the second.
Handed postOnKeptConnection(const QByteArray& root, const QString& word, bool checked,
                            Transform::Descriptor responseType = 0) {
    DataTransferProvider provider(&model(), nullptr, nullptr);
    Handed handed;
    int ends = 0;
    QObject::connect(&provider, &DataTransferProvider::SIGNAL_responseReady,
                     [&](const QString&, const QDomDocument& response) {
                         ++ends;
                         handed.ready << response.documentElement().tagName();
                     });
    QObject::connect(&provider, &DataTransferProvider::SIGNAL_responseUncertain,
                     [&](const QString& request) {
                         ++ends;
                         handed.uncertain << request;
                     });
    QObject::connect(&provider, &DataTransferProvider::SIGNAL_connectionError,
                     [&](Corvid::CVCommand, Corvid::SyncPhaseState, const QString& message,
                         const QString&, const QString&) {
                         ++ends;
                         handed.errors << message;
                     });
    const auto postOne = [&](const QByteArray& element, const QString& operation) {
        QDomDocument body;
        body.setContent("<" + element + " xmlns=\"" + ns.toLatin1() + "\"><x>1</x></" + element +
                        ">");
        provider.executeRequest(QString::fromLatin1(element), ns + operation, body,
                                checked && element == root, element == root ? responseType : 0);
    };
    postOne("client-check-task-request", QStringLiteral("ClientCheckTask"));
    if (!waitUntil([&] { return ends == 1; }))
        return handed;
    handed = Handed();
    postOne(root, word);
    EXPECT_TRUE(waitUntil([&] { return ends == 2; }));
    QCoreApplication::processEvents();
    return handed;
}

// A request the service processed and then left without its reply, on the
// kept connection: the connection ends (a plain end, a reset, the TLS
// close, a record that does not decrypt; at once or later) before any byte
// of the reply or inside its first TLS record. A read goes once more on a
// new connection while nothing of the reply came; a save never does: the
// service holds it once, and the save ends as one that may have been
// processed, checked by its caller, or as the network's trouble. A 408
// says the request was not processed: read or save, it goes again.
TEST_F(HttpTransportTest, ARequestTheServiceMayHaveProcessedIsSentAgainOnlyWhenRepeatable) {
    using Habits = SoapServer::ConnectionHabits;
    const struct {
        const char* what;
        Habits::Close close;
        int delayMs;
        int cutBytes;
        bool timeout; // 408 instead
    } cases[] = {
        {"closed at once", Habits::Close::Fin, 0, 0, false},
        {"reset later", Habits::Close::Reset, 150, 0, false},
        {"TLS close", Habits::Close::Notify, 0, 0, false},
        {"a record that does not decrypt", Habits::Close::Garbage, 0, 0, false},
        {"3 bytes of the reply's record, then closed", Habits::Close::Fin, 0, 3, false},
        {"40 bytes of the reply's record later, then closed", Habits::Close::Fin, 150, 40, false},
        {"408 and closed, not processed", Habits::Close::Fin, 0, 0, true},
    };
    const QByteArray checkReply =
        SoapServer::Server::envelope(serviceAnswer("client-check-task-response"));
    const QByteArray saveReply = SoapServer::Server::envelope(serviceAnswer("exe-save-task-response"));
    for (const auto& c : cases) {
        for (const bool save : {false, true}) {
            for (const bool checked : {false, true}) {
                if (!save && checked)
                    continue;
                SCOPED_TRACE(std::string(c.what) + (save ? ", a save" : ", a read") +
                             (checked ? ", checked" : ""));
                Habits habits;
                habits.close = c.close;
                (c.timeout ? habits.timeoutOnRequest : habits.processThenClose) = 2;
                habits.closeDelayMs = c.delayMs;
                habits.cutReplyBytes = c.cutBytes;
                server.setConnectionHabits(habits);
                const bool repeated =
                    c.timeout || (!save && c.cutBytes == 0 && c.close != Habits::Close::Garbage);
                // The check's reply, the second request's (which a processed
                // request takes with it) and, for a read sent again after
                // that, its reply once more.
                server.enqueue(SoapServer::Reply{200, checkReply, false, 0});
                server.enqueue(SoapServer::Reply{200, save ? saveReply : checkReply, false, 0});
                if (repeated && !c.timeout)
                    server.enqueue(SoapServer::Reply{200, checkReply, false, 0});
                const int requestsBefore = server.requests().size();
                const int connectionsBefore = server.connections();
                const Handed handed =
                    save ? postOnKeptConnection("exe-save-task-request",
                                                QStringLiteral("ExercisesSaveTask"), checked)
                         : postOnKeptConnection("client-check-task-request",
                                                QStringLiteral("ClientCheckTask"), false);
                if (repeated) {
                    EXPECT_EQ(handed.ready, QStringList{save ? QStringLiteral("exe-save-task-response")
                                                             : QStringLiteral(
                                                                   "client-check-task-response")});
                    EXPECT_EQ(server.connections() - connectionsBefore, 2);
                } else if (checked) {
                    EXPECT_EQ(handed.uncertain, QStringList{"exe-save-task-request"});
                } else {
                    EXPECT_EQ(handed.errors, QStringList{uiText(1)});
                }
                EXPECT_EQ(handed.ready.size() + handed.uncertain.size() + handed.errors.size(), 1);
                // The service got the second request once, twice only when
                // it was a read sent again after it processed the first.
                const int expected = c.timeout ? 2 : repeated ? 3 : 2;
                EXPECT_EQ(server.requests().size() - requestsBefore, expected);
                server.setConnectionHabits(Habits{});
            }
        }
    }
}

// A reply whose body is neither the response of its request nor a fault
// (another request's reply, come on the shared connection, or its own
// element in another namespace: another service's or version's) reaches no
// one: the connection goes; a read is sent once more on a new connection and
// gets its own reply, a save is not sent again and ends as one that may
// have been processed.
TEST_F(HttpTransportTest, AReplyIsTakenOnlyByTheRequestItAnswers) {
    const struct {
        const char* what;
        QByteArray root;
        QString word;
        bool checked;
        Handed expected;
        int requests;
    } cases[] = {
        {"a read", "client-check-task-request", QStringLiteral("ClientCheckTask"), false,
         Handed{{QStringLiteral("client-check-task-response")}, {}, {}}, 3},
        {"a checked save", "exe-save-task-request", QStringLiteral("ExercisesSaveTask"), true,
         Handed{{}, {QStringLiteral("exe-save-task-request")}, {}}, 2},
        {"a save", "exe-save-task-request", QStringLiteral("ExercisesSaveTask"), false,
         Handed{{}, {}, {uiText(1)}}, 2},
    };
    const QByteArray okCheck =
        SoapServer::Server::envelope(serviceAnswer("client-check-task-response"));
    for (const bool ownNameElsewhere : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(ownNameElsewhere ? "its own answer in another namespace"
                                          : "another request's answer");
            QByteArray own = c.root;
            own.replace("-request", "-response");
            const QByteArray stray =
                ownNameElsewhere
                    ? SoapServer::Server::envelope("<" + own + " xmlns=\"" + ns.toUtf8() +
                                                   "v2/\"/>")
                    : SoapServer::Server::envelope(
                          serviceAnswer("exercise-target-read-task-response"));
            server.enqueue(SoapServer::Reply{200, okCheck, false, 0});
            server.enqueue(SoapServer::Reply{200, stray, false, 0});
            if (c.requests == 3)
                server.enqueue(SoapServer::Reply{200, okCheck, false, 0});
            const int requestsBefore = server.requests().size();
            const int connectionsBefore = server.connections();
            const Handed handed = postOnKeptConnection(c.root, c.word, c.checked);
            EXPECT_EQ(handed.ready, c.expected.ready);
            EXPECT_EQ(handed.uncertain, c.expected.uncertain);
            EXPECT_EQ(handed.errors, c.expected.errors);
            EXPECT_EQ(server.requests().size() - requestsBefore, c.requests);
            EXPECT_EQ(server.connections() - connectionsBefore, c.requests - 1);
        }
    }
}

// An answer marked nil says nothing, exactly as one left out of the body:
// read with its response class or without one, a read goes once more on a
// new connection (and fails where that reply says nothing either), a
// checked save goes to its caller's check and any other save fails as one
// that may have been processed. No receiver gets an empty answer.
TEST_F(HttpTransportTest, AnAnswerMarkedNilIsNoAnswerAsOneLeftOut) {
    const auto nilAnswer = [](const QByteArray& name) {
        return SoapServer::Server::envelope(
            "<" + name + " xmlns=\"" + ns.toUtf8() +
            "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/>");
    };
    const QByteArray leftOut = SoapServer::Server::envelope(QByteArray());
    const QByteArray okCheck =
        SoapServer::Server::envelope(serviceAnswer("client-check-task-response"));
    const Transform::Descriptor checkType =
        model().descriptor("Corvid::Soap::Requests::ClientCheckTaskResponse");
    const Transform::Descriptor saveType =
        model().descriptor("Corvid::Soap::Requests::ExerciseSaveTaskResponse");
    ASSERT_NE(checkType, 0u);
    ASSERT_NE(saveType, 0u);
    const QByteArray check = "client-check-task-request";
    const QByteArray save = "exe-save-task-request";
    const QString checkWord = QStringLiteral("ClientCheckTask");
    const QString saveWord = QStringLiteral("ExercisesSaveTask");
    const struct {
        const char* what;
        QByteArray root;
        QString word;
        bool checked;
        Transform::Descriptor type;
        // The read sent again gets the same.
        bool nothingAgain;
        Handed expected;
        int requests;
    } cases[] = {
        {"a read", check, checkWord, false, checkType, false,
         Handed{{QStringLiteral("client-check-task-response")}, {}, {}}, 3},
        {"a read without its class", check, checkWord, false, 0, false,
         Handed{{QStringLiteral("client-check-task-response")}, {}, {}}, 3},
        {"a read answered so twice", check, checkWord, false, checkType, true,
         Handed{{}, {}, {uiText(14)}}, 3},
        {"a checked save", save, saveWord, true, saveType, false,
         Handed{{}, {QString::fromLatin1(save)}, {}}, 2},
        {"a save", save, saveWord, false, saveType, false, Handed{{}, {}, {uiText(1)}}, 2},
        {"a save without its class", save, saveWord, false, 0, false,
         Handed{{}, {}, {uiText(1)}}, 2},
    };
    for (const bool nil : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(nil ? "the answer marked nil" : "the answer left out");
            QByteArray own = c.root;
            own.replace("-request", "-response");
            const QByteArray nothing = nil ? nilAnswer(own) : leftOut;
            server.enqueue(SoapServer::Reply{200, okCheck, false, 0});
            server.enqueue(SoapServer::Reply{200, nothing, false, 0});
            if (c.requests == 3)
                server.enqueue(
                    SoapServer::Reply{200, c.nothingAgain ? nothing : okCheck, false, 0});
            const int requestsBefore = server.requests().size();
            const Handed handed = postOnKeptConnection(c.root, c.word, c.checked, c.type);
            EXPECT_EQ(handed.ready, c.expected.ready);
            EXPECT_EQ(handed.uncertain, c.expected.uncertain);
            EXPECT_EQ(handed.errors, c.expected.errors);
            EXPECT_EQ(server.requests().size() - requestsBefore, c.requests);
        }
    }
}

// A 5xx whose body is no SOAP fault (an error page, another protocol's
// envelope) says the service failed the request, not that the network did.
// Nothing goes again by itself: a read ends with that message; a save may
// have been processed before the failure, so a checked one goes back to its
// caller's check and any other ends with that message too. A 503 is the
// busy service, which processed nothing.
TEST_F(HttpTransportTest, AServiceErrorPageIsNeitherRepeatedNorTheNetworksFault) {
    const QString failed = uiText(222);
    const struct {
        const char* what;
        int status;
        QByteArray body;
    } pages[] = {
        {"an HTML page under 500", 500, "<html><body>Internal error</body></html>"},
        {"a SOAP 1.2 envelope under 500", 500,
         "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>"
         "<env:Fault><env:Reason><env:Text>x</env:Text></env:Reason></env:Fault></env:Body>"
         "</env:Envelope>"},
        {"a gateway's page under 502", 502, "<html><body>Bad gateway</body></html>"},
        {"the answer itself under 504", 504,
         SoapServer::Server::envelope(serviceAnswer("exe-save-task-response"))},
    };
    const struct {
        const char* what;
        QByteArray root;
        QString word;
        bool checked;
        Handed expected;
    } requests[] = {
        {"a read", "client-check-task-request", QStringLiteral("ClientCheckTask"), false,
         Handed{{}, {}, {failed}}},
        {"a checked save", "exe-save-task-request", QStringLiteral("ExercisesSaveTask"), true,
         Handed{{}, {QStringLiteral("exe-save-task-request")}, {}}},
        {"a save", "exe-save-task-request", QStringLiteral("ExercisesSaveTask"), false,
         Handed{{}, {}, {failed}}},
    };
    const QByteArray okCheck =
        SoapServer::Server::envelope(serviceAnswer("client-check-task-response"));
    for (const auto& page : pages) {
        for (const auto& r : requests) {
            SCOPED_TRACE(page.what);
            SCOPED_TRACE(r.what);
            server.enqueue(SoapServer::Reply{200, okCheck, false, 0});
            server.enqueue(SoapServer::Reply{page.status, page.body, false, 0});
            const int requestsBefore = server.requests().size();
            const Handed handed = postOnKeptConnection(r.root, r.word, r.checked);
            EXPECT_EQ(handed.ready, r.expected.ready);
            EXPECT_EQ(handed.uncertain, r.expected.uncertain);
            EXPECT_EQ(handed.errors, r.expected.errors);
            EXPECT_EQ(server.requests().size() - requestsBefore, 2);
        }
    }
    // The busy service processed nothing: a save is not in doubt.
    server.enqueue(SoapServer::Reply{200, okCheck, false, 0});
    server.enqueue(SoapServer::Reply{503, SoapServer::Server::unavailablePage(), false, 0});
    const Handed busy =
        postOnKeptConnection("exe-save-task-request", QStringLiteral("ExercisesSaveTask"), true);
    EXPECT_EQ(busy.errors, QStringList{uiText(8)});
    EXPECT_TRUE(busy.uncertain.isEmpty());
}

TEST_F(HttpTransportTest, ANewConnectionClosedBeforeItsReplyIsNotSentAgain) {
    SoapServer::ConnectionHabits habits;
    habits.closeOnRequest = 1;
    server.setConnectionHabits(habits);
    ChainedPosts chain(server, 2, [](int) { return 0; });
    ASSERT_TRUE(chain.run());
    ASSERT_EQ(chain.outcomes.size(), 1u);
    // The network's trouble, with its guidance; not an error of the service.
    EXPECT_EQ(chain.outcomes[0].error, uiText(1));
    EXPECT_EQ(server.requestsRefused(), 1);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

// Trust taken away in the settings holds for the next post at once: the
// kept connection is not used, and a new one offers no session made under
// the old trust, whose resumption would skip the verification.
TEST_F(HttpTransportTest, AnAuthorityTakenAwayIsTrustedByNoLaterPost) {
    const QList<QSslCertificate> trusted = QSslCertificate::fromData(server.caPem());
    const QList<QSslCertificate> other =
        QSslCertificate::fromData(SoapServer::makeCertificates().caPem);
    const struct {
        const char* what;
        int repliesPerConnection; // 0: the service keeps the connection
    } cases[] = {{"kept connection", 0}, {"new connection after a closed one", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setRequestsPerConnection(c.repliesPerConnection);
        AppSettings::setExtraCaCertificates(trusted);
        DataTransferProvider provider(&model(), nullptr, nullptr);
        std::vector<ChainedOutcome> outcomes;
        QObject::connect(&provider, &DataTransferProvider::SIGNAL_responseReady,
                         [&outcomes](const QString&, const QDomDocument&) {
                             outcomes.push_back(ChainedOutcome{0, QString()});
                         });
        QObject::connect(&provider, &DataTransferProvider::SIGNAL_connectionError,
                         [&outcomes](Corvid::CVCommand, Corvid::SyncPhaseState,
                                     const QString& message, const QString&, const QString&) {
                             outcomes.push_back(ChainedOutcome{-1, message});
                         });
        const auto postOnce = [&provider, &outcomes] {
            const size_t before = outcomes.size();
            QDomDocument body;
            body.setContent(QByteArray("<client-check-task-request xmlns=\"") + ns.toLatin1() +
                            "\"><x>1</x></client-check-task-request>");
            provider.executeRequest(QStringLiteral("client-check-task-request"),
                                    ns + QStringLiteral("ClientCheckTask"), body);
            return waitUntil([&outcomes, before] { return outcomes.size() > before; });
        };
        const int requestsBefore = server.requests().size();
        // Two trusted posts: by the second the service has given its
        // session, which a new connection offers.
        for (int i = 0; i < 2; ++i) {
            server.enqueue(SoapServer::Reply{200, okBody, false, 0});
            ASSERT_TRUE(postOnce());
            ASSERT_EQ(outcomes.back().error, QString());
        }

        AppSettings::setExtraCaCertificates(other);
        ASSERT_TRUE(postOnce());
        EXPECT_NE(outcomes.back().error, QString());
        EXPECT_EQ(server.requests().size() - requestsBefore, 2);

        // Trusted again, posts go through.
        AppSettings::setExtraCaCertificates(trusted);
        server.enqueue(SoapServer::Reply{200, okBody, false, 0});
        ASSERT_TRUE(postOnce());
        EXPECT_EQ(outcomes.back().error, QString());
        EXPECT_EQ(server.requests().size() - requestsBefore, 3);
    }
    server.setRequestsPerConnection(0);
}

} // namespace HttpTransportTests
