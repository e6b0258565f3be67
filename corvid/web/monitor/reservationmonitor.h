// The reservation monitor of the activity service for schools: the
// reservation that hands a training computer to a pupil (user name and id,
// the pupil's user data, the activity target, the product settings). It
// keeps no user data, target or settings of its own: it borrows the user,
// program and product monitors of the same run and writes a reply's data
// straight into them.
#pragma once

#include "corvid/ground/states.h"
#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/product.h"
#include "corvid/web/objects/program.h"
#include "corvid/web/objects/usertype.h"

#include <QDomDocument>
#include <QString>

class DataTransferProvider;
class HRMWeb;

namespace Corvid {
namespace User {
class Monitor;
}
namespace Program {
class Monitor;
}
namespace Product {
class Monitor;
}

namespace Reservation {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    // Borrows the first user, program and product monitor of the web side
    // (each null when it has none).
    virtual void setSourceMonitors(HRMWeb* hrmWeb) = 0;
    virtual void loadReservations() = 0;
    virtual void saveReservations() = 0;
    virtual const QString& userName() const = 0;
    virtual const QString& userId() const = 0;
    // What the borrowed monitors hold; null without the monitor.
    virtual Object::UserType* userType() const = 0;
    virtual Object::Program::TrainingProgramInfo* target() const = 0;
    virtual Object::Product::ProductSettings* productSettings() const = 0;
    // Handed to the product monitor; nothing without one.
    virtual void setFace(Object::Product::ProductSettings::Face face) = 0;
    virtual void setSettingsLock(bool locked) = 0;

signals:
    void reservationsLoad();
    void reservationsSaved();
    void monitorError(Corvid::SyncPhaseState state, QString message);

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
    void setSourceMonitors(HRMWeb* hrmWeb) override;
    void loadReservations() override;
    void saveReservations() override;
    const QString& userName() const override { return m_userName; }
    const QString& userId() const override { return m_userId; }
    Object::UserType* userType() const override;
    Object::Program::TrainingProgramInfo* target() const override;
    Object::Product::ProductSettings* productSettings() const override;
    void setFace(Object::Product::ProductSettings::Face face) override;
    void setSettingsLock(bool locked) override;

signals:
    void reservationsSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void doSave();

private:
    enum Operation { Read, Save };

    // Hands what the reply carries to the borrowed monitors. A read reply
    // hands on a missing target or settings too (which clears them) and
    // logs each missing monitor; a save reply hands on only what it carries.
    template <typename Reply>
    void apply(Reply& reply, bool read);
    // Reads the reply, keeps its user name and id, applies it and emits.
    template <typename Reply>
    void take(int operation, const QDomDocument& response);

    QString m_userName;
    QString m_userId;
    User::Monitor* m_userMonitor = nullptr;
    Program::Monitor* m_programMonitor = nullptr;
    Product::Monitor* m_productMonitor = nullptr;
    Corvid::Monitor::SoapLink m_link;
};

} // namespace Reservation
} // namespace Corvid
