// The user monitor: reads and writes the user's physical settings in the
// web account. It also guards the user phase's handling of each reply: a
// device-library exception that the phase's slots throw while taking the
// web values into the training computer becomes monitorError with a user
// message.
#pragma once

#include "corvid/ground/states.h"
#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/usertype.h"

#include <QDomDocument>
#include <QString>

class DataTransferProvider;
class HRMLocal;

namespace Corvid {
namespace User {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void load() = 0;
    virtual void setUserType(Corvid::Object::UserType* userType) = 0;
    virtual Corvid::Object::UserType* userType() = 0;
    virtual void save(const Corvid::Object::UserType& userType) = 0;

signals:
    void userTypeSaved();
    void userTypeLoaded();
    void monitorError(Corvid::SyncPhaseState state, QString message);

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    // The training computer is accepted for the factory's sake and not used.
    SoapMonitor(HRMLocal* hrmLocal, const QString& esn, const QString& wristUnitName,
                const QString& readRequestName, const QString& readResponseName,
                const QString& saveRequestName, const QString& saveResponseName);
    ~SoapMonitor() override;

    void setProvider(DataTransferProvider* provider) override;
    void load() override;
    // Holds a copy; null or the held pointer itself change nothing.
    void setUserType(Corvid::Object::UserType* userType) override;
    // Owned by the monitor; null until a reply or setUserType.
    Corvid::Object::UserType* userType() override { return m_userType; }
    // Keeps a copy and sends it at once through doSave(), stamped with the
    // time of sending.
    void save(const Corvid::Object::UserType& userType) override;

signals:
    void userTypeSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void doSave();

private:
    // Holds a copy of the reply's user data and emits the signal, turning a
    // device-library exception thrown meanwhile into monitorError.
    void takeGuarded(const Corvid::Object::UserType& fromReply, bool read);

    Corvid::Monitor::SoapLink m_link;
    Corvid::Object::UserType* m_userType = nullptr;
    Corvid::Object::UserType m_userTypeToSave;
};

} // namespace User
} // namespace Corvid
