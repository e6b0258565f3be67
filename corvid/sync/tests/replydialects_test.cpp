// Whole runs of simulator units (a Heron with many exercises and two
// fitness results, the demo Heron, a Pipit, the demo Siskin and Dunlin, a
// reserved Ibis) against a web service that writes its replies as other
// SOAP stacks do: the response element under a prefix of its own (its
// children prefixed or not), list items whose index is qualified, missing
// or counted from 1, date-times and dates in every lawful form of the same
// instant, a vendor's elements and attributes beside the service's, a
// newer version's fields, values with white space around them, a charset
// named only in the HTTP header, UTF-8 whose XML declaration names
// ISO-8859-1: each ends every run exactly as the plain service does, the
// first time and the second. A fault written without a prefix, under status 200,
// fails its request and leaves nothing held twice; so does an answer in
// another namespace, or whose list is in the namespace of the service's
// types, which is no answer. A web event named as the service's busy page
// syncs as any other; an error page under status 500 fails the run as the
// service's failure, not the network's, and a save it answered is held
// once. Keys of enumerations with white space around them, and a count
// after list items that carry no index, read as the plain reply; list
// items inside a wrapper, behind a SOAP-encoded reference or under another
// name, a field written twice, and keys in another case or unknown to the
// client are no answer: those runs fail with nothing held twice, nothing lost, nothing
// asked of the unit that the plain runs do not ask and nothing saved back
// over the web's values.
#include "corvid/sync/tests/synckit.h"

#include "corvid/sync/tests/replyruns.h"

#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/soap/httppost.h"

#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using namespace SyncRunTest;
using namespace ReplyRunTest;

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

class ReplyDialects : public ReplyRuns {
protected:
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
            if (std::none_of(forms.begin(), forms.end(), [u](const Form& form) {
                    return std::find(form.units.begin(), form.units.end(), u) != form.units.end();
                }))
                continue;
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

    // What the service answers a request of the operation `word` whose
    // body's element is `root`, for the account: the reply's Content-Type
    // and body as they arrive.
    std::pair<QByteArray, QByteArray> posted(const QString& email, const char* word,
                                             const char* root) {
        QNetworkRequest request(QUrl(server.url() + QStringLiteral("/service")));
        request.setRawHeader("SOAPAction", QByteArray("urn:corvid:test/") + word);
        request.setRawHeader("Content-Type", "text/xml; charset=utf-8");
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(QSslCertificate::fromData(server.caPem()));
        request.setSslConfiguration(tls);
        const QByteArray body =
            QByteArray(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
                "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><") +
            root + " xmlns=\"urn:corvid:test/\"><authentication><email>" + email.toUtf8() +
            "</email><password>secret</password></authentication></" + root +
            "></soapenv:Body></soapenv:Envelope>";
        request.setRawHeader("Content-Length", QByteArray::number(body.size()));
        HttpPost post(request, body, QNetworkProxy(QNetworkProxy::NoProxy), 1 << 20, nullptr,
                      &m_connections);
        post.start();
        EXPECT_TRUE(waitUntil([&post] { return post.isFinished(); }));
        EXPECT_EQ(post.status(), 200) << post.errorString().toStdString();
        return {post.header("Content-Type"), post.takeBody()};
    }

private:
    // The one connection of the posts a test makes itself, as a client's.
    HttpConnections m_connections;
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

// Every model, the Ibis too. The demo Heron is the Heron with many
// exercises' model: the forms on every operation leave it out, those on
// one of its operations (its targets, its event) take it.
const std::vector<int> everyModelAndTheIbis{0, 2, 3, 4, 5};

// Each reply form of the service as a request meets it: the response
// element (and the multiRefs after it) as the envelope's body holds it,
// under the Content-Type it says, a form limited to another operation
// leaving the reply as it is. The replies it shaped are counted under its
// name and under its name on the operation.
TEST_F(ReplyDialects, TheServiceWritesEachReaderFormAsOtherStacksDo) {
    const QString email = QStringLiteral("forms@example.com");
    server.addAccount(email, QStringLiteral("secret"));
    server.setExerciseTargets(
        email, {"<exercise-target><id>23</id><phases><phase index=\"0\"><short-name>Easy"
                "</short-name></phase><phase index=\"1\"><short-name>Hard</short-name></phase>"
                "</phases><sport><sport-type>CYCLING</sport-type></sport></exercise-target>"});
    server.setStrengthWorkouts(email, {QStringLiteral("Legs")}, {});
    server.setUser(email, "<units>IMPERIAL</units><gender>FEMALE</gender><hr-max>180</hr-max>");
    server.setEvent(email, "<id>7</id><date>2030-05-01</date><name>K\xc3\xb6ln</name>");
    server.setProduct(email, "<volume>SOFT</volume>", QByteArray());
    server.setEquipments(email, "<equipment index=\"0\"><short-name>Road</short-name>"
                                "<wheel-size>2105</wheel-size></equipment>");
    const QByteArray reservedTarget = "<target><start>2026-04-01T08:00:00.000Z</start></target>";
    server.setReservation(email, "<user-name>Pupil</user-name><user-type><gender>FEMALE</gender>"
                                 "<weight>41.5</weight></user-type>" +
                                     reservedTarget);
    // The response element of that name (with those attributes after its
    // namespace) holding the header's fields and `answer` after the header.
    const auto responseWith = [](const char* name, const QByteArray& attributes,
                                 const QByteArray& header, const QByteArray& answer) {
        return '<' + QByteArray(name) + " xmlns=\"urn:corvid:test/\"" + attributes +
               "><corvid-params>" + header + "</corvid-params>" + answer + "</" + name + '>';
    };
    const auto response = [&responseWith](const char* name, const QByteArray& answer) {
        return responseWith(name, QByteArray(), QByteArray(), answer);
    };
    // A newer version's sub-records: the vendor's in every record, the
    // service's in the header, beside list items and in records with a name.
    const QByteArray audit = "<v:audit xmlns:v=\"urn:vendor:audit\"><v:id>a-4711</v:id></v:audit>";
    const QByteArray serverInfo = "<server-info><version>2.4</version></server-info>" + audit;
    const QByteArray summary = "<summary><duration>PT1H</duration></summary>";
    const QByteArray category = "<category><id>7</id><name>Running</name></category>";
    // Members marked nil, as a .NET service writes them, in the namespace
    // its response element binds.
    const QByteArray instance = " xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"";
    const auto nils = [](std::initializer_list<const char*> members) {
        QByteArray out;
        for (const char* member : members)
            out += '<' + QByteArray(member) + " i:nil=\"true\"/>";
        return out;
    };
    const QByteArray nilHeader =
        nils({"version", "language", "locale", "time-zone-offset", "watch-time", "time-format",
              "wrist-unit-name", "authentication", "server-data"});
    const QByteArray nilPhase = nils({"repetitions", "next-phase", "limit", "ending-condition"});
    const char* const targets = "ExerciseTargetReadTask";
    const char* const targetsRoot = "exercise-target-read-task-request";
    const char* const targetsResponse = "exercise-target-read-task-response";
    const char* const event = "EventReadTask";
    const char* const eventRoot = "event-read-task-request";
    const char* const eventResponse = "event-read-task-response";
    const char* const user = "UserReadTask";
    const char* const userRoot = "user-read-task-request";
    const char* const userResponse = "user-read-task-response";
    const QByteArray phases = "<phase index=\"0\"><short-name>Easy</short-name></phase>"
                              "<phase index=\"1\"><short-name>Hard</short-name></phase>";
    const QByteArray sport = "<sport><sport-type>CYCLING</sport-type></sport>";
    // The event's fields after its id.
    const QByteArray eventFields = "<date>2030-05-01</date><name>K\xc3\xb6ln</name>";
    const auto multiRef = [](const char* id) {
        return "<multiRef xmlns=\"urn:corvid:test/\" id=\"" + QByteArray(id) +
               "\" soapenc:root=\"0\" xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\">";
    };
    const QByteArray plainTargets =
        response(targetsResponse, "<exercise-targets><exercise-target index=\"0\"><id>23</id>"
                                  "<phases>" +
                                      phases + "</phases>" + sport +
                                      "</exercise-target></exercise-targets>");
    const QByteArray multiRefTargets =
        response(targetsResponse, "<exercise-targets href=\"#id0\"></exercise-targets>") +
        multiRef("id0") + "<exercise-target index=\"0\"><id>23</id><phases href=\"#id1\">" +
        "</phases>" + sport + "</exercise-target></multiRef>" + multiRef("id1") + phases +
        "</multiRef>";
    const QByteArray vendorPage = "<v:page xmlns:v=\"urn:vendor:paging\">";
    // The exercise check answers the headers the account holds of those it
    // asks about; this one's are stored.
    const QByteArray storedHeaders =
        "<exercise-headers><exercise-header index=\"0\"><id>1</id><timestamp>"
        "2030-01-01T07:00:00.000Z</timestamp><name>a</name></exercise-header><exercise-header "
        "index=\"1\"><id>2</id><timestamp>2030-01-02T07:00:00.000Z</timestamp><duration>PT1H"
        "</duration><name>b</name></exercise-header></exercise-headers>";
    server.setStoredReply(email, QStringLiteral("ExerciseHeadersCheckTask"), storedHeaders);
    const struct {
        const char* what;
        // Up to two habits, by name.
        const char* habits[2];
        const char* word;
        const char* root;
        const char* shapedBy;
        bool shaped;
        // The encoding the XML declaration names ("": a declaration that
        // names none; null: no declaration).
        const char* encoding;
        // What the envelope's body holds.
        QByteArray content;
        const char* contentType = "text/xml; charset=utf-8";
    } cases[] = {
        {"a vendor's wrapper", {"wrapper=vendor"}, targets, targetsRoot, "wrapper", true, "UTF-8",
         response(targetsResponse, "<exercise-targets>" + vendorPage +
                                       "<exercise-target index=\"0\"><id>23</id><phases>" +
                                       vendorPage + phases + "</v:page></phases>" + sport +
                                       "</exercise-target></v:page></exercise-targets>")},
        {"an unknown wrapper of the service's namespace", {"wrapper=own"}, targets, targetsRoot,
         "wrapper", true, "UTF-8",
         response(targetsResponse, "<exercise-targets><page><exercise-target index=\"0\"><id>23"
                                   "</id><phases><page>" + phases + "</page></phases>" + sport +
                                       "</exercise-target></page></exercise-targets>")},
        {"the answer in a wrapper", {"wrapper=answer"}, event, eventRoot, "wrapper", true, "UTF-8",
         response(eventResponse, "<result><event><id>7</id>" + eventFields + "</event></result>")},
        {"the lists SOAP-encoded", {"multi-ref"}, targets, targetsRoot, "multi-ref", true, "UTF-8",
         multiRefTargets},
        {"a count after unnumbered items named like their list", {"unnumbered-count"},
         "StrengthReadTask", "strength-read-task-request", "unnumbered-count", true, "UTF-8",
         response("strength-read-task-response",
                  "<favourites></favourites><calendar><calendars><name>Legs</name></calendars>"
                  "<total-count>1</total-count></calendar>")},
        {"a record's first field twice", {"field-twice"}, event, eventRoot, "field-twice", true,
         "UTF-8", response(eventResponse, "<event><id>7</id><id>79</id>" + eventFields + "</event>")},
        {"keys with white space around", {"enum-keys=spaced"}, user, userRoot, "enum-keys", true,
         "UTF-8",
         response(userResponse,
                  "<units> IMPERIAL </units><gender>\n  FEMALE\t</gender><hr-max>180</hr-max>")},
        {"keys in lower case", {"enum-keys=lower-case"}, user, userRoot, "enum-keys", true,
         "UTF-8",
         response(userResponse,
                  "<units>imperial</units><gender>female</gender><hr-max>180</hr-max>")},
        {"keys the client does not know", {"enum-keys=unknown"}, user, userRoot, "enum-keys",
         true, "UTF-8",
         response(userResponse,
                  "<units>DIVERSE</units><gender>DIVERSE</gender><hr-max>180</hr-max>")},
        {"UTF-8 declared as ISO-8859-1", {"charset-disagrees"}, event, eventRoot,
         "charset-disagrees", true, "ISO-8859-1", response(eventResponse, "<event><id>7</id>" + eventFields + "</event>")},
        {"a newer version's sub-records in a list and its items", {"sub-records"}, targets,
         targetsRoot, "sub-records", true, "UTF-8",
         responseWith(targetsResponse, QByteArray(), serverInfo,
                      "<exercise-targets><exercise-target index=\"0\"><id>23</id><phases>"
                      "<phase index=\"0\"><short-name>Easy</short-name>" +
                          audit + "</phase><phase index=\"1\"><short-name>Hard</short-name>" +
                          audit + "</phase>" + summary +
                          "</phases><sport><sport-type>CYCLING</sport-type>" + audit + "</sport>" +
                          audit + "</exercise-target>" + summary + "</exercise-targets>" + audit)},
        {"a newer version's sub-records in the event", {"sub-records"}, event, eventRoot,
         "sub-records", true, "UTF-8",
         responseWith(eventResponse, QByteArray(), serverInfo,
                      "<event><id>7</id>" + eventFields + category +
                          "<organizer><name>Lake Club</name></organizer>" + audit + "</event>" +
                          audit)},
        {"every member left out marked nil", {"nil-members"}, targets, targetsRoot,
         "nil-members", true, "UTF-8",
         responseWith(targetsResponse, instance, nilHeader,
                      "<exercise-targets><exercise-target index=\"0\"><id>23</id>" +
                          nils({"hash", "name", "timestamp", "duration", "distance",
                                "race-pace"}) +
                          "<phases><phase index=\"0\"><short-name>Easy</short-name>" +
                          nilPhase + "</phase><phase index=\"1\"><short-name>Hard</short-name>" +
                          nilPhase + "</phase></phases>" + nils({"description"}) + "<sport>" +
                          nils({"name"}) + "<sport-type>CYCLING</sport-type>" +
                          nils({"speed-unit", "preset", "sport-icon", "sport-icon-mime-type"}) +
                          "</sport></exercise-target></exercise-targets>")},
        {"a workout's list of exercises marked nil", {"nil-members"}, "StrengthReadTask",
         "strength-read-task-request", "nil-members", true, "UTF-8",
         responseWith("strength-read-task-response", instance, nilHeader,
                      "<favourites></favourites><calendar><calendars index=\"0\">" +
                          nils({"id"}) + "<name>Legs</name>" +
                          nils({"time", "strength-exercises"}) +
                          "</calendars></calendar>")},
        // A time never set as year 1 where the reply holds none: the watch
        // time, a target's time after its id, a user's change time last.
        {"year 1 as .NET writes it in a target planned without a time", {"zero-times=dotnet"},
         targets, targetsRoot, "zero-times", true, "UTF-8",
         responseWith(targetsResponse, QByteArray(),
                      "<watch-time>0001-01-01T00:00:00</watch-time>",
                      "<exercise-targets><exercise-target index=\"0\"><id>23</id>"
                      "<timestamp>0001-01-01T00:00:00</timestamp><phases>" +
                          phases + "</phases>" + sport + "</exercise-target></exercise-targets>")},
        {"year 1 as Go writes it in a user never changed", {"zero-times=go"}, user, userRoot,
         "zero-times", true, "UTF-8",
         responseWith(userResponse, QByteArray(), "<watch-time>0001-01-01T00:00:00Z</watch-time>",
                      "<units>IMPERIAL</units><gender>FEMALE</gender><hr-max>180</hr-max>"
                      "<last-change>0001-01-01T00:00:00Z</last-change>")},
        // A time format in every reply header: the user's, or the 0 a
        // code-first service writes for an int nobody set.
        {"0 as the time format", {"time-format=0"}, event, eventRoot, "time-format", true,
         "UTF-8",
         responseWith(eventResponse, QByteArray(), "<time-format>0</time-format>",
                      "<event><id>7</id>" + eventFields + "</event>")},
        {"12 as the time format", {"time-format=12"}, user, userRoot, "time-format", true,
         "UTF-8",
         responseWith(userResponse, QByteArray(), "<time-format>12</time-format>",
                      "<units>IMPERIAL</units><gender>FEMALE</gender><hr-max>180</hr-max>")},
        // The epoch as gSOAP writes a time_t never set: the change time of
        // product settings and of a bike after the members before it.
        {"the epoch as gSOAP writes it in product settings never changed",
         {"zero-times=epoch"}, "ProductReadTask", "product-read-task-request", "zero-times", true,
         "UTF-8",
         responseWith("product-read-task-response", QByteArray(),
                      "<watch-time>1970-01-01T00:00:00Z</watch-time>",
                      "<product-settings><volume>SOFT</volume>"
                      "<updated>1970-01-01T00:00:00Z</updated></product-settings>")},
        {"the epoch as gSOAP writes it in a bike never changed", {"zero-times=epoch"},
         "EquipmentsReadTask", "equipments-read-task-request", "zero-times", true, "UTF-8",
         responseWith("equipments-read-task-response", QByteArray(),
                      "<watch-time>1970-01-01T00:00:00Z</watch-time>",
                      "<equipments><equipment index=\"0\"><short-name>Road</short-name>"
                      "<wheel-size>2105</wheel-size><updated>1970-01-01T00:00:00Z</updated>"
                      "</equipment></equipments>")},
        // Go writes a reservation save's target, a struct it never filled,
        // with its zero time as the start.
        {"year 1 as Go writes it in a reservation save's target", {"zero-times=go"},
         "ReservationSaveTask", "vexa-reservation-save-task-request", "zero-times", true, "UTF-8",
         responseWith("vexa-reservation-save-task-response", QByteArray(),
                      "<watch-time>0001-01-01T00:00:00Z</watch-time>",
                      "<user-name>Pupil</user-name>"
                      "<target><start>0001-01-01T00:00:00Z</start></target>")},
        // A code-first stack's 0 for each number of a user held without it,
        // in the user's answer and in a reservation's pupil.
        {"0 for the numbers a user is held without", {"zero-numbers"}, user, userRoot,
         "zero-numbers", true, "UTF-8",
         response(userResponse, "<units>IMPERIAL</units><gender>FEMALE</gender><hr-max>180</hr-max>"
                                "<hr-rest>0</hr-rest><hr-sit>0</hr-sit><weight>0</weight>"
                                "<height>0</height><vo2max>0</vo2max>")},
        {"0 for the numbers a reservation's pupil is held without", {"zero-numbers"},
         "ReservationReadTask", "vexa-reservation-read-task-request", "zero-numbers", true,
         "UTF-8",
         response("vexa-reservation-read-task-response",
                  "<user-name>Pupil</user-name><user-type><gender>FEMALE</gender><hr-max>0"
                  "</hr-max><hr-rest>0</hr-rest><hr-sit>0</hr-sit><weight>41.5</weight><height>0"
                  "</height><vo2max>0</vo2max></user-type>" +
                      reservedTarget)},
        {"ISO-8859-1 in the Content-Type over UTF-8", {"charset-header-latin1"}, event, eventRoot,
         "charset-header-latin1", true, "UTF-8",
         response(eventResponse, "<event><id>7</id>" + eventFields + "</event>"),
         "text/xml; charset=ISO-8859-1"},
        {"UTF-8 without a declaration under ISO-8859-1", {"undeclared-utf8=missing"}, event,
         eventRoot, "undeclared-utf8", true, nullptr,
         response(eventResponse, "<event><id>7</id>" + eventFields + "</event>"),
         "text/xml; charset=ISO-8859-1"},
        {"UTF-8 under a declaration without an encoding under windows-1252",
         {"undeclared-utf8=bare", "undeclared-utf8-label=windows-1252"}, targets, targetsRoot,
         "undeclared-utf8", true, "", plainTargets, "text/xml; charset=windows-1252"},
        {"the answer marked nil", {"whole-answer=nil"}, event, eventRoot, "whole-answer", true,
         "UTF-8", "<event-read-task-response xmlns=\"urn:corvid:test/\"" + instance +
                      " i:nil=\"true\"/>"},
        {"the answer left out", {"whole-answer=left-out"}, targets, targetsRoot, "whole-answer",
         true, "UTF-8", QByteArray()},
        {"the answer marked nil on another operation",
         {"whole-answer=nil", "whole-answer-on=EventReadTask"}, targets, targetsRoot,
         "whole-answer", false, "UTF-8", plainTargets},
        {"the items of every list named item", {"item-name=item"}, targets, targetsRoot,
         "item-name", true, "UTF-8",
         response(targetsResponse,
                  "<exercise-targets><item index=\"0\"><id>23</id><phases>" +
                      QByteArray(phases).replace("phase", "item") + "</phases>" + sport +
                      "</item></exercise-targets>")},
        {"the items of one operation named item, unnumbered",
         {"item-name=item-unnumbered", "item-name-on=StrengthReadTask"}, "StrengthReadTask",
         "strength-read-task-request", "item-name", true, "UTF-8",
         response("strength-read-task-response",
                  "<favourites></favourites><calendar><item><name>Legs</name></item></calendar>")},
        {"a target's phases named item, unnumbered",
         {"item-name=item-unnumbered", "item-name-list=phases"}, targets, targetsRoot,
         "item-name", true, "UTF-8",
         response(targetsResponse,
                  "<exercise-targets><exercise-target index=\"0\"><id>23</id><phases>"
                  "<item><short-name>Easy</short-name></item><item><short-name>Hard</short-name>"
                  "</item></phases>" +
                      sport + "</exercise-target></exercise-targets>")},
        {"items named item in lists of another name", {"item-name=item", "item-name-list=bikes"},
         targets, targetsRoot, "item-name", false, "UTF-8", plainTargets},
        {"the service's version record in the header", {"server-version"}, event, eventRoot,
         "server-version", true, "UTF-8",
         responseWith(eventResponse, QByteArray(),
                      "<server-info><version><major>2</major><minor>4</minor><build>7</build>"
                      "</version></server-info>",
                      "<event><id>7</id>" + eventFields + "</event>")},
        {"a summary after every list's items, empty ones too", {"list-summary"},
         "StrengthReadTask", "strength-read-task-request", "list-summary", true, "UTF-8",
         response("strength-read-task-response",
                  "<favourites><summary><duration>PT0S</duration></summary></favourites>"
                  "<calendar><calendars index=\"0\"><name>Legs</name></calendars><summary>"
                  "<duration>PT1H</duration></summary></calendar>")},
        {"paging after every list's numbered items", {"list-paging"}, targets, targetsRoot,
         "list-paging", true, "UTF-8",
         response(targetsResponse, "<exercise-targets><exercise-target index=\"0\"><id>23</id>"
                                   "<phases>" +
                                       phases + "<page index=\"1\" of=\"1\"/></phases>" + sport +
                                       "</exercise-target><page index=\"1\" of=\"1\"/>"
                                       "</exercise-targets>")},
        {"a newest restating every list's last item", {"newest"}, targets, targetsRoot, "newest",
         true, "UTF-8",
         response(targetsResponse, "<exercise-targets><exercise-target index=\"0\"><id>23</id>"
                                   "<phases>" +
                                       phases +
                                       "<newest><short-name>Hard</short-name></newest></phases>" +
                                       sport +
                                       "</exercise-target><newest><id>23</id></newest>"
                                       "</exercise-targets>")},
        {"the exercise check's last header as a derived class's", {"derived-header"},
         "ExerciseHeadersCheckTask", "exe-check-task-request", "derived-header", true, "UTF-8",
         response("exe-check-task-response",
                  "<exercise-headers><exercise-header><id>1</id><timestamp>"
                  "2030-01-01T07:00:00.000Z</timestamp><name>a</name></exercise-header>"
                  "<manual-exercise-header><id>2</id><timestamp>2030-01-02T07:00:00.000Z"
                  "</timestamp></manual-exercise-header></exercise-headers>")},
        {"a derived header on another operation's list", {"derived-header"}, targets,
         targetsRoot, "derived-header", false, "UTF-8", plainTargets},
        {"a form limited to another operation", {"wrapper=vendor", "wrapper-on=EventReadTask"},
         targets, targetsRoot, "wrapper", false, "UTF-8", plainTargets},
        {"a form limited to this operation",
         {"multi-ref", "multi-ref-on=ExerciseTargetReadTask"}, targets, targetsRoot, "multi-ref",
         true, "UTF-8", multiRefTargets},
    };
    const QByteArray bodyStart = "<soapenv:Body>";
    const QByteArray bodyEnd = "</soapenv:Body>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Habits habits;
        for (const char* name : c.habits) {
            if (name) {
                EXPECT_TRUE(SoapServer::addConnectionHabit(QLatin1String(name), habits)) << name;
            }
        }
        server.setConnectionHabits(habits);
        const QString onOperation =
            QLatin1String(c.shapedBy) + QLatin1Char(':') + QLatin1String(c.word);
        const int shapedBefore = server.repliesShaped(QLatin1String(c.shapedBy));
        const int onOperationBefore = server.repliesShaped(onOperation);
        const std::pair<QByteArray, QByteArray> reply = posted(email, c.word, c.root);
        server.setConnectionHabits(Habits{});
        EXPECT_EQ(reply.first, QByteArray(c.contentType));
        const QByteArray& body = reply.second;
        const QByteArray declaration =
            !c.encoding    ? QByteArray()
            : !*c.encoding ? QByteArray("<?xml version=\"1.0\"?>")
                           : QByteArray("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>";
        EXPECT_TRUE(body.startsWith(declaration + "<soapenv:Envelope"))
            << body.left(60).toStdString();
        const int from = body.indexOf(bodyStart) + bodyStart.size();
        EXPECT_EQ(body.mid(from, body.lastIndexOf(bodyEnd) - from).toStdString(),
                  c.content.toStdString());
        EXPECT_EQ(server.repliesShaped(QLatin1String(c.shapedBy)), shapedBefore + int(c.shaped));
        EXPECT_EQ(server.repliesShaped(onOperation), onOperationBefore + int(c.shaped));
    }
}

// The items of a list inside a vendor's element or an element of the
// service's namespace the client does not know, the answer's fields inside
// such an element, or a list written SOAP-encoded, an "href" to a
// "multiRef" that holds its items: no reply so written says what the list
// or the answer holds (syncUnderReaderForms). A save so answered goes to
// its check; the Pipit's check answered plainly, its run ends as the plain
// one.
TEST_F(ReplyDialects, ListItemsInAWrapperOrBehindAReferenceAreNoAnswer) {
    syncUnderReaderForms({
        {"a vendor's wrapper around every list's items", namedHabits({"wrapper=vendor"}),
         "wrapper", {}, everyModelAndTheIbis},
        {"an unknown wrapper of the service's namespace around every list's items",
         namedHabits({"wrapper=own"}), "wrapper", {}, everyModelAndTheIbis},
        {"every list SOAP-encoded", namedHabits({"multi-ref"}), "multi-ref", {},
         everyModelAndTheIbis},
        {"the tests check's items in a vendor's wrapper",
         namedHabits({"wrapper=vendor", "wrapper-on=TestsCheckTask"}), "wrapper", {}, {0}},
        {"the planned targets in a vendor's wrapper",
         namedHabits({"wrapper=vendor", "wrapper-on=ExerciseTargetReadTask"}), "wrapper", {},
         {1}},
        {"the event read's answer in a wrapper",
         namedHabits({"wrapper=answer", "wrapper-on=EventReadTask"}), "wrapper", {}, {1}},
        {"the strength workouts in an unknown wrapper",
         namedHabits({"wrapper=own", "wrapper-on=StrengthReadTask"}), "wrapper", {}, {4}},
        {"the saved days SOAP-encoded",
         namedHabits({"multi-ref", "multi-ref-on=ActivitySaveTask"}), "multi-ref", {2}, {5}},
    });
}

// The items of a list under a name the client does not give them, "item"
// as another stack names array items, with their index or without it, on
// every operation or on one, in one kind of list, beside a newer version's
// summary and count too: no reply so written says what the list holds,
// never an empty list (syncUnderReaderForms), whether its items carry what
// tells them apart or not. The exercise check's headers so written leave no
// exercise saved again, the planned targets and the strength workouts none
// written to the unit, and a target's phases never reach it as a target
// without them.
TEST_F(ReplyDialects, ListItemsUnderAnotherNameAreNoAnswer) {
    syncUnderReaderForms({
        {"the items of every list named item", namedHabits({"item-name=item"}), "item-name", {},
         {1, 4, 6}},
        {"the items of every list named item, unnumbered",
         namedHabits({"item-name=item-unnumbered"}), "item-name", {}, {0, 7, 8}},
        {"the exercise check's headers named item, unnumbered",
         namedHabits({"item-name=item-unnumbered", "item-name-on=ExerciseHeadersCheckTask"}),
         "item-name", {}, {0, 1}},
        {"the planned targets named item",
         namedHabits({"item-name=item", "item-name-on=ExerciseTargetReadTask"}), "item-name", {},
         {7}},
        {"a target's phases named item, unnumbered",
         namedHabits({"item-name=item-unnumbered", "item-name-list=phases"}), "item-name", {},
         {1, 7}},
        {"the strength workouts named item, unnumbered",
         namedHabits({"item-name=item-unnumbered", "item-name-on=StrengthReadTask"}),
         "item-name", {}, {8}},
        {"every list's items named item beside a newer version's summary and count",
         namedHabits({"item-name=item-unnumbered", "sub-records", "unknown-field"}), "item-name",
         {}, {6}},
    });
    for (const char* word : {"ExerciseHeadersCheckTask", "ExerciseTargetReadTask",
                             "StrengthReadTask"})
        EXPECT_GT(server.repliesShaped(QLatin1String("item-name:") + QLatin1String(word)), 0)
            << word;
}

// A newer service's count after the items of a list that carry no index:
// where the items are named like their list (the strength workouts), the
// count is no item, and every run ends as the plain one
// (syncUnderReaderForms): no empty workout is written to the unit.
TEST_F(ReplyDialects, ACountAfterUnnumberedItemsIsNoItem) {
    syncUnderReaderForms({
        {"a count after the unnumbered items of every list", namedHabits({"unnumbered-count"}),
         "unnumbered-count", everyModelAndTheIbis, {}},
    });
}

// A field written twice in a record says no one value: the reply is no
// answer (syncUnderReaderForms), whichever record it is in.
TEST_F(ReplyDialects, AFieldWrittenTwiceIsNoAnswer) {
    syncUnderReaderForms({
        {"the first field of every record twice", namedHabits({"field-twice"}), "field-twice",
         {}, everyModelAndTheIbis},
        {"the exercise headers' ids twice",
         namedHabits({"field-twice", "field-twice-on=ExerciseHeadersCheckTask"}), "field-twice",
         {}, {0}},
        {"the event's id twice", namedHabits({"field-twice", "field-twice-on=EventReadTask"}),
         "field-twice", {}, {1}},
        {"a strength workout's name twice",
         namedHabits({"field-twice", "field-twice-on=StrengthReadTask"}), "field-twice", {},
         {4}},
        {"the cancellation's answer twice",
         namedHabits({"field-twice", "field-twice-on=CancellationReadTask"}), "field-twice", {},
         {5}},
    });
}

// The keys of enumerations: with white space around them they read as the
// keys (the user's units, gender and activity level, the targets' sports,
// ...); in lower case or unknown to the client they make the reply no
// answer, never a first key saved back over the web's value
// (syncUnderReaderForms). The Ibis's replies hold no enumeration.
TEST_F(ReplyDialects, EnumerationsAreReadByTheirKeys) {
    const std::vector<int> withKeys{0, 2, 3, 4};
    syncUnderReaderForms({
        {"keys with white space around", namedHabits({"enum-keys=spaced"}), "enum-keys",
         withKeys, {}},
        {"keys in lower case", namedHabits({"enum-keys=lower-case"}), "enum-keys", {},
         withKeys},
        {"keys the client does not know", namedHabits({"enum-keys=unknown"}), "enum-keys", {},
         withKeys},
        {"a target's sport unknown",
         namedHabits({"enum-keys=unknown", "enum-keys-on=ExerciseTargetReadTask"}), "enum-keys",
         {}, {1}},
    });
}

// UTF-8 under "charset=utf-8" whose XML declaration says ISO-8859-1: the
// bytes are valid UTF-8 and read so, the Herons' event too, whose name goes
// beyond ASCII; every unit's runs end as the plain ones, with the event's
// name as the service holds it (syncUnderReaderForms).
TEST_F(ReplyDialects, UTF8UnderADeclarationOfLatin1IsReadAsUTF8) {
    syncUnderReaderForms({
        {"a declaration that says ISO-8859-1", namedHabits({"charset-disagrees"}),
         "charset-disagrees", {0, 1, 2, 3, 4, 5}, {}},
    });
}

} // namespace
