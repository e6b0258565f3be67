// The sport monitor over SOAP.
#include "corvid/web/monitor/sportmonitor.h"

#include "corvid/web/soap/servicerequests.h"

namespace Corvid {
namespace Sport {

using namespace Soap::Requests;

// Posts the sport list as one save operation and keeps the list the service answers with.
// saveSports stores the list and emits, doSave posts it, and the matching reply fills the saved
// sports. The action word is plural while the response class is singular, so neither can be
// derived from the other.
SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& saveRequest, const QString& saveResponse)
    : m_link(esn, wristUnitName,
             {{"SportsSaveTask", saveRequest, saveResponse, "SportSaveTaskResponse"}}) {}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::saveSports(const QList<Object::Sports::Sport>& sports) {
    // Stored before the emit, because doSave takes no arguments and reads the list from here.
    m_sportsToSave = sports;
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(sportsSaving()), SLOT(doSave()));
    emit sportsSaving();
}

void SoapMonitor::doSave() {
    SportSaveTaskRequest request(m_link.header(), m_sportsToSave);
    m_link.post(Save, request);
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    if (m_link.match(pendingRequestName) != Save)
        return;
    const auto reply = m_link.read<SportSaveTaskResponse>(Save, response);
    // Without an answer the earlier saved sports stay and no signal is sent.
    if (!reply)
        return;
    // The reply names its list in the singular.
    m_savedSports = reply->sport();
    emit sportsSaved();
}

} // namespace Sport
} // namespace Corvid
