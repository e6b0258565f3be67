// The version check: the comparison of this program's version with the
// service's required and newest ones and when an offer is renewed, and the
// version phase in a run against the test web service with its dialogs,
// their answers and the wizard command. And the version reply's watch time
// that no clock can show, which sets none.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/sync/versionsyncphase.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/orvod-sim/heron.h"
#include "tools/soap-server/server.h"

#include <QDateTime>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SyncRunTest;

struct WebVersion {
    int major;
    int minor;
    int release; // below 0: none
    int build;
};

QByteArray versionXml(const char* element, const WebVersion& v) {
    QByteArray xml = QByteArray("<") + element + "><major>" + QByteArray::number(v.major) +
                     "</major><minor>" + QByteArray::number(v.minor) + "</minor>";
    if (v.release >= 0)
        xml += "<release>" + QByteArray::number(v.release) + "</release>";
    return xml + "<build>" + QByteArray::number(v.build) + "</build></" + element + ">";
}

Corvid::Object::ClientData clientData(const WebVersion& required, const WebVersion& newest) {
    auto version = [](const WebVersion& v) {
        Corvid::Object::Version out;
        out.setMajor(v.major);
        out.setMinor(v.minor);
        if (v.release >= 0)
            out.setRelease(Corvid::Nullable<int>(&v.release));
        out.setBuild(v.build);
        return out;
    };
    Corvid::Object::ClientData data;
    data.setRequired(version(required));
    data.setNewest(version(newest));
    return data;
}

// This program is 2.0.3 (build 77) in every test.
void ownVersion() {
    AppSettings::setAppInfo(2, 0, 3, 77, "en", "GB", 0, "corvid-test");
}

TEST(VersionCheck, RequiredAndOfferedVersions) {
    ownVersion();
    const WebVersion old{1, 9, -1, 0};
    const struct {
        const char* what;
        WebVersion required;
        WebVersion newest;
        qint64 checkedSecondsAgo; // below 0: never checked
        int result;
    } cases[] = {
        {"newer minor required", {2, 1, -1, 0}, {2, 0, -1, 0}, 3600, 11},
        {"newer major required", {3, 0, -1, 0}, {2, 0, -1, 0}, 3600, 11},
        {"newer release of this version required", {2, 0, 4, 0}, {2, 0, -1, 0}, 3600, 11},
        {"required without release", {2, 0, -1, 0}, {2, 0, -1, 0}, 3600, 1},
        {"required release of another version", {1, 9, 9, 0}, {2, 0, -1, 0}, 3600, 1},
        {"newer minor, offered three days ago", old, {2, 1, -1, 0}, 3 * 86400, 1},
        {"newer minor, offered seven days ago", old, {2, 1, -1, 0}, 7 * 86400, 10},
        {"newer minor, never offered", old, {2, 1, -1, 0}, -1, 10},
        {"newer release offered an hour ago", old, {2, 0, 5, 0}, 3600, 10},
        {"only a higher build", old, {2, 0, 3, 99}, 30 * 86400, 1},
        {"older newest", old, {1, 5, 9, 0}, 30 * 86400, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime checked = c.checkedSecondsAgo < 0 ? QDateTime()
                                                          : now.addSecs(-c.checkedSecondsAgo);
        AppSettings::setVersionCheckDateTime(checked);
        EXPECT_EQ(Common::checkClientVersion(clientData(c.required, c.newest)), c.result);
        // Only an offer renews the check time.
        if (c.result == 10) {
            EXPECT_LE(qAbs(AppSettings::versionCheckDateTime().secsTo(now)), 60);
        } else if (checked.isValid()) {
            EXPECT_EQ(AppSettings::versionCheckDateTime().secsTo(checked), 0);
        }
    }
}

TEST(VersionCheck, APhaseWithoutWebHandleReportsNothing) {
    VersionSyncPhase phase(0, CorvidGlobals::LinkType::Ferrule);
    int reports = 0;
    QObject::connect(&phase, &SyncPhase::SIGNAL_myState, [&reports] { ++reports; });
    EXPECT_FALSE(phase.run(nullptr, nullptr));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(phase.phaseType(), 1);
    EXPECT_EQ(phase.syncDirection(), 1);
}

class VersionRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        unit = service->mount(
            SyncKit::kitMount(1, 1, SyncKit::KitBare, "Kit", orvodsim::Bytes{0x7e, 0x01}));
        ASSERT_NE(unit, nullptr);
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        unit = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(unit, nullptr);
        AppSettings::clearSyncCounter(unit->address());
        AppSettings::setUpdateUrl(QString());
        AppSettings::setUpdateFile(QString());
        ownVersion();
    }

    void storeReply(const WebVersion& required, const WebVersion& newest) {
        server.setStoredReply("ann@example.com", "ClientCheckTask",
                              versionXml("required", required) + versionXml("newest", newest) +
                                  "<client-name>corvid</client-name>"
                                  "<update-url>https://updates.example/</update-url>"
                                  "<update-file>corvid-setup.exe</update-file>");
    }

    // A run of the version phase and one more phase on the mounted unit,
    // with the run's real web side unless one is given.
    std::unique_ptr<DataSynchronizer> makeRun(HRMWeb* web = nullptr) {
        next = new ScriptedPhase(1, 2, {done()});
        QList<SyncPhase*> phases{new VersionSyncPhase(0, unit->linkType()), next};
        auto run = std::make_unique<DataSynchronizer>(
            nullptr, phases, unit,
            web ? web : DataSynchronizerFactory::createWebMonitors(nullptr, unit),
            Common::getTransformTypes());
        recorder = std::make_unique<RunRecorder>(run.get());
        run->resetProgress();
        return run;
    }

    WebAccount account{QStringLiteral("ann@example.com")};
    SoapServer::Server& server = account.server;
    static SyncKit::Service* service;
    static HRMLocal* unit;
    ScriptedPhase* next = nullptr;
    std::unique_ptr<RunRecorder> recorder;
};

SyncKit::Service* VersionRun::service = nullptr;
HRMLocal* VersionRun::unit = nullptr;

TEST_F(VersionRun, AnUpToDateProgramGoesOnToTheNextPhase) {
    storeReply({1, 0, -1, 0}, {2, 0, 3, 500});
    auto run = makeRun();
    run->start(0);
    ASSERT_TRUE(waitUntil([this] { return recorder->finished; }));
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
    EXPECT_TRUE(recorder->dialogs.isEmpty());
    EXPECT_EQ(recorder->totals, (QList<int>{10, 25, 50, 100}));
    EXPECT_EQ(recorder->miniMessages.value(0), QStringLiteral("Checking Corvid version..."));
    // The client data of this program was posted as the client check.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().word(), QStringLiteral("ClientCheckTask"));
    EXPECT_TRUE(requests.first().body.contains("<client-name>corvid-test</client-name>"));
    EXPECT_TRUE(AppSettings::updateUrl().isEmpty());
}

TEST_F(VersionRun, UpdateDialogsAndTheirAnswers) {
    using Buttons = QHash<QDialogButtonBox::StandardButton, QString>;
    const WebVersion required{2, 1, -1, 0};
    const WebVersion offered{2, 0, 5, 0};
    const WebVersion none{1, 0, -1, 0};
    const struct {
        const char* answer;
        bool requiredUpdate;
        Corvid::SyncProcessState end;
        bool opensUpdate;
        bool nextRuns;
        const char* summaryTextId; // catalogue id of the summary, 0 none
        int counter;
    } cases[] = {
        {"SLOT_yes", false, Corvid::PROCESS_CANCELLED, true, false, nullptr, 1},
        {"SLOT_no", false, Corvid::PROCESS_DONE, false, true, nullptr, 0},
        {"SLOT_ok", true, Corvid::PROCESS_CANCELLED, true, false, nullptr, 1},
        {"SLOT_close", true, Corvid::PROCESS_CANCELLED, false, false, "39", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        AppSettings::clearSyncCounter(unit->address());
        AppSettings::setVersionCheckDateTime(QDateTime::currentDateTimeUtc().addSecs(-3600));
        if (c.requiredUpdate)
            storeReply(required, none);
        else
            storeReply(none, offered);
        auto run = makeRun();
        run->start(0);
        ASSERT_TRUE(waitUntil([this] { return !recorder->dialogs.isEmpty(); }));
        const Dialog asked = recorder->dialogs.first();
        EXPECT_TRUE(asked.modal);
        EXPECT_EQ(asked.title, uiText(36));
        ASSERT_NE(asked.phase, nullptr);
        EXPECT_EQ(asked.phase->phaseIndex(), 0);
        if (c.requiredUpdate) {
            EXPECT_EQ(asked.buttons, (Buttons{{QDialogButtonBox::Ok, uiText(163)}}));
            EXPECT_EQ(asked.message, uiText(39) + "<br>" + uiText(38));
        } else {
            EXPECT_EQ(asked.buttons, (Buttons{{QDialogButtonBox::Yes, uiText(160)},
                                               {QDialogButtonBox::No, uiText(161)}}));
            EXPECT_EQ(asked.message, uiText(37));
            // The offer renewed the check time.
            EXPECT_LE(qAbs(AppSettings::versionCheckDateTime().secsTo(
                          QDateTime::currentDateTimeUtc())),
                      60);
        }
        EXPECT_EQ(AppSettings::updateUrl(), QStringLiteral("https://updates.example/"));
        EXPECT_EQ(AppSettings::updateFile(), QStringLiteral("corvid-setup.exe"));
        // The run waits for the answer, which the wizard gives through a
        // queued call from its own thread.
        EXPECT_FALSE(recorder->finished);
        ASSERT_TRUE(QMetaObject::invokeMethod(asked.phase, c.answer, Qt::QueuedConnection));
        ASSERT_TRUE(waitUntil([this] { return recorder->finished; }));

        EXPECT_EQ(run->processState(), c.end);
        EXPECT_EQ(recorder->commands.contains(Corvid::CMD_OPEN_UPDATE), c.opensUpdate);
        EXPECT_EQ(next->runs, c.nextRuns ? 1 : 0);
        EXPECT_EQ(AppSettings::syncCounter(unit->address()), c.counter);
        const int dialogs = recorder->dialogs.size();
        if (c.summaryTextId) {
            ASSERT_EQ(dialogs, 2);
            EXPECT_EQ(recorder->dialogs.at(1).message, uiText(QByteArray(c.summaryTextId).toInt()));
        } else {
            EXPECT_EQ(dialogs, 1);
        }
    }
}

TEST_F(VersionRun, WithoutAVersionMonitorTheRunGoesOnWithAMinorError) {
    auto run = makeRun(new HRMWeb({}, nullptr, "KIT"));
    run->start(0);
    ASSERT_TRUE(waitUntil([this] { return recorder->finished; }));
    EXPECT_EQ(next->runs, 1);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE_WITH_MESSAGES);
    EXPECT_EQ(AppSettings::syncCounter(unit->address()), 1);
    ASSERT_EQ(recorder->dialogs.size(), 1);
    EXPECT_EQ(recorder->dialogs.first().message, uiText(17));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The reply that finds this program up to date: the version phase goes on.
QByteArray upToDateReply() {
    return versionXml("required", {1, 0, -1, 0}) + versionXml("newest", {2, 0, 3, 500}) +
           "<client-name>corvid</client-name>";
}

// A watch time no clock can show (year 1, as .NET and Go write a time never
// set; the epoch, before the Heron's years; a year past the library's) sets
// no clock: the version phase ends as with a header without one, the
// Heron's clock stands where it stood, the unit was asked what a run
// without a watch time asks, and the note quotes the text the service
// sent. A time of its years sets it.
TEST(VersionWatchTime, AWatchTimeNoClockCanShowSetsNone) {
    ownVersion();
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    const orvodsim::Civil stale{2010, 3, 1, 12, 0, 0};
    heron->setClock(stale, true);
    SyncKit::Service units;
    const std::uint8_t release[4] = {0x05, 0x04, 0x03, 0x02};
    HRMLocal* unit = units.mountShared(heron, 1, 7, 1, {0x0e, 0x01}, heron->attachment(release));
    ASSERT_NE(unit, nullptr);
    WebAccount account(QStringLiteral("clock@example.com"));
    account.server.setStoredReply(account.email, "ClientCheckTask", upToDateReply());
    // What a run of the version phase under the watch time asked of the unit.
    const auto askedUnder = [&](const char* watchTime) {
        account.server.setWatchTime(account.email, QString::fromLatin1(watchTime));
        const std::size_t before = heron->log().size();
        const PhaseRun ran = runPhases(unit, {new VersionSyncPhase(0, unit->linkType())});
        EXPECT_TRUE(ran.ended);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        std::vector<std::string> asked;
        const std::vector<orvodsim::Logged> log = heron->log();
        for (std::size_t i = before; i < log.size(); ++i)
            asked.push_back(std::to_string(log[i].code) + ' ' + orvodsim::hex(log[i].payload));
        return asked;
    };
    const std::vector<std::string> plain = askedUnder("");
    for (const char* watchTime :
         {"0001-01-01T00:00:00", "0001-01-01T00:00:00Z", "1970-01-01T00:00:00Z",
          "1970-01-01T01:00:00+01:00", "30827-01-01T00:00:00Z"}) {
        SCOPED_TRACE(watchTime);
        const LogWatch log;
        EXPECT_EQ(askedUnder(watchTime), plain);
        EXPECT_TRUE(heron->clock() == stale);
        // Quoted as the service wrote it.
        EXPECT_EQ(log.added().count(QStringLiteral("NOTE! The service's watch time is '%0', ")
                                        .arg(QLatin1String(watchTime))),
                  1)
            << log.added().toStdString();
    }
    askedUnder("2026-05-04T10:11:12.000Z");
    const orvodsim::Civil set{2026, 5, 4, 10, 11, 12};
    EXPECT_TRUE(heron->clock() == set);
}

} // namespace
