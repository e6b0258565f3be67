// One HTTP(S) POST: the request head and body leave in a single write on
// a socket with Nagle's algorithm off, so that no part of a request waits
// for the peer's delayed acknowledgement of the part before. The reply is
// read with HttpReplyReader. Failures carry the network reply codes and
// texts that the rest of the client knows.
//
// Posts made with an HttpConnections share its connection: a post that got
// a whole reply the service lets the connection carry on hands it back, and
// the next post to the same place (same URL origin, proxy and TLS trust)
// sends on it without a new TCP connection or TLS handshake. A connection
// that has to be made anew offers the TLS session of the one before made
// under the same trust, so that the service may resume it instead of a full
// handshake.
//
// Services close idle connections whenever they like, without a word in the
// reply: a connection is handed on only while it is provably idle (nothing
// received, nothing left to decrypt, no TLS close, no error) and anything
// that arrives on it while idle drops it. A post whose reused connection
// fails before any byte of its reply came (raw TLS bytes count, a lone TLS
// close does not) is sent once more on a new one only when it is
// repeatable: sending it twice leaves the service as sending it once. Any
// other post that failed after its request went out reports that the
// service may have processed it (maybeProcessed), and its caller finds out
// what the service holds before it acts again. A "408 Request Timeout" on a
// reused connection says the service did not process the request: it goes
// once more on a new connection, repeatable or not.
// A post ends (`finished`) through the event loop, never from inside one of
// its socket's signals, so that its receiver may do anything, a nested event
// loop included.
#pragma once

#include "corvid/web/soap/httpreply.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>

class QSslConfiguration;
class QSslSocket;

// The one idle connection of a client whose posts go one after the other,
// and the TLS session to offer when a new one is made. Lives in the thread
// of its posts.
class HttpConnections : public QObject {
    Q_OBJECT
public:
    // An idle connection is used again only this long: services close idle
    // connections after a while, and a post sent into one that is closing
    // would fail.
    static constexpr int maxIdleMilliseconds = 4000;

    explicit HttpConnections(QObject* parent = nullptr);
    ~HttpConnections() override;

    // The idle connection made for `place`, taken out of this, when it is
    // still open and clean (see httpPostIdle); else null (and any idle
    // connection is closed).
    QSslSocket* take(const QByteArray& place);
    // Keeps `socket` (which becomes a child of this) for the next post to
    // `place` when it is clean, else closes it; the idle connection before
    // is closed. Anything the socket then reports (bytes, an error, the
    // peer's close) closes it.
    void give(QSslSocket* socket, const QByteArray& place);
    // Closes the idle connection. Safe inside one of its signals: the socket
    // is deleted only once control is back in the event loop.
    void closeIdle();
    bool hasIdle() const { return !m_idle.isNull(); }

    // What decides whether a peer is trusted under `tls`: the authorities
    // and how the peer is verified. It goes into every place, so that a
    // connection or a TLS session made under other trust is never used
    // again (a resumed session skips the verification).
    QByteArray trust(const QSslConfiguration& tls);

    // The TLS session of the latest handshake with `place` (empty: none).
    QByteArray sessionTicket(const QByteArray& place) const {
        return place == m_sessionPlace ? m_sessionTicket : QByteArray();
    }
    void setSessionTicket(const QByteArray& ticket, const QByteArray& place) {
        m_sessionTicket = ticket;
        m_sessionPlace = place;
    }

    // The connections that posts opened through this.
    int opened() const { return m_opened; }
    void countOpened() { ++m_opened; }

private:
    QPointer<QSslSocket> m_idle;
    QByteArray m_idlePlace;
    QElapsedTimer m_idleSince;
    QByteArray m_sessionTicket;
    QByteArray m_sessionPlace;
    QList<QSslCertificate> m_authorities;
    QByteArray m_authorityDigests;
    bool m_trustKnown = false;
    int m_opened = 0;
};

class HttpPost : public QObject {
    Q_OBJECT
public:
    // Posts `body` with the URL, raw headers and TLS configuration of
    // `request` through `proxy` (an HTTP proxy tunnels with CONNECT); a
    // reply body longer than `maxReplyBytes` ends the post as aborted.
    // With `connections`, the post uses and leaves its idle connection;
    // without, it has a connection of its own, closed at its end.
    HttpPost(const QNetworkRequest& request, const QByteArray& body, const QNetworkProxy& proxy,
             qint64 maxReplyBytes, QObject* parent = nullptr,
             HttpConnections* connections = nullptr);
    ~HttpPost() override;

    // Connects and sends; `finished` follows exactly once, never before
    // this returns.
    void start();
    // Ends an open post as canceled ("Operation canceled"); `finished`
    // follows from the event loop.
    void abort();
    // Ends an open post as a time-out (TimeoutError) with `text`: its reply
    // did not come in the time its owner gives it, and nobody canceled it.
    // What came of the reply goes, as after abort; `finished` follows from
    // the event loop.
    void expire(const QString& text);

    bool isFinished() const { return m_finished; }
    // The network code of a failure; NoError for every complete reply,
    // whatever its status.
    QNetworkReply::NetworkError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // True when the reply was given up for its size.
    bool oversized() const { return m_oversized; }
    // True when the post went on a connection an earlier post left open
    // and got its reply (or its failure) there.
    bool reusedConnection() const { return m_reused; }
    // True when the post was sent once more on a new connection after its
    // reused one failed before any byte of the reply came, or answered 408.
    bool resent() const { return m_resent; }
    // Whether sending the request twice leaves the service as sending it
    // once (a read, a check, a write of a whole value); off by default. Set
    // before start.
    void setRepeatable(bool repeatable) { m_repeatable = repeatable; }
    // True for a failed post whose request went out and which got no whole
    // reply: the service may have processed it.
    bool maybeProcessed() const { return m_maybeProcessed; }
    // The status and reason phrase of a complete reply (0 without one).
    int status() const;
    QByteArray reason() const;
    // The value of the reply's first header field of that name
    // (case-insensitive); empty before the reply's head is read or without
    // the field.
    QByteArray header(const QByteArray& name) const;
    QByteArray takeBody();
    const QUrl& url() const { return m_url; }

signals:
    void finished();

private:
    void open();
    void send();
    void attach();
    // Notes the raw bytes the connection receives once the request is out.
    void watchRawBytes();
    // Cuts every tie of this post to its socket.
    void detach();
    void keepSession();
    void readReply();
    // Sends the kept request again on a new connection; the failed one goes.
    void resend();
    void socketError();
    void connectionEnded();
    // A failure of the connection: sent once more on a new connection when
    // that may be done, else the end of the post.
    void fail(QNetworkReply::NetworkError error, const QString& text);
    // Ends the post by its owner's will (abort, expire): nothing of the
    // reply is read and the connection goes.
    void giveUp(QNetworkReply::NetworkError error, const QString& text);
    void finish(QNetworkReply::NetworkError error, const QString& text);

    QUrl m_url;
    QByteArray m_request;
    // The request once more (shared, not copied), kept while a post on a
    // reused connection may still have to send it on a new one.
    QByteArray m_resend;
    QNetworkProxy m_proxy;
    QNetworkRequest m_networkRequest;
    HttpReplyReader m_reply;
    qint64 m_maxReplyBytes;
    QSslSocket* m_socket = nullptr;
    QPointer<HttpConnections> m_connections;
    QByteArray m_place;
    bool m_reused = false;
    bool m_resent = false;
    bool m_repeatable = false;
    bool m_sent = false;       // the request has been written
    bool m_replyBegun = false; // a byte of the reply has come, raw or decrypted
    bool m_maybeProcessed = false;
    bool m_finished = false;
    bool m_oversized = false;
    bool m_givenUp = false;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    QString m_errorString;
};
