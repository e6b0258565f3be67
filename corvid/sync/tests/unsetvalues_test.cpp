// Whole runs against a web service that writes what nobody set as real
// SOAP stacks write it: a code-first stack's 0 for each number of a user
// the account holds without it (in the user's answers and in a
// reservation's pupil), and Go's target that it never filled, a start of
// year 1, in the answer to a reservation's save. No person has a weight,
// height, heart rate or VO2max of 0, and no unit holds a start of year 1:
// the unit keeps its own values, the service gets them back, and every run
// ends as the run against the plain service.
#include "corvid/sync/tests/replyruns.h"

#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/ibis.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using namespace ReplyRunTest;

// Indices into unitCases.
constexpr int demoHeron = 1;
constexpr int reservedIbis = 5;
constexpr int demoFinch = 6;

// A pupil's reservation of the period the reserved Ibis runs, the 12th at
// 07:00, with the user fields `pupil` after the gender.
QByteArray pupilReservation(const QByteArray& pupil = QByteArray()) {
    return "<user-name>Pupil Three</user-name><user-id>pupil-3</user-id><user-type><gender>"
           "FEMALE</gender>" +
           pupil +
           "</user-type><target><id>77</id><start>2026-12-12T07:00:00.000Z</start><goal>T90"
           "</goal></target><product-settings><face>USERNAME</face></product-settings>";
}

class UnsetValues : public ReplyRuns {
protected:
    // Every account holds a user changed after the units' own settings,
    // so that the web's values reach each unit, and without a weight,
    // height, resting or sitting heart rate or VO2max; and the pupil's
    // reservation, which only the Ibis reads.
    void holdNewerUserAndReservation() {
        accountAdds = [](SoapServer::Server& service, const QString& email) {
            service.setUser(email, "<units>IMPERIAL</units><gender>FEMALE</gender>"
                                   "<activity-level>HIGH</activity-level><hr-max>180</hr-max>"
                                   "<birthday>1985-03-04</birthday>"
                                   "<last-change>2026-12-16T00:00:00.000Z</last-change>");
            service.setReservation(email, pupilReservation());
        };
    }
};

// A code-first stack's 0 for the weight, height, resting and sitting heart
// rate and VO2max of a user held without them, in the user's answers and
// in the pupil of a reservation: each is left out, so the demo Finch,
// Heron, Siskin and Dunlin, a Wren and the reserved Ibis keep their own
// values and
// every run ends as the plain one, having asked the same of the unit and
// leaving the service what the plain runs left it (syncUnderReaderForms).
TEST_F(UnsetValues, ACodeFirstStacksZeroForANumberNeverSetIsNoValue) {
    holdNewerUserAndReservation();
    syncUnderReaderForms({
        {"0 for the numbers never set", namedHabits({"zero-numbers"}), "zero-numbers",
         {demoFinch, demoHeron, 3, 4, wrenUnit, reservedIbis}, {}},
    });
    expectShapedOn("zero-numbers", {"UserReadTask", "UserSaveTask", "ReservationReadTask"});
}

// The answer to a reservation's save holding Go's target never filled, a
// start of year 1: no unit holds it, the period is the one the reservation
// named, and the reserved Ibis's runs end as the plain ones, the history
// handled as in them and the reservation confirmed (syncUnderReaderForms).
TEST_F(UnsetValues, GosStartOfYearOneInAReservationSavesAnswerIsNoTime) {
    holdNewerUserAndReservation();
    syncUnderReaderForms({
        {"year 1 as Go writes it", namedHabits({"zero-times=go"}), "zero-times", {reservedIbis},
         {}},
    });
    expectShapedOn("zero-times", {"ReservationReadTask", "ReservationSaveTask"});
}

// A pupil's weight and height reach the reserved Ibis (40 kg and 141 cm:
// 88 lb) inside its limits; 0, as a school that never set them sends them,
// is none, and the unit keeps its own, noted once in the run.
TEST_F(UnsetValues, AReservedPupilsWeightAndHeightOfZeroLeaveTheUnitsOwn) {
    const UnitCase ibis = unitCases()[reservedIbis];
    const struct {
        const char* what;
        QByteArray pupil;
        unsigned pounds, centimetres;
        int notes;
    } cases[] = {
        {"left out", QByteArray(), 88, 141, 0},
        {"0", "<weight>0</weight><height>0</height>", 88, 141, 1},
        // The unit takes 15 kg (33 lb) and 90 cm at least.
        {"below the unit's least", "<weight>10</weight><height>85</height>", 33, 90, 0},
        {"inside the unit's limits", "<weight>45</weight><height>150</height>", 99, 150, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HRMLocal* unit = mount(ibis);
        ASSERT_NE(unit, nullptr);
        const QString email = preparedAccount(ibis);
        server.setReservation(email, pupilReservation(c.pupil));
        const SyncRunTest::LogWatch log;
        const Run run = ended(runAll(unit), email);
        EXPECT_EQ(run.end, Corvid::PROCESS_DONE);
        EXPECT_EQ(server.reservationsConfirmed(email), QStringList{"Pupil Three"});
        const orvodsim::Bytes person =
            dynamic_cast<const orvodsim::IbisDevice&>(device()).person();
        ASSERT_GE(person.size(), 3u);
        EXPECT_EQ(unsigned(person[0] | person[1] << 8), c.pounds);
        EXPECT_EQ(unsigned(person[2]), c.centimetres);
        for (const char* what : {"weight", "height"})
            EXPECT_EQ(log.added().count(QStringLiteral("NOTE! The service's %0 of the user is "
                                                       "'0', no value a person has: the "
                                                       "training computer keeps its own.")
                                            .arg(QLatin1String(what))),
                      c.notes)
                << what;
    }
}

// The demo's account: the Finch, which keeps no VO2max, syncs first and
// saves the user without one; a code-first service then answers the demo
// Heron with the VO2max it never got as 0. The Heron keeps its 52 and
// sends it to the service, where the raise to the unit's least would have
// left 10 on both.
TEST_F(UnsetValues, TheDemoHeronKeepsItsVo2maxAfterTheFinchSavedTheUserWithoutOne) {
    const std::vector<UnitCase> units = unitCases();
    const QString email = newAccount("demo");
    HRMLocal* finch = mount(units[demoFinch]);
    ASSERT_NE(finch, nullptr);
    EXPECT_EQ(ended(runAll(finch), email).end, Corvid::PROCESS_DONE);
    ASSERT_FALSE(server.user(email).isEmpty());
    ASSERT_FALSE(server.user(email).contains("vo2max"));

    HRMLocal* heron = mount(units[demoHeron]);
    ASSERT_NE(heron, nullptr);
    const int shapedBefore = server.repliesShaped(QStringLiteral("zero-numbers:UserReadTask"));
    server.setConnectionHabits(namedHabits({"zero-numbers"}));
    const SyncRunTest::LogWatch log;
    const Run run = ended(runAll(heron), email);
    server.setConnectionHabits(Habits{});
    EXPECT_EQ(server.repliesShaped(QStringLiteral("zero-numbers:UserReadTask")), shapedBefore + 1);
    // Done as a plain run of the demo Heron ends, other phases noting what
    // they passed over.
    EXPECT_EQ(run.end, Corvid::PROCESS_DONE_WITH_MESSAGES);
    EXPECT_EQ(dynamic_cast<const orvodsim::HeronDevice&>(device()).store().value(64).at(1), 52);
    EXPECT_TRUE(server.user(email).contains("<vo2max>52</vo2max>"))
        << server.user(email).toStdString();
    EXPECT_EQ(log.added().count(QStringLiteral("NOTE! The service's VO2max of the user is '0'")),
              1);
}

} // namespace
