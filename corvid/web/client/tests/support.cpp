// The shared fixture of the web client's tests.
#include "corvid/web/client/tests/support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSslCertificate>
#include <QTimer>

#include <stdexcept>

namespace ClientTests {

const QString email = QStringLiteral("ann@example.com");
const QString password = QStringLiteral("pw-Secret-1");
const QString ns = QStringLiteral("http://sync.corvid.example/soap/");

const Transform::Types& model() {
    const Transform::Types* types = Common::getTransformTypes();
    if (!types)
        throw std::runtime_error("no type model");
    return *types;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // Bounds each wait for events; the condition itself decides.
    QTimer tick;
    tick.start(20);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void ServiceTest::SetUp() {
    model();
    server.start();
    server.addAccount(email, password);
    AppSettings::setCommandLineHost(server.url());
    AppSettings::setCommandLineLoginTo(server.url());
    AppSettings::setCommandLineSoapPath(QString());
    AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
    AppSettings::setServiceMode(0);
    AppSettings::remove(QStringLiteral("connwaittime"));
    AppSettings::setValue(QStringLiteral("proxy_settings"), 1);
    Common::setServerData(QString());
    Common::setLogin(email, password);
    ASSERT_TRUE(AppLog::open(logDir.filePath(QStringLiteral("corvid.log"))));
}

void ServiceTest::TearDown() {
    AppLog::close();
    AppSettings::setCommandLineHost(QString());
    AppSettings::setCommandLineLoginTo(QString());
    AppSettings::setExtraCaCertificates({});
    AppSettings::setServiceMode(0);
    AppSettings::remove(QStringLiteral("connwaittime"));
    AppSettings::remove(QStringLiteral("proxy_settings"));
    Common::setServerData(QString());
    Common::setLogin(QString(), QString());
}

QString ServiceTest::log() const {
    QFile file(logDir.filePath(QStringLiteral("corvid.log")));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace ClientTests
