// Posting with a reply timer, the reply header, and the mapping of faults
// and network errors to the user's texts.
#include "corvid/web/soap/datatransferprovider.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/ground/connection.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/objects/header.h"
#include "corvid/web/objects/replytexts.h"
#include "corvid/web/soap/soapprovider.h"
#include "corvid/web/soap/xmlhandler.h"
#include "otransform/namingpolicy.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// The link type of the training computer's connection during a sync run.
const int syncLinkType = 1;

QString detail(const QString& first, const QString& second) {
    return QStringLiteral("%0: %1").arg(first, second);
}

QString loginHost() {
    return AppSettings::loginToUrl().host();
}

// The codes that mean the service could not be reached or the connection
// failed. A connection the service closed (2) is one: a kept connection
// closed as a request went is sent again, so one that still ends a run is
// the network's trouble, not an error the service reported.
bool isNetworkError(int code) {
    switch (code) {
    case 1: case 2: case 3: case 4: case 99:
    case 101: case 102: case 103: case 104: case 105:
    case 199: case 299:
        return true;
    default:
        return false;
    }
}

} // namespace

DataTransferProvider::DataTransferProvider(const Transform::Types* types, HRMWeb* hrmWeb,
                                           Connection* hrmLocal, QObject* parent)
    : QObject(parent),
      m_soapProvider(new SoapProvider(this, types)),
      m_types(types),
      m_soapNamespace(AppSettings::soapNamespace()),
      m_hrmWeb(hrmWeb),
      m_hrmLocal(hrmLocal) {
    connect(m_soapProvider, &SoapProvider::SIGNAL_returnResponseDom, this,
            &DataTransferProvider::SLOT_responseRead, Qt::DirectConnection);
}

DataTransferProvider::~DataTransferProvider() {
    delete m_soapProvider;
    // The texts of its last reply go with the transport that read it.
    Corvid::ReplyTexts::forget();
}

void DataTransferProvider::executeRequest(const QString& requestName, const QString& soapAction,
                                          QDomDocument& body, bool checked,
                                          Transform::Descriptor responseType) {
    // Serialised once: for the log and for the envelope.
    executeRequest(requestName, soapAction, XMLhandler::serialise(body, 1), checked, responseType);
}

void DataTransferProvider::executeRequest(const QString& requestName, const QString& soapAction,
                                          const QByteArray& serialised, bool checked,
                                          Transform::Descriptor responseType) {
    m_checkedRequest = checked ? requestName : QString();
    AppLog::write(2, QStringLiteral("Sending request %0 request to server. Request size %1.")
                         .arg(requestName)
                         .arg(serialised.size()));
    if (m_soapProvider)
        m_soapProvider->executeRequest(requestName, soapAction, serialised, responseType);
    Common::setServerData(QString());
    // The post has just read the settings.
    startConnectionTimer(m_soapProvider ? m_soapProvider->postedWaitTime()
                                        : AppSettings::connectionWaitTime());
}

void DataTransferProvider::reportNetworkFailure(const QString& errorText) {
    emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(1),
                                uiText(24).arg(loginHost()), detail(uiText(195), errorText));
}

void DataTransferProvider::reportServiceFailure(const QString& errorText) {
    emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(222), QString(),
                                detail(uiText(195), errorText));
}

void DataTransferProvider::reportReplyTimeOut(const QString& errorText) {
    emit SIGNAL_connectionError(
        Corvid::CMD_NONE, Corvid::PHASE_ERROR,
        QCoreApplication::translate("DataTransferProvider",
                                    "The server did not answer in time. Please try again later."),
        QString(), detail(uiText(195), errorText));
}

void DataTransferProvider::reportUncertainFailure() {
    switch (m_lastFailure) {
    case Failure::Service:
        reportServiceFailure(m_lastErrorText);
        break;
    case Failure::NoReply:
        reportReplyTimeOut(m_lastErrorText);
        break;
    case Failure::Network:
        reportNetworkFailure(m_lastErrorText);
        break;
    }
}

bool DataTransferProvider::isFault(const QDomDocument& reply) {
    return reply.documentElement().tagName().toLower().contains(QLatin1String("fault"));
}

XMLhandler::Answer DataTransferProvider::takeAnswer(const QString& pendingRequest,
                                                    const QDomDocument& reply,
                                                    Transform::Descriptor responseType) {
    if (XMLhandler::Answer answer = m_soapProvider->takeAnswer(reply, responseType))
        return answer;
    const Transform::MetaClass* entry = m_types ? m_types->metaClass(responseType) : nullptr;
    if (entry && isFault(reply))
        return XMLhandler::Answer(entry->create(), XMLhandler::AnswerDeleter{m_types});
    if (XMLhandler::Answer answer = m_soapProvider->readAnswer(reply, responseType))
        return answer;
    AppLog::write(1, QStringLiteral("Request %0 got a reply that cannot be read whole.")
                         .arg(pendingRequest));
    if (pendingRequest == m_checkedRequest)
        emit SIGNAL_responseUncertain(pendingRequest);
    else
        emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(14), QString(),
                                    detail(uiText(195), QCoreApplication::translate(
                                                            "QHttp", "Data corrupted")));
    return nullptr;
}

void DataTransferProvider::startConnectionTimer(int milliseconds) {
    if (!m_connectionTimer) {
        m_connectionTimer = new QTimer(this);
        connect(m_connectionTimer, &QTimer::timeout, this,
                &DataTransferProvider::SLOT_connectionTimeout);
        m_connectionTimer->setSingleShot(true);
    }
    m_connectionTimer->start(milliseconds);
}

void DataTransferProvider::SLOT_connectionTimeout() {
    const QString message = uiText(5).arg(AppSettings::connectionWaitTime() / 1000);
    AppLog::write(2, message);
    if (m_connectionTimer && m_connectionTimer->isActive())
        m_connectionTimer->stop();
    emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_RUNNING, message, QString(),
                                QString());
    m_timedOut = true;
}

void DataTransferProvider::SLOT_responseRead(QString pendingRequest, QDomDocument& response,
                                             QNetworkReply::NetworkError error,
                                             QString errorText) {
    // The header and the answer are read (the answer by the monitor the
    // reply goes to) and handled while this reply's texts are kept.
    const Corvid::ReplyTexts::Reading reading;
    m_lastErrorText = errorText;
    // Counted, not kept: a reply at the byte cap would be held twice more.
    const qint64 responseSize = XMLhandler::serialisedSize(response, 1);
    AppLog::write(2, QStringLiteral("Reading response to request %0 from server. Response size %1.")
                         .arg(pendingRequest)
                         .arg(responseSize));
    if (m_connectionTimer && m_connectionTimer->isActive())
        m_connectionTimer->stop();
    if (m_timedOut) {
        emit SIGNAL_connectionError(Corvid::CMD_QUIET, Corvid::PHASE_RUNNING, QString(),
                                    QString(), QString());
        m_timedOut = false;
    }

    // The reply header applies to every reply, faults and empty ones too;
    // one that stands in another namespace's element is not the service's.
    Corvid::Object::CorvidParams params;
    if (m_types) {
        const Transform::CaseDashNamingPolicy policy;
        const QString name = policy.propertyToName(params.objectName());
        XMLhandler().createObjectFromElement(
            name, &params, XMLhandler::findServiceElement(response, name), *m_types,
            m_types->descriptor("Corvid::Object::CorvidParams"), policy);
    }
    int phaseState = Corvid::PHASE_DONE;
    QString message;
    if (!Common::applyCorvidParams(m_hrmLocal ? m_hrmLocal->monitor() : nullptr, params,
                                   &phaseState, &message, syncLinkType) &&
        phaseState != Corvid::PHASE_DONE) {
        emit SIGNAL_connectionError(Corvid::CMD_NONE,
                                    static_cast<Corvid::SyncPhaseState>(phaseState), message,
                                    QString(), QString());
    }

    if (error == QNetworkReply::NoError && responseSize > 0) {
        m_replyTimedOut = false;
        emit SIGNAL_responseReady(pendingRequest, response);
        return;
    }

    QString errorLog = QStringLiteral("Error received\n\terror code: %0").arg(int(error));
    const QString moreInformation = detail(uiText(195), errorText);
    const bool fault = error == QNetworkReply::UnknownContentError && isFault(response);
    // Out, and no whole reply of its own: the service may hold it already.
    const bool uncertain = error != QNetworkReply::NoError && !fault && m_soapProvider &&
                           m_soapProvider->maybeProcessed();
    // A 429 or 503, or the service's page saying it cannot answer now: the
    // service was reached and asked for time, so the network settings are
    // not to blame. Nothing is sent again by itself.
    const bool busy = !uncertain && m_soapProvider && m_soapProvider->serviceBusy();
    // Any other 5xx without a fault: the service was reached and failed the
    // request. Not the network's trouble either.
    const bool failed = !busy && m_soapProvider && m_soapProvider->serviceFailed();
    // No reply at all in the time the transport gives one (the service's
    // "unavailable" page, the other time-out, is busy): the connection was
    // made, so it is no trouble of the network settings either.
    const bool timedOut = !busy && !failed && error == QNetworkReply::TimeoutError;
    m_lastFailure = failed     ? Failure::Service
                    : timedOut ? Failure::NoReply
                               : Failure::Network;
    m_replyTimedOut = timedOut;
    if (busy) {
        errorLog += QStringLiteral("\n\tthe service is busy");
        emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(8), QString(),
                                    moreInformation);
    } else if (uncertain) {
        errorLog += QStringLiteral("\n\tthe service may have processed the request");
        if (pendingRequest == m_checkedRequest)
            emit SIGNAL_responseUncertain(pendingRequest);
        else
            reportUncertainFailure();
    } else if (fault) {
        const QDomNode faultString =
            XMLhandler().findElement(response, QStringLiteral("faultstring"));
        const QString faultText = faultString.firstChild().nodeValue();
        errorLog += QStringLiteral("\n\tfaultmessage: %0").arg(faultText);
        const bool activityService = AppSettings::serviceMode() == 1;
        if (faultText.contains(QLatin1String("user not found"))) {
            emit SIGNAL_connectionError(Corvid::CMD_BACK_TO_LOGIN, Corvid::PHASE_ERROR,
                                        uiText(6) + QLatin1Char(' ') + uiText(25), QString(),
                                        QString());
        } else if (faultText.contains(QLatin1String("Unsupported client operating system"))) {
            emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(40),
                                        QString(), QString());
        } else if (activityService &&
                   faultText.contains(
                       QLatin1String("Vexa activity log already exists for this date"))) {
            emit SIGNAL_responseReady(pendingRequest, response);
        } else if (activityService &&
                   faultText.contains(QLatin1String("No monitor labels found"))) {
            emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR,
                                        uiText(18).arg(loginHost()), QString(), QString());
        } else if (activityService &&
                   (faultText.contains(QLatin1String("could not insert")) ||
                    faultText.contains(QLatin1String("Student not found")) ||
                    faultText.contains(QLatin1String("No free monitor found")) ||
                    faultText.contains(QLatin1String("MonitorName not found with esn")))) {
            emit SIGNAL_responseReady(pendingRequest, response);
        } else {
            emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(13),
                                        detail(uiText(36), faultText), moreInformation);
        }
    } else if (failed) {
        errorLog += QStringLiteral("\n\tthe service failed the request");
        reportServiceFailure(errorText);
    } else if (timedOut) {
        errorLog += QStringLiteral("\n\tno reply came in time");
        reportReplyTimeOut(errorText);
    } else if (isNetworkError(error)) {
        reportNetworkFailure(errorText);
    } else if (responseSize == 0) {
        emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(14), QString(),
                                    moreInformation);
    } else {
        emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(9), QString(),
                                    moreInformation);
    }
    errorLog += QStringLiteral("\n\terror string: %0").arg(errorText);
    AppLog::write(1, errorLog);
}
