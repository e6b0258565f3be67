// The activity monitor over SOAP.
#include "corvid/web/monitor/activitymonitor.h"

#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/xmlhandler.h"

#include <QDomElement>
#include <QMetaMethod>
#include <QStringList>

namespace Corvid {
namespace Activity {

using Corvid::Object::Activity::ActivityRecord;

namespace {

// The order must stay that of the entries in the SoapMonitor constructor, since these values tell
// the link which exchange to post or read and are compared with what match returns.
enum { Check, Read, Save };

// The error text for a service fault of the activity service whose fault
// string names one of the texts, wherever it stands in the string; empty
// for any other reply. `missing` is what the service did not find.
QString faultError(const QDomDocument& reply, const QStringList& texts, const char* missing) {
    // The tag is lowered first, so "soap:Fault" passes, while a root such as
    // "ActivityReadTaskResponse" ends here with the empty string that the callers take as no
    // error.
    if (!reply.documentElement().tagName().toLower().contains(QLatin1String("fault")))
        return QString();
    XMLhandler handler;
    const QString faultString =
        handler.findElement(reply, QStringLiteral("faultstring")).firstChild().nodeValue();
    // The match is by substring and case-sensitive. "MonitorName not found with esn 12" contains
    // the text that the read looks for and, with "monitor" as missing, gives "Activity data can't
    // sync, because monitor not found from database." plus the closing sentence.
    for (const QString& text : texts)
        if (faultString.contains(text))
            return QStringLiteral("Activity data can't sync, because %1 not found from database. "
                                  "Continue to next phases.")
                .arg(QLatin1String(missing));
    return QString();
}

} // namespace

SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& checkRequestName, const QString& checkResponseName,
                         const QString& readRequestName, const QString& readResponseName,
                         const QString& saveRequestName, const QString& saveResponseName)
    : m_link(esn, wristUnitName,
             {{QStringLiteral("ActivityCheckTask"), checkRequestName, checkResponseName,
               "ActivityCheckTaskResponse"},
              {QStringLiteral("ActivityReadTask"), readRequestName, readResponseName,
               "ActivityReadTaskResponse"},
              {QStringLiteral("ActivitySaveTask"), saveRequestName, saveResponseName,
               "ActivitySaveTaskResponse"}}) {}

// Exact and case-sensitive. The product name is empty until the first load, read or save, so the
// answer is false before then.
bool SoapMonitor::dialect() const {
    return m_productName == QLatin1String("Ibis");
}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::load(QList<ActivityRecord> records, QString productName, QString userId) {
    // Stored before dialect() is asked, because that looks at this member and not at the
    // parameter.
    m_productName = productName;
    Soap::Requests::ActivityCheckTaskRequest request(m_link.header());
    request.setActivityRecords(records);
    if (dialect()) {
        request.setObjectName(QStringLiteral("vexaActivityCheckTaskRequest"));
        request.setUserId(userId);
    }
    m_link.post(Check, request);
}

void SoapMonitor::read(QString productName) {
    m_productName = productName;
    Soap::Requests::ActivityReadTaskRequest request(m_link.header());
    if (dialect())
        request.setObjectName(QStringLiteral("vexaActivityReadTaskRequest"));
    m_link.post(Read, request);
}

void SoapMonitor::save(QList<ActivityRecord> records, QString productName, QString userId,
                       Corvid::Object::Program::TrainingProgramInfo* target) {
    m_productName = productName;
    Soap::Requests::ActivitySaveTaskRequest request(m_link.header());
    request.setActivityRecords(records);
    if (dialect()) {
        request.setObjectName(QStringLiteral("vexaActivitySaveTaskRequest"));
        request.setUserId(userId);
        // Each date is tested on its own, so a target with just a start sends only that one.
        if (target && !target->start().isNull())
            request.setTargetStartDate(target->start());
        if (target && !target->end().isNull())
            request.setTargetEndDate(target->end());
    }
    // The connection is looked up at the moment of posting, so a receiver must be connected to
    // SIGNAL_saveActivitiesUncertain before save is called; one added afterwards doesn't change
    // this argument.
    m_link.post(Save, request,
                isSignalConnected(
                    QMetaMethod::fromSignal(&Monitor::SIGNAL_saveActivitiesUncertain)));
}

void SoapMonitor::SLOT_processUncertain(QString pendingRequestName) {
    if (m_link.match(pendingRequestName) == Save)
        emit SIGNAL_saveActivitiesUncertain();
}

// Merges rather than replaces: a field that is 0 or null in the header leaves the earlier value.
// After a reply with offset 60, one with 0 still leaves timeZoneOffset() at 60.
void SoapMonitor::keepHeaderValues(const Corvid::Object::CorvidParams& header) {
    if (header.timeZoneOffset() != 0)
        m_timeZoneOffset = header.timeZoneOffset();
    if (!header.watchTime().isNull())
        m_watchTime = header.watchTime();
    if (!header.timeFormat().isNull())
        m_timeFormat = header.timeFormat();
}

// Values from the reply are stored before the signal goes out, so a directly connected slot
// already sees them through userId(), watchTime() and the other getters. When the link gives no
// reply object, the branch ends with nothing stored and no signal emitted here.
void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    switch (m_link.match(pendingRequestName)) {
    case Check: {
        const auto reply = m_link.read<Soap::Requests::ActivityCheckTaskResponse>(Check, response);
        if (!reply)
            break;
        if (!reply->userId().isEmpty())
            m_userId = reply->userId();
        // This is the signal SoapMonitor declares itself; a connection made with
        // &Monitor::SIGNAL_loadActivitiesReady names a different signal and isn't reached.
        emit SIGNAL_loadActivitiesReady(reply->activityRecords());
        break;
    }
    case Read: {
        const auto reply = m_link.read<Soap::Requests::ActivityReadTaskResponse>(Read, response);
        if (!reply)
            break;
        QString error;
        if (dialect())
            error = faultError(response, {QStringLiteral("MonitorName not found with esn")},
                               "monitor");
        // Runs before the error is looked at, so the header values are kept for a fault too.
        keepHeaderValues(reply->corvidParams());
        if (error.isEmpty())
            emit SIGNAL_readActivitiesReady();
        else
            emit SIGNAL_serverError(PHASE_DONE_WITH_ERROR, error);
        break;
    }
    case Save: {
        const auto reply = m_link.read<Soap::Requests::ActivitySaveTaskResponse>(Save, response);
        if (!reply)
            break;
        QString error;
        // Either text is enough, and both are reported as a missing student; SIGNAL_serverError
        // then takes the place of the ready signal.
        if (dialect())
            error = faultError(response,
                               {QStringLiteral("could not insert"),
                                QStringLiteral("Student not found")},
                               "student");
        keepHeaderValues(reply->corvidParams());
        if (error.isEmpty())
            emit SIGNAL_saveActivitiesReady(reply->activityRecords());
        else
            emit SIGNAL_serverError(PHASE_DONE_WITH_ERROR, error);
        break;
    }
    default:
        break;
    }
}

} // namespace Activity
} // namespace Corvid
