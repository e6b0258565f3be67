// The user phase in a run against the test web service: a web user newer
// than the device is written to it (pulled inside its limits) and the
// device's values go back to the web; a newer device only sends, as does
// one whose web user never changed (no change time, or one no unit can
// hold, as services write a time never set); a failed
// write ends the phase before anything is sent; the web user's unit
// system reaches the web handle whatever follows; a unit without user
// settings is passed by. Then the same against the simulator's Finch and
// Heron, whose writes show in what the units hold.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/sync/usersyncphase.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"
#include "tools/soap-server/server.h"

#include "liborvo/connection/exception.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;
using O::User::Settings;

const char* const userAccount = "ann@example.com";

O::Height::Sample userPhaseCm(unsigned int centimetres) {
    return O::Height::Sample(
        O::Height::Metric(centimetres),
        O::Height::Imperial(static_cast<unsigned int>(O::Height::Centimeters2Inches(centimetres))));
}

// A unit's settings changed on 1 May 2010, or never.
Settings userPhaseDevice(bool stamped, O::Gender gender = O::Male) {
    const O::DateTime may1(2010, 5, 1, 12, 0, 0);
    const auto stamp = [&](auto value) {
        using V = decltype(value);
        return stamped ? O::Timestamped<V>(value, may1) : O::Timestamped<V>(value);
    };
    O::Weight::Sample weight(154.0), light(44.0), heavy(440.0);
    return Settings(
        stamp(O::Limited<O::Date>(O::Date(1980, 6, 15),
                                  O::Limit<O::Date>(O::Date(1920, 1, 1), O::Date(2020, 1, 1)))),
        stamp(O::Optional<O::Gender>(gender)),
        stamp(O::Limited<O::Weight::Sample>(weight, O::Limit<O::Weight::Sample>(light, heavy))),
        stamp(O::Limited<O::Height::Sample>(
            userPhaseCm(175), O::Limit<O::Height::Sample>(userPhaseCm(90), userPhaseCm(250)))),
        stamp(O::Limited<unsigned char>(190, O::Limit<unsigned char>(100, 241))),
        stamp(O::Limited<unsigned char>(60, O::Limit<unsigned char>(15, 91))));
}

unsigned int userPhaseCentimetres(const Settings& s) {
    const auto& h = s.height().value().value();
    return h.metric().meters() * 100 + h.metric().centimeters();
}

// The text of one field of the user the web account holds.
QString userPhaseWebField(const SoapServer::Server& server, const char* name) {
    QDomDocument document;
    document.setContent("<user>" + server.user(userAccount) + "</user>");
    return document.documentElement().firstChildElement(name).text();
}

// A web user changed at the given UTC time (null: never), 2.6 m tall,
// imperial.
QByteArray userPhaseWebUser(const char* lastChange) {
    QByteArray user("<units>IMPERIAL</units><gender>FEMALE</gender><hr-max>180</hr-max>"
                    "<height>260</height><birthday>1985-03-04</birthday>");
    if (lastChange)
        user += QByteArray("<last-change>") + lastChange + "</last-change>";
    return user;
}

class UserPhaseRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        trainer = service->mount(
            SyncKit::kitMount(1, 1, SyncKit::KitTrainer, "Heron", orvodsim::Bytes{0x7e, 0x11}));
        bare = service->mount(
            SyncKit::kitMount(2, 2, SyncKit::KitBare, "Heron", orvodsim::Bytes{0x7e, 0x12}));
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        trainer = bare = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(trainer, nullptr);
        ASSERT_NE(bare, nullptr);
        user = dynamic_cast<SyncKit::UserFeature*>(trainer->monitor());
        ASSERT_NE(user, nullptr);
        user->failWrite_ = nullptr;
        user->writes_ = 0;
    }

    // The user phase and one more phase, run to the end.
    void runOn(HRMLocal* unit) {
        next = new ScriptedPhase(1, 3, {done()});
        QList<SyncPhase*> phases{new UserSyncPhase(0, unit->linkType()), next};
        run = std::make_unique<DataSynchronizer>(
            nullptr, phases, unit, DataSynchronizerFactory::createWebMonitors(nullptr, unit),
            Common::getTransformTypes());
        recorder = std::make_unique<RunRecorder>(run.get());
        run->resetProgress();
        run->start(0);
        ASSERT_TRUE(waitUntil([this] { return recorder->finished; }));
    }
    QStringList words() const {
        QStringList out;
        for (const SoapServer::Request& request : server.requests())
            out << request.word();
        return out;
    }

    WebAccount account{QString::fromLatin1(userAccount)};
    SoapServer::Server& server = account.server;
    static SyncKit::Service* service;
    static HRMLocal* trainer;
    static HRMLocal* bare;
    SyncKit::UserFeature* user = nullptr;
    ScriptedPhase* next = nullptr;
    std::unique_ptr<DataSynchronizer> run;
    std::unique_ptr<RunRecorder> recorder;
};

SyncKit::Service* UserPhaseRun::service = nullptr;
HRMLocal* UserPhaseRun::trainer = nullptr;
HRMLocal* UserPhaseRun::bare = nullptr;

TEST_F(UserPhaseRun, ANewerWebUserIsWrittenAndTheDevicesValuesGoBack) {
    user->hold(userPhaseDevice(true));
    server.setUser(userAccount, userPhaseWebUser("2011-01-01T00:00:00.000Z"));
    runOn(trainer);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
    EXPECT_EQ(words(), (QStringList{"UserReadTask", "UserSaveTask"}));
    EXPECT_EQ(user->writes_, 1);
    // 260 cm lies above the unit's 90 to 250 cm: the largest it takes.
    EXPECT_EQ(userPhaseCentimetres(*user->settings_), 249u);
    EXPECT_EQ(user->settings_->hrmax().value().value(), 180);
    EXPECT_EQ(user->settings_->gender().value().value(), O::Female);
    EXPECT_EQ(Common::toQDate(user->settings_->birthday().value().value()), QDate(1985, 3, 4));
    // What the device holds now went back, in the web user's units, with
    // the time of sending.
    EXPECT_EQ(userPhaseWebField(server, "height"), "249");
    EXPECT_EQ(userPhaseWebField(server, "units"), "IMPERIAL");
    EXPECT_EQ(userPhaseWebField(server, "gender"), "FEMALE");
    EXPECT_NE(userPhaseWebField(server, "last-change"), "2011-01-01T00:00:00.000Z");
    EXPECT_EQ(run->hrmWeb()->unitSystem(), 1);
    EXPECT_EQ(run->phaseResults().value(2).second, uiText(140));
    EXPECT_TRUE(recorder->miniMessages.contains("Checking user data..."));
}

TEST_F(UserPhaseRun, ANewerDeviceOnlySendsItsValues) {
    const struct {
        const char* what;
        bool stamped;
        const char* webChange;
    } cases[] = {
        {"device changed after the web", true, "2010-04-01T00:00:00.000Z"},
        {"device keeps no change time", false, "2011-01-01T00:00:00.000Z"},
        // A web user never changed, and its change time as services write
        // a time never set or one no unit holds: no time, the same end.
        {"a web user never changed", true, nullptr},
        {"a change time of year 1 as .NET writes it", true, "0001-01-01T00:00:00"},
        {"a change time of year 1 as Go writes it", true, "0001-01-01T00:00:00Z"},
        {"a change time beyond the library's years", true, "30827-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        user->hold(userPhaseDevice(c.stamped));
        user->writes_ = 0;
        server.setUser(userAccount, userPhaseWebUser(c.webChange));
        runOn(trainer);
        EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(user->writes_, 0);
        EXPECT_EQ(userPhaseCentimetres(*user->settings_), 175u);
        EXPECT_EQ(userPhaseWebField(server, "height"), "175");
        EXPECT_EQ(userPhaseWebField(server, "hr-max"), "190");
    }
}

TEST_F(UserPhaseRun, AFailedWriteEndsThePhaseWithoutSending) {
    user->hold(userPhaseDevice(true));
    user->failWrite_ = [] { throw O::Connection::Disconnected(); };
    server.setUser(userAccount, userPhaseWebUser("2011-01-01T00:00:00.000Z"));
    runOn(trainer);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_FAILED);
    EXPECT_EQ(next->runs, 0);
    EXPECT_EQ(words(), QStringList{"UserReadTask"});
    EXPECT_EQ(userPhaseCentimetres(*user->settings_), 175u);
    ASSERT_FALSE(recorder->dialogs.isEmpty());
    EXPECT_EQ(recorder->dialogs.last().message,
              uiText(11) + " " + uiConnectionGuidance(trainer->linkType()));
    // Handed over before the failure, for a retry.
    EXPECT_EQ(run->hrmWeb()->unitSystem(), 1);
}

// A reply that is not the user reply is a failed read, not a web account
// without a user: nothing is written to the unit and nothing is sent.
TEST_F(UserPhaseRun, AReplyThatIsNoUserReplyFailsThePhase) {
    const QByteArray fields = "<units>METRIC</units><weight>80</weight>"
                              "<last-change>2011-01-01T00:00:00.000Z</last-change>";
    // `reader`: refused by the user reply's reader (an empty body is
    // refused before, by the transport). `sent`: the times the read goes; a
    // body without the reply's element, empty or of another element, is no
    // reply to it, and the read goes once more.
    const QByteArray service = AppSettings::soapNamespace().toUtf8();
    const struct {
        const char* what;
        QByteArray body;
        bool reader;
        int sent;
    } cases[] = {
        {"an empty body", "", false, 2},
        {"an empty reply element", "<user-read-task-response xmlns=\"" + service + "\"/>", true,
         1},
        {"a renamed reply element",
         "<user-reed-task-response xmlns=\"" + service + "\"><corvid-params/>" + fields +
             "</user-reed-task-response>",
         false, 2},
        {"the reply element in another namespace",
         "<user-read-task-response xmlns=\"" + service + "v2/\"><corvid-params/>" + fields +
             "</user-read-task-response>",
         false, 2},
        {"neither the header nor a field under its name",
         "<user-read-task-response xmlns=\"" + service + "\"><unit>METRIC</unit>"
         "<last-changed>2011-01-01T00:00:00.000Z</last-changed></user-read-task-response>",
         true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebAccount fresh{QString::fromLatin1(userAccount)};
        fresh.server.setUser(userAccount, userPhaseWebUser("2011-01-01T00:00:00.000Z"));
        for (int i = 0; i < c.sent; ++i)
            fresh.server.enqueue(
                SoapServer::Reply{200, SoapServer::Server::envelope(c.body), false, 0});
        user->hold(userPhaseDevice(true));
        user->writes_ = 0;
        const LogWatch log;
        runOn(trainer);
        EXPECT_EQ(run->processState(), Corvid::PROCESS_FAILED);
        EXPECT_EQ(next->runs, 0);
        QStringList sent;
        for (int i = 0; i < c.sent; ++i)
            sent << QStringLiteral("UserReadTask");
        EXPECT_EQ(fresh.words(), sent);
        EXPECT_EQ(user->writes_, 0);
        ASSERT_FALSE(recorder->dialogs.isEmpty());
        if (c.reader) {
            EXPECT_EQ(recorder->dialogs.last().message, uiText(9));
            EXPECT_TRUE(log.added().contains(QLatin1String("Error in processing user read task")))
                << log.added().toStdString();
        } else if (c.sent > 1) {
            // Twice a reply of another element: broken data, not a user.
            EXPECT_EQ(recorder->dialogs.last().message, uiText(14));
        }
    }
}

// A newer web user is read by its keys and as quantities. A key with white
// space around it is that key. An empty one is absent: the unit keeps its
// own, and nothing goes back for it. A key the client cannot read or a
// weight that is no quantity makes the reply no answer: the read goes once
// more, the run fails, the unit is not written and the service keeps what
// it holds (MALE or METRIC, or the limit of an infinite weight, was written
// to the unit and saved back over the web's values).
TEST_F(UserPhaseRun, AWebUserIsReadByItsKeysAndQuantitiesOrIsNoAnswer) {
    const QByteArray newer = "<hr-max>180</hr-max><last-change>2011-01-01T00:00:00.000Z"
                             "</last-change>";
    // `own`: the unit's gender before the run; `gender`: after it, and so
    // what goes back; `units`: what the service holds after it (null: none).
    const struct {
        const char* what;
        QByteArray fields;
        bool readable;
        O::Gender own;
        O::Gender gender;
        int unitSystem;
        const char* units;
    } cases[] = {
        {"keys spaced", "<units> IMPERIAL </units><gender>\n FEMALE\t</gender>", true, O::Male,
         O::Female, 1, "IMPERIAL"},
        {"keys empty", "<units/><gender/>", true, O::Female, O::Female, 0, nullptr},
        {"a gender in lower case", "<gender>female</gender>", false, O::Female, O::Female, 0,
         nullptr},
        {"a gender the client does not know", "<gender>DIVERSE</gender>", false, O::Female,
         O::Female, 0, nullptr},
        {"units in lower case", "<units>imperial</units>", false, O::Female, O::Female, 0, nullptr},
        {"a level in lower case", "<activity-level>low</activity-level>", false, O::Female,
         O::Female, 0, nullptr},
        {"an infinite weight", "<weight>INF</weight>", false, O::Female, O::Female, 0, nullptr},
        {"a weight beyond a double", "<weight>1E400</weight>", false, O::Female, O::Female, 0,
         nullptr},
        {"a weight below all", "<weight>-INF</weight>", false, O::Female, O::Female, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebAccount fresh{QString::fromLatin1(userAccount)};
        const QByteArray held = c.fields + newer;
        fresh.server.setUser(userAccount, held);
        user->hold(userPhaseDevice(true, c.own));
        user->writes_ = 0;
        runOn(trainer);
        if (!c.readable) {
            EXPECT_EQ(run->processState(), Corvid::PROCESS_FAILED);
            EXPECT_EQ(next->runs, 0);
            EXPECT_EQ(fresh.words(), (QStringList{"UserReadTask", "UserReadTask"}));
            EXPECT_EQ(user->writes_, 0);
            EXPECT_EQ(user->settings_->gender().value().value(), c.own);
            EXPECT_EQ(user->settings_->hrmax().value().value(), 190);
            EXPECT_EQ(userPhaseCentimetres(*user->settings_), 175u);
            EXPECT_EQ(fresh.server.user(userAccount), held);
            continue;
        }
        EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(fresh.words(), (QStringList{"UserReadTask", "UserSaveTask"}));
        EXPECT_EQ(user->writes_, 1);
        EXPECT_EQ(user->settings_->hrmax().value().value(), 180);
        EXPECT_EQ(user->settings_->gender().value().value(), c.gender);
        EXPECT_EQ(run->hrmWeb()->unitSystem(), c.unitSystem);
        EXPECT_EQ(userPhaseWebField(fresh.server, "gender"),
                  c.gender == O::Female ? "FEMALE" : "MALE");
        const QByteArray sent = fresh.server.user(userAccount);
        if (c.units) {
            EXPECT_EQ(userPhaseWebField(fresh.server, "units"), c.units);
        } else {
            EXPECT_FALSE(sent.contains("<units")) << sent.toStdString();
        }
    }
}

TEST_F(UserPhaseRun, AUnitWithoutUserSettingsIsPassedBy) {
    runOn(bare);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

// Units of the simulator whose settings were changed on 1 May 2009, in a
// run of the user phase alone.
class UserPhaseUnit : public ::testing::Test {
protected:
    void SetUp() override {
    }

    template <typename Unit>
    void restamp(Unit& unit, std::initializer_list<std::uint16_t> codes) {
        const orvodsim::Civil may1{2009, 5, 1, 12, 0, 0};
        for (std::uint16_t code : codes)
            unit.set(code, unit.store().value(code), orvodsim::SettingsStore::Whole, may1);
    }

    template <typename Unit>
    HRMLocal* mount(std::shared_ptr<Unit> unit, std::uint8_t monitorType,
                    const orvodsim::Bytes& identification) {
        service.sim().setEmulator(1, monitorType, [unit](const orvodsim::Mount&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        if (!service.start())
            return nullptr;
        orvodsim::Mount mount;
        mount.session = 1;
        mount.key[7] = 1;
        mount.linkType = 1;
        mount.monitorType = monitorType;
        mount.address = {0x0f, 0x21};
        mount.identification = identification;
        return service.mount(mount);
    }

    void runUserPhase(HRMLocal* unit, const QByteArray& webUser) {
        ASSERT_NE(unit, nullptr);
        server.setUser(userAccount, webUser);
        QList<SyncPhase*> phases{new UserSyncPhase(0, unit->linkType())};
        DataSynchronizer run(nullptr, phases, unit,
                             DataSynchronizerFactory::createWebMonitors(nullptr, unit),
                             Common::getTransformTypes());
        RunRecorder recorder(&run);
        run.resetProgress();
        run.start(0);
        ASSERT_TRUE(waitUntil([&recorder] { return recorder.finished; }));
        EXPECT_EQ(run.processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(words(), (QStringList{"UserReadTask", "UserSaveTask"}));
    }
    QStringList words() const {
        QStringList out;
        for (const SoapServer::Request& request : server.requests())
            out << request.word();
        return out;
    }

    SyncKit::Service service;
    WebAccount account{QString::fromLatin1(userAccount)};
    SoapServer::Server& server = account.server;
};

TEST_F(UserPhaseUnit, TheWebsNewerValuesReachTheFinchInsideItsLimits) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    restamp(*finch, {56, 49, 51, 53, 54, 58});
    const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
    HRMLocal* unit = mount(finch, 6, finch->attachment(release));
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->model(), QStringLiteral("Finch"));
    runUserPhase(unit, QByteArray("<units>METRIC</units><gender>MALE</gender>"
                                  "<hr-max>250</hr-max><hr-sit>0</hr-sit>"
                                  "<hr-rest>55</hr-rest><height>260</height>"
                                  "<last-change>2012-06-01T08:00:00.000Z</last-change>"));

    // The unit takes 90 to 212 cm and a maximum heart rate of 100 to 241:
    // the largest of each, and the resting rate for the sitting one.
    EXPECT_EQ(finch->store().value(51), orvodsim::Bytes{211});
    EXPECT_EQ(finch->store().value(53), orvodsim::Bytes{240});
    EXPECT_EQ(finch->store().value(54), orvodsim::Bytes{55});
    bool heightWritten = false;
    for (const orvodsim::Logged& logged : finch->log())
        heightWritten = heightWritten || logged.code == 52 ||
                        std::count(logged.followers.begin(), logged.followers.end(),
                                   orvodsim::Bytes{52, 0, 211}) > 0;
    EXPECT_TRUE(heightWritten);
    EXPECT_EQ(userPhaseWebField(server, "height"), "211");
    EXPECT_EQ(userPhaseWebField(server, "hr-sit"), "55");
}

TEST_F(UserPhaseUnit, TheHeronTakesVo2maxAndActivityLevelFromTheWeb) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    // Changed on the unit: each read code with its write code.
    const orvodsim::Civil may1{2009, 5, 1, 12, 0, 0};
    const std::pair<std::uint16_t, std::uint16_t> settings[] = {
        {51, 52}, {53, 40}, {54, 55}, {58, 59}, {226, 227}, {49, 50}, {56, 57}};
    for (const auto& setting : settings)
        ASSERT_TRUE(heron->change(setting.second, heron->store().value(setting.first), may1));
    ASSERT_TRUE(heron->change(65, {heron->store().value(64).at(1)}, may1));
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x00};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* unit = mount(heron, 7, identification);
    ASSERT_NE(unit, nullptr);
    runUserPhase(unit, QByteArray("<units>METRIC</units><gender>FEMALE</gender>"
                                  "<activity-level>HIGH</activity-level><vo2max>99</vo2max>"
                                  "<height>182</height>"
                                  "<last-change>2012-06-01T08:00:00.000Z</last-change>"));
    // VO2max 10 to 96: the largest it takes.
    EXPECT_EQ(heron->store().value(64).at(1), 95);
    EXPECT_EQ(heron->store().value(226), orvodsim::Bytes{2});
    EXPECT_EQ(heron->store().value(51), orvodsim::Bytes{182});
    EXPECT_EQ(heron->store().value(58), orvodsim::Bytes{1});
    EXPECT_GT(heron->count(65), 0u);
    EXPECT_EQ(userPhaseWebField(server, "vo2max"), "95");
    EXPECT_EQ(userPhaseWebField(server, "activity-level"), "HIGH");
    EXPECT_EQ(userPhaseWebField(server, "gender"), "FEMALE");
}
} // namespace
