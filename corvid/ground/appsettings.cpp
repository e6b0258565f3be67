// The settings store over the user's settings file, and the in-memory
// endpoints and current login behind one mutex (the GUI thread sets them,
// sync threads read them).
#include "corvid/ground/appsettings.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/savedpassword.h"
#include "corvid/ground/uitext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <atomic>

#include <sys/stat.h>

namespace AppSettings {
namespace {

const QString kAppGroup = QStringLiteral("appsettings");
const QString kUserGroup = QStringLiteral("usersettings");
const QString kDeviceGroup = QStringLiteral("hrmsettings");
const QString kTrainingDataGroup = QStringLiteral("trainingData");

// Overrides from the command line, the current login and the test
// authorities; in memory only.
struct SettingsMemory {
    // Guards every field below. It is not recursive, so a function that holds it must not call
    // another one that locks it, such as remembered or soapHost.
    QMutex mutex;
    QString soapHost;
    QString soapPath;
    QUrl loginTo;
    QString loginToAlias;
    QString sessionUsername;
    QString sessionPassword;
    QList<QSslCertificate> extraCas;
};

// Immortal: sync threads may still read while statics are destroyed.
SettingsMemory& settingsMemory() {
    static SettingsMemory* m = new SettingsMemory;
    return *m;
}

// The writes made by this process.
std::atomic<quint64> settingsWrites{0};

// Raises the count that changeStamp puts first, so that a change made by this process alters the
// stamp even if the file's times and size look the same.
void noteWrite() {
    settingsWrites.fetch_add(1, std::memory_order_acq_rel);
}

// Takes a pointer to the wanted field, so one function serves all the text fields. The copy is
// made while the lock is held, and the caller can use it freely afterwards.
QString remembered(QString SettingsMemory::*field) {
    QMutexLocker lock(&settingsMemory().mutex);
    return settingsMemory().*field;
}

// A fresh settings object for every call, so nothing is cached here; only
// this file is read, not the organisation's or the system's.
class SettingsFile {
public:
    SettingsFile() : m_settings(QStringLiteral("orvo"), QStringLiteral("orvo corvid")) {
        // Without this, a key missing from the user's file would be looked up in the wider
        // settings, and get would return a value that this program never stored.
        m_settings.setFallbacksEnabled(false);
    }
    QSettings& settings() { return m_settings; }

    // The file holds saved logins and the proxy password: it is made
    // owner-only before the first value reaches it, and tightened when
    // something else made it wider. Later saves keep the permissions of the
    // file they replace.
    void keepOwnerOnly() {
        const QString path = m_settings.fileName();
        if (!QFileInfo::exists(path)) {
            // Empty until its permissions are narrowed.
            QDir().mkpath(QFileInfo(path).absolutePath());
            // NewOnly makes the open fail if another process has created the file since the check,
            // so that process's content is not truncated.
            QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly);
        }
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // One group or other bit is enough to reset the whole mode: 0644 becomes 0600, while 0600
        // is left alone.
        if (QFile::permissions(path) & others)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    QSettings m_settings;
};

// Text that is empty, not a decimal number or too large for an int gives 0, so callers cannot tell
// a missing value from a stored 0.
int storedInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

int getInt(const QString& group, const QString& key) {
    return storedInt(get(group, key));
}

// A missing or unreadable value gives an invalid QDateTime, which callers have to test for.
QDateTime getDateTime(const QString& group, const QString& key) {
    return QDateTime::fromString(get(group, key), Qt::ISODate);
}

// Only the host part is returned, without the scheme. This short form is what the "corvidservice"
// key holds and what serviceMode compares.
QString trainingHost() {
    return QUrl(uiText(210)).host();
}

QString activityHost() {
    return QUrl(uiText(212)).host();
}

// Returns the value unchanged so that a call can be wrapped around an argument or a return value.
// Level 0 has no indent in AppLog::write, so the line is dropped there.
QString logged(const char* format, const QString& value) {
    AppLog::write(0, QString::fromLatin1(format).arg(value));
    return value;
}

// An empty address or identifier reads as 1 January 1970, local time.
QDateTime epochLocal() {
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
}

// An empty address or an invalid time is ignored and the earlier value stays. The ISO text drops
// milliseconds, and for a local time it carries no offset, so it reads back as local time.
void setDeviceTime(const QString& key, const QString& address, const QDateTime& time) {
    if (address.isEmpty() || !time.isValid())
        return;
    set(kDeviceGroup, deviceKey(key, address), time.toString(Qt::ISODate));
}

// An empty address gives the 1970 start value, whereas a known address with nothing stored gives
// an invalid time.
QDateTime deviceTime(const QString& key, const QString& address) {
    if (address.isEmpty())
        return epochLocal();
    return getDateTime(kDeviceGroup, deviceKey(key, address));
}

} // namespace

// An empty group or key gives the word "default", not an empty text; a key that is merely missing
// gives an empty text. Every call opens the settings anew, so changes saved by another process are
// seen.
QString get(const QString& group, const QString& key) {
    if (group.isEmpty() || key.isEmpty())
        return QStringLiteral("default");
    SettingsFile file;
    file.settings().beginGroup(group);
    const QString value = file.settings().value(key).toString();
    file.settings().endGroup();
    return value;
}

// An empty group or key is ignored without a report. The inner block matters: the destructor of
// QSettings writes pending changes, so the file is saved before the write is counted.
void set(const QString& group, const QString& key, const QString& value) {
    if (group.isEmpty() || key.isEmpty())
        return;
    {
        SettingsFile file;
        file.keepOwnerOnly();
        file.settings().beginGroup(group);
        file.settings().setValue(key, value);
        file.settings().endGroup();
    }
    // Counted once the file is written.
    noteWrite();
}

// The identifier goes in front: "saved_username" for "12" becomes "12_saved_username". With an
// empty identifier the bare key is used.
QString userKey(const QString& key, const QString& hrmId) {
    if (key.isEmpty() || hrmId.isEmpty())
        return key;
    return hrmId + QLatin1Char('_') + key;
}

// Here the address goes behind, the reverse of userKey: "sync_counter" for 00:1a becomes
// "sync_counter_00:1a". removeDeviceKeys relies on this order to find the entries of all devices
// by prefix.
QString deviceKey(const QString& key, const QString& address) {
    if (key.isEmpty() || address.isEmpty())
        return key;
    return key + QLatin1Char('_') + address;
}

// The write is counted even when the key did not exist, so the change stamp moves in that case
// too.
void removeKey(const QString& group, const QString& key) {
    if (group.isEmpty() || key.isEmpty())
        return;
    {
        SettingsFile file;
        file.keepOwnerOnly();
        file.settings().beginGroup(group);
        file.settings().remove(key);
        file.settings().endGroup();
    }
    noteWrite();
}

void removeDeviceKeys(const QString& group, const QString& key) {
    if (group.isEmpty() || key.isEmpty())
        return;
    {
        SettingsFile file;
        file.keepOwnerOnly();
        file.settings().beginGroup(group);
        const QString perDevice = key + QLatin1Char('_');
        // childKeys returns a separate list, so removing entries inside the loop does not disturb
        // it.
        const QStringList keys = file.settings().childKeys();
        for (const QString& stored : keys) {
            // The underscore is part of the prefix: for "sync_counter" this takes "sync_counter"
            // and "sync_counter_00:1a", but would leave a key called "sync_counters".
            if (stored == key || stored.startsWith(perDevice))
                file.settings().remove(stored);
        }
        file.settings().endGroup();
    }
    noteWrite();
}

void removeGroup(const QString& group) {
    if (group.isEmpty())
        return;
    {
        SettingsFile file;
        file.keepOwnerOnly();
        file.settings().beginGroup(group);
        // For QSettings an empty key means everything in the current group. It depends on
        // beginGroup above: without a group it would empty the whole file.
        file.settings().remove(QString());
        file.settings().endGroup();
    }
    noteWrite();
}

// "appsettings"

int appRunMode() {
    return getInt(kAppGroup, QStringLiteral("apprunmode"));
}
void setAppRunMode(int mode) {
    set(kAppGroup, QStringLiteral("apprunmode"), QString::number(mode));
}

// The first read on a new settings file also writes: it stores the training host, which moves the
// change stamp. After that, only the exact activity host gives mode 1; any other text gives 0.
int serviceMode() {
    const QString key = QStringLiteral("corvidservice");
    const QString host = get(kAppGroup, key);
    if (host.isEmpty()) {
        set(kAppGroup, key, trainingHost());
        return 0;
    }
    return host == activityHost() ? 1 : 0;
}

void setServiceMode(int mode) {
    set(kAppGroup, QStringLiteral("corvidservice"), mode == 1 ? activityHost() : trainingHost());
}

// Empty in mode 0, so a name built with the prefix is then unchanged.
QString modePrefix() {
    return serviceMode() == 1 ? QStringLiteral("edu_") : QString();
}

int connectionWaitTime() {
    const int stored = getInt(kAppGroup, QStringLiteral("connwaittime"));
    const int milliseconds = stored >= 0 ? stored : 15000;
    AppLog::write(0, QStringLiteral("connection timeout: %0").arg(milliseconds));
    return milliseconds;
}

void setConnectionWaitTime(int milliseconds) {
    set(kAppGroup, QStringLiteral("connwaittime"), QString::number(milliseconds));
}

QString language() {
    return get(kAppGroup, QStringLiteral("lang"));
}
void setLanguage(const QString& language) {
    set(kAppGroup, QStringLiteral("lang"), language);
}
QString locale() {
    return get(kAppGroup, QStringLiteral("locale"));
}
void setLocale(const QString& locale) {
    set(kAppGroup, QStringLiteral("locale"), locale);
}
int timeZoneOffset() {
    return getInt(kAppGroup, QStringLiteral("timezoneoffset"));
}
void setTimeZoneOffset(int minutes) {
    set(kAppGroup, QStringLiteral("timezoneoffset"), QString::number(minutes));
}

int versionMajor() {
    return getInt(kAppGroup, QStringLiteral("major"));
}
int versionMinor() {
    return getInt(kAppGroup, QStringLiteral("minor"));
}
int versionRelease() {
    return getInt(kAppGroup, QStringLiteral("release"));
}
int versionBuild() {
    return getInt(kAppGroup, QStringLiteral("build"));
}
QString applicationName() {
    return get(kAppGroup, QStringLiteral("application_name"));
}

// Each value is saved by its own write to the file, eight in all. Another thread that reads in
// between can see some new values beside old ones, and the change stamp moves with each.
void setAppInfo(int major, int minor, int release, int build, const QString& language,
                const QString& locale, int timeZoneOffset, const QString& applicationName) {
    set(kAppGroup, QStringLiteral("major"), QString::number(major));
    set(kAppGroup, QStringLiteral("minor"), QString::number(minor));
    set(kAppGroup, QStringLiteral("release"), QString::number(release));
    set(kAppGroup, QStringLiteral("build"), QString::number(build));
    setLanguage(language);
    setLocale(locale);
    setTimeZoneOffset(timeZoneOffset);
    set(kAppGroup, QStringLiteral("application_name"), applicationName);
}

// With no usable stored time the answer is ten days before now. It is worked out at each call and
// not saved, so it moves along with the clock.
QDateTime versionCheckDateTime() {
    const QDateTime stored = getDateTime(kAppGroup, QStringLiteral("versionCheckDatetime"));
    if (!stored.isValid())
        return QDateTime::currentDateTime().addDays(-10);
    return stored;
}

void setVersionCheckDateTime(const QDateTime& time) {
    set(kAppGroup, QStringLiteral("versionCheckDatetime"), time.toString(Qt::ISODate));
}

int proxySettings() {
    return getInt(kAppGroup, QStringLiteral("proxy_settings"));
}
void setProxySettings(int mode) {
    set(kAppGroup, QStringLiteral("proxy_settings"), QString::number(mode));
}
QString proxyAddress() {
    return get(kAppGroup, QStringLiteral("proxy_address"));
}
void setProxyAddress(const QString& address) {
    set(kAppGroup, QStringLiteral("proxy_address"), logged("proxyAddress: %0", address));
}
int proxyPort() {
    return getInt(kAppGroup, QStringLiteral("proxy_port"));
}
// The port is stored as the text given, without a check; proxyPort turns it into a number, and
// text that is not a number reads back as 0.
void setProxyPort(const QString& port) {
    set(kAppGroup, QStringLiteral("proxy_port"), logged("proxyPort: %0", port));
}
QString proxyUsername() {
    return get(kAppGroup, QStringLiteral("proxy_username"));
}
void setProxyUsername(const QString& username) {
    set(kAppGroup, QStringLiteral("proxy_username"), logged("proxyUsername: %0", username));
}
// The stored form is the one made by SavedPassword::encode in setProxyPassword, so the two have to
// change together.
QString proxyPassword() {
    return SavedPassword::decode(get(kAppGroup, QStringLiteral("proxy_password")));
}
void setProxyPassword(const QString& password) {
    // The password itself never goes to the log, not even at a level the
    // log drops.
    AppLog::write(0, QStringLiteral("proxyPassword: %0")
                         .arg(password.isEmpty() ? QString() : QStringLiteral("(set)")));
    set(kAppGroup, QStringLiteral("proxy_password"), SavedPassword::encode(password));
}

QString updateUrl() {
    return get(kAppGroup, QStringLiteral("cv_upd_url"));
}
void setUpdateUrl(const QString& url) {
    set(kAppGroup, QStringLiteral("cv_upd_url"), url);
}
QString updateFile() {
    return get(kAppGroup, QStringLiteral("cv_upd_f"));
}
void setUpdateFile(const QString& file) {
    set(kAppGroup, QStringLiteral("cv_upd_f"), file);
}
int showPopup() {
    return getInt(kAppGroup, QStringLiteral("show_popup"));
}
void setShowPopup(int show) {
    set(kAppGroup, QStringLiteral("show_popup"), QString::number(show));
}

bool eraseOldTraining() {
    // QVariant reads an empty text, "0" and "false" in any case as false, and any other text as
    // true. A missing setting therefore means false.
    return QVariant(get(kTrainingDataGroup, QStringLiteral("eraseOldTraining"))).toBool();
}
void setEraseOldTraining(bool erase) {
    set(kTrainingDataGroup, QStringLiteral("eraseOldTraining"),
        erase ? QStringLiteral("true") : QStringLiteral("false"));
}

// The stored text must be 1 to 56 pairs of hex digits and nothing else: "0aff" gives the two bytes
// 0x0a and 0xff. An odd number of digits, another character or a missing value selects the default
// key for the whole text.
QByteArray savedPasswordKey() {
    const QString text = get(kAppGroup, QStringLiteral("saved_pw_key"));
    static const QRegularExpression hex(QStringLiteral("^([0-9a-fA-F]{2}){1,56}$"));
    if (!hex.match(text).hasMatch())
        return SavedPassword::defaultKey();
    return QByteArray::fromHex(text.toLatin1());
}

QString basicAuthorization() {
    return get(kAppGroup, QStringLiteral("basic_authorization"));
}

// "usersettings"

QString savedUsername(const QString& hrmId) {
    return get(kUserGroup, userKey(QStringLiteral("saved_username"), hrmId));
}

// Returns the stored form as it is; savedLoginPassword gives the decoded one.
QString savedPassword(const QString& hrmId) {
    return get(kUserGroup, userKey(QStringLiteral("saved_password"), hrmId));
}

// Expects a password that is already encoded; plain text has to go through saveLogin. With an
// empty identifier or user name nothing is stored, so the bare keys are not written here.
void storeLogin(const QString& hrmId, const QString& username, const QString& storedPassword) {
    if (hrmId.isEmpty() || username.isEmpty())
        return;
    set(kUserGroup, userKey(QStringLiteral("saved_username"), hrmId), username);
    set(kUserGroup, userKey(QStringLiteral("saved_password"), hrmId), storedPassword);
}

void saveLogin(const QString& hrmId, const QString& username, const QString& password) {
    const QString stored = SavedPassword::encode(password);
    // An empty result for a password that is not empty means that it could not be encoded. The
    // function then stops before storeLogin, and a login saved earlier stays complete instead of
    // getting a new name beside an old password.
    if (stored.isEmpty() && !password.isEmpty()) {
        AppLog::write(1, QStringLiteral("The password is too long to be remembered."));
        return;
    }
    storeLogin(hrmId, username, stored);
}

QString savedLoginPassword(const QString& hrmId) {
    return SavedPassword::decode(savedPassword(hrmId));
}

bool hasSavedLogin(const QString& hrmId) {
    // Looks only at the stored texts and does not decode the password, so true does not promise
    // that it can still be read.
    return !hrmId.isEmpty() && !savedUsername(hrmId).isEmpty() && !savedPassword(hrmId).isEmpty();
}

void clearSavedLogin(const QString& hrmId) {
    if (hrmId.isEmpty()) {
        // Without an identifier the whole group goes, including the open-after-sync choices. With
        // one, only its user name and password are removed and that choice stays.
        removeGroup(kUserGroup);
        return;
    }
    // Exact keys: identifier "12" must not clear the login of "112".
    removeKey(kUserGroup, userKey(QStringLiteral("saved_username"), hrmId));
    removeKey(kUserGroup, userKey(QStringLiteral("saved_password"), hrmId));
}

int openAfterSync(const QString& hrmId) {
    return getInt(kUserGroup, userKey(QStringLiteral("open_cmrk_after_sync"), hrmId));
}

void setOpenAfterSync(const QString& hrmId, int open) {
    if (hrmId.isEmpty())
        return;
    set(kUserGroup, userKey(QStringLiteral("open_cmrk_after_sync"), hrmId), QString::number(open));
}

// "hrmsettings"

QString savedHrmPassword(const QString& address) {
    return SavedPassword::decode(
        get(kDeviceGroup, deviceKey(QStringLiteral("saved_hrm_pw"), address)));
}

// An empty password, or one that cannot be encoded, leaves the earlier entry in place, so this
// function cannot be used to clear one.
void setSavedHrmPassword(const QString& address, const QString& password) {
    const QString stored = SavedPassword::encode(password);
    if (address.isEmpty() || stored.isEmpty())
        return;
    set(kDeviceGroup, deviceKey(QStringLiteral("saved_hrm_pw"), address), stored);
}

// A unit's clock time, stored as its fields without a zone (as a local
// date-time always was) and read back as those fields with the UTC spec,
// so that no daylight-saving rule of this computer moves or refuses them.
QDateTime savedTouched(const QString& address) {
    if (address.isEmpty())
        return epochLocal();
    const QString text = get(kDeviceGroup, deviceKey(QStringLiteral("saved_hrm_ts"), address));
    // An invalid time here means that nothing is stored for a known address, as distinct from the
    // 1970 value for an empty address.
    if (text.isEmpty())
        return QDateTime();
    // The added Z makes Qt read the fields as UTC: "T02:30:00" stays 02:30 even on a night when
    // local clocks skip that hour.
    const QDateTime fields = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODate);
    // If the stored text already ends in a zone or offset, the added Z makes it unreadable, and
    // the text is then parsed as it stands.
    return fields.isValid() ? fields : QDateTime::fromString(text, Qt::ISODate);
}

// Date and time are formatted separately because a UTC date-time formatted as a whole would end in
// Z, and savedTouched adds that letter itself.
void setSavedTouched(const QString& address, const QDateTime& time) {
    if (address.isEmpty() || !time.isValid())
        return;
    set(kDeviceGroup, deviceKey(QStringLiteral("saved_hrm_ts"), address),
        time.date().toString(Qt::ISODate) + QLatin1Char('T') + time.time().toString(Qt::ISODate));
}

// Unlike savedTouched, this time is written and read through the shared device helpers, where text
// without an offset means local time.
QDateTime previousSync(const QString& address) {
    return deviceTime(QStringLiteral("saved_hrm_prevsync"), address);
}

void setPreviousSync(const QString& address, const QDateTime& time) {
    setDeviceTime(QStringLiteral("saved_hrm_prevsync"), address, time);
}

QString hrmIdForAddress(const QString& address) {
    return get(kDeviceGroup, deviceKey(QStringLiteral("address_hrmid"), address));
}

// Both parts must be given; an empty identifier does not erase a known one.
void setHrmIdForAddress(const QString& address, const QString& hrmId) {
    if (address.isEmpty() || hrmId.isEmpty())
        return;
    set(kDeviceGroup, deviceKey(QStringLiteral("address_hrmid"), address), hrmId);
}

// Reads 0 for a device that has no counter yet.
int syncCounter(const QString& address) {
    return getInt(kDeviceGroup, deviceKey(QStringLiteral("sync_counter"), address));
}

void setSyncCounter(const QString& address, int count) {
    if (address.isEmpty())
        return;
    set(kDeviceGroup, deviceKey(QStringLiteral("sync_counter"), address), QString::number(count));
}

// Exact keys: address 00:1a must not clear the values of 00:1a:ff.
void clearSavedTouched(const QString& address) {
    const QString key = QStringLiteral("saved_hrm_ts");
    // An empty address means every device: the bare key and all keys with an address are removed.
    if (address.isEmpty())
        removeDeviceKeys(kDeviceGroup, key);
    else
        removeKey(kDeviceGroup, deviceKey(key, address));
}

// The two cases differ in reach. An empty address removes the whole group, with passwords,
// identifiers and counters; a given address loses only its "saved_hrm_ts" entry.
void forgetDevice(const QString& address) {
    if (address.isEmpty())
        removeGroup(kDeviceGroup);
    else
        clearSavedTouched(address);
}

void clearSyncCounter(const QString& address) {
    const QString key = QStringLiteral("sync_counter");
    if (address.isEmpty())
        removeDeviceKeys(kDeviceGroup, key);
    else
        removeKey(kDeviceGroup, deviceKey(key, address));
}

// Endpoints

QString soapHost() {
    // A host from the command line wins over the built-in one in either service mode. The same
    // order holds for soapPath.
    QString host = remembered(&SettingsMemory::soapHost);
    if (host.isEmpty())
        host = uiText(serviceMode() == 1 ? 211 : 210);
    return logged("SoapHost: %0", host);
}

QString soapPath() {
    QString path = remembered(&SettingsMemory::soapPath);
    if (path.isEmpty())
        path = uiText(serviceMode() == 1 ? 216 : 215);
    return logged("SoapPath: %0", path);
}

QString soapEndpoint() {
    return logged("SoapEndpoint: %0", uiText(217));
}

QString soapNamespace() {
    return logged("SoapNamespace: %0", uiText(serviceMode() == 1 ? 220 : 219));
}

QString loginTo() {
    QUrl given;
    {
        // The lock covers only the copy. It has to be released before soapHost is called below,
        // since that locks the same mutex and would otherwise wait forever.
        QMutexLocker lock(&settingsMemory().mutex);
        given = settingsMemory().loginTo;
    }
    QString target;
    if (!given.isEmpty())
        target = given.host();
    else if (serviceMode() == 1)
        target = uiText(212);
    else
        target = soapHost();
    return logged("loginTo: %0", target);
}

QUrl loginToUrl() {
    QUrl given;
    {
        QMutexLocker lock(&settingsMemory().mutex);
        given = settingsMemory().loginTo;
    }
    // A given URL is returned whole, with its path and query. Otherwise mode 1 uses the activity
    // address and mode 0 follows soapHost, including a host override.
    if (!given.isEmpty()) {
        AppLog::write(0, QStringLiteral("loginToUrl: %0").arg(given.toString()));
        return given;
    }
    const QUrl builtIn(serviceMode() == 1 ? uiText(212) : soapHost());
    AppLog::write(0, QStringLiteral("loginToUrl: %0").arg(builtIn.toString()));
    return builtIn;
}

// Returns an empty URL when nothing was given, so a caller can tell an override from the built-in
// address that loginToUrl would supply.
QUrl loginToOverride() {
    QMutexLocker lock(&settingsMemory().mutex);
    return settingsMemory().loginTo;
}

QString loginToAlias() {
    QString alias = remembered(&SettingsMemory::loginToAlias);
    if (alias.isEmpty() && serviceMode() == 1)
        alias = uiText(213);
    return logged("loginToAlias: %0", alias);
}

QString soapEnvelope() {
    return uiText(221);
}

void setSoapHost(const QString& url) {
    // Any other scheme, or a text without one, is ignored without a report, and the host in use
    // stays.
    if (QUrl(url).scheme().toLower() != QLatin1String("https"))
        return;
    QMutexLocker lock(&settingsMemory().mutex);
    // The first value wins: a second call changes nothing until resetOverrides has cleared the
    // field. The other override setters work the same way.
    if (settingsMemory().soapHost.isEmpty())
        settingsMemory().soapHost = url;
}

void setSoapPath(const QString& path) {
    QMutexLocker lock(&settingsMemory().mutex);
    if (settingsMemory().soapPath.isEmpty())
        settingsMemory().soapPath = path;
}

void setLoginTo(const QString& url) {
    QMutexLocker lock(&settingsMemory().mutex);
    if (settingsMemory().loginTo.isEmpty())
        settingsMemory().loginTo = QUrl(url);
}

void setLoginToAlias(const QString& alias) {
    QMutexLocker lock(&settingsMemory().mutex);
    if (settingsMemory().loginToAlias.isEmpty())
        settingsMemory().loginToAlias = alias;
}

// All four overrides go under one lock, so no reader finds only some of them cleared by this call.
// The current login and the extra authorities are kept.
void resetOverrides() {
    QMutexLocker lock(&settingsMemory().mutex);
    settingsMemory().soapHost.clear();
    settingsMemory().soapPath.clear();
    settingsMemory().loginTo.clear();
    settingsMemory().loginToAlias.clear();
}

// The current login

void setSessionCredentials(const QString& username, const QString& password) {
    // Name and password are replaced under one lock. They stay in memory and are not written to
    // the settings file here.
    QMutexLocker lock(&settingsMemory().mutex);
    settingsMemory().sessionUsername = username;
    settingsMemory().sessionPassword = password;
}

QString sessionUsername() {
    return remembered(&SettingsMemory::sessionUsername);
}
QString sessionPassword() {
    return remembered(&SettingsMemory::sessionPassword);
}

void clearSessionCredentials() {
    setSessionCredentials(QString(), QString());
}

QList<QSslCertificate> extraCaCertificates() {
    QMutexLocker lock(&settingsMemory().mutex);
    return settingsMemory().extraCas;
}

void setExtraCaCertificates(const QList<QSslCertificate>& certificates) {
    QMutexLocker lock(&settingsMemory().mutex);
    settingsMemory().extraCas = certificates;
    // No file is written here, yet the count is raised so that whoever compares change stamps
    // notices the new authorities.
    noteWrite();
}

QByteArray changeStamp() {
    // The file's place is fixed for the process, as the settings' own is.
    static const QString path = SettingsFile().settings().fileName();
    // Counted before the file is looked at: a write in between changes the
    // next stamp.
    QByteArray stamp = QByteArray::number(settingsWrites.load(std::memory_order_acquire));
    // A plain stat(): the stamp is only compared, so the file's times stay
    // raw numbers (nanoseconds since 1970) and no time-zone lookup is made.
    static const QByteArray encoded = QFile::encodeName(path);
    // The count covers writes by this process; the file's times and size reveal those made by
    // others.
    struct stat file {};
    // If the file cannot be examined, for instance because it does not exist yet, the stamp is the
    // count alone. It changes again once the file appears.
    if (::stat(encoded.constData(), &file) == 0) {
        // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005. Two
        // saves within the same second can thus still differ.
        const auto nanoseconds = [](const struct timespec& time) {
            return static_cast<qint64>(time.tv_sec) * 1000000000LL +
                   static_cast<qint64>(time.tv_nsec);
        };
        // The status-change time comes last because it also moves when the permissions change or
        // when a file of the same size has its modification time set back.
        stamp += ' ' + QByteArray::number(nanoseconds(file.st_mtim)) + ' ' +
                 QByteArray::number(static_cast<qint64>(file.st_size)) + ' ' +
                 QByteArray::number(nanoseconds(file.st_ctim));
    }
    return stamp;
}

} // namespace AppSettings
