// The event monitor: reads a calendar event from the web and saves one.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/phases.h"

#include <QDomDocument>
#include <QString>

class DataTransferProvider;

namespace Corvid {
namespace Event {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void readEvent() = 0;
    // Keeps a copy of the given event (null keeps the held one), then
    // saves the held event.
    virtual void saveEvent(Object::Calendar::Event* event) = 0;
    // Null until a read reply or a save brought one; owned by the monitor.
    virtual Object::Calendar::Event* event() const = 0;
    // QObject's event handler stays reachable beside it, not hidden.
    using QObject::event;

signals:
    void SIGNAL_readEventReady();
    void SIGNAL_saveEventReady();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName, const QString& readRequest,
                const QString& readResponse, const QString& saveRequest,
                const QString& saveResponse);
    ~SoapMonitor() override;

    void setProvider(DataTransferProvider* provider) override;
    void readEvent() override;
    // With no event to send (none given, none held) nothing is posted and
    // the skip is logged.
    void saveEvent(Object::Calendar::Event* event) override;
    Object::Calendar::Event* event() const override { return m_event; }

signals:
    void eventSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void doSave();

private:
    enum Operation { Read, Save };

    void hold(const Object::Calendar::Event& event);

    Object::Calendar::Event* m_event = nullptr;
    Corvid::Monitor::SoapLink m_link;
};

} // namespace Event
} // namespace Corvid
