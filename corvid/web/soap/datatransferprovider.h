// The transport that the web monitors and the login checker post through:
// posts a body through the SOAP transport, guards it with a reply timer,
// applies the reply header "corvid-params" to the training computer and
// turns every reply into exactly one of SIGNAL_responseReady or
// SIGNAL_connectionError with ready-made user texts; a request posted as
// checked may end as SIGNAL_responseUncertain instead: it failed after it
// went out, the service may have processed it, and its caller finds out
// what the service holds before it acts again.
#pragma once

#include "corvid/ground/states.h"
#include "corvid/web/soap/xmlhandler.h"
#include "otransform/types.h"

#include <QByteArray>
#include <QDomDocument>
#include <QNetworkReply>
#include <QObject>
#include <QString>

#include <memory>

class Connection;
class HRMWeb;
class QTimer;
class SoapProvider;

class DataTransferProvider : public QObject {
    Q_OBJECT
public:
    // Owns neither handle: the sync run deletes its web handle, which the
    // wizard may still read after the transport has gone; `hrmLocal` (the
    // unit's handle, whose monitor takes the reply header's clock) is
    // null in the login check.
    DataTransferProvider(const Transform::Types* types, HRMWeb* hrmWeb, Connection* hrmLocal,
                         QObject* parent = nullptr);
    ~DataTransferProvider() override;

    // Posts one request; the outcome arrives as one of the two signals, or,
    // for a `checked` request, as SIGNAL_responseUncertain. `responseType`
    // is the type model's descriptor of the class the reply is read into
    // (0: none known): a reply that class cannot be read from whole reaches
    // no receiver (SoapProvider).
    void executeRequest(const QString& requestName, const QString& soapAction, QDomDocument& body,
                        bool checked = false, Transform::Descriptor responseType = 0);
    // The same with the body already serialised with indentation 1.
    void executeRequest(const QString& requestName, const QString& soapAction,
                        const QByteArray& serialisedBody, bool checked = false,
                        Transform::Descriptor responseType = 0);
    // Ends the run as the network's trouble, with its guidance and `errorText`
    // as the detail: what a caller that cannot find out what the service
    // holds does after SIGNAL_responseUncertain.
    void reportNetworkFailure(const QString& errorText);
    // Ends the run as a reply that did not come in time: the connection
    // was made and the service sent nothing within the transport's bound,
    // which `errorText` (the detail) says.
    void reportReplyTimeOut(const QString& errorText);
    // Ends the run as the latest failed reply's trouble, after
    // SIGNAL_responseUncertain and a check that could not settle it (or
    // was not made): the service's own failure where it answered with an
    // error page, a time-out where no reply came in time, the network's
    // otherwise; the latest error text is the detail.
    void reportUncertainFailure();
    // True while the latest reply is one that did not come in time (the
    // transport gave it up at its bound): a service that went silent. A
    // check posted now would most likely wait as long again, so a caller
    // after SIGNAL_responseUncertain ends the run instead and leaves what
    // the service holds to the next run's check.
    bool replyTimedOut() const { return m_replyTimedOut; }

    // The answer of `reply`, handed on as the response to `pendingRequest`,
    // as an object of the class `responseType` names: the one object the
    // transport read it into, whose read decided that it is an answer; for
    // a fault handed on as a response (the activity service's), an empty
    // one. A reply that reached the receiver past the transport is read as
    // the transport reads; where that read fails the reply is no answer,
    // null is returned and the request fails as one without an answer
    // (SIGNAL_responseUncertain for a checked one).
    XMLhandler::Answer takeAnswer(const QString& pendingRequest, const QDomDocument& reply,
                                  Transform::Descriptor responseType);
    // Whether a reply is a SOAP fault (stripped, the fault keeps its name).
    static bool isFault(const QDomDocument& reply);

    // The service namespace: SOAPActions are this followed by the operation
    // word; request bodies carry "xmlns=" + this as root attribute.
    QString soapNamespace() const { return m_soapNamespace; }
    const Transform::Types* types() const { return m_types; }
    HRMWeb* hrmWeb() const { return m_hrmWeb; }
    Connection* hrmLocal() const { return m_hrmLocal; }
    SoapProvider* soapProvider() const { return m_soapProvider; }
    // The network layer's text of the latest reply (endpoint masked), for a
    // receiver that refuses a reply passed on as a response.
    QString lastErrorText() const { return m_lastErrorText; }

    // Creates the single-shot reply timer on first use, then (re)starts it.
    void startConnectionTimer(int milliseconds);

signals:
    void SIGNAL_connectionError(Corvid::CVCommand command, Corvid::SyncPhaseState state,
                                QString message, QString detailedHeader,
                                QString detailedMessage);
    void SIGNAL_responseReady(QString pendingRequest, QDomDocument response);
    void SIGNAL_responseUncertain(QString pendingRequest);

public slots:
    void SLOT_connectionTimeout();
    void SLOT_responseRead(QString pendingRequest, QDomDocument& response,
                           QNetworkReply::NetworkError error, QString errorText);

private:
    // Ends the run as the service's failure to process a request.
    void reportServiceFailure(const QString& errorText);

    SoapProvider* m_soapProvider;
    const Transform::Types* m_types;
    QString m_soapNamespace;
    HRMWeb* m_hrmWeb;
    Connection* m_hrmLocal;
    QTimer* m_connectionTimer = nullptr;
    bool m_timedOut = false;
    QString m_lastErrorText;
    // How the latest reply that failed failed: by the network, by the
    // service's error page (a 5xx without fault) or by not coming in time.
    enum class Failure { Network, Service, NoReply };
    Failure m_lastFailure = Failure::Network;
    // The latest reply did not come in time.
    bool m_replyTimedOut = false;
    // The name of the latest request when it was posted as checked.
    QString m_checkedRequest;
};
