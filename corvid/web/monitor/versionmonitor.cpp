// The version monitor over SOAP.
#include "corvid/web/monitor/versionmonitor.h"

#include "corvid/web/soap/accountrequests.h"

namespace Corvid {
namespace Version {

namespace {
// The value 0 is also the position of the sole entry in the table that the constructor gives
// m_link; post, match and read all name the operation by it.
enum { Check };
}

SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& requestName, const QString& responseName)
    : m_link(esn, wristUnitName,
             {{QStringLiteral("ClientCheckTask"), requestName, responseName,
               "ClientCheckTaskResponse"}}) {}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::load(const Corvid::Object::ClientData& clientData) {
    Soap::Requests::ClientCheckTaskRequest request(m_link.header());
    request.setClientData(clientData);
    m_link.post(Check, request);
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    // The name is checked before anything is read, so a reply to another request leaves without a
    // signal.
    if (m_link.match(pendingRequestName) != Check)
        return;
    // The result is tested before use: when no reply comes out of the document, nothing is
    // emitted.
    const auto reply = m_link.read<Soap::Requests::ClientCheckTaskResponse>(Check, response);
    if (reply)
        emit SIGNAL_loadVersionReady(reply->clientData());
}

} // namespace Version
} // namespace Corvid
