// The teaching monitor over SOAP.
#include "corvid/web/monitor/teachingmonitor.h"

#include "corvid/web/soap/servicerequests.h"

namespace Corvid {
namespace Teaching {

using namespace Soap::Requests;

// Turns calls to read or save a teaching label into SOAP requests, and the replies into kept
// values and signals. The two rows given to m_link stand in the order of the Operation
// enumerators, which name the operation in post, match and read. A save goes round through
// SIGNAL_teachingSaving to SLOT_doSave, while a read is posted at once. Replies arrive in
// SLOT_processResponse, where the request name picks the operation.
SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& readRequest, const QString& readResponse,
                         const QString& saveRequest, const QString& saveResponse)
    : m_link(esn, wristUnitName,
             {{"TeachingReadTask", readRequest, readResponse, "TeachingReadTaskResponse"},
              {"TeachingSaveTask", saveRequest, saveResponse, "TeachingSaveTaskResponse"}}) {}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::readTeaching(const QString& label) {
    TeachingReadTaskRequest request(m_link.header(), label);
    m_link.post(Read, request);
}

void SoapMonitor::saveTeaching(const QString& label) {
    // Must come before the emit: SLOT_doSave takes no argument and reads the label from this
    // member.
    m_monitorLabel = label;
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(SIGNAL_teachingSaving()),
                                               SLOT(SLOT_doSave()));
    emit SIGNAL_teachingSaving();
}

void SoapMonitor::SLOT_doSave() {
    TeachingSaveTaskRequest request(m_link.header(), m_monitorLabel);
    m_link.post(Save, request);
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    switch (m_link.match(pendingRequestName)) {
    case Read: {
        const auto reply = m_link.read<TeachingReadTaskResponse>(Read, response);
        if (!reply)
            break;
        m_monitorLabel = reply->monitorLabel();
        // A reply without the flag leaves m_teached as it was.
        if (!reply->teached().isNull())
            m_teached = reply->teached().value();
        emit SIGNAL_teachingRead();
        break;
    }
    case Save: {
        const auto reply = m_link.read<TeachingSaveTaskResponse>(Save, response);
        if (!reply)
            break;
        m_monitorLabel = reply->monitorLabel();
        emit SIGNAL_teachingSaved();
        break;
    }
    default:
        break;
    }
}

} // namespace Teaching
} // namespace Corvid
