// The device listener, its notifications called as the library's threads
// call them: which transfer units and training computers it keeps, the
// corrupted identifier, the touched-time reports of reappearing units, the
// handle made by a late online, a disconnection that waits for a run, and
// handles that live as long as someone holds them.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "tools/orvod-sim/simulator.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/presence/listener.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/ground/tests/printqstring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Orvo::Monitor::Description;

// A device service on a free port, published in a registry of its own, so
// that the listener's connection at construction succeeds.
class ListenerTest : public ::testing::Test {
protected:
    // The order matters: the registry path is in the environment and the simulator is running
    // before the listener is built, because the listener connects to the service in its
    // constructor.
    void SetUp() override {
        AppSettings::resetOverrides();
        ASSERT_TRUE(registry.isValid());
        orvodsim::Options options;
        options.registryRoot = registry.path().toStdString();
        qputenv("ORVO_REGISTRY_ROOT", registry.path().toLocal8Bit());
        sim = std::make_unique<orvodsim::Simulator>(options);
        sim->start();
        listener = std::make_unique<ListenerExtension>();
    }
    void TearDown() override {
        // The listener goes while the service it is connected to is still running; the environment
        // is restored last.
        listener.reset();
        sim->stop();
        qunsetenv("ORVO_REGISTRY_ROOT");
        AppSettings::resetOverrides();
    }

    // Builds what the library would report for a unit in range. Tests vary the address, the
    // touched time, the session (the transfer unit that sees it) and the identifier; the remaining
    // arguments are fixed fillers.
    static Description unitSeen(const char16_t* model, std::vector<unsigned char> address,
                                const Orvo::Optional<Orvo::DateTime>& touched = {},
                                std::uint64_t session = 1, const char16_t* identifier = u"UNIT") {
        return Description(Description::Schema{}, Orvo::Optional<std::u16string>(model), address,
                           session, identifier, Orvo::Limit<unsigned int>(0, 8), {}, u"", touched,
                           0.f);
    }

    QTemporaryDir registry;
    std::unique_ptr<orvodsim::Simulator> sim;
    std::unique_ptr<ListenerExtension> listener;
};

// The match is on the whole trademark: another letter case or one trailing space is enough for the
// channel to be ignored.
TEST_F(ListenerTest, TransferUnitsAreKeptByTheirExactTrademark) {
    QSignalSpy available(listener.get(), &ListenerExtension::SIGNAL_available);
    const struct {
        const char16_t* trademark;
        bool kept;
    } cases[] = {{u"Ferrule", true}, {u"Grommet", true}, {u"Tethra", true},
                 {u"ferrule", false}, {u"Tethra ", false}, {u"Other", false}};
    for (const auto& c : cases) {
        const Orvo::Monitor::Channel channel(1, c.trademark, u"res");
        available.clear();
        listener->available(&channel);
        EXPECT_EQ(available.count(), c.kept ? 1 : 0) << QString::fromStdU16String(c.trademark).toStdString();
    }
}

// The two modes support opposite models: mode 0 takes Plover and turns Ibis away, mode 1 the
// reverse. Unlike trademarks, models are compared without regard to letter case, as "iBiS" shows.
TEST_F(ListenerTest, SupportedModelsDependOnTheServiceMode) {
    const struct {
        int mode;
        const char16_t* model;
        bool supported;
    } cases[] = {{0, u"Plover", true}, {0, u"Ibis", false}, {0, u"IBIS", false},
                 {1, u"Ibis", true},   {1, u"iBiS", true},  {1, u"Plover", false}};
    for (const auto& c : cases) {
        // The mode stays the same until this unit's disconnection, which is also reported
        // according to whether the mode supports the model.
        AppSettings::setServiceMode(c.mode);
        QSignalSpy connected(listener.get(), &ListenerExtension::SIGNAL_connected);
        QSignalSpy unsupported(listener.get(),
                               &ListenerExtension::SIGNAL_unsupportedWristUnitMounted);
        CorvidTest::FakeMonitor unit(c.model, u"ESN");
        listener->connected(&unit);
        EXPECT_EQ(connected.count(), c.supported ? 1 : 0) << c.mode;
        // Exactly one of the two signals comes for a unit: connected or unsupported.
        EXPECT_EQ(unsupported.count(), c.supported ? 0 : 1) << c.mode;
        QSignalSpy disconnected(listener.get(), &ListenerExtension::SIGNAL_disconnected);
        listener->disconnected(&unit);
        // An unsupported unit's disconnection is not reported at all.
        EXPECT_EQ(disconnected.count(), c.supported ? 1 : 0);
    }
}

// The first two rows differ in letter case alone, so that comparison ignores case. The last row
// gives the same identifier to a Plover in mode 0, where it is reported like any other.
TEST_F(ListenerTest, TheCorruptedIdentifierOnlyMattersForTheActivityMonitor) {
    const struct {
        int mode;
        const char16_t* model;
        const char16_t* identifier;
        bool reported;
    } cases[] = {{1, u"Ibis", u"!N,qts8W-!s8N", false},
                 {1, u"Ibis", u"!n,QTS8w-!S8n", false},
                 {1, u"Ibis", u"ESN", true},
                 {0, u"Plover", u"!N,qts8W-!s8N", true}};
    for (const auto& c : cases) {
        AppSettings::setServiceMode(c.mode);
        QSignalSpy connected(listener.get(), &ListenerExtension::SIGNAL_connected);
        QSignalSpy corrupted(listener.get(), &ListenerExtension::SIGNAL_uninitializedIdentifier);
        CorvidTest::FakeMonitor unit(c.model, c.identifier);
        listener->connected(&unit);
        EXPECT_EQ(connected.count(), c.reported ? 1 : 0);
        EXPECT_EQ(corrupted.count(), c.reported ? 0 : 1);
        // The unreported handle was still kept: its disconnection names it.
        QSignalSpy disconnected(listener.get(), &ListenerExtension::SIGNAL_disconnected);
        listener->disconnected(&unit);
        // Stops the test here if nothing was emitted, since at(0) below needs an entry.
        ASSERT_EQ(disconnected.count(), 1);
        EXPECT_NE(disconnected.at(0).at(0).value<HRMLocal*>(), nullptr);
    }
}

TEST_F(ListenerTest, ReappearingUnitsReportTheirTouchedTimeByKind) {
    const Orvo::DateTime first(2026, 3, 4, 5, 6, 7);
    const Orvo::DateTime later(2026, 3, 4, 6, 0, 0);
    // Both rounds use the same address. The second can start afresh because the first ends with
    // the unit's departure, which removes its record.
    for (auto kind : {Description::Modification::Unmodified, Description::Modification::Modified}) {
        Description seen = unitSeen(u"Plover", {0, 26, 255, 3}, first);
        QSignalSpy appeared(listener.get(), &ListenerExtension::SIGNAL_appeared);
        QSignalSpy disappeared(listener.get(), &ListenerExtension::SIGNAL_disappeared);
        QSignalSpy touched(listener.get(), &ListenerExtension::SIGNAL_touchedChanged);
        listener->appeared(&seen);
        ASSERT_EQ(appeared.count(), 1);
        // Ours, not the library's, which is gone after the notification.
        auto* stored = appeared.at(0).at(0).value<const Description*>();
        EXPECT_NE(stored, &seen);

        // A copy of the first sighting with a new time and kind. The rest stays equal, so the
        // listener can match it to the description it stored.
        const Description again(seen, Orvo::Optional<Orvo::DateTime>(later), kind);
        listener->reappeared(&again);
        ASSERT_EQ(touched.count(), 1);
        EXPECT_EQ(touched.at(0).at(0).toString(), QStringLiteral("00:1a:ff:03"));
        EXPECT_EQ(touched.at(0).at(1).toDateTime(),
                  QDateTime(QDate(2026, 3, 4), QTime(6, 0), Qt::UTC));
        // The stored description is updated in place: the pointer handed out by the first
        // appearance now shows the later time, so a row holding it needs no new pointer.
        EXPECT_EQ(std::string(stored->touched().value()), std::string(later));
        const bool modified = kind == Description::Modification::Modified;
        // A modified unit is reported as gone and then as appeared again, both with the same
        // stored pointer. That makes two appearances in all, against one for an unmodified unit.
        EXPECT_EQ(disappeared.count(), modified ? 1 : 0);
        EXPECT_EQ(appeared.count(), modified ? 2 : 1);
        if (modified) {
            EXPECT_EQ(disappeared.at(0).at(0).value<const Description*>(), stored);
            EXPECT_EQ(appeared.at(1).at(0).value<const Description*>(), stored);
        }

        // Leaving reports a touched time only for an unmodified unit.
        touched.clear();
        // The modified round has already recorded one disappearance, so the spy is emptied before
        // the departure is counted.
        disappeared.clear();
        const Description gone(seen, Orvo::Optional<Orvo::DateTime>(later), kind);
        listener->disappeared(&gone);
        EXPECT_EQ(touched.count(), modified ? 0 : 1);
        ASSERT_EQ(disappeared.count(), 1);
        // The pointer can still be compared here because freeing is left to an event in the
        // listener's thread, and no events have run yet.
        EXPECT_EQ(disappeared.at(0).at(0).value<const Description*>(), stored);
        // A second leave finds nothing recorded.
        listener->disappeared(&gone);
        ASSERT_EQ(disappeared.count(), 2);
        EXPECT_EQ(disappeared.at(1).at(0).value<const Description*>(), nullptr);
    }
    // The retired descriptions are freed in the listener's thread.
    QCoreApplication::processEvents();
}

// Both sightings share the address 01:02 but differ in session and identifier, so the listener has
// to keep two records. Merging them by address would leave one row pointing at a description
// already freed.
TEST_F(ListenerTest, AUnitSeenByTwoTransferUnitsLeavesNoRowBehind) {
    DescriptionModel rows;
    QObject::connect(listener.get(), &ListenerExtension::SIGNAL_appeared, &rows,
                     &DescriptionModel::SLOT_appeared);
    QObject::connect(listener.get(), &ListenerExtension::SIGNAL_disappeared, &rows,
                     &DescriptionModel::SLOT_disappeared);
    // Session 1 sees the unit as ONE, session 2 as TWO. The identifiers tell the rows apart below.
    Description first = unitSeen(u"Plover", {1, 2}, {}, 1, u"ONE");
    Description second = unitSeen(u"Plover", {1, 2}, {}, 2, u"TWO");
    listener->appeared(&first);
    listener->appeared(&second);
    ASSERT_EQ(rows.rowCount(), 2);
    // Every listed description is still there once the deliveries ran.
    QCoreApplication::sendPostedEvents(listener.get());
    // data() reads through the description pointer, so a right answer after the posted events have
    // run shows that neither description was retired.
    EXPECT_EQ(rows.data(rows.index(0, 1)).toString(), QStringLiteral("ONE"));
    EXPECT_EQ(rows.data(rows.index(1, 1)).toString(), QStringLiteral("TWO"));

    // After the first departure the row for TWO remains and must still be readable; after the
    // second no row is left.
    for (Description* leaving : {&first, &second}) {
        const Description gone(*leaving, {}, Description::Modification::Modified);
        listener->disappeared(&gone);
        QCoreApplication::sendPostedEvents(listener.get());
        for (int row = 0; row < rows.rowCount(); ++row)
            EXPECT_FALSE(rows.data(rows.index(row, 1)).toString().isEmpty());
    }
    EXPECT_EQ(rows.rowCount(), 0);
}

// connected() would hold this unit back: it is an Ibis in mode 1 with the corrupted identifier.
// online() applies no such check, makes the handle and reports it as connected, not as online.
TEST_F(ListenerTest, OnlineWithoutAHandleMakesOneAndReportsItConnected) {
    AppSettings::setServiceMode(1);
    QSignalSpy connected(listener.get(), &ListenerExtension::SIGNAL_connected);
    QSignalSpy online(listener.get(), &ListenerExtension::SIGNAL_wuOnline);
    QSignalSpy offline(listener.get(), &ListenerExtension::SIGNAL_wuOffline);
    // No support check here: the training-service model passes.
    CorvidTest::FakeMonitor unit(u"Ibis", u"!N,qts8W-!s8N");
    listener->online(&unit);
    ASSERT_EQ(connected.count(), 1);
    EXPECT_EQ(online.count(), 0);
    auto* handle = connected.at(0).at(0).value<HRMLocal*>();
    // The handle has to belong to the listener's thread, since its deletion is later carried out
    // by that thread's events.
    EXPECT_EQ(handle->thread(), listener->thread());

    // Once a handle exists, offline and online just switch its flag and name the same handle; no
    // second connected signal comes.
    listener->offline(&unit);
    ASSERT_EQ(offline.count(), 1);
    EXPECT_FALSE(handle->online());
    listener->online(&unit);
    ASSERT_EQ(online.count(), 1);
    EXPECT_EQ(online.at(0).at(0).value<HRMLocal*>(), handle);
    EXPECT_TRUE(handle->online());
    listener->disconnected(&unit);
    EXPECT_FALSE(handle->online());
}

// Three threads take part: the run holds two reservations, the library thread disconnects the
// unit, and this one watches. disconnected() must block until both reservations are released,
// because the library may delete the monitor once it returns.
TEST_F(ListenerTest, DisconnectedReturnsOnlyAfterTheRunsLastRelease) {
    AppSettings::setServiceMode(0);
    QSignalSpy connected(listener.get(), &ListenerExtension::SIGNAL_connected);
    CorvidTest::FakeMonitor unit(u"Plover", u"ESN");
    listener->connected(&unit);
    ASSERT_EQ(connected.count(), 1);
    // A shared reference keeps the handle alive for the checks after the disconnection, when the
    // listener has let go of it.
    QSharedPointer<HRMLocal> handle = connected.at(0).at(0).value<HRMLocal*>()->sharedFromThis();
    ASSERT_TRUE(handle);

    // A run holds two reservations, as a run and a cell read at once would.
    std::mutex runMutex;
    std::condition_variable runChanged;
    bool reserved = false;
    bool finish = false;
    int released = 0;
    std::thread run([&] {
        Orvo::Monitor::Abstract* monitor = handle->reserve();
        handle->reserve();
        std::unique_lock<std::mutex> hold(runMutex);
        // Set after both reservations are taken, so the disconnection started later cannot slip in
        // between them.
        reserved = true;
        runChanged.notify_all();
        runChanged.wait(hold, [&] { return finish; });
        // Still the unit's monitor: the disconnection has not taken it.
        EXPECT_EQ(handle->monitor(), monitor);
        for (int i = 0; i < 2; ++i) {
            // Counted before the release itself, so a disconnection freed by that release cannot
            // find a number lower than the releases made.
            ++released;
            handle->release();
        }
    });
    {
        std::unique_lock<std::mutex> hold(runMutex);
        runChanged.wait(hold, [&] { return reserved; });
    }
    // Minus one can never be a count of releases, so it shows a library thread that did not get
    // this far.
    std::atomic<int> releasedWhenReturned{-1};
    std::thread library([&] {
        listener->disconnected(&unit);
        std::lock_guard<std::mutex> hold(runMutex);
        releasedWhenReturned = released;
    });
    // The library thread comes to wait inside the disconnection for the run.
    const QDeadlineTimer patience(20000);
    bool waiting = false;
    // Polls until the handle says that an invalidation is waiting. The deadline turns a
    // disconnection that never waits into a failed expectation instead of a hang.
    while (!(waiting = handle->invalidating()) && !patience.hasExpired())
        std::this_thread::yield();
    EXPECT_TRUE(waiting) << "the disconnection never waited for the run";
    // While the disconnection waits the handle keeps its whole state; the monitor and the online
    // flag go after the last release.
    EXPECT_TRUE(handle->connected());
    EXPECT_TRUE(handle->online());
    {
        std::lock_guard<std::mutex> hold(runMutex);
        // Changed under the mutex, so the run cannot miss it between testing its condition and
        // going to sleep.
        finish = true;
    }
    runChanged.notify_all();
    run.join();
    library.join();
    EXPECT_EQ(releasedWhenReturned.load(), 2);
    EXPECT_FALSE(handle->connected());
    EXPECT_FALSE(handle->online());
}

// Two units lose their row in the same way; the one difference is the shared reference a run holds
// on the first, which decides when each handle is deleted.
TEST_F(ListenerTest, AHandleLivesWhileARowOrARunHoldsIt) {
    AppSettings::setServiceMode(0);
    ConnectionModel rows;
    QObject::connect(listener.get(), &ListenerExtension::SIGNAL_connected, &rows,
                     &ConnectionModel::SLOT_connected);
    QObject::connect(listener.get(), &ListenerExtension::SIGNAL_disconnected, &rows,
                     &ConnectionModel::SLOT_disconnected);
    // Without an address a Plover is on the Tethra and a Heron on the Ferrule.
    CorvidTest::FakeMonitor kept(u"Plover", u"E1"), dropped(u"Heron", u"E2");
    listener->connected(&kept);
    listener->connected(&dropped);
    ASSERT_EQ(rows.rowCount(), 2);
    // QPointer follows the handle without owning it and turns null at its deletion, so the
    // watching does not prolong its life.
    QPointer<HRMLocal> keptHandle = rows.findByLinkType(CorvidGlobals::LinkType::Tethra);
    QPointer<HRMLocal> droppedHandle = rows.findByLinkType(CorvidGlobals::LinkType::Ferrule);
    ASSERT_TRUE(keptHandle && droppedHandle);
    QSharedPointer<HRMLocal> run = keptHandle->sharedFromThis();

    listener->disconnected(&kept);
    listener->disconnected(&dropped);
    EXPECT_EQ(rows.rowCount(), 0);
    // Deliveries queued with the signals still find both handles.
    EXPECT_TRUE(keptHandle && droppedHandle);
    // Running the listener's posted events drops its last references. The second handle had no
    // other holder and is gone; the first lives on through the run, cut off from its monitor but
    // still able to give its identifier.
    QCoreApplication::sendPostedEvents(listener.get());
    EXPECT_TRUE(droppedHandle.isNull());
    ASSERT_FALSE(keptHandle.isNull());
    EXPECT_FALSE(run->connected());
    EXPECT_EQ(run->identifier(), QStringLiteral("E1"));

    // The run lets go on its own thread: the handle goes in its own.
    std::thread runThread([held = std::move(run)]() mutable { held.reset(); });
    runThread.join();
    // The last reference went on another thread, so the deletion was posted to the handle's own
    // thread as a deferred delete. It is sent explicitly because no event loop is running here to
    // carry it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(keptHandle.isNull());
}

// This unit was never reported connected, so there is no handle to name. Its disconnection is
// still signalled, with null, and receivers have to accept that.
TEST_F(ListenerTest, UnknownDisconnectionsReportNullAndConnectionAliveAsksTheLink) {
    QSignalSpy disconnected(listener.get(), &ListenerExtension::SIGNAL_disconnected);
    CorvidTest::FakeMonitor unit(u"Plover", u"ESN");
    listener->disconnected(&unit);
    ASSERT_EQ(disconnected.count(), 1);
    EXPECT_EQ(disconnected.at(0).at(0).value<HRMLocal*>(), nullptr);
    // Without a running link the question throws inside: not alive.
    EXPECT_FALSE(listener->connectionAlive());
}

} // namespace
