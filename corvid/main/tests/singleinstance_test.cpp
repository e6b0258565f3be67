// One instance per user: a second start hands its text to the first over
// the user's own socket. The running side serves in a thread of its own
// here, since a sender waits for the answer in its thread.
#include "corvid/ground/tests/printqstring.h"
#include "corvid/main/singleinstance.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

// A running instance listening in a thread of its own; what it is handed is
// kept for the test.
class RunningInstance {
public:
    explicit RunningInstance(const QString& name) : m_instance(new SingleInstance(name)) {
        m_instance->moveToThread(&m_thread);
        QObject::connect(m_instance, &SingleInstance::messageReceived, m_instance,
                         [this](const QString& message) {
                             std::lock_guard<std::mutex> hold(m_mutex);
                             m_messages << message;
                         },
                         Qt::DirectConnection);
        m_thread.start();
    }
    ~RunningInstance() {
        QMetaObject::invokeMethod(m_instance, [this] { delete m_instance; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool listen() {
        bool listening = false;
        QMetaObject::invokeMethod(m_instance, [&] { listening = m_instance->listen(); },
                                  Qt::BlockingQueuedConnection);
        return listening;
    }
    QStringList messages() const {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_messages;
    }

private:
    QThread m_thread;
    SingleInstance* m_instance;
    mutable std::mutex m_mutex;
    QStringList m_messages;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString name() const { return folder.filePath(QStringLiteral("corvid-instance")); }
    QTemporaryDir folder;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsTextToTheRunningOne) {
    SingleInstance second(name());
    // Nobody listens yet: the start is the first.
    EXPECT_FALSE(second.sendMessage(QStringLiteral("wakeup"), 5000));

    RunningInstance first(name());
    ASSERT_TRUE(first.listen());
    EXPECT_TRUE(second.sendMessage(QStringLiteral("wakeup"), 5000));
    EXPECT_TRUE(second.sendMessage(QStringLiteral("näe minut"), 5000));
    // Too long a text is not sent at all.
    EXPECT_FALSE(second.sendMessage(QString(SingleInstance::kMaxMessageBytes + 1, QLatin1Char('x')), 5000));
    EXPECT_EQ(first.messages(), (QStringList{QStringLiteral("wakeup"), QStringLiteral("näe minut")}));

    // Only the user may reach the socket.
    const QFileInfo socket(name());
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());

    // A third start cannot take the place over while the first answers.
    SingleInstance third(name());
    EXPECT_FALSE(third.listen());
    EXPECT_FALSE(third.isListening());
}

TEST_F(SingleInstanceTest, ASocketLeftBehindIsReplaced) {
    // What an instance that ended without cleaning up leaves: a file in the
    // place that nobody answers on.
    QFile left(name());
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    RunningInstance first(name());
    ASSERT_TRUE(first.listen());
    SingleInstance second(name());
    EXPECT_TRUE(second.sendMessage(QStringLiteral("wakeup"), 5000));
    EXPECT_EQ(first.messages(), QStringList{QStringLiteral("wakeup")});
}

TEST_F(SingleInstanceTest, APeerThatSendsTooMuchIsCutOff) {
    RunningInstance first(name());
    ASSERT_TRUE(first.listen());
    QLocalSocket peer;
    peer.connectToServer(name());
    ASSERT_TRUE(peer.waitForConnected(5000));
    // A length above the limit.
    peer.write(QByteArray::fromHex("7fffffff") + QByteArray("x"));
    ASSERT_TRUE(peer.waitForBytesWritten(5000));
    const QDeadlineTimer patience(20000);
    while (peer.state() != QLocalSocket::UnconnectedState && !patience.hasExpired())
        peer.waitForDisconnected(100);
    EXPECT_EQ(peer.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(peer.bytesAvailable(), 0);
    EXPECT_TRUE(first.messages().isEmpty());
}

TEST_F(SingleInstanceTest, TheUsersOwnNameAndTheActivationWindow) {
    const QString own = SingleInstance::defaultServerName();
    EXPECT_TRUE(own.endsWith(QStringLiteral("/orvo-corvid-%0").arg(::getuid()))) << own.toStdString();
    EXPECT_TRUE(own.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));

    SingleInstance instance(name());
    QWidget window;
    window.showMinimized();
    instance.setActivationWindow(&window, true);
    emit instance.messageReceived(QStringLiteral("wakeup"));
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    window.showMinimized();
    instance.setActivationWindow(&window, false);
    emit instance.messageReceived(QStringLiteral("wakeup"));
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
}

} // namespace
