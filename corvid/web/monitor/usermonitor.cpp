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
#include <QDomElement>
#include <QStringList>

namespace Corvid {
namespace User {

using Corvid::Object::UserType;

namespace {

enum { Read, Save };

QString rangeMessage() {
    return QStringLiteral("%0<p>%1</p>").arg(uiText(98), uiText(132));
}

// A tag name without its namespace prefix.
QString localTag(const QDomElement& element) {
    const QString tag = element.tagName();
    return tag.mid(tag.indexOf(QLatin1Char(':')) + 1);
}

QDomElement findResponse(const QDomNode& node, const QString& name) {
    for (QDomElement child = node.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (localTag(child) == name)
            return child;
        const QDomElement below = findResponse(child, name);
        if (!below.isNull())
            return below;
    }
    return QDomElement();
}

// Whether the reply holds the user reply element with the reply header or
// at least one of the user's fields in it, under the name the reader reads:
// the header without a field is the reply of an account that holds no user
// data. Elements the client does not know (a newer service's field, an
// element of another namespace, named "{namespace}name" or with a prefix
// nobody declared) are passed over, as the reader passes them, and count
// neither way. A reply without the element, an empty one, or one with
// neither the header nor a field would otherwise read as an account that
// holds no user, and the unit's values would go over whatever it holds.
bool isUserReply(const QDomDocument& reply, const QString& responseName) {
    static const QStringList fields = {
        QStringLiteral("corvid-params"), QStringLiteral("units"),    QStringLiteral("gender"),
        QStringLiteral("activity-level"), QStringLiteral("hr-max"),  QStringLiteral("hr-rest"),
        QStringLiteral("hr-sit"),        QStringLiteral("language"), QStringLiteral("weight"),
        QStringLiteral("height"),        QStringLiteral("birthday"), QStringLiteral("vo2max"),
        QStringLiteral("last-change")};
    const QDomElement response = findResponse(reply, responseName);
    for (QDomElement child = response.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        if (fields.contains(child.tagName()))
            return true;
    return false;
}

} // namespace

SoapMonitor::SoapMonitor(HRMLocal*, const QString& esn, const QString& wristUnitName,
                         const QString& readRequestName, const QString& readResponseName,
                         const QString& saveRequestName, const QString& saveResponseName)
    : m_link(esn, wristUnitName,
             {{QStringLiteral("UserReadTask"), readRequestName, readResponseName,
               "UserReadTaskResponse"},
              {QStringLiteral("UserSaveTask"), saveRequestName, saveResponseName,
               "UserSaveTaskResponse"}}) {}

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
        if (!isUserReply(response, m_link.operation(Read).responseName)) {
            AppLog::write(1, QStringLiteral("Error in processing user read task response. "
                                            "Message: the reply holds no user"));
            emit monitorError(PHASE_ERROR, uiText(9));
            return;
        }
        const auto reply = m_link.read<Soap::Requests::UserReadTaskResponse>(Read, response);
        if (reply)
            takeGuarded(reply->userType(), true);
    } else if (operation == Save) {
        const auto reply = m_link.read<Soap::Requests::UserSaveTaskResponse>(Save, response);
        if (reply)
            takeGuarded(reply->userType(), false);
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
