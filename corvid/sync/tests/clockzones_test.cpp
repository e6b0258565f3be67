// Whole runs of a Heron whose exercises and fitness results were taken in
// the hours that this computer's zone skips or passes twice, under
// Europe/Berlin and America/New_York, three runs each: the unit's clock
// knows no zone, so every exercise keeps the start it was recorded with and
// is held once, as is every fitness result, and a held exercise without a
// start holds none of them. And whole runs under the same zones whose
// replies set the unit's clock from the service's clock, written as the
// local clock with "Z" or as the instant with the zone's offset: either
// way the unit shows this computer's local time.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/tests/localzone.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/tests/syncrun.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronsamples.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace SyncRunTest;

// Exercises at the hour Berlin skips, the one it passes twice, the same
// for New York, and an ordinary morning; the unit's clock as recorded.
const orvodsim::heronfile::Moment clockZoneStarts[] = {{2025, 3, 30, 2, 30, 0},
                                                       {2025, 10, 26, 2, 30, 0},
                                                       {2025, 3, 9, 2, 30, 0},
                                                       {2025, 11, 2, 1, 30, 0},
                                                       {2025, 6, 1, 7, 30, 0}};
const char* const clockZoneStartTexts[] = {"2025-03-30T02:30:00.000Z", "2025-10-26T02:30:00.000Z",
                                           "2025-03-09T02:30:00.000Z", "2025-11-02T01:30:00.000Z",
                                           "2025-06-01T07:30:00.000Z"};

std::shared_ptr<orvodsim::Device> clockZoneHeron() {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    heron->hold(1, SyncKit::heronFitnessResults(
                       {{2025, 3, 30, 2, 30, 48}, {2025, 11, 2, 1, 30, 52}}));
    std::vector<orvodsim::Bytes> files;
    for (const orvodsim::heronfile::Moment& start : clockZoneStarts)
        files.push_back(orvodsim::heronfile::example(1, 0, 60, false, start));
    heron->setFiles(files);
    return heron;
}

orvodsim::Bytes clockZoneHeronIdentification(std::uint8_t files) {
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, files};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    return identification;
}

// The texts of the element `name` in what the account holds (`held`) or in
// the account's requests of the operation `word`.
QStringList clockZoneTexts(const QList<QByteArray>& held, const char* name) {
    QStringList texts;
    const QRegularExpression element(QStringLiteral("<%0>([^<]*)</%0>").arg(QLatin1String(name)));
    for (const QByteArray& record : held) {
        QRegularExpressionMatchIterator found = element.globalMatch(QString::fromUtf8(record));
        while (found.hasNext())
            texts << found.next().captured(1);
    }
    texts.sort();
    return texts;
}

QList<QByteArray> clockZoneRequests(const SoapServer::Server& server, const QString& word) {
    QList<QByteArray> bodies;
    for (const SoapServer::Request& request : server.requests())
        if (request.word() == word)
            bodies << request.body;
    return bodies;
}

TEST(ClockZoneRuns, EveryExerciseKeepsItsStartAndIsHeldOnceInEveryZone) {
    const struct {
        const char* zone;
        int winterOffset; // as Qt must see the zone
        const char* email;
    } zones[] = {{"Europe/Berlin", 3600, "berlin@example.com"},
                 {"America/New_York", -5 * 3600, "new.york@example.com"}};
    QStringList starts;
    for (const char* text : clockZoneStartTexts)
        starts << QString::fromLatin1(text);
    starts.sort();
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.zone);
        const CorvidTests::LocalZone local(zone.zone);
        ASSERT_EQ(QDateTime(QDate(2025, 1, 15), QTime(12, 0), Qt::LocalTime).offsetFromUtc(),
                  zone.winterOffset);
        SyncKit::Service units;
        HRMLocal* unit = units.mountShared(clockZoneHeron(), 1, 7, 1, {0x0f, 0x31, 0x01},
                                           clockZoneHeronIdentification(5));
        ASSERT_NE(unit, nullptr);
        WebAccount web(QString::fromLatin1(zone.email));
        SoapServer::Server& server = web.server;
        // An exercise of the service without a start: it holds none.
        server.addExercise(web.email, QDateTime(), QStringLiteral("without a start"));
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            const PhaseRun ran = runPhases(unit, DataSynchronizerFactory().createPhases(unit),
                                           "SLOT_yes");
            ASSERT_TRUE(ran.ended);
            const Corvid::SyncProcessState end = ran.run->processState();
            EXPECT_TRUE(end == Corvid::PROCESS_DONE || end == Corvid::PROCESS_DONE_WITH_MESSAGES)
                << int(end);
            // Every exercise once, at its start; the one without a start
            // still there.
            const QList<SoapServer::StoredExercise> held = server.exercises(web.email);
            ASSERT_EQ(held.size(), 1 + int(starts.size()));
            QStringList heldStarts;
            int withoutStart = 0;
            for (const SoapServer::StoredExercise& exercise : held) {
                if (exercise.timestamp.isValid())
                    heldStarts << exercise.timestamp.toString(Qt::ISODateWithMs);
                else
                    ++withoutStart;
            }
            heldStarts.sort();
            EXPECT_EQ(withoutStart, 1);
            EXPECT_EQ(heldStarts, starts);
            // Each fitness result once, at its time of day.
            EXPECT_EQ(clockZoneTexts(server.tests(web.email), "timestamp"),
                      (QStringList{"2025-03-30T02:30:00.000Z", "2025-11-02T01:30:00.000Z"}));
        }
        // Each start was sent as recorded in exactly one save, and checked
        // as recorded in each run.
        EXPECT_EQ(clockZoneTexts(clockZoneRequests(server, "ExercisesSaveTask"), "timestamp"),
                  starts);
        QStringList checked;
        for (int round = 0; round < 3; ++round)
            checked << starts;
        checked.sort();
        EXPECT_EQ(clockZoneTexts(clockZoneRequests(server, "ExerciseHeadersCheckTask"),
                                 "timestamp"),
                  checked);
    }
}

// The clock fields of `time` to the second, held as a clock time.
QDateTime clockZoneSeconds(const QDateTime& time) {
    return QDateTime(time.date(),
                     QTime(time.time().hour(), time.time().minute(), time.time().second()),
                     Qt::UTC);
}

TEST(ClockZoneRuns, TheUnitsClockShowsThisComputersLocalTimeUnderEitherFormOfTheWatchTime) {
    const struct {
        const char* zone;
        int winterOffset; // as Qt must see the zone
    } zones[] = {{"Europe/Berlin", 3600}, {"America/New_York", -5 * 3600}};
    const struct {
        const char* what;
        SoapServer::ConnectionHabits::WatchTimeForm form;
    } forms[] = {{"the local clock with Z", SoapServer::ConnectionHabits::WatchTimeForm::Zulu},
                 {"the instant with the zone's offset",
                  SoapServer::ConnectionHabits::WatchTimeForm::Offset}};
    int account = 0;
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.zone);
        const CorvidTests::LocalZone local(zone.zone);
        ASSERT_EQ(QDateTime(QDate(2025, 1, 15), QTime(12, 0), Qt::LocalTime).offsetFromUtc(),
                  zone.winterOffset);
        for (const auto& form : forms) {
            SCOPED_TRACE(form.what);
            // A unit whose clock stands at a day long past until it is set.
            auto heron = std::make_shared<orvodsim::HeronDevice>();
            const orvodsim::Civil stale{2010, 3, 1, 12, 0, 0};
            heron->setClock(stale, true);
            SyncKit::Service units;
            HRMLocal* unit = units.mountShared(heron, 1, 7, 1, {0x0f, 0x31, 0x02},
                                               clockZoneHeronIdentification(0));
            ASSERT_NE(unit, nullptr);
            WebAccount web(QStringLiteral("watch%1@example.com").arg(++account));
            SoapServer::ConnectionHabits habits;
            habits.watchTime = form.form;
            web.server.setConnectionHabits(habits);

            const QDateTime began = clockZoneSeconds(QDateTime::currentDateTime());
            const PhaseRun ran =
                runPhases(unit, DataSynchronizerFactory().createPhases(unit), "SLOT_yes");
            ASSERT_TRUE(ran.ended);
            const QDateTime ended = clockZoneSeconds(QDateTime::currentDateTime());
            const Corvid::SyncProcessState end = ran.run->processState();
            EXPECT_TRUE(end == Corvid::PROCESS_DONE || end == Corvid::PROCESS_DONE_WITH_MESSAGES)
                << int(end);

            // The habit set the clock with each reply; the last one stands.
            const QList<QDateTime> sent = web.server.watchTimesSent();
            ASSERT_FALSE(sent.isEmpty());
            EXPECT_EQ(web.server.repliesShaped(QStringLiteral("watch-time")), sent.size());
            const orvodsim::Civil shown = heron->clock();
            ASSERT_FALSE(shown == stale);
            const QDateTime unitClock(QDate(shown.year, shown.month, shown.day),
                                      QTime(shown.hour, shown.minute, shown.second), Qt::UTC);
            // This computer's clock at the instant the service last sent,
            // which lies within the run.
            EXPECT_EQ(unitClock.toString(Qt::ISODate),
                      clockZoneSeconds(sent.last().toLocalTime()).toString(Qt::ISODate));
            EXPECT_LE(began, unitClock);
            EXPECT_LE(unitClock, ended);
        }
    }
}

} // namespace
