// The exercise target monitor over SOAP.
#include "corvid/web/monitor/exercisetargetmonitor.h"

#include "corvid/web/soap/servicerequests.h"

namespace Corvid {
namespace ExerciseTarget {

using namespace Soap::Requests;

// Fetches planned exercise targets over SOAP and reports back the identifiers of those written to
// the unit. A read reply replaces the stored target list and then signals. A save keeps the
// identifiers in m_ids, emits exerciseTargetsSaving() to run doSave(), and signals once its reply
// has been read.
SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& readRequest, const QString& readResponse,
                         const QString& saveRequest, const QString& saveResponse)
    : m_link(
          esn, wristUnitName,
          {{"ExerciseTargetReadTask", readRequest, readResponse, "ExerciseTargetReadTaskResponse"},
           {"ExerciseTargetSaveTask", saveRequest, saveResponse,
            "ExerciseTargetSaveTaskResponse"}}) {}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::readExerciseTargets() {
    ExerciseTargetReadTaskRequest request(m_link.header());
    m_link.post(Read, request);
}

void SoapMonitor::saveExerciseTargets(const QString& ids) {
    // Stored first because doSave() runs without arguments and builds its request from this
    // member.
    m_ids = ids;
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(exerciseTargetsSaving()),
                                               SLOT(doSave()));
    emit exerciseTargetsSaving();
}

void SoapMonitor::doSave() {
    ExerciseTargetSaveTaskRequest request(m_link.header());
    request.setIds(m_ids);
    m_link.post(Save, request);
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    switch (m_link.match(pendingRequestName)) {
    case Read: {
        const auto reply = m_link.read<ExerciseTargetReadTaskResponse>(Read, response);
        if (!reply)
            break;
        // A successful read replaces the whole list, so targets from an earlier read do not
        // linger; a failed one leaves the list untouched.
        m_exerciseTargets = reply->exerciseTargets();
        emit SIGNAL_readExerciseTargetsReady();
        break;
    }
    case Save: {
        // The save reply serves as confirmation: m_exerciseTargets still holds the last read.
        if (!m_link.read<ExerciseTargetSaveTaskResponse>(Save, response))
            break;
        emit SIGNAL_saveExerciseTargetsReady();
        break;
    }
    default:
        break;
    }
}

} // namespace ExerciseTarget
} // namespace Corvid
