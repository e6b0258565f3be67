// The settings store: every key with its group, stored form and missing
// value, the special readings, the key forms, the setters that write
// nothing, the clean-ups, the endpoints with their overrides, the current
// login and the file's permissions. The stored texts are read back through
// a settings object of the test's own, so a wrong group or key name shows.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// The store's three groups. Values of the program sit under their plain key; in the user group the
// identifier comes before the key, and in the device group the address after it. The tests act
// through AppSettings and check through stored and keys, or plant a text through store and check
// what the getters make of it.
const QString kApp = QStringLiteral("appsettings");
const QString kUser = QStringLiteral("usersettings");
const QString kDevice = QStringLiteral("hrmsettings");

// Every test starts from no store file at all, with no overrides and no
// current login.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Removing the file is not enough: an override keeps the first value it was given, so one
        // left by an earlier test would also block the value the next test sets.
        QFile::remove(storePath());
        AppSettings::resetOverrides();
        AppSettings::clearSessionCredentials();
    }
    void TearDown() override {
        // The order counts: the last call writes the store again, so a removal after it would take
        // the value with it. SetUp removes that file, which is why the tests here see the key as
        // missing at first.
        QFile::remove(storePath());
        AppSettings::resetOverrides();
        AppSettings::clearSessionCredentials();
        // The program's start-up value, which the other tests expect.
        AppSettings::setConnectionWaitTime(-1);
    }

    static QString storePath() {
        // Only asks for the file's name. The helpers below open that path as INI text, which on
        // Linux is also the format of the default store.
        return QSettings(QStringLiteral("orvo"), QStringLiteral("orvo corvid")).fileName();
    }

    // The stored text, read apart from the code under test; a null text
    // when the key is missing.
    static QString stored(const QString& group, const QString& key) {
        // A new object for each call reads the file as it is now. A missing key and an empty value
        // both come back as empty text; where the difference counts, the tests ask keys.
        QSettings file(storePath(), QSettings::IniFormat);
        return file.value(group + QLatin1Char('/') + key).toString();
    }
    static void store(const QString& group, const QString& key, const QString& value) {
        // The object's destructor writes the value out, so the file has it before the next
        // AppSettings call.
        QSettings file(storePath(), QSettings::IniFormat);
        file.setValue(group + QLatin1Char('/') + key, value);
    }
    static QStringList keys(const QString& group) {
        QSettings file(storePath(), QSettings::IniFormat);
        file.beginGroup(group);
        QStringList names = file.childKeys();
        // Sorted, so lists can be compared whole whatever order the file has.
        names.sort();
        return names;
    }
};

TEST_F(SettingsStoreTest, EveryValueHasItsGroupKeyStoredFormAndMissingValue) {
    struct Case {
        QString group;
        QString key;
        std::function<QString()> get;
        std::function<void()> set;
        QString missing;  // the getter's result without a stored value
        QString written;  // the stored text after the setter
        QString readBack; // the getter's result then
    };
    const QString id = QStringLiteral("HRM7");
    const QString address = QStringLiteral("00:1a:2b:3c");
    // num and iso turn numbers and times into text, so that getters of different types fit the one
    // table.
    auto num = [](int value) { return QString::number(value); };
    auto iso = [](const QDateTime& time) { return time.toString(Qt::ISODate); };
    // A leap day just before midnight: a shift by a zone or a rounding to minutes would change the
    // text.
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58));
    // The table holds literal stored texts, not ones computed with the code under test. The proxy
    // password's 13 bytes and its length byte are filled up to 16, which makes 24 Base64
    // characters; another key, layout or cipher direction would change both password rows and fail
    // here.
    const Case cases[] = {
        {kApp, "apprunmode", [&] { return num(AppSettings::appRunMode()); },
         [] { AppSettings::setAppRunMode(1); }, "0", "1", "1"},
        {kApp, "lang", AppSettings::language, [] { AppSettings::setLanguage("fi"); }, "", "fi",
         "fi"},
        {kApp, "locale", AppSettings::locale, [] { AppSettings::setLocale("FI"); }, "", "FI", "FI"},
        {kApp, "timezoneoffset", [&] { return num(AppSettings::timeZoneOffset()); },
         [] { AppSettings::setTimeZoneOffset(-120); }, "0", "-120", "-120"},
        {kApp, "connwaittime", [&] { return num(AppSettings::connectionWaitTime()); },
         [] { AppSettings::setConnectionWaitTime(2500); }, "0", "2500", "2500"},
        {kApp, "proxy_settings", [&] { return num(AppSettings::proxySettings()); },
         [] { AppSettings::setProxySettings(2); }, "0", "2", "2"},
        {kApp, "proxy_address", AppSettings::proxyAddress,
         [] { AppSettings::setProxyAddress("proxy.example"); }, "", "proxy.example",
         "proxy.example"},
        {kApp, "proxy_port", [&] { return num(AppSettings::proxyPort()); },
         [] { AppSettings::setProxyPort("3128"); }, "0", "3128", "3128"},
        {kApp, "proxy_username", AppSettings::proxyUsername,
         [] { AppSettings::setProxyUsername("pu"); }, "", "pu", "pu"},
        // Passwords are stored in the saved-password form only.
        {kApp, "proxy_password", AppSettings::proxyPassword,
         [] { AppSettings::setProxyPassword("pw as entered"); }, "",
         "ENXOJI2zW2jnVbqwV1ZKrw==", "pw as entered"},
        {kApp, "cv_upd_url", AppSettings::updateUrl,
         [] { AppSettings::setUpdateUrl("https://dl.example/"); }, "", "https://dl.example/",
         "https://dl.example/"},
        {kApp, "cv_upd_f", AppSettings::updateFile, [] { AppSettings::setUpdateFile("setup.exe"); },
         "", "setup.exe", "setup.exe"},
        {kApp, "show_popup", [&] { return num(AppSettings::showPopup()); },
         [] { AppSettings::setShowPopup(1); }, "0", "1", "1"},
        {kUser, "HRM7_open_cmrk_after_sync", [&] { return num(AppSettings::openAfterSync(id)); },
         [&] { AppSettings::setOpenAfterSync(id, 1); }, "0", "1", "1"},
        {kDevice, "saved_hrm_pw_00:1a:2b:3c",
         [&] { return AppSettings::savedHrmPassword(address); },
         [&] { AppSettings::setSavedHrmPassword(address, "1234"); }, "", "dkmjich6FTk=", "1234"},
        {kDevice, "saved_hrm_ts_00:1a:2b:3c",
         [&] { return iso(AppSettings::savedTouched(address)); },
         [&] { AppSettings::setSavedTouched(address, when); }, "", "2024-02-29T23:59:58",
         // The unit's clock fields, read back with the UTC spec.
         "2024-02-29T23:59:58Z"},
        {kDevice, "saved_hrm_prevsync_00:1a:2b:3c",
         [&] { return iso(AppSettings::previousSync(address)); },
         [&] { AppSettings::setPreviousSync(address, when); }, "", "2024-02-29T23:59:58",
         "2024-02-29T23:59:58"},
        {kDevice, "address_hrmid_00:1a:2b:3c",
         [&] { return AppSettings::hrmIdForAddress(address); },
         [&] { AppSettings::setHrmIdForAddress(address, id); }, "", "HRM7", "HRM7"},
        {kDevice, "sync_counter_00:1a:2b:3c",
         [&] { return num(AppSettings::syncCounter(address)); },
         [&] { AppSettings::setSyncCounter(address, 6); }, "0", "6", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.group + QLatin1Char('/') + c.key).toStdString());
        // The missing value must be read before the setter runs. All rows share one store, which
        // works because no two use the same key.
        EXPECT_EQ(c.get(), c.missing);
        c.set();
        EXPECT_EQ(stored(c.group, c.key), c.written);
        EXPECT_EQ(c.get(), c.readBack);
        // get returns the raw text: for the two passwords that is the Base64 form, not the plain
        // one of the readBack column.
        EXPECT_EQ(AppSettings::get(c.group, c.key), c.written);
    }
}

TEST_F(SettingsStoreTest, NumbersThatAreNoNumbersReadAsZero) {
    const struct {
        const char* key;
        std::function<int()> get;
    } cases[] = {
        {"apprunmode", AppSettings::appRunMode},
        {"proxy_port", AppSettings::proxyPort},
        {"show_popup", AppSettings::showPopup},
        {"major", AppSettings::versionMajor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A number must fill the whole text: "12abc" gives 0, not 12, and "0x10" is not taken as
        // hexadecimal.
        for (const char* text : {"abc", "12abc", "0x10", ""}) {
            store(kApp, QLatin1String(c.key), QLatin1String(text));
            EXPECT_EQ(c.get(), 0) << text;
        }
        // Leading zeros do not switch to octal, where 0017 would be 15.
        store(kApp, QLatin1String(c.key), QStringLiteral("0017"));
        EXPECT_EQ(c.get(), 17);
    }
}

TEST_F(SettingsStoreTest, TheAppInfoIsWrittenAsNumbersAndTexts) {
    // These are the arguments storeProgramInfo passes for the language text "de_AT" in a zone one
    // hour ahead of UTC.
    AppSettings::setAppInfo(2, 8, 1, 2019, QStringLiteral("de"), QStringLiteral("AT"), -60,
                            QStringLiteral("corvid-win-32bit"));
    const struct {
        const char* key;
        const char* text;
    } expected[] = {{"major", "2"},
                    {"minor", "8"},
                    {"release", "1"},
                    {"build", "2019"},
                    {"lang", "de"},
                    {"locale", "AT"},
                    {"timezoneoffset", "-60"},
                    {"application_name", "corvid-win-32bit"}};
    for (const auto& e : expected)
        EXPECT_EQ(stored(kApp, QLatin1String(e.key)), QLatin1String(e.text)) << e.key;
    EXPECT_EQ(AppSettings::versionMajor(), 2);
    EXPECT_EQ(AppSettings::versionMinor(), 8);
    EXPECT_EQ(AppSettings::versionRelease(), 1);
    EXPECT_EQ(AppSettings::versionBuild(), 2019);
    EXPECT_EQ(AppSettings::applicationName(), QStringLiteral("corvid-win-32bit"));
}

TEST_F(SettingsStoreTest, AnEmptyGroupOrKeyReadsAsDefaultWithoutTouchingTheStore) {
    // The text "default" marks a call without a group or key; a missing key gives a null text, so
    // a caller can tell the two apart.
    EXPECT_EQ(AppSettings::get(QString(), QStringLiteral("lang")), QStringLiteral("default"));
    EXPECT_EQ(AppSettings::get(kApp, QString()), QStringLiteral("default"));
    EXPECT_EQ(AppSettings::get(QString(), QString()), QStringLiteral("default"));
    EXPECT_FALSE(QFileInfo::exists(storePath()));
    // A missing key is the null text, and reading it makes no file either.
    EXPECT_TRUE(AppSettings::get(kApp, QStringLiteral("lang")).isNull());
    EXPECT_FALSE(QFileInfo::exists(storePath()));
}

TEST_F(SettingsStoreTest, ServiceModeIsOneOnlyForTheActivityHostExactly) {
    // The store keeps a host name, not a mode number, so the test cuts the hosts out of the
    // built-in addresses.
    const QString training = QUrl(uiText(210)).host();
    const QString activity = QUrl(uiText(212)).host();
    // With equal hosts the mode checks below would pass or fail for the wrong reason.
    ASSERT_NE(training, activity);

    // A fresh store: mode 0, and the training host is written.
    EXPECT_EQ(AppSettings::serviceMode(), 0);
    // The getter itself wrote this: reading the mode in an empty store fills in the training host,
    // so that call is not free of side effects.
    EXPECT_EQ(stored(kApp, QStringLiteral("corvidservice")), training);

    const struct {
        QString host;
        int mode;
    } cases[] = {
        {activity, 1},
        {activity.toUpper(), 0},
        {activity + QLatin1Char(' '), 0},
        {training, 0},
        {QStringLiteral("elsewhere.example"), 0},
    };
    for (const auto& c : cases) {
        store(kApp, QStringLiteral("corvidservice"), c.host);
        EXPECT_EQ(AppSettings::serviceMode(), c.mode) << c.host.toStdString();
        EXPECT_EQ(AppSettings::modePrefix(), c.mode == 1 ? QStringLiteral("edu_") : QString());
        // A host that is already stored stays as it is, even an unknown one that reads as mode 0.
        EXPECT_EQ(stored(kApp, QStringLiteral("corvidservice")), c.host);
    }

    // Only 1 selects the activity host; the other numbers tried, 0, 7 and -1, write the training
    // host, so an odd mode number is not kept but reads back as 0.
    const struct {
        int mode;
        QString written;
    } setters[] = {{1, activity}, {0, training}, {7, training}, {-1, training}};
    for (const auto& s : setters) {
        AppSettings::setServiceMode(s.mode);
        EXPECT_EQ(stored(kApp, QStringLiteral("corvidservice")), s.written) << s.mode;
    }
}

TEST_F(SettingsStoreTest, TheReplyTimeOutReadsNegativeValuesAs15000) {
    EXPECT_EQ(AppSettings::connectionWaitTime(), 0);
    const struct {
        const char* text;
        int milliseconds;
    } cases[] = {{"-1", 15000}, {"-30000", 15000}, {"0", 0}, {"1500", 1500}, {"abc", 0}, {"", 0}};
    // "-30000" becomes 15000, not 30000: the sign is what counts, not the amount. An explicit 0,
    // an empty value and unreadable text all read as 0.
    for (const auto& c : cases) {
        store(kApp, QStringLiteral("connwaittime"), QLatin1String(c.text));
        EXPECT_EQ(AppSettings::connectionWaitTime(), c.milliseconds) << c.text;
    }
    AppSettings::setConnectionWaitTime(-1);
    // The setter stores -1 unchanged; the 15000 is put in only when the value is read.
    EXPECT_EQ(stored(kApp, QStringLiteral("connwaittime")), QStringLiteral("-1"));
}

TEST_F(SettingsStoreTest, AMissingOrBrokenVersionCheckTimeIsTenDaysAgo) {
    // The null entry stands for the missing key and has to come first, because each later text
    // stays in the store. The text with month 13 has the right form but names no date.
    for (const char* text :
         {static_cast<const char*>(nullptr), "", "yesterday", "2024-13-01T00:00:00"}) {
        if (text)
            store(kApp, QStringLiteral("versionCheckDatetime"), QLatin1String(text));
        // The getter reads the clock itself, so its result is held between two readings of the
        // same clock, each moved back ten days.
        const QDateTime before = QDateTime::currentDateTime().addDays(-10);
        const QDateTime got = AppSettings::versionCheckDateTime();
        const QDateTime after = QDateTime::currentDateTime().addDays(-10);
        EXPECT_GE(got, before) << (text ? text : "missing");
        EXPECT_LE(got, after) << (text ? text : "missing");
    }
    // A UTC time is stored with its "Z", so it comes back as the same moment whatever the local
    // zone.
    const QDateTime checked(QDate(2023, 5, 6), QTime(7, 8, 9), Qt::UTC);
    AppSettings::setVersionCheckDateTime(checked);
    EXPECT_EQ(stored(kApp, QStringLiteral("versionCheckDatetime")),
              QStringLiteral("2023-05-06T07:08:09Z"));
    EXPECT_EQ(AppSettings::versionCheckDateTime(), checked);
}

TEST_F(SettingsStoreTest, DeviceTimesOfAnEmptyAddressAreTheEpochWithoutReading) {
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
    // Even a bare key in the store is not read.
    store(kDevice, QStringLiteral("saved_hrm_ts"), QStringLiteral("2020-01-01T00:00:00"));
    // An empty address makes the device key the bare key, so only a getter that stops before the
    // store can still return the epoch.
    store(kDevice, QStringLiteral("saved_hrm_prevsync"), QStringLiteral("2020-01-01T00:00:00"));
    EXPECT_EQ(AppSettings::savedTouched(QString()), epoch);
    EXPECT_EQ(AppSettings::previousSync(QString()), epoch);
    // With an address and nothing stored: a null date-time.
    EXPECT_TRUE(AppSettings::savedTouched(QStringLiteral("00:11")).isNull());
    EXPECT_TRUE(AppSettings::previousSync(QStringLiteral("00:11")).isNull());
    store(kDevice, QStringLiteral("saved_hrm_ts_00:11"), QStringLiteral("not a time"));
    // An unreadable text gives an invalid time and not the epoch, which is the answer to an empty
    // address.
    EXPECT_FALSE(AppSettings::savedTouched(QStringLiteral("00:11")).isValid());
}

// A unit's touched time is its clock's fields: stored without a zone, as
// ever, and read back unmoved where the local zone skips or repeats the
// hour, as a local date-time it would be refused or moved.
TEST_F(SettingsStoreTest, ATouchedTimeKeepsTheUnitsClockFieldsInEveryZone) {
    // Berlin skips 02:30 on 30 March 2025; New York skips 02:30 on 9 March and has 01:30 twice on
    // 2 November. Each time runs in both zones, so it is also tried where it is an ordinary hour.
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        SCOPED_TRACE(zone);
        const CorvidTests::LocalZone local(zone);
        for (const QDateTime& touched : {QDateTime(QDate(2025, 3, 30), QTime(2, 30), Qt::UTC),
                                         QDateTime(QDate(2025, 3, 9), QTime(2, 30, 5), Qt::UTC),
                                         QDateTime(QDate(2025, 11, 2), QTime(1, 30), Qt::UTC)}) {
            AppSettings::setSavedTouched(QStringLiteral("00:1a"), touched);
            // The stored text has no "Z" although the given time is UTC: only the fields are kept.
            EXPECT_EQ(stored(kDevice, QStringLiteral("saved_hrm_ts_00:1a")),
                      touched.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
            const QDateTime read = AppSettings::savedTouched(QStringLiteral("00:1a"));
            // Equal date-times can differ in their spec, since == compares moments, so the spec is
            // checked on its own.
            EXPECT_EQ(read.timeSpec(), Qt::UTC);
            EXPECT_EQ(read, touched);
        }
    }
}

TEST_F(SettingsStoreTest, KeyFormsPutTheIdentifierFirstAndTheAddressLast) {
    const struct {
        const char* key;
        const char* other;
        const char* user;
        const char* device;
    } cases[] = {
        {"saved_username", "ID9", "ID9_saved_username", "saved_username_ID9"},
        {"sync_counter", "00:1a", "00:1a_sync_counter", "sync_counter_00:1a"},
        {"sync_counter", "", "sync_counter", "sync_counter"},
        {"", "00:1a", "", ""},
        {"Key", "Id", "Id_Key", "Key_Id"},
    };
    // An empty identifier or address leaves the bare key without an underscore, while an empty key
    // gives an empty text even with an address. Letter case is kept.
    for (const auto& c : cases) {
        EXPECT_EQ(AppSettings::userKey(QLatin1String(c.key), QLatin1String(c.other)),
                  QLatin1String(c.user));
        EXPECT_EQ(AppSettings::deviceKey(QLatin1String(c.key), QLatin1String(c.other)),
                  QLatin1String(c.device));
    }
}

TEST_F(SettingsStoreTest, DeviceAndUserSettersWriteNothingWithoutTheirParts) {
    const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5));
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"open after sync, no id", [] { AppSettings::setOpenAfterSync(QString(), 1); }},
        {"pairing key, no address", [] { AppSettings::setSavedHrmPassword(QString(), "1"); }},
        {"pairing key, no key", [] { AppSettings::setSavedHrmPassword("00:01", QString()); }},
        {"touched, no address", [&] { AppSettings::setSavedTouched(QString(), when); }},
        {"touched, null time", [] { AppSettings::setSavedTouched("00:01", QDateTime()); }},
        {"previous sync, no address", [&] { AppSettings::setPreviousSync(QString(), when); }},
        {"previous sync, null time", [] { AppSettings::setPreviousSync("00:01", QDateTime()); }},
        {"identifier, no address", [] { AppSettings::setHrmIdForAddress(QString(), "ID"); }},
        {"identifier, no identifier", [] { AppSettings::setHrmIdForAddress("00:01", QString()); }},
        {"counter, no address", [] { AppSettings::setSyncCounter(QString(), 3); }},
        {"login, no id", [] { AppSettings::storeLogin(QString(), "ann", "pw"); }},
        {"login, no user name", [] { AppSettings::storeLogin("ID", QString(), "pw"); }},
    };
    for (const auto& c : cases) {
        // Nothing is removed between the cases, so the checks follow each call at once; the first
        // failure then names the setter that wrote.
        c.set();
        EXPECT_TRUE(keys(kUser).isEmpty()) << c.what;
        EXPECT_TRUE(keys(kDevice).isEmpty()) << c.what;
    }
}

TEST_F(SettingsStoreTest, ASavedLoginNeedsBothTextsAndAnIdentifier) {
    // storeLogin writes the password text as given, unlike setProxyPassword, so its caller has to
    // pass the form that is to be stored.
    AppSettings::storeLogin(QStringLiteral("ID1"), QStringLiteral("ann"), QStringLiteral("enc=="));
    EXPECT_EQ(stored(kUser, QStringLiteral("ID1_saved_username")), QStringLiteral("ann"));
    EXPECT_EQ(stored(kUser, QStringLiteral("ID1_saved_password")), QStringLiteral("enc=="));
    EXPECT_EQ(AppSettings::savedUsername(QStringLiteral("ID1")), QStringLiteral("ann"));
    EXPECT_EQ(AppSettings::savedPassword(QStringLiteral("ID1")), QStringLiteral("enc=="));
    EXPECT_TRUE(AppSettings::hasSavedLogin(QStringLiteral("ID1")));

    // An empty password is written, and makes no saved login.
    AppSettings::storeLogin(QStringLiteral("ID2"), QStringLiteral("bob"), QString());
    EXPECT_EQ(stored(kUser, QStringLiteral("ID2_saved_username")), QStringLiteral("bob"));
    // stored would be empty for a missing key too, so the key list has to show that it was
    // written.
    EXPECT_TRUE(keys(kUser).contains(QStringLiteral("ID2_saved_password")));
    EXPECT_TRUE(stored(kUser, QStringLiteral("ID2_saved_password")).isEmpty());
    EXPECT_FALSE(AppSettings::hasSavedLogin(QStringLiteral("ID2")));

    EXPECT_FALSE(AppSettings::hasSavedLogin(QString()));
    EXPECT_FALSE(AppSettings::hasSavedLogin(QStringLiteral("ID3")));
    // Bare keys (an empty identifier) never count as a login.
    store(kUser, QStringLiteral("saved_username"), QStringLiteral("x"));
    // With an empty identifier the user key is this bare key, so hasSavedLogin has to refuse the
    // identifier itself.
    store(kUser, QStringLiteral("saved_password"), QStringLiteral("y"));
    EXPECT_FALSE(AppSettings::hasSavedLogin(QString()));
}

TEST_F(SettingsStoreTest, ClearingALoginTakesExactlyThatIdentifiersKeys) {
    // "12" ends "112" and begins "123", so a clean-up that matched only a part of the key would
    // take a neighbour's login.
    for (const char* id : {"12", "112", "123"}) {
        AppSettings::storeLogin(QLatin1String(id), QStringLiteral("user"), QStringLiteral("pw"));
        AppSettings::setOpenAfterSync(QLatin1String(id), 1);
    }
    AppSettings::clearSavedLogin(QStringLiteral("12"));
    // Only the two login keys of "12" go; its open-after-sync flag stays. It sorts last because
    // "_" comes after the digits.
    EXPECT_EQ(keys(kUser),
              (QStringList{"112_open_cmrk_after_sync", "112_saved_password", "112_saved_username",
                           "123_open_cmrk_after_sync", "123_saved_password", "123_saved_username",
                           "12_open_cmrk_after_sync"}));
    EXPECT_FALSE(AppSettings::hasSavedLogin(QStringLiteral("12")));
    EXPECT_TRUE(AppSettings::hasSavedLogin(QStringLiteral("112")));

    // No identifier: every login and every flag.
    AppSettings::clearSavedLogin(QString());
    EXPECT_TRUE(keys(kUser).isEmpty());
}

TEST_F(SettingsStoreTest, DeviceCleanUpsTakeExactlyThatDevicesKeys) {
    // "00:1a" begins the second address and ends the third, so matching by a part of the address
    // would take too much.
    const QStringList addresses = {"00:1a", "00:1a:ff", "ff:00:1a"};
    const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5));
    auto fill = [&] {
        for (const QString& address : addresses) {
            AppSettings::setSavedTouched(address, when);
            AppSettings::setSyncCounter(address, 2);
            AppSettings::setHrmIdForAddress(address, QStringLiteral("ID"));
        }
    };
    auto withPrefix = [](const QString& prefix) {
        QStringList names;
        for (const QString& key : keys(kDevice)) {
            if (key.startsWith(prefix))
                names << key;
        }
        return names;
    };
    fill();

    AppSettings::clearSyncCounter(QStringLiteral("00:1a"));
    EXPECT_EQ(withPrefix("sync_counter"),
              (QStringList{"sync_counter_00:1a:ff", "sync_counter_ff:00:1a"}));
    AppSettings::clearSavedTouched(QStringLiteral("00:1a"));
    EXPECT_EQ(withPrefix("saved_hrm_ts"),
              (QStringList{"saved_hrm_ts_00:1a:ff", "saved_hrm_ts_ff:00:1a"}));

    // The empty address clears the value of every device, bare key too,
    // and nothing else.
    store(kDevice, QStringLiteral("sync_counter"), QStringLiteral("1"));
    store(kDevice, QStringLiteral("saved_hrm_ts"), QStringLiteral("x"));
    AppSettings::clearSyncCounter(QString());
    AppSettings::clearSavedTouched(QString());
    // The address-to-identifier entries are the ones that must survive both clean-ups.
    EXPECT_EQ(keys(kDevice), (QStringList{"address_hrmid_00:1a", "address_hrmid_00:1a:ff",
                                          "address_hrmid_ff:00:1a"}));

    // Forgetting a device takes its touched time; forgetting "" the group.
    fill();
    AppSettings::forgetDevice(QStringLiteral("00:1a:ff"));
    EXPECT_EQ(withPrefix("saved_hrm_ts"),
              (QStringList{"saved_hrm_ts_00:1a", "saved_hrm_ts_ff:00:1a"}));
    // For one address only the touched time goes; the sync counters of all three devices remain.
    EXPECT_EQ(withPrefix("sync_counter").size(), 3);
    // A value in another group, to show that forgetting every device stops at the device group.
    AppSettings::setAppRunMode(1);
    AppSettings::forgetDevice(QString());
    EXPECT_TRUE(keys(kDevice).isEmpty());
    EXPECT_EQ(AppSettings::appRunMode(), 1);
}

TEST_F(SettingsStoreTest, RemovalPrimitivesIgnoreEmptyTexts) {
    AppSettings::set(kApp, QStringLiteral("lang"), QStringLiteral("fi"));
    AppSettings::set(kApp, QString(), QStringLiteral("lost"));
    AppSettings::set(QString(), QStringLiteral("lang"), QStringLiteral("lost"));
    // QSettings takes an empty key in remove as the whole current group, so these calls must stop
    // at the empty text before they reach it.
    AppSettings::removeKey(kApp, QString());
    AppSettings::removeKey(QString(), QStringLiteral("lang"));
    AppSettings::removeDeviceKeys(kApp, QString());
    AppSettings::removeGroup(QString());
    // The six calls with an empty text neither added a key to this group nor removed the one it
    // had.
    EXPECT_EQ(keys(kApp), QStringList{"lang"});
    EXPECT_EQ(AppSettings::language(), QStringLiteral("fi"));
    AppSettings::removeGroup(kApp);
    EXPECT_TRUE(keys(kApp).isEmpty());
}

TEST_F(SettingsStoreTest, EndpointsFollowTheServiceModeAndTheOverrides) {
    const QString training = uiText(210);
    const QString activity = uiText(212);
    const QString soapPath = uiText(215);
    struct Expected {
        QString host, path, ns, loginTo, alias;
    };
    const Expected mode0{training, soapPath, uiText(219), training, QString()};
    // Mode 0 uses one text for both host and login; mode 1 has one for each, and an alias besides.
    const Expected mode1{uiText(211), uiText(216), uiText(220), activity, uiText(213)};
    // Each call compares all seven values, so a mode change or an override that moves a value it
    // should leave alone is caught as well.
    auto check = [](const Expected& e) {
        EXPECT_EQ(AppSettings::soapHost(), e.host);
        EXPECT_EQ(AppSettings::soapPath(), e.path);
        EXPECT_EQ(AppSettings::soapNamespace(), e.ns);
        EXPECT_EQ(AppSettings::loginTo(), e.loginTo);
        EXPECT_EQ(AppSettings::loginToAlias(), e.alias);
        // Whatever the mode or the overrides.
        EXPECT_EQ(AppSettings::soapEndpoint(), uiText(210) + uiText(215));
        EXPECT_EQ(AppSettings::soapEnvelope(), uiText(221));
    };
    AppSettings::setServiceMode(0);
    check(mode0);
    AppSettings::setServiceMode(1);
    check(mode1);

    AppSettings::setSoapHost(QStringLiteral("https://given.example:8443"));
    AppSettings::setSoapPath(QStringLiteral("/other/path"));
    AppSettings::setLoginTo(QStringLiteral("https://login.example/school/x?y=1"));
    AppSettings::setLoginToAlias(QStringLiteral("/alias"));
    // The namespace is not among the overrides set and still follows the mode. The login address
    // given is cut to its host here; loginToUrl, checked below, keeps path and query.
    const Expected overridden{"https://given.example:8443", "/other/path", uiText(220),
                              "login.example", "/alias"};
    check(overridden);
    EXPECT_EQ(AppSettings::loginToUrl(), QUrl("https://login.example/school/x?y=1"));
    AppSettings::setServiceMode(0);
    // Switching the mode changes the namespace alone, because the overrides go before the built-in
    // texts of either mode.
    check({overridden.host, overridden.path, uiText(219), "login.example", "/alias"});

    // The current login goes; the overrides stay.
    AppSettings::setSessionCredentials(QStringLiteral("ann"), QStringLiteral("pw"));
    EXPECT_EQ(AppSettings::sessionUsername(), QStringLiteral("ann"));
    EXPECT_EQ(AppSettings::sessionPassword(), QStringLiteral("pw"));
    AppSettings::clearSessionCredentials();
    EXPECT_TRUE(AppSettings::sessionUsername().isEmpty());
    EXPECT_TRUE(AppSettings::sessionPassword().isEmpty());
    EXPECT_EQ(AppSettings::soapHost(), QStringLiteral("https://given.example:8443"));
    EXPECT_EQ(AppSettings::loginTo(), QStringLiteral("login.example"));
}

TEST_F(SettingsStoreTest, TheFirstHttpsHostWinsInAnyLetterCase) {
    const struct {
        QStringList given;
        QString host; // empty: the built-in one
    } cases[] = {
        {{"http://plain.example"}, QString()},
        {{"ftp://x.example", "no scheme"}, QString()},
        {{"HTTPS://upper.example"}, "HTTPS://upper.example"},
        {{"http://plain.example", "https://second.example"}, "https://second.example"},
        {{"https://first.example", "https://second.example"}, "https://first.example"},
    };
    AppSettings::setServiceMode(0);
    for (const auto& c : cases) {
        // Needed for each case: an accepted host would otherwise hold its place against those of
        // the next case.
        AppSettings::resetOverrides();
        for (const QString& url : c.given)
            AppSettings::setSoapHost(url);
        // A refused address does not use up the first place: after the plain http one the https
        // one still counts. The accepted text is returned as given, upper case included.
        EXPECT_EQ(AppSettings::soapHost(), c.host.isEmpty() ? uiText(210) : c.host)
            << c.given.join(' ').toStdString();
    }

    // The other overrides keep their first value too.
    AppSettings::resetOverrides();
    AppSettings::setSoapPath(QStringLiteral("/first"));
    AppSettings::setSoapPath(QStringLiteral("/second"));
    AppSettings::setLoginToAlias(QStringLiteral("/a1"));
    AppSettings::setLoginToAlias(QStringLiteral("/a2"));
    AppSettings::setLoginTo(QStringLiteral("https://one.example/p"));
    AppSettings::setLoginTo(QStringLiteral("https://two.example/p"));
    EXPECT_EQ(AppSettings::soapPath(), QStringLiteral("/first"));
    EXPECT_EQ(AppSettings::loginToAlias(), QStringLiteral("/a1"));
    EXPECT_EQ(AppSettings::loginTo(), QStringLiteral("one.example"));
}

TEST_F(SettingsStoreTest, NoAuthorizationCredentialIsBuiltIn) {
    EXPECT_TRUE(AppSettings::basicAuthorization().isEmpty());
    EXPECT_TRUE(uiText(218).isEmpty());
    store(kApp, QStringLiteral("basic_authorization"), QStringLiteral("Basic abc="));
    EXPECT_EQ(AppSettings::basicAuthorization(), QStringLiteral("Basic abc="));
}

TEST_F(SettingsStoreTest, TheStoreFileIsReadableByItsOwnerOnly) {
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // QFile also reports bits for the current user; the two masks leave only those of owner, group
    // and others to compare.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    AppSettings::storeLogin(QStringLiteral("ID"), QStringLiteral("ann"), QStringLiteral("enc"));
    EXPECT_EQ(QFile::permissions(storePath()) & (ownerOnly | others), ownerOnly);

    // Made wider by someone else: narrowed at the next write, and kept so.
    ASSERT_TRUE(
        QFile::setPermissions(storePath(), ownerOnly | QFile::ReadGroup | QFile::ReadOther));
    // The write of a setting that has nothing to do with the login must narrow the whole file
    // again.
    AppSettings::setShowPopup(1);
    EXPECT_EQ(QFile::permissions(storePath()) & (ownerOnly | others), ownerOnly);
    AppSettings::clearSavedLogin(QString());
    AppSettings::setSyncCounter(QStringLiteral("00:01"), 1);
    EXPECT_EQ(QFile::permissions(storePath()) & (ownerOnly | others), ownerOnly);
    // Narrowing the permissions and removing the logins left the other value alone.
    EXPECT_EQ(AppSettings::showPopup(), 1);
}

TEST_F(SettingsStoreTest, TheChangeStampMovesWithEveryChangeOfTheFileOnly) {
    const QByteArray missing = AppSettings::changeStamp();
    // Two readings without a change must agree, so the stamp cannot contain the time of the call.
    // This holds for a missing file too.
    EXPECT_EQ(AppSettings::changeStamp(), missing);

    // Written by another process: the file appears.
    store(kApp, QStringLiteral("lang"), QStringLiteral("nb"));
    const QByteArray written = AppSettings::changeStamp();
    EXPECT_NE(written, missing);
    EXPECT_EQ(AppSettings::changeStamp(), written);

    // The same bytes with another modification time.
    {
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The time moves back by a day, so a test for "newer than before" would miss it; with
        // equal bytes, size and content cannot give the change away.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                     QFileDevice::FileModificationTime));
    }
    const QByteArray touched = AppSettings::changeStamp();
    EXPECT_NE(touched, written);
    EXPECT_EQ(AppSettings::changeStamp(), touched);

    ASSERT_TRUE(QFile::remove(storePath()));
    const QByteArray removed = AppSettings::changeStamp();
    // Compared with the last stamp only; whether it equals the one taken before the file first
    // appeared is left open.
    EXPECT_NE(removed, touched);
    EXPECT_EQ(AppSettings::changeStamp(), removed);
}

TEST_F(SettingsStoreTest, EveryCallSeesWhatWasWrittenElsewhere) {
    AppSettings::setLanguage(QStringLiteral("sv"));
    // Written past AppSettings, so a value it had kept in memory since the line above would still
    // say "sv".
    store(kApp, QStringLiteral("lang"), QStringLiteral("nb"));
    EXPECT_EQ(AppSettings::language(), QStringLiteral("nb"));

    // Writers in several threads lose none of each other's values.
    const int kThreads = 4;
    const int kValues = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread writes 25 keys of its own. A writer that saved the whole file from an old
        // copy would drop the keys others had added meanwhile.
        writers.emplace_back([t] {
            for (int i = 0; i < kValues; ++i) {
                const QString address = QStringLiteral("%1:%2").arg(t).arg(i);
                AppSettings::setSyncCounter(address, i + 1);
                AppSettings::syncCounter(address);
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    for (int t = 0; t < kThreads; ++t) {
        // The counters run from 1 to 25 and never hold 0, the value of a missing counter, so a
        // lost write cannot pass: "2:7" must hold 8.
        for (int i = 0; i < kValues; ++i)
            ASSERT_EQ(AppSettings::syncCounter(QStringLiteral("%1:%2").arg(t).arg(i)), i + 1);
    }
}

} // namespace
