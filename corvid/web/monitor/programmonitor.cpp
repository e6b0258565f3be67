// The program monitor over SOAP.
#include "corvid/web/monitor/programmonitor.h"

#include "corvid/web/monitor/cardioconversions.h"
#include "corvid/web/soap/servicerequests.h"

#include <QMetaMethod>

namespace Corvid {
namespace Program {

using namespace Soap::Requests;

// Loads, removes and saves the training program over SOAP. Loading keeps the reply's program info
// in m_programInfo; saving converts the Orvo program and weeks, stores the results and posts them
// from doSave(). Each operation ends in its own signal, and removal and saving can also end in an
// uncertain one. The request rows follow the order current, remove, save.
SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& currentRequest, const QString& currentResponse,
                         const QString& removeRequest, const QString& removeResponse,
                         const QString& saveRequest, const QString& saveResponse)
    : m_link(
          esn, wristUnitName,
          {{"ProgramCurrentTask", currentRequest, currentResponse, "ProgramCurrentTaskResponse"},
           {"ProgramRemoveTask", removeRequest, removeResponse, "ProgramRemoveTaskResponse"},
           {"CardioProgramSaveTask", saveRequest, saveResponse, "CardioProgramSaveTaskResponse"}}) {
}

SoapMonitor::~SoapMonitor() {
    delete m_programInfo;
}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::loadCurrentProgram() {
    ProgramCurrentTaskRequest request(m_link.header());
    m_link.post(Current, request);
}

void SoapMonitor::removeProgram() {
    ProgramRemoveTaskRequest request(m_link.header());
    // The last argument tells the link whether an uncertain removal has a receiver. It is
    // evaluated now, so connecting after this call has no effect on this request.
    m_link.post(Remove, request,
                isSignalConnected(QMetaMethod::fromSignal(&Monitor::programRemoveUncertain)));
}

void SoapMonitor::saveProgram(const Orvo::Cardio::Program& program,
                              const std::vector<Orvo::Summary::Week>& weeks) {
    // Converting here gives doSave() its own data, so the caller's program and weeks need not
    // outlive this call.
    m_cardioProgram = convertOrvoCardioProgramToCorvidCardioProgram(program);
    m_weeks = convertOrvoSummaryWeeksToCorvidWeeks(weeks);
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(programSaving()), SLOT(doSave()));
    emit programSaving();
}

void SoapMonitor::doSave() {
    CardioProgramSaveTaskRequest request(m_link.header(), m_cardioProgram, m_weeks);
    m_link.post(Save, request,
                isSignalConnected(QMetaMethod::fromSignal(&Monitor::programSaveUncertain)));
}

void SoapMonitor::SLOT_processUncertain(QString pendingRequestName) {
    const int operation = m_link.match(pendingRequestName);
    // Loading the current program changes nothing on the service and has no uncertain signal, so
    // it is passed over.
    if (operation == Remove)
        emit programRemoveUncertain();
    else if (operation == Save)
        emit programSaveUncertain();
}

void SoapMonitor::setProgramInfo(Object::Program::TrainingProgramInfo* info) {
    // Without this test, passing in the held pointer would delete the object and then copy from
    // it.
    if (info == m_programInfo)
        return;
    delete m_programInfo;
    // The monitor owns a copy, never the caller's object; null leaves nothing held.
    m_programInfo = info ? new Object::Program::TrainingProgramInfo(*info) : nullptr;
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    switch (m_link.match(pendingRequestName)) {
    case Current: {
        const auto reply = m_link.read<ProgramCurrentTaskResponse>(Current, response);
        if (!reply)
            break;
        // Through the virtual setter, so a reply without a program clears
        // the held one.
        setProgramInfo(reply->programInfo());
        emit currentProgramLoad();
        break;
    }
    case Remove: {
        // Removal does not touch m_programInfo: the info from the last load stays until
        // setProgramInfo() replaces or clears it.
        if (!m_link.read<ProgramRemoveTaskResponse>(Remove, response))
            break;
        emit programRemoved();
        break;
    }
    case Save: {
        if (!m_link.read<CardioProgramSaveTaskResponse>(Save, response))
            break;
        emit programSaved();
        break;
    }
    default:
        break;
    }
}

} // namespace Program
} // namespace Corvid
