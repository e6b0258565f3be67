// The reservation monitor over SOAP.
#include "corvid/web/monitor/reservationmonitor.h"

#include "corvid/ground/applog.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/monitor/productmonitor.h"
#include "corvid/web/monitor/programmonitor.h"
#include "corvid/web/monitor/usermonitor.h"
#include "corvid/web/soap/servicerequests.h"
#include "liborvo/system/exception.h"

namespace Corvid {
namespace Reservation {

using namespace Soap::Requests;

// Sends reservation reads and saves through one SOAP link and spreads each reply over the borrowed
// user, program and product monitors. A reply enters at SLOT_processResponse, which picks the
// response class; take keeps the user name and id, apply hands on the rest, and a signal ends the
// exchange. A provider must be set before a load or save, and the source monitors before a reply
// whose data is to reach them. The link's operations stand in the order of the Operation enum,
// because its values index them.
SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& readRequest, const QString& readResponse,
                         const QString& saveRequest, const QString& saveResponse)
    : m_link(esn, wristUnitName,
             {{"ReservationReadTask", readRequest, readResponse, "ReservationReadTaskResponse"},
              {"ReservationSaveTask", saveRequest, saveResponse, "ReservationSaveTaskResponse"}}) {}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

// Null clears all three pointers, and every use of them here checks first. They are not owned, so
// the monitors must outlive their use.
void SoapMonitor::setSourceMonitors(HRMWeb* hrmWeb) {
    m_userMonitor = hrmWeb ? hrmWeb->userMonitor() : nullptr;
    m_programMonitor = hrmWeb ? hrmWeb->programMonitor() : nullptr;
    m_productMonitor = hrmWeb ? hrmWeb->productMonitor() : nullptr;
}

Object::UserType* SoapMonitor::userType() const {
    return m_userMonitor ? m_userMonitor->userType() : nullptr;
}

Object::Program::TrainingProgramInfo* SoapMonitor::target() const {
    return m_programMonitor ? m_programMonitor->programInfo() : nullptr;
}

Object::Product::ProductSettings* SoapMonitor::productSettings() const {
    return m_productMonitor ? m_productMonitor->productSettings() : nullptr;
}

void SoapMonitor::setFace(Object::Product::ProductSettings::Face face) {
    if (m_productMonitor)
        m_productMonitor->setFace(face);
}

void SoapMonitor::setSettingsLock(bool locked) {
    if (m_productMonitor)
        m_productMonitor->setSettingsLock(locked);
}

// The request names nobody: the service finds the reservation by the
// header's device serial.
void SoapMonitor::loadReservations() {
    ReservationReadTaskRequest request(m_link.header());
    m_link.post(Read, request);
}

// The save travels through the monitor's own signal; the direct connection runs doSave before the
// emit returns.
void SoapMonitor::saveReservations() {
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(reservationsSaving()), SLOT(doSave()));
    emit reservationsSaving();
}

// The user name is the one from the last reply, empty until one has arrived.
void SoapMonitor::doSave() {
    ReservationSaveTaskRequest request(m_link.header());
    request.setUserName(m_userName);
    // The request gets its own copy, so the program monitor's object stays where it is. Without a
    // target the request's field is left unset.
    if (Object::Program::TrainingProgramInfo* info = target())
        request.setTarget(new Object::Program::TrainingProgramInfo(*info));
    m_link.post(Save, request);
}

template <typename Reply>
void SoapMonitor::apply(Reply& reply, bool read) {
    // User data differs from the two parts below: a reply without it leaves the user monitor as it
    // was, even on a read.
    if (m_userMonitor && reply.userType()) {
        // The reply carries name and id beside the user data, so they are put into it before it is
        // handed on.
        reply.userType()->setUserName(m_userName);
        reply.userType()->setUserId(m_userId);
        m_userMonitor->setUserType(reply.userType());
    } else if (read) {
        AppLog::write(1, QStringLiteral("No user data found from the received message."));
    }
    if (m_programMonitor && (read || reply.target()))
        m_programMonitor->setProgramInfo(reply.target());
    else if (read)
        AppLog::write(1, QStringLiteral("No program data found from the received message."));
    if (m_productMonitor && (read || reply.productSettings()))
        m_productMonitor->setProductSettings(reply.productSettings());
    else if (read)
        AppLog::write(1, QStringLiteral("No product data found from the received message."));
}

// Whatever the device library throws while the reply is applied, or while
// the receivers of the reply's signal run inside it, ends as a monitor error.
template <typename Reply>
void SoapMonitor::take(int operation, const QDomDocument& response) {
    const bool read = operation == Read;
    const auto reply = m_link.read<Reply>(operation, response);
    if (!reply)
        return;
    try {
        // Name and id are kept first because apply writes them into the user data. If apply
        // throws, they stay changed and neither signal below goes out.
        m_userName = reply->userName();
        m_userId = reply->userId();
        apply(*reply, read);
        // Emitted after apply, so receivers already find the new data in the borrowed monitors.
        if (read)
            emit reservationsLoad();
        else
            emit reservationsSaved();
    } catch (const Orvo::Exception::Abstract& caught) {
        AppLog::write(1, QStringLiteral("Error in processing reservation %0 task response. "
                                        "Message: %1")
                             .arg(read ? QStringLiteral("read") : QStringLiteral("save"),
                                  QString::fromLatin1(caught.name())));
        emit monitorError(PHASE_ERROR, uiText(9));
    }
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    // The read request's name gives 0 (Read), the save request's gives 1 (Save); any other gives
    // -1 and is ignored.
    switch (m_link.match(pendingRequestName)) {
    case Read:
        take<ReservationReadTaskResponse>(Read, response);
        break;
    case Save:
        take<ReservationSaveTaskResponse>(Save, response);
        break;
    default:
        break;
    }
}

} // namespace Reservation
} // namespace Corvid
