// The user monitor over SOAP.
#include "corvid/web/monitor/usermonitor.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/objects/members.h"
#include "corvid/web/soap/accountrequests.h"

#include "liborvo/height/height.h"
#include "liborvo/system/exception.h"
#include "liborvo/weight/weight.h"

#include <QDateTime>

namespace Corvid {
namespace User {

using Corvid::Object::UserType;

namespace {

enum { Read, Save };

QString rangeMessage() {
    return QStringLiteral("%0<p>%1</p>").arg(uiText(98), uiText(132));
}

} // namespace

SoapMonitor::SoapMonitor(HRMLocal*, const QString& esn, const QString& wristUnitName,
                         const QString& readRequestName, const QString& readResponseName,
                         const QString& saveRequestName, const QString& saveResponseName)
    : m_link(esn, wristUnitName,
             {{QStringLiteral("UserReadTask"), readRequestName, readResponseName, {}},
              {QStringLiteral("UserSaveTask"), saveRequestName, saveResponseName, {}}}) {}

SoapMonitor::~SoapMonitor() {
    delete m_userType;
}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::load() {
    Soap::Requests::UserReadTaskRequest request(m_link.header());
    m_link.post(Read, request);
}

void SoapMonitor::setUserType(UserType* userType) {
    if (!userType || userType == m_userType)
        return;
    Object::replaceOwned(m_userType, new UserType(*userType));
}

void SoapMonitor::save(const UserType& userType) {
    m_userTypeToSave = userType;
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(userTypeSaving()), SLOT(doSave()));
    emit userTypeSaving();
}

void SoapMonitor::doSave() {
    UserType stamped(m_userTypeToSave);
    stamped.setLastChange(QDateTime::currentDateTime().toUTC());
    Soap::Requests::UserSaveTaskRequest request(m_link.header(), stamped);
    m_link.post(Save, request);
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    const int operation = m_link.match(pendingRequestName);
    if (operation == Read) {
        Soap::Requests::UserReadTaskResponse reply;
        m_link.read(Read, reply, response, "UserReadTaskResponse");
        takeGuarded(reply.userType(), true);
    } else if (operation == Save) {
        Soap::Requests::UserSaveTaskResponse reply;
        m_link.read(Save, reply, response, "UserSaveTaskResponse");
        takeGuarded(reply.userType(), false);
    }
}

void SoapMonitor::takeGuarded(const UserType& fromReply, bool read) {
    try {
        Object::replaceOwned(m_userType, new UserType(fromReply));
        if (read)
            emit userTypeLoaded();
        else
            emit userTypeSaved();
    } catch (const Orvo::Exception::OutOfRange<Orvo::Height::Sample>& e) {
        AppLog::write(1, QStringLiteral("Error in synchronizing user height. Value is out of "
                                        "range. Message: %0")
                             .arg(QString::fromLatin1(e.name())));
        emit monitorError(PHASE_DONE_WITH_ERROR, rangeMessage());
    } catch (const Orvo::Exception::OutOfRange<Orvo::Weight::Sample>& e) {
        AppLog::write(1, QStringLiteral("Error in synchronizing user weight. Value is out of "
                                        "range. Message: %0")
                             .arg(QString::fromLatin1(e.name())));
        emit monitorError(PHASE_DONE_WITH_ERROR, rangeMessage());
    } catch (const Orvo::Exception::Abstract& e) {
        AppLog::write(1, (read ? QStringLiteral("Error in processing user read task response. "
                                                "Message: %0")
                               : QStringLiteral("Error in processing user save task response. "
                                                "Message: %0"))
                             .arg(QString::fromLatin1(e.name())));
        emit monitorError(PHASE_ERROR, uiText(9));
    }
}

} // namespace User
} // namespace Corvid
