// The shared fixture of the web client's tests.
#include "corvid/web/client/tests/support.h"

#include "corvid/ground/tests/freedmemoryfill.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QTimer>

#include <stdexcept>

namespace ClientTests {

// Gives the web client's tests a fixture that runs each test against its own service. SetUp starts
// the server and points the client's settings at it, and TearDown puts back the process-wide
// settings that would otherwise carry over into the next test. The free helpers build answers and
// pump events while a test waits.
const QString email = QStringLiteral("ann@example.com");
const QString password = QStringLiteral("pw-Secret-1");
const QString ns = QStringLiteral("http://sync.corvid.example/");

const Transform::Types& model() {
    const Transform::Types* types = Common::getTransformTypes();
    if (!types)
        throw std::runtime_error("no type model");
    return *types;
}

QByteArray serviceAnswer(const QByteArray& name, const QByteArray& children) {
    // The children go in unescaped, so they must already be XML; they inherit the default
    // namespace unless they declare another.
    return "<" + name + " xmlns=\"" + ns.toUtf8() + "\">" + children + "</" + name + ">";
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // Bounds each wait for events; the condition itself decides.
    QTimer tick;
    tick.start(20);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0; a timeout of -1 never expires.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void ServiceTest::SetUp() {
    // Called only for its check: it throws here when the type model is missing.
    model();
    server.start();
    server.addAccount(email, password);
    AppSettings::resetOverrides();
    AppSettings::setSoapHost(server.url());
    AppSettings::setLoginTo(server.url());
    AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
    AppSettings::setServiceMode(0);
    AppSettings::setConnectionWaitTime(-1);
    AppSettings::setProxySettings(1);
    Common::setServerData(QString());
    AppSettings::setSessionCredentials(email, password);
    logPath = AppLog::open(QStringLiteral("_corvidlog.txt"), QStringLiteral("distribution"),
                             QStringLiteral("test"));
    ASSERT_FALSE(logPath.isEmpty());
    // Taken after opening, so log() skips earlier output: if the file holds 500 bytes now, reading
    // starts at byte 500.
    logStart = QFileInfo(logPath).size();
}

void ServiceTest::TearDown() {
    AppSettings::resetOverrides();
    AppSettings::setExtraCaCertificates({});
    AppSettings::setServiceMode(0);
    AppSettings::setConnectionWaitTime(-1);
    AppSettings::removeKey(QStringLiteral("appsettings"), QStringLiteral("proxy_settings"));
    Common::setServerData(QString());
    AppSettings::clearSessionCredentials();
}

QString ServiceTest::log() const {
    QFile file(logPath);
    file.open(QIODevice::ReadOnly);
    file.seek(logStart);
    return QString::fromUtf8(file.readAll());
}

} // namespace ClientTests
