// The version monitor: sends this program's client data to the web service
// and hands the service's answer (required and newest version, where to get
// the update) to the version check.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/header.h"

#include <QDomDocument>
#include <QString>

class DataTransferProvider;

namespace Corvid {
namespace Version {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void load(const Corvid::Object::ClientData& clientData) = 0;

signals:
    void SIGNAL_loadVersionReady(Corvid::Object::ClientData clientDataFromWeb);

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName, const QString& requestName,
                const QString& responseName);

    void setProvider(DataTransferProvider* provider) override;
    void load(const Corvid::Object::ClientData& clientData) override;

signals:
    // Declared again under the Monitor's signature; this one is emitted, and
    // a connection by signature on the object finds it.
    void SIGNAL_loadVersionReady(Corvid::Object::ClientData clientDataFromWeb);

public slots:
    // The monitor's one operation: a reply of another name is not its own.
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;

private:
    Corvid::Monitor::SoapLink m_link;
};

} // namespace Version
} // namespace Corvid
