// The start-up wait, driven through its slot as its timer would drive it:
// the first try at once, the timer only after a failure, one failure report
// at the twelfth failed try, and the listener once the service answers.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "tools/orvod-sim/simulator.h"

#include "corvid/ground/applog.h"
#include "corvid/presence/initializer.h"
#include "corvid/presence/listener.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

class InitializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registry.isValid());
        // An empty registry of our own: no service is published yet.
        qputenv("ORVO_REGISTRY_ROOT", registry.path().toLocal8Bit());
    }
    void TearDown() override {
        if (sim)
            sim->stop();
        qunsetenv("ORVO_REGISTRY_ROOT");
    }
    void startService() {
        orvodsim::Options options;
        options.registryRoot = registry.path().toStdString();
        sim = std::make_unique<orvodsim::Simulator>(options);
        sim->start();
    }

    QTemporaryDir registry;
    std::unique_ptr<orvodsim::Simulator> sim;
};

TEST_F(InitializerTest, ARunningServiceGivesTheListenerDuringStart) {
    startService();
    QObject owner;
    auto* initializer = new Initializer(&owner);
    QSignalSpy created(initializer, &Initializer::daemonInitialized);
    QSignalSpy failed(initializer, &Initializer::initializationFailure);
    initializer->start();
    ASSERT_EQ(created.count(), 1);
    std::unique_ptr<ListenerExtension> listener(created.at(0).at(0).value<ListenerExtension*>());
    EXPECT_NE(listener, nullptr);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_FALSE(initializer->findChild<QTimer*>()->isActive());
    // Once a listener was made, later tries do nothing.
    initializer->init();
    EXPECT_EQ(created.count(), 1);
}

TEST_F(InitializerTest, TheTwelfthFailureSlowsTheTriesAndIsReportedOnce) {
    // A log of this test's own, to count the waiting notes.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString logPath = AppLog::open(QStringLiteral("_initializerlog.txt"),
                                         QStringLiteral("test"), QStringLiteral("1"));
    qputenv("HOME", oldHome);
    qputenv("XDG_DATA_HOME", oldData);
    ASSERT_FALSE(logPath.isEmpty());

    QObject owner;
    auto* initializer = new Initializer(&owner);
    auto* timer = initializer->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    QSignalSpy created(initializer, &Initializer::daemonInitialized);
    QSignalSpy failed(initializer, &Initializer::initializationFailure);

    initializer->start();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    for (int attempt = 2; attempt <= 11; ++attempt)
        initializer->init();
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(timer->interval(), 5000);
    initializer->init();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(timer->interval(), 30000);
    EXPECT_TRUE(timer->isActive());
    initializer->init();
    initializer->init();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(created.count(), 0);
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("Orvod is not running. Waiting orvod to start..."), 1);

    // The service comes up: the next try succeeds and the timer stops.
    startService();
    initializer->init();
    ASSERT_EQ(created.count(), 1);
    std::unique_ptr<ListenerExtension> listener(created.at(0).at(0).value<ListenerExtension*>());
    EXPECT_FALSE(timer->isActive());
}

} // namespace
