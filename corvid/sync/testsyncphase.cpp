// The test phase.
#include "corvid/sync/testsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/monitor/testsmonitor.h"
#include "corvid/web/objects/duration.h"

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calmur/calmur.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace {

// The unit's clock time of the result (see Common::toQDateTime); midnight
// when the unit kept no time of day.
template <typename Result>
QDateTime testPhaseTimestamp(const Result& result) {
    const QTime time = result.time().valid() ? Common::toQTime(*result.time()) : QTime(0, 0, 0);
    return QDateTime(Common::toQDate(result.date()), time, Qt::UTC);
}

} // namespace

TestSyncPhase::TestSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    _resultMessage = uiText(144).replace(QLatin1String("%0"), QString::number(_carriedValue));
    _syncDirection = 3;
    AppLog::write(0, QStringLiteral(" ------ TestSyncPhase - constructor"));
}

TestSyncPhase::~TestSyncPhase() {
    qDeleteAll(_deviceTests);
}

QList<Corvid::Object::Tests::Test*>*
TestSyncPhase::convertTests(const std::vector<Orvo::Aptrix::Test>* aptrixResults,
                            const std::vector<Orvo::Calmur::Test>* calmurResults) {
    auto* converted = new QList<Corvid::Object::Tests::Test*>;
    if (calmurResults) {
        for (const Orvo::Calmur::Test& result : *calmurResults) {
            const Corvid::Object::Duration length(result.result());
            converted->append(new Corvid::Object::Tests::Calmur(
                0, testPhaseTimestamp(result), static_cast<int>(length.toMilliseconds()),
                result.heartrate()));
        }
    }
    if (aptrixResults) {
        for (const Orvo::Aptrix::Test& result : *aptrixResults)
            converted->append(
                new Corvid::Object::Tests::Aptrix(0, testPhaseTimestamp(result), result.index()));
    }
    return converted;
}

bool TestSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(QCoreApplication::translate("TestSyncPhase", "Checking test data..."));
    AppLog::write(1, QStringLiteral("Synching test data..."));
    AppLog::write(0, QStringLiteral("TestSyncPhase::run"));
    _hrmLocal = hrmLocal;
    _hrmWeb = hrmWeb;
    qDeleteAll(_deviceTests);
    _deviceTests.clear();
    _uploadTests.clear();
    _checkedAgain = false;

    Orvo::Monitor::Abstract* device = hrmLocal ? hrmLocal->monitor() : nullptr;
    auto* aptrixTester = dynamic_cast<Orvo::Aptrix::Tester*>(device);
    auto* calmurTester = dynamic_cast<Orvo::Calmur::Tester*>(device);
    const std::vector<Orvo::Aptrix::Test>* aptrixResults = nullptr;
    const std::vector<Orvo::Calmur::Test>* calmurResults = nullptr;
    // Each tester on its own: one that is lost adds nothing, the other's
    // results still go, and the run records the lost unit. A refusal has
    // ended the phase and failed the run: nothing more is sent.
    bool refused = false;
    const auto readTests = [&](const std::function<void()>& read) {
        guardDeviceWork(QStringLiteral("Offline error in synchronizing test data. Message: %0"),
                        QStringLiteral("Connection error in synchronizing test data. Message: %0"),
                        QStringLiteral("Error in synchronizing test data. Message: %0"), read);
        refused = refused || guardedState() == Corvid::PHASE_ERROR;
    };
    if (aptrixTester)
        readTests([&] { aptrixResults = &aptrixTester->tests(); });
    if (calmurTester)
        readTests([&] { calmurResults = &calmurTester->tests(); });
    if ((!aptrixTester && !calmurTester) || refused)
        return false;

    _remote = findWebMonitor<Corvid::Tests::Monitor>(hrmWeb);
    if (!_remote) {
        report(100, Corvid::PHASE_ERROR, uiText(9));
        return false;
    }

    const std::unique_ptr<QList<Corvid::Object::Tests::Test*>> converted(
        convertTests(aptrixResults, calmurResults));
    _deviceTests = *converted;
    report(20, Corvid::PHASE_RUNNING);

    disconnect(_remote, SIGNAL(SIGNAL_loadTestsReady()), nullptr, nullptr);
    disconnect(_remote, SIGNAL(SIGNAL_saveTestsReady()), nullptr, nullptr);
    disconnect(_remote, SIGNAL(SIGNAL_saveTestsUncertain()), nullptr, nullptr);
    connect(_remote, SIGNAL(SIGNAL_loadTestsReady()), this, SLOT(SLOT_loadTestsReady()));
    connect(_remote, SIGNAL(SIGNAL_saveTestsReady()), this, SLOT(SLOT_saveTestsReady()));
    connect(_remote, SIGNAL(SIGNAL_saveTestsUncertain()), this, SLOT(SLOT_saveTestsUncertain()));
    _remote->setProvider(_provider);

    if (_deviceTests.isEmpty())
        SLOT_loadTestsReady();
    else
        _remote->load(_deviceTests);
    return true;
}

void TestSyncPhase::SLOT_loadTestsReady() {
    // Nothing was asked without device tests: whatever an earlier check
    // left in the monitor is not this run's answer.
    _uploadTests =
        _deviceTests.isEmpty() ? QList<Corvid::Object::Tests::Test*>() : _remote->tests();
    report(40, Corvid::PHASE_RUNNING);
    if (_deviceTests.isEmpty()) {
        report(100, Corvid::PHASE_DONE);
        return;
    }
    synchronize();
    if (!_unansweredSaves.isEmpty()) {
        // What a save without reply of its own left on the web went: in
        // this run, or in the one before, which ended before it knew. The
        // rest goes again now.
        int held = 0;
        for (Corvid::Object::Tests::Test* device : _deviceTests)
            if (!_uploadTests.contains(device) && _unansweredSaves.contains(device->timestamp()))
                ++held;
        _carriedValue += held;
        _unansweredSaves.clear();
        if (_uploadTests.isEmpty()) {
            SLOT_saveTestsReady();
            return;
        }
    }
    if (!_uploadTests.isEmpty())
        _remote->save(_uploadTests);
    else
        report(100, Corvid::PHASE_DONE);
}

void TestSyncPhase::SLOT_saveTestsUncertain() {
    // Until a check settles them, the service may hold them.
    for (const Corvid::Object::Tests::Test* sent : _uploadTests)
        if (!_unansweredSaves.contains(sent->timestamp()))
            _unansweredSaves.append(sent->timestamp());
    if (_checkedAgain || _provider->replyTimedOut()) {
        // The service keeps failing the connection or the request, or has
        // stopped answering (a check now would wait as long again); what it
        // saved, the next run's check finds.
        _provider->reportUncertainFailure();
        return;
    }
    AppLog::write(1, QStringLiteral("The save of %0 test results got no reply of its own; the "
                                    "service is asked which it holds.")
                         .arg(_uploadTests.size()));
    _checkedAgain = true;
    _remote->load(_deviceTests);
}

bool TestSyncPhase::synchronize() {
    AppLog::write(0, QStringLiteral("TestSyncPhase::synchronize"));
    QList<Corvid::Object::Tests::Test*> left = _deviceTests;
    for (int i = 0; i < _uploadTests.size();) {
        const Corvid::Object::Tests::Test* web = _uploadTests.at(i);
        bool matched = false;
        // A web test without an id is not stored: it hides nothing.
        if (web->id() != 0) {
            for (int j = 0; j < left.size(); ++j) {
                if (*left.at(j) == *web) {
                    AppLog::write(2, QStringLiteral("Test result %0 already stored with id %1.")
                                         .arg(web->timestamp().toString(Qt::ISODate))
                                         .arg(web->id()));
                    left.removeAt(j);
                    _uploadTests.removeAt(i);
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            ++i;
    }
    for (const Corvid::Object::Tests::Test* test : left)
        AppLog::write(2, QStringLiteral("Test result %0 is not stored.")
                             .arg(test->timestamp().toString(Qt::ISODate)));
    AppLog::write(0, QStringLiteral("Tests after deletion, count = %0").arg(left.size()));
    _carriedValue = left.size();
    _uploadTests = left;
    return true;
}

void TestSyncPhase::SLOT_saveTestsReady() {
    // A reply that does not name each test sent answers some other save: a
    // front repeating an earlier save's reply, or a stale copy of one read
    // in place of this one. The service is asked which it holds, as after
    // a save without reply.
    const QList<Corvid::Object::Tests::Test*> answered =
        _uploadTests.isEmpty() ? QList<Corvid::Object::Tests::Test*>() : _remote->tests();
    for (const Corvid::Object::Tests::Test* sent : _uploadTests) {
        bool named = false;
        for (const Corvid::Object::Tests::Test* reply : answered)
            named = named || *reply == *sent;
        if (!named) {
            AppLog::write(1, QStringLiteral("Save reply holds no test result %0; it answers no "
                                            "save of it.")
                                 .arg(sent->timestamp().toString(Qt::ISODate)));
            SLOT_saveTestsUncertain();
            return;
        }
    }
    _unansweredSaves.clear();
    _resultMessage = uiText(144).replace(QLatin1String("%0"), QString::number(_carriedValue));
    report(100, Corvid::PHASE_DONE);
}
