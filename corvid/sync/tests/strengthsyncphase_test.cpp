// The strength phase against the test web service, on a kit unit with
// three workout places: which web workouts are chosen (calendar first, at
// most four, each name once, empty names as "exercise") and which places
// they take (the last ones; earlier places keep what they held), the count
// carried across a retry, and a failed write.
#include "corvid/sync/tests/synckit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/strengthsyncphase.h"
#include "corvid/sync/tests/syncrun.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;

const char* const strengthAccount = "strong@example.com";

O::Strength::Workout heldWorkout(const std::u16string& name) {
    return O::Strength::Workout(name, {});
}

class StrengthPhaseRun : public SyncKit::KitUnitSuite<StrengthPhaseRun, SyncKit::StrengthUnit> {
public:
    static orvodsim::Mount kitUnitMount() {
        return SyncKit::kitMount(1, 1, SyncKit::KitStrength, "Strength", orvodsim::Bytes{0x5d, 0x01});
    }

protected:
    void SetUp() override {
        KitUnitSuite::SetUp();
        if (HasFatalFailure())
            return;
        // What the unit held before: only what is written replaces it.
        unit->places_ = {
            {0, heldWorkout(u"old0")}, {1, heldWorkout(u"old1")}, {2, heldWorkout(u"old2")}};
        unit->writes_.clear();
        unit->failWrite_ = nullptr;
        account.reset();
        account = std::make_unique<WebAccount>(QString::fromLatin1(strengthAccount));
    }
    void TearDown() override { account.reset(); }

    // The phase (carrying `carried` from an earlier try) and a phase after
    // it, run to the end.
    StrengthSyncPhase* runOnce(int carried = 0) {
        auto* phase = new StrengthSyncPhase(0, handle->linkType());
        phase->setCarriedValue(carried);
        next = new ScriptedPhase(1, 11, {done()});
        ran = runPhases(handle, {phase, next});
        EXPECT_TRUE(ran.ended);
        return phase;
    }
    QStringList places() const {
        QStringList out;
        for (unsigned int place = 0; place < 3; ++place) {
            const auto found = unit->places_.find(place);
            out << (found == unit->places_.end() ? QString()
                                                 : QString::fromStdU16String(found->second.name()));
        }
        return out;
    }

    std::unique_ptr<WebAccount> account;
    ScriptedPhase* next = nullptr;
    PhaseRun ran;
};

TEST_F(StrengthPhaseRun, ChosenWorkoutsTakeTheLastPlaces) {
    const struct {
        const char* what;
        QStringList calendar;
        QStringList favourites;
        QStringList places;
        std::vector<int> writes;
        const char* skipped; // a name noted as held already, or null
    } cases[] = {
        {"nothing on the web", {}, {}, {"old0", "old1", "old2"}, {}, nullptr},
        {"one calendar workout and five favourites",
         {"cal"},
         {"f1", "f2", "f3", "f4", "f5"},
         {"cal", "f1", "f2"},
         {0, 1, 2},
         nullptr},
        {"four calendar workouts, the favourites not looked at",
         {"c1", "c2", "c3", "c4"},
         {"f1"},
         {"c1", "c2", "c3"},
         {0, 1, 2},
         nullptr},
        {"two calendar workouts and only repeats among the favourites",
         {"c1", "c2"},
         {"c2", "c1"},
         {"old0", "c1", "c2"},
         {1, 2},
         "c2"},
        // Names are compared exactly.
        {"names differing in case", {"Legs"}, {"legs"}, {"old0", "Legs", "legs"}, {1, 2}, nullptr},
        {"two empty names", {""}, {""}, {"old0", "old1", "exercise"}, {2}, "exercise"},
        // A name holding "/" hides no workout named after one of its parts.
        {"a name with a slash", {"a/b"}, {"a", "b"}, {"a/b", "a", "b"}, {0, 1, 2}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        account->server.setStrengthWorkouts(account->email, c.calendar, c.favourites);
        const LogWatch log;
        StrengthSyncPhase* phase = runOnce();
        EXPECT_EQ(account->words(), QStringList{"StrengthReadTask"});
        EXPECT_EQ(places(), c.places);
        EXPECT_EQ(unit->writes_, c.writes);
        const int written = static_cast<int>(c.writes.size());
        EXPECT_EQ(phase->carriedValue(), written);
        EXPECT_EQ(phase->resultMessage(),
                  uiText(148).replace(QLatin1String("%0"), QString::number(written)));
        if (c.skipped) {
            EXPECT_TRUE(log.added().contains(
                QStringLiteral("Training computer already contains workout %0.").arg(c.skipped)))
                << log.added().toStdString();
        }
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(next->runs, 1);
    }
}

TEST_F(StrengthPhaseRun, AFailedWriteKeepsWhatWasWrittenAndARetryCountsOn) {
    account->server.setStrengthWorkouts(account->email, {"c1", "c2", "c3"}, {});
    int writes = 0;
    unit->failWrite_ = [&writes] {
        if (++writes > 2)
            throw O::Exception::Unsupported<>();
    };
    const LogWatch log;
    StrengthSyncPhase* failed = runOnce();
    EXPECT_EQ(places(), (QStringList{"c1", "c2", "old2"}));
    EXPECT_EQ(failed->carriedValue(), 2);
    EXPECT_TRUE(log.added().contains(QLatin1String("Error in synchronizing workouts. Message: ")))
        << log.added().toStdString();
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
    EXPECT_EQ(next->runs, 0);

    unit->failWrite_ = nullptr;
    StrengthSyncPhase* retried = runOnce(2);
    EXPECT_EQ(places(), (QStringList{"c1", "c2", "c3"}));
    EXPECT_EQ(retried->carriedValue(), 5);
    EXPECT_EQ(retried->resultMessage(),
              uiText(148).replace(QLatin1String("%0"), QLatin1String("5")));
}

} // namespace
