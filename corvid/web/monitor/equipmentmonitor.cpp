// The equipment monitor over SOAP.
#include "corvid/web/monitor/equipmentmonitor.h"

#include "corvid/web/soap/servicerequests.h"

namespace Corvid {
namespace Equipment {

using namespace Soap::Requests;

// Sends equipment reads and saves as SOAP requests through m_link and turns the replies into
// signals. A load posts directly, while a save first stores its arguments and reaches the post in
// doSave() by way of the equipmentsSaving() signal. Replies come back in SLOT_processResponse(),
// which finds the operation from the request name. Either kind of reply replaces the one list that
// equipments() returns.
SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& readRequest, const QString& readResponse,
                         const QString& saveRequest, const QString& saveResponse)
    : m_link(esn, wristUnitName,
             {{"EquipmentsReadTask", readRequest, readResponse, "EquipmentReadTaskResponse"},
              {"EquipmentsSaveTask", saveRequest, saveResponse, "EquipmentSaveTaskResponse"}}) {}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::loadEquipments(const Object::Product::ProductIdentifier& identifier) {
    EquipmentReadTaskRequest request(m_link.header(), identifier);
    m_link.post(Read, request);
}

void SoapMonitor::saveEquipments(const QList<Object::Equipments::Equipment>& equipments,
                                 const Object::Product::ProductIdentifier& identifier) {
    // doSave() takes no arguments, so the list and identifier must be stored before the signal
    // below is emitted.
    m_equipmentsToSave = equipments;
    m_identifierToSave = identifier;
    // The connection has to stand before the emit, or the signal would not reach doSave().
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(equipmentsSaving()), SLOT(doSave()));
    emit equipmentsSaving();
}

void SoapMonitor::doSave() {
    EquipmentSaveTaskRequest request(m_link.header(), m_equipmentsToSave, m_identifierToSave);
    m_link.post(Save, request);
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    switch (m_link.match(pendingRequestName)) {
    case Read: {
        const auto reply = m_link.read<EquipmentReadTaskResponse>(Read, response);
        if (!reply)
            break;
        // The list is replaced before the signal, so a directly connected receiver already reads
        // the new equipment.
        m_equipments = reply->equipments();
        emit equipmentsLoaded();
        break;
    }
    case Save: {
        const auto reply = m_link.read<EquipmentSaveTaskResponse>(Save, response);
        if (!reply)
            break;
        m_equipments = reply->equipments();
        emit equipmentsSaved();
        break;
    }
    default:
        break;
    }
}

} // namespace Equipment
} // namespace Corvid
