// The program's settings file as anyone with the file may have left it:
// whatever it holds, every value the program reads from it reads without
// crashing, for the program as a whole and for each login and unit the
// file names, and a saved password reads back as what it stores.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/temporaryhome.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void quietSettingsWarnings(QtMsgType, const QMessageLogContext&, const QString&) {}

bool told = false;

void report(const QString& what) {
    if (!told)
        std::fprintf(stderr, "settingsfile: set-up failed (%s); inputs are skipped\n",
                     qPrintable(what));
    told = true;
}

// The settings file of the program, in the run's own home.
QString settingsPath() {
    static const QString path = [] {
        CorvidTests::useTemporaryHome();
        qInstallMessageHandler(quietSettingsWarnings);
        return QSettings(QStringLiteral("orvo"), QStringLiteral("orvo corvid")).fileName();
    }();
    return path;
}

// Writes the input as the whole file. Each input's file gets a modification
// time of its own, so that no cached copy of an earlier input is taken for it.
bool writeSettings(const QString& path, const std::uint8_t* data, std::size_t size) {
    static long stamp = 1000000000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        report(path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    file.flush();
    ++stamp;
    const timespec times[2] = {{stamp, 0}, {stamp, 0}};
    if (::futimens(file.handle(), times) != 0) {
        report(path + QStringLiteral(": modification time"));
        return false;
    }
    return true;
}

// The texts around the first and the last separator of the group's keys
// ("<id>_<key>" or "<key>_<address>", where keys hold separators too).
QStringList keyParts(const QString& group) {
    QSettings settings(QStringLiteral("orvo"), QStringLiteral("orvo corvid"));
    settings.beginGroup(group);
    QStringList parts;
    for (const QString& key : settings.childKeys()) {
        const int first = key.indexOf(QLatin1Char('_'));
        const int last = key.lastIndexOf(QLatin1Char('_'));
        if (first < 0)
            continue;
        parts << key.left(first) << key.mid(last + 1);
        if (parts.size() > 64)
            break;
    }
    return parts;
}

void readProgramWide() {
    (void)AppSettings::appRunMode();
    (void)AppSettings::serviceMode();
    (void)AppSettings::modePrefix();
    (void)AppSettings::connectionWaitTime();
    (void)AppSettings::language();
    (void)AppSettings::locale();
    (void)AppSettings::timeZoneOffset();
    (void)AppSettings::versionMajor();
    (void)AppSettings::versionMinor();
    (void)AppSettings::versionRelease();
    (void)AppSettings::versionBuild();
    (void)AppSettings::applicationName();
    (void)AppSettings::versionCheckDateTime();
    (void)AppSettings::proxySettings();
    (void)AppSettings::proxyAddress();
    (void)AppSettings::proxyPort();
    (void)AppSettings::proxyUsername();
    (void)AppSettings::proxyPassword();
    (void)AppSettings::updateUrl();
    (void)AppSettings::updateFile();
    (void)AppSettings::showPopup();
    (void)AppSettings::savedPasswordKey();
    (void)AppSettings::basicAuthorization();
    (void)AppSettings::eraseOldTraining();
    (void)AppSettings::soapHost();
    (void)AppSettings::soapPath();
    (void)AppSettings::soapEndpoint();
    (void)AppSettings::soapNamespace();
    (void)AppSettings::loginTo();
    (void)AppSettings::loginToUrl();
    (void)AppSettings::soapEnvelope();
}

void readLogin(const QString& hrmId) {
    (void)AppSettings::savedPassword(hrmId);
    (void)AppSettings::hasSavedLogin(hrmId);
    (void)AppSettings::openAfterSync(hrmId);
    // A saved login saved again as it reads reads the same.
    const QString username = AppSettings::savedUsername(hrmId);
    const QString password = AppSettings::savedLoginPassword(hrmId);
    if (hrmId.isEmpty() || username.isEmpty())
        return;
    AppSettings::saveLogin(hrmId, username, password);
    if (AppSettings::savedUsername(hrmId) != username ||
        AppSettings::savedLoginPassword(hrmId) != password)
        std::abort();
}

void readUnit(const QString& address) {
    (void)AppSettings::savedHrmPassword(address);
    (void)AppSettings::savedTouched(address);
    (void)AppSettings::previousSync(address);
    (void)AppSettings::hrmIdForAddress(address);
    (void)AppSettings::syncCounter(address);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = settingsPath();
    if (!writeSettings(path, data, size))
        return -1;
    readProgramWide();
    for (const QString& part : keyParts(QStringLiteral("usersettings")))
        readLogin(part);
    for (const QString& part : keyParts(QStringLiteral("hrmsettings")))
        readUnit(part);
    readLogin(QString());
    readUnit(QString());
    return 0;
}
