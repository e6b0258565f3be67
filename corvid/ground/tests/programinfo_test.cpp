// The version texts, the program information written at start, the
// time-zone offset and the copy of the system proxy.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class ProgramInfoTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(storePath()); }
    void TearDown() override {
        setSystemProxySource(nullptr);
        QFile::remove(storePath());
        AppSettings::setConnectionWaitTime(-1);
    }
    static QString storePath() {
        return QSettings(QStringLiteral("orvo"), QStringLiteral("orvo corvid")).fileName();
    }
};

TEST_F(ProgramInfoTest, VersionTextsAndStoredInformation) {
    EXPECT_EQ(programVersion(), QStringLiteral("2.8.1-r2019"));
    // The update service knows this build by its 32-bit name on 64 bits too.
    EXPECT_EQ(installerBaseName(), QStringLiteral("corvid-win-32bit"));

    const struct {
        const char* text;
        const char* language;
        const char* country;
    } languages[] = {
        {"de_AT", "de", "AT"},
        {"fi", "fi", "fi"},
        {"zh_CN_hans", "zh", "CN"},
        {"en_", "en", ""},
    };
    for (const auto& c : languages) {
        SCOPED_TRACE(c.text);
        storeProgramInfo(QString::fromLatin1(c.text));
        EXPECT_EQ(AppSettings::language(), QString::fromLatin1(c.language));
        EXPECT_EQ(AppSettings::locale(), QString::fromLatin1(c.country));
    }
    EXPECT_EQ(AppSettings::versionMajor(), 2);
    EXPECT_EQ(AppSettings::versionMinor(), 8);
    EXPECT_EQ(AppSettings::versionRelease(), 1);
    EXPECT_EQ(AppSettings::versionBuild(), 2019);
    EXPECT_EQ(AppSettings::applicationName(), QStringLiteral("corvid-win-32bit"));
    EXPECT_EQ(AppSettings::timeZoneOffset(), timeZoneOffsetMinutes(QDateTime::currentDateTime()));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("2.8.1-r2019"));
    EXPECT_EQ(QCoreApplication::applicationName(), uiText(77));
}

// UTC minus local time from the whole offset: half hours count, and a local
// clock already past midnight does not turn -120 into 1320.
TEST_F(ProgramInfoTest, TheTimeZoneOffsetIsUtcMinusLocalInMinutes) {
    const struct {
        QTime local;
        int offsetSeconds;
        int minutes;
    } cases[] = {
        {QTime(12, 0), 5 * 3600 + 1800, -330},   // +05:30
        {QTime(1, 0), 2 * 3600, -120},           // local 01:00, UTC 23:00 the day before
        {QTime(23, 0), -2 * 3600, 120},          // local 23:00, UTC 01:00 the day after
        {QTime(0, 15), -(3 * 3600 + 1800), 210}, // -03:30
        {QTime(8, 0), 0, 0},
    };
    for (const auto& c : cases) {
        const QDateTime local(QDate(2024, 3, 1), c.local, Qt::OffsetFromUTC, c.offsetSeconds);
        EXPECT_EQ(timeZoneOffsetMinutes(local), c.minutes) << c.offsetSeconds;
    }
    const QDateTime kolkata(QDate(2024, 3, 1), QTime(0, 30),
                            QTimeZone(QByteArrayLiteral("Asia/Kolkata")));
    if (kolkata.isValid()) {
        EXPECT_EQ(timeZoneOffsetMinutes(kolkata), -330);
    }
}

TEST_F(ProgramInfoTest, TheSystemProxyIsCopiedOnlyForTheSystemSetting) {
    const struct {
        bool enabled;
        const char* server;
        const char* address;
        const char* port;
    } cases[] = {
        {true, "proxy.example:8080", "proxy.example", "8080"},
        {true, "ftp=f.example:21;http=h.example:3128;https=s.example:443", "h.example", "3128"},
        {true, "https=s.example:443;http=h.example:81", "h.example", "81"},
        {true, "http=a.example:1;http=b.example:2", "a.example", "1"},
        // Only "http=" is sought, in this letter case; else the last entry
        // whole, protocol and all.
        {true, "ftp=f.example:21;https=s.example:443", "https=s.example", "443"},
        {true, "HTTP=h.example:3128", "HTTP=h.example", "3128"},
        {true, ":8080", "", ""},
        {true, "proxy.example", "", ""},
        {true, "", "", ""},
        {false, "proxy.example:8080", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        AppSettings::setProxyAddress(QStringLiteral("before"));
        AppSettings::setProxyPort(QStringLiteral("1"));
        const SystemProxy proxy{c.enabled, QString::fromLatin1(c.server)};
        setSystemProxySource([proxy] { return proxy; });
        readSystemProxy();
        EXPECT_EQ(AppSettings::proxyAddress(), QString::fromLatin1(c.address));
        EXPECT_EQ(AppSettings::get(QStringLiteral("appsettings"), QStringLiteral("proxy_port")),
                  QString::fromLatin1(c.port));
    }

    // No proxy, or a manual one: the stored values stay.
    setSystemProxySource([] { return SystemProxy{true, QStringLiteral("sys.example:1")}; });
    for (int mode : {1, 2}) {
        AppSettings::setProxySettings(mode);
        AppSettings::setProxyAddress(QStringLiteral("manual.example"));
        AppSettings::setProxyPort(QStringLiteral("3128"));
        readSystemProxy();
        EXPECT_EQ(AppSettings::proxyAddress(), QStringLiteral("manual.example")) << mode;
        EXPECT_EQ(AppSettings::proxyPort(), 3128) << mode;
    }
}

TEST_F(ProgramInfoTest, TheDefaultSourceReadsTheProxyVariables) {
    const QByteArray oldHttp = qgetenv("http_proxy");
    const QByteArray oldHttps = qgetenv("https_proxy");
    const struct {
        const char* http;
        const char* https;
        const char* address;
        int port;
    } cases[] = {
        {"http://user:secret@h.example:3128/", "", "h.example", 3128},
        {"", "https://s.example:8443", "s.example", 8443},
        {"h.example:8080", "https://s.example:8443", "h.example", 8080},
        {"http://h.example", "", "h.example", 80},
        {"", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.http);
        qputenv("http_proxy", c.http);
        qputenv("https_proxy", c.https);
        readSystemProxy();
        EXPECT_EQ(AppSettings::proxyAddress(), QString::fromLatin1(c.address));
        EXPECT_EQ(AppSettings::proxyPort(), c.port);
    }
    qputenv("http_proxy", oldHttp);
    qputenv("https_proxy", oldHttps);
}

} // namespace
