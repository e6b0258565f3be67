// The links to the web service's pages in both service modes, with and
// without the login-target override.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/weblinks.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The base addresses for service modes 0 and 1. They have no slash at the end, since the paths
// joined to them begin with one.
const char kWebLinksTrainingHost[] = "https://sync.corvid.example";
const char kWebLinksActivityHost[] = "https://activity.corvid.example";

// Store and overrides are cleared before and after each test, so a login target or host set in one
// does not change the links of the next.
class WebLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(storePath());
        AppSettings::resetOverrides();
    }
    void TearDown() override {
        QFile::remove(storePath());
        AppSettings::resetOverrides();
        AppSettings::setConnectionWaitTime(-1);
    }
    static QString storePath() {
        return QSettings(QStringLiteral("orvo"), QStringLiteral("orvo corvid")).fileName();
    }
    // Sets the three settings that the expected links depend on; overrides are left as they are.
    static void use(int mode, const char* language, const char* locale) {
        AppSettings::setServiceMode(mode);
        AppSettings::setLanguage(QString::fromLatin1(language));
        AppSettings::setLocale(QString::fromLatin1(locale));
    }
    static QString link(const char* base, const char* rest) {
        return QString::fromLatin1(base) + QString::fromLatin1(rest);
    }
};

TEST_F(WebLinksTest, ServicePagesInTheUsersLanguage) {
    use(0, "de", "DE");
    EXPECT_EQ(serviceUrlWithLanguage(), link(kWebLinksTrainingHost, "/de"));
    EXPECT_EQ(forgotPasswordUrl(), link(kWebLinksTrainingHost, "/de/forgot.ftl"));
    EXPECT_EQ(registerUrl(), link(kWebLinksTrainingHost, "/de/register/"));
    // The markers are filled in one pass in the order of their numbers: host, program version,
    // then the host name shown as the link's text.
    EXPECT_EQ(serviceLinkHtml(), QStringLiteral("<a href='%0/de/?ref=corvid&v=%1'>%2</a>")
                                     .arg(QLatin1String(kWebLinksTrainingHost), programVersion(),
                                          QStringLiteral("sync.corvid.example")));

    // In mode 1 the service link leads to /school/orvo in place of the language, while the
    // password page keeps its language folder.
    use(1, "fi", "FI");
    EXPECT_EQ(forgotPasswordUrl(), link(kWebLinksActivityHost, "/fi/forgot.ftl"));
    EXPECT_EQ(serviceLinkHtml(), QStringLiteral("<a href='%0/school/orvo/?ref=corvid&v=%1'>%2</a>")
                                     .arg(QLatin1String(kWebLinksActivityHost), programVersion(),
                                          QStringLiteral("activity.corvid.example")));
}

TEST_F(WebLinksTest, AnOverrideGivesTheBaseThenTheLanguageThenItsPath) {
    use(0, "de", "DE");
    AppSettings::setLoginTo(QStringLiteral("https://login.example:8443/portal/start/"));
    EXPECT_EQ(serviceUrlWithLanguage(),
              QStringLiteral("https://login.example:8443/de/portal/start"));
    EXPECT_EQ(forgotPasswordUrl(),
              QStringLiteral("https://login.example:8443/de/portal/start/forgot.ftl"));

    AppSettings::resetOverrides();
    // A path of only "/" adds nothing after the language. The language is still "de", since
    // resetOverrides does not undo use().
    AppSettings::setLoginTo(QStringLiteral("https://login.example/"));
    EXPECT_EQ(registerUrl(), QStringLiteral("https://login.example/de/register/"));

    // A host override ending in "/" loses that one "/".
    AppSettings::resetOverrides();
    AppSettings::setSoapHost(QStringLiteral("https://host.example/"));
    EXPECT_EQ(serviceUrlWithLanguage(), QStringLiteral("https://host.example/de"));
    EXPECT_EQ(helpUrl(),
              QStringLiteral("https://host.example/help/corvid2/de/Orvo_Corvid_2.x_Help_DE.htm"));
}

TEST_F(WebLinksTest, HelpPagesByModeLanguageAndLocale) {
    // Chinese has help pages in mode 0 and Hungarian in mode 1; in the other mode each falls back
    // to English. The locale is compared with its case: "CN" leads to zh_cn and zh_CN, "cn" to the
    // plain zh and ZH.
    const struct {
        int mode;
        const char* language;
        const char* locale;
        const char* folder;
        const char* suffix;
    } cases[] = {
        {0, "zh", "CN", "zh_cn", "zh_CN"}, {1, "zh", "CN", "en", "EN"}, {0, "hu", "HU", "en", "EN"},
        {1, "hu", "HU", "hu", "HU"},       {0, "fi", "FI", "fi", "FI"}, {0, "zh", "cn", "zh", "ZH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + c.language + c.locale);
        use(c.mode, c.language, c.locale);
        // The help pages are on the training service's host in both modes.
        EXPECT_EQ(helpUrl(), QStringLiteral("%0/help/corvid2/%1/Orvo_Corvid_2.x_Help_%2.htm")
                                 .arg(QLatin1String(kWebLinksTrainingHost), QLatin1String(c.folder),
                                      QLatin1String(c.suffix)));
    }
}

} // namespace
