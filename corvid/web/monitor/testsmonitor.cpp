// The tests monitor over SOAP.
#include "corvid/web/monitor/testsmonitor.h"

#include "corvid/web/soap/accountrequests.h"

#include <QMetaMethod>

namespace Corvid {
namespace Tests {

using Corvid::Object::Tests::Test;

namespace {
// The values are positions in the operation list that the constructor gives m_link (Check 0, Save
// 1), so both orders must change together.
enum { Check, Save };
}

SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& checkRequestName, const QString& checkResponseName,
                         const QString& saveRequestName, const QString& saveResponseName)
    : m_link(esn, wristUnitName,
             {{QStringLiteral("TestsCheckTask"), checkRequestName, checkResponseName,
               "TestCheckTaskResponse"},
              {QStringLiteral("TestsSaveTask"), saveRequestName, saveResponseName,
               "TestSaveTaskResponse"}}) {}

SoapMonitor::~SoapMonitor() {
    // m_results repeats pointers that are already in m_fromReplies, so deleting it as well would
    // free them twice. The tests to save are the caller's.
    qDeleteAll(m_fromReplies);
}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::load(QList<Test*> tests) {
    Soap::Requests::TestCheckTaskRequest request(m_link.header());
    request.setTests(tests);
    m_link.post(Check, request);
}

void SoapMonitor::save(QList<Test*> tests) {
    // Copies the pointers, not the tests: they must stay alive until doSave has built its request.
    // doSave takes no argument, so this is set before the signal.
    m_testsToSave = tests;
    // Runs on every save, so it must leave a single connection: a second one would make one save
    // post twice.
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(testResultsSaving()),
                                               SLOT(doSave()));
    emit testResultsSaving();
}

void SoapMonitor::doSave() {
    Soap::Requests::TestSaveTaskRequest request(m_link.header());
    request.setTests(m_testsToSave);
    // The last argument is worked out at sending, so a receiver connected later does not count for
    // this save.
    m_link.post(Save, request,
                isSignalConnected(QMetaMethod::fromSignal(&Monitor::SIGNAL_saveTestsUncertain)));
}

void SoapMonitor::SLOT_processUncertain(QString pendingRequestName) {
    if (m_link.match(pendingRequestName) == Save)
        emit SIGNAL_saveTestsUncertain();
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    switch (m_link.match(pendingRequestName)) {
    case Check:
        // The results are replaced before the signal, so a receiver can call tests() at once.
        if (takeResults<Soap::Requests::TestCheckTaskResponse>(Check, response))
            emit SIGNAL_loadTestsReady();
        break;
    case Save:
        if (takeResults<Soap::Requests::TestSaveTaskResponse>(Save, response))
            emit SIGNAL_saveTestsReady();
        break;
    default:
        break;
    }
}

template <typename Response>
bool SoapMonitor::takeResults(int operation, const QDomDocument& response) {
    const auto reply = m_link.read<Response>(operation, response);
    if (!reply)
        return false;
    m_results = reply->takeTests();
    // Earlier tests stay listed: replies of 3 and then 2 tests leave 2 in m_results and 5 here.
    m_fromReplies += m_results;
    return true;
}

} // namespace Tests
} // namespace Corvid
