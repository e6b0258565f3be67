// The SOAP transport: wraps one body in the SOAP 1.1 envelope, posts it to
// the configured endpoint over HTTPS and hands back the reply reduced to
// the first element of its SOAP body, with faults and the service's
// "temporarily unavailable" page turned into network error codes. The
// posts of one provider (one sync run, one login check) share one
// connection while the service keeps it open.
//
// A reply is taken only by the request it answers: its body has to be the
// response element of the request (the request's name, or its body's root,
// with "-response" for "-request", in the namespace of the request's body)
// or a SOAP fault. Any other reply (a stray one that came
// on the shared connection) drops the connection and reaches no one: a
// repeatable request goes once more on a new connection, any other ends
// as one the service may have processed. The answer is read once, into the
// request's response class, and that read decides: an answer it cannot
// read whole (an element of another namespace where the class has one of
// that name, a value of no lawful form of its type, list items that cannot
// be placed) is no answer either, nor is one marked nil (it says nothing,
// as one left out), and each goes the same way; one it reads is
// what the receiver gets (takeAnswer). Which operations are repeatable
// is one table (repeatable()). The settings it posts with
// (proxy, reply wait, added authorities) are read again only when the
// settings have changed since the last post.
#pragma once

#include "corvid/web/soap/xmlhandler.h"

#include <QByteArray>
#include <QList>
#include <QDomDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>

#include <cstdint>
#include <memory>

class QTimer;
class HttpConnections;
class HttpPost;
namespace Transform {
class Types;
}

class SoapProvider : public QObject {
    Q_OBJECT
public:
    // Replies longer than this are aborted and handled as empty.
    static constexpr qint64 maxReplyBytes = 64LL * 1024 * 1024;
    // A reply still open this long after the reply timer's wait
    // (AppSettings::connectionWaitTime) is given up and ends as a time-out
    // (TimeoutError, with replyTimeOutText of the whole bound as its text),
    // so that no connection stays open for good.
    static constexpr int defaultReplyCap = 5 * 60 * 1000;
    // The text of a reply given up after `milliseconds`: the service sent
    // no reply in that time.
    static QString replyTimeOutText(int milliseconds);

    // Its owner (the data transfer provider) connects to its signals; the
    // transport itself knows nothing of it. The type model (not owned; null
    // for none) reads the replies of the requests posted with their
    // response class.
    explicit SoapProvider(QObject* owner, const Transform::Types* types = nullptr);
    ~SoapProvider() override;

    // Posts one request; the outcome arrives as SIGNAL_returnResponseDom
    // under this request's name. A request still open is aborted first: its
    // caller has moved on, so its end is logged as a failure and never
    // passed on, where it would read as the new request's outcome.
    // `responseType` is the type model's descriptor of the class its reply
    // is read into; a reply that class cannot be read from is no answer.
    // Without one (0, or no type model), only the placing of list items is
    // tried.
    void executeRequest(const QString& requestName, const QString& soapAction, QDomDocument& body,
                        std::uint64_t responseType = 0);
    // The same with the body already serialised with indentation 1, for a
    // caller that serialised it anyway.
    void executeRequest(const QString& requestName, const QString& soapAction,
                        const QByteArray& serialisedBody, std::uint64_t responseType = 0);

    // True for an operation (its SOAPAction's last word) that may be sent
    // twice: sending it twice leaves the service as sending it once.
    static bool repeatable(const QString& soapAction);
    // True while SIGNAL_returnResponseDom reports a failure after which the
    // service may hold what the request sent: the request is not
    // repeatable, it went out, and no whole reply of its own came.
    bool maybeProcessed() const { return m_maybeProcessed; }
    // True while SIGNAL_returnResponseDom reports a reply of status 429 or
    // 503: the service was reached and asked the client to come back later.
    bool serviceBusy() const { return m_serviceBusy; }
    // True while SIGNAL_returnResponseDom reports a reply of a 5xx status
    // other than 503 that holds no SOAP fault (an error page, another
    // protocol's envelope): the service was reached and failed the request
    // without saying why. Not repeated: a request that is not repeatable
    // counts as one the service may have processed.
    bool serviceFailed() const { return m_serviceFailed; }

    // The time after the wait before a reply is given up (tests shorten it).
    void setReplyCap(int milliseconds) { m_replyCap = milliseconds; }
    // AppSettings::connectionWaitTime as the settings stand now.
    int connectionWaitTime();
    // The same as read for the latest post, without looking at the
    // settings again.
    int postedWaitTime() const { return m_connectionWaitTime; }
    // The connections this provider's posts opened.
    int connectionsOpened() const;

    // The proxy that the proxy settings describe, read anew on every call.
    static QNetworkProxy proxy();
    static QNetworkRequest buildRequest(const QString& host, const QString& path,
                                        const QString& soapAction, int contentLength);
    void resetEnvelope();
    // What a reply's SOAP body holds: nothing readable, a SOAP fault or an
    // answer.
    enum class ReplyContent { None, Fault, Answer };
    // Reduces a parsed reply to what its SOAP body holds, the envelope and
    // the body found by SOAP's namespace and their local names, whatever
    // their prefix: a SOAP fault found anywhere in the body (also inside
    // the answer), which keeps its own name, or else the body's first
    // element, the answer. The answer's namespace (`answerNamespace`, empty
    // for none) is the service's: below the answer, the elements and
    // attributes of that namespace or of none keep their local names. An
    // element of any other namespace stays, named "{namespace}local-name",
    // one of an undeclared prefix keeps its "prefix:local-name", and what
    // either holds stays as it came; attributes of any other namespace go.
    // Without an envelope, a body or an element in it, the document is left
    // empty.
    static ReplyContent stripEnvelope(QDomDocument& document, QString* answerNamespace = nullptr);
    // What readReply found in a reply.
    struct ReplyReading {
        ReplyContent content = ReplyContent::None;
        QString answerNamespace;
    };
    // Parses and strips the reply bytes into `document` and returns the
    // error code: `error`, or the codes of a SOAP fault (299, with a prefix
    // or without, under any status) and of the service's "temporarily
    // unavailable" page (4: a reply that is no SOAP answer and carries those
    // words). A reply without a readable answer leaves the document empty.
    // `contentType` is the reply's Content-Type field: its charset reads a
    // document that names no encoding of its own.
    static QNetworkReply::NetworkError
    readReply(const QByteArray& bytes, QNetworkReply::NetworkError error, QDomDocument& document,
              ReplyReading* reading = nullptr, const QByteArray& contentType = QByteArray());

    // The envelope of the most recent post.
    const QByteArray& envelope() const { return m_envelope; }

    // While SIGNAL_returnResponseDom hands on an answer: the object its
    // answer was read into, when `reply` is that answer's document and
    // `responseType` the class it was read as; null otherwise, and once
    // taken. What nobody takes goes, with all the read made of it, when
    // the signal returns.
    XMLhandler::Answer takeAnswer(const QDomDocument& reply, std::uint64_t responseType);
    // The answer of a stripped reply read as the class `responseType`
    // names, as this transport reads the answers it hands on: null when
    // it cannot be read whole.
    XMLhandler::Answer readAnswer(const QDomDocument& reply, std::uint64_t responseType) const;

signals:
    void SIGNAL_returnResponseDom(QString pendingRequest, QDomDocument& response,
                                  QNetworkReply::NetworkError error, QString errorText);

public slots:
    void SLOT_requestFinished(HttpPost* post);

private:
    void expireOpenReply();
    // Posts the envelope of the latest request.
    void post();
    // True when the stripped reply document, an answer in the namespace
    // given, is the response to the latest request.
    bool answers(const QDomDocument& document, const QString& answerNamespace) const;
    // Reads the stripped answer into the latest request's response class
    // (m_answer); false when it is marked nil or cannot be read whole
    // (without a class: when its list items cannot be placed).
    bool readLatestAnswer(const QDomDocument& document);
    // Reads the settings again when they changed since the last reading.
    void readSettings();

    // The most recent post while it is open.
    QPointer<HttpPost> m_openPost;
    QTimer* m_replyBound;
    int m_replyCap = defaultReplyCap;
    QByteArray m_envelope;
    QString m_requestName;
    // The response elements that answer the latest request: after its name
    // and after its body's root (which a dialect may name otherwise).
    QString m_responseNames[2];
    // The namespace the latest request's body was written in: its answer
    // stands in the same.
    QString m_responseNamespace;
    bool m_maybeProcessed = false;
    bool m_serviceBusy = false;
    bool m_serviceFailed = false;
    // The latest request's action, whether it is repeatable, and whether
    // it went once more after a reply that was not its own.
    QString m_soapAction;
    bool m_repeatable = false;
    bool m_sentAgain = false;
    // A request that is not repeatable failed without a reply of its own:
    // the next such request goes on a new connection, not on one kept
    // from before, which a service that fails writes on kept connections
    // would fail again.
    bool m_writeOnNewConnection = false;
    QString m_soapHost;
    QString m_soapPath;
    // The namespace the replies are read in: list items may qualify their
    // "index" with it.
    QString m_soapNamespace;
    const Transform::Types* m_types;
    // The latest request's response class; 0 for none known.
    std::uint64_t m_responseType = 0;
    // The answer being handed on, read as m_answerType, and its element.
    XMLhandler::Answer m_answer;
    std::uint64_t m_answerType = 0;
    QDomElement m_answerElement;
    HttpConnections* m_connections;
    QByteArray m_settingsStamp;
    QNetworkProxy m_proxy;
    int m_connectionWaitTime = 0;
    QList<QSslCertificate> m_extraCas;
};
