// Device presence end to end: the device-service simulator reports transfer
// units, units in range and mounted units to the listener over the real
// link; a probe writes down every signal the listener re-emits, and the
// three item models are wired as the main controller wires them. Units of
// any model and identifier are mounted through a test creator under a key
// no model uses; the Finch and the Heron are mounted with their own
// emulators.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "tools/orvod-sim/finchdemo.h"
#include "tools/orvod-sim/herondemo.h"
#include "tools/orvod-sim/simulator.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/presence/listener.h"
#include "corvid/ground/tests/printqstring.h"

#include "liborvo/connection/exception.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The test creator's key: no model of the library uses it.
constexpr std::uint32_t kPresenceLinkType = 14;
// Together with the link type this forms the pair under which presenceCreate() is registered;
// presenceMount() puts the same pair into its mounts, and that is how they reach the test creator.
constexpr std::uint32_t kPresenceMonitorType = 14;

// A unit the test creator builds from its identification text,
// "model|identifier|failing reads|failure": an empty identifier is one the
// unit does not report; the first failing reads of the identifier throw
// the failure ("offline", else a lost link).
class PresenceUnit : public Orvo::Gannet::Monitor {
public:
    // Needs exactly four fields with a number in the third, since at() and stoi() throw otherwise;
    // presenceCreate() sees to both. Characters are widened one by one, which is enough for the
    // ASCII text used here. An empty identifier becomes a null pointer and so an optional without
    // a value.
    PresenceUnit(Orvo::Gannet::Connection& connection, const Orvo::Gannet::Identity& identity,
                 const Orvo::Optional<std::vector<unsigned char>>& address,
                 const std::vector<std::string>& fields)
        : m_connection(connection), m_identity(identity), m_address(address),
          m_identifierText(fields.at(1).begin(), fields.at(1).end()),
          m_identifier(fields.at(1).empty() ? nullptr : &m_identifierText),
          m_info(std::u16string(fields.at(0).begin(), fields.at(0).end()), u"Presence unit", u"",
                 7),
          m_failing(std::stoi(fields.at(2))), m_offline(fields.at(3) == "offline") {}

    Orvo::Gannet::Connection& connection() const override { return m_connection; }
    const Orvo::Gannet::Identity& identity() const override { return m_identity; }
    std::uint64_t session() const override { return Orvo::Gannet::Session(m_identity); }
    const Orvo::Monitor::Info& info() const override { return m_info; }
    const Orvo::Optional<std::vector<unsigned char>>& address() const override {
        return m_address;
    }
    const Orvo::Optional<std::u16string>& identifier() const override {
        // Counts down on each read and tests the value from before. With 1 the first read sees 1
        // and throws, the second sees 0 and answers. The count then runs below zero, which still
        // means no failure.
        if (m_failing.fetch_sub(1) > 0) {
            if (m_offline)
                throw Orvo::Connection::Offline();
            // The two failures are told apart by the listener: offline brings a message for the
            // user, a lost link brings no signal.
            throw Orvo::Connection::Interrupted();
        }
        return m_identifier;
    }

private:
    Orvo::Gannet::Connection& m_connection;
    const Orvo::Gannet::Identity m_identity;
    const Orvo::Optional<std::vector<unsigned char>> m_address;
    // Declared before m_identifier, whose initializer takes its address; members are built in the
    // order of declaration, so swapping the two would read an unbuilt string.
    const std::u16string m_identifierText;
    const Orvo::Optional<std::u16string> m_identifier;
    const Orvo::Monitor::Info m_info;
    // Mutable because identifier() is const yet uses up a failure, and atomic so that reads from
    // several threads each take exactly one.
    mutable std::atomic<int> m_failing;
    const bool m_offline;
};

// Splits the identification at each bar. "Plover|P-1" gives a model and an identifier, and the two
// absent fields are filled in, so the unit never fails a read; "Plover|P-4|1|offline" fails its
// first one. The new unit passes to the caller, and nothing here keeps a pointer to it.
Orvo::Gannet::Monitor* presenceCreate(Orvo::Gannet::Connection& connection,
                                      const Orvo::Gannet::Identity& identity,
                                      Orvo::Optional<std::vector<unsigned char>> address,
                                      const Orvo::Gannet::Bytes& identification) {
    // Starts with one empty field, so text beginning with a bar, such as "|X-1", gives an empty
    // model and not a shifted identifier.
    std::vector<std::string> fields(1);
    for (unsigned char c : identification) {
        if (c == '|')
            fields.emplace_back();
        else
            fields.back() += static_cast<char>(c);
    }
    // Adds empty fields up to four, or cuts off extra ones, as the unit's constructor reads
    // exactly that many.
    fields.resize(4);
    if (fields[2].empty())
        fields[2] = "0";
    return new PresenceUnit(connection, identity, address, fields);
}

// A namespace-scope object, so the creator is registered during static initialization, before any
// test mounts a unit.
const Orvo::Gannet::Factory::Registration presenceRegistration(
    {kPresenceLinkType, kPresenceMonitorType}, &presenceCreate);

std::string presenceNarrow(const QString& text) {
    return text.toStdString();
}

// Null is a normal argument: a disconnection without a handle is signalled that way and is written
// as "null".
std::string presenceHandleText(HRMLocal* local) {
    if (!local)
        return "null";
    return presenceNarrow(local->identifier());
}

// Writes down every signal of the listener as one line, on the thread that
// emits it.
class PresenceProbe {
public:
    // Direct connections run each lambda inside the emission, so the lines keep the order of the
    // signals and the pointers are read while still valid. The connections end with the listener,
    // not with the probe, and the lambdas hold this probe's address, so the probe has to outlive
    // the listener's last signal.
    explicit PresenceProbe(ListenerExtension& listener) {
        using L = ListenerExtension;
        const auto direct = Qt::DirectConnection;
        QObject::connect(&listener, &L::SIGNAL_available, &listener,
                         [this](const Orvo::Monitor::Channel* c) {
                             note("available " + text(c->trademark()));
                         }, direct);
        QObject::connect(&listener, &L::SIGNAL_unavailable, &listener,
                         [this](const Orvo::Monitor::Channel* c) {
                             note("unavailable " + text(c->trademark()));
                         }, direct);
        QObject::connect(&listener, &L::SIGNAL_appeared, &listener,
                         [this](const Orvo::Monitor::Description* d) {
                             // A unit that reported no touched time is written with a dash, as in
                             // "appeared H-1 -".
                             const auto& touched = d->touched();
                             note("appeared " + text(d->identifier()) + " " +
                                  (touched.valid() ? std::string(*touched) : "-"));
                         }, direct);
        QObject::connect(&listener, &L::SIGNAL_reappeared, &listener,
                         [this](const Orvo::Monitor::Description*) { note("reappeared"); },
                         direct);
        QObject::connect(&listener, &L::SIGNAL_disappeared, &listener,
                         [this](const Orvo::Monitor::Description* d) {
                             // The description is null when the listener has no record of the unit
                             // that left.
                             note("disappeared " + (d ? text(d->identifier()) : "null"));
                         }, direct);
        QObject::connect(&listener, &L::SIGNAL_touchedChanged, &listener,
                         [this](const QString& address, const QDateTime& touched) {
                             // The unit's clock fields, as held.
                             note("touched " + presenceNarrow(address) + " " +
                                  presenceNarrow(touched.toString(
                                      QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
                         }, direct);
        QObject::connect(&listener, &L::SIGNAL_connected, &listener,
                         [this](HRMLocal* h) {
                             // Gives for example "connected P-1 Plover [00:1a:ff:03] link 2"; the
                             // brackets stay empty for a unit without an address.
                             note("connected " + presenceNarrow(h->identifier()) + " " +
                                  presenceNarrow(h->model()) + " [" +
                                  presenceNarrow(h->address()) + "] link " +
                                  std::to_string(h->linkType()));
                         }, direct);
        QObject::connect(&listener, &L::SIGNAL_deviceAboutToBeDisconnected, &listener,
                         [this](HRMLocal* h) { note("leaving " + presenceHandleText(h)); },
                         direct);
        QObject::connect(&listener, &L::SIGNAL_disconnected, &listener,
                         [this](HRMLocal* h) {
                             // The suffix appears if the handle still has its monitor or is still
                             // online. Expected lines lack it, so they also prove that a handle is
                             // finished before its disconnection is announced.
                             note("disconnected " + presenceHandleText(h) +
                                  (h && (h->connected() || h->online()) ? " still there" : ""));
                         }, direct);
        QObject::connect(&listener, &L::SIGNAL_deviceAboutToBeOffline, &listener,
                         [this](HRMLocal* h) { note("going offline " + presenceHandleText(h)); },
                         direct);
        QObject::connect(&listener, &L::SIGNAL_wuOffline, &listener,
                         [this](HRMLocal* h) {
                             // The flag must already have changed when the signal goes out;
                             // otherwise the suffix makes the line differ from the expected one.
                             // The online signal below is checked likewise.
                             note("offline " + presenceHandleText(h) +
                                  (h->online() ? " but online" : ""));
                         }, direct);
        QObject::connect(&listener, &L::SIGNAL_wuOnline, &listener,
                         [this](HRMLocal* h) {
                             note("online " + presenceHandleText(h) +
                                  (h->online() ? "" : " but offline"));
                         }, direct);
        QObject::connect(&listener, &L::SIGNAL_unsupportedWristUnitMounted, &listener,
                         [this] { note("unsupported"); }, direct);
        QObject::connect(&listener, &L::SIGNAL_uninitializedIdentifier, &listener,
                         [this] { note("corrupted identifier"); }, direct);
        QObject::connect(&listener, &L::SIGNAL_showOfflineWristUnitMessage, &listener,
                         [this] { note("offline message"); }, direct);
    }

    Lines lines() const {
        // Lines are added on the library's thread while the test reads, so a copy is taken under
        // the lock.
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_lines;
    }
    std::size_t count() const {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_lines.size();
    }

    // Waits until `count` lines were written. The models take their reports
    // in this thread while the library's thread waits, so it keeps serving
    // them meanwhile.
    bool until(std::size_t count) const {
        const QDeadlineTimer patience(20000);
        for (;;) {
            // Called without holding the mutex, so the library's thread can write its lines while
            // this one serves the models.
            QCoreApplication::processEvents();
            std::unique_lock<std::mutex> hold(m_mutex);
            if (m_lines.size() >= count)
                return true;
            if (patience.hasExpired())
                return false;
            // A short wait, because a notification of the condition variable covers new lines but
            // not Qt events; the loop has to come round to serve those too.
            m_changed.wait_for(hold, std::chrono::milliseconds(5));
        }
    }

    // The lines from `from` on.
    Lines since(std::size_t from) const {
        const Lines all = lines();
        // The start is limited to the size, so a position past the end gives an empty list and not
        // an invalid iterator.
        return Lines(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }

private:
    static std::string text(const std::u16string& text) {
        return presenceNarrow(QString::fromStdU16String(text));
    }
    void note(const std::string& line) {
        {
            // The lock ends before the notification, so a woken waiter does not run straight into
            // a mutex still held.
            std::lock_guard<std::mutex> hold(m_mutex);
            m_lines.push_back(line);
        }
        m_changed.notify_all();
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Lines m_lines;
};

// The listener, with a count of the notifications it was given: some say
// nothing (a unit without a handle going offline, an unsupported unit
// leaving), and a test waits for them before it goes on.
class PresenceListener : public ListenerExtension {
public:
    // The link's threads call the overrides below. They have to be stopped before this class's
    // counters and mutex are destroyed, which is too late in the base class's destructor.
    ~PresenceListener() override { close(); }

    void offline(Orvo::Monitor::Abstract* monitor) override {
        // The base class goes first, so once a count is reached, the signals of that notification
        // and their direct or blocking receivers are finished.
        ListenerExtension::offline(monitor);
        count(m_offlines);
    }
    void disconnected(Orvo::Monitor::Abstract* monitor) override {
        ListenerExtension::disconnected(monitor);
        count(m_disconnections);
    }

    int offlines() const { return read(m_offlines); }
    int disconnections() const { return read(m_disconnections); }
    bool untilOfflines(int count) const { return until(m_offlines, count); }
    bool untilDisconnections(int count) const { return until(m_disconnections, count); }

private:
    void count(int& counter) {
        {
            std::lock_guard<std::mutex> hold(m_countMutex);
            ++counter;
        }
        // Both counters share one condition variable, so all waiters are woken and each tests its
        // own counter again.
        m_counted.notify_all();
    }
    int read(const int& counter) const {
        std::lock_guard<std::mutex> hold(m_countMutex);
        return counter;
    }
    // Unlike the probe's wait this one serves no Qt events. A model report still waiting for this
    // thread would hold it up until the time runs out, so tests first wait for the probe's lines
    // and then for the count.
    bool until(const int& counter, int count) const {
        std::unique_lock<std::mutex> hold(m_countMutex);
        return m_counted.wait_for(hold, std::chrono::seconds(20),
                                  [&] { return counter >= count; });
    }

    mutable std::mutex m_countMutex;
    mutable std::condition_variable m_counted;
    int m_offlines = 0;
    int m_disconnections = 0;
};

// The session of the transfer unit that the helpers below put into each unit, departure and mount.
// Tests make it available before they report anything on it.
constexpr std::uint64_t kPresenceDock = 2;

// An absent model stands for a unit that does not tell one, and an absent time for one without a
// touched time. By default the unit counts as modified, so a second report of it is listed anew.
orvodsim::Unit presenceSeen(orvodsim::Bytes address, std::optional<std::string> model,
                            const std::string& identifier,
                            std::optional<orvodsim::Timestamp> touched = {},
                            bool unmodified = false) {
    orvodsim::Unit unit;
    unit.session = kPresenceDock;
    unit.address = std::move(address);
    unit.model = std::move(model);
    unit.identifier = identifier;
    unit.touched = touched;
    unit.unmodified = unmodified;
    return unit;
}

// A departure carries no model or identifier: the session and the address are what it has to name
// the unit that left.
orvodsim::Departure presenceGone(orvodsim::Bytes address,
                                 std::optional<orvodsim::Timestamp> touched = {},
                                 bool unmodified = false) {
    orvodsim::Departure departure;
    departure.session = kPresenceDock;
    departure.address = std::move(address);
    departure.touched = touched;
    departure.unmodified = unmodified;
    return departure;
}

// Each mount in a test needs its own key, since its identity is what state() and detach() later
// refer to. The identification is the text presenceCreate() splits. An empty address makes a unit
// without one, whose link type then follows from its model.
orvodsim::Mount presenceMount(std::uint8_t key, const std::string& identification,
                              orvodsim::Bytes address = {}) {
    orvodsim::Mount mount;
    mount.session = kPresenceDock;
    mount.key[7] = key;
    mount.linkType = kPresenceLinkType;
    mount.monitorType = kPresenceMonitorType;
    mount.address = std::move(address);
    mount.identification.assign(identification.begin(), identification.end());
    return mount;
}

// The date is fixed, so times within a test differ in hour and minute alone and the expected lines
// stay easy to read.
orvodsim::Timestamp presenceTime(std::uint8_t hour, std::uint8_t minute) {
    orvodsim::Timestamp time;
    time.year = 2026;
    time.month = 12;
    time.day = 14;
    time.hour = hour;
    time.minute = minute;
    return time;
}

class PresenceTest : public ::testing::Test {
protected:
    // Everything is in place before startup(): the registry in the environment, the simulator
    // running, the models and the probe connected. A notification sent earlier would otherwise
    // miss its receiver and shift the counts of lines.
    void SetUp() override {
        AppSettings::resetOverrides();
        ASSERT_TRUE(registry.isValid());
        qputenv("ORVO_REGISTRY_ROOT", registry.path().toLocal8Bit());
        orvodsim::Options options;
        options.registryRoot = registry.path().toStdString();
        sim = std::make_unique<orvodsim::Simulator>(options);
        // The Finch and the Heron are read over the link after they are mounted, so each needs an
        // emulated device behind it. The pairs 1, 6 and 1, 7 are those their mounts use.
        sim->setEmulator(1, 6, [](const orvodsim::Mount&) -> std::unique_ptr<orvodsim::Device> {
            return orvodsim::DemoFinch();
        });
        sim->setEmulator(1, 7, &orvodsim::heronDemo);
        sim->start();
        listener = std::make_unique<PresenceListener>();
        // As the main controller wires them: the library's thread waits
        // until the model has taken the report. Connected before the probe,
        // so a line is written once the rows have changed.
        const auto blocking = Qt::BlockingQueuedConnection;
        using L = ListenerExtension;
        QObject::connect(listener.get(), &L::SIGNAL_appeared, &descriptions,
                         &DescriptionModel::SLOT_appeared, blocking);
        QObject::connect(listener.get(), &L::SIGNAL_disappeared, &descriptions,
                         &DescriptionModel::SLOT_disappeared, blocking);
        QObject::connect(listener.get(), &L::SIGNAL_connected, &connections,
                         &ConnectionModel::SLOT_connected, blocking);
        QObject::connect(listener.get(), &L::SIGNAL_disconnected, &connections,
                         &ConnectionModel::SLOT_disconnected, blocking);
        QObject::connect(listener.get(), &L::SIGNAL_available, &channels,
                         &ChannelModel::SLOT_available, blocking);
        QObject::connect(listener.get(), &L::SIGNAL_unavailable, &channels,
                         &ChannelModel::SLOT_unavailable, blocking);
        probe = std::make_unique<PresenceProbe>(*listener);
        ASSERT_TRUE(listener->startup());
        // The simulator's reports need a connected client, so no test starts before the listener
        // has reached it.
        ASSERT_TRUE(sim->waitForClient(std::chrono::seconds(20)));
        EXPECT_TRUE(listener->connectionAlive());
    }
    void TearDown() override {
        if (listener) {
            // The link is stopped with events still served. Left to the listener's destructor,
            // close() would block this thread while a link thread waited for a model in it, and
            // neither could go on.
            stopLink();
            listener.reset();
        }
        sim->stop();
        qunsetenv("ORVO_REGISTRY_ROOT");
        AppSettings::resetOverrides();
    }

    // Reports and waits for `lines` more lines.
    template <typename Report>
    void step(Report&& report, std::size_t lines) {
        // Taken before the report, as its lines can arrive before report() has even returned.
        const std::size_t before = probe->count();
        ASSERT_TRUE(report());
        // A failed assertion leaves this helper but not the test that called it. With zero lines
        // the wait succeeds at once, so it proves nothing about silence; the complete list at a
        // test's end does that.
        ASSERT_TRUE(probe->until(before + lines)) << "after " << before << " lines";
    }

    // Serves this thread's events until the condition holds; false after a
    // generous time.
    template <typename Condition>
    bool served(Condition&& condition) {
        const QDeadlineTimer patience(20000);
        while (!condition()) {
            if (patience.hasExpired())
                return false;
            // A real event loop runs for ten milliseconds at a time. Calling processEvents() in a
            // loop would not carry out deferred deletions, and a test waiting for a handle to
            // vanish would run out of time.
            QEventLoop pause;
            QTimer::singleShot(10, &pause, &QEventLoop::quit);
            pause.exec();
        }
        return true;
    }

    // Stops the link from another thread while this one goes on serving the
    // models, whose reports the link's threads wait for.
    void stopLink() {
        // These locals are shared with the closing thread, so the function must not return before
        // join(). close() can run three times on one listener: from finish(), from TearDown() and
        // from its destructor.
        std::mutex closing;
        std::condition_variable closed;
        bool done = false;
        std::thread closer([&] {
            listener->close();
            std::lock_guard<std::mutex> hold(closing);
            // Set under the mutex once close() has returned; until then the loop below keeps
            // taking the reports that close() may be waiting for.
            done = true;
            closed.notify_all();
        });
        for (;;) {
            QCoreApplication::processEvents();
            std::unique_lock<std::mutex> hold(closing);
            if (done)
                break;
            closed.wait_for(hold, std::chrono::milliseconds(5));
        }
        closer.join();
    }

    // Every notification has been heard once the link is stopped, so the
    // probe's lines are complete.
    Lines finish() {
        // No report can follow this, so a test calls it last and compares the whole list.
        stopLink();
        return probe->lines();
    }

    QTemporaryDir registry;
    std::unique_ptr<orvodsim::Simulator> sim;
    // The models stand before the listener, so they are destroyed after it and its signals never
    // reach a dead model.
    DescriptionModel descriptions;
    ConnectionModel connections;
    ChannelModel channels;
    // The listener goes before what its notifications reach.
    std::unique_ptr<PresenceProbe> probe;
    std::unique_ptr<PresenceListener> listener;
};

// Each channel is given as session, trademark and resource. Rows keep the order of arrival, and
// each leaves by its session number.
TEST_F(PresenceTest, OnlyTheThreeTransferUnitsAreListed) {
    step([&] { return sim->available({1, "Ferrule", "usb:0"}); }, 1);
    // Unknown trademarks, and a known one in other letter case, say nothing.
    ASSERT_TRUE(sim->available({5, "Kestrel", "usb:4"}));
    // Nothing can be waited for here. Since reports arrive in order, a line from either channel
    // would come before that of the next step and show up in the final comparison.
    ASSERT_TRUE(sim->available({6, "grommet", "usb:5"}));
    step([&] { return sim->available({kPresenceDock, "Grommet", "usb:1"}); }, 1);
    step([&] { return sim->available({3, "Tethra", "usb:2"}); }, 1);
    ASSERT_EQ(channels.rowCount(), 3);
    // Column 2 holds the resource and column 1 the session; row 1 is the second channel kept, as
    // the two ignored ones take no row.
    EXPECT_EQ(channels.data(channels.index(1, 2)).toString(), QStringLiteral("usb:1"));
    EXPECT_EQ(channels.data(channels.index(2, 1)).toULongLong(), 3u);
    // With null no channel is left out, so all three names come back.
    EXPECT_EQ(channels.otherLinkNames(nullptr), (QStringList{"Ferrule", "Grommet", "Tethra"}));

    step([&] { return sim->unavailable(1); }, 1);
    // These two were never listed, so their removal writes no line either.
    ASSERT_TRUE(sim->unavailable(5));
    ASSERT_TRUE(sim->unavailable(6));
    step([&] { return sim->unavailable(3); }, 1);
    EXPECT_EQ(channels.rowCount(), 1);
    EXPECT_TRUE(channels.hasLinkType(CorvidGlobals::LinkType::Grommet));
    EXPECT_FALSE(channels.hasLinkType(CorvidGlobals::LinkType::Ferrule));
    step([&] { return sim->unavailable(kPresenceDock); }, 1);
    EXPECT_EQ(channels.rowCount(), 0);
    EXPECT_EQ(finish(), (Lines{"available Ferrule", "available Grommet", "available Tethra",
                               "unavailable Ferrule", "unavailable Tethra",
                               "unavailable Grommet"}));
}

// One unit is seen, seen again three times and then leaves, with a second unit, an unsupported one
// and one without a model in between. The list at the end also proves the silent steps.
TEST_F(PresenceTest, UnitsInRangeReportTheirTouchedTimes) {
    step([&] { return sim->available({kPresenceDock, "Grommet", "usb:1"}); }, 1);
    const orvodsim::Bytes address{0x0a, 0x1b, 0x2c, 0x3d};
    step([&] { return sim->appear(presenceSeen(address, "Plover", "P-1", presenceTime(9, 0))); },
         1);
    ASSERT_EQ(descriptions.rowCount(), 1);
    EXPECT_EQ(descriptions.data(descriptions.index(0, 2)).toString(),
              QStringLiteral("0a:1b:2c:3d"));
    // The unit's clock time, its fields with the UTC spec.
    EXPECT_EQ(descriptions.data(descriptions.index(0, 3)).toDateTime(),
              QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC));

    // Reported again: an unmodified unit only tells its new time; a
    // modified one is also listed anew, with the new time in its row.
    const struct {
        // What the simulator reports and the lines it must cause: one for an unmodified unit,
        // three for a modified one.
        bool unmodified;
        std::uint8_t minute;
        Lines lines;
    } reappearances[] = {
        {true, 10, {"touched 0a:1b:2c:3d 2026-12-14T09:10:00"}},
        {false, 20,
         {"touched 0a:1b:2c:3d 2026-12-14T09:20:00", "disappeared P-1",
          "appeared P-1 2026-12-14 09:20:00"}},
        {true, 30, {"touched 0a:1b:2c:3d 2026-12-14T09:30:00"}},
    };
    for (const auto& r : reappearances) {
        // Remembered so that this round's lines can be compared on their own.
        const std::size_t before = probe->count();
        step([&] {
            return sim->appear(
                presenceSeen(address, "Plover", "P-1", presenceTime(9, r.minute), r.unmodified));
        },
             r.lines.size());
        EXPECT_EQ(probe->since(before), r.lines) << int(r.minute);
        // A modified unit's old row is removed before the new one is added, so the count stays at
        // one in all three rounds.
        ASSERT_EQ(descriptions.rowCount(), 1);
        // The row shows the new time once the listener has stored it.
        const QDateTime expected(QDate(2026, 12, 14), QTime(9, r.minute), Qt::UTC);
        EXPECT_TRUE(served([&] {
            return descriptions.data(descriptions.index(0, 3)).toDateTime() == expected;
        }));
    }
    // Without a time there is nothing to tell.
    ASSERT_TRUE(sim->appear(presenceSeen(address, "Plover", "P-1")));

    // An unsupported model is reported as such; a unit without a model is
    // not even that.
    AppSettings::setServiceMode(0);
    // In mode 0 an Ibis is unsupported whatever its letter case; it writes one line and gets no
    // row.
    step([&] { return sim->appear(presenceSeen({1, 2}, "IBIS", "I-1")); }, 1);
    ASSERT_TRUE(sim->appear(presenceSeen({1, 3}, std::nullopt, "N-1")));

    // Leaving: a touched time is told only for an unmodified unit.
    const orvodsim::Bytes other{0x0a, 0x1b, 0x2c, 0x3e};
    // The Heron has no touched time, so its line ends in a dash.
    step([&] { return sim->appear(presenceSeen(other, "Heron", "H-1")); }, 1);
    EXPECT_EQ(descriptions.rowCount(), 2);
    // Two lines, the touched time and then the disappearance; the next unit leaves as modified and
    // writes the second alone.
    step([&] { return sim->disappear(presenceGone(address, presenceTime(10, 0), true)); }, 2);
    step([&] { return sim->disappear(presenceGone(other, presenceTime(10, 5), false)); }, 1);
    EXPECT_EQ(descriptions.rowCount(), 0);
    // Neither of these units was listed, and their leaving adds no line; the comparison below
    // would show one.
    ASSERT_TRUE(sim->disappear(presenceGone({1, 2})));
    ASSERT_TRUE(sim->disappear(presenceGone({1, 3})));
    step([&] { return sim->unavailable(kPresenceDock); }, 1);

    EXPECT_EQ(finish(),
              (Lines{"available Grommet", "appeared P-1 2026-12-14 09:00:00",
                     "touched 0a:1b:2c:3d 2026-12-14T09:10:00",
                     "touched 0a:1b:2c:3d 2026-12-14T09:20:00", "disappeared P-1",
                     "appeared P-1 2026-12-14 09:20:00", "touched 0a:1b:2c:3d 2026-12-14T09:30:00",
                     "unsupported", "appeared H-1 -", "touched 0a:1b:2c:3d 2026-12-14T10:00:00",
                     "disappeared P-1", "disappeared H-1", "unavailable Grommet"}));
}

// Follows one handle through its whole life: mounted, offline, online again, detached and deleted.
// Each step waits for the exact number of signals the listener sends for it.
TEST_F(PresenceTest, AMountedUnitGoesOfflineOnlineAndIsDetached) {
    step([&] { return sim->available({kPresenceDock, "Grommet", "usb:1"}); }, 1);
    const orvodsim::Bytes address{0, 26, 255, 3};
    step([&] { return sim->appear(presenceSeen(address, "Plover", "P-1")); }, 1);
    const orvodsim::Mount mount = presenceMount(1, "Plover|P-1", address);
    step([&] { return sim->attach(mount); }, 1);
    ASSERT_EQ(connections.rowCount(), 1);
    // The handle is found by the text of its address, 0, 26, 255, 3 written as 00:1a:ff:03, and
    // watched through a QPointer that does not keep it alive.
    QPointer<HRMLocal> handle = connections.findByAddress(QStringLiteral("00:1a:ff:03"));
    ASSERT_FALSE(handle.isNull());
    // The unit was reported on the link's thread, yet the handle belongs to this one, whose events
    // will delete it.
    EXPECT_EQ(handle->thread(), QThread::currentThread());
    EXPECT_EQ(connections.data(connections.index(0, 0)).toString(), QStringLiteral("Plover"));
    EXPECT_EQ(connections.data(connections.index(0, 1)).toString(), QStringLiteral("P-1"));
    // The 7 is the last value PresenceUnit passes to its monitor info.
    EXPECT_EQ(connections.data(connections.index(0, 2)).toInt(), 7);
    EXPECT_EQ(connections.findByLinkType(CorvidGlobals::LinkType::Grommet), handle.data());

    // Going offline is signalled twice, before and after the change; coming back online is
    // signalled once.
    step([&] { return sim->state(mount.identity(), -1); }, 2);
    EXPECT_FALSE(handle->online());
    step([&] { return sim->state(mount.identity(), 1); }, 1);
    EXPECT_TRUE(handle->online());
    // Detaching writes two lines, "leaving" while the handle is still named and "disconnected"
    // when it is finished.
    step([&] { return sim->detach(mount.identity()); }, 2);
    EXPECT_EQ(connections.rowCount(), 0);
    // Nobody holds the handle any more: it goes once the deliveries queued
    // with it have run.
    EXPECT_TRUE(served([&] { return handle.isNull(); }));

    step([&] { return sim->disappear(presenceGone(address)); }, 1);
    step([&] { return sim->unavailable(kPresenceDock); }, 1);
    EXPECT_EQ(finish(), (Lines{"available Grommet", "appeared P-1 -",
                               "connected P-1 Plover [00:1a:ff:03] link 2", "going offline P-1",
                               "offline P-1", "online P-1", "leaving P-1", "disconnected P-1",
                               "disappeared P-1", "unavailable Grommet"}));
}

// Each row mounts one unit without an address, then detaches it. Without an address "Plover" is on
// link 3 and the other models on link 1, even "plover", although mode 0 supports it. An empty
// model passes too. A unit whose first read fails still counts as supported, so its disconnection
// is signalled with null.
TEST_F(PresenceTest, WhatIsMountedDependsOnModelIdentifierAndServiceMode) {
    step([&] { return sim->available({kPresenceDock, "Ferrule", "usb:1"}); }, 1);
    const struct {
        int mode;
        const char* identification;
        Lines mounted;
        Lines detached;
    } cases[] = {
        {0, "Plover|P-1", {"connected P-1 Plover [] link 3"}, {"leaving P-1", "disconnected P-1"}},
        {0, "plover|P-2", {"connected P-2 plover [] link 1"}, {"leaving P-2", "disconnected P-2"}},
        {0, "Plover|", {"connected  Plover [] link 3"}, {"leaving ", "disconnected "}},
        {0, "|X-1", {"connected X-1  [] link 1"}, {"leaving X-1", "disconnected X-1"}},
        // The activity monitor in the training service: not kept, and its
        // detach says nothing.
        {0, "Ibis|I-1", {"unsupported"}, {}},
        {0, "Plover|!N,qts8W-!s8N",
         {"connected !N,qts8W-!s8N Plover [] link 3"},
         {"leaving !N,qts8W-!s8N", "disconnected !N,qts8W-!s8N"}},
        {1, "Ibis|I-2", {"connected I-2 Ibis [] link 1"}, {"leaving I-2", "disconnected I-2"}},
        {1, "Plover|P-3", {"unsupported"}, {}},
        // A corrupted identifier: the handle is kept but not reported; its
        // disconnection is.
        {1, "Ibis|!N,qts8W-!s8N",
         {"corrupted identifier"},
         {"leaving !N,qts8W-!s8N", "disconnected !N,qts8W-!s8N"}},
        {1, "IBIS|!n,QTS8w-!S8n",
         {"corrupted identifier"},
         {"leaving !n,QTS8w-!S8n", "disconnected !n,QTS8w-!S8n"}},
        // The first read of the identifier fails: no handle, and the
        // disconnection names none.
        {0, "Plover|P-4|1|offline", {"offline message"}, {"leaving null", "disconnected null"}},
        {0, "Plover|P-5|1|lost", {}, {"leaving null", "disconnected null"}},
    };
    std::uint8_t key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identification);
        AppSettings::setServiceMode(c.mode);
        // The key goes up with each case, so no unit is mistaken for the one before.
        const orvodsim::Mount mount = presenceMount(++key, c.identification);
        std::size_t before = probe->count();
        if (c.mounted.empty())
            ASSERT_TRUE(sim->attach(mount));
        else
            step([&] { return sim->attach(mount); }, c.mounted.size());
        EXPECT_EQ(probe->since(before), c.mounted);
        // True if the first line begins with "connected". A corrupted identifier also writes a
        // line but gives no row, so having a line is not enough.
        const bool reported = !c.mounted.empty() && c.mounted.front().rfind("connected", 0) == 0;
        EXPECT_EQ(connections.rowCount(), reported ? 1 : 0);
        before = probe->count();
        // Read before the detach; afterwards the notification might already have been counted, and
        // the wait would ask for one too many.
        const int disconnections = listener->disconnections();
        step([&] { return sim->detach(mount.identity()); }, c.detached.size());
        // Heard before the next case changes the service mode.
        ASSERT_TRUE(listener->untilDisconnections(disconnections + 1));
        EXPECT_EQ(probe->since(before), c.detached);
        EXPECT_EQ(connections.rowCount(), 0);
    }
    step([&] { return sim->unavailable(kPresenceDock); }, 1);
    // Nothing came that the cases did not expect, however late.
    Lines expected{"available Ferrule"};
    // The same rows in sequence must make up the whole log, which catches a line that came after
    // its case had been compared.
    for (const auto& c : cases) {
        expected.insert(expected.end(), c.mounted.begin(), c.mounted.end());
        expected.insert(expected.end(), c.detached.begin(), c.detached.end());
    }
    expected.push_back("unavailable Ferrule");
    EXPECT_EQ(finish(), expected);
}

// Covers both ways to have no handle after a mount: a failed identifier read, and, in the Ibis row
// of mode 0 with no failing read, an unsupported model. Coming online then makes the handle and
// reports it as connected.
TEST_F(PresenceTest, AnOnlineUnitWithoutAHandleGetsOneWithoutChecks) {
    step([&] { return sim->available({kPresenceDock, "Ferrule", "usb:1"}); }, 1);
    // Each unit's first identifier read fails, so its mount leaves no
    // handle; when it comes back online the handle is made and reported
    // connected, whatever its model or identifier.
    const struct {
        int mode;
        const char* identification;
        Lines mounted;
        const char* online;
    } cases[] = {
        {0, "Plover|P-1|1|offline", {"offline message"}, "connected P-1 Plover [] link 3"},
        {0, "Egret|E-1|1|lost", {}, "connected E-1 Egret [] link 1"},
        {0, "Ibis|I-1|0|offline", {"unsupported"}, "connected I-1 Ibis [] link 1"},
        {1, "Ibis|!N,qts8W-!s8N|1|offline",
         {"offline message"},
         "connected !N,qts8W-!s8N Ibis [] link 1"},
    };
    std::uint8_t key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identification);
        AppSettings::setServiceMode(c.mode);
        const orvodsim::Mount mount = presenceMount(++key, c.identification);
        // Kept through the offline step, so the second comparison with the mount's lines shows
        // that going offline added none.
        std::size_t before = probe->count();
        if (c.mounted.empty())
            ASSERT_TRUE(sim->attach(mount));
        else
            step([&] { return sim->attach(mount); }, c.mounted.size());
        EXPECT_EQ(probe->since(before), c.mounted);
        // Offline without a handle says nothing; online makes the handle.
        const int offlines = listener->offlines();
        ASSERT_TRUE(sim->state(mount.identity(), -1));
        // Silence leaves no line to wait for, so the count of handled notifications shows that the
        // offline report has been dealt with.
        ASSERT_TRUE(listener->untilOfflines(offlines + 1));
        EXPECT_EQ(probe->since(before), c.mounted);
        before = probe->count();
        step([&] { return sim->state(mount.identity(), 1); }, 1);
        EXPECT_EQ(probe->since(before), Lines{c.online});
        // The late handle gets a row like one made at the mount, and it starts online.
        ASSERT_EQ(connections.rowCount(), 1);
        EXPECT_TRUE(connections.getLastHRMLocal()->online());
        // A supported unit's handle is named at its disconnection; an
        // unsupported one's is not.
        const std::size_t detached = c.mode == 0 && std::string(c.identification)[0] == 'I' ? 0 : 2;
        const int disconnections = listener->disconnections();
        step([&] { return sim->detach(mount.identity()); }, detached);
        // For the unsupported unit no line marks the end of the detach; this wait makes sure it
        // has been handled before the handle is examined and the mode changes.
        ASSERT_TRUE(listener->untilDisconnections(disconnections + 1));
        if (detached == 0) {
            // The unsupported unit's row stays: nothing reported it gone.
            // Its handle is finished all the same, since its monitor is
            // deleted: a later unit never inherits it.
            EXPECT_EQ(connections.rowCount(), 1);
            // A handle that kept its monitor here would point at a deleted object, so it has to be
            // cut off even though no signal announces it.
            EXPECT_FALSE(connections.getLastHRMLocal()->connected());
            EXPECT_FALSE(connections.getLastHRMLocal()->online());
            connections.SLOT_disconnected(connections.getLastHRMLocal());
        }
        // The row left by the unsupported unit was taken out by calling the slot directly, so each
        // case begins with an empty model.
        EXPECT_EQ(connections.rowCount(), 0);
    }
    step([&] { return sim->unavailable(kPresenceDock); }, 1);
    // The cases have compared their own lines, so the last one is enough to show that nothing
    // follows the removal.
    EXPECT_EQ(finish().back(), "unavailable Ferrule");
}

TEST_F(PresenceTest, FinchAndHeronAreMountedOnTheirAddress) {
    AppSettings::setServiceMode(0);
    step([&] { return sim->available({kPresenceDock, "Grommet", "usb:1"}); }, 1);
    // The addresses differ in their last byte alone, so each handle must be found by its full
    // address.
    const orvodsim::Bytes finchAddress{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x60};
    const orvodsim::Bytes heronAddress{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x61};
    step([&] { return sim->appear(presenceSeen(finchAddress, "Finch", "FINCH-0001")); }, 1);
    step([&] { return sim->appear(presenceSeen(heronAddress, "Heron", "HERON-0001")); }, 1);

    orvodsim::Mount finch;
    finch.session = kPresenceDock;
    finch.key[7] = 1;
    finch.linkType = 1;
    // The pair 1, 6 selects the Finch's emulator set in SetUp(); the Heron below is a copy with
    // its own key, type and identification.
    finch.monitorType = 6;
    finch.identification = orvodsim::DemoFinch()->attachment(orvodsim::DemoFinchRelease);
    orvodsim::Mount heron = finch;
    heron.key[7] = 2;
    heron.monitorType = 7;
    heron.identification = {0, 0, 5, 4, 3, 2, 2};
    // Without an address neither model mounts.
    ASSERT_TRUE(sim->attach(finch));
    // Neither mount writes a line. One that did would raise the total checked at the end and move
    // the lines read by position.
    ASSERT_TRUE(sim->attach(heron));

    // New keys, so these mounts are separate units from the two that came to nothing.
    finch.key[7] = 3;
    finch.address = finchAddress;
    heron.key[7] = 4;
    heron.address = heronAddress;
    step([&] { return sim->attach(finch); }, 1);
    step([&] { return sim->attach(heron); }, 1);
    ASSERT_EQ(connections.rowCount(), 2);
    HRMLocal* finchHandle = connections.findByAddress(QStringLiteral("0a:1b:2c:3d:4e:60"));
    HRMLocal* heronHandle = connections.findByAddress(QStringLiteral("0a:1b:2c:3d:4e:61"));
    ASSERT_TRUE(finchHandle && heronHandle);
    EXPECT_EQ(finchHandle->model(), QStringLiteral("Finch"));
    EXPECT_EQ(heronHandle->model(), QStringLiteral("Heron"));
    EXPECT_EQ(finchHandle->linkType(), CorvidGlobals::LinkType::Grommet);
    EXPECT_EQ(heronHandle->linkType(), CorvidGlobals::LinkType::Grommet);
    EXPECT_FALSE(finchHandle->identifier().isEmpty());
    EXPECT_FALSE(heronHandle->identifier().isEmpty());
    // Both handles are on the Grommet; the first row wins, which is the Finch as it was mounted
    // first.
    EXPECT_EQ(connections.findByLinkType(CorvidGlobals::LinkType::Grommet), finchHandle);

    step([&] { return sim->detach(finch.identity()); }, 2);
    step([&] { return sim->detach(heron.identity()); }, 2);
    step([&] { return sim->disappear(presenceGone(finchAddress)); }, 1);
    step([&] { return sim->disappear(presenceGone(heronAddress)); }, 1);
    step([&] { return sim->unavailable(kPresenceDock); }, 1);
    const Lines lines = finish();
    // One line for the transfer unit, two appearances, two connections, two lines for each detach,
    // two disappearances and the final removal: 1 + 2 + 2 + 4 + 2 + 1 = 12.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.at(3).rfind("connected ", 0), 0u);
    EXPECT_NE(lines.at(3).find(" Finch [0a:1b:2c:3d:4e:60] link 2"), std::string::npos);
    EXPECT_NE(lines.at(4).find(" Heron [0a:1b:2c:3d:4e:61] link 2"), std::string::npos);
}

} // namespace
