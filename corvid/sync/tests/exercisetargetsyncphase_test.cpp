// The exercise target phase against the test web service, on a kit unit
// with three sport profiles (two of them named alike) and five program
// slots: every program goes first, targets take consecutive slots linked to
// the sport of the same exact name, the ids of what was written go back,
// and the sports the unit lacks are named to the user. A failed link keeps
// what was written and reports nothing to the web. A planned time no unit
// holds reaches the unit as none.
#include "corvid/sync/tests/synckit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/exercisetargetsyncphase.h"
#include "corvid/sync/tests/syncrun.h"

#include "liborvo/connection/exception.h"
#include "liborvo/sport/profile.h"
#include "liborvo/text/paragraph.h"

#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <memory>
#include <set>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;

const char* const targetsAccount = "planner@example.com";

std::set<char16_t> kitTargetCharacters() {
    std::set<char16_t> set;
    for (char16_t c = u' '; c <= u'~'; ++c)
        set.insert(c);
    return set;
}

O::Sport::Profile kitTargetSport(const std::u16string& name, O::Sport::Type type) {
    namespace S = O::Sport;
    // A cycling sport names a bike.
    const auto bike = static_cast<S::Equipment>(1);
    const O::Enum<S::Equipment> equipment =
        type == S::Cycling ? O::Enum<S::Equipment>(bike, {bike}) : O::Enum<S::Equipment>();
    return S::Profile(
        false, O::Limited<std::u16string>(name, 0, 15, kitTargetCharacters()),
        O::Enum<S::Type>(type, {S::Misc, S::Running, S::Cycling, S::Swimming}),
        O::Enum<S::Speed::Unit>(S::Speed::AsPace, {S::Speed::AsSpeed, S::Speed::AsPace}),
        S::Icon(), {}, equipment, O::Enum<S::Show>(),
        O::Enum<S::Sensor::State>(), O::Enum<S::Sensor::State>(), O::Enum<S::Sensor::State>(),
        O::Enum<S::PulseTap>(), O::Optional<S::SpeedLock>(), O::Product::Autolap(),
        O::Limited<unsigned int>(), O::Limited<float>(), O::Display::Settings());
}

// An empty program slot as a unit gives it: a name of up to 14
// characters, a standard program of up to 99 hours.
O::Exercise::Setup kitBlankProgram() {
    return O::Exercise::Setup(
        O::Limited<std::vector<unsigned char>>(O::Limit<unsigned int>(3, 4),
                                               std::vector<unsigned char>(3, 0)),
        O::Limited<std::u16string>(O::Limited<std::u16string>::Length(0, 14),
                                   kitTargetCharacters()),
        O::Text::Paragraph(5, 14, kitTargetCharacters()),
        O::Limited<O::Date>(O::Date(2000, 1, 1),
                            O::Limit<O::Date>(O::Date(2000, 1, 1), O::Date(2100, 1, 1))),
        O::Limited<O::Duration>(O::Limit<O::Duration>(O::Duration(), O::Duration(99u, 59, 59, 1))),
        O::Limited<O::Distance::Sample>(
            O::Limit<O::Distance::Sample>(O::Distance::Sample(0.0), O::Distance::Sample(999.9))),
        O::Optional<bool>(), O::Phase::Program());
}

// A planned target of 30 minutes (or the duration given); `sport` null:
// none, "" with a type: an empty name, a trailing "?" on the name: a sport
// without type.
QByteArray plannedTarget(int id, const char* name, const char* sport,
                         const char* duration = "PT30M") {
    QByteArray xml = "<exercise-target><id>" + QByteArray::number(id) + "</id><name>" + name +
                     "</name><duration>" + duration + "</duration>";
    if (sport) {
        QByteArray sportName(sport);
        const bool typed = !sportName.endsWith('?');
        if (!typed)
            sportName.chop(1);
        xml += "<sport><name>" + sportName + "</name>" +
               (typed ? QByteArray("<sport-type>RUNNING</sport-type>") : QByteArray()) +
               "</sport>";
    }
    return xml + "</exercise-target>";
}

using KitTrainerUnit = SyncKit::KitUnit<SyncKit::UserFeature, SyncKit::EquipmentFeature,
                                        SyncKit::SportFeature, SyncKit::ExerciseFeature,
                                        SyncKit::SchedulerFeature, SyncKit::ActivityFeature>;

class ExerciseTargetPhaseRun : public SyncKit::KitUnitSuite<ExerciseTargetPhaseRun, KitTrainerUnit> {
public:
    static orvodsim::Mount kitUnitMount() {
        return SyncKit::kitMount(1, 1, SyncKit::KitTrainer, "Plover", orvodsim::Bytes{0x7e, 0x65});
    }

protected:
    void SetUp() override {
        KitUnitSuite::SetUp();
        if (HasFatalFailure())
            return;
        unit->SyncKit::SportFeature::profiles_.clear();
        unit->SyncKit::SportFeature::profiles_.put(0, kitTargetSport(u"Run", O::Sport::Running));
        unit->SyncKit::SportFeature::profiles_.put(1, kitTargetSport(u"Ride", O::Sport::Cycling));
        unit->SyncKit::SportFeature::profiles_.put(2, kitTargetSport(u"Run", O::Sport::Running));
        unit->blank_.emplace(kitBlankProgram());
        // Two programs the unit held before.
        unit->programs_.clear();
        unit->programs_.put(0, kitBlankProgram());
        unit->programs_.put(1, kitBlankProgram());
        unit->clears_ = 0;
        unit->links_.clear();
        unit->failLink_ = nullptr;
        account.reset();
        account = std::make_unique<WebAccount>(QString::fromLatin1(targetsAccount));
    }
    void TearDown() override { account.reset(); }

    ExerciseTargetSyncPhase* runOnce() {
        auto* phase = new ExerciseTargetSyncPhase(0, handle->linkType());
        end = watchPhaseEnd(phase);
        ran = runPhases(handle, {phase});
        EXPECT_TRUE(ran.ended);
        return phase;
    }
    // The names of the programs held, in slot order.
    QStringList programNames() const {
        QStringList names;
        for (unsigned int i = 0; i < unit->programs_.held(); ++i)
            names << QString::fromStdU16String(unit->programs_.at(i).name().value());
        return names;
    }
    SyncPhaseOutcome outcome() const { return SyncPhaseOutcome(end->state(), end->message()); }

    std::unique_ptr<WebAccount> account;
    PhaseRun ran;
    std::shared_ptr<PhaseEnd> end;
};

QString missingText(int id, const QString& names) {
    return uiText(id).replace(QLatin1String("%0"), names);
}

TEST_F(ExerciseTargetPhaseRun, TargetsTakeConsecutiveSlotsOfTheirSportsAndMissingSportsAreNamed) {
    const struct {
        const char* what;
        QList<QByteArray> targets;
        QStringList programs;
        std::map<unsigned int, unsigned int> links;
        QStringList saved; // the ids texts the web got
        Corvid::SyncPhaseState state;
        QString message;
    } cases[] = {
        {"no targets", {}, {}, {}, {}, Corvid::PHASE_DONE, QString()},
        {"no target with a typed sport",
         {plannedTarget(11, "Tempo", "Run?"), plannedTarget(12, "Bare", nullptr)},
         {},
         {},
         {},
         Corvid::PHASE_DONE,
         QString()},
        // Two units' sports named "Run": the lower index takes them.
        {"two runs and a ride",
         {plannedTarget(11, "Tempo", "Run"), plannedTarget(12, "Hills", "Ride"),
          plannedTarget(13, "Long", "Run")},
         {"Tempo", "Hills", "Long"},
         {{0, 0}, {1, 1}, {2, 0}},
         {"11,12,13"},
         Corvid::PHASE_DONE,
         QString()},
        {"the middle one's sport missing",
         {plannedTarget(11, "Tempo", "Run"), plannedTarget(12, "Laps", "Bike"),
          plannedTarget(13, "Long", "Run")},
         {"Tempo", "Long"},
         {{0, 0}, {1, 0}},
         {"11,13"},
         Corvid::PHASE_DONE_WITH_ERROR,
         missingText(137, "\"Bike\"")},
        {"two sports missing, something written",
         {plannedTarget(11, "Laps", "Swim"), plannedTarget(12, "Tempo", "Run"),
          plannedTarget(13, "Hills", "Bike"), plannedTarget(14, "Pool", "Swim")},
         {"Tempo"},
         {{0, 0}},
         {"12"},
         Corvid::PHASE_DONE_WITH_ERROR,
         missingText(138, "\"Bike\", \"Swim\"")},
        // Nothing written: the names as met, without quotes, text 137.
        {"two sports missing, nothing written",
         {plannedTarget(11, "Laps", "Swim"), plannedTarget(12, "Hills", "Bike")},
         {},
         {},
         {},
         Corvid::PHASE_DONE_WITH_ERROR,
         missingText(137, "Swim, Bike")},
        {"names differing in case",
         {plannedTarget(11, "Tempo", "run")},
         {},
         {},
         {},
         Corvid::PHASE_DONE_WITH_ERROR,
         missingText(137, "run")},
        // Neither is named to the user.
        {"a target without sport and a sport without name",
         {plannedTarget(11, "Tempo", nullptr), plannedTarget(12, "Hills", "")},
         {},
         {},
         {},
         Corvid::PHASE_DONE,
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        account->server.setExerciseTargets(account->email, c.targets);
        const LogWatch log;
        ExerciseTargetSyncPhase* phase = runOnce();
        EXPECT_EQ(unit->clears_, 1);
        EXPECT_EQ(programNames(), c.programs);
        EXPECT_EQ(unit->links_, c.links);
        EXPECT_EQ(account->server.transferredTargets(account->email), c.saved);
        EXPECT_EQ(outcome().first, int(c.state));
        EXPECT_EQ(outcome().second, c.message);
        EXPECT_EQ(phase->resultMessage(),
                  uiText(146).replace(QLatin1String("%0"), QString::number(c.programs.size())));
        if (QByteArray(c.what).contains("without sport")) {
            EXPECT_TRUE(log.added().contains(
                "Remote target does not have Sport. Moving forward to next target."));
        }
    }
}

// A negative duration is no span of a target: it is written to the unit as
// one of zero is, never as its magnitude (-PT1S reached the unit as one
// second, -PT30M as half an hour).
TEST_F(ExerciseTargetPhaseRun, ANegativeDurationNeverReachesTheUnitAsItsMagnitude) {
    // The duration the unit holds for the target of the given duration.
    const auto heldFor = [this](const char* duration) -> long long {
        SetUp();
        account->server.setExerciseTargets(account->email,
                                           {plannedTarget(11, "Tempo", "Run", duration)});
        runOnce();
        EXPECT_EQ(outcome().first, int(Corvid::PHASE_DONE));
        EXPECT_EQ(programNames(), QStringList{"Tempo"});
        return unit->programs_.held() ? static_cast<long long>(
                                            unit->programs_.at(0).duration().value())
                                      : -1;
    };
    EXPECT_EQ(heldFor("PT30M"), 1800000);
    const long long zero = heldFor("PT0S");
    EXPECT_NE(zero, -1);
    for (const char* negative : {"-PT1S", "-PT30M", " -P1DT2H "}) {
        SCOPED_TRACE(negative);
        EXPECT_EQ(heldFor(negative), zero);
    }
}

// A planned time no unit holds, as services write a time never set (year 1
// as .NET and Go write it) or the epoch, outside the unit's days: the
// phase ends as for the target planned without a time, which the unit holds
// as it would hold that one, and whose id goes back.
TEST_F(ExerciseTargetPhaseRun, APlannedTimeNoUnitHoldsReachesTheUnitAsNone) {
    // The program the unit holds and what the phase ended with.
    const auto heldFor = [this](const char* time) {
        SetUp();
        QByteArray target = plannedTarget(11, "Tempo", "Run");
        if (time)
            target.replace("</name>", QByteArray("</name><timestamp>") + time + "</timestamp>");
        account->server.setExerciseTargets(account->email, {target});
        runOnce();
        EXPECT_EQ(outcome(), SyncPhaseOutcome(int(Corvid::PHASE_DONE), QString()));
        EXPECT_EQ(account->server.transferredTargets(account->email), QStringList{"11"});
        EXPECT_EQ(programNames(), QStringList{"Tempo"});
        return unit->programs_.held() ? unit->programs_.at(0) : kitBlankProgram();
    };
    const O::Exercise::Setup without = heldFor(nullptr);
    for (const char* time : {"0001-01-01T00:00:00", "0001-01-01T00:00:00Z", "1970-01-01T00:00:00Z",
                             "1970-01-01T01:00:00+01:00"}) {
        SCOPED_TRACE(time);
        const O::Exercise::Setup held = heldFor(time);
        EXPECT_TRUE(held.date().value() == without.date().value());
        EXPECT_EQ(static_cast<long long>(held.duration().value()),
                  static_cast<long long>(without.duration().value()));
        EXPECT_EQ(held.type(), without.type());
        EXPECT_EQ(unit->links_, (std::map<unsigned int, unsigned int>{{0, 0}}));
    }
    // A time of the unit's days still gives it the day.
    EXPECT_TRUE(heldFor("2026-12-20T07:00:00Z").date().value() == O::Date(2026, 12, 20));
}

// A failure while the targets are written keeps what was written, reports
// no ids, and ends the phase at 40 %: the targets were read.
TEST_F(ExerciseTargetPhaseRun, AFailedLinkKeepsWhatWasWrittenAndReportsNothing) {
    const QString guidance = QLatin1Char(' ') + uiConnectionGuidance(handle->linkType());
    const struct {
        const char* what;
        std::function<void()> fail;
        int percent;
        int state;
        QString message;
        const char* log;
    } cases[] = {
        {"connection", [] { throw O::Connection::Exception(); }, 40, int(Corvid::PHASE_ERROR),
         uiText(11) + guidance, "Connection error in writing exercise target data."},
        {"refused value", [] { throw O::Exception::Unsupported<>(); }, 40,
         int(Corvid::PHASE_ERROR), uiText(9), "Error in synchronizing exercise targets."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        account->server.setExerciseTargets(
            account->email, {plannedTarget(11, "Tempo", "Run"), plannedTarget(12, "Long", "Run")});
        int links = 0;
        const std::function<void()> fail = c.fail;
        unit->failLink_ = [&links, fail] {
            if (++links > 1)
                fail();
        };
        const LogWatch log;
        runOnce();
        EXPECT_EQ(programNames(), (QStringList{"Tempo", "Long"}));
        EXPECT_EQ(unit->links_.size(), 1u);
        EXPECT_TRUE(account->server.transferredTargets(account->email).isEmpty());
        EXPECT_EQ(account->words(), QStringList{"ExerciseTargetReadTask"});
        EXPECT_EQ(end->percent(), c.percent);
        EXPECT_EQ(outcome().first, c.state);
        EXPECT_EQ(outcome().second, c.message);
        EXPECT_TRUE(log.added().contains(QLatin1String(c.log))) << log.added().toStdString();
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
    }
}

// What the demo prints of the account afterwards.
TEST_F(ExerciseTargetPhaseRun, TheServicesStateNamesTheTransferredTargetsButNoPassword) {
    account->server.setExerciseTargets(account->email, {plannedTarget(11, "Tempo", "Run"),
                                                        plannedTarget(12, "Long", "Ride")});
    account->server.setEvent(account->email, "<date>2030-06-01</date><name>Marathon</name>");
    runOnce();
    const QString state = account->server.state(account->email);
    EXPECT_TRUE(state.startsWith(QStringLiteral("account ") + account->email)) << state.toStdString();
    EXPECT_TRUE(state.contains("transferred exercise targets: 11,12"));
    EXPECT_TRUE(state.contains("event: date 2030-06-01, name Marathon"));
    EXPECT_TRUE(state.contains("exercises: 0"));
    EXPECT_FALSE(state.contains("secret"));
    EXPECT_TRUE(account->server.state("nobody@example.com").isEmpty());
}

} // namespace
