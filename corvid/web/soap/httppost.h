// One HTTP(S) POST on a connection of its own: the request head and body
// leave in a single write on a socket with Nagle's algorithm off, so that
// no part of a request waits for the peer's delayed acknowledgement of the
// part before. The reply is read with HttpReplyReader. Failures carry the
// network reply codes and texts that the rest of the client knows.
#pragma once

#include "corvid/web/soap/httpreply.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

class QSslSocket;

class HttpPost : public QObject {
    Q_OBJECT
public:
    // Posts `body` with the URL, raw headers and TLS configuration of
    // `request` through `proxy` (an HTTP proxy tunnels with CONNECT); a
    // reply body longer than `maxReplyBytes` ends the post as aborted.
    HttpPost(const QNetworkRequest& request, const QByteArray& body, const QNetworkProxy& proxy,
             qint64 maxReplyBytes, QObject* parent = nullptr);
    ~HttpPost() override;

    // Connects and sends; `finished` follows exactly once, never before
    // this returns.
    void start();
    // Ends an open post as canceled ("Operation canceled"); `finished`
    // follows at once.
    void abort();

    bool isFinished() const { return m_finished; }
    // The network code of a failure; NoError for every complete reply,
    // whatever its status.
    QNetworkReply::NetworkError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // True when the reply was given up for its size.
    bool oversized() const { return m_oversized; }
    // The status and reason phrase of a complete reply (0 without one).
    int status() const;
    QByteArray reason() const;
    QByteArray takeBody();
    const QUrl& url() const { return m_url; }

signals:
    void finished();

private:
    void send();
    void readReply();
    void socketError();
    void connectionEnded();
    void finish(QNetworkReply::NetworkError error, const QString& text);

    QUrl m_url;
    QByteArray m_request;
    QNetworkProxy m_proxy;
    QNetworkRequest m_networkRequest;
    HttpReplyReader m_reply;
    QSslSocket* m_socket = nullptr;
    bool m_finished = false;
    bool m_starting = false;
    bool m_oversized = false;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    QString m_errorString;
};
