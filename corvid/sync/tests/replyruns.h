// What the tests of whole runs against a web service that writes its
// replies in another form share: the simulator units a run meets (a Heron
// with many exercises and two fitness results, the demo Heron, a Pipit, the
// demo Siskin and Dunlin, a reserved Ibis, the demo Finch, a Heron with
// many exercises whose targets' phases end by distance and by hand, a
// Dunlin whose workouts are named beyond ASCII, the demo Heron with a race
// planned in CJK, the demo Heron of an account that plans no target, a
// Wren), the accounts they sync
// with, what a run leaves (its end, its phases' results, what the account
// holds, what it asked of the unit), and the runs under a form of the
// replies compared with the runs against the plain service.
#pragma once

#include "corvid/sync/tests/synckit.h"

#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/tests/syncrun.h"
#include "tools/soap-server/server.h"

#include <QHash>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class HRMLocal;

namespace ReplyRunTest {

using Habits = SoapServer::ConnectionHabits;

// A unit of the simulator as a run meets it.
struct UnitCase {
    const char* what;
    std::function<std::shared_ptr<orvodsim::Device>()> make;
    std::uint32_t linkType;
    std::uint32_t monitorType;
    orvodsim::Bytes identification;
    // What the account of a run of the unit holds besides what every
    // account holds (null: nothing).
    std::function<void(SoapServer::Server&, const QString&)> prepare;
    // The unit sends every day of its period unasked, the day under way
    // again on the next run: the service keeps the day it was sent last.
    bool sendsItsPeriod;
};

// The one-minute exercises of the Herons with many exercises, one a day.
constexpr int heronExercises = 30;

// The units, in this order: the Heron with many exercises, the demo Heron,
// the Pipit, the demo Siskin, the demo Dunlin, the reserved Ibis, the demo
// Finch, the Heron with many exercises and hill repeats, the Dunlin whose
// workouts are named beyond ASCII, the demo Heron with a race planned in
// CJK, the demo Heron of an account that plans no target (planningNone),
// a Wren (wrenUnit).
std::vector<UnitCase> unitCases();
constexpr int planningNone = 10;
constexpr int wrenUnit = 11;

// No exercise, test or day held twice; the days are not looked at for a
// unit that sends its period unasked (the service keeps the day it got
// last).
void expectNothingHeldTwice(const SoapServer::Server& server, const QString& email,
                            bool sendsItsPeriod = false);

// What a run asked of the unit: each request's code and payload, in order.
using UnitRequests = std::vector<std::string>;
UnitRequests unitRequests(const orvodsim::Device& device);

// The habits of those names, as the server's program takes them.
Habits namedHabits(std::initializer_list<const char*> names);

class ReplyRuns : public ::testing::Test {
protected:
    // The unit as it starts, on a device service of its own (the one
    // before ends).
    HRMLocal* mount(const UnitCase& unit);
    // The unit mounted last, as the simulator serves it.
    const orvodsim::Device& device() const { return *m_device; }
    // A new account the session logs in with, planned as every case's is:
    // three targets, an event and a day of activity.
    QString useAccount(const QString& email);
    // The web event the account holds, a month from today.
    void holdEvent(const QString& email, const QString& name);
    // What the account holds, without what differs between accounts by
    // itself: the address, the time the service stamps on settings and the
    // time of sending a user save carries. The active program comes last:
    // the program the service holds as its current one, as the save that
    // made it current sent it, not the id the service gave it.
    QString held(const QString& email) const;
    // What `held` gave, with no program active.
    static QString withoutProgram(const QString& held);
    // Every phase the factory makes, run to the end. Asked whether the
    // web's active program may go for the unit's, the user says yes: the
    // unit's program is the one they train with.
    SyncRunTest::PhaseRun runAll(HRMLocal* unit);

    // How a run ended and what the account held after it.
    struct Run {
        Corvid::SyncProcessState end;
        QHash<int, SyncPhaseOutcome> results;
        QString held;
        std::pair<int, int> programSteps;
    };
    Run ended(const SyncRunTest::PhaseRun& ran, const QString& email) const;
    static void expectSame(const Run& got, const Run& plain);
    // A new account named after what it serves ("NAME-N@example.com").
    QString newAccount(const char* name);

    // A new account for runs of the unit, planned as every case's is, with
    // the web's user (its units, gender and activity level none of them
    // the first key), strength workouts, an event whose name goes beyond
    // ASCII, and what the unit's case adds.
    QString preparedAccount(const UnitCase& unitCase);
    // What `held` gives; for a unit that sends its period unasked, each day
    // once without its id, as a service that keeps the day it got last
    // holds them.
    QString holding(const UnitCase& unitCase, const QString& email) const;
    // The unit's history erasures so far (an Ibis's; none for others).
    std::size_t erasures() const;

    // How a run ended, what the account held after it and what it asked of
    // the unit.
    struct Sent {
        Run run;
        UnitRequests unit;
    };
    Sent sentRun(HRMLocal* unit, const UnitCase& unitCase, const QString& email);
    static void expectSameEnd(const Run& got, const Run& plain);

    // A form in which replies hold what a reader may not take for what the
    // plain reply says, or say it in another lawful form: the habits that
    // write it, the name under which the server counts the replies they
    // shaped, the units (indices into unitCases) whose runs read it as the
    // plain reply, and those whose runs it fails where it shaped a reply.
    struct ReaderForm {
        const char* what;
        Habits habits;
        const char* shapedBy;
        std::vector<int> asPlain;
        std::vector<int> fails;
        // The `what` of a form before it in the same list whose runs each
        // run under this one ends as, unit by unit: the same end, results
        // and holdings, the same requests to the unit (null: none).
        const char* endsAs = nullptr;
    };
    // Each unit a form names synced twice against the plain service, on an
    // account of its own (preparedAccount); then, on a new account each,
    // twice under each form:
    // - a unit that reads the form as the plain reply ends each run as the
    //   plain one did (its end, its phases' results, what the account holds
    //   with its transferred targets and event, the program saves and
    //   removals) having asked the same of the unit, and a plain run after
    //   them ends as the second plain one;
    // - a run the form fails (it shaped a reply the run got) ends failed,
    //   asked nothing of the unit the plain runs did not (no target, event,
    //   workout or user value but theirs), did not clear the history of a
    //   unit whose save reply was shaped, changed nothing the account held
    //   when it had nothing to send, and a plain run after it brings the
    //   account to what the plain runs left (nothing lost, nothing saved
    //   back over the web's values); a run it did not shape ends as the
    //   plain one.
    // Nothing is ever held twice, and the form shaped some of the replies
    // of each unit's runs; a form that names another it ends as ends each
    // run as that one's did.
    void syncUnderReaderForms(const std::vector<ReaderForm>& forms);
    // The habit shaped replies of each of these operations, where what it
    // writes meets what the runs read.
    void expectShapedOn(const char* habit, std::initializer_list<const char*> words) const;

    // What every account that preparedAccount makes holds besides, the
    // plain runs' too (null: nothing more).
    std::function<void(SoapServer::Server&, const QString&)> accountAdds;

    SyncRunTest::WebAccount account{QStringLiteral("dialects@example.com")};
    SoapServer::Server& server = account.server;

private:
    std::unique_ptr<SyncKit::Service> m_units;
    std::shared_ptr<orvodsim::Device> m_device;
    int m_accounts = 0;
};

} // namespace ReplyRunTest
