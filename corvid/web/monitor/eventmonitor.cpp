// The event monitor over SOAP.
#include "corvid/web/monitor/eventmonitor.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/servicerequests.h"

namespace Corvid {
namespace Event {

using namespace Soap::Requests;

// Reads and saves one calendar event over SOAP, holding its own copy in m_event. Both a read reply
// and a caller's save can replace that copy, and doSave() sends whatever is held at that moment. A
// save runs from saveEvent() through the eventSaving() signal to doSave(), and the replies end in
// the two ready signals.
SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& readRequest, const QString& readResponse,
                         const QString& saveRequest, const QString& saveResponse)
    : m_link(esn, wristUnitName,
             {{"EventReadTask", readRequest, readResponse, "EventReadTaskResponse"},
              {"EventSaveTask", saveRequest, saveResponse, "EventSaveTaskResponse"}}) {}

SoapMonitor::~SoapMonitor() {
    delete m_event;
}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::readEvent() {
    EventReadTaskRequest request(m_link.header());
    m_link.post(Read, request);
}

// The copy is made before the held event goes, so the held event itself
// may be given.
void SoapMonitor::hold(const Object::Calendar::Event& event) {
    Object::Calendar::Event* copy = new Object::Calendar::Event(event);
    delete m_event;
    m_event = copy;
}

void SoapMonitor::saveEvent(Object::Calendar::Event* event) {
    // A given event is copied, so the caller keeps ownership of its own object.
    if (event)
        hold(*event);
    if (!m_event) {
        AppLog::write(1, QStringLiteral("No calendar event to save; nothing sent."));
        return;
    }
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(eventSaving()), SLOT(doSave()));
    emit eventSaving();
}

void SoapMonitor::doSave() {
    // As a public slot this can be run without saveEvent(), so it checks again before
    // dereferencing m_event.
    if (!m_event)
        return;
    EventSaveTaskRequest request(m_link.header());
    request.setEvent(*m_event);
    m_link.post(Save, request);
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    switch (m_link.match(pendingRequestName)) {
    case Read: {
        const auto reply = m_link.read<EventReadTaskResponse>(Read, response);
        if (!reply)
            break;
        // A reply without an event leaves the held one in place, and the ready signal still goes
        // out; event() may then return an earlier event.
        if (reply->event())
            hold(*reply->event());
        emit SIGNAL_readEventReady();
        break;
    }
    case Save: {
        // The reply is checked but nothing is taken from it: m_event stays as it was.
        if (!m_link.read<EventSaveTaskResponse>(Save, response))
            break;
        emit SIGNAL_saveEventReady();
        break;
    }
    default:
        break;
    }
}

} // namespace Event
} // namespace Corvid
