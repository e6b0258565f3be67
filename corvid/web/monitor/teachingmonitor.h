// The teaching monitor of the activity service for schools: which label
// belongs to a wrist unit and whether the unit has been taught it, and the
// report that a label has been taught.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"

#include <QDomDocument>
#include <QString>

class DataTransferProvider;

namespace Corvid {
namespace Teaching {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    // Asks for the given label; the member label changes only with the reply.
    virtual void readTeaching(const QString& label) = 0;
    // Makes the label the member label, then reports it taught.
    virtual void saveTeaching(const QString& label) = 0;
    virtual bool teached() const = 0;
    virtual void setMonitorLabel(const QString& label) = 0;
    virtual const QString& monitorLabel() const = 0;

signals:
    void SIGNAL_teachingRead();
    void SIGNAL_teachingSaved();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName, const QString& readRequest,
                const QString& readResponse, const QString& saveRequest,
                const QString& saveResponse);

    void setProvider(DataTransferProvider* provider) override;
    void readTeaching(const QString& label) override;
    void saveTeaching(const QString& label) override;
    bool teached() const override { return m_teached; }
    void setMonitorLabel(const QString& label) override { m_monitorLabel = label; }
    const QString& monitorLabel() const override { return m_monitorLabel; }

signals:
    void SIGNAL_teachingSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void SLOT_doSave();

private:
    enum Operation { Read, Save };

    QString m_monitorLabel;
    bool m_teached = false;
    Corvid::Monitor::SoapLink m_link;
};

} // namespace Teaching
} // namespace Corvid
