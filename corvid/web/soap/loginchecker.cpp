// The login check: one client-check request with the given account.
#include "corvid/web/soap/loginchecker.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/transformtypes.h"
#include "corvid/web/soap/xmlhandler.h"
#include "otransform/namingpolicy.h"

#include <memory>

namespace {

// A check runs from checkLogin, which renders a request with the account in its header and passes
// it to the provider, to one of the two slots, which turn the provider's signals into
// SIGNAL_loginSuccessful or SIGNAL_connectionError. The provider is created by the first check
// that needs it and kept for later ones. This name goes out with the request and is compared again
// when a response arrives, so both places must use the same constant.
const char* const requestName = "client-check-task-request";

} // namespace

LoginChecker::LoginChecker(QObject* parent) : QObject(parent) {}

// A missing type model is reported before this returns, so listeners must be connected before the
// call.
void LoginChecker::checkLogin(const QString& esn, const QString& wristUnitName,
                              const QString& email, const QString& password) {
    const Transform::Types* types = Common::getTransformTypes();
    if (!types) {
        // Without the type model no request can be rendered.
        emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(9), QString(),
                                    QString());
        return;
    }
    // The signals are connected once, on creation; connecting them on each check would report one
    // answer several times. As a child of this object, the provider is deleted with it.
    if (!m_provider) {
        m_provider = new DataTransferProvider(types, nullptr, nullptr, this);
        connect(m_provider, &DataTransferProvider::SIGNAL_responseReady, this,
                &LoginChecker::SLOT_processResponse);
        connect(m_provider, &DataTransferProvider::SIGNAL_connectionError, this,
                &LoginChecker::SLOT_connectionError);
    }
    const QString soapAction = m_provider->soapNamespace() + QStringLiteral("ClientCheckTask");

    Corvid::Object::Authentication authentication;
    authentication.setEmail(email);
    authentication.setPassword(password);
    authentication.setEsn(esn);
    const std::unique_ptr<Corvid::Object::CorvidParams> header(
        Common::createCorvidParams(esn, wristUnitName));
    header->setAuthentication(authentication);
    Corvid::Soap::Requests::ClientCheckTaskRequest request;
    request.setCorvidParams(*header);
    request.setClientData(Common::createClientData());

    const Transform::CaseDashNamingPolicy policy;
    // The provider gets finished bytes, so the request and its header may end with this function
    // while the answer is still to come.
    const QByteArray body = XMLhandler().createBodyFromObject(
        &request, *types, policy, QStringLiteral("xmlns=%1").arg(m_provider->soapNamespace()));
    m_provider->executeRequest(QLatin1String(requestName), soapAction, body);
}

void LoginChecker::SLOT_processResponse(QString pendingRequestName, QDomDocument domResponse) {
    // The activity service's faults reach here as responses: only a client
    // check reply that is no fault accepts the login.
    const QString root = domResponse.documentElement().tagName();
    // Lowercasing and searching within the tag name also catches a root with a prefix, such as
    // "soap:Fault".
    if (pendingRequestName == QLatin1String(requestName) &&
        !root.toLower().contains(QLatin1String("fault"))) {
        emit SIGNAL_loginSuccessful();
        return;
    }
    const QString faultText =
        XMLhandler().findElement(domResponse, QStringLiteral("faultstring")).firstChild().nodeValue();
    // The slot is public and can be called before checkLogin has made a provider.
    const QString errorText = m_provider ? m_provider->lastErrorText() : QString();
    emit SIGNAL_connectionError(Corvid::CMD_NONE, Corvid::PHASE_ERROR, uiText(13),
                                QStringLiteral("%0: %1").arg(uiText(36), faultText),
                                QStringLiteral("%0: %1").arg(uiText(195), errorText));
}

void LoginChecker::SLOT_connectionError(Corvid::CVCommand command,
                                        Corvid::SyncPhaseState phaseState, QString message,
                                        QString detailedHeader, QString detailedMessage) {
    emit SIGNAL_connectionError(command, phaseState, message, detailedHeader, detailedMessage);
}
