// Whole runs of simulator units (a Heron with many exercises and two
// fitness results, the demo Heron, a Pipit, the demo Siskin and Dunlin)
// against a web service that writes its replies as other SOAP stacks do:
// the response element under a prefix of its own (its children prefixed or
// not), list items whose index is qualified, missing or counted from 1,
// date-times and dates in every lawful form of the same instant, a vendor's
// elements and attributes beside the service's, a newer version's fields,
// values with white space around them, a charset named only in the HTTP
// header: each ends every run exactly as the plain service does, the first
// time and the second. A fault written without a prefix, under status 200,
// fails its request and leaves nothing held twice; so does an answer in
// another namespace, or whose list is in the namespace of the service's
// types, which is no answer. A web event named as the service's busy page
// syncs as any other; an error page under status 500 fails the run as the
// service's failure, not the network's, and a save it answered is held
// once.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/tests/syncrun.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/curlewdemo.h"
#include "tools/orvod-sim/dunlindemo.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/herondemo.h"
#include "tools/orvod-sim/heronsamples.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

using namespace SyncRunTest;
using Habits = SoapServer::ConnectionHabits;

Habits dialect(Habits::Dialect form) {
    Habits habits;
    habits.dialect = form;
    return habits;
}

Habits faultOn(const char* word) {
    Habits habits;
    habits.unprefixedFaultOn = QString::fromLatin1(word);
    return habits;
}

// A unit of the simulator as a run meets it.
struct UnitCase {
    const char* what;
    std::function<std::shared_ptr<orvodsim::Device>()> make;
    std::uint32_t linkType;
    std::uint32_t monitorType;
    orvodsim::Bytes identification;
};

orvodsim::Bytes heronIdentification(std::uint8_t files) {
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, files};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    return identification;
}

// A Heron with many one-minute exercises, one a day, and two fitness
// results.
constexpr int heronExercises = 30;
std::shared_ptr<orvodsim::Device> manyExercisesHeron() {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    heron->hold(1, SyncKit::twoHeronFitnessResults());
    std::vector<orvodsim::Bytes> files;
    for (int i = 0; i < heronExercises; ++i)
        files.push_back(orvodsim::heronfile::example(1, 0, 60, false,
                                                     {2025, 6 + i / 28, i % 28 + 1, 7, 30, 0}));
    heron->setFiles(files);
    return heron;
}

// A Curlew-family unit of the second generation, release 20683.
const orvodsim::Bytes curlewIdentification{0x00, 0x00, 0x83, 0x06, 0x02, 0x00, 0x02};

std::vector<UnitCase> unitCases() {
    return {
        {"Heron with many exercises", manyExercisesHeron, 1, 7,
         heronIdentification(heronExercises)},
        {"demo Heron", [] { return std::shared_ptr<orvodsim::Device>(orvodsim::heronDemo({})); },
         1, 7, heronIdentification(2)},
        {"Pipit",
         [] {
             auto pipit = std::make_shared<orvodsim::CurlewDevice>(
                 orvodsim::CurlewDevice::Model::Pipit);
             pipit->setActivities(orvodsim::curlew::packActivities(
                 {{{2011, 3, 10}, 2, 45, 300}, {{2011, 3, 11}, 1, 0, 200}}));
             return std::shared_ptr<orvodsim::Device>(pipit);
         },
         0, 0, orvodsim::CurlewDevice::identification({0, 0, 1, 0}, 0)},
        {"demo Siskin",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::siskinDemo(orvodsim::Mount())); },
         0, 2, curlewIdentification},
        {"demo Dunlin",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::dunlinDemo(orvodsim::Mount())); },
         0, 3, curlewIdentification},
    };
}

// Where what an account holds names its active program.
const QLatin1String programLine("\nprogram: ");

// No exercise, test or day held twice.
void expectNothingHeldTwice(const SoapServer::Server& server, const QString& email) {
    QSet<QDateTime> starts;
    for (const SoapServer::StoredExercise& exercise : server.exercises(email))
        starts.insert(exercise.timestamp);
    EXPECT_EQ(starts.size(), server.exercises(email).size());
    const QList<QByteArray> tests = server.tests(email);
    EXPECT_EQ(QSet<QByteArray>(tests.begin(), tests.end()).size(), tests.size());
    QSet<QByteArray> days;
    for (const QByteArray& record : server.activities(email))
        days.insert(record.mid(record.indexOf("<date>"), 16));
    EXPECT_EQ(days.size(), server.activities(email).size());
}

class ReplyDialects : public ::testing::Test {
protected:
    // The unit as it starts, on a device service of its own (the one
    // before ends).
    HRMLocal* mount(const UnitCase& unit) {
        m_units.reset();
        m_units = std::make_unique<SyncKit::Service>();
        return m_units->mountShared(unit.make(), unit.linkType, unit.monitorType, 1,
                                    {0x0f, 0x31, 0x01}, unit.identification);
    }
    // A new account the session logs in with, planned as every case's is.
    QString useAccount(const QString& email) {
        server.addAccount(email, QStringLiteral("secret"));
        // Three targets, one with phases (a list in a list item), one of a
        // sport no unit knows.
        server.setExerciseTargets(
            email,
            {"<exercise-target><id>21</id><name>Tempo run</name><duration>PT40M</duration>"
             "<sport><name>Running</name><sport-type>RUNNING</sport-type></sport>"
             "</exercise-target>",
             "<exercise-target><id>22</id><name>Rowing</name><duration>PT1H</duration><sport>"
             "<name>Rowing</name><sport-type>MISC</sport-type></sport></exercise-target>",
             "<exercise-target><id>23</id><name>Long ride</name><distance>60000</distance>"
             "<phases><phase index=\"0\"><short-name>Easy</short-name><limit>"
             "<heart-rate-limit><lower>110</lower><upper>140</upper></heart-rate-limit></limit>"
             "<ending-condition><duration-ending-condition><duration>PT1H</duration>"
             "</duration-ending-condition></ending-condition></phase><phase index=\"1\">"
             "<short-name>Hard</short-name><limit><heart-rate-limit><lower>150</lower>"
             "<upper>170</upper></heart-rate-limit></limit><ending-condition>"
             "<duration-ending-condition><duration>PT1H</duration></duration-ending-condition>"
             "</ending-condition></phase></phases><sport><name>Cycling 2</name>"
             "<sport-type>CYCLING</sport-type></sport></exercise-target>"});
        holdEvent(email, QStringLiteral("Lake race"));
        server.addActivity(email, QDate(2011, 3, 10), true);
        AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
        return email;
    }
    // The web event the account holds, a month from today.
    void holdEvent(const QString& email, const QString& name) {
        server.setEvent(email, "<id>7</id><date>" +
                                   QDate::currentDate().addDays(30).toString(Qt::ISODate).toUtf8() +
                                   "</date><name>" + name.toHtmlEscaped().toUtf8() + "</name>");
    }
    // What the account holds, without what differs between accounts by
    // itself: the address, the time the service stamps on settings and the
    // time of sending a user save carries. The active program comes last
    // (programLine): the program the service holds as its current one, as
    // the save that made it current sent it, not the id the service gave it.
    QString held(const QString& email) const {
        QString state = server.state(email);
        state.replace(email, QStringLiteral("<account>"));
        state.remove(QRegularExpression(QStringLiteral("<updated>[^<]*</updated>")));
        state.remove(QRegularExpression(QStringLiteral("last-change [^ ,\\n]*")));
        const QList<QByteArray> saved = server.savedPrograms(email);
        const QString program = server.currentProgram(email).isEmpty() || saved.isEmpty()
                                    ? QStringLiteral("none")
                                    : QString::fromUtf8(saved.last());
        return state + QStringLiteral("\nactivities:\n") +
               QString::fromUtf8(server.activities(email).join('\n')) + programLine + program;
    }
    // What `held` gave, with no program active.
    static QString withoutProgram(const QString& held) {
        return held.left(held.indexOf(programLine)) + programLine + QStringLiteral("none");
    }
    // Every phase the factory makes, run to the end. Asked whether the
    // web's active program may go for the unit's, the user says yes: the
    // unit's program is the one they train with.
    PhaseRun runAll(HRMLocal* unit) {
        PhaseRun ran = SyncRunTest::runPhases(unit, DataSynchronizerFactory().createPhases(unit),
                                              "SLOT_yes");
        EXPECT_TRUE(ran.ended);
        return ran;
    }

    // How a run ended and what the account held after it.
    struct Run {
        Corvid::SyncProcessState end;
        QHash<int, SyncPhaseOutcome> results;
        QString held;
        std::pair<int, int> programSteps;
    };
    Run ended(const PhaseRun& ran, const QString& email) const {
        return {ran.run->processState(), ran.run->phaseResults(), held(email),
                {int(server.savedPrograms(email).size()), server.programsRemoved(email)}};
    }
    static void expectSame(const Run& got, const Run& plain) {
        EXPECT_EQ(got.end, plain.end);
        EXPECT_EQ(got.results, plain.results);
        EXPECT_EQ(got.held.toStdString(), plain.held.toStdString());
        EXPECT_EQ(got.programSteps, plain.programSteps);
    }
    // A new account named after what it serves ("NAME-N@example.com").
    QString newAccount(const char* name) {
        return useAccount(
            QStringLiteral("%0-%1@example.com").arg(QLatin1String(name)).arg(++m_accounts));
    }
    // What `rounds` runs of the unit, mounted afresh, leave against the
    // plain service on an account of their own: how each ended.
    std::vector<Run> plainRuns(const UnitCase& unitCase, int rounds) {
        std::vector<Run> runs;
        HRMLocal* unit = mount(unitCase);
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr)
            return runs;
        const QString email = newAccount("plain");
        for (int round = 0; round < rounds; ++round)
            runs.push_back(ended(runAll(unit), email));
        return runs;
    }

    // One written form of the replies: the habits that write it, the name
    // under which the server counts the replies they shaped, and the units
    // (indices into unitCases) whose runs meet what it shapes.
    struct Form {
        const char* what;
        Habits habits;
        const char* shapedBy;
        std::vector<int> units;
    };
    // Each unit a form names synced twice against the plain service, then
    // twice under each form on an account of its own: every run ends as the
    // plain one did (its end and its phases' results), and the account
    // holds exactly what the plain one holds after each run (exercises with
    // their ids, tests, days, user, product, bikes, sports, transferred
    // targets, event, active program), having had as many program saves and
    // removals, nothing held twice. The form shaped some of the replies of
    // each unit's runs. Every account, the plain ones too, holds an event of
    // that name where one is given.
    void syncUnderEachForm(const std::vector<Form>& forms, const QString& eventName = QString()) {
        const std::vector<UnitCase> units = unitCases();
        for (int u = 0; u < int(units.size()); ++u) {
            const UnitCase& unitCase = units[u];
            SCOPED_TRACE(unitCase.what);
            std::vector<Run> plain;
            for (int f = -1; f < int(forms.size()); ++f) {
                if (f >= 0 && std::find(forms[f].units.begin(), forms[f].units.end(), u) ==
                                  forms[f].units.end())
                    continue;
                SCOPED_TRACE(f < 0 ? "plain" : forms[f].what);
                HRMLocal* unit = mount(unitCase);
                ASSERT_NE(unit, nullptr);
                const QString email = newAccount("form");
                if (!eventName.isEmpty())
                    holdEvent(email, eventName);
                server.setConnectionHabits(f < 0 ? Habits{} : forms[f].habits);
                const int shapedBefore =
                    f < 0 ? 0 : server.repliesShaped(QLatin1String(forms[f].shapedBy));
                for (int round = 0; round < 2; ++round) {
                    SCOPED_TRACE(round == 0 ? "first run" : "second run");
                    const PhaseRun ran = runAll(unit);
                    ASSERT_TRUE(ran.ended);
                    const Run got = ended(ran, email);
                    expectNothingHeldTwice(server, email);
                    if (f < 0) {
                        EXPECT_TRUE(got.end == Corvid::PROCESS_DONE ||
                                    got.end == Corvid::PROCESS_DONE_WITH_MESSAGES)
                            << int(got.end);
                        plain.push_back(got);
                        continue;
                    }
                    expectSame(got, plain[round]);
                }
                server.setConnectionHabits(Habits{});
                if (f >= 0) {
                    // The runs met the form: it is what they were synced under.
                    EXPECT_GT(server.repliesShaped(QLatin1String(forms[f].shapedBy)),
                              shapedBefore);
                }
            }
        }
    }

    WebAccount account{QStringLiteral("dialects@example.com")};
    SoapServer::Server& server = account.server;

private:
    std::unique_ptr<SyncKit::Service> m_units;
    int m_accounts = 0;
};


Habits listIndex(Habits::ListIndex form) {
    Habits habits;
    habits.listIndex = form;
    return habits;
}

Habits dateTimes(Habits::DateTimeForm form) {
    Habits habits;
    habits.dateTimes = form;
    return habits;
}

Habits vendorElements() {
    Habits habits;
    habits.vendorElements = true;
    return habits;
}

// The habits of those names, as the server's program takes them.
Habits namedHabits(std::initializer_list<const char*> names) {
    Habits habits;
    for (const char* name : names)
        EXPECT_TRUE(SoapServer::addConnectionHabit(QString::fromLatin1(name), habits)) << name;
    return habits;
}

const std::vector<int> everyUnit{0, 1, 2, 3, 4};
// The demo Heron is the Heron with many exercises' model and meets no list
// or date in its replies that the other does not: the forms of lists and
// dates leave it out.
const std::vector<int> everyModel{0, 2, 3, 4};

// Under either prefixed dialect (syncUnderEachForm).
TEST_F(ReplyDialects, APrefixedServiceIsSyncedExactlyAsThePlainOne) {
    syncUnderEachForm({
        {"prefixed response, prefixed children", dialect(Habits::Dialect::Prefixed), "dialect",
         everyUnit},
        {"prefixed response, plain children", dialect(Habits::Dialect::PrefixedResponse),
         "dialect", everyUnit},
    });
}

// List items numbered otherwise, date-times and dates in the other lawful
// forms of the same instant, and a vendor's elements and attributes among
// the service's (syncUnderEachForm). Every unit's replies carry lists and
// dates (the user's last change, the product settings' time, the days, the
// exercise and test headers, the targets, the event).
TEST_F(ReplyDialects, EveryLawfulFormOfListsAndDatesAndAVendorsPartsAreSyncedAsThePlainOnes) {
    syncUnderEachForm({
        {"index qualified", listIndex(Habits::ListIndex::Qualified), "index", everyModel},
        {"no index", listIndex(Habits::ListIndex::None), "index", everyModel},
        {"index from 1", listIndex(Habits::ListIndex::FromOne), "index", everyModel},
        {"Z without fraction", dateTimes(Habits::DateTimeForm::Zulu), "date-time", everyModel},
        {"+00:00", dateTimes(Habits::DateTimeForm::ZeroOffset), "date-time", everyModel},
        {"six-digit fraction", dateTimes(Habits::DateTimeForm::Micro), "date-time", everyModel},
        {"seven-digit fraction", dateTimes(Habits::DateTimeForm::Seven), "date-time", everyModel},
        {"+02:00, the clock two hours on", dateTimes(Habits::DateTimeForm::Shifted), "date-time",
         everyModel},
        {"white space around", dateTimes(Habits::DateTimeForm::Spaced), "date-time", everyModel},
        {"a vendor's elements", vendorElements(), "vendor-elements", everyUnit},
    });
}

// The fields a newer version of the service adds (one in every record and
// the answer, a count after the items of every list), the booleans, numbers
// and durations with white space around them (their types collapse it), and
// replies in ISO-8859-1 named only in the Content-Type while the event's
// name goes beyond ASCII (syncUnderEachForm, every account holding that
// event): none of them is read as another value, as less or as nothing.
TEST_F(ReplyDialects, ANewerVersionsFieldsSpacedValuesAndAHeaderCharsetAreSyncedAsThePlainOnes) {
    syncUnderEachForm(
        {
            {"a newer version's fields", namedHabits({"unknown-field"}), "unknown-field",
             everyUnit},
            {"values with white space around", namedHabits({"spaced-values"}), "spaced-values",
             everyUnit},
            {"ISO-8859-1 named only in the header", namedHabits({"charset-in-header"}),
             "charset-in-header", everyUnit},
        },
        QStringLiteral("K\u00f6ln-Marathon Stra\u00dfe"));
}

// A fault without a prefix, under status 200, answering a check, a read, a
// save or a removal: the run fails, the save is not counted, and a plain
// run after it holds each exercise, test, day and program once. Where the
// user let the web's program go and the save of the unit's is the one
// answered with the fault, the removal stands (the service did it) and the
// next run saves the unit's program without asking.
TEST_F(ReplyDialects, AnUnprefixedFaultFailsItsRequest) {
    const std::vector<UnitCase> units = unitCases();
    const struct {
        const char* word;
        int unit;
        bool programGoes;
    } cases[] = {
        {"ExerciseHeadersCheckTask", 0, false},
        {"ExercisesSaveTask", 0, false},
        {"TestsCheckTask", 0, false},
        {"ActivityCheckTask", 2, false},
        {"ActivitySaveTask", 2, false},
        {"saves", 1, false},
        {"ProgramCurrentTask", 3, false},
        {"ProgramRemoveTask", 3, false},
        {"saves", 3, false},
        {"CardioProgramSaveTask", 4, true},
        {"StrengthReadTask", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        SCOPED_TRACE(units[c.unit].what);
        HRMLocal* unit = mount(units[c.unit]);
        ASSERT_NE(unit, nullptr);
        const QString email = newAccount("fault");
        // A plain run first, so that the second meets what is held.
        const PhaseRun first = runAll(unit);
        ASSERT_TRUE(first.ended);
        const QString heldBefore = held(email);
        server.setConnectionHabits(faultOn(c.word));
        const int requestsBefore = server.requests().size();
        const int shapedBefore = server.repliesShaped(QStringLiteral("unprefixed-fault"));
        const PhaseRun faulted = runAll(unit);
        ASSERT_TRUE(faulted.ended);
        server.setConnectionHabits(Habits{});
        bool met = false;
        for (const SoapServer::Request& request : server.requests().mid(requestsBefore))
            met = met || request.word() == QLatin1String(c.word) ||
                  (QLatin1String(c.word) == QLatin1String("saves") &&
                   (request.word().contains(QLatin1String("Save")) ||
                    request.word().contains(QLatin1String("Remove"))));
        if (met) {
            EXPECT_GT(server.repliesShaped(QStringLiteral("unprefixed-fault")), shapedBefore);
            EXPECT_NE(faulted.run->processState(), Corvid::PROCESS_DONE);
            EXPECT_NE(faulted.run->processState(), Corvid::PROCESS_DONE_WITH_MESSAGES);
        }
        // The service processed nothing the fault answered.
        EXPECT_EQ(held(email).toStdString(),
                  (c.programGoes ? withoutProgram(heldBefore) : heldBefore).toStdString());
        expectNothingHeldTwice(server, email);
        const PhaseRun again = runAll(unit);
        ASSERT_TRUE(again.ended);
        EXPECT_EQ(held(email).toStdString(), heldBefore.toStdString());
        expectNothingHeldTwice(server, email);
    }
}

// A save answered with an unprefixed fault on a first sync: nothing of it
// is counted as saved, and the next plain run saves each item once.
TEST_F(ReplyDialects, ASaveAnsweredWithAnUnprefixedFaultIsNotCounted) {
    HRMLocal* unit = mount(unitCases()[0]);
    ASSERT_NE(unit, nullptr);
    const QString email = useAccount(QStringLiteral("unsaved@example.com"));
    server.setConnectionHabits(faultOn("ExercisesSaveTask"));
    const PhaseRun faulted = runAll(unit);
    ASSERT_TRUE(faulted.ended);
    server.setConnectionHabits(Habits{});
    EXPECT_GT(server.repliesShaped(QStringLiteral("unprefixed-fault")), 0);
    EXPECT_NE(faulted.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_TRUE(server.exercises(email).isEmpty());
    EXPECT_NE(faulted.run->phaseResults().value(5).second, uiText(143).arg(heronExercises));

    const PhaseRun again = runAll(unit);
    ASSERT_TRUE(again.ended);
    EXPECT_EQ(server.exercises(email).size(), heronExercises);
    expectNothingHeldTwice(server, email);
}

Habits foreignAnswerOn(const char* word) {
    Habits habits;
    habits.foreignAnswerOn = QString::fromLatin1(word);
    return habits;
}

// The answer of a request in another namespace than the request's (another
// version of the service behind the same address) is no answer, whatever
// it holds; so is one whose list stands in the namespace of the service's
// types (the list declaring it, its items under a prefix bound to it or
// under a prefix declared nowhere), where the answer's own list is looked
// for. A check or read so answered fails the run once it went again and
// met the same, and nothing is sent on what it seemed to say (the second
// run's headers check, read as "nothing held", would send every exercise
// again). A save so answered is asked after, as a save without reply: the
// run goes on where the service holds it. Either way nothing is held twice,
// and a plain run afterwards holds what the plain runs hold.
TEST_F(ReplyDialects, AnAnswerOrAListInAnotherNamespaceIsNoAnswer) {
    const std::vector<UnitCase> units = unitCases();
    const struct {
        const char* what;
        Habits habits;
        const char* shapedBy;
        int unit;
        // Synced plainly once before the run that meets the habit.
        bool second;
        bool fails;
    } cases[] = {
        {"another version's exercise headers check", foreignAnswerOn("ExerciseHeadersCheckTask"),
         "foreign-answer", 0, true, true},
        {"another version's exercise save", foreignAnswerOn("ExercisesSaveTask"),
         "foreign-answer", 0, false, false},
        {"another version's tests check", foreignAnswerOn("TestsCheckTask"), "foreign-answer", 0,
         true, true},
        {"another version's activity check", foreignAnswerOn("ActivityCheckTask"),
         "foreign-answer", 2, false, true},
        {"another version's user read", foreignAnswerOn("UserReadTask"), "foreign-answer", 3,
         true, true},
        {"another version's every answer", foreignAnswerOn("all"), "foreign-answer", 4, false,
         true},
        {"headers check, the list in the types' namespace",
         namedHabits({"types-namespace=list", "types-namespace-on=ExerciseHeadersCheckTask"}),
         "types-namespace", 0, true, true},
        {"headers check, the items under the types' prefix",
         namedHabits(
             {"types-namespace=prefixed-items", "types-namespace-on=ExerciseHeadersCheckTask"}),
         "types-namespace", 0, true, true},
        {"headers check, the items under an undeclared prefix",
         namedHabits(
             {"types-namespace=undeclared-prefix", "types-namespace-on=ExerciseHeadersCheckTask"}),
         "types-namespace", 0, true, true},
        {"tests check, the list in the types' namespace",
         namedHabits({"types-namespace=list", "types-namespace-on=TestsCheckTask"}),
         "types-namespace", 0, true, true},
        {"tests check, the items under the types' prefix",
         namedHabits({"types-namespace=prefixed-items", "types-namespace-on=TestsCheckTask"}),
         "types-namespace", 0, true, true},
        {"tests check, the items under an undeclared prefix",
         namedHabits({"types-namespace=undeclared-prefix", "types-namespace-on=TestsCheckTask"}),
         "types-namespace", 0, true, true},
        {"activity check, the list in the types' namespace",
         namedHabits({"types-namespace=list", "types-namespace-on=ActivityCheckTask"}),
         "types-namespace", 2, false, true},
        {"activity check, the items under the types' prefix",
         namedHabits({"types-namespace=prefixed-items", "types-namespace-on=ActivityCheckTask"}),
         "types-namespace", 2, false, true},
        {"activity check, the items under an undeclared prefix",
         namedHabits(
             {"types-namespace=undeclared-prefix", "types-namespace-on=ActivityCheckTask"}),
         "types-namespace", 2, false, true},
        {"exercise save, the items under the types' prefix",
         namedHabits({"types-namespace=prefixed-items", "types-namespace-on=ExercisesSaveTask"}),
         "types-namespace", 0, false, false},
        {"every list in the types' namespace", namedHabits({"types-namespace=list"}),
         "types-namespace", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(units[c.unit].what);
        const std::vector<Run> plain = plainRuns(units[c.unit], 2);
        ASSERT_EQ(plain.size(), 2u);
        const Run& plainFirst = plain[0];
        const Run& plainSecond = plain[1];

        HRMLocal* unit = mount(units[c.unit]);
        ASSERT_NE(unit, nullptr);
        const QString email = newAccount("foreign");
        if (c.second) {
            ASSERT_TRUE(runAll(unit).ended);
        }
        const QString heldBefore = held(email);
        server.setConnectionHabits(c.habits);
        const int shapedBefore = server.repliesShaped(QLatin1String(c.shapedBy));
        const PhaseRun met = runAll(unit);
        ASSERT_TRUE(met.ended);
        server.setConnectionHabits(Habits{});
        EXPECT_GT(server.repliesShaped(QLatin1String(c.shapedBy)), shapedBefore);
        expectNothingHeldTwice(server, email);
        if (c.fails) {
            EXPECT_EQ(met.run->processState(), Corvid::PROCESS_FAILED);
            // After a plain run, nothing of the account was left to send:
            // nothing came of what the foreign answers seemed to say.
            if (c.second) {
                EXPECT_EQ(held(email).toStdString(), heldBefore.toStdString());
            }
        } else {
            expectSame(ended(met, email), c.second ? plainSecond : plainFirst);
        }
        // The next plain run ends as the plain ones did.
        const Run after = ended(runAll(unit), email);
        expectNothingHeldTwice(server, email);
        EXPECT_EQ(after.held.toStdString(),
                  (c.second || !c.fails ? plainSecond : plainFirst).held.toStdString());
    }
}

// A web event named with the words of the service's busy page is a name
// like any other: the runs that read it end as the runs of an event of
// another name, and hold the same but for the name.
TEST_F(ReplyDialects, AWebEventNamedAsTheBusyPageSyncsAsAnyOther) {
    const QString busyName = QStringLiteral("Service Temporarily Unavailable");
    const UnitCase heron = unitCases()[1];
    const std::vector<Run> plain = plainRuns(heron, 2);
    ASSERT_EQ(plain.size(), 2u);

    HRMLocal* unit = mount(heron);
    ASSERT_NE(unit, nullptr);
    const QString email = newAccount("event-busy");
    holdEvent(email, busyName);
    const int requestsBefore = server.requests().size();
    for (const Run& plainRun : plain) {
        Run got = ended(runAll(unit), email);
        got.held.replace(busyName, QStringLiteral("Lake race"));
        expectSame(got, plainRun);
    }
    // The event, and so the words, went in the replies the runs read.
    int eventReads = 0;
    for (const SoapServer::Request& request : server.requests().mid(requestsBefore))
        eventReads += request.word() == QLatin1String("EventReadTask");
    EXPECT_EQ(eventReads, 2);
    EXPECT_TRUE(server.event(email).contains(busyName.toUtf8()));
}

// A request answered with status 500 and a body that is no SOAP fault (an
// HTML page, a SOAP 1.2 envelope) fails as the service's failure: the run
// tells the user that the server answered with an error, never to check
// the network. A read is not sent again. A save so answered may have been
// processed: it is asked after as a save without reply, so the run goes on
// where the service holds it (it processed the save before the page came)
// and is not sent twice where it does not. A plain run afterwards holds
// what a plain run holds.
TEST_F(ReplyDialects, AServiceErrorPageFailsTheRunAsTheServicesFailure) {
    using Body = Habits::ErrorBody;
    const std::vector<UnitCase> units = unitCases();
    const struct {
        const char* what;
        const char* word;
        Body body;
        bool processed;
        int unit;
    } cases[] = {
        {"exercise saves, an HTML page after processing", "ExercisesSaveTask", Body::Html, true, 0},
        {"exercise saves, a SOAP 1.2 envelope, unprocessed", "ExercisesSaveTask", Body::Soap12,
         false, 0},
        {"the exercise headers check, an HTML page", "ExerciseHeadersCheckTask", Body::Html, false,
         0},
        {"the test save, a SOAP 1.2 envelope after processing", "TestsSaveTask", Body::Soap12, true,
         0},
        {"the activity save, an HTML page, unprocessed", "ActivitySaveTask", Body::Html, false, 2},
        {"the program save, an HTML page after processing", "CardioProgramSaveTask", Body::Html,
         true, 3},
        {"every save, an HTML page, unprocessed", "saves", Body::Html, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(units[c.unit].what);
        const std::vector<Run> plainRun = plainRuns(units[c.unit], 1);
        ASSERT_EQ(plainRun.size(), 1u);
        const Run& plain = plainRun[0];

        HRMLocal* unit = mount(units[c.unit]);
        ASSERT_NE(unit, nullptr);
        const QString email = newAccount("error");
        Habits habits;
        habits.serverErrorOn = QString::fromLatin1(c.word);
        habits.serverErrorBody = c.body;
        habits.serverErrorAfterProcessing = c.processed;
        server.setConnectionHabits(habits);
        const int shapedBefore = server.repliesShaped(QStringLiteral("server-error"));
        const PhaseRun met = runAll(unit);
        ASSERT_TRUE(met.ended);
        server.setConnectionHabits(Habits{});
        EXPECT_GT(server.repliesShaped(QStringLiteral("server-error")), shapedBefore);
        expectNothingHeldTwice(server, email);
        for (const Dialog& dialog : met.recorder->dialogs)
            EXPECT_NE(dialog.message, uiText(1));
        if (c.processed) {
            expectSame(ended(met, email), plain);
        } else {
            EXPECT_EQ(met.run->processState(), Corvid::PROCESS_FAILED);
            ASSERT_FALSE(met.recorder->dialogs.isEmpty());
            EXPECT_EQ(met.recorder->dialogs.last().message, uiText(222));
        }
        const Run after = ended(runAll(unit), email);
        expectNothingHeldTwice(server, email);
        EXPECT_EQ(after.held.toStdString(), plain.held.toStdString());
    }
}

} // namespace
