// The cancellation monitor over SOAP. Its messages carry the names of the
// activity service for schools whatever the model.
#include "corvid/web/monitor/cancellationmonitor.h"

#include "corvid/web/soap/servicerequests.h"

namespace Corvid {
namespace Cancellation {

using namespace Soap::Requests;

// The two entries stand in the order of the Operation enum, whose values Read and Save pick them
// in post and read.
SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& readRequest, const QString& readResponse,
                         const QString& saveRequest, const QString& saveResponse)
    : m_link(
          esn, wristUnitName,
          {{"CancellationReadTask", readRequest, readResponse, "CancellationReadTaskResponse"},
           {"CancellationSaveTask", saveRequest, saveResponse, "CancellationSaveTaskResponse"}}) {}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::readCancellation() {
    CancellationReadTaskRequest request(m_link.header());
    request.setObjectName(QStringLiteral("vexaCancellationReadTaskRequest"));
    m_link.post(Read, request);
}

// Calls with true and with false send the same message, and m_reservationCancelled stays as it was
// until a reply arrives.
void SoapMonitor::saveCancellation(bool) {
    CancellationSaveTaskRequest request(m_link.header());
    request.setObjectName(QStringLiteral("vexaCancellationSaveTaskRequest"));
    m_link.post(Save, request);
}

// Each branch stores the flag before it emits, so a directly connected slot that calls
// reservationCancelled() gets the value it was passed. When the link returns no reply object, the
// flag and the user id stay unchanged and neither ready signal is emitted.
void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    switch (m_link.match(pendingRequestName)) {
    case Read: {
        const auto reply = m_link.read<CancellationReadTaskResponse>(Read, response);
        if (!reply)
            break;
        // An empty id doesn't erase the one from an earlier read; the save branch leaves the id
        // alone.
        if (!reply->userId().isEmpty())
            m_userId = reply->userId();
        m_reservationCancelled = reply->reservationCancelled();
        emit SIGNAL_readCancellationReady(reply->reservationCancelled());
        break;
    }
    case Save: {
        const auto reply = m_link.read<CancellationSaveTaskResponse>(Save, response);
        if (!reply)
            break;
        m_reservationCancelled = reply->reservationCancelled();
        emit SIGNAL_saveCancellationReady(reply->reservationCancelled());
        break;
    }
    default:
        break;
    }
}

} // namespace Cancellation
} // namespace Corvid
