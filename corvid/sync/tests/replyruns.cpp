// What the tests of whole runs against a web service that writes its
// replies in another form share (see replyruns.h).
#include "corvid/sync/tests/replyruns.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/curlewdemo.h"
#include "tools/orvod-sim/dunlin.h"
#include "tools/orvod-sim/dunlindemo.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/finchdemo.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/herondemo.h"
#include "tools/orvod-sim/heronsamples.h"
#include "tools/orvod-sim/ibis.h"
#include "tools/orvod-sim/ibisdemo.h"
#include "tools/orvod-sim/wren.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace ReplyRunTest {

using SyncRunTest::PhaseRun;

namespace {

// Builds 59 zero bytes and copies five bytes in from index 2, so the release fills indexes 2 to 5
// and the file count lands at index 6. heronIdentification(2) therefore ends its non-zero part
// with 02 at index 6. The count is a single byte, which caps it at 255, and it should match the
// number of files the device really holds.
orvodsim::Bytes heronIdentification(std::uint8_t files) {
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, files};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    return identification;
}

// A Heron with many one-minute exercises, one a day, and two fitness
// results.
std::shared_ptr<orvodsim::Device> manyExercisesHeron() {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    heron->hold(1, SyncKit::twoHeronFitnessResults());
    std::vector<orvodsim::Bytes> files;
    // Days run 1 to 28 so that the date exists in whatever month it falls: i = 27 gives 28 June
    // 2025, i = 28 gives 1 July. The month stays within the year as long as heronExercises is at
    // most 196. One start per day keeps the exercises distinct, which expectNothingHeldTwice
    // relies on when it counts start times.
    for (int i = 0; i < heronExercises; ++i)
        files.push_back(orvodsim::heronfile::example(1, 0, 60, false,
                                                     {2025, 6 + i / 28, i % 28 + 1, 7, 30, 0}));
    heron->setFiles(files);
    return heron;
}

// The demo's Ibis, reserved for a pupil whose period began on the 12th.
std::shared_ptr<orvodsim::Device> reservedIbis() {
    // The demo hands over its device through release(), and the shared pointer becomes its owner.
    // The cast is unchecked, so it holds only while ibisDemo makes an IbisDevice; the concrete
    // type is needed for setProgram and setIdentifier below.
    std::shared_ptr<orvodsim::IbisDevice> ibis(
        static_cast<orvodsim::IbisDevice*>(orvodsim::ibisDemo(orvodsim::Mount()).release()));
    ibis->setProgram(orvodsim::ibis::packProgram(orvodsim::Civil{2026, 12, 12, 7, 0, 0}));
    orvodsim::Bytes pupil(16, 0);
    pupil[14] = 4;
    pupil[15] = 2;
    ibis->setIdentifier(pupil);
    return ibis;
}

// A Curlew-family unit of the second generation, release 20683.
const orvodsim::Bytes curlewIdentification{0x00, 0x00, 0x83, 0x06, 0x02, 0x00, 0x02};

// A tempo run, a rowing session for a sport no unit knows, and hill
// repeats whose phases are guided by heart rate, by speed or not at all and
// end after a time, after 2,000 m ("Climb") or by hand ("Down", which has
// no limit and takes the rider back to the climb four times).
QList<QByteArray> plannedWithHillRepeats() {
    // The next-phase of "Down" is the index of a phase, so 1 points back at "Climb". The targets
    // differ on purpose in what they carry: the rowing session has no hash, timestamp or phases,
    // and the hill repeats have a distance where the others have a duration. In the name, the
    // escape before "gel" ends by itself because g is no hex digit.
    return {"<exercise-target><id>21</id><hash>305419896</hash><name>Tempo run</name>"
            "<timestamp>2026-12-20T07:00:00.000Z</timestamp><duration>PT40M</duration>"
            "<description>Easy 10 min\nTempo 20 min\nEasy 10 min</description><sport>"
            "<name>Running</name><sport-type>RUNNING</sport-type><speed-unit>PACE</speed-unit>"
            "</sport></exercise-target>",
            "<exercise-target><id>22</id><name>Rowing</name><duration>PT1H</duration><sport>"
            "<name>Rowing</name><sport-type>MISC</sport-type></sport></exercise-target>",
            "<exercise-target><id>23</id><hash>1164413355</hash><name>H\xc3\xbcgel repeats</name>"
            "<timestamp>2026-12-22T16:00:00.000Z</timestamp><distance>40000</distance><phases>"
            "<phase index=\"0\"><short-name>Warm up</short-name><limit><heart-rate-limit>"
            "<lower>100</lower><upper>130</upper></heart-rate-limit></limit><ending-condition>"
            "<duration-ending-condition><duration>PT15M</duration></duration-ending-condition>"
            "</ending-condition></phase><phase index=\"1\"><short-name>Climb</short-name>"
            "<limit><heart-rate-limit><lower>150</lower><upper>250</upper></heart-rate-limit>"
            "</limit><ending-condition><distance-ending-condition><distance>2000</distance>"
            "</distance-ending-condition></ending-condition></phase><phase index=\"2\">"
            "<short-name>Down</short-name><repetitions>4</repetitions><next-phase>1</next-phase>"
            "<ending-condition><manual-ending-condition><duration>PT5M</duration>"
            "</manual-ending-condition></ending-condition></phase><phase index=\"3\">"
            "<short-name>Cool down</short-name><limit><speed-limit><lower>18</lower>"
            "<upper>24</upper></speed-limit></limit><ending-condition>"
            "<duration-ending-condition><duration>PT10M</duration></duration-ending-condition>"
            "</ending-condition></phase></phases><sport><name>Cycling 2</name>"
            "<sport-type>CYCLING</sport-type><speed-unit>SPEED</speed-unit></sport>"
            "</exercise-target>"};
}

// A race planned in Japanese: its name, description, phases and sport
// named in CJK beside Latin words and numbers.
QList<QByteArray> plannedInCjk() {
    // The text is UTF-8 written as byte escapes, and some line breaks fall inside a character.
    // Adjacent literals are joined by the compiler, so the bytes meet again; keep their order when
    // rewrapping. Where a Latin word follows an escape, the space between them also ends the
    // escape.
    return {"<exercise-target><id>31</id><name>\xe6\x9d\xb1\xe4\xba\xac\xe3\x83\x9e\xe3\x83\xa9"
            "\xe3\x82\xbd\xe3\x83\xb3 2027</name><timestamp>2026-12-21T07:00:00.000Z</timestamp>"
            "<duration>PT50M</duration><description>\xe3\x82\xa6\xe3\x82\xa9\xe3\x83\xbc\xe3\x83"
            "\xa0\xe3\x82\xa2\xe3\x83\x83\xe3\x83\x97 10 min\n\xe5\xa4\xa7\xe4\xbc\x9a\xe3"
            "\x83\x9a\xe3\x83\xbc\xe3\x82\xb9 40 min</description><phases><phase index=\"0\">"
            "<short-name>\xe6\xba\x96\xe5\x82\x99 Warm</short-name><limit><heart-rate-limit>"
            "<lower>100</lower><upper>130</upper></heart-rate-limit></limit><ending-condition>"
            "<duration-ending-condition><duration>PT10M</duration></duration-ending-condition>"
            "</ending-condition></phase><phase index=\"1\"><short-name>\xe6\x9c\xac\xe7\x95\xaa "
            "Race</short-name><ending-condition><manual-ending-condition><duration>PT40M"
            "</duration></manual-ending-condition></ending-condition></phase></phases><sport>"
            "<name>\xe3\x83\xa9\xe3\x83\xb3\xe3\x83\x8b\xe3\x83\xb3\xe3\x82\xb0</name>"
            "<sport-type>RUNNING</sport-type></sport></exercise-target>"};
}

// Where what an account holds names its active program.
const QLatin1String programLine("\nprogram: ");

} // namespace

// The position of a case in this list is its identity: syncUnderReaderForms looks up the index in
// each form's asPlain and fails lists, so 0 is the Heron with many exercises and 5 the reserved
// Ibis. Add new cases at the end, or the lists of the forms point at other units. The make
// functions build a new device on each call, so no run inherits the state of a unit from an
// earlier mount.
std::vector<UnitCase> unitCases() {
    return {
        {"Heron with many exercises", manyExercisesHeron, 1, 7, heronIdentification(heronExercises),
         nullptr, false},
        {"demo Heron", [] { return std::shared_ptr<orvodsim::Device>(orvodsim::heronDemo({})); }, 1,
         7, heronIdentification(2), nullptr, false},
        {"Pipit",
         [] {
             auto pipit = std::make_shared<orvodsim::CurlewDevice>(
                 orvodsim::CurlewDevice::Model::Pipit);
             // The first of these days, 10 March 2011, is also the day useAccount puts on every
             // account, so this unit brings one day the service already holds and one it does not.
             pipit->setActivities(orvodsim::curlew::packActivities(
                 {{{2011, 3, 10}, 2, 45, 300}, {{2011, 3, 11}, 1, 0, 200}}));
             return std::shared_ptr<orvodsim::Device>(pipit);
         },
         0, 0, orvodsim::CurlewDevice::identification({0, 0, 1, 0}, 0), nullptr, false},
        {"demo Siskin",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::siskinDemo(orvodsim::Mount())); },
         0, 2, curlewIdentification, nullptr, false},
        {"demo Dunlin",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::dunlinDemo(orvodsim::Mount())); },
         0, 3, curlewIdentification, nullptr, false},
        // Its period seen by the service's time, the 14th: the days before
        // it are history the unit clears once the service holds them.
        {"reserved Ibis", reservedIbis, 0, 8,
         orvodsim::IbisDevice::identification({0x03, 0x02, 0x01, 0x00}, 3),
         [](SoapServer::Server& server, const QString& email) {
             // The program of reservedIbis starts on the 12th, so with the service's clock at the
             // 14th there are days of the period that already lie in the past.
             server.setWatchTime(email, QStringLiteral("2026-12-14T10:15:00.000Z"));
             server.setTeaching(email, true, QStringLiteral("C7"));
         },
         true},
        {"demo Finch",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::DemoFinch()); }, 1, 6,
         orvodsim::FinchDevice::identification(orvodsim::DemoFinchRelease, 3), nullptr, false},
        // Its targets' phases guided or not, ended by time, by distance and
        // by hand.
        {"Heron with many exercises and hill repeats", manyExercisesHeron, 1, 7,
         heronIdentification(heronExercises),
         [](SoapServer::Server& server, const QString& email) {
             // Runs after useAccount has set its three plain targets, and takes their place. The
             // same holds for the other cases that set targets here.
             server.setExerciseTargets(email, plannedWithHillRepeats());
         },
         false},
        {"Dunlin with workouts named beyond ASCII",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::dunlinDemo(orvodsim::Mount())); },
         0, 3, curlewIdentification,
         [](SoapServer::Server& server, const QString& email) {
             server.setStrengthWorkouts(email, {QStringLiteral("R\u00fccken & Schultern")},
                                        {QStringLiteral("Bauch \u00fcben")});
         },
         false},
        {"demo Heron with a race planned in CJK",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::heronDemo({})); }, 1, 7,
         heronIdentification(2),
         [](SoapServer::Server& server, const QString& email) {
             server.setExerciseTargets(email, plannedInCjk());
         },
         false},
        // The target read answers an empty list.
        {"demo Heron of an account that plans no target",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::heronDemo({})); }, 1, 7,
         heronIdentification(2),
         [](SoapServer::Server& server, const QString& email) {
             server.setExerciseTargets(email, {});
         },
         false},
        {"Wren", [] { return std::make_shared<orvodsim::WrenDevice>(); }, 0, 5,
         orvodsim::WrenDevice::identification(26182, 0, 4), nullptr, false},
    };
}

// No exercise, test or day held twice; the days are not looked at for a
// unit that sends its period unasked (the service keeps the day it got
// last).
void expectNothingHeldTwice(const SoapServer::Server& server, const QString& email,
                            bool sendsItsPeriod) {
    // Each check puts the keys into a set and compares sizes: a key held twice makes the set
    // smaller than the list. Exercises are told apart by their start time alone, tests by their
    // whole record.
    QSet<QDateTime> starts;
    for (const SoapServer::StoredExercise& exercise : server.exercises(email))
        starts.insert(exercise.timestamp);
    EXPECT_EQ(starts.size(), server.exercises(email).size());
    const QList<QByteArray> tests = server.tests(email);
    EXPECT_EQ(QSet<QByteArray>(tests.begin(), tests.end()).size(), tests.size());
    if (sendsItsPeriod)
        return;
    // The key is 16 characters from the start of the tag: six for "<date>" and ten for the day, as
    // in "<date>2011-03-10". Whatever else the record says is ignored, so two records of one day
    // count as a duplicate even if their contents differ.
    QSet<QByteArray> days;
    for (const QByteArray& record : server.activities(email))
        days.insert(record.mid(record.indexOf("<date>"), 16));
    EXPECT_EQ(days.size(), server.activities(email).size());
}

// The log is reached through the concrete class, so each model needs its own branch; a new device
// class without one fails the test and yields an empty list. The result is the whole log of the
// device in order, not that of one run; sentRun cuts out the part it needs.
UnitRequests unitRequests(const orvodsim::Device& device) {
    std::vector<orvodsim::Logged> log;
    if (const auto* heron = dynamic_cast<const orvodsim::HeronDevice*>(&device))
        log = heron->log();
    else if (const auto* curlew = dynamic_cast<const orvodsim::CurlewDevice*>(&device))
        log = curlew->log();
    else if (const auto* dunlin = dynamic_cast<const orvodsim::DunlinDevice*>(&device))
        log = dunlin->log();
    else if (const auto* ibis = dynamic_cast<const orvodsim::IbisDevice*>(&device))
        log = ibis->log();
    else if (const auto* finch = dynamic_cast<const orvodsim::FinchDevice*>(&device))
        log = finch->log();
    else if (const auto* wren = dynamic_cast<const orvodsim::WrenDevice*>(&device))
        log = wren->log();
    else
        ADD_FAILURE() << "a unit of no known model";
    UnitRequests requests;
    // A request becomes one string, the code in decimal, a space and the payload in hex, so that
    // lists of them can be compared, put in a set and printed when a check fails.
    for (const orvodsim::Logged& logged : log)
        requests.push_back(std::to_string(logged.code) + ' ' + orvodsim::hex(logged.payload));
    return requests;
}

// A name that addConnectionHabit does not accept fails the test and is shown, but the remaining
// names are still added. Without that check a misspelt habit would leave the replies unshaped and
// the run would look like a plain one.
Habits namedHabits(std::initializer_list<const char*> names) {
    Habits habits;
    for (const char* name : names)
        EXPECT_TRUE(SoapServer::addConnectionHabit(QString::fromLatin1(name), habits)) << name;
    return habits;
}

HRMLocal* ReplyRuns::mount(const UnitCase& unit) {
    // The old service is destroyed before the new one is built; the assignment alone would build
    // the new one first and let both exist for a moment. It also goes before m_device lets go of
    // the old device.
    m_units.reset();
    m_units = std::make_unique<SyncKit::Service>();
    m_device = unit.make();
    return m_units->mountShared(m_device, unit.linkType, unit.monitorType, 1,
                                {0x0f, 0x31, 0x01}, unit.identification);
}

// Creates the account on the server and stores the same email and password as the session
// credentials, so the account set up last is the one the next run signs in with. The password in
// both calls has to stay the same. Callers that need other contents set them after this call.
QString ReplyRuns::useAccount(const QString& email) {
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

// The day is counted from today, so the event stays 30 days ahead whenever the tests run. The name
// is escaped because it is pasted into markup: "A & B" is stored as "A &amp; B".
void ReplyRuns::holdEvent(const QString& email, const QString& name) {
    server.setEvent(email, "<id>7</id><date>" +
                               QDate::currentDate().addDays(30).toString(Qt::ISODate).toUtf8() +
                               "</date><name>" + name.toHtmlEscaped().toUtf8() + "</name>");
}

// Turns what the account holds into text that can be compared between accounts and between runs.
// Whatever differs without meaning is taken out: the email becomes a fixed word, and the times of
// updates and last changes are dropped.
QString ReplyRuns::held(const QString& email) const {
    QString state = server.state(email);
    state.replace(email, QStringLiteral("<account>"));
    state.remove(QRegularExpression(QStringLiteral("<updated>[^<]*</updated>")));
    // Cuts up to the next space, comma or line break, so "last-change 2025-01-01T00:00:00.000Z, x"
    // becomes ", x" and the text after the time is kept.
    state.remove(QRegularExpression(QStringLiteral("last-change [^ ,\\n]*")));
    const QList<QByteArray> saved = server.savedPrograms(email);
    // The saved programs still list one that is no longer active, so the last of them counts only
    // while the account has a current program.
    const QString program = server.currentProgram(email).isEmpty() || saved.isEmpty()
                                ? QStringLiteral("none")
                                : QString::fromUtf8(saved.last());
    // The order matters: holding replaces what stands between the activities heading and
    // programLine, and withoutProgram replaces everything from programLine on.
    return state + QStringLiteral("\nactivities:\n") +
           QString::fromUtf8(server.activities(email).join('\n')) + programLine + program;
}

// Lets a test compare accounts whose difference in the active program does not matter. It expects
// text made by held, and gives it the same ending held writes for an account with no program.
QString ReplyRuns::withoutProgram(const QString& held) {
    return held.left(held.indexOf(programLine)) + programLine + QStringLiteral("none");
}

PhaseRun ReplyRuns::runAll(HRMLocal* unit) {
    PhaseRun ran = SyncRunTest::runPhases(unit, DataSynchronizerFactory().createPhases(unit),
                                          "SLOT_yes");
    EXPECT_TRUE(ran.ended);
    return ran;
}

// Must be called after the run and before the next one on the same account, since it reads the
// account as it is now. The two program counts are not reduced by those of earlier runs, so they
// compare only with an account that has had equally many runs.
ReplyRuns::Run ReplyRuns::ended(const PhaseRun& ran, const QString& email) const {
    return {ran.run->processState(), ran.run->phaseResults(), held(email),
            {int(server.savedPrograms(email).size()), server.programsRemoved(email)}};
}

// The strictest comparison of two ends: besides the state it wants equal numbers of programs saved
// and removed, which shows a program saved twice even if the account holds the same in the end.
// The held text is compared as std::string so that a failure prints it readably.
void ReplyRuns::expectSame(const Run& got, const Run& plain) {
    EXPECT_EQ(got.end, plain.end);
    EXPECT_EQ(got.results, plain.results);
    EXPECT_EQ(got.held.toStdString(), plain.held.toStdString());
    EXPECT_EQ(got.programSteps, plain.programSteps);
}

QString ReplyRuns::newAccount(const char* name) {
    // The lowest marker is filled first, so the name goes to %0 and the counter to %1: the first
    // account made for "form" begins with "form-1". The counter rises with each call, so no two
    // accounts of one fixture share data.
    return useAccount(
        QStringLiteral("%0-%1@example.com").arg(QLatin1String(name)).arg(++m_accounts));
}

// Fills the account in layers, later ones overriding earlier ones: the contents of useAccount,
// then the user, workouts and an event with non-ASCII letters, then what the unit case wants, then
// what the test adds through accountAdds. Plain and shaped runs both get their accounts here;
// their results can be compared only because both start from the same contents.
QString ReplyRuns::preparedAccount(const UnitCase& unitCase) {
    const QString email = newAccount("form");
    server.setUser(email, "<units>IMPERIAL</units><gender>FEMALE</gender>"
                          "<activity-level>HIGH</activity-level><hr-max>180</hr-max>"
                          "<birthday>1985-03-04</birthday>"
                          "<last-change>2025-01-01T00:00:00.000Z</last-change>");
    server.setStrengthWorkouts(email, {QStringLiteral("Legs")}, {QStringLiteral("Core")});
    holdEvent(email, QStringLiteral("K\u00f6ln-Marathon Stra\u00dfe"));
    if (unitCase.prepare)
        unitCase.prepare(server, email);
    if (accountAdds)
        accountAdds(server, email);
    return email;
}

// For a unit that sends its period unasked the service may hold the same record several times
// under different ids. This gives the text of held with the ids removed and repeats dropped, so
// records that differ only in id 5 and id 9 appear once, at the place of the first. Records that
// differ in anything else both stay. For other units the text of held is returned as it is.
QString ReplyRuns::holding(const UnitCase& unitCase, const QString& email) const {
    const QString state = held(email);
    if (!unitCase.sendsItsPeriod)
        return state;
    const QLatin1String activities("\nactivities:\n");
    const int from = state.indexOf(activities);
    const int to = state.indexOf(programLine);
    QStringList days;
    for (const QByteArray& record : server.activities(email)) {
        const QString day = QString::fromUtf8(record).remove(
            QRegularExpression(QStringLiteral("<id>[^<]*</id>")));
        if (!days.contains(day))
            days << day;
    }
    return state.left(from + activities.size()) + days.join(QLatin1Char('\n')) + state.mid(to);
}

// Units other than an Ibis count as 0, so comparing the number before and after a run holds for
// them without a special case.
std::size_t ReplyRuns::erasures() const {
    const auto* ibis = dynamic_cast<const orvodsim::IbisDevice*>(&device());
    return ibis ? ibis->erasures().size() : 0;
}

// The device's log goes on growing from run to run, so its length is taken first and the entries
// up to there are skipped: with 40 before and 65 after, the run's own requests are the last 25.
// The held text from ended is replaced by that of holding, which also suits units that send their
// period unasked.
ReplyRuns::Sent ReplyRuns::sentRun(HRMLocal* unit, const UnitCase& unitCase, const QString& email) {
    const std::size_t before = unitRequests(device()).size();
    const PhaseRun ran = runAll(unit);
    Run run = ended(ran, email);
    run.held = holding(unitCase, email);
    const UnitRequests all = unitRequests(device());
    return {run, UnitRequests(all.begin() + std::ptrdiff_t(before), all.end())};
}

// Leaves out the program counts that expectSame compares. After a failed run and its repeat, a
// program may have been saved or removed more often than in the plain runs although the account
// ends up the same.
void ReplyRuns::expectSameEnd(const Run& got, const Run& plain) {
    EXPECT_EQ(got.end, plain.end);
    EXPECT_EQ(got.results, plain.results);
    EXPECT_EQ(got.held.toStdString(), plain.held.toStdString());
}

// Guards against a test that passes because its habit never applied: the server counts shaped
// replies under "habit:word", and each of these counts must be above zero.
void ReplyRuns::expectShapedOn(const char* habit,
                               std::initializer_list<const char*> words) const {
    for (const char* word : words)
        EXPECT_GT(server.repliesShaped(
                      QStringLiteral("%1:%2").arg(QLatin1String(habit), QLatin1String(word))),
                  0)
            << habit << " on " << word;
}

// For each unit some form names, two plain runs on a fresh account give the measure. Each form
// then gets its own mount and account and two runs under its habits. A form in asPlain must end
// like the plain runs and ask the same of the unit. A form in fails must make the run fail without
// harm, and a plain run afterwards must put the account right. If a form names the unit in both
// lists, fails decides.
void ReplyRuns::syncUnderReaderForms(const std::vector<ReaderForm>& forms) {
    const std::vector<UnitCase> units = unitCases();
    for (int u = 0; u < int(units.size()); ++u) {
        const UnitCase& unitCase = units[u];
        const auto names = [u](const std::vector<int>& list) {
            return std::find(list.begin(), list.end(), u) != list.end();
        };
        // A unit no form names is skipped before its plain runs, which would otherwise be made for
        // nothing.
        if (std::none_of(forms.begin(), forms.end(), [&names](const ReaderForm& form) {
                return names(form.asPlain) || names(form.fails);
            }))
            continue;
        SCOPED_TRACE(unitCase.what);
        std::vector<Sent> plain;
        HRMLocal* unit = mount(unitCase);
        ASSERT_NE(unit, nullptr);
        const QString plainEmail = preparedAccount(unitCase);
        // The first run meets an account that has nothing from this unit yet, the second one that
        // already holds the first run's data. Both are kept, since a shaped run is compared with
        // the plain run of the same round.
        for (int round = 0; round < 2; ++round) {
            plain.push_back(sentRun(unit, unitCase, plainEmail));
            expectNothingHeldTwice(server, plainEmail, unitCase.sendsItsPeriod);
            const Corvid::SyncProcessState end = plain.back().run.end;
            EXPECT_TRUE(end == Corvid::PROCESS_DONE ||
                        end == Corvid::PROCESS_DONE_WITH_MESSAGES)
                << int(end);
        }
        // The requests of both rounds together, without order or number: a failing run may stop
        // early, but what it does ask must be something a plain run asks too.
        const std::set<std::string> plainRequests = [&plain] {
            std::set<std::string> requests;
            for (const Sent& sent : plain)
                requests.insert(sent.unit.begin(), sent.unit.end());
            return requests;
        }();
        // The runs under each form, for the forms that end as it does.
        std::map<std::string, std::vector<Sent>> formRuns;
        // The order of the forms matters: one that has endsAs compares itself with runs already in
        // formRuns, so the form it names has to come earlier and has to name this unit as well.
        for (const ReaderForm& form : forms) {
            const bool fails = names(form.fails);
            if (!fails && !names(form.asPlain))
                continue;
            SCOPED_TRACE(form.what);
            unit = mount(unitCase);
            ASSERT_NE(unit, nullptr);
            const QString email = preparedAccount(unitCase);
            const QString shapedBy = QLatin1String(form.shapedBy);
            const QString saveShapedBy = shapedBy + QLatin1String(":ActivitySaveTask");
            const int shapedBefore = server.repliesShaped(shapedBy);
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round == 0 ? "first run" : "second run");
                // All counters are read just before the run because the server and the device
                // count on across rounds; the checks below look at the difference this run made.
                const QString heldBefore = holding(unitCase, email);
                const int shapedBeforeRun = server.repliesShaped(shapedBy);
                const int saveShapedBefore = server.repliesShaped(saveShapedBy);
                const std::size_t erasedBefore = erasures();
                // The habits are in force for this run alone. Clearing them straight after is what
                // makes the later runs on this account, and the plain runs of the next unit,
                // plain.
                server.setConnectionHabits(form.habits);
                const Sent got = sentRun(unit, unitCase, email);
                server.setConnectionHabits(Habits{});
                expectNothingHeldTwice(server, email, unitCase.sendsItsPeriod);
                formRuns[form.what].push_back(got);
                if (form.endsAs) {
                    // An unknown name creates an empty list here, so the size check reports it and
                    // the next condition keeps the index in range.
                    const std::vector<Sent>& as = formRuns[form.endsAs];
                    EXPECT_EQ(as.size(), 2u) << "ends as " << form.endsAs;
                    if (as.size() > std::size_t(round)) {
                        expectSame(got.run, as[round].run);
                        EXPECT_EQ(got.unit, as[round].unit);
                    }
                }
                if (!fails) {
                    expectSame(got.run, plain[round].run);
                    EXPECT_EQ(got.unit, plain[round].unit);
                    continue;
                }
                // The form changed no reply in this run, for instance because the run had no call
                // of that kind to make, so there was nothing to fail on and it must end as the
                // plain run does. The program counts are left out, as an earlier failed round may
                // have changed them.
                if (server.repliesShaped(shapedBy) == shapedBeforeRun) {
                    expectSameEnd(got.run, plain[round].run);
                    continue;
                }
                EXPECT_EQ(got.run.end, Corvid::PROCESS_FAILED);
                for (const std::string& request : got.unit)
                    EXPECT_EQ(plainRequests.count(request), 1u)
                        << "asked of the unit: " << request;
                // If the reply to saving the activities was among those shaped, the unit must not
                // have erased anything in this run: it would be clearing days without an answer
                // that could be read.
                if (server.repliesShaped(saveShapedBy) > saveShapedBefore) {
                    EXPECT_EQ(erasures(), erasedBefore);
                }
                // Checked for the second run alone. By then the account is already complete, so a
                // failing run must leave it unchanged; the first one may have stored part of its
                // data before it failed.
                if (round == 1) {
                    EXPECT_EQ(holding(unitCase, email).toStdString(), heldBefore.toStdString());
                }
                // A plain run after it brings the account where the
                // plain runs left it, and after a second run it ends as
                // the second plain run did.
                const Sent after = sentRun(unit, unitCase, email);
                expectNothingHeldTwice(server, email, unitCase.sendsItsPeriod);
                // After the first round only the held text is compared, because the failed run may
                // already have stored some of the data, and the results then need not match those
                // of a run that started from nothing.
                if (round == 1)
                    expectSameEnd(after.run, plain[round].run);
                else
                    EXPECT_EQ(after.run.held.toStdString(), plain[round].run.held.toStdString());
            }
            if (!fails) {
                // One more run without habits must end like the second plain run, which shows that
                // the shaped runs left nothing behind that changes a later sync.
                expectSameEnd(sentRun(unit, unitCase, email).run, plain[1].run);
            }
            // The runs met the form: it is what they were synced under.
            EXPECT_GT(server.repliesShaped(shapedBy), shapedBefore);
        }
    }
}

} // namespace ReplyRunTest
