// The sport monitor: saves the training computer's sport profiles; the
// web service has no read of them.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/sports.h"

#include <QDomDocument>
#include <QList>
#include <QString>

// Declares the sport-saving interface and its SOAP form, which holds the outgoing list and the
// answered list apart. A save runs from saveSports through sportsSaving to doSave, and its reply
// ends in sportsSaved. The provider must be set before the first save.
class DataTransferProvider;

namespace Corvid {
namespace Sport {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void saveSports(const QList<Object::Sports::Sport>& sports) = 0;
    // The sports of the last reply.
    virtual const QList<Object::Sports::Sport>& savedSports() const = 0;

signals:
    // Sent once savedSports holds the new reply's list.
    void sportsSaved();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName, const QString& saveRequest,
                const QString& saveResponse);

    void setProvider(DataTransferProvider* provider) override;
    void saveSports(const QList<Object::Sports::Sport>& sports) override;
    const QList<Object::Sports::Sport>& savedSports() const override { return m_savedSports; }

signals:
    void sportsSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    // Posts whatever list was stored last; it is a slot so that sportsSaving can start it.
    void doSave();

private:
    // Its value is the operation's index in m_link.
    enum Operation { Save };

    // Replaced whole by each answer, empty before the first.
    QList<Object::Sports::Sport> m_savedSports;
    // Kept after the save has been posted, until the next one overwrites it.
    QList<Object::Sports::Sport> m_sportsToSave;
    Corvid::Monitor::SoapLink m_link;
};

} // namespace Sport
} // namespace Corvid
