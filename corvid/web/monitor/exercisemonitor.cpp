// The exercise monitor over SOAP.
#include "corvid/web/monitor/exercisemonitor.h"

#include "corvid/web/soap/accountrequests.h"

#include <QMetaMethod>

namespace Corvid {
namespace Exercise {

namespace {
// Checks exercise headers and uploads exercises over SOAP, handing the headers of each reply
// straight to a signal without storing them. The enum numbers the two operations for m_link:
// load() posts Check and save() posts Save. Replies enter through SLOT_processResponse(), while a
// save with an unknown outcome enters through SLOT_processUncertain().
enum { Check, Save };
}

// The rows stand in the order of the enum, Check as 0 and Save as 1; keep the two in step.
SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& checkRequestName, const QString& checkResponseName,
                         const QString& saveRequestName, const QString& saveResponseName)
    : m_link(esn, wristUnitName,
             {{QStringLiteral("ExerciseHeadersCheckTask"), checkRequestName, checkResponseName,
               "ExerciseCheckTaskResponse"},
              {QStringLiteral("ExercisesSaveTask"), saveRequestName, saveResponseName,
               "ExerciseSaveTaskResponse"}}) {}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::load(QList<Corvid::Object::Exercises::ExerciseHeader> headers) {
    Soap::Requests::ExerciseCheckTaskRequest request(m_link.header());
    request.setExerciseHeaders(headers);
    m_link.post(Check, request);
}

void SoapMonitor::save(QList<Corvid::Object::Exercises::Exercise> exercises) {
    Soap::Requests::ExerciseSaveTaskRequest request(m_link.header());
    request.setExercises(exercises);
    // Whether anyone listens for the uncertain signal is decided here, at the time of posting, so
    // a receiver must connect before save() is called.
    m_link.post(Save, request,
                isSignalConnected(QMetaMethod::fromSignal(&Monitor::SIGNAL_saveExercisesUncertain)));
}

void SoapMonitor::SLOT_processUncertain(QString pendingRequestName) {
    // A check is ignored here, since it has no uncertain signal.
    if (m_link.match(pendingRequestName) == Save)
        emit SIGNAL_saveExercisesUncertain();
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    const int operation = m_link.match(pendingRequestName);
    if (operation == Check) {
        const auto reply = m_link.read<Soap::Requests::ExerciseCheckTaskResponse>(Check, response);
        // A reply that could not be read gives no ready signal from this slot.
        if (reply)
            emit SIGNAL_loadExerciseHeadersReady(reply->exerciseHeaders());
    } else if (operation == Save) {
        const auto reply = m_link.read<Soap::Requests::ExerciseSaveTaskResponse>(Save, response);
        if (reply)
            emit SIGNAL_saveExercisesReady(reply->exerciseHeaders());
    }
}

} // namespace Exercise
} // namespace Corvid
