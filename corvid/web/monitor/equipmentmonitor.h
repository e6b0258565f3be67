// The equipment monitor: reads the equipment (bikes with their sensors)
// that the web service keeps for one training computer and saves the
// unit's equipment.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/product.h"

#include <QDomDocument>
#include <QList>
#include <QString>

// Splits equipment access into an abstract monitor, which callers hold, and a SOAP implementation
// of it. Callers set a provider, start a load or save, and wait for equipmentsLoaded() or
// equipmentsSaved() before reading equipments(). The results arrive by signal, not as return
// values. The implementation keeps the equipment waiting to be saved apart from the equipment last
// received.
class DataTransferProvider;

namespace Corvid {
namespace Equipment {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void loadEquipments(const Object::Product::ProductIdentifier& identifier) = 0;
    virtual void saveEquipments(const QList<Object::Equipments::Equipment>& equipments,
                                const Object::Product::ProductIdentifier& identifier) = 0;
    // The equipment of the last reply, read or save.
    virtual const QList<Object::Equipments::Equipment>& equipments() const = 0;

signals:
    void equipmentsLoaded();
    void equipmentsSaved();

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
    void loadEquipments(const Object::Product::ProductIdentifier& identifier) override;
    void saveEquipments(const QList<Object::Equipments::Equipment>& equipments,
                        const Object::Product::ProductIdentifier& identifier) override;
    const QList<Object::Equipments::Equipment>& equipments() const override { return m_equipments; }

signals:
    // Internal step of a save: saveEquipments() emits it to run doSave().
    void equipmentsSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    // Posts whatever saveEquipments() stored last, so it relies on that call having come first.
    void doSave();

private:
    // The values are passed to m_link as operation numbers and follow the order of the request
    // rows in the constructor: Read is 0, Save is 1.
    enum Operation { Read, Save };

    QList<Object::Equipments::Equipment> m_equipments;
    // Input of the next save; a reply never changes it, as replies go to m_equipments.
    QList<Object::Equipments::Equipment> m_equipmentsToSave;
    Object::Product::ProductIdentifier m_identifierToSave;
    Corvid::Monitor::SoapLink m_link;
};

} // namespace Equipment
} // namespace Corvid
